// The database grid on a fresh account of each provider: the query it
// builds, the page it fills and how it pages, the cell formats, totals and
// locating, and the rows it writes back by their state.
#include "GridTest.h"

#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/base/Time.h"
#include "platform/data/Connection.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <functional>
#include <string>

namespace
{

constexpr const char* kChangedRowText =
    "This row has been changed or deleted by another user since it was read; nothing was "
    "saved. Your entries are kept.";

// The grid's page: 10 lines of 24 pixels under the 24-pixel header.
constexpr int kPageHeight = 24 + 10 * 24;

// A child that stands in for an in-cell lookup combo: its list's current
// row is a fixed array of texts.
class CFakeLookup : public CWnd, public IGridLookupSource
{
public:
    CStringArray m_row;
    CString GetListCurrentText(int nCol) override
    {
        return nCol >= 0 && nCol < m_row.GetSize() ? m_row[nCol] : CString();
    }
};

class DBGridTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        m_app.WriteProfileString("DLDBGrids", nullptr, nullptr);
        m_parent.CreateEx(
            0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, ::CreateSolidBrush(RGB(255, 255, 255))),
            "parent", WS_POPUP | WS_VISIBLE, 0, 0, 760, 420, nullptr, nullptr);
        RunUntilIdle();
    }
    void TearDown() override
    {
        if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
        m_pGrid.reset();
        if (m_parent.m_hWnd) m_parent.DestroyWindow();
        BusinessTest::TearDown();
    }

    // Sale S1 with one line per material M01..Mnn (Qty n, Price n + 0.5);
    // each material has QtyDot 1 and PriceDot 2.
    void SaleWithLines(int nLines)
    {
        auto b = Build();
        b.SaleOrder("S1").SaleOrder("S2");
        for (int i = 1; i <= nLines; ++i)
        {
            char sz[16];
            std::snprintf(sz, sizeof sz, "M%02d", i);
            b.Mate(sz, {.name = CString("Material ") + sz, .qtyDot = 1, .priceDot = 2});
            b.SaleLine("S1", sz, i, i + 0.5);
        }
    }

    // A detail grid over SaleDtl linked to sale S1, ordered by MateCode:
    // SaleCode (hidden link), PostedQty (number, left of the code),
    // MateCode (key), Name (from Mate), Qty, Price, ShipDate, taxrate.
    CDLDBGrid& MakeSaleGrid(BOOL bEditable, int nHeight = kPageHeight)
    {
        CDLDBGrid& g = NewGrid();
        EXPECT_TRUE(g.Create(CRect(10, 10, 740, 10 + nHeight), &m_parent, 100, "Lines"));
        g.AddField("SaleCode", "Sale", GridFieldString, 60, 0, "SaleDtl.SaleCode", 1, 1, 0, nullptr,
                   "SaleDtl");
        g.AddField("PostedQty", "Posted", GridFieldNumber, 80, 1, "SaleDtl.PostedQty", 0, 1, 0,
                   nullptr, "SaleDtl");
        g.AddField("MateCode", "Material", GridFieldString, 80, 0, "SaleDtl.MateCode", 0, 1, 0,
                   nullptr, "SaleDtl");
        g.AddField("Name", "Name", GridFieldString, 130, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
        g.AddField("Qty", "Qty", GridFieldNumber, 80, 1, "SaleDtl.Qty", 0, 1, 0, nullptr,
                   "SaleDtl");
        g.AddField("Price", "Price", GridFieldMoney, 80, 1, "SaleDtl.Price", 0, 1, 0, nullptr,
                   "SaleDtl");
        g.AddField("ShipDate", "Ship date", GridFieldDate, 100, 0, "SaleDtl.ShipDate", 0, 1, 0,
                   nullptr, "SaleDtl");
        g.AddField("taxrate", "Tax rate", GridFieldDouble, 80, 1, "SaleDtl.taxrate", 0, 1, 0,
                   nullptr, "SaleDtl");
        g.AddKeyField(2);
        g.ParentFieldList.Add("SaleCode");
        g.ParentFieldValues.Add("S1");
        g.SQLText = "SELECT SaleDtl.*, Mate.Name FROM SaleDtl LEFT JOIN Mate ON "
                    "Mate.Code=SaleDtl.MateCode";
        g.TableName = "SaleDtl";
        g.OrderBy = "MateCode";
        g.SetReadOnly(!bEditable);
        return g;
    }

    CDLDBGrid& NewGrid()
    {
        if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
        m_pGrid = std::make_unique<CDLDBGrid>();
        return *m_pGrid;
    }

    // The cells of a row joined by "|".
    std::string RowText(int nRow)
    {
        std::string s;
        for (int c = 0; c < m_pGrid->GetFieldCount(); ++c)
        {
            if (c) s += "|";
            s += m_pGrid->GetCellText(nRow, c).str();
        }
        return s;
    }

    void Key(UINT vk) { m_pGrid->SendMessage(WM_KEYDOWN, vk, 0); }

    HeadlessHost m_host{SIZE{1024, 768}};
    CGridParentWnd m_parent;
    // Made afresh by each Make...Grid.
    std::unique_ptr<CDLDBGrid> m_pGrid;
};

// ------------------------------------------------------------ the query

