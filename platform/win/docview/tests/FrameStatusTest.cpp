// A frame's status texts, title and closing: WM_SETMESSAGESTRING with a
// string id or a text and WM_POPMESSAGESTRING into the status bar, menu
// prompts while a menu is open and the idle text when it closes; titles
// with and without a document; the active view told of activation; the
// documents asked before the frame closes (also through ID_APP_EXIT); a
// modal loop's idle pass (WM_KICKIDLE); a floating bar keeping its frame
// active.
#include "TestBars.h"

#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/MiniFrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/res/Menu.h"

#include <gtest/gtest.h>

namespace
{

std::vector<std::string> g_statusLog;

class CAskDoc : public CDocument
{
public:
    CAskDoc() { m_bAutoDelete = FALSE; } // the tests keep them on the stack
    BOOL SaveModified() override
    {
        g_statusLog.push_back("asked " + std::string(GetTitle()));
        return m_bAllow;
    }
    BOOL m_bAllow = TRUE;
};

class CLogView : public CView
{
public:
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        CString strName;
        GetWindowText(strName);
        g_statusLog.push_back(std::string(strName) + (bActivate ? " on" : " off"));
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
};

class FrameStatus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterFrameTestStrings();
        g_statusLog.clear();
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Stock",
                                     WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_VISIBLE,
                                     CRect(50, 50, 550, 400)));
        ASSERT_TRUE(m_status.Create(m_pFrame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        m_app.m_pMainWnd = m_pFrame;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }
    // A view on doc as the frame's pane.
    CLogView* AddView(CDocument* pDoc, const char* name, UINT nID = AFX_IDW_PANE_FIRST)
    {
        CCreateContext context;
        context.m_pCurrentDoc = pDoc;
        auto* pView = new CLogView;
        pView->Create(nullptr, name, WS_VISIBLE, CRect(0, 0, 10, 10), m_pFrame, nID, &context);
        return pView;
    }
    std::string Title() const
    {
        CString s;
        m_pFrame->GetWindowText(s);
        return std::string(s);
    }

    HeadlessHost m_host;
    CWinApp m_app{"StatusTest"};
    CFrameWnd* m_pFrame = nullptr;
    CTestBar m_status{18};
};

TEST_F(FrameStatus, MessageStringsGoToPaneZeroOfTheStatusBar)
{
    RunUntilIdle(); // the idle text the frame posted at its creation
    ASSERT_FALSE(m_status.m_texts.empty());
    EXPECT_EQ(m_status.m_texts.back(), "Ready");
    m_status.m_texts.clear();

    // A string id shows the part before "\n"; the answer is the id shown before.
    EXPECT_EQ(m_pFrame->SendMessage(WM_SETMESSAGESTRING, 101), AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(m_pFrame->SendMessage(WM_SETMESSAGESTRING, 102), 101);
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Posting 12 lines"));
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, 999); // no such string: empty
    EXPECT_EQ(m_status.m_texts,
              (std::vector<std::string>{"Open a file", "Save the file", "Posting 12 lines", ""}));
    // Pop: back to the text before, or the one given.
    m_status.m_texts.clear();
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, 101);
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Busy"));
    m_pFrame->SendMessage(WM_POPMESSAGESTRING);
    m_pFrame->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(m_status.m_texts,
              (std::vector<std::string>{"Open a file", "Busy", "Open a file", "Ready"}));
}

TEST_F(FrameStatus, MenuPromptsWhileTheMenuIsOpenAndTheIdleTextAfter)
{
    CMenu bar, file;
    bar.CreateMenu();
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, 101, "&Open");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, 102, "&Save");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    m_pFrame->SetMenu(&bar);
    RunUntilIdle();
    m_status.m_texts.clear();

    PressKey('F', ModAlt); // the popup opens on Open
    PressKey(VK_DOWN);     // over the separator to Save
    PressKey(VK_ESCAPE);   // back on File in the bar: a popup has no prompt
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    EXPECT_EQ(m_status.m_texts,
              (std::vector<std::string>{"", "Open a file", "Save the file", "", "Ready"}));
    m_pFrame->SetMenu(nullptr);
    bar.DestroyMenu();
}

