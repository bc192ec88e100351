// The database grid's list commands on a fresh account of each provider:
// the find filter, the find worker and the Find dialog, deleting the
// selected records with their detail lines, the filter dialog, opening a
// record's editor by its three routes, and Show Image.
#include "GridTest.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/tests/DatabaseLog.h"
#include "platform/win/gdi/DCApi.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBGrid.h"
#include "grid/FilterDlg.h"
#include "grid/GridClasses.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/FindReplaceDialog.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "platform/data/Connection.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/fixtures/OtherStation.h"
#include "testing/paths/TestPaths.h"
#include "ui/UiClasses.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/tests/PictureFieldFiles.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/ViewHooks.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

// A parent that counts message 11024 (a find's result, a located record).
class CFoundParent : public CGridParentWnd
{
public:
    int m_nFound = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GRID_FOUND) ++m_nFound;
        return CGridParentWnd::WindowProc(message, wParam, lParam);
    }
};

// A record list standing in for the list views: it logs the deletes it is
// asked for and can refuse one key.
class CListOwner : public CFoundParent, public IGridListOwner
{
public:
    std::vector<std::string> m_log;
    CString m_strRefuse;

    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override
    {
        m_log.push_back("delete:" + strKey.str());
        if (strKey == m_strRefuse) return FALSE;
        return IGridListOwner::DeleteRecord(nRow, strTable, strKeyField, strKey);
    }
    BOOL DeleteRelated(int, const CString&, const CString&, const CString& strKey) override
    {
        m_log.push_back("related:" + strKey.str());
        return TRUE;
    }
};

// A lookup combo's drop-down window standing in: it gives its combo.
class CDropDownOwner : public CFoundParent, public IGridLinkComboOwner
{
public:
    CWnd m_combo;
    CWnd* GetLinkCombo() override { return &m_combo; }
};

// A find whose first run waits until it is told to stop.
class CSlowFindGrid : public CDLDBGrid
{
public:
    std::atomic<int> m_nRuns{0};
    std::atomic<bool> m_bWaiting{false};
    std::atomic<int> m_nHoldMs{0};

protected:
    int DoFind() override
    {
        if (m_nRuns++ == 0)
        {
            m_bWaiting = true;
            // Held for a time, or until stopped.
            if (m_nHoldMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_nHoldMs));
            for (; m_nHoldMs <= 0;)
            {
                {
                    std::lock_guard<std::mutex> lock(FindLock);
                    if (StopFlag) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        const int nResult = CDLDBGrid::DoFind();
        ++m_nDone;
        return nResult;
    }

public:
    std::atomic<int> m_nDone{0};
};

// The main window: it records the form pages it is asked to open.
class CRecordingFrame : public CMultiViewFrame
{
public:
    std::vector<std::string> m_formRequests; // "title|key" or "title|<new>"

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MAINFRAME_NOTIFY)
            m_formRequests.push_back(
                std::string(reinterpret_cast<LPCTSTR>(wParam)) + "|" +
                (lParam ? std::string(reinterpret_cast<LPCTSTR>(lParam)) : "<new>"));
        return CMultiViewFrame::WindowProc(message, wParam, lParam);
    }
};

class CCommandTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CCommandTestDoc)
};
IMPLEMENT_DYNCREATE(CCommandTestDoc, CDocument)

