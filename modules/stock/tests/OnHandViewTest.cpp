// Each stock's on-hand list, the single-stock ledger it opens, and the
// material page's on-hand grid, on fresh accounts of each provider in the
// stand-in main window, with the connection's own statement tables.
#include "StockTest.h"

#include "account/CreateMDB.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/db/ADODatabase.h"
#include "common/db/OpenSet.h"
#include "grid/DLLookupCombo.h"
#include "modules/stock/OnHandViews.h"
#include "platform/win/framework/CmdUI.h"
#include "testing/report_print/PdfText.h"
#include "ui/controls/DateTimeMC.h"

#include <algorithm>

// Stands in for the master-data module's work-procedure combo, which the
// ledger finds by its class name: a plain field holding the code.
class CWorkProcedureCombo : public CPrintEdit
{
    // The ledger creates this control from its class name, so the class needs a runtime class that
    // SetUpAccount can register.
    DECLARE_DYNCREATE(CWorkProcedureCombo)
};
IMPLEMENT_DYNCREATE(CWorkProcedureCombo, CPrintEdit)

namespace
{

using Strings = std::vector<std::string>;

// Today at midnight; rebuilding the value from year, month and day drops the time of day.
COleDateTime Today()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

// The first and last day of the current month, at midnight.
std::pair<COleDateTime, COleDateTime> ThisMonth()
{
    // The range comes as CTime while the journal rows are written with COleDateTime, so both ends
    // are rebuilt from their date parts, which also drops any time of day.
    CTime first, last;
    GetThisMonthRange(first, last);
    return {COleDateTime(first.GetYear(), first.GetMonth(), first.GetDay(), 0, 0, 0),
            COleDateTime(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0)};
}

class OnHandViewTest : public StockTest
{
protected:
    // The base set-up runs first. The combo's class must be registered and the statement tables
    // opened before any test opens a ledger, which creates the one by name and writes its
    // statement row into the other. The names given here are what later checks look for: stock A
    // titles its list "Main-", M1 prints as Bolt and M2 as Nut.
    void SetUpAccount() override
    {
        StockTest::SetUpAccount();
        AfxRegisterClass(RUNTIME_CLASS(CWorkProcedureCombo));
        ASSERT_TRUE(OpenStatementTables(App().GetDatabase()));
        Build().Stock("A", "Main").Stock("B", "Side");
        Build().Mate("M1", {.name = "Bolt"}).Mate("M2", {.name = "Nut"});
    }

    // Writes one journal row as given. Nothing is computed: the caller passes the running balance
    // itself and must keep it in step with the quantities, as in 20 in giving 20, then 5 out
    // giving 15, then 2 in giving 17. OnHand is not touched.
    void Journal(const char* pszStock, const char* pszMate, const char* pszLot, const char* pszWP,
                 const COleDateTime& date, double dIn, double dOut, double dBalance,
                 const char* pszNotes = "")
    {
        Build().Row("INSERT INTO StockInOutTrans(StockCode, MateCode, Lot, WP, InOutDate, "
                    "InOutCode, Notes, InportQty, OutportQty, Balance) "
                    "VALUES(?, ?, ?, ?, ?, 'X1', ?, ?, ?, ?)",
                    {pszStock, pszMate, pszLot, pszWP, _variant_t::FromDate(date.m_dt), pszNotes,
                     dIn, dOut, dBalance});
    }
    // The stock code is the list's type value. The result is null when the view is of another
    // class, so callers check it, and pending messages are handled before it is returned.
    CStockView* OpenList(const char* pszStock)
    {
        auto* v = dynamic_cast<CStockView*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CStockView), "OnHand List", pszStock, 1));
        RunUntilIdle();
        return v;
    }
    // A row is known only by material, lot and work procedure together, since one lot can stand in
    // several work procedures. The compare is exact, and -1 means the cell is not listed.
    static int RowOf(CDLDBGrid& g, const char* pszMate, const char* pszLot, const char* pszWP)
    {
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetCellTextByName(r, "MateCode") == pszMate &&
                g.GetCellTextByName(r, "Lot") == pszLot && g.GetCellTextByName(r, "WP") == pszWP)
                return r;
        return -1;
    }
    // Opens the ledger of a row of the stock's list as a double click does.
    CStkAccList* OpenLedger(const char* pszStock, const char* pszMate, const char* pszLot,
                            const char* pszWP)
    {
        CStockView* v = OpenList(pszStock);
        if (!v) return nullptr;
        CDLDBGrid& g = *v->GetGrid();
        const int nRow = RowOf(g, pszMate, pszLot, pszWP);
        if (nRow < 0) return nullptr;
        // The statement is written for the grid's current row, so that row must be set before the
        // double click.
        g.SetCurRow(nRow);
        // EXPECT is used because ASSERT can't stand in a function that returns a value.
        EXPECT_EQ(v->OnRowDblClick(), 1);
        RunUntilIdle();
        // The ledger is taken from the active view; if the double click opened nothing, the list
        // is still active and the cast gives null.
        return dynamic_cast<CStkAccList*>(m_pFrame->GetActiveView());
    }
    // A control that does not exist reads as empty text, so a missing one fails the compare
    // instead of crashing the test.
    static std::string Edit(CWnd& v, UINT nID)
    {
        CString str;
        if (CWnd* p = v.GetDlgItem(nID)) p->GetWindowText(str);
        return str.str();
    }
};