TEST(DBGridQueryText, ConditionsAreLowerCaseLinksQuotedByTypeAndSortRules)
{
    CDLDBGrid g;
    g.AddField("SaleCode", "Sale", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "SaleDtl");
    g.AddField("Line", "Line", GridFieldNumber, 60, 0, "", 0, 1, 0, nullptr, "SaleDtl");
    g.AddField("Name", "Name", GridFieldString, 60, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
    g.AddField("Code", "Code", GridFieldString, 60, 0, "", 0, 0, 0, nullptr, "SaleDtl");
    g.SQLText = "SELECT * FROM SaleDtl ORDER BY ID";
    g.TableName = "SaleDtl";
    g.TypeCondition = " SaleDtl.Kind='A' ";
    g.ParentFieldList.Add("SaleCode");
    g.ParentFieldList.Add("Line");
    g.ParentFieldList.Add("NoColumn");
    g.ParentFieldValues.Add("O'Brien");
    g.ParentFieldValues.Add("7");
    g.ParentFieldValues.Add("x");
    EXPECT_STREQ(
        g.BuildQueryText(""),
        "SELECT * FROM SaleDtl WHERE      saledtl.kind='A'  and saledtl.salecode='O''Brien' "
        "and saledtl.line=7 ORDER BY ID");

    // A numeric link value that is no number stays a quoted text.
    g.ParentFieldValues.SetAt(1, "1 or 1=1");
    EXPECT_NE(g.BuildQueryText("").Find("saledtl.line='1 or 1=1'"), -1);

    g.SQLText = "SELECT * FROM SaleDtl";
    g.TypeCondition.Empty();
    g.ParentFieldList.RemoveAll();
    g.ParentFieldValues.RemoveAll();
    struct Case
    {
        BOOL editable;
        int col;
        int asc;
        const char* orderBy;
        const char* tail;
    } cases[] = {
        {FALSE, 2, 0, "", " ORDER BY Mate.Name DESC "},
        {FALSE, 3, 1, "", " ORDER BY SaleDtl.Code"},
        {TRUE, 2, 0, "ID", " ORDER BY SaleDtl.ID"}, // editable: OrderBy always
        {FALSE, -1, 1, "SaleDtl.ID", " ORDER BY SaleDtl.ID"},
        {FALSE, -1, 1, "", "SELECT * FROM SaleDtl"},
    };
    for (const Case& c : cases)
    {
        g.SetReadOnly(!c.editable);
        g.OrderBy = c.orderBy;
        g.SetSortState(c.col, c.asc);
        const CString strQuery = g.BuildQueryText("");
        EXPECT_EQ(strQuery.Right(static_cast<int>(strlen(c.tail))), CString(c.tail))
            << strQuery.str();
    }

    g.SQLText.Empty();
    EXPECT_TRUE(g.BuildQueryText("").IsEmpty());
}

TEST_P(DBGridTest, EmptySelectTextOpensNothing)
{
    SaleWithLines(3);
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.SQLText.Empty();
    g.Requery();
    EXPECT_FALSE(g.GetRecordset().IsOpen());
    EXPECT_EQ(g.GetRowCount(), 0);
    EXPECT_EQ(g.RecordCount, 0);
    EXPECT_EQ(g.GetQueryTime(), 0);
}

TEST_P(DBGridTest, LoadsTheLinkedLinesInOrderWithTheirFormats)
{
    SaleWithLines(3);
    Build().SaleLine("S2", "M01", 99);
    Exec("UPDATE SaleDtl SET PostedQty=2.5, taxrate=0.17 WHERE MateCode='M02'");
    Exec("UPDATE Mate SET QtyDot=0 WHERE Code='M02'");
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.Requery();
    ASSERT_EQ(g.RecordCount, 3); // S2's line is not linked
    ASSERT_EQ(g.GetRowCount(), 3);
    // PostedQty stands left of the code: the application's 4 decimals; Qty
    // right of it: the material's QtyDot (1, and 0 for M02); Money with
    // PriceDot 2; Double with 4.
    EXPECT_EQ(RowText(0), "S1|0.0000|M01|Material M01|1.0|1.50|2005-06-01|0.0000");
    EXPECT_EQ(RowText(1), "S1|2.5000|M02|Material M02|2|2.50|2005-06-01|0.1700");
    EXPECT_EQ(g.GetRowState(0), GridRowLoaded);

    // Rows loaded: the owner hears it, and the totals code.
    EXPECT_FALSE(m_parent.Of(GN_ROWSLOADED).empty());
    EXPECT_FALSE(m_parent.Of(GN_TOTALSCHANGED).empty());
}

// The materials' decimals of a page come in one statement, whatever the
// number of materials on it, and scrolling over materials already read asks
// nothing more; a requery reads them afresh.
TEST_P(DBGridTest, APageReadsItsMaterialsDecimalsInOneStatement)
{
    SaleWithLines(30);
    Exec("UPDATE Mate SET QtyDot=0 WHERE Code='M05'");
    auto statementsOf = [](const std::function<void()>& action)
    {
        const long long nBefore = Connection::StatementCount();
        action();
        return Connection::StatementCount() - nBefore;
    };

    CDLDBGrid& g = MakeSaleGrid(FALSE);
    const long long nManyMaterials = statementsOf([&] { g.Requery(); });
    ASSERT_EQ(g.GetRowCount(), 10);
    EXPECT_EQ(RowText(4), "S1|0.0000|M05|Material M05|5|5.50|2005-06-01|0.0000");
    EXPECT_EQ(RowText(5), "S1|0.0000|M06|Material M06|6.0|6.50|2005-06-01|0.0000");
    EXPECT_EQ(statementsOf(
                  [&]
                  {
                      g.ScrollDown(1);
                      g.ScrollUp(1);
                  }),
              1)
        << "the one new line's";
    EXPECT_EQ(statementsOf(
                  [&]
                  {
                      g.ScrollDown(1);
                      g.ScrollUp(1);
                  }),
              0);
    EXPECT_EQ(RowText(4), "S1|0.0000|M05|Material M05|5|5.50|2005-06-01|0.0000");

    Exec("UPDATE Mate SET QtyDot=2 WHERE Code='M05'");
    Exec("DELETE FROM SaleDtl WHERE SaleCode='S1' AND MateCode<>'M05'");
    const long long nOneMaterial = statementsOf([&] { g.Requery(); });
    ASSERT_EQ(g.GetRowCount(), 1);
    EXPECT_EQ(RowText(0), "S1|0.0000|M05|Material M05|5.00|5.50|2005-06-01|0.0000");
    EXPECT_EQ(nManyMaterials, nOneMaterial);
}

TEST_P(DBGridTest, ThreeStateAndBoolTexts)
{
    Build().SaleOrder("A1").SaleOrder("A2").SaleOrder("A3").SaleOrder("A4");
    Exec("UPDATE Sale SET Checked=2, Maked=1 WHERE Code='A1'");
    Exec("UPDATE Sale SET Checked=5, Maked=0 WHERE Code='A2'");
    Exec("UPDATE Sale SET Checked=-1 WHERE Code='A3'");
    Exec("UPDATE Sale SET Checked=1 WHERE Code='A4'");
    CDLDBGrid& g = NewGrid();
    ASSERT_TRUE(g.Create(CRect(10, 10, 400, 10 + kPageHeight), &m_parent, 100, "Sales"));
    g.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "Sale");
    g.AddField("Checked", "State", GridField3State, 80, 0, "", 0, 0, 0, nullptr, "Sale");
    g.AddField("Maked", "Made", GridFieldBool, 80, 0, "", 0, 0, 0, nullptr, "Sale");
    g.SQLText = "SELECT Code, Checked, Maked FROM Sale";
    g.TableName = "Sale";
    g.OrderBy = "Code";
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 4);
    EXPECT_EQ(RowText(0), "A1|Finished|Yes");
    EXPECT_EQ(RowText(1), "A2|5|No");
    EXPECT_EQ(RowText(2), "A3|Stopped|No");
    EXPECT_EQ(RowText(3), "A4|Checked|No");
}