class CBackView : public CView
{
    DECLARE_DYNCREATE(CBackView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBackView, CView)

// An editor view standing in: it keeps what it was opened with.
class CEditorView : public CView, public IDataEntryView
{
    DECLARE_DYNCREATE(CEditorView)
public:
    void OnDraw(CDC*) override {}
    void OnOpenTitle(const CString&) override {}
    void SetCode(LPCTSTR pszCode, BOOL) override { m_strCode = pszCode; }
    void SetAddNewMode(BOOL bOn) override { m_bAddNew = bOn; }
    void ShowRecord() override {}
    void SetListView(CView*) override {}
    void SetLinkCombo(CWnd* pCombo) override { m_pCombo = pCombo; }
    CString m_strCode;
    BOOL m_bAddNew = FALSE;
    CWnd* m_pCombo = nullptr;
};
IMPLEMENT_DYNCREATE(CEditorView, CView)

class DBGridCommandTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_app.WriteProfileString("DLDBGrids", nullptr, nullptr);
    }
    void TearDown() override
    {
        if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
        m_pGrid.reset();
        for (auto& p : m_parents)
            if (p->m_hWnd) p->DestroyWindow();
        m_parents.clear();
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
        BusinessTest::TearDown();
    }

    // A parent window of the grid, kept until the test's end.
    template <typename Parent> Parent& NewParent()
    {
        auto pParent = std::make_unique<Parent>();
        pParent->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "parent", WS_POPUP | WS_VISIBLE, 0, 0,
                          760, 420, nullptr, nullptr);
        Parent& parent = *pParent;
        m_parents.push_back(std::move(pParent));
        return parent;
    }

    // A read-only list grid over Mate: Code (key), Name, Price (money) and
    // the hidden Unit, ordered by code.
    template <typename Grid = CDLDBGrid> Grid& MakeMateGrid(CWnd& parent)
    {
        auto pGrid = std::make_unique<Grid>();
        Grid& g = *pGrid;
        m_pGrid = std::move(pGrid);
        EXPECT_TRUE(g.Create(CRect(10, 10, 740, 10 + 24 + 10 * 24), &parent, 100, "Materials"));
        AddMateColumns(g);
        g.SQLText = "SELECT * FROM Mate";
        g.TableName = "Mate";
        g.OrderBy = "Code";
        g.SetReadOnly(TRUE);
        return g;
    }
    static void AddMateColumns(CDLDBGrid& g)
    {
        g.AddField("Code", "Code", GridFieldString, 80, 0, "Mate.Code", 0, 0, 0, nullptr, "Mate");
        g.AddField("Name", "Name", GridFieldString, 140, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
        g.AddField("Price", "Price", GridFieldMoney, 80, 1, "Mate.Price", 0, 0, 0, nullptr, "Mate");
        g.AddField("Unit", "Unit", GridFieldString, 60, 0, "Mate.Unit", 1, 0, 0, nullptr, "Mate");
        g.AddField("Photo", "Photo", GridFieldImage, 60, 0, "Mate.Photo", 0, 0, 0, nullptr, "Mate");
        g.AddKeyField(0);
    }

    // A list grid over the sale orders: Code (key), Checked.
    CDLDBGrid& MakeSaleGrid(CWnd& parent, const CString& strTable = "Sale")
    {
        m_pGrid = std::make_unique<CDLDBGrid>();
        CDLDBGrid& g = *m_pGrid;
        EXPECT_TRUE(g.Create(CRect(10, 10, 740, 10 + 24 + 10 * 24), &parent, 100, "Sales"));
        g.AddField("Code", "Code", GridFieldString, 80, 0, strTable + ".Code", 0, 0, 0, nullptr,
                   strTable);
        g.AddField("Checked", "State", GridField3State, 80, 0, strTable + ".Checked", 0, 0, 0,
                   nullptr, strTable);
        g.AddKeyField(0);
        g.SQLText = "SELECT * FROM " + strTable;
        g.TableName = strTable;
        g.OrderBy = "Code";
        g.SetReadOnly(TRUE);
        return g;
    }

    void Materials()
    {
        Build()
            .Mate("B01", {.name = "Bolt M6", .price = 12})
            .Mate("B02", {.name = "Bolt M8", .price = 3})
            .Mate("N01", {.name = "Nut M6", .price = 5})
            .Mate("W01", {.name = "Washer", .price = 12});
    }

    // Runs the message loop until the grid's find has reported.
    static void WaitForFind(CDLDBGrid& g)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (g.IsFinding() && std::chrono::steady_clock::now() < deadline)
        {
            RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        RunUntilIdle();
        EXPECT_FALSE(g.IsFinding());
    }

    // How many dark pixels the row-number cell of the page's first line
    // shows on screen, once the grid has painted what it asked to repaint.
    static int FirstNumberInk(CDLDBGrid& g)
    {
        RunUntilIdle();
        ::UpdateWindow(::GetAncestor(g.m_hWnd, GA_ROOT));
        HDC hdc = ::GetDC(g.m_hWnd);
        int nInk = 0;
        for (int y = CDLGrid::kHeaderHeight + 1; y < CDLGrid::kHeaderHeight + CDLGrid::kRowHeight;
             ++y)
            for (int x = 1; x < g.GetRowNumberWidth() - 1; ++x)
                nInk += GetRValue(::GetPixel(hdc, x, y)) < 100;
        ::ReleaseDC(g.m_hWnd, hdc);
        return nInk;
    }

    std::vector<std::string> Codes(CDLDBGrid& g)
    {
        std::vector<std::string> codes;
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetRowState(r) != GridRowDeleted) codes.push_back(g.GetCellText(r, 0).str());
        return codes;
    }

    // The main window with its back view, as the program makes it.
    CRecordingFrame& MakeFrame()
    {
        m_pFrame = new CRecordingFrame;
        EXPECT_TRUE(m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 800, 600)));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBackView);
        context.m_pCurrentDoc = new CCommandTestDoc;
        auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        m_pFrame->SetBackView(pBack);
        RunUntilIdle();
        return *m_pFrame;
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    std::vector<std::unique_ptr<CWnd>> m_parents;
    std::unique_ptr<CDLDBGrid> m_pGrid;
    CRecordingFrame* m_pFrame = nullptr;
    CDialogScript m_dialogs;
};

// ---------------------------------------------------------- find filter

