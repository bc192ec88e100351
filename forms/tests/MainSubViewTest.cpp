// Views with sub pages on a fresh account of each provider: which grids are
// sub pages, the key they are kept on, and the one-transaction save of the
// main row with every linked grid.
#include "MainSubTest.h"

#include "common/db/SqlExec.h"
#include "forms/LayoutTable.h"
#include "forms/MultiMainSubView.h"
#include "grid/GridClasses.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

namespace
{

class CStockMainSubView : public CMultiMainSubViewEx
{
public:
    CStockMainSubView()
    {
        m_strTableName = "InOut";
        m_strKeyFieldName = "Code";
        m_nRightsByte = 5;
    }
    int m_nSubGridCalls = 0;
    void OnSubGridChanged() override { ++m_nSubGridCalls; }
};

class MainSubViewTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterTestLineGrids();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        App().GetAllowment()[5] = 0xFF;
        Build().Mate("A1").Mate("A2").Mate("A3").StockPage("P1");
        Build().StockLine("P1", "A1", "P01", 1).StockLine("P1", "A2", "P01", 2);
        Exec("UPDATE InOutDtl SET WP='AllWP', Notes='old'");
        // The layout: the code, the notes, grid 203 before grid 201 in the
        // table, and an edit 202 that is no sub page.
        ASSERT_EQ(CreateLayoutTable("Layout_MainSub"), 1);
        const std::vector<CLayoutRowSpec> rows = {
            {.nID = 248, .pszCaption = "Code", .pszField = "Code"},
            {.nID = 256, .pszCaption = "Notes", .pszField = "Notes", .y1 = "40", .y2 = "40"},
            {.nID = 203,
             .pszCaption = "Notes lines",
             .pszClass = "CTestNoteGrid",
             .y1 = "300",
             .y2 = "300",
             .w2 = "500",
             .h2 = "150"},
            {.nID = 202, .pszCaption = "Not a grid", .y1 = "460", .y2 = "460"},
            {.nID = 201,
             .pszCaption = "Lines",
             .pszClass = "CTestLineGrid",
             .y1 = "80",
             .y2 = "80",
             .w2 = "500",
             .h2 = "200"},
        };
        for (const CLayoutRowSpec& row : rows)
            Build().Row(LayoutRowInsertSql("Layout_MainSub"), LayoutRowValues(row));
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    CStockMainSubView& View()
    {
        m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                        nullptr, nullptr);
        m_pView = new CStockMainSubView; // owned by its window
        m_pView->m_strFormTitle = "MainSub";
        EXPECT_TRUE(m_pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600),
                                    &m_host, 1));
        m_pView->OnInitialUpdate();
        RunUntilIdle();
        return *m_pView;
    }
    void Open(const char* pszCode)
    {
        m_pView->SetAddNewMode(FALSE);
        m_pView->SetCode(pszCode, FALSE);
        m_pView->ShowRecord();
        RunUntilIdle();
    }
    CDLDBGrid& Grid(int nID) { return *dynamic_cast<CDLDBGrid*>(m_pView->GetDlgItem(nID)); }
    std::vector<std::string> Lines(const char* pszCode)
    {
        return Column(
            CString("SELECT MateCode || '=' || CAST(CAST(Qty AS int) AS varchar(20)) FROM InOutDtl "
                    "WHERE InOutCode='") +
            pszCode + "' ORDER BY MateCode");
    }

    CEditorHostWnd m_host;
    CStockMainSubView* m_pView = nullptr;
};

