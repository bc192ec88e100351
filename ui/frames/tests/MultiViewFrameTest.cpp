// The multi-view frame, headless: finding and reusing open views, one entry
// per class, title and code, closing the first, a middle, the last and the
// only view, the back view, the requests by message, the refusals, and the
// calls a data-entry view and a list receive when they are opened.
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "ui/frames/EBBaseView.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_log;

class CFrameTestDoc : public CDocument
{
    // The document needs no content. It is there because ActiveView refuses to open anything when
    // the frame's view has none, as RefusalsAddNothing shows.
    DECLARE_DYNCREATE(CFrameTestDoc)
};
IMPLEMENT_DYNCREATE(CFrameTestDoc, CDocument)

class CPlainView : public CView
{
    DECLARE_DYNCREATE(CPlainView)
public:
    void OnDraw(CDC*) override {}
    // Counts activations rather than creations: opening a view and then finding it again gives 2.
    void OnInitialUpdate() override { ++m_nInits; }
    int m_nInits = 0;
};
IMPLEMENT_DYNCREATE(CPlainView, CView)

class CDerivedView : public CPlainView
{
    DECLARE_DYNCREATE(CDerivedView)
};
IMPLEMENT_DYNCREATE(CDerivedView, CPlainView)

// A view whose window refuses to be made.
class CRefusingView : public CPlainView
{
    DECLARE_DYNCREATE(CRefusingView)
protected:
    // Returning -1 from OnCreate makes window creation fail after the view object has already been
    // built, so the frame meets a later failure than a class it cannot create at all.
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRefusingView, CPlainView)
BEGIN_MESSAGE_MAP(CRefusingView, CPlainView)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CListStandIn : public CPlainView, public IListView
{
    DECLARE_DYNCREATE(CListStandIn)
public:
    // The base call keeps m_nInits counting, and the log entry gives the position of the update
    // among the other calls.
    void OnInitialUpdate() override
    {
        CPlainView::OnInitialUpdate();
        g_log.push_back("init");
    }
    void SetTypeValueText(LPCTSTR pszValue, BOOL bRequery) override
    {
        // The suffix appears only for a requery, so an expected "type:01" also proves that
        // bRequery was FALSE. The value must not be null, since a std::string is built from it.
        g_log.push_back("type:" + std::string(pszValue) + (bRequery ? ",requery" : ""));
    }
    void SetOpeningTime(DWORD dwMs) override
    {
        m_dwOpening = dwMs;
        g_log.push_back("time");
    }
    // The frame's answer to whether this list may be handed to a data-entry view: only a list that
    // returns TRUE here reaches SetListView.
    BOOL IsTreeList() const override { return FALSE; }
    // Marks that no opening time has arrived. Zero would not do, because a very quick opening
    // could measure 0 ms.
    DWORD m_dwOpening = 0xFFFFFFFF;
};
IMPLEMENT_DYNCREATE(CListStandIn, CPlainView)

class CTreeListStandIn : public CListStandIn
{
    DECLARE_DYNCREATE(CTreeListStandIn)
public:
    BOOL IsTreeList() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CTreeListStandIn, CListStandIn)