TEST_P(OnHandViewTest, TheListShowsTheStocksCellsWithPricesByRight)
{
    Build().OnHand("A", "M1", "L1", 8).OnHand("A", "M1", "L2", 3);
    Build().OnHand("A", "M2", "L1", 1, "W1").OnHand("A", "M2", "L1", 2, "W2");
    Build().OnHand("B", "M1", "L1", 100);
    // Only lot L1 of M1 gets a price, so its cell shows 8 * 2.5 = 20.00, while L2 has no lot row
    // and must still be listed.
    Build().Lot("M1", "L1", 0, 2.5);
    for (bool bPrices : {true, false})
    {
        SCOPED_TRACE(bPrices);
        // The right is set and the old list closed before the list is opened, so that the columns
        // checked belong to this pass's right.
        Allow(8, 0, bPrices);
        CloseAll();
        CStockView* v = OpenList("A");
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        EXPECT_EQ(g.GetTitle(), "Main-On-hand List");
        Strings fields;
        for (int i = 0; i < g.GetFieldCount(); ++i)
            fields.push_back(g.GetFieldName(i).str());
        Strings expected{"StockCode", "StockName", "MateCode", "MateName", "MateScript",
                         "MateUnit",  "Custom1",   "Custom2",  "Custom3",  "Lot",
                         "WP",        "Qty",       "Price",    "SubTotal", "OnHandBad"};
        // Positions 12 and 13 are Price and SubTotal; the end of the erased range is exclusive, so
        // OnHandBad at 14 stays.
        if (!bPrices) expected.erase(expected.begin() + 12, expected.begin() + 14);
        EXPECT_EQ(fields, expected);
        if (bPrices)
        {
            EXPECT_EQ(g.GetFieldCaption(12), "Stock Price");
            EXPECT_EQ(g.GetFieldCaption(13), "Stock Total");
        }
        // Two lots, and one lot in two work procedures, are rows of their
        // own; stock B's row is not listed.
        ASSERT_EQ(g.GetRowCount(), 4);
        EXPECT_GE(RowOf(g, "M1", "L2", "AllWP"), 0);
        EXPECT_GE(RowOf(g, "M2", "L1", "W1"), 0);
        EXPECT_GE(RowOf(g, "M2", "L1", "W2"), 0);
        // The priced cell is looked up by its codes, so the checks do not depend on the order of
        // the rows.
        const int r = RowOf(g, "M1", "L1", "AllWP");
        ASSERT_GE(r, 0);
        EXPECT_EQ(g.GetCellTextByName(r, "MateName"), "Bolt");
        if (bPrices)
        {
            EXPECT_EQ(g.GetCellTextByName(r, "SubTotal"), "20.00");
            // A lot without a price: the grid shows the missing amounts
            // as its money columns show every empty value.
            const int nNoLot = RowOf(g, "M1", "L2", "AllWP");
            EXPECT_EQ(g.GetCellTextByName(nNoLot, "Price"), "0.00");
            EXPECT_EQ(g.GetCellTextByName(nNoLot, "SubTotal"), "0.00");
        }
        CString strFilter, strName;
        v->GetReportFilter(strFilter);
        v->GetReportName(strName);
        // The report filters on Code, not on StockCode as the list's own column is called.
        EXPECT_EQ(strFilter, "Code='A'");
        EXPECT_EQ(strName, "OnHand List");
    }
    // A code without a stock still opens a list: there is no name to put before the title, and no
    // cell matches.
    CStockView* pUnknown = OpenList("ZZ");
    ASSERT_NE(pUnknown, nullptr);
    EXPECT_EQ(pUnknown->GetGrid()->GetTitle(), "On-hand List");
    EXPECT_EQ(pUnknown->GetGrid()->GetRowCount(), 0);

    // Printed, the template lists stock A's rows alone.
    StoreBuiltInTemplate("eng", "OnHand List");
    CStockView* v = OpenList("A");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(PrintToPdf(*v, "onhand.pdf", ID_LIST_PRINT).size(), 1u);
    const std::string text = PdfText(m_files.File("onhand.pdf"));
    EXPECT_NE(text.find("On-hand List"), std::string::npos) << text;
    EXPECT_NE(text.find("Nut"), std::string::npos) << text;
    // 100 is the quantity of stock B's only cell, so finding it in the print would mean that the
    // stock filter was lost.
    EXPECT_EQ(text.find("100"), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), Strings());

    if (IsPostgres()) return; // the pictures do not depend on the provider
    // The last pass of the loop took the price right away; it is given back so that the pictures
    // show the price columns.
    Allow(8, 0, true);
    m_pFrame->MoveWindow(0, 0, 1024, 500);
    for (int nCodePage : {437, 936})
    {
        // The language is switched before the list is closed and opened again, so that its texts
        // are built in that language.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CloseAll();
        ASSERT_NE(OpenList("A"), nullptr);
        Picture(*m_pFrame, nCodePage == 936 ? "onhand-list-chs.png" : "onhand-list-eng.png");
    }
    // The language table is shared, so English is restored for the tests that compare English
    // texts.
    GetLangTable().SetLanguage(437, FALSE);
}