TEST_P(MainSubViewTest, GridsOfTheLayoutAreTheSubPagesInIdOrder)
{
    CStockMainSubView& v = View();
    ASSERT_EQ(v.GetSubPageCount(), 2);
    EXPECT_EQ(v.GetSubPage(0)->GetDlgCtrlID(), 201);
    EXPECT_EQ(v.GetSubPage(1)->GetDlgCtrlID(), 203);

    // Loading keeps both on the key and fills them.
    Open("P1");
    EXPECT_EQ(Grid(201).GetLinkValue(0), "P1");
    EXPECT_EQ(Grid(201).GetRowCount(), 2);
    EXPECT_EQ(Grid(203).GetRowCount(), 2);

    // Change notifications from 200 to 220 reach the hook; others do not.
    v.m_nSubGridCalls = 0;
    for (UINT nID : {200u, 211u, 220u, 221u, 199u})
    {
        NMHDR nm{Grid(201).m_hWnd, nID, 1};
        v.SendMessage(WM_NOTIFY, nID, reinterpret_cast<LPARAM>(&nm));
    }
    EXPECT_EQ(v.m_nSubGridCalls, 3);

    // A tab strip, when one is attached, lists and switches the pages.
    auto* pTabs = new CTabCtrl; // owned by the view
    ASSERT_TRUE(pTabs->Create(WS_CHILD | WS_VISIBLE, CRect(0, 560, 300, 590), &v, 200));
    v.AttachSubPageTabs(pTabs);
    EXPECT_EQ(v.CollectSubPages(), 1);
    EXPECT_EQ(pTabs->GetItemCount(), 2);
    v.SelectSubPage(1);
    EXPECT_FALSE(Grid(201).IsWindowVisible());
    EXPECT_TRUE(Grid(203).IsWindowVisible());
    v.ReplaceSubPage(&Grid(203), &Grid(201));
    EXPECT_EQ(v.GetSubPage(1), &Grid(201));
}