TEST_F(FrameStatus, TitleJoinsTheActiveDocumentAndFollowsItsChanges)
{
    CAskDoc doc;
    doc.SetTitle("Orders.fab");
    EXPECT_EQ(Title(), "Stock");
    CLogView* pView = AddView(&doc, "v1");
    m_pFrame->SetActiveView(pView);
    EXPECT_EQ(m_pFrame->GetActiveDocument(), &doc);
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // A sizing frame puts the document first.
    EXPECT_EQ(Title(), "Orders.fab - Stock");
    doc.SetTitle("Parts.fab");
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(Title(), "Parts.fab - Stock");
    // Without FWS_PREFIXTITLE (no sizing border) the frame's title comes first.
    m_pFrame->ModifyStyle(WS_THICKFRAME, 0);
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(Title(), "Stock - Parts.fab");
    // Without FWS_ADDTOTITLE the text is left alone.
    m_pFrame->ModifyStyle(FWS_ADDTOTITLE, 0);
    m_pFrame->SetWindowText("Mine");
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(Title(), "Mine");
    // No document: the frame's title alone.
    m_pFrame->ModifyStyle(0, FWS_ADDTOTITLE);
    m_pFrame->SetActiveView(nullptr);
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(Title(), "Stock");
}

TEST_F(FrameStatus, LoadFrameTakesTheTitleFromItsString)
{
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(103));
    EXPECT_EQ(std::string(pFrame->GetTitle()), "Stock frame");
    CString s;
    pFrame->GetWindowText(s);
    EXPECT_EQ(std::string(s), "Stock frame");
    EXPECT_EQ(pFrame->m_hMenuDefault, nullptr); // no menu resource 103
    pFrame->DestroyWindow();
}

TEST_F(FrameStatus, ViewsAreToldOfActivationOldFirst)
{
    CAskDoc doc;
    CLogView* a = AddView(&doc, "a");
    CLogView* b = AddView(&doc, "b", AFX_IDW_PANE_FIRST + 1);
    m_pFrame->SetActiveView(a);
    m_pFrame->SetActiveView(b);
    m_pFrame->SetActiveView(b); // no change, no calls
    m_pFrame->SetActiveView(a, FALSE);
    EXPECT_EQ(g_statusLog, (std::vector<std::string>{"a on", "a off", "b on"}));
    EXPECT_EQ(m_pFrame->GetActiveView(), a);
}

TEST_F(FrameStatus, ClosingAsksEachDocumentOnceAndStopsOnRefusal)
{
    CAskDoc orders, parts;
    orders.SetTitle("orders");
    parts.SetTitle("parts");
    AddView(&orders, "o1");
    AddView(&orders, "o2", AFX_IDW_PANE_FIRST + 1);
    AddView(&parts, "p1", AFX_IDW_PANE_FIRST + 2);
    parts.m_bAllow = FALSE;
    m_pFrame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_EQ(g_statusLog,
              (std::vector<std::string>{"asked orders", "asked parts"})); // in pane order

    // ID_APP_EXIT closes the main window once the documents agree; the
    // document with two views is asked once.
    parts.m_bAllow = TRUE;
    g_statusLog.clear();
    const HWND hFrame = m_pFrame->m_hWnd;
    m_pFrame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(g_statusLog, (std::vector<std::string>{"asked orders", "asked parts"}));
    m_pFrame = nullptr;
}

TEST_F(FrameStatus, KickIdleRunsTheFramesIdlePass)
{
    CAskDoc doc;
    doc.SetTitle("Kick");
    m_pFrame->SetActiveView(AddView(&doc, "v"));
    const int nBefore = m_status.m_nUpdates;
    m_pFrame->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
    EXPECT_EQ(m_status.m_nUpdates, nBefore + 1);
    EXPECT_EQ(Title(), "Kick - Stock");
    // Later counts of the same idle time do nothing more.
    m_pFrame->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 1);
    EXPECT_EQ(m_status.m_nUpdates, nBefore + 1);
}

TEST_F(FrameStatus, AnActiveFloatingBarKeepsItsFrameActive)
{
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CTestBar tools(20);
    ASSERT_TRUE(tools.Create(m_pFrame, WS_VISIBLE | CBRS_TOP, 0xE820, "Tools"));
    tools.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->FloatControlBar(&tools, CPoint(700, 100));
    CFrameWnd* pMini = tools.GetParentFrame();
    ASSERT_NE(pMini, m_pFrame);
    CString caption;
    pMini->GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Tools");

    m_pFrame->SetActiveWindow();
    pMini->SetActiveWindow();
    EXPECT_TRUE(m_pFrame->m_nFlags & WF_STAYACTIVE);
    // Activation leaving for an unrelated window takes the look away.
    CFrameWnd* pOther = new CFrameWnd;
    ASSERT_TRUE(pOther->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    m_pFrame->SetActiveWindow();
    pOther->SetActiveWindow();
    EXPECT_FALSE(m_pFrame->m_nFlags & WF_STAYACTIVE);
    pOther->DestroyWindow();
    tools.DestroyWindow();
}

} // namespace