TEST_P(DBGridTest, ReloadsOneRowByItsKey)
{
    SaleWithLines(3);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    Exec("UPDATE SaleDtl SET Qty=42 WHERE MateCode='M02'");
    g.SetCurCell(1, 4);
    g.RefreshCurrentRow();
    EXPECT_STREQ(g.GetCellText(1, 4), "42.0");
    EXPECT_EQ(g.GetRowState(1), GridRowLoaded);

    Exec("UPDATE SaleDtl SET Qty=43 WHERE MateCode='M03'");
    g.FillRowFromCode(2, "M03");
    EXPECT_STREQ(g.GetCellText(2, 4), "43.0");
    // A key that is no record, one with a quote: the row stays as it is.
    g.FillRowFromCode(2, "M0' OR '1'='1");
    CStringArray keys;
    keys.Add("M0' OR '1'='1");
    EXPECT_FALSE(g.LoadRowByKeys(keys, 2, 4, 4));
    EXPECT_STREQ(g.GetCellText(2, 4), "43.0");
    EXPECT_TRUE(TakeBoxes().empty());
}

// A grid whose columns come from its own set-up during creation.
class CSetupGrid : public CDLDBGrid
{
public:
    void SetupColumns() override
    {
        AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "Sale");
        SQLText = "SELECT Code FROM Sale";
        TableName = "Sale";
    }
};

TEST_P(DBGridTest, CreationRunsTheColumnSetUp)
{
    Build().SaleOrder("A1");
    CSetupGrid g;
    ASSERT_TRUE(g.Create(CRect(10, 10, 300, 10 + kPageHeight), &m_parent, 101, "Sales"));
    EXPECT_EQ(g.GetFieldCount(), 1);
    g.Requery();
    EXPECT_STREQ(g.GetCellText(0, 0), "A1");
    g.SendMessage(WM_CLOSE); // stops a find (none runs) and closes
    if (g.m_hWnd) g.DestroyWindow();
}

// ----------------------------------------------------------------- paging

TEST_P(DBGridTest, FiveRecordsOnTenLinesStayAtTheTop)
{
    SaleWithLines(5);
    for (BOOL bEditable : {FALSE, TRUE})
    {
        CDLDBGrid& g = MakeSaleGrid(bEditable);
        g.Requery();
        ASSERT_EQ(g.GetPageRowCount(), 10);
        for (UINT vk : {VK_END, VK_NEXT})
        {
            Key(vk);
            EXPECT_EQ(g.GetTopRow(), 0);
            EXPECT_EQ(g.GetRowCount(), 5);
        }
        g.DestroyWindow();
    }
}