TEST_P(MainSubViewTest, SaveWritesChangedRowsAndAKeyChangeRewritesEveryLinkedRow)
{
    CStockMainSubView& v = View();
    Grid(203).SetSubPageLink(FALSE);
    Open("P1");
    ASSERT_EQ(Grid(201).GetRowCount(), 2);

    // Without a key change only the changed row is written: A2's quantity
    // changed behind the editor's back stays.
    Exec("UPDATE InOutDtl SET Qty=99 WHERE MateCode='A2'");
    EditCell(Grid(201), 0, 3, "5", GridRowChanged);
    EditCell(Grid(203), 0, 3, "never", GridRowChanged);
    RunUntilIdle();
    TypeInto(v, 256, "first");
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(Lines("P1"), (std::vector<std::string>{"A1=5", "A2=99"}));
    EXPECT_EQ(Text("SELECT Notes FROM InOut WHERE Code='P1'"), "first");
    EXPECT_EQ(Count("InOutDtl"), 2);
    EXPECT_EQ(Text("SELECT Notes FROM InOutDtl WHERE MateCode='A1'"), "old")
        << "a grid without its link flag is never written";

    // A key change carries every line along.
    Open("P1");
    TypeInto(v, 248, "P2");
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(Text("SELECT Code FROM InOut"), "P2");
    EXPECT_EQ(Lines("P2"), (std::vector<std::string>{"A1=5", "A2=99"}));
    EXPECT_TRUE(Lines("P1").empty());
    EXPECT_EQ(Grid(203).GetLinkValue(0), "P2") << "kept on the key all the same";

    // A new record clears the pages and links them to the new code.
    v.SetAddNewMode(TRUE);
    v.SetCode("", FALSE);
    v.ShowRecord();
    EXPECT_EQ(Grid(201).GetRowCount(), 0);
    TypeInto(v, 248, "P3");
    ASSERT_NE(Grid(201).AddRow(), nullptr);
    Grid(201).SetCellText(0, 0, "A3");
    EditCell(Grid(201), 0, 3, "7", GridRowAdded);
    RunUntilIdle();
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(Lines("P3"), (std::vector<std::string>{"A3=7"}));
    EXPECT_EQ(Grid(201).GetLinkValue(0), "P3");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(MainSubViewTest, AFailedLineWriteRollsTheMainRowBackAndKeepsTheEdits)
{
    CStockMainSubView& v = View();
    Grid(203).SetSubPageLink(FALSE); // it shows the same rows
    Open("P1");
    TypeInto(v, 256, "lost");
    TypeInto(v, 248, "P9");
    // A second A1 line on P01 and AllWP: the lines' key refuses it.
    EditCell(Grid(201), 0, 3, "8", GridRowChanged);
    ASSERT_NE(Grid(201).AddRow(), nullptr);
    const int nNew = Grid(201).GetRowCount() - 1;
    Grid(201).SetCellText(nNew, 0, "A1");
    Grid(201).SetCellText(nNew, 1, "P01");
    Grid(201).SetCellText(nNew, 2, "AllWP");
    EditCell(Grid(201), nNew, 3, "3", GridRowAdded);
    RunUntilIdle();

    EXPECT_EQ(v.Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty()); // the provider's refusal
    EXPECT_EQ(Text("SELECT Code || '/' || COALESCE(Notes, '') FROM InOut"), "P1/");
    EXPECT_EQ(Lines("P1"), (std::vector<std::string>{"A1=1", "A2=2"}));
    EXPECT_TRUE(v.IsRecordModified());
    EXPECT_EQ(v.GetCode(), "P9");
    EXPECT_EQ(Grid(201).GetRowState(0), GridRowChanged);
    EXPECT_EQ(Grid(201).GetRowState(nNew), GridRowAdded);

    // The header failing leaves every line unwritten (the first statement
    // is the check that the new code is free).
    Grid(201).SetRowState(nNew, GridRowBlank);
    Connection::FailStatementAfter(2);
    EXPECT_EQ(v.Save(), 0);
    Connection::FailStatementAfter(0);
    TakeBoxes();
    EXPECT_EQ(Lines("P1"), (std::vector<std::string>{"A1=1", "A2=2"}));

    // Once the conflict is gone the same edits save.
    ASSERT_EQ(v.Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Lines("P9"), (std::vector<std::string>{"A1=8", "A2=2"}));
}

// The grids write each committed line at once: No, Restore and closing a
// new page unsaved put the lines back as the last load or save left them,
// under their own ids, and a declined new page leaves no line behind.
TEST_P(MainSubViewTest, DeclinedChangesPutTheLinesBackAsLastSaved)
{
    CStockMainSubView& v = View();
    Grid(203).SetSubPageLink(FALSE); // it shows the same rows
    const auto ids = [this]()
    { return Column("SELECT CAST(ID AS varchar(10)) FROM InOutDtl ORDER BY ID"); };
    const std::vector<std::string> idsBefore = ids();
    auto commit = [this](int nRow, int nCol, const char* pszText, int nState)
    {
        EditCell(Grid(201), nRow, nCol, pszText, nState);
        ASSERT_TRUE(Grid(201).OnCellCommitted(nRow));
    };
    auto addLine = [&](const char* pszMate, const char* pszQty)
    {
        ASSERT_NE(Grid(201).AddRow(), nullptr);
        const int nNew = Grid(201).GetRowCount() - 1;
        Grid(201).SetCellText(nNew, 0, pszMate);
        commit(nNew, 3, pszQty, GridRowAdded);
    };

    // A changed line, an added one and a deleted one, each written at once;
    // No on closing puts all three back.
    Open("P1");
    commit(0, 3, "5", GridRowChanged);
    addLine("A3", "7");
    Grid(201).SelectRow(1, TRUE);
    Grid(201).DeleteSelectedRows();
    RunUntilIdle();
    ASSERT_EQ(Lines("P1"), (std::vector<std::string>{"A1=5", "A3=7"}));
    ASSERT_TRUE(v.IsRecordModified());
    m_boxes.PushAnswer(IDNO);
    v.CloseView();
    RunUntilIdle();
    EXPECT_EQ(m_host.m_closeCodes.size(), 1u);
    EXPECT_EQ(Lines("P1"), (std::vector<std::string>{"A1=1", "A2=2"}));
    EXPECT_EQ(ids(), idsBefore);

    // A save moves the mark: Restore goes back to the saved lines, also
    // after the code was changed and a line written under the new one.
    Open("P1");
    commit(0, 3, "4", GridRowChanged);
    RunUntilIdle();
    ASSERT_EQ(v.Save(), 1);
    TypeInto(v, 248, "P9");
    commit(0, 3, "6", GridRowChanged);
    addLine("A3", "8");
    RunUntilIdle();
    ASSERT_EQ(Lines("P9"), (std::vector<std::string>{"A1=6", "A3=8"}));
    v.OnRestore();
    RunUntilIdle();
    EXPECT_EQ(Lines("P1"), (std::vector<std::string>{"A1=4", "A2=2"}));
    EXPECT_TRUE(Lines("P9").empty());
    EXPECT_EQ(ids(), idsBefore);
    EXPECT_EQ(v.GetCode(), "P1");
    EXPECT_EQ(Grid(201).GetRowCount(), 2);
    EXPECT_FALSE(v.IsRecordModified());

    // A new page's lines go when it is closed unsaved, and with New, No.
    for (bool bClose : {true, false})
    {
        SCOPED_TRACE(bClose ? "closed" : "New");
        v.SetAddNewMode(TRUE);
        v.SetCode("", FALSE);
        v.ShowRecord();
        TypeInto(v, 248, "P5");
        addLine("A3", "7");
        RunUntilIdle();
        ASSERT_EQ(Lines("P5"), (std::vector<std::string>{"A3=7"}));
        m_boxes.PushAnswer(IDNO);
        if (bClose)
            v.CloseView();
        else
            v.OnNewRecord();
        RunUntilIdle();
        EXPECT_TRUE(Lines("P5").empty());
        EXPECT_EQ(Count("InOut"), 1);
        EXPECT_EQ(ids(), idsBefore);
    }
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>(3, "The data is not saved. Save it before going on?")))
        << "a question at each close and New, none at Restore";
}