TEST_P(OnHandViewTest, DeleteTakesOneEmptyCellWithTheDeleteRight)
{
    Build().OnHand("A", "M1", "L1", 0).OnHand("A", "M1", "L1", 0, "W1");
    Build().OnHand("B", "M1", "L1", 0);
    Build().OnHand("A", "M2", "L1", 0);
    struct Case
    {
        double dQty;
        double dBad;
        bool bTwoRows;
        bool bDeleteRight;
        bool bEnabled;
    };
    // Both quantities must be under 0.01 whatever their sign: 0.004 good passes, 0.01 good does
    // not, and -0.02 bad does not either. In the fourth case -0.004 and 0.004 are each small
    // enough on their own. The last two cases hold nothing at all and are refused for two selected
    // rows and for the missing right.
    const Case cases[] = {
        {0.004, 0, false, true, true},    {0.01, 0, false, true, false},
        {0, -0.02, false, true, false},   {-0.004, 0.004, false, true, true},
        {0, 0, true, true, false},        {0, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dQty << " " << c.dBad << " " << c.bTwoRows << " "
                                        << c.bDeleteRight);
        // Only the AllWP cell of M1 in stock A is changed. M2's cell stays at 0, so with two rows
        // selected both are empty and the number of rows alone disables the command.
        Exec("UPDATE OnHand SET Qty=" + SqlNumber(c.dQty) + ", OnHandBad=" + SqlNumber(c.dBad) +
             " WHERE StockCode='A' AND MateCode='M1' AND WP='AllWP'");
        Allow(3, 4, c.bDeleteRight);
        CloseAll();
        CStockView* v = OpenList("A");
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        // The selection is cleared first so that exactly the rows chosen here count.
        g.ClearSelection();
        g.SelectRow(RowOf(g, "M1", "L1", "AllWP"), TRUE);
        if (c.bTwoRows) g.SelectRow(RowOf(g, "M2", "L1", "AllWP"), TRUE);
        EXPECT_EQ(AfxIsCommandEnabled(v, ID_LIST_DELETE, FALSE) != 0, c.bEnabled);
    }
    // Deleted, only that cell goes: the same lot in another work procedure
    // or another stock stays.
    Exec("UPDATE OnHand SET Qty=0.004, OnHandBad=0");
    Allow(3, 4, true);
    CloseAll();
    CStockView* v = OpenList("A");
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    g.ClearSelection();
    g.SelectRow(RowOf(g, "M1", "L1", "AllWP"), TRUE);
    // The answer must be waiting before the command is sent, because the question is asked while
    // SendMessage runs.
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Count("OnHand"), 3);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE StockCode='A' AND MateCode='M1' AND "
                     "WP='AllWP'"),
              0);
    // Stock A had three cells and loses one; stock B's cell is counted in the table but is not in
    // this list.
    EXPECT_EQ(g.GetRowCount(), 2);

    // A cell that took stock after the list was read is not deleted.
    g.ClearSelection();
    g.SelectRow(RowOf(g, "M1", "L1", "W1"), TRUE);
    // The table changes behind the grid, which still shows 0.004. Only a check against the table
    // at the moment of the delete can keep this row.
    Exec("UPDATE OnHand SET Qty=3 WHERE WP='W1'");
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE WP='W1'"), 3);
}