class CEditorStandIn : public CEBBaseView, public IDataEntryView
{
    DECLARE_DYNCREATE(CEditorStandIn)
public:
    void OnDraw(CDC*) override {}
    // Only logs and leaves the base version out, so the log shows where activation falls between
    // the setup calls before and after it.
    void OnInitialUpdate() override { g_log.push_back("init"); }
    void OnOpenTitle(const CString& strTitle) override
    {
        // The suffix records whether the window already existed. An expected "title:Customer"
        // without it proves that the title hook ran before the window was created.
        g_log.push_back("title:" + strTitle.str() + (m_hWnd ? ",window" : ""));
    }
    void SetCode(LPCTSTR pszCode, BOOL bShow) override
    {
        // As with the title, the suffix makes the flag visible: "code:C001" means bShow was FALSE.
        // A null code must not arrive here; the frame calls SetAddNewMode in that case.
        g_log.push_back("code:" + std::string(pszCode) + (bShow ? ",show" : ""));
    }
    void SetAddNewMode(BOOL bOn) override { g_log.push_back(bOn ? "addnew" : "addnew:off"); }
    void ShowRecord() override { g_log.push_back("showrecord"); }
    void SetListView(CView* pList) override
    {
        m_pList = pList;
        g_log.push_back("listview");
    }
    void SetLinkCombo(CWnd* pCombo) override
    {
        m_pCombo = pCombo;
        // A null combo gets its own entry, so a call that passes null can be told from no call at
        // all.
        g_log.push_back(pCombo ? "combo" : "combo:none");
    }
    void UpdateCodeFromKeyField() override { g_log.push_back("keyfield"); }
    BOOL SaveRecord() override
    {
        g_log.push_back("save");
        return s_bSaves;
    }
    CView* m_pList = nullptr;
    CWnd* m_pCombo = nullptr;
    // Static because the frame creates the view itself, so a test has to choose the result before
    // the object exists. The value carries over to later tests and must be set back to TRUE.
    static inline BOOL s_bSaves = TRUE;
};
IMPLEMENT_DYNCREATE(CEditorStandIn, CEBBaseView)

class MultiViewFrameTest : public ::testing::Test
{
protected:
    // Builds a frame that shows only its back view, with no entries. The checks here are EXPECT
    // because GoogleTest's fatal ASSERT macros cannot be used in a constructor.
    MultiViewFrameTest()
    {
        g_log.clear();
        m_pFrame = new CMultiViewFrame;
        EXPECT_TRUE(m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 800, 600)));
        // ActiveView looks at the application's main window even when it is called on a frame
        // directly, so without this line the opens in the tests would be refused.
        m_app.m_pMainWnd = m_pFrame;
        m_pBack = MakeFirstView(m_pFrame, new CFrameTestDoc);
        m_pFrame->SetBackView(m_pBack);
        RunUntilIdle();
    }
    ~MultiViewFrameTest() override
    {
        // Cleared first so that the application does not point to the frame while it is being
        // destroyed.
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }

    // The view the frame starts with, as the application makes its main
    // page.
    static CPlainView* MakeFirstView(CFrameWnd* pFrame, CDocument* pDoc)
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPlainView);
        context.m_pCurrentDoc = pDoc;
        // The cast holds because the context names CPlainView as the class to create. The view
        // starts with the id of the shown pane, which it gives up once another view is opened.
        auto* pView = static_cast<CPlainView*>(pFrame->CreateView(&context, kShownViewId));
        pFrame->SetActiveView(pView);
        return pView;
    }

    // Leaves out the list and the combo; the tests that need them call the frame's ActiveView
    // directly. With nType 0 the code only identifies the entry and is not passed to a list as its
    // type value.
    CView* Open(const CRuntimeClass* pClass, LPCTSTR pszTitle, LPCTSTR pszCode = nullptr,
                int nType = 0)
    {
        return m_pFrame->ActiveView(pClass, pszTitle, pszCode, nType);
    }
    CView* Shown() const { return m_pFrame->GetActiveView(); }

    // Members are built in this order and destroyed in reverse, after the destructor body. The
    // host is thus there before the application and the frame, and still there when the frame's
    // window is destroyed.
    HeadlessHost m_host{SIZE{1024, 768}};
    CMessageBoxScript m_boxes;
    CWinApp m_app{"MultiViewFrameTest"};
    CMultiViewFrame* m_pFrame = nullptr;
    CPlainView* m_pBack = nullptr;
};

} // namespace