TEST(DBGridFindFilter, OneConditionPerVisibleTextOrNumericColumn)
{
    CDLDBGrid g;
    g.AddField("Name", "Name", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "");
    g.AddField("Amount", "Amount", GridFieldMoney, 80, 0, "", 0, 0, 0, nullptr, "");
    g.AddField("Secret", "Secret", GridFieldString, 80, 0, "", 1, 0, 0, nullptr, "");
    g.AddField("Day", "Day", GridFieldDate, 80, 0, "", 0, 0, 0, nullptr, "");
    struct Case
    {
        const char* text;
        const char* filter;
    } cases[] = {
        {"", ""},
        {"ab", "((Name Like '%ab%'))"},
        {"12", "((Name Like '%12%') OR (Amount=12))"},
        // A quote is doubled so the filter stays one literal.
        {"O'Neil", "((Name Like '%O''Neil%'))"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(g.BuildFindFilter(c.text), c.filter) << c.text;

    // No qualifying column: "()", which the recordset refuses.
    CDLDBGrid dates;
    dates.AddField("Day", "Day", GridFieldDate, 80, 0, "", 0, 0, 0, nullptr, "");
    EXPECT_STREQ(dates.BuildFindFilter("ab"), "()");
}

// ---------------------------------------------------------- find worker

TEST_P(DBGridCommandTest, FindNarrowsTheRecordsetAndReportsEachEndAlsoWithoutAMatch)
{
    Materials();
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    g.Requery();
    ASSERT_EQ(g.RecordCount, 4);

    // "12": the names holding it or the price equal to it.
    g.SetFindParams("12");
    g.StartFind();
    WaitForFind(g);
    EXPECT_EQ(parent.m_nFound, 1);
    EXPECT_EQ(g.FindFailed, 0);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"B01", "W01"}));
    EXPECT_EQ(g.GetCurRow(), 0);
    EXPECT_EQ(g.GetCurCol(), 0);
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);

    // A quote in the text is searched for, not an error. Nothing holds
    // it: the page is empty and the end is reported all the same, so the
    // status text follows.
    g.SetFindParams("O'Neil");
    g.StartFind();
    WaitForFind(g);
    EXPECT_EQ(parent.m_nFound, 2);
    EXPECT_EQ(g.FindFailed, 1);
    EXPECT_TRUE(Codes(g).empty());
    EXPECT_TRUE(TakeBoxes().empty());

    // The empty text shows all records again.
    g.SetFindParams("");
    g.StartFind();
    WaitForFind(g);
    EXPECT_EQ(parent.m_nFound, 3);
    EXPECT_EQ(g.FindFailed, 0);
    EXPECT_EQ(Codes(g).size(), 4u);
}

TEST_P(DBGridCommandTest, AFilterTheRecordsetRefusesIsShownAndReported)
{
    Materials();
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    g.Requery();
    // Without a text or numeric column the filter is "()".
    g.RemoveAllFields();
    g.AddField("Photo", "Photo", GridFieldImage, 60, 0, "", 0, 0, 0, nullptr, "Mate");
    g.SetFindParams("ab");
    ClearDatabaseLog();
    g.StartFind();
    WaitForFind(g);
    EXPECT_EQ(g.FindFailed, 1);
    EXPECT_EQ(parent.m_nFound, 1);
    // One short message; the refused filter is in the log.
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string log = DatabaseLogText();
    EXPECT_NE(log.find("Filter: ()"), std::string::npos) << log;
}

TEST_P(DBGridCommandTest, ASecondFindStopsTheFirstWhoseResultIsDropped)
{
    Materials();
    auto& parent = NewParent<CFoundParent>();
    auto& g = MakeMateGrid<CSlowFindGrid>(parent);
    g.Requery();

    g.SetFindParams("Washer");
    g.StartFind();
    while (!g.m_bWaiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g.SetFindParams("Bolt");
    g.StartFind();
    WaitForFind(g);
    EXPECT_EQ(g.m_nRuns, 2);
    EXPECT_EQ(parent.m_nFound, 1);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"B01", "B02"}));

    // A find that ended but whose result has not arrived yet is dropped
    // as well when the next one starts.
    g.SetFindParams("Washer");
    const int nDone = g.m_nDone;
    g.StartFind();
    while (g.m_nDone == nDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g.SetFindParams("Nut");
    g.StartFind();
    WaitForFind(g);
    EXPECT_EQ(parent.m_nFound, 2);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"N01"}));

    // A new query while a find runs stops it too; nothing is reported.
    g.m_nRuns = 0;
    g.m_bWaiting = false;
    g.SetFindParams("Nut");
    g.StartFind();
    while (!g.m_bWaiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g.Requery();
    EXPECT_FALSE(g.IsFinding());
    RunUntilIdle();
    EXPECT_EQ(parent.m_nFound, 2);
    EXPECT_EQ(Codes(g).size(), 4u);
}

// ---------------------------------------------------------- Find dialog

TEST_P(DBGridCommandTest, ARefillWhileAFindRunsLetsItEndAndReport)
{
    Materials();
    auto& parent = NewParent<CFoundParent>();
    auto& g = MakeMateGrid<CSlowFindGrid>(parent);
    g.Requery();

    // A resize, a scroll or a page refill waits for the find; the find is
    // not lost and its result still arrives.
    g.m_nHoldMs = 100;
    g.SetFindParams("Nut");
    g.StartFind();
    while (!g.m_bWaiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g.SetWindowPos(nullptr, 0, 0, 300, 180, SWP_NOZORDER | SWP_NOMOVE);
    g.FillPage();
    g.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_TRUE(g.IsFinding());
    WaitForFind(g);
    EXPECT_EQ(g.m_nRuns, 1);
    EXPECT_EQ(parent.m_nFound, 1);
    EXPECT_EQ(g.FindFailed, 0);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"N01"}));
}