TEST_P(OnHandViewTest, OpeningARowWritesThisMonthsStatementAndOpensTheLedger)
{
    const auto [first, last] = ThisMonth();
    // Three days before the first always falls in the month before, so this row can only enter the
    // opening balance.
    const COleDateTime before = first - COleDateTimeSpan(3, 0, 0, 0);
    Build().OnHand("A", "M1", "L1", 15).OnHand("A", "M2", "L1", 4).OnHand("B", "M1", "L1", 0);
    Journal("A", "M1", "L1", "AllWP", before, 20, 0, 20);
    Journal("A", "M1", "L1", "AllWP", first, 0, 5, 15);
    Journal("A", "M1", "L1", "AllWP", last, 2, 0, 17); // the last day counts
    Journal("A", "M1", "L1", "W1", first, 9, 0, 9);    // another work procedure
    Journal("B", "M1", "L1", "AllWP", first, 7, 0, 7); // another stock

    // The statement follows the journal alone: 20 before the month, 5 out and 2 in give 20 - 5 + 2
    // = 17 after it. The cell's on-hand quantity is 15, so a BalAfter taken from OnHand would be
    // noticed.
    CStkAccList* pLedger = OpenLedger("A", "M1", "L1", "AllWP");
    ASSERT_NE(pLedger, nullptr);
    ASSERT_EQ(Count("StkAccList"), 1);
    EXPECT_EQ(Text("SELECT Code FROM StkAccList"), "A");
    EXPECT_EQ(Text("SELECT MateCode FROM StkAccList"), "M1");
    EXPECT_EQ(Text("SELECT WP FROM StkAccList"), "AllWP");
    EXPECT_EQ(Number("SELECT BalBefore FROM StkAccList"), 20);
    EXPECT_EQ(Number("SELECT OutTotal FROM StkAccList"), 5);
    EXPECT_EQ(Number("SELECT InTotal FROM StkAccList"), 2);
    EXPECT_EQ(Number("SELECT BalAfter FROM StkAccList"), 17);
    // The ledger shows the row; its grid waits for Query.
    EXPECT_EQ(std::atof(Edit(*pLedger, kAccBalBeforeId).c_str()), 20);
    auto* pGrid = dynamic_cast<CDLDBGrid*>(pLedger->GetDlgItem(kStkAccGridId));
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetRowCount(), 0);

    // A month without movements: zeros and the month's bounds; a second
    // rebuild replaces the first.
    ASSERT_NE(OpenLedger("A", "M2", "L1", "AllWP"), nullptr);
    // Still one row, although this is the second ledger opened: the rebuild clears the table
    // before it writes. M2 holds 4 on hand but has no journal rows, so its four figures are 0.
    ASSERT_EQ(Count("StkAccList"), 1);
    EXPECT_EQ(Text("SELECT MateCode FROM StkAccList"), "M2");
    for (const char* pszColumn : {"BalBefore", "BalAfter", "InTotal", "OutTotal"})
        EXPECT_EQ(Number(CString("SELECT ") + pszColumn + " FROM StkAccList"), 0) << pszColumn;
    RecordsetPtr pSet = OpenSet("SELECT BeginDate, EndDate FROM StkAccList");
    ASSERT_TRUE(pSet && !pSet->IsEOF());
    // Both sides are cut to the day, so a time of day in the stored dates would not matter.
    EXPECT_EQ(GetFieldDate(pSet, "BeginDate").Format("%Y-%m-%d"), first.Format("%Y-%m-%d"));
    EXPECT_EQ(GetFieldDate(pSet, "EndDate").Format("%Y-%m-%d"), last.Format("%Y-%m-%d"));
    CloseSet(pSet);

    // No current row: the table is emptied and nothing opens.
    CStockView* v = OpenList("B");
    ASSERT_NE(v, nullptr);
    // Stock B does have a row, so what is tested is the missing current row and not an empty list.
    v->GetGrid()->SetCurRow(-1);
    v->SendMessage(WM_COMMAND, ID_STOCK_INOUT_TRANS);
    RunUntilIdle();
    EXPECT_EQ(Count("StkAccList"), 0);
    EXPECT_EQ(m_pFrame->GetActiveView(), v);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(OnHandViewTest, TheLedgerHeaderFromTheStoredFormOrTheDefaultRule)
{
    Build().OnHand("A", "M1", "L1", 1);
    // The control IDs of the header's fourteen fields, one for each object counted below; both
    // ways of building the header must create all of them.
    const UINT ids[] = {248, 253, 254, 270, 260, 261, 255, 201, 258, 259, 256, 262, 263, 264};
    for (bool bStored : {true, false})
    {
        SCOPED_TRACE(bStored);
        // The stored form is removed in both passes. One pass then puts the built-in rows back,
        // while the other leaves the table empty, which makes the ledger fall back to its default
        // rule.
        Exec("DELETE FROM Form_32");
        if (bStored)
            for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
                if (row.strTable == "Form_32") Exec(row.strInsert);
        // An open ledger would keep the layout it was built with, so it is closed before the next
        // one is opened.
        CloseAll();
        CStkAccList* v = OpenLedger("A", "M1", "L1", "AllWP");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetDbObjectCount(), 14);
        for (UINT nID : ids)
            EXPECT_NE(v->GetDlgItem(nID), nullptr) << nID;
        // No two visible windows of the header overlap.
        std::vector<std::pair<CRect, std::string>> rects;
        for (int i = 0; i < v->GetDbObjectCount(); ++i)
        {
            CDbObject* pObj = v->GetDbObject(i);
            // A field can lack a caption or a control, and a window may be hidden or not yet
            // created; only what is visible can overlap.
            for (CWnd* w : {pObj->GetCaptionWnd(), pObj->GetCtrlWnd()})
                if (w && w->m_hWnd && w->IsWindowVisible())
                {
                    CRect rc;
                    // Window rectangles are in screen coordinates, so they can be compared
                    // whatever their parent is.
                    w->GetWindowRect(&rc);
                    rects.emplace_back(rc, pObj->Caption.str());
                }
        }
        // Each pair is compared once. Windows that only share an edge pass, because the rectangle
        // common to both is then empty.
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
            {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(&rects[a].first, &rects[b].first))
                    << rects[a].second << " / " << rects[b].second;
            }
        if (!bStored)
        {
            // The WP combo stands where the stored form of the Parts has it.
            CDbObject* pWP = v->FindDbObjectByID(270);
            ASSERT_NE(pWP, nullptr);
            // The positions are kept as percent texts, so they must match to the last digit.
            EXPECT_EQ(pWP->X2, "26.0050%");
            EXPECT_EQ(pWP->Y2, "28.2655%");
            EXPECT_EQ(pWP->X1, "15.5779%");
        }
    }
}