TEST_P(DBGridTest, BottomLineReadOnlyVersusEditable)
{
    SaleWithLines(25);
    {
        CDLDBGrid& g = MakeSaleGrid(FALSE);
        g.Requery();
        Key(VK_NEXT);
        EXPECT_EQ(g.GetTopRow(), 10);
        Key(VK_NEXT); // read-only: the last record on the last line
        EXPECT_EQ(g.GetTopRow(), 15);
        ASSERT_EQ(g.GetRowCount(), 10);
        EXPECT_STREQ(g.GetCellText(9, 2), "M25");
        Key(VK_HOME);
        EXPECT_EQ(g.GetTopRow(), 0);
        EXPECT_STREQ(g.GetCellText(0, 2), "M01");
        // The wheel: three lines per notch, down for a negative delta.
        g.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
        EXPECT_EQ(g.GetTopRow(), 6);
        EXPECT_STREQ(g.GetCellText(0, 2), "M07");
        g.DestroyWindow();
    }
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    Key(VK_NEXT);
    Key(VK_NEXT); // editable: one line left below the last record
    EXPECT_EQ(g.GetTopRow(), 16);
    ASSERT_EQ(g.GetRowCount(), 9);
    EXPECT_STREQ(g.GetCellText(8, 2), "M25");
    EXPECT_TRUE(g.IsLastRow(8));
    EXPECT_FALSE(g.IsLastRow(7));
}

TEST_P(DBGridTest, ScrollingKeepsTheLineAndShowsTheNeighbour)
{
    SaleWithLines(12);
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.Requery();
    g.SetCurCell(9, 2);
    g.MoveDown(); // last line: the page scrolls by one record
    EXPECT_EQ(g.GetTopRow(), 1);
    EXPECT_EQ(g.GetCurRow(), 9);
    EXPECT_STREQ(g.GetCellText(9, 2), "M11");
    g.SetCurCell(0, 2);
    g.MoveUp();
    EXPECT_EQ(g.GetTopRow(), 0);
    EXPECT_EQ(g.GetCurRow(), 0);
    EXPECT_STREQ(g.GetCellText(0, 2), "M01");
}

TEST_P(DBGridTest, ScrollBarMovesThePageOnlyAtTheEndOfTheAction)
{
    SaleWithLines(25);
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.Requery();
    ASSERT_TRUE(g.GetStyle() & WS_VSCROLL);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    g.GetScrollInfo(SB_VERT, &si, SIF_ALL);
    EXPECT_EQ(si.nMax, 24); // read-only: records - 1
    EXPECT_EQ(si.nPage, 10u);

    g.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(g.GetTopRow(), 0); // not yet
    g.SendMessage(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(g.GetTopRow(), 1);
    EXPECT_STREQ(g.GetCellText(0, 2), "M02");
    g.SendMessage(WM_VSCROLL, SB_BOTTOM);
    g.SendMessage(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(g.GetTopRow(), 15); // the last record on the last line
}

TEST_P(DBGridTest, MovingDownFromTheLastRecordAddsOneBlankRow)
{
    SaleWithLines(3);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    g.SetCurCell(2, 4);
    g.MoveDown();
    ASSERT_EQ(g.GetRowCount(), 4);
    EXPECT_EQ(g.GetRowState(3), GridRowBlank);
    EXPECT_EQ(g.GetCurRow(), 3);
    EXPECT_EQ(g.GetCurCol(), 1); // the first visible column
    g.MoveDown();                // the blank row is not followed by another
    EXPECT_EQ(g.GetRowCount(), 4);
    EXPECT_EQ(Count("SaleDtl"), 3);
}

TEST_P(DBGridTest, ScrollToRecordClampsTheTop)
{
    SaleWithLines(8);
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.Requery();
    g.SetTopRow(5);
    g.FillPage();
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_TRUE(g.ScrollToRecord(0));
    EXPECT_EQ(g.GetTopRow(), 0);
    EXPECT_EQ(g.GetRowCount(), 8);
    EXPECT_FALSE(g.ScrollToRecord(-1));
    EXPECT_FALSE(g.ScrollToRecord(8));
    // A position outside the records sends the page to the top.
    g.SetTopRow(3);
    g.MoveToRecord(50);
    EXPECT_EQ(g.GetTopRow(), 0);
}

// --------------------------------------------------- totals and locating

TEST_P(DBGridTest, TotalsRoundHalfUpAndShowInTheParentsEdit)
{
    SaleWithLines(2);
    Exec("UPDATE SaleDtl SET Price=1.005 WHERE MateCode='M01'");
    Exec("UPDATE SaleDtl SET Price=2.125 WHERE MateCode='M02'");
    CPrintEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 300, 200, 324), &m_parent, 301));
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.TotalFieldList.Add("Price");
    g.TotalFieldList.Add("");
    g.TotalFieldList.Add("Qty");
    g.TotalFieldList_RelateID = {301};
    g.Requery();
    EXPECT_DOUBLE_EQ(g.GetColumnTotal(0), 3.14); // 1.01 + 2.13
    EXPECT_DOUBLE_EQ(g.GetColumnTotal(1), 0);
    EXPECT_DOUBLE_EQ(g.GetColumnTotal(2), 3);
    EXPECT_DOUBLE_EQ(g.GetColumnTotal(-1), 0);
    EXPECT_DOUBLE_EQ(g.GetColumnTotal(3), 0);
    CString str;
    edit.GetWindowText(str);
    EXPECT_STREQ(str, "3.14");
    EXPECT_TRUE(edit.SendMessage(EM_GETMODIFY) != 0);
    EXPECT_STREQ(g.GetTotalControlIds(), "301");
}