TEST_P(DBGridCommandTest, FindNextBeforeFindOpensTheOneFindDialog)
{
    Materials();
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    g.Requery();

    g.OnFindNext();
    CFindReplaceDialog* pDlg = m_app.GetFindDialog();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->IsWindowVisible());
    CString strCaption;
    pDlg->GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, "Find");
    EXPECT_FALSE(g.IsFinding());
    EXPECT_EQ(parent.m_nFound, 0);

    // Find Next in the dialog finds in the grid that made it.
    pDlg->SetDlgItemText(IDC_FINDWHAT, "Nut");
    pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    WaitForFind(g);
    EXPECT_EQ(parent.m_nFound, 1);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"N01"}));
    EXPECT_FALSE(pDlg->IsWindowVisible());

    // A second Find shows the same dialog; the grid's Find Next finds
    // again with the dialog's text.
    g.ClearFilter();
    g.OnFind();
    EXPECT_EQ(m_app.GetFindDialog(), pDlg);
    EXPECT_TRUE(pDlg->IsWindowVisible());
    g.OnFindNext();
    WaitForFind(g);
    EXPECT_EQ(parent.m_nFound, 2);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"N01"}));

    // A find that matches nothing empties the list; an empty text can still
    // be sent, and it shows every record again.
    EXPECT_GT(FirstNumberInk(g), 5) << "the number of the found row";
    g.OnFind();
    pDlg->SetDlgItemText(IDC_FINDWHAT, "nothing like it");
    pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    WaitForFind(g);
    EXPECT_TRUE(Codes(g).empty());
    // Rows brought back by a new query get their numbers, the row-number
    // column having grown back to its width.
    g.ClearFilter();
    EXPECT_GT(Codes(g).size(), 1u);
    EXPECT_GT(FirstNumberInk(g), 5) << "the numbers of the rows back";
    g.OnFind();
    pDlg->SetDlgItemText(IDC_FINDWHAT, "nothing like it");
    pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    WaitForFind(g);
    EXPECT_TRUE(Codes(g).empty());
    g.OnFind();
    pDlg->SetDlgItemText(IDC_FINDWHAT, "");
    EXPECT_TRUE(pDlg->GetDlgItem(IDOK)->IsWindowEnabled());
    pDlg->SendMessage(WM_COMMAND, IDOK, 0);
    WaitForFind(g);
    EXPECT_GT(Codes(g).size(), 1u);
    // The row numbers come back with the rows.
    EXPECT_GT(FirstNumberInk(g), 5) << "the numbers of every row found";

    // The dialog goes with the grid that made it, and the program forgets it.
    g.DestroyWindow();
    RunUntilIdle();
    EXPECT_EQ(m_app.GetFindDialog(), nullptr);
}

// ---------------------------------------------------------------- delete

TEST_P(DBGridCommandTest, DeleteSkipsCheckedPagesAndDeletesTheOthersWithTheirLines)
{
    Build()
        .Mate("M1")
        .SaleOrder("S1")
        .SaleOrder("S2", {.checked = 1})
        .SaleOrder("S3")
        .SaleOrder("S'4")
        .SaleLine("S1", "M1", 1)
        .SaleLine("S2", "M1", 1)
        .SaleLine("S3", "M1", 1)
        .SaleLine("S'4", "M1", 1);
    auto& list = NewParent<CListOwner>();
    CDLDBGrid& g = MakeSaleGrid(list);
    g.Requery();
    ASSERT_EQ(Codes(g), (std::vector<std::string>{"S'4", "S1", "S2", "S3"}));
    for (int r = 0; r < 4; ++r)
        g.SelectRow(r, TRUE);
    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();

    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete all selected items?",
                                                     "Page S2 is checked and can't be deleted."}));
    EXPECT_EQ(list.m_log, (std::vector<std::string>{"delete:S'4", "related:S'4", "delete:S1",
                                                    "related:S1", "delete:S3", "related:S3"}));
    EXPECT_EQ(Column("SELECT Code FROM Sale ORDER BY Code"), (std::vector<std::string>{"S2"}));
    EXPECT_EQ(Column("SELECT SaleCode FROM SaleDtl"), (std::vector<std::string>{"S2"}));
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"S2"}));
}

// The question's default button is No: Enter, pressed out of habit, keeps
// every selected page and its lines; Yes deletes them.
TEST_P(DBGridCommandTest, EnterOnTheDeleteQuestionKeepsTheRowsAndYesDeletesThem)
{
    Build()
        .Mate("M1")
        .SaleOrder("S1")
        .SaleOrder("S2")
        .SaleLine("S1", "M1", 1)
        .SaleLine("S2", "M1", 1);
    auto& list = NewParent<CListOwner>();
    CDLDBGrid& g = MakeSaleGrid(list);
    g.Requery();
    g.SelectRow(0, TRUE);
    g.SelectRow(1, TRUE);

    // Nothing queued: the box answers with its default button, as Enter does.
    g.DeleteSelectedRecords();
    const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].bScripted);
    EXPECT_EQ(log[0].GetButtons(), static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(log[0].nAnswer, IDNO);
    EXPECT_TRUE(list.m_log.empty());
    EXPECT_EQ(Column("SELECT Code FROM Sale ORDER BY Code"),
              (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Column("SELECT SaleCode FROM SaleDtl ORDER BY SaleCode"),
              (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"S1", "S2"}));
    TakeBoxes();

    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Delete all selected items?"});
    EXPECT_EQ(Count("Sale"), 0);
    EXPECT_EQ(Count("SaleDtl"), 0);
    EXPECT_TRUE(Codes(g).empty());
}