TEST_P(OnHandViewTest, QueryListsAndSumsTheCellForAnyRange)
{
    const auto [first, last] = ThisMonth();
    // M1 has two lots and M2 has one, so the length of the lot list later tells which material it
    // follows.
    Build().OnHand("A", "M1", "L1", 1).Lot("M1", "L1").Lot("M1", "L9").Lot("M2", "L5");
    // Fixed dates keep the expected figures independent of the day the test runs. d2 is at 14:00,
    // so a range ending on 2024-03-20 finds it only if the end date covers the whole day.
    const COleDateTime d1(2024, 3, 5, 0, 0, 0), d2(2024, 3, 20, 14, 0, 0), d3(2024, 4, 2, 0, 0, 0);
    Journal("A", "M1", "L1", "AllWP", d1, 1000, 0, 1000);
    Journal("A", "M1", "L1", "AllWP", d2, 234.5, 0, 1234.5);
    // A page checked and unchecked in the range cancels out.
    Journal("A", "M1", "L1", "AllWP", d2, 0, 30, 1204.5, "check");
    // The pair adds 30 and -30 to the total out, which leaves 0, but both rows are still listed
    // and counted.
    Journal("A", "M1", "L1", "AllWP", d2, 0, -30, 1234.5, "Uncheck");
    Journal("A", "M1", "L1", "AllWP", d3, 0, 100, 1134.5);
    Journal("A", "M1", "L1", "W1", d2, 50, 0, 50);
    Journal("B", "M1", "L1", "AllWP", d2, 60, 0, 60);

    CStkAccList* v = OpenLedger("A", "M1", "L1", "AllWP");
    ASSERT_NE(v, nullptr);
    auto* pBegin = dynamic_cast<CDateTimeMC*>(v->GetDlgItem(kAccBeginDateId));
    auto* pEnd = dynamic_cast<CDateTimeMC*>(v->GetDlgItem(kAccEndDateId));
    ASSERT_TRUE(pBegin && pEnd);
    auto* pGrid = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kStkAccGridId));
    ASSERT_NE(pGrid, nullptr);
    struct Case
    {
        const char* pszBegin;
        const char* pszEnd;
        int nRows;
        const char* pszBefore;
        const char* pszIn;
        const char* pszOut;
        const char* pszAfter;
    };
    // The second case, traced: from 20 March on there are three rows of d2 and one of d3, so 4
    // rows. 1000 was there before, 234.5 came in, and 30 - 30 + 100 = 100 went out, which leaves
    // 1000 + 234.5 - 100 = 1134.5. An empty date leaves that side of the range open, so with both
    // empty all 5 rows of the cell are listed and nothing comes before them.
    const Case cases[] = {
        {"2024-03-01", "2024-03-31", 4, "0.0000", "1,234.5000", "0.0000", "1,234.5000"},
        {"2024-03-20", "", 4, "1,000.0000", "234.5000", "100.0000", "1,134.5000"},
        {"", "2024-03-20", 4, "0.0000", "1,234.5000", "0.0000", "1,234.5000"},
        {"", "", 5, "0.0000", "1,234.5000", "100.0000", "1,134.5000"},
        // A later range without rows brings forward what the cell holds.
        {"2025-01-01", "2025-01-31", 0, "1,134.5000", "0.0000", "0.0000", "1,134.5000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszBegin) + ".." + c.pszEnd);
        pBegin->SetDateText(c.pszBegin);
        pEnd->SetDateText(c.pszEnd);
        v->SendMessage(WM_COMMAND, kAccQueryId);
        RunUntilIdle();
        EXPECT_EQ(pGrid->GetRowCount(), c.nRows);
        EXPECT_EQ(Edit(*v, kAccBalBeforeId), c.pszBefore);
        EXPECT_EQ(Edit(*v, kAccInTotalId), c.pszIn);
        EXPECT_EQ(Edit(*v, kAccOutTotalId), c.pszOut);
        EXPECT_EQ(Edit(*v, kAccBalAfterId), c.pszAfter);
        CString strIn(c.pszIn);
        // atof stops at the first comma and would read 1,234.5000 as 1.
        strIn.Remove(',');
        // Query also stores its sums in the statement row, so the table must agree with what the
        // header shows.
        EXPECT_EQ(Number("SELECT InTotal FROM StkAccList"), std::atof(strIn.GetString()));
    }

    // 1224 from the material combo: the grid's link value and the lot
    // list follow it.
    auto* pMate = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kStkAccMateId));
    ASSERT_NE(pMate, nullptr);
    pMate->SetCode("M2");
    // The test sends the change message itself, as there is no user choosing from the list. The
    // handler then passes the code on: link value 1 of the journal grid is the material and 3 the
    // work procedure, while the lot list has the material as its value 0.
    v->SendMessage(WM_LOOKUPCHANGED, kStkAccMateId, 0);
    EXPECT_EQ(pGrid->GetLinkValue(1), "M2");
    auto* pLot = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kStkAccLotId));
    ASSERT_NE(pLot, nullptr);
    ASSERT_NE(pLot->GetListGrid(), nullptr);
    EXPECT_EQ(pLot->GetListGrid()->GetLinkValue(0), "M2");
    // A new link value does not prove that the rows are right, so the list is read again; the
    // single row is M2's lot L5.
    pLot->GetListGrid()->Requery();
    EXPECT_EQ(pLot->GetListGrid()->GetRowCount(), 1);
    v->GetDlgItem(kStkAccWPId)->SetWindowText("W1");
    v->SendMessage(WM_LOOKUPCHANGED, kStkAccWPId, 0);
    EXPECT_EQ(pGrid->GetLinkValue(3), "W1");

    // An empty code: the header is saved and nothing is computed.
    pMate->SetCode("");
    // 77 is a marker that no sum of these rows gives, so finding it afterwards shows that nothing
    // was computed over it.
    Exec("UPDATE StkAccList SET InTotal=77");
    v->SendMessage(WM_COMMAND, kAccQueryId);
    RunUntilIdle();
    EXPECT_EQ(Number("SELECT InTotal FROM StkAccList"), 77);

    // Cur Month and Cur Year fill the pickers; a leap February ends on the
    // 29th.
    v->SendMessage(WM_COMMAND, kAccCurMonthId);
    EXPECT_EQ(pBegin->GetDateText(), first.Format("%Y-%m-%d"));
    EXPECT_EQ(pEnd->GetDateText(), last.Format("%Y-%m-%d"));
    v->SendMessage(WM_COMMAND, kAccCurYearId);
    EXPECT_EQ(pEnd->GetDateText(), Today().Format("%Y") + "-12-31");
    CTime leapFirst, leapLast;
    // This overload takes the day to start from, so the leap year can be tested without the clock.
    GetThisMonthRange(CTime(2028, 2, 10, 9, 0, 0), leapFirst, leapLast);
    v->SetRange(leapFirst, leapLast);
    EXPECT_EQ(pEnd->GetDateText(), "2028-02-29");
    EXPECT_EQ(TakeBoxes(), Strings());

    if (IsPostgres()) return; // the pictures do not depend on the provider
    m_pFrame->MoveWindow(0, 0, 1024, 600);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CloseAll();
        CStkAccList* p = OpenLedger("A", "M1", "L1", "AllWP");
        ASSERT_NE(p, nullptr);
        // The ledger opens on the current month, where this cell has no rows; the 2024 range gives
        // the picture something to show.
        dynamic_cast<CDateTimeMC*>(p->GetDlgItem(kAccBeginDateId))->SetDateText("2024-03-01");
        dynamic_cast<CDateTimeMC*>(p->GetDlgItem(kAccEndDateId))->SetDateText("2024-03-31");
        p->SendMessage(WM_COMMAND, kAccQueryId);
        RunUntilIdle();
        Picture(*m_pFrame, nCodePage == 936 ? "ledger-chs.png" : "ledger-eng.png");
    }
    GetLangTable().SetLanguage(437, FALSE);
}