TEST_F(MultiViewFrameTest, TheSameClassTitleAndCodeShowTheFirstViewAgain)
{
    CView* pFirst = Open(RUNTIME_CLASS(CListStandIn), "Customers");
    ASSERT_NE(pFirst, nullptr);
    CView* pOther = Open(RUNTIME_CLASS(CPlainView), "Orders");
    EXPECT_EQ(Shown(), pOther);
    // Finding a view again returns the same pointer, adds no entry and leaves its place in the
    // list alone: "Customers" is still entry 0. The back view is not counted, hence 2 entries for
    // three views.
    EXPECT_EQ(Open(RUNTIME_CLASS(CListStandIn), "Customers"), pFirst);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 2);
    EXPECT_EQ(m_pFrame->GetCurrentIndex(), 0);
    EXPECT_EQ(Shown(), pFirst);
    // Every activation runs the initial update again.
    EXPECT_EQ(static_cast<CPlainView*>(pFirst)->m_nInits, 2);
    // The shown view has the first pane's id, the hidden ones the next and
    // are not visible.
    EXPECT_EQ(pFirst->GetDlgCtrlID(), static_cast<int>(kShownViewId));
    EXPECT_EQ(pOther->GetDlgCtrlID(), static_cast<int>(kHiddenViewId));
    EXPECT_EQ(m_pBack->GetDlgCtrlID(), static_cast<int>(kHiddenViewId));
    EXPECT_FALSE(pOther->IsWindowVisible());
    EXPECT_TRUE(pFirst->IsWindowVisible());
    // The title becomes the new view's window text.
    CString strText;
    pFirst->GetWindowText(strText);
    EXPECT_EQ(strText, "Customers");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(MultiViewFrameTest, TwoTypeValuesGiveTwoEntriesAndEachListItsValue)
{
    // Class and title are the same both times, so the code alone separates the two entries.
    CView* pA = Open(RUNTIME_CLASS(CListStandIn), "Stock", "01", 1);
    CView* pB = Open(RUNTIME_CLASS(CListStandIn), "Stock", "02", 1);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_NE(pA, pB);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 2);
    EXPECT_EQ(m_pFrame->GetEntry(1)->code, "02");
    // The type value is set before the initial update, without requery;
    // the opening time after it. Without the type flag no value is set.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"type:01", "init", "time", "type:02", "init", "time"}));
    g_log.clear();
    // The type flag is not part of what identifies an entry, so this finds the first list again.
    // Its activation logs the update and the time, but no type value.
    Open(RUNTIME_CLASS(CListStandIn), "Stock", "01", 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"init", "time"}));
    EXPECT_NE(static_cast<CListStandIn*>(pA)->m_dwOpening, 0xFFFFFFFFu);
}

TEST_F(MultiViewFrameTest, FindViewComparesExactlyAndByObjectIgnoresCase)
{
    // Becomes entry 0, and the view without title and code becomes entry 1. A search for
    // CPlainView also accepts entry 0 through its base class, so title and code must decide
    // between the two.
    CView* pView = Open(RUNTIME_CLASS(CDerivedView), "Material", "m-01");
    Open(RUNTIME_CLASS(CPlainView), nullptr, nullptr);
    ASSERT_NE(pView, nullptr);
    struct Case
    {
        const CRuntimeClass* pClass;
        const char* pszTitle;
        const char* pszCode;
        int nExpected;
    } const cases[] = {
        {RUNTIME_CLASS(CDerivedView), "Material", "m-01", 0},
        {RUNTIME_CLASS(CPlainView), "Material", "m-01", 0}, // a base class matches
        {RUNTIME_CLASS(CDerivedView), "material", "m-01", -1},
        {RUNTIME_CLASS(CDerivedView), "Material", "M-01", -1},
        {RUNTIME_CLASS(CDerivedView), "Material", nullptr, -1},
        {RUNTIME_CLASS(CListStandIn), "Material", "m-01", -1},
        {RUNTIME_CLASS(CPlainView), nullptr, nullptr, 1}, // null matches empty
        {RUNTIME_CLASS(CPlainView), "", "", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_pFrame->FindView(c.pClass, c.pszTitle, c.pszCode), c.nExpected)
            << (c.pszTitle ? c.pszTitle : "(null)") << " " << (c.pszCode ? c.pszCode : "(null)");
    }
    // Ignoring case applies to the title and the code, but a null code still does not match
    // "m-01". The back view is not found either, because it is not an entry.
    EXPECT_EQ(m_pFrame->FindViewByObject(pView, "MATERIAL", "M-01"), 0);
    EXPECT_EQ(m_pFrame->FindViewByObject(pView, "Material", nullptr), -1);
    EXPECT_EQ(m_pFrame->FindViewByObject(m_pBack, nullptr, nullptr), -1);
}