TEST_P(DBGridTest, LocatingRecords)
{
    SaleWithLines(30);
    CDLDBGrid& g = MakeSaleGrid(FALSE);
    g.Requery();

    EXPECT_TRUE(g.LocateRecord("M25"));
    EXPECT_EQ(g.GetTopRow(), 20); // c - p: the last page
    EXPECT_FALSE(g.LocateRecord("M99"));
    EXPECT_FALSE(g.LocateRecord("M2' OR '1'='1"));

    EXPECT_TRUE(g.LocateKey("M12"));
    EXPECT_EQ(g.GetTopRow(), 11);
    EXPECT_EQ(g.GetCurRow(), 0);

    CDLDBGrid bare;
    EXPECT_FALSE(bare.LocateKey("M01")); // no key fields

    g.SetTopRow(0);
    g.FillPage();
    Exec("UPDATE SaleDtl SET Qty=77 WHERE MateCode='M18'");
    g.RequeryAndLocate("M18");
    const int nRow = 17 - g.GetTopRow();
    ASSERT_TRUE(g.IsValidRow(nRow));
    EXPECT_STREQ(g.GetCellText(nRow, 2), "M18");
    EXPECT_STREQ(g.GetCellText(nRow, 4), "77.0");
    EXPECT_TRUE(g.GetRow(nRow)->IsSelected());
    EXPECT_EQ(g.GetCurRow(), nRow);
}

// ----------------------------------------------------- saving by state

// InOutDtl rows of page P1: Lot and WP get their defaults on insert.
class DBGridSaveTest : public DBGridTest
{
protected:
    CDLDBGrid& MakeLotGrid()
    {
        CDLDBGrid& g = NewGrid();
        EXPECT_TRUE(g.Create(CRect(10, 10, 740, 10 + kPageHeight), &m_parent, 100, "Lines"));
        g.AddField("InOutCode", "Page", GridFieldString, 60, 0, "", 1, 1, 0, nullptr, "InOutDtl");
        g.AddField("MateCode", "Material", GridFieldString, 80, 0, "", 0, 1, 0, nullptr,
                   "InOutDtl");
        g.AddField("Lot", "Lot", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddField("WP", "WP", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddField("Price", "Price", GridFieldMoney, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddKeyField(1);
        g.ParentFieldList.Add("InOutCode");
        g.ParentFieldValues.Add("P1");
        g.SQLText = "SELECT * FROM InOutDtl";
        g.TableName = "InOutDtl";
        g.OrderBy = "MateCode";
        g.SetReadOnly(FALSE);
        g.Requery();
        return g;
    }

    // Types a row's cells as committed edits would leave them.
    void Fill(int nRow, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (const auto& [col, text] : cells)
            m_pGrid->SetCellText(nRow, col, text);
    }
};

TEST_P(DBGridSaveTest, InsertAndUpdateGiveLotAndWPTheirDefaults)
{
    Build().Mate("A1", {.priceDot = 1}).StockPage("P1");
    CDLDBGrid& g = MakeLotGrid();
    ASSERT_NE(g.AddRow(), nullptr);
    Fill(0, {{1, "A1"}, {4, "1,234.50"}, {5, "2,345.678"}});
    g.SetRowState(0, GridRowAdded);
    g.SetModified(TRUE);
    ASSERT_TRUE(g.OnCellCommitted(0));
    EXPECT_EQ(Text("SELECT Lot || '/' || WP FROM InOutDtl WHERE InOutCode='P1'"), "P01/AllWP");
    EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM InOutDtl WHERE MateCode='A1'"), 1234.5);
    EXPECT_DOUBLE_EQ(Number("SELECT Price FROM InOutDtl WHERE MateCode='A1'"), 2345.678);
    EXPECT_EQ(g.GetRowState(0), GridRowLoaded);
    EXPECT_STREQ(g.GetCellText(0, 2), "P01"); // reloaded from the record

    // An update: an empty Lot becomes P01 again, an empty WP AllWP (a line
    // names no work procedure that is none), and Money is written with the
    // material's PriceDot.
    Fill(0, {{2, ""}, {3, ""}, {5, "9.87"}});
    g.SetRowState(0, GridRowChanged);
    g.SetModified(TRUE);
    ASSERT_TRUE(g.OnCellCommitted(0));
    EXPECT_EQ(Text("SELECT Lot || '/' || WP FROM InOutDtl WHERE InOutCode='P1'"), "P01/AllWP");
    EXPECT_DOUBLE_EQ(Number("SELECT Price FROM InOutDtl WHERE MateCode='A1'"), 9.9);
    EXPECT_TRUE(TakeBoxes().empty());
}

// A cell written as a sheet's import writes it, past the cell's editor: a
// text in a number column is named with its line and column, and neither
// the new line nor a stored one takes it.
TEST_P(DBGridSaveTest, ATextInANumberColumnIsNamedWithItsLineAndColumn)
{
    Build().Mate("A1").Mate("A2").StockPage("P1");
    CDLDBGrid& g = MakeLotGrid();
    ASSERT_NE(g.AddRow(), nullptr);
    Fill(0, {{1, "A1"}, {4, "twelve"}});
    g.SetRowState(0, GridRowAdded);
    g.SetModified(TRUE);
    EXPECT_FALSE(g.OnCellCommitted(0));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Line 1, Qty: \"twelve\" is not a number!"});
    EXPECT_EQ(Count("InOutDtl"), 0);

    Fill(0, {{4, "12"}});
    g.SetRowState(0, GridRowAdded);
    ASSERT_TRUE(g.OnCellCommitted(0));
    Fill(0, {{5, "1,2x"}});
    g.SetRowState(0, GridRowChanged);
    g.SetModified(TRUE);
    EXPECT_FALSE(g.OnCellCommitted(0));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Line 1, Price: \"1,2x\" is not a number!"});
    EXPECT_EQ(Text("SELECT CAST(Qty AS INT) || '/' || CAST(COALESCE(Price, 0) AS INT) FROM "
                   "InOutDtl"),
              "12/0");
}