// A stock page that a checked receipt pays stays, whatever its own state
// (an account may hold one unchecked before unchecking a paid page was
// refused); the others go.
TEST_P(DBGridCommandTest, DeleteSkipsAStockPageThatAReceiptPays)
{
    Build()
        .Mate("M1")
        .StockPage("D1", {.typeCode = "2", .custCode = "C1"})
        .StockLine("D1", "M1", "L1", 1, 10)
        .StockPage("D2", {.typeCode = "2", .custCode = "C1"})
        .StockLine("D2", "M1", "L1", 1, 10)
        .Row("INSERT INTO Gathering(Code, CustCode, Amount, Checked) VALUES('G1', 'C1', 10, 1)")
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G1', 'D2', 'M1', 'L1', 10)");
    auto& list = NewParent<CListOwner>();
    CDLDBGrid& g = MakeSaleGrid(list, "InOut");
    g.Requery();
    ASSERT_EQ(Codes(g), (std::vector<std::string>{"D1", "D2"}));
    g.SelectRow(0, TRUE);
    g.SelectRow(1, TRUE);
    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();

    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete all selected items?",
                                                     "Page D2 is paid by G1, so it can't be "
                                                     "deleted."}));
    EXPECT_EQ(Column("SELECT Code FROM InOut"), (std::vector<std::string>{"D2"}));
}

// Another station checks a page while this one deletes it: the delete
// waits for the check's transaction, then sees the page checked and
// deletes nothing.
TEST_P(DBGridCommandTest, DeleteWaitsForAnotherStationsCheckAndThenRefuses)
{
    Build().Mate("M1").SaleOrder("S1").SaleLine("S1", "M1", 1);
    auto& list = NewParent<CListOwner>();
    CDLDBGrid& g = MakeSaleGrid(list);
    g.Requery();
    COtherStation other(Account(), App(),
                        [](COtherStation& station)
                        {
                            ConnectionPtr pConnection = GetDBApp()->GetConnection();
                            pConnection->BeginTrans();
                            pConnection->Execute("UPDATE Sale SET Checked=1 WHERE Code='S1'");
                            station.Signal();
                            COtherStation::Sleep(300);
                            pConnection->CommitTrans();
                            return 0;
                        });
    ASSERT_TRUE(other.WaitForSignal());
    g.SelectRow(0, TRUE);
    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();
    EXPECT_EQ(other.Join(), 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete all selected items?",
                                                     "Page S1 is checked and can't be deleted."}));
    EXPECT_TRUE(list.m_log.empty());
    EXPECT_EQ(Column("SELECT Code FROM Sale"), (std::vector<std::string>{"S1"}));
    EXPECT_EQ(Column("SELECT SaleCode FROM SaleDtl"), (std::vector<std::string>{"S1"}));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

// A page and its lines go in one transaction: when its lines cannot be
// deleted the page stays too, and the delete stops there.
TEST_P(DBGridCommandTest, APageWhoseLinesCannotBeDeletedStaysWithThem)
{
    Build().Mate("M1").SaleOrder("S1").SaleOrder("S2").SaleLine("S1", "M1", 1).SaleLine("S2",
                                                                                          "M1", 1);
    auto& list = NewParent<CListOwner>();
    CDLDBGrid& g = MakeSaleGrid(list);
    g.Requery();
    g.SelectRow(0, TRUE);
    g.SelectRow(1, TRUE);
    m_boxes.PushAnswer(IDYES);
    // The detail table's test, the row lock (server only), the state, the
    // page: the next statement is the delete of S1's lines.
    Connection::FailStatementAfter(IsPostgres() ? 5 : 4);
    g.DeleteSelectedRecords();
    Connection::FailStatementAfter(0);
    EXPECT_EQ(TakeBoxes().size(), 2u); // the question and the provider's refusal
    EXPECT_EQ(list.m_log, (std::vector<std::string>{"delete:S1"}));
    EXPECT_EQ(Column("SELECT Code FROM Sale ORDER BY Code"),
              (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Column("SELECT SaleCode FROM SaleDtl ORDER BY SaleCode"),
              (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

TEST_P(DBGridCommandTest, DeleteOfARecordWithoutDetailTableStillDeletesWhatBelongsToIt)
{
    Materials();
    auto& list = NewParent<CListOwner>();
    CDLDBGrid& g = MakeMateGrid(list);
    g.Requery();
    g.SelectRow(0, TRUE);
    g.SelectRow(1, TRUE);
    g.SelectRow(2, TRUE);
    // The list refuses the second: the whole delete stops there.
    list.m_strRefuse = "B02";
    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();
    EXPECT_EQ(list.m_log, (std::vector<std::string>{"delete:B01", "related:B01", "delete:B02"}));
    EXPECT_EQ(Count("Mate"), 3);
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"B02", "N01", "W01"}));
    TakeBoxes();

    // No: nothing is deleted. No row: the message, nothing asked.
    g.SelectRow(0, TRUE);
    m_boxes.PushAnswer(IDNO);
    g.DeleteSelectedRecords();
    EXPECT_EQ(Count("Mate"), 3);
    g.ClearSelection();
    g.SetCurRow(-1);
    g.DeleteSelectedRecords();
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete all selected items?",
                                                     "You must select a row!"}));

    // A table name that is no plain name never reaches a statement.
    g.TableName = "Mate; DELETE FROM Mate";
    g.SelectRow(0, TRUE);
    g.DeleteSelectedRecords();
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"The table name or the key field name is not valid!"}));
    EXPECT_EQ(Count("Mate"), 3);
}

// ---------------------------------------------------------------- filter