TEST_F(MultiViewFrameTest, ClosingTheFirstMiddleLastAndOnlyView)
{
    struct Case
    {
        // After a close the entry before the closed one is shown, or the new first one if the
        // first was closed. Closing B of A, B, C leaves A, C and shows index 0, A; closing C
        // leaves A, B and shows index 1, B.
        int nViews;
        int nClose;
        int nShownAfter; // -1: the back view
    } const cases[] = {{3, 0, 0}, {3, 1, 0}, {3, 2, 1}, {1, 0, -1}};
    const char* const titles[] = {"A", "B", "C"};
    for (const Case& c : cases)
    {
        std::vector<CView*> views;
        for (int i = 0; i < c.nViews; ++i)
            views.push_back(Open(RUNTIME_CLASS(CPlainView), titles[i]));
        // The view opened last is the shown one, and CloseActiveView works on the shown one, so
        // the view to be closed has to be brought forward first.
        Open(RUNTIME_CLASS(CPlainView), titles[c.nClose]);
        // The handle is copied beforehand so that the check after the close does not have to read
        // the closed view object.
        const HWND hClosed = views[c.nClose]->m_hWnd;
        m_pFrame->CloseActiveView();
        EXPECT_FALSE(::IsWindow(hClosed));
        EXPECT_EQ(m_pFrame->GetEntryCount(), c.nViews - 1);
        std::vector<CView*> left = views;
        // Drops the pointer to the closed view, so the loops below touch only views that are still
        // open.
        left.erase(left.begin() + c.nClose);
        CView* pExpected = c.nShownAfter < 0 ? m_pBack : left[c.nShownAfter];
        EXPECT_EQ(Shown(), pExpected) << c.nViews << " views, closing " << c.nClose;
        EXPECT_EQ(m_pFrame->GetCurrentIndex(), c.nShownAfter);
        EXPECT_EQ(pExpected->GetDlgCtrlID(), static_cast<int>(kShownViewId));
        std::vector<HWND> leftWindows;
        for (CView* pView : left)
            leftWindows.push_back(pView->m_hWnd);
        // Also resets the frame for the next case, whose indices count from an empty list.
        m_pFrame->CloseAllViews();
        EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
        EXPECT_EQ(Shown(), m_pBack);
        for (HWND hWnd : leftWindows)
        {
            EXPECT_FALSE(::IsWindow(hWnd));
        }
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(MultiViewFrameTest, TheBackViewCannotBeClosedAndItsAbsenceIsSaid)
{
    CView* pView = Open(RUNTIME_CLASS(CPlainView), "A");
    m_pFrame->ShowBackView();
    EXPECT_EQ(Shown(), m_pBack);
    EXPECT_EQ(m_pFrame->GetCurrentIndex(), -1);
    // With the back view shown the current index is -1, so the request finds no entry to close,
    // and "A" keeps both its entry and its window.
    m_pFrame->CloseActiveView();
    EXPECT_EQ(m_pFrame->GetEntryCount(), 1);
    EXPECT_TRUE(::IsWindow(pView->m_hWnd));
    EXPECT_EQ(m_pFrame->GetBackRecord().view, m_pBack);

    // Without a back view, closing the only view says so.
    Open(RUNTIME_CLASS(CPlainView), "A");
    // "A" was found again just before, so it is the only entry and the shown one. Closing it still
    // removes it; the message comes because there is nothing left to show. It is the only box of
    // the test, so the earlier close on the back view raised none.
    m_pFrame->SetBackView(nullptr);
    m_pFrame->CloseActiveView();
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText, "The window has no background view.");
}

TEST_F(MultiViewFrameTest, RequestsByMessage)
{
    // A null class opens nothing.
    EXPECT_EQ(m_pFrame->SendMessage(WM_ACTIVEVIEW, 0, reinterpret_cast<LPARAM>("Stock")), 0);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    // The class travels in WPARAM and the title in LPARAM, and the result is the opened view's
    // pointer, or 0 on refusal. No code can be sent this way.
    const LRESULT lView =
        m_pFrame->SendMessage(WM_ACTIVEVIEW, reinterpret_cast<WPARAM>(RUNTIME_CLASS(CPlainView)),
                              reinterpret_cast<LPARAM>("Stock"));
    EXPECT_EQ(reinterpret_cast<CView*>(lView), Shown());
    EXPECT_EQ(m_pFrame->GetEntry(0)->title, "Stock");
    // The close request's parameters make no difference.
    m_pFrame->SendMessage(WM_CLOSEVIEW, 3, reinterpret_cast<LPARAM>("ignored"));
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_EQ(Shown(), m_pBack);
    EXPECT_EQ(m_pFrame->SendMessage(WM_MAINFRAME_NOTIFY, 0, 0), 0);
}

TEST_F(MultiViewFrameTest, RefusalsAddNothing)
{
    // A class that cannot be created by name, and a window that refuses.
    EXPECT_EQ(Open(RUNTIME_CLASS(CEBBaseView)->m_pBaseClass, "X"), nullptr);
    EXPECT_EQ(Open(RUNTIME_CLASS(CRefusingView), "X"), nullptr);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_EQ(Shown(), m_pBack);
    // These two refusals are silent and return only null, unlike the two below, which also show a
    // message.
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // A frame whose view has no document.
    auto* pBare = new CMultiViewFrame;
    ASSERT_TRUE(pBare->Create(nullptr, "Bare", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    MakeFirstView(pBare, nullptr);
    // The bare frame must be the main window here, or the check on the main window would refuse
    // first and the missing document would not be reached.
    m_app.m_pMainWnd = pBare;
    EXPECT_EQ(pBare->ActiveView(RUNTIME_CLASS(CPlainView), "X"), nullptr);
    EXPECT_EQ(m_boxes.GetLast().strText, "The document is not set!");
    EXPECT_EQ(pBare->GetEntryCount(), 0);
    pBare->DestroyWindow();

    // A main window that is not a multi-view frame.
    auto* pPlain = new CFrameWnd;
    ASSERT_TRUE(pPlain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    m_app.m_pMainWnd = pPlain;
    // The free function starts from the main window. The member call below is made on a real
    // multi-view frame and is refused all the same, because it is the main window that counts.
    EXPECT_EQ(ActiveView(RUNTIME_CLASS(CPlainView), "X"), nullptr);
    EXPECT_EQ(m_pFrame->ActiveView(RUNTIME_CLASS(CPlainView), "X"), nullptr);
    // One box for the missing document and one for each of the two calls under the plain main
    // window.
    EXPECT_EQ(m_boxes.GetCount(), 3);
    EXPECT_EQ(m_boxes.GetLast().strText,
              "The main window holds no views, so no view can be made active.");
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    pPlain->DestroyWindow();
    // The plain frame's window is gone, so the application must not keep it as main window.
    m_app.m_pMainWnd = m_pFrame;
}

TEST_F(MultiViewFrameTest, ADataEntryViewGetsItsRecordListAndCombo)
{
    CView* pTree = Open(RUNTIME_CLASS(CTreeListStandIn), "Customers");
    CView* pFlat = Open(RUNTIME_CLASS(CListStandIn), "Quotes");
    // No window is made for the combo; the test compares only its address.
    CWnd combo;
    // Drops the entries that opening the two lists has logged.
    g_log.clear();
    auto* pEditor = static_cast<CEditorStandIn*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CEditorStandIn), "Customer", "C001", 0, pTree, &combo));
    ASSERT_NE(pEditor, nullptr);
    // Before the window: the title hook and the code; then the activation,
    // the list, the combo, the code and the record.
    EXPECT_EQ(g_log, (std::vector<std::string>{"title:Customer", "code:C001", "init", "listview",
                                               "combo", "code:C001", "showrecord"}));
    EXPECT_EQ(pEditor->m_pList, pTree);
    EXPECT_EQ(pEditor->m_pCombo, &combo);

    // Without a code: add-new mode; a plain list is not kept as list view.
    g_log.clear();
    // The null code does not match "C001", so a second editor is opened under the same title. The
    // combo argument is left out and arrives as null, which logs "combo:none".
    auto* pNew = static_cast<CEditorStandIn*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CEditorStandIn), "Customer", nullptr, 0, pFlat));
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, pEditor);
    EXPECT_EQ(g_log, (std::vector<std::string>{"title:Customer", "addnew", "init", "combo:none",
                                               "addnew", "showrecord"}));
    EXPECT_EQ(pNew->m_pList, nullptr);
}