TEST_P(DBGridSaveTest, EmptyDateBecomesTodayAndBoolIsWrittenAsANumber)
{
    SaleWithLines(0);
    Build().Mate("B1");
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    ASSERT_NE(g.AddRow(), nullptr);
    Fill(0, {{2, "B1"}, {4, "3"}});
    g.SetRowState(0, GridRowAdded);
    g.SetModified(TRUE);
    ASSERT_TRUE(g.SaveRow(0, TRUE, FALSE));
    const std::string today = CTime::GetCurrentTime().Format("%Y-%m-%d").str();
    EXPECT_EQ(Text("SELECT ShipDate FROM SaleDtl WHERE MateCode='B1'").substr(0, 10), today);
    EXPECT_STREQ(g.GetCellText(0, 6), today.c_str());
}

TEST_P(DBGridSaveTest, BlankRowsAreNeverInsertedAndAFailedInsertGoesBackToBlank)
{
    Build().Mate("A1").StockPage("P1").StockLine("P1", "A1", "P01", 1);
    Exec("UPDATE InOutDtl SET WP='AllWP'");
    CDLDBGrid& g = MakeLotGrid();
    ASSERT_EQ(g.GetRowCount(), 1);
    ASSERT_NE(g.AddRow(), nullptr);
    g.SetModified(TRUE);
    EXPECT_TRUE(g.SaveRow(1, TRUE, FALSE)); // state 1: nothing to write
    g.SaveChanges(TRUE, FALSE);
    EXPECT_EQ(Count("InOutDtl"), 1);

    // The same material, lot and WP again: the key is taken.
    ASSERT_NE(g.AddRow(), nullptr);
    Fill(1, {{1, "A1"}, {2, "P01"}, {3, "AllWP"}});
    g.SetRowState(1, GridRowAdded);
    g.SetModified(TRUE);
    EXPECT_FALSE(g.OnCellCommitted(1));
    EXPECT_EQ(g.GetRowState(1), GridRowBlank);
    EXPECT_EQ(Count("InOutDtl"), 1);
    EXPECT_FALSE(TakeBoxes().empty()); // the provider's refusal was shown
}

TEST_P(DBGridSaveTest, DeletesByTheUniqueValueLoadedWithTheRow)
{
    SaleWithLines(3);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.AddField("ID", "ID", GridFieldNumber, 40, 0, "", 1, 0, 0, nullptr, "SaleDtl");
    g.UniqueField = g.GetFieldCount() - 1;
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 3);

    // An edited unique cell does not pick another record.
    const CString strOther = g.GetCellText(2, g.UniqueField);
    g.SetCellText(0, g.UniqueField, strOther);
    g.SetRowState(0, GridRowDeleted);
    EXPECT_TRUE(g.DeleteRecord(0));
    EXPECT_EQ(Column("SELECT MateCode FROM SaleDtl WHERE SaleCode='S1' ORDER BY MateCode"),
              (std::vector<std::string>{"M02", "M03"}));

    // A row added but never written has no value: nothing is deleted.
    g.Requery();
    ASSERT_NE(g.AddRow(), nullptr);
    g.SetRowState(2, GridRowDeleted);
    EXPECT_FALSE(g.DeleteRecord(2));
    EXPECT_EQ(Count("SaleDtl"), 2);
}