// Picks an entry of one of the filter dialog's combos as the user does:
// the selection, then the change report to the dialog.
void PickEntry(CDialog* pDlg, int nID, int nIndex)
{
    CWnd* pCombo = pDlg->GetDlgItem(nID);
    ASSERT_NE(pCombo, nullptr) << nID;
    pCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nIndex));
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(pCombo->m_hWnd));
}

std::vector<std::string> Entries(CDialog* pDlg, int nID)
{
    std::vector<std::string> entries;
    auto* pCombo = static_cast<CComboBox*>(pDlg->GetDlgItem(nID));
    for (int i = 0; i < pCombo->GetCount(); ++i)
    {
        CString str;
        pCombo->GetLBText(i, str);
        entries.push_back(str.str());
    }
    return entries;
}

TEST_P(DBGridCommandTest, FilterDialogFillsTheRowsBuildsTheConditionAndCancelKeepsIt)
{
    m_app.SetDBType(IsPostgres() ? "SQLSERVER" : "ACCESS");
    Materials();
    Build().Row("UPDATE Mate SET IsVirtualMate=1, CreateDate='2003-01-01' WHERE Code='B02'");
    Build().Row("UPDATE Mate SET IsVirtualMate=0, CreateDate='2003-02-01' WHERE Code<>'B02'");
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    g.AddField("IsVirtualMate", "Virtual", GridFieldBool, 40, 0, "", 0, 0, 0, nullptr, "Mate");
    g.AddField("CreateDate", "Created", GridFieldDate, 80, 0, "Mate.CreateDate", 0, 0, 0, nullptr,
               "Mate");
    g.Requery();

    // Row 0 starts on the first field with its operators; every connector
    // on And; a field change fills the operators and values of its type.
    // Price >= 5, then Or Name like "M6" (a later row joined by the
    // connector of the row above).
    m_dialogs.Push(
        [](CDialog* pDlg)
        {
            ASSERT_NE(dynamic_cast<CFilterDlg*>(pDlg), nullptr);
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kFieldId + 3),
                      (std::vector<std::string>{"Code", "Name", "Price", "Unit", "Photo", "Virtual",
                                                "Created"}));
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kOperatorId),
                      (std::vector<std::string>{"=", "<>", ">=", "<", "<=", "Like", "NOT Like"}));
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kOperatorId + 1).size(), 0u);
            for (int i = 0; i < CFilterDlg::kRows; ++i)
            {
                EXPECT_EQ(pDlg->SendDlgItemMessage(CFilterDlg::kConnectorId + i, CB_GETCURSEL), 0);
            }
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kConnectorId),
                      (std::vector<std::string>{"And", "Or"}));
            PickEntry(pDlg, CFilterDlg::kFieldId + 1, 5); // Virtual
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kOperatorId + 1),
                      (std::vector<std::string>{"=", "<>"}));
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kValueId + 1),
                      (std::vector<std::string>{"True", "False"}));
            PickEntry(pDlg, CFilterDlg::kFieldId + 1, 2); // Price
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kOperatorId + 1),
                      (std::vector<std::string>{"=", "<>", ">", ">=", "<", "<=", "within"}));
            EXPECT_EQ(Entries(pDlg, CFilterDlg::kValueId + 1).size(), 0u);

            PickEntry(pDlg, CFilterDlg::kFieldId, 2);
            PickEntry(pDlg, CFilterDlg::kOperatorId, 3); // >=
            pDlg->SetDlgItemText(CFilterDlg::kValueId, "5");
            PickEntry(pDlg, CFilterDlg::kFieldId + 1, -1);
            PickEntry(pDlg, CFilterDlg::kConnectorId + 1, 1); // Or
            PickEntry(pDlg, CFilterDlg::kFieldId + 2, 1);
            PickEntry(pDlg, CFilterDlg::kOperatorId + 2, 5); // Like
            pDlg->SetDlgItemText(CFilterDlg::kValueId + 2, "M6");
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        });
    g.OnFilter();
    EXPECT_EQ(m_dialogs.GetLast().strCaption, CString("Filter"));
    EXPECT_STREQ(g.FilterText, "(Mate.Price >= 5) OR (Mate.Name like '%M6%')");
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"B01", "N01", "W01"}));

    // A value that is no number is refused and the dialog stays; Cancel
    // then keeps the grid's filter.
    m_dialogs.Push(
        [this](CDialog* pDlg)
        {
            PickEntry(pDlg, CFilterDlg::kFieldId, 2);
            pDlg->SetDlgItemText(CFilterDlg::kValueId, "5 OR 1=1");
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(pDlg->IsModalRunning());
            EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Invalid number: 5 OR 1=1"}));
            pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    g.OnFilter();
    EXPECT_STREQ(g.FilterText, "(Mate.Price >= 5) OR (Mate.Name like '%M6%')");

    // BOOL and date columns on the account's engine: True, and a date range.
    m_dialogs.Push(
        [](CDialog* pDlg)
        {
            PickEntry(pDlg, CFilterDlg::kFieldId, 5);
            PickEntry(pDlg, CFilterDlg::kValueId, 0); // True
            PickEntry(pDlg, CFilterDlg::kFieldId + 1, 6);
            PickEntry(pDlg, CFilterDlg::kOperatorId + 1, 6); // within
            pDlg->SetDlgItemText(CFilterDlg::kValueId + 1, "2002-12-31");
            pDlg->SetDlgItemText(CFilterDlg::kValue2Id + 1, "2003/1/1");
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        });
    g.OnFilter();
    const CString strDate = IsPostgres() ? "'" : "#";
    EXPECT_STREQ(g.FilterText, "(Mate.IsVirtualMate<>0) AND (Mate.CreateDate>=" + strDate +
                                   "2002-12-31" + strDate + " AND Mate.CreateDate<=" + strDate +
                                   "2003-01-01" + strDate + ")");
    EXPECT_EQ(Codes(g), (std::vector<std::string>{"B02"}));

    // Nothing chosen: the empty condition clears the filter.
    m_dialogs.Push(
        [](CDialog* pDlg)
        {
            PickEntry(pDlg, CFilterDlg::kFieldId, -1);
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        });
    g.OnFilter();
    EXPECT_TRUE(g.FilterText.IsEmpty());
    EXPECT_EQ(Codes(g).size(), 4u);

    g.FilterText = "Mate.Price=12";
    g.ClearFilter();
    EXPECT_TRUE(g.FilterText.IsEmpty());
    EXPECT_EQ(CWnd::GetFocus(), &g);
}

TEST_P(DBGridCommandTest, FilterDialogAsPicture)
{
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    // Drawn in English and in Simplified Chinese, each with its own font.
    for (const auto& [nCodePage, pszLang] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        const std::string file =
            TestSourcePath("resources/langs/Langs/") + pszLang + "/vq_" + pszLang + ".ini";
        GetLangTable().SetLanguage(nCodePage, FALSE, file.c_str());
        const std::string path =
            ::testing::TempDir() + "filter-dialog-five-rows-" + pszLang + ".png";
        m_dialogs.Push(
            [&path](CDialog* pDlg)
            {
                PickEntry(pDlg, CFilterDlg::kFieldId, 1);
                PickEntry(pDlg, CFilterDlg::kOperatorId, 5);
                pDlg->SetDlgItemText(CFilterDlg::kValueId, "螺栓");
                PickEntry(pDlg, CFilterDlg::kFieldId + 1, 2);
                PickEntry(pDlg, CFilterDlg::kOperatorId + 1, 6);
                pDlg->SetDlgItemText(CFilterDlg::kValueId + 1, "10");
                pDlg->SetDlgItemText(CFilterDlg::kValue2Id + 1, "20");
                RunUntilIdle();
                EXPECT_TRUE(SaveWindowImage(pDlg->m_hWnd, path.c_str()));
                CRect rcDlg, rcItem;
                pDlg->GetClientRect(&rcDlg);
                for (int nID : {CFilterDlg::kConnectorId + 4, IDCANCEL})
                {
                    pDlg->GetDlgItem(nID)->GetWindowRect(&rcItem);
                    pDlg->ScreenToClient(&rcItem);
                    EXPECT_LE(rcItem.right, rcDlg.right) << nID;
                    EXPECT_LE(rcItem.bottom, rcDlg.bottom) << nID;
                }
                // The dialog fits its controls: the left margin on the
                // right and below the buttons.
                EXPECT_EQ(rcDlg.Width(), 475 + 14);
                EXPECT_EQ(rcDlg.Height(), 264 + 14);
                std::printf("dialog picture: %s\n", path.c_str());
                pDlg->EndDialog(IDCANCEL);
            });
        g.OnFilter();
    }
    GetLangTable().SetLanguage(437, FALSE);
}

// ------------------------------------------------------------- editors

TEST_P(DBGridCommandTest, EditWithoutARowShowsTheMessageAndOpensNothing)
{
    Materials();
    CRecordingFrame& frame = MakeFrame();
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    g.EditorClass = RUNTIME_CLASS(CEditorView);
    g.Requery();
    g.SetCurRow(-1);
    g.OnEditRecord();
    g.OnViewRecord();
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"You must select a row!", "You must select a row!"}));
    EXPECT_EQ(frame.GetEntryCount(), 0);

    // With a row: the editor of the row's record, remembered by the grid.
    g.SetCurCell(1, 1);
    g.OnEditRecord();
    auto* pEditor = dynamic_cast<CEditorView*>(frame.GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_STREQ(pEditor->m_strCode, "B02");
    EXPECT_EQ(g.GetRememberedViewCount(), 1);
}