TEST_F(MultiViewFrameTest, APostedCloseRequestActsAfterTheViewsHandlerReturns)
{
    auto* pEditor = static_cast<CEditorStandIn*>(Open(RUNTIME_CLASS(CEditorStandIn), "Customer"));
    ASSERT_NE(pEditor, nullptr);
    const HWND hEditor = pEditor->m_hWnd;
    // The command only posts the close request. The view is still running its own handler at this
    // point, and destroying it there would pull the object away from under that handler.
    pEditor->SendMessage(WM_COMMAND, 2);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 1);
    EXPECT_TRUE(::IsWindow(hEditor));
    // Delivers the posted request, and only now do the entry and the window go.
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
    EXPECT_FALSE(::IsWindow(hEditor));

    // Save and close: closed only when the record was saved.
    for (BOOL bSaves : {FALSE, TRUE})
    {
        // The failed save comes first and leaves "Sheet" open with 1 entry. The second round finds
        // that same view, saves, and brings the count to 0.
        CEditorStandIn::s_bSaves = bSaves;
        auto* pView = static_cast<CEditorStandIn*>(Open(RUNTIME_CLASS(CEditorStandIn), "Sheet"));
        // Drops the calls of the opening, so the log holds only the command's own: the code is
        // taken from the key field before the record is saved.
        g_log.clear();
        pView->SendMessage(WM_COMMAND, 1);
        RunUntilIdle();
        EXPECT_EQ(g_log, (std::vector<std::string>{"keyfield", "save"}));
        EXPECT_EQ(m_pFrame->GetEntryCount(), bSaves ? 0 : 1);
    }
    CEditorStandIn::s_bSaves = TRUE;
}

TEST_F(MultiViewFrameTest, CodesOfTheShownAndTheFirstEntry)
{
    Open(RUNTIME_CLASS(CPlainView), "A");
    Open(RUNTIME_CLASS(CPlainView), "B");
    // "B" is shown, so it gets this code as entry 1, while SetFirstViewCode reaches entry 0
    // although "A" is hidden.
    m_pFrame->SetActiveViewCode("B-1");
    m_pFrame->SetFirstViewCode("A-1");
    EXPECT_EQ(m_pFrame->GetEntry(0)->code, "A-1");
    EXPECT_EQ(m_pFrame->GetEntry(1)->code, "B-1");
    // The new code takes part in the search at once, so "B" is now found under "B-1".
    EXPECT_EQ(m_pFrame->FindView(RUNTIME_CLASS(CPlainView), "B", "B-1"), 1);
    m_pFrame->ShowBackView();
    // With the back view shown no entry is current, so the call changes nothing, not even the
    // entry that was shown last.
    m_pFrame->SetActiveViewCode("ignored");
    EXPECT_EQ(m_pFrame->GetEntry(1)->code, "B-1");
}