// A new page's lines are written under the code it has when they are
// typed (the proposed one, or one typed over it); saved under another code,
// the page takes every one of them along in its save, and no line is left
// under a code no page holds.
TEST_P(MainSubViewTest, ANewPageSavedUnderAnotherCodeTakesTheLinesTypedBefore)
{
    CStockMainSubView& v = View();
    Grid(203).SetSubPageLink(FALSE); // it shows the same rows
    auto addLine = [&](const char* pszMate, const char* pszQty)
    {
        ASSERT_NE(Grid(201).AddRow(), nullptr);
        const int nNew = Grid(201).GetRowCount() - 1;
        Grid(201).SetCellText(nNew, 0, pszMate);
        EditCell(Grid(201), nNew, 3, pszQty, GridRowAdded);
        ASSERT_TRUE(Grid(201).OnCellCommitted(nNew));
        RunUntilIdle();
    };
    v.SetAddNewMode(TRUE);
    v.SetCode("", FALSE);
    v.ShowRecord();
    RunUntilIdle();
    const CString strProposed = v.GetCode();
    addLine("A3", "7"); // under the proposed code, or none
    TypeInto(v, 248, "N1");
    v.SendMessage(WM_CHECKCODEUNIQUE, 0, 248);
    addLine("A1", "2"); // under N1
    TypeInto(v, 248, "N2");
    v.SendMessage(WM_CHECKCODEUNIQUE, 0, 248);
    RunUntilIdle();
    ASSERT_EQ(v.Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());

    Open("P1");
    Open("N2");
    EXPECT_EQ(Grid(201).GetRowCount(), 2);
    EXPECT_EQ(Lines("N2"), (std::vector<std::string>{"A1=2", "A3=7"}));
    EXPECT_TRUE(Lines("N1").empty());
    EXPECT_TRUE(Lines(strProposed.GetString()).empty()) << strProposed.str();
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode NOT IN (SELECT Code FROM "
                     "InOut)"),
              0);
    EXPECT_EQ(Lines("P1"), (std::vector<std::string>{"A1=1", "A2=2"}));
}

TEST_P(MainSubViewTest, ReportNameReplacesLeadingDigits)
{
    if (IsPostgres()) GTEST_SKIP() << "no data of the provider is involved";
    CStockMainSubView& v = View();
    for (auto [pszTitle, pszName] :
         {std::pair{"05Stock", "XStock"}, {"2007", "X"}, {"Stock05", "Stock05"}, {"", ""}})
    {
        v.m_strFormTitle = pszTitle;
        EXPECT_EQ(v.GetReportName(), pszName) << pszTitle;
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(MainSubViewTest);