TEST_P(DBGridCommandTest, NewOpensTheEditorViewTheFormPageOrTheCodeNameDialog)
{
    CRecordingFrame& frame = MakeFrame();

    // A grid in a lookup combo's drop-down passes its combo to the editor.
    auto& dropDown = NewParent<CDropDownOwner>();
    CDLDBGrid& g = MakeMateGrid(dropDown);
    g.EditorClass = RUNTIME_CLASS(CEditorView);
    g.OnNewRecord();
    auto* pEditor = dynamic_cast<CEditorView*>(frame.GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_TRUE(pEditor->m_bAddNew);
    EXPECT_EQ(pEditor->m_pCombo, &dropDown.m_combo);

    // A data-input form: the main window is asked to open its page.
    g.EditorClass = nullptr;
    g.DataInputDlg = "Visit report";
    g.OnNewRecord();
    g.EditRecord("B'1");
    EXPECT_EQ(frame.m_formRequests,
              (std::vector<std::string>{"Visit report|<new>", "Visit report|B'1"}));

    // Neither: the code/name dialog over the table, then the rows again.
    m_pGrid->DestroyWindow();
    auto& parent = NewParent<CFoundParent>();
    m_pGrid = std::make_unique<CDLDBGrid>();
    CDLDBGrid& types = *m_pGrid;
    ASSERT_TRUE(types.Create(CRect(10, 10, 400, 200), &parent, 100, "Material types"));
    types.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "MateType");
    types.AddField("Name", "Name", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "MateType");
    types.AddKeyField(0);
    types.SQLText = "SELECT * FROM MateType";
    types.TableName = "MateType";
    types.Requery();
    const long nBefore = Count("MateType");
    m_dialogs.Push(
        [](CDialog* pDlg)
        {
            auto* pCodeName = dynamic_cast<CCodeNameDataInputDialog*>(pDlg);
            ASSERT_NE(pCodeName, nullptr);
            EXPECT_STREQ(pCodeName->GetTableName(), "MateType");
            EXPECT_TRUE(pCodeName->IsAddMode());
            pDlg->SetDlgItemText(CCodeNameDataInputDialog::kCodeEditId, "T'9");
            pDlg->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Tools");
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        });
    types.OnNewRecord();
    EXPECT_EQ(m_dialogs.GetLast().strCaption, CString("Material types"));
    EXPECT_EQ(Count("MateType"), nBefore + 1);
    EXPECT_EQ(Text("SELECT Name FROM MateType WHERE Code='T''9'"), "Tools");
    EXPECT_EQ(types.RecordCount, nBefore + 1);

    // Edit through the dialog: on the key, only with a main window.
    m_dialogs.Push(
        [](CDialog* pDlg)
        {
            auto* pCodeName = dynamic_cast<CCodeNameDataInputDialog*>(pDlg);
            ASSERT_NE(pCodeName, nullptr);
            EXPECT_FALSE(pCodeName->IsAddMode());
            EXPECT_STREQ(pCodeName->GetKeyValue(), "T'9");
            pDlg->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Hand tools");
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
        });
    types.EditRecord("T'9");
    EXPECT_EQ(Text("SELECT Name FROM MateType WHERE Code='T''9'"), "Hand tools");
    m_app.m_pMainWnd = nullptr;
    types.EditRecord("T'9");
    EXPECT_EQ(m_dialogs.GetPendingCount(), 0);
    EXPECT_EQ(m_dialogs.GetLog().size(), 2u);
}