TEST_P(DBGridSaveTest, DeleteAllRecordsLeavesTheBlankRowUnsaved)
{
    SaleWithLines(2);
    Build().SaleLine("S2", "M01", 5);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.AddField("ID", "ID", GridFieldNumber, 40, 0, "", 1, 0, 0, nullptr, "SaleDtl");
    g.UniqueField = g.GetFieldCount() - 1;
    g.Requery();
    ASSERT_NE(g.AddRow(), nullptr);
    ASSERT_EQ(g.GetRowCount(), 3);
    g.DeleteAllRecords();
    EXPECT_EQ(Count("SaleDtl"), 1); // S2's line only
    EXPECT_FALSE(g.IsModified());
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(DBGridSaveTest, SaveChangesWithoutSaveKeepsTheModifiedFlag)
{
    SaleWithLines(2);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    g.SetModified(TRUE);
    g.SaveChanges(FALSE, FALSE);
    EXPECT_TRUE(g.IsModified());
    EXPECT_EQ(g.GetRowCount(), 2);
    g.SaveChanges(TRUE, FALSE); // clears it even with nothing written
    EXPECT_FALSE(g.IsModified());
}

TEST_P(DBGridSaveTest, AnUpdateAfterAnotherRowWasDeletedWritesItsOwnRecord)
{
    SaleWithLines(3);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.AddField("ID", "ID", GridFieldNumber, 40, 0, "", 1, 0, 0, nullptr, "SaleDtl");
    g.UniqueField = g.GetFieldCount() - 1;
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 3);
    g.SetModified(TRUE);

    g.SetRowState(0, GridRowDeleted);
    ASSERT_TRUE(g.DeleteRecord(0));
    g.SetCellText(1, 4, "20");
    g.SetRowState(1, GridRowChanged);
    ASSERT_TRUE(g.UpdateRecord(1)); // the query is opened again: M02, M03
    g.SetCellText(2, 4, "30");
    g.SetRowState(2, GridRowChanged);
    ASSERT_TRUE(g.UpdateRecord(2));
    EXPECT_EQ(Column("SELECT MateCode || '=' || CAST(CAST(Qty AS INT) AS VARCHAR(10)) FROM SaleDtl "
                     "ORDER BY MateCode"),
              (std::vector<std::string>{"M02=20", "M03=30"}));

    // Another station removes a record the grid still shows: its row
    // refuses the update and keeps the user's cell.
    Account().OpenAnother()->Execute("DELETE FROM SaleDtl WHERE MateCode='M03'");
    g.SetCellText(2, 4, "40");
    g.SetRowState(2, GridRowChanged);
    EXPECT_FALSE(g.UpdateRecord(2));
    EXPECT_EQ(g.GetRowState(2), GridRowChanged);
    EXPECT_STREQ(g.GetCellText(2, 4), "40");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kChangedRowText});
    EXPECT_EQ(Number("SELECT Qty FROM SaleDtl WHERE MateCode='M02'"), 20);
    EXPECT_EQ(Count("SaleDtl"), 1);
}

// Another station changes rows the grid shows: an update writes only the
// cells the user changed, so another column's change stays, and it finds
// its record only while the changed cells still hold what the user saw.
TEST_P(DBGridSaveTest, AnUpdateKeepsAnotherStationsChangeAndRefusesToOverwriteIt)
{
    SaleWithLines(3);
    Exec("UPDATE SaleDtl SET ShipDate='2004-02-01', taxrate=0.17");
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 3);
    g.SetModified(TRUE);
    ConnectionPtr pOther = Account().OpenAnother();

    // M01: the other station changed the price, this one the quantity.
    pOther->Execute("UPDATE SaleDtl SET Price=9 WHERE MateCode='M01'");
    g.SetCellText(0, 4, "11");
    g.SetRowState(0, GridRowChanged);
    ASSERT_TRUE(g.UpdateRecord(0));
    EXPECT_EQ(Text("SELECT CAST(Qty AS INT) || '@' || CAST(Price AS INT) FROM SaleDtl WHERE "
                   "MateCode='M01'"),
              "11@9");

    // M02: both changed the quantity: the other station's stays, this
    // one's is kept in the row.
    pOther->Execute("UPDATE SaleDtl SET Qty=50 WHERE MateCode='M02'");
    g.SetCellText(1, 4, "22");
    g.SetRowState(1, GridRowChanged);
    EXPECT_FALSE(g.UpdateRecord(1));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kChangedRowText});
    EXPECT_EQ(g.GetRowState(1), GridRowChanged);
    EXPECT_STREQ(g.GetCellText(1, 4), "22");
    EXPECT_EQ(Number("SELECT Qty FROM SaleDtl WHERE MateCode='M02'"), 50);

    // M03, untouched by the other station: changed cells of every kind
    // find their record by the values read.
    g.SetCellText(2, 5, "7.25");
    g.SetCellText(2, 6, "2004-03-01");
    g.SetCellText(2, 7, "0.13");
    g.SetRowState(2, GridRowChanged);
    ASSERT_TRUE(g.UpdateRecord(2));
    EXPECT_EQ(Number("SELECT Price FROM SaleDtl WHERE MateCode='M03'"), 7.25);
    EXPECT_EQ(Number("SELECT taxrate FROM SaleDtl WHERE MateCode='M03'"), 0.13);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM SaleDtl WHERE MateCode='M03' AND ShipDate='2004-03-01'"),
              1);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(DBGridSaveTest, FieldMapsCopyOnAPickOnly)
{
    SaleWithLines(1);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    g.Requery();
    CFakeLookup lookup;
    ASSERT_TRUE(lookup.Create(nullptr, "lookup", WS_CHILD, CRect(0, 0, 10, 10), &g, 211));
    lookup.m_row.Add("X9");
    lookup.m_row.Add("Widget");
    g.AddFieldMap(211, 1, 3);
    g.AddFieldMap(212, 0, 2);
    EXPECT_EQ(g.GetFieldMapCount(), 2);
    int id = 0, src = 0, dst = 0;
    g.GetFieldMap(0, &id, &src, &dst);
    EXPECT_EQ(id * 100 + src * 10 + dst, 21113);
    g.GetFieldMap(5, &id, &src, &dst); // out of range: untouched
    EXPECT_EQ(id, 211);

    g.SetCurCell(0, 4);
    g.SendMessage(WM_LOOKUPCHANGED, 211, 1); // set while loading: nothing
    EXPECT_STREQ(g.GetCellText(0, 3), "Material M01");
    g.SendMessage(WM_LOOKUPCHANGED, 211, 0);
    EXPECT_STREQ(g.GetCellText(0, 3), "Widget");
    EXPECT_EQ(g.GetRowState(0), GridRowLoaded);
    lookup.DestroyWindow();
}