TEST_P(OnHandViewTest, EachConnectionKeepsItsOwnStatement)
{
    Build().OnHand("A", "M1", "L1", 1).OnHand("B", "M2", "L1", 1);
    // Another station: its own connection with its own statement tables.
    CADODatabase other;
    ASSERT_TRUE(other.Open(Account().ConnectionString(), Account().User(), Account().Password()));
    ASSERT_TRUE(OpenStatementTables(other));
    // The designer's connection, without them, sees the account's table.
    CADODatabase designer;
    ASSERT_TRUE(
        designer.Open(Account().ConnectionString(), Account().User(), Account().Password()));

    ASSERT_NE(OpenLedger("A", "M1", "L1", "AllWP"), nullptr);
    // This row goes into the other connection's own table. If the two shared one, the next check
    // would find M2 beside M1.
    ASSERT_TRUE(other.Execute("INSERT INTO StkAccList(Code, MateCode, Lot, WP) "
                              "VALUES('B', 'M2', 'L1', 'AllWP')"));
    EXPECT_EQ(Column("SELECT MateCode FROM StkAccList"), Strings{"M1"});
    // -1 stands for a query that could not be opened, so a failure is never taken for an empty
    // table.
    auto count = [](CADODatabase& db)
    {
        RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS N FROM StkAccList", &db);
        const long n = pSet ? static_cast<long>(GetFieldDouble(pSet, "N")) : -1;
        CloseSet(pSet);
        return n;
    };
    EXPECT_EQ(count(other), 1);
    // Both stations have written by now and the account's own table is still empty, so neither
    // statement row reached it.
    EXPECT_EQ(count(designer), 0);
    // A second rebuild here leaves the other station's row alone.
    ASSERT_NE(OpenLedger("A", "M1", "L1", "AllWP"), nullptr);
    EXPECT_EQ(count(other), 1);

    // The print reads this connection's row.
    StoreBuiltInTemplate("eng", "Single Stock Trans");
    auto* v = dynamic_cast<CStkAccList*>(m_pFrame->GetActiveView());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(PrintToPdf(*v, "ledger.pdf").size(), 1u);
    const std::string text = PdfText(m_files.File("ledger.pdf"));
    EXPECT_NE(text.find("Bolt"), std::string::npos) << text;
    // Nut is the name of M2, the material in the other station's row; a print made from that row
    // would show it.
    EXPECT_EQ(text.find("Nut"), std::string::npos) << text;
    other.Close();
    designer.Close();
}