// ------------------------------------------------------------ Show Image

TEST_P(DBGridCommandTest, ShowImageLoadsThePictureOfTheRowsKey)
{
    Build().Mate("O'Brien").Mate("P2");
    Build().Row("UPDATE Mate SET Photo=? WHERE Code='O''Brien'",
                {_variant_t::FromBytes(kSplitPng.data(), kSplitPng.size())});
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    g.Requery();
    g.SetCurCell(0, 0);
    g.OnShowImage();
    auto* pImage = dynamic_cast<CDLImgCtrl*>(g.ImageWnd.get());
    ASSERT_NE(pImage, nullptr);
    ASSERT_NE(pImage->GetPicture(), nullptr);
    EXPECT_TRUE(pImage->GetPicture()->IsLoaded());
    CRect rc;
    pImage->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(40, 20));
    EXPECT_TRUE(pImage->IsWindowVisible());
    EXPECT_TRUE(TakeBoxes().empty());
    const HWND hFirst = pImage->m_hWnd;

    // A row without a picture: the first window is closed and a new one of
    // 100 by 100 shown (window handles are never handed out twice, while the
    // allocator may well give the new object the old one's address).
    g.SetCurCell(1, 0);
    g.OnShowImage();
    EXPECT_FALSE(::IsWindow(hFirst));
    ASSERT_NE(g.ImageWnd.get(), nullptr);
    EXPECT_NE(g.ImageWnd->m_hWnd, hFirst);
    EXPECT_TRUE(::IsWindow(g.ImageWnd->m_hWnd));
    g.ImageWnd->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(100, 100));
}

TEST_P(DBGridCommandTest, ContextMenuOffersShowImageAndSqlAndTransferGoesToTheParent)
{
    auto& parent = NewParent<CFoundParent>();
    CDLDBGrid& g = MakeMateGrid(parent);
    CMenu menu;
    menu.CreatePopupMenu();
    g.OnBuildContextMenu(&menu);
    const int n = menu.GetMenuItemCount();
    ASSERT_GE(n, 3);
    CString str;
    EXPECT_EQ(menu.GetMenuItemID(n - 3), 0u); // the separator
    EXPECT_EQ(menu.GetMenuItemID(n - 2), ID_GRID_SHOW_IMAGE);
    menu.GetMenuString(n - 2, str, MF_BYPOSITION);
    EXPECT_STREQ(str, "Show Image");
    EXPECT_EQ(menu.GetMenuItemID(n - 1), ID_GRID_COPY_SQL);
    menu.GetMenuString(n - 1, str, MF_BYPOSITION);
    EXPECT_STREQ(str, "Copy the List's Query");

    g.SendMessage(WM_COMMAND, ID_LIST_TRANSFER, 0);
    EXPECT_EQ(parent.m_commands, (std::vector<UINT>{ID_LIST_TRANSFER}));
}

FAB_BUSINESS_PROVIDERS(DBGridCommandTest);

} // namespace