TEST_P(DBGridSaveTest, AFieldMapByNameFollowsItsColumnWhereverTheDesignPutsIt)
{
    SaleWithLines(1);
    CDLDBGrid& g = MakeSaleGrid(TRUE);
    CFakeLookup lookup;
    ASSERT_TRUE(lookup.Create(nullptr, "lookup", WS_CHILD, CRect(0, 0, 10, 10), &g, 211));
    lookup.m_row.Add("X9");
    lookup.m_row.Add("8.75");
    g.AddFieldMap(211, 1, CString("Price"));
    g.Requery();
    auto pick = [&]
    {
        g.SetCurCell(0, 2);
        g.SendMessage(WM_LOOKUPCHANGED, 211, 0);
    };
    pick();
    EXPECT_STREQ(g.GetCellText(0, 5), "8.75");

    // The columns as a changed design gives them: Price first.
    const std::vector<CDLGridField> before = [&]
    {
        std::vector<CDLGridField> v;
        for (int c = 0; c < g.GetFieldCount(); ++c)
            v.push_back(g.GetFieldInfo(c));
        return v;
    }();
    auto reAdd = [&](bool bWithPrice)
    {
        g.RemoveAllFields();
        std::vector<CDLGridField> order;
        for (const CDLGridField& f : before)
            if (f.FieldName == "Price" && bWithPrice)
                order.insert(order.begin(), f);
            else if (f.FieldName != "Price")
                order.push_back(f);
        for (const CDLGridField& f : order)
            g.AddField(f.FieldName, f.FieldCaption, f.FieldType, f.FieldWidth, f.FieldFormat,
                       f.FullFieldName, f.IsHidden, f.IsEditable, 0, nullptr, f.TableName);
        g.AddKeyField(g.GetFieldIndex("MateCode"));
        g.ParentFieldValues.RemoveAll();
        g.ParentFieldValues.Add("S1");
        g.Requery();
        ASSERT_EQ(g.GetRowCount() > 0, true);
    };
    reAdd(true);
    ASSERT_EQ(g.GetFieldIndex("Price"), 0);
    lookup.m_row.SetAt(1, "9.5");
    int nTarget = -1;
    g.GetFieldMap(0, nullptr, nullptr, &nTarget);
    EXPECT_EQ(nTarget, 0);
    const CString strFifth = g.GetCellText(0, 5);
    pick();
    EXPECT_STREQ(g.GetCellText(0, 0), "9.5");
    EXPECT_EQ(g.GetCellText(0, 5), strFifth);

    // Without a column of that name nothing is copied.
    reAdd(false);
    std::vector<CString> cells;
    for (int c = 0; c < g.GetFieldCount(); ++c)
        cells.push_back(g.GetCellText(0, c));
    pick();
    for (int c = 0; c < g.GetFieldCount(); ++c)
        EXPECT_EQ(g.GetCellText(0, c), cells[c]) << c;
    lookup.DestroyWindow();
}

TEST(DBGridViews, ForgetsADestroyedViewAndStartsLinked)
{
    CDLDBGrid g;
    EXPECT_TRUE(g.GetSubPageLink());
    CWnd a, b;
    g.RememberView(&a);
    g.RememberView(&b);
    g.RemoveIdFromList(&a);
    EXPECT_EQ(g.GetRememberedViewCount(), 1);
}

// ---------------------------------------------------------------- picture

TEST_P(DBGridTest, PictureOfADetailGrid)
{
    auto b = Build();
    b.SaleOrder("S1");
    const char* names[] = {"钢板 Steel plate", "螺栓 M8 bolt", "油漆 Paint", "包装箱 Carton"};
    for (int i = 0; i < 4; ++i)
    {
        char sz[16];
        std::snprintf(sz, sizeof sz, "M%02d", i + 1);
        b.Mate(sz, {.name = names[i], .qtyDot = i % 3, .priceDot = 2});
        b.SaleLine("S1", sz, 1250.5 * (i + 1), 3.25 + i);
    }
    CDLDBGrid& g = MakeSaleGrid(TRUE, 24 + 6 * 24);
    g.Requery();
    g.SetCurCell(1, 4);
    g.Invalidate();
    RunUntilIdle();
    ::UpdateWindow(m_parent.m_hWnd);
    RunUntilIdle();
    const std::string path =
        ::testing::TempDir() + "dbgrid-" + (IsPostgres() ? "postgres" : "sqlite") + ".png";
    ASSERT_TRUE(SaveWindowImage(m_parent.m_hWnd, path.c_str()));
    std::printf("database grid picture: %s\n", path.c_str());
}

} // namespace

FAB_BUSINESS_PROVIDERS(DBGridTest);
FAB_BUSINESS_PROVIDERS(DBGridSaveTest);