TEST_P(OnHandViewTest, TheMaterialsOnHandGridEntersCellsBeforeTheStart)
{
    Build().OnHand("A", "M1", "L1", 3).OnHand("B", "M1", "L1", 4).OnHand("A", "M2", "L1", 9);
    Build().Lot("M1", "L1", 0, 2);
    // Makes the grid as a child of the main window for material M1. The link value must be set
    // before Requery, since the rows are chosen by it. The caller owns the grid and gives it to
    // drop.
    auto make = [this]()
    {
        auto* g = new CMateOnHandGrid;
        EXPECT_TRUE(g->Create(CRect(0, 0, 600, 300), m_pFrame, 204, nullptr,
                              WS_CHILD | WS_VISIBLE | WS_BORDER));
        // Editable as the material page leaves it before the start.
        g->SetReadOnly(FALSE);
        g->SetLinkValue(0, "M1");
        g->Requery();
        return g;
    };
    auto drop = [](CMateOnHandGrid* g)
    {
        // The window goes first, while the object that handles its messages still exists.
        g->DestroyWindow();
        delete g;
    };
    for (bool bPrices : {true, false})
    {
        SCOPED_TRACE(bPrices);
        Allow(8, 0, bPrices);
        CMateOnHandGrid* g = make();
        EXPECT_EQ(g->GetTitle(), "On Hand");
        Strings fields;
        for (int i = 0; i < g->GetFieldCount(); ++i)
            fields.push_back(g->GetFieldName(i).str());
        Strings expected{"ID", "MateCode", "Lot", "StockCode", "WP", "Qty", "OnHandBad",
                         "Price", "SubTotal"};
        // The two price columns are the last ones here, so keeping the first seven names removes
        // them.
        if (!bPrices) expected.resize(7);
        EXPECT_EQ(fields, expected);
        // One lot in two stocks: two rows.
        ASSERT_EQ(g->GetRowCount(), 2);
        if (bPrices)
        {
            // Row 1 is stock B's cell: 4 at a price of 2.
            EXPECT_EQ(g->GetCellTextByName(1, "SubTotal"), "8.00");
        }
        drop(g);
    }

    CMateOnHandGrid* g = make();
    // An empty lot and work procedure are stored as P01 and AllWP, under
    // the material. A quantity is never written: it would have no value.
    TypeLine(*g, {{"StockCode", "B"}, {"Qty", "5"}, {"OnHandBad", "2"}});
    EXPECT_TRUE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(Text("SELECT Lot FROM OnHand WHERE StockCode='B' AND MateCode='M1' AND Qty=0 "
                   "AND OnHandBad=0"),
              "P01");
    EXPECT_EQ(Text("SELECT WP FROM OnHand WHERE StockCode='B' AND MateCode='M1' AND Qty=0"),
              "AllWP");
    EXPECT_EQ(Count("OnHand"), 4);
    // 3 + 4 from the two old cells and 0 from the new one; the typed 5 would have made it 12.
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='M1'"), 7);
    EXPECT_EQ(TakeBoxes(), Strings());

    // Reaching a quantity cell says once where opening stock is entered.
    g->Requery();
    // A quantity column is reached three times, yet only one message is expected.
    for (const char* pszField : {"Qty", "Lot", "OnHandBad", "Qty"})
        g->SetCurCell(0, g->GetFieldIndex(pszField));
    EXPECT_EQ(TakeBoxes(),
              Strings{"Opening stock is entered with its price on the Opening Stock page."});

    // A cell the material already has is refused, as is a lot of 13 bytes.
    g->Requery();
    // The codes are typed in lower case and the work procedure is left empty. The cell still
    // counts as the existing A, L1, AllWP, and the message repeats the codes as typed.
    TypeLine(*g, {{"StockCode", "a"}, {"Lot", "l1"}, {"Qty", "1"}});
    EXPECT_FALSE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(),
              Strings{"The stock a already holds lot l1 in work procedure AllWP for this "
                      "material!"});
    g->Requery();
    TypeLine(*g, {{"StockCode", "A"}, {"Lot", "ABCDEFGHIJKLM"}, {"Qty", "1"}});
    EXPECT_FALSE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), Strings{"The lot ABCDEFGHIJKLM is longer than 12 bytes!"});
    // A cell of a stock or work procedure the account does not hold.
    const struct
    {
        const char* pszStock;
        const char* pszWP;
        const char* pszBox;
    } unknown[] = {{"Z9", "", "Line 4: stock 'Z9' is not found!"},
                   {"A", "W9", "Line 4: work procedure 'W9' is not found!"}};
    for (const auto& u : unknown)
    {
        // A refused line stays in the grid, so it is dropped by reading the rows again before the
        // next one is typed.
        g->Requery();
        TypeLine(*g, {{"StockCode", u.pszStock}, {"Lot", "L5"}, {"WP", u.pszWP}});
        EXPECT_FALSE(g->SaveChanges(TRUE, FALSE));
        EXPECT_EQ(TakeBoxes(), Strings{u.pszBox});
    }
    EXPECT_EQ(Count("OnHand"), 4);
    drop(g);

    // A page opened before the start writes nothing after it and keeps
    // what the user typed.
    g = make();
    // The state changes after the grid was opened and made editable, so the refusal depends on a
    // check made when saving.
    Exec("UPDATE UserInfo SET CurAccState=1");
    TypeLine(*g, {{"StockCode", "B"}, {"Lot", "L9"}});
    EXPECT_FALSE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), Strings{"The system is started, the on-hand rows can't be changed "
                                   "here!"});
    EXPECT_EQ(Count("OnHand"), 4);
    EXPECT_EQ(g->GetCellTextByName(g->GetRowCount() - 1, "Lot"), "L9");
    drop(g);
}

TEST_P(OnHandViewTest, TheMaterialsOnHandGridDeletesOnlyCellsWithoutStock)
{
    // The on-hand list's rule: a cell holding 0.01 or more, good or bad,
    // stays; one that rounds to nothing goes.
    Build()
        .OnHand("A", "M1", "L1", 3)
        .OnHand("B", "M1", "L1", 0)
        .OnHand("A", "M1", "L2", 0.004)
        .OnHand("B", "M1", "L2", 0)
        .OnHand("C", "M1", "L3", 0);
    // This cell has no good quantity and 1 bad, so the bad quantity alone must keep it.
    Exec("UPDATE OnHand SET OnHandBad=1 WHERE StockCode='B' AND Lot='L2'");
    auto* g = new CMateOnHandGrid;
    ASSERT_TRUE(g->Create(CRect(0, 0, 600, 300), m_pFrame, 204, nullptr,
                          WS_CHILD | WS_VISIBLE | WS_BORDER));
    g->SetReadOnly(FALSE);
    g->SetLinkValue(0, "M1");
    g->Requery();
    // A page puts stock into C/L3 after the grid was read.
    Exec("UPDATE OnHand SET Qty=5 WHERE StockCode='C'");
    const std::string kKept = "of this material, the row can't be deleted!";
    const struct
    {
        const char* pszStock;
        const char* pszLot;
        bool bDeleted;
    } cases[] = {{"A", "L1", false},
                 {"B", "L1", true},
                 {"A", "L2", true},
                 {"B", "L2", false},
                 {"C", "L3", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszStock) + "/" + c.pszLot);
        // The row is searched anew in each pass, because earlier deletes move the rows up.
        int nRow = -1;
        for (int n = 0; n < g->GetRowCount(); ++n)
            if (g->GetCellTextByName(n, "StockCode") == c.pszStock &&
                g->GetCellTextByName(n, "Lot") == c.pszLot)
                nRow = n;
        ASSERT_GE(nRow, 0);
        g->DeleteRow(nRow);
        // DeleteRow alone does not settle the outcome: the check and the delete come with
        // SaveChanges, which returns FALSE when the cell still holds stock.
        EXPECT_EQ(g->SaveChanges(TRUE, FALSE), c.bDeleted ? TRUE : FALSE);
        const Strings expected =
            c.bDeleted ? Strings()
                       : Strings{"The stock " + std::string(c.pszStock) + " still holds lot " +
                                 c.pszLot + " in work procedure AllWP " + kKept};
        EXPECT_EQ(TakeBoxes(), expected);
        EXPECT_EQ(Number(CString("SELECT COUNT(*) FROM OnHand WHERE StockCode='") + c.pszStock +
                         "' AND Lot='" + c.pszLot + "'"),
                  c.bDeleted ? 0 : 1);
        // Reading again brings a refused row back and forgets its pending delete, so the next case
        // starts from what the table holds.
        g->Requery();
    }
    // Of the five cells B/L1 and A/L2 are gone, and the three that hold stock remain.
    EXPECT_EQ(Count("OnHand"), 3);
    g->DestroyWindow();
    delete g;
}

} // namespace

FAB_BUSINESS_PROVIDERS(OnHandViewTest);
