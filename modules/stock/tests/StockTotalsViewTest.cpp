// The on-hand total lists, each stock's journal over a chosen range and its
// period totals with the category reports, opened in the stand-in main
// window as the per-stock menus open them, and printed through their
// built-in templates.
#include "StockTest.h"

#include "common/LanguageTable.h"
#include "modules/stock/DateRangeDlg.h"
#include "modules/stock/OnHandTotalViews.h"
#include "modules/stock/OnHandTotals.h"
#include "modules/stock/PeriodCommands.h"
#include "modules/stock/StockTransViews.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "resources/stock/StockResource.h"
#include "testing/report_print/PdfText.h"
#include "ui/frames/NamedActions.h"

namespace
{

using Strings = std::vector<std::string>;

// Helpers that write rows straight into OnHand and StockInOutTrans, so a test sets exact
// quantities and dates without posting pages, and helpers that read a grid back as plain strings.
class StockTotalsViewTest : public StockTest
{
protected:
    // Without further arguments a row has no bad quantity and lies at AllWP, which the price test
    // uses for finished goods as against step goods at WP1 or WP2.
    void OnHandRow(const char* pszStock, const char* pszMate, const char* pszLot, double dQty,
                   double dBad = 0, const char* pszWP = "AllWP")
    {
        Build().Row("INSERT INTO OnHand(StockCode, MateCode, Lot, WP, Qty, OnHandBad) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    {pszStock, pszMate, pszLot, pszWP, dQty, dBad});
    }
    // Lot, page code, outgoing quantity and balance are the same in every row, so rows differ by
    // stock, material, date and incoming quantity; the tests tell them apart by that quantity.
    void JournalRow(const char* pszStock, const char* pszMate, const COleDateTime& date, double dIn)
    {
        Build().Row("INSERT INTO StockInOutTrans(StockCode, MateCode, Lot, InOutDate, InOutCode, "
                    "InportQty, OutportQty, Balance) VALUES(?, ?, 'P01', ?, 'X1', ?, 0, 0)",
                    {pszStock, pszMate, _variant_t::FromDate(date.m_dt), dIn});
    }
    // A view opened as the per-stock menus open it: the stock code as key
    // and type value.
    template <class T> T* OpenStock(const CRuntimeClass* pClass, LPCTSTR pszTitle, LPCTSTR pszCode)
    {
        // The cast gives null when the frame returns no view or one of another class, so callers
        // assert the result before they use it.
        auto* pView = dynamic_cast<T*>(m_pFrame->ActiveView(pClass, pszTitle, pszCode, 1));
        RunUntilIdle();
        return pView;
    }
    // Starts at nFirst so that a test can skip the fixed columns and compare just the ones made
    // per stock.
    static Strings Captions(CDLDBGrid& g, int nFirst)
    {
        Strings out;
        for (int i = nFirst; i < g.GetFieldCount(); ++i)
            out.push_back(g.GetFieldCaption(i).str());
        return out;
    }
    static Strings Fields(CDLDBGrid& g)
    {
        Strings out;
        for (int i = 0; i < g.GetFieldCount(); ++i)
            out.push_back(g.GetFieldName(i).str());
        return out;
    }
    static std::string Cell(CDLDBGrid& g, int nRow, const char* pszField)
    {
        // Looks the column up by field name, so the expected text does not depend on the column
        // order; the result is the formatted text, such as 8.00.
        return g.GetCellText(nRow, g.GetFieldIndex(pszField)).str();
    }
    // Midnight of the current day, so that adding a span of 15 hours 30 minutes gives exactly
    // 15:30 today.
    static COleDateTime Today()
    {
        const COleDateTime now = COleDateTime::GetCurrentTime();
        return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    }
};

TEST_P(StockTotalsViewTest, TheCrossTableAndTheTotalsShowAColumnPerStock)
{
    // The main window opens them by name.
    for (const char* pszClass : {"CAllStockView", "CTotalAllStockView", "CTotalStockView",
                                 "CInOutTransView", "CTransTotalView"})
        EXPECT_NE(CRuntimeClass::FromName(pszClass), nullptr) << pszClass;
    // The code S 2 has a space, which works as a column name only when quoted, and its empty name
    // shows what a caption becomes without one.
    Build().Stock("S1", "North Depot").Stock("S 2", "").Stock("S3", "South Yard");
    Build().Mate("M1", {.name = "Bolt"}).Mate("M2", {.name = "螺母"});
    // No on-hand yet: the table is made and the list opens empty.
    ASSERT_EQ(BuildOnHandTotal(), 1);
    auto* pEmpty = Open<CAllStockView>(RUNTIME_CLASS(CAllStockView));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetGrid()->GetRowCount(), 0);
    m_pFrame->CloseAllViews();
    RunUntilIdle();
    // Two stocks share lot L1 of M1 and must meet in one row, while L2 and M2 make rows of their
    // own: four on-hand rows become three.
    OnHandRow("S1", "M1", "L1", 5, 1);
    OnHandRow("S 2", "M1", "L1", 3);
    OnHandRow("S3", "M1", "L2", 2);
    OnHandRow("S3", "M2", "P01", 12.5);
    // The rows went straight into OnHand, so the total table has to be built again before the list
    // can show them.
    ASSERT_EQ(BuildOnHandTotal(), 1);
    auto* pCross = Open<CAllStockView>(RUNTIME_CLASS(CAllStockView));
    ASSERT_NE(pCross, nullptr);
    CDLDBGrid& g = *pCross->GetGrid();
    EXPECT_EQ(Fields(g),
              (Strings{"MateCode", "MateName", "MateScript", "MateUnit", "Custom1", "Custom2",
                       "Custom3", "Lot", "Total", "TotalBad", "S1", "S 2", "S3"}));
    // Ten fixed columns, numbered 0 to 9, come first, so the stock columns start at 10; this list
    // heads them with the stock codes.
    EXPECT_EQ(Captions(g, 10), (Strings{"S1", "S 2", "S3"}));
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(Cell(g, 0, "MateName"), "Bolt");
    // Lot L1 of M1 has 5 in S1 and 3 in S 2, which makes 8.00; the bad quantity of 1 is not taken
    // off.
    EXPECT_EQ(Cell(g, 0, "Total"), "8.00");
    EXPECT_EQ(Cell(g, 0, "S 2"), "3.00");
    EXPECT_EQ(g.GetTitle(), "OnHand All List");
    // The stock columns sort by their quoted names.
    g.SetSortState(g.GetFieldIndex("S3"), FALSE);
    RunUntilIdle();
    EXPECT_EQ(Cell(g, 0, "MateCode"), "M2");
    EXPECT_EQ(TakeBoxes(), Strings());

    ASSERT_EQ(BuildOnHandTotalAll(), 1);
    auto* pTotals = Open<CTotalAllStockView>(RUNTIME_CLASS(CTotalAllStockView));
    ASSERT_NE(pTotals, nullptr);
    CDLDBGrid& t = *pTotals->GetGrid();
    // Here the stock columns start at 9 and carry the stock names, so S 2, which has none, gets an
    // empty caption.
    EXPECT_EQ(Captions(t, 9), (Strings{"North Depot", "", "South Yard"}));
    // Lots are added up in this list, so M1 takes one row in place of two, and its 2.00 in S3
    // comes from lot L2.
    ASSERT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(Cell(t, 0, "S3"), "2.00");
    EXPECT_EQ(pTotals->OnRowDblClick(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());

    // Both print through their templates, which read the tables just built.
    StoreBuiltInTemplate("eng", "OnHand All List");
    StoreBuiltInTemplate("eng", "OnHand Total All List");
    EXPECT_EQ(PrintToPdf(*pTotals, "totals-all.pdf", ID_LIST_PRINT).size(), 1u);
    // The name of M2 is Chinese, so finding it also shows that such text survives the way through
    // the template into the PDF.
    EXPECT_NE(PdfText(m_files.File("totals-all.pdf")).find("螺母"), std::string::npos);
    auto* pCrossAgain = Open<CAllStockView>(RUNTIME_CLASS(CAllStockView));
    ASSERT_NE(pCrossAgain, nullptr);
    EXPECT_EQ(PrintToPdf(*pCrossAgain, "cross.pdf", ID_LIST_PRINT).size(), 1u);
    EXPECT_NE(PdfText(m_files.File("cross.pdf")).find("Bolt"), std::string::npos);
    EXPECT_EQ(TakeBoxes(), Strings());

    if (IsPostgres()) return; // the pictures do not depend on the provider
    m_pFrame->MoveWindow(0, 0, 1024, 500);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        auto* v = Open<CAllStockView>(RUNTIME_CLASS(CAllStockView));
        ASSERT_NE(v, nullptr);
        v->GetGrid()->SetColumnWidth(v->GetGrid()->GetFieldIndex("MateCode"), 60);
        Picture(*m_pFrame, nCodePage == 936 ? "onhand-cross-chs.png" : "onhand-cross-eng.png");
    }
    GetLangTable().SetLanguage(437, FALSE);
}

// Stock A holds M1's step goods (5 of L1 at WP1, step price 3.00; 3 of L2
// at WP2, step price 5.00) and 2 finished of L1 (4.00): worth 38.00, 3.80
// a unit, whatever the material's own price (2.00) says.
TEST_P(StockTotalsViewTest, OneStocksTotalsPerMaterialWithPricesByRight)
{
    Build().Stock("A", "North Depot").Stock("B", "South Yard");
    // The material price 2, the lot price 4 and the step prices 3 and 5 all differ, so a wrong
    // source shows in the sum: the ten units would be worth 20 at the material price and 40 at the
    // lot price, not 38.
    Build().Mate("M1", {.name = "Bolt", .price = 2}).Lot("M1", "L1", 0, 4).Lot("M1", "L2", 0, 4);
    Exec("UPDATE MateLot SET StepPrice=3 WHERE Lot='L1'");
    Exec("UPDATE MateLot SET StepPrice=5 WHERE Lot='L2'");
    OnHandRow("A", "M1", "L1", 5, 1, "WP1");
    OnHandRow("A", "M1", "L2", 3, 0, "WP2");
    OnHandRow("A", "M1", "L1", 2);
    // No material NOMATE is created, so this row shows that on-hand without a material record is
    // still listed, with an empty name.
    OnHandRow("A", "NOMATE", "P01", 4);
    // Belongs to the other stock; its 100 must reach neither the totals of A nor the printed page.
    OnHandRow("B", "M1", "L1", 100);
    StoreBuiltInTemplate("eng", "OnHand Total List");
    for (bool bPrices : {true, false})
    {
        SCOPED_TRACE(bPrices);
        Allow(8, 0, bPrices);
        // The view is opened anew on each pass, so its columns are made under the right just set.
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        auto* v =
            OpenStock<CTotalStockView>(RUNTIME_CLASS(CTotalStockView), "Total OnHand List", "A");
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        EXPECT_EQ(g.GetTitle(), "North Depot-On-hand Total List");
        const Strings withPrices{"StockCode",     "StockName", "MateCode", "MateName",
                                 "MateScript",    "MateUnit",  "Custom1",  "Custom2",
                                 "Custom3",       "TotalQty",  "Price",    "SubTotal",
                                 "TotalOnHandBad"};
        Strings expected = withPrices;
        // Price and SubTotal stand at 10 and 11, and erase leaves out its end position, so the
        // range from 10 to 12 removes exactly these two.
        if (!bPrices) expected.erase(expected.begin() + 10, expected.begin() + 12);
        EXPECT_EQ(Fields(g), expected);
        ASSERT_EQ(g.GetRowCount(), 2);
        EXPECT_EQ(Cell(g, 0, "MateCode"), "M1");
        // 5 and 3 of step goods and 2 finished make 10.00; the lots and work places of M1 fall
        // together in one row.
        EXPECT_EQ(Cell(g, 0, "TotalQty"), "10.00");
        EXPECT_EQ(Cell(g, 0, "TotalOnHandBad"), "1.00");
        EXPECT_EQ(Cell(g, 1, "MateCode"), "NOMATE");
        EXPECT_EQ(Cell(g, 1, "MateName"), "");
        if (bPrices)
        {
            // 5 x 3.00 + 3 x 5.00 + 2 x 4.00 = 38.00, and 38.00 / 10 = 3.80 as the average price.
            EXPECT_EQ(Cell(g, 0, "SubTotal"), "38.00");
            EXPECT_EQ(Cell(g, 0, "Price"), "3.80");
        }
        // Delete is never offered, a row selected and every right held.
        g.SelectRow(0, TRUE);
        EXPECT_FALSE(AfxIsCommandEnabled(v, ID_LIST_DELETE, FALSE));
        EXPECT_EQ(v->OnRowDblClick(), 1);
        CString strFilter, strName;
        v->GetReportFilter(strFilter);
        v->GetReportName(strName);
        EXPECT_EQ(strFilter, "Code='A'");
        EXPECT_EQ(strName, "OnHand Total List");
    }
    // Printed, the template lists stock A's rows alone.
    auto* v = OpenStock<CTotalStockView>(RUNTIME_CLASS(CTotalStockView), "Total OnHand List", "A");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(PrintToPdf(*v, "total.pdf", ID_LIST_PRINT).size(), 1u);
    const std::string text = PdfText(m_files.File("total.pdf"));
    EXPECT_NE(text.find("NOMATE"), std::string::npos) << text;
    EXPECT_EQ(text.find("100"), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(StockTotalsViewTest, TheDateDialogsRangesAndItsLayout)
{
    COleDateTime begin, end;
    // February of a leap year tests the computed month length; the time of day, 15:30, must drop
    // out of both ends.
    CDateRangeDlg::MonthOf(COleDateTime(2024, 2, 10, 15, 30, 0), begin, end);
    EXPECT_EQ(begin.Format("%Y-%m-%d %H:%M"), "2024-02-01 00:00");
    EXPECT_EQ(end.Format("%Y-%m-%d %H:%M"), "2024-02-29 00:00");
    // The last day of December must stay in its own year and not run on into January.
    CDateRangeDlg::MonthOf(COleDateTime(2023, 12, 31, 0, 0, 0), begin, end);
    EXPECT_EQ(end.Format("%Y-%m-%d"), "2023-12-31");
    CDateRangeDlg::YearOf(COleDateTime(2024, 7, 4, 9, 0, 0), begin, end);
    EXPECT_EQ(begin.Format("%Y-%m-%d %H:%M"), "2024-01-01 00:00");
    // The end of a range is midnight at the start of its last day, so a reader of the range has to
    // add that day to include it; the 23:59 row of the journal test depends on this.
    EXPECT_EQ(end.Format("%Y-%m-%d %H:%M"), "2024-12-31 00:00");

    struct Item
    {
        int nID;
        CRect rc; // dialog units: left, top, right, bottom
        const char* pszText;
    };
    // The two date fields have no fixed text to compare, so their text is null and only their
    // position is checked.
    const Item items[] = {{IDC_SELECT_DATE_BEGIN, {80, 20, 158, 33}, nullptr},
                          {IDC_SELECT_DATE_END, {80, 39, 158, 52}, nullptr},
                          {IDC_SELECT_DATE_CURMONTH, {7, 78, 54, 92}, "This &Month"},
                          {IDC_SELECT_DATE_CURYEAR, {58, 78, 100, 92}, "This &Year"},
                          {IDOK, {117, 78, 153, 92}, "&Select"},
                          {IDCANCEL, {158, 78, 194, 92}, "&Close"},
                          {IDC_SELECT_DATE_BEGIN_LABEL, {28, 22, 65, 30}, "&Begin Date"},
                          {IDC_SELECT_DATE_END_LABEL, {28, 41, 59, 49}, "&End Date"}};
    // Queued before the view is opened, because opening it shows the dialog and runs this function
    // on it. The items are captured by reference and live until the test ends.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CRect client, expected(0, 0, 201, 99);
            p->GetClientRect(&client);
            // Dialog units depend on the font of the dialog, so the expected rectangles are
            // converted by the dialog itself before they are compared in pixels.
            p->MapDialogRect(&expected);
            EXPECT_EQ(client.Size(), expected.Size());
            for (const Item& item : items)
            {
                SCOPED_TRACE(item.nID);
                CWnd* pItem = p->GetDlgItem(item.nID);
                // Inside the lambda a failed ASSERT leaves just the lambda; the test goes on after
                // the dialog.
                ASSERT_NE(pItem, nullptr);
                CRect rc, want = item.rc;
                pItem->GetWindowRect(&rc);
                // GetWindowRect gives screen coordinates, while the mapped rectangle is relative
                // to the client area, so the two meet only after this conversion.
                p->ScreenToClient(&rc);
                p->MapDialogRect(&want);
                EXPECT_EQ(rc, want);
                if (item.pszText)
                {
                    CString strText;
                    pItem->GetWindowText(strText);
                    EXPECT_EQ(strText, item.pszText);
                }
            }
        });
    auto* v = OpenStock<CInOutTransView>(RUNTIME_CLASS(CInOutTransView), "InOut Trans", "A");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_SELECT_DATE));
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Select Date");

    if (IsPostgres()) return; // the pictures do not depend on the provider
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        m_dialogs.Push(
            [&](CDialog* p)
            { Picture(*p, nCodePage == 936 ? "date-dialog-chs.png" : "date-dialog-eng.png"); });
        // The returned view is not needed; opening it is what brings up the dialog for the
        // picture.
        OpenStock<CInOutTransView>(RUNTIME_CLASS(CInOutTransView), "InOut Trans", "A");
    }
    GetLangTable().SetLanguage(437, FALSE);
}

TEST_P(StockTotalsViewTest, TheJournalOverTheChosenRange)
{
    Build().Stock("A", "North Depot").Stock("B", "South Yard").Mate("M1", {.name = "Bolt"});
    const COleDateTime today = Today();
    COleDateTime first, last;
    CDateRangeDlg::MonthOf(today, first, last);
    const COleDateTime before = first - COleDateTimeSpan(1, 0, 0, 0);
    const COleDateTime after = last + COleDateTimeSpan(1, 0, 0, 0);
    // The quantities are powers of two, so a sum tells exactly which rows were shown: 14 can only
    // be 2 + 4 + 8, the rows of the month.
    JournalRow("A", "M1", before, 1);
    JournalRow("A", "M1", first, 2);
    JournalRow("A", "M1", today + COleDateTimeSpan(0, 15, 30, 0), 4);
    // Late on the last day: a range that stopped at midnight of its end date would lose this row
    // and give 6 for the month, not 14.
    JournalRow("A", "M1", last + COleDateTimeSpan(0, 23, 59, 0), 8);
    JournalRow("A", "M1", after, 16);
    JournalRow("B", "M1", today, 32);
    auto inQty = [](CDLDBGrid& g)
    {
        double d = 0;
        for (int r = 0; r < g.GetRowCount(); ++r)
            d += std::atof(g.GetCellText(r, g.GetFieldIndex("InportQty")));
        return d;
    };

    struct Case
    {
        const char* pszName;
        std::function<void(CDialog*)> action;
        double dExpected;
    };
    const Case cases[] = {
        {"Close: the whole journal", [](CDialog* p) { ClickDialogItem(p, IDCANCEL); }, 31},
        {"Select untouched: today", [](CDialog* p) { ClickDialogItem(p, IDOK); }, 4},
        {"Cur Month, both ends inclusive",
         [](CDialog* p)
         {
             // SendMessage returns after the button has been handled, so the month is set in the
             // dialog before OK reads it.
             p->SendMessage(WM_COMMAND, IDC_SELECT_DATE_CURMONTH);
             ClickDialogItem(p, IDOK);
         },
         14},
        {"Cur Year",
         [](CDialog* p)
         {
             p->SendMessage(WM_COMMAND, IDC_SELECT_DATE_CURYEAR);
             ClickDialogItem(p, IDOK);
         },
         // The days before and after the month fall in the year unless the
         // month is January or December.
         (today.GetMonth() == 1 ? 0.0 : 1.0) + 14 + (today.GetMonth() == 12 ? 0 : 16)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // A list that is still open keeps its range and does not ask again, so it must be closed
        // for the next case to get its dialog.
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        m_dialogs.Push(c.action);
        auto* v = OpenStock<CInOutTransView>(RUNTIME_CLASS(CInOutTransView), "InOut Trans", "A");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(inQty(*v->GetGrid()), c.dExpected);
        EXPECT_EQ(v->GetGrid()->GetTitle(), "North Depot-Trans");
    }

    // The month stays with stock A's list while B's list opens and A's is
    // shown again, without asking again.
    m_pFrame->CloseAllViews();
    RunUntilIdle();
    // Taken by position: 2 is the current month and 0 is Close, so a change in the order of the
    // cases must be followed here.
    m_dialogs.Push(cases[2].action);
    auto* pA = OpenStock<CInOutTransView>(RUNTIME_CLASS(CInOutTransView), "InOut Trans", "A");
    ASSERT_NE(pA, nullptr);
    m_dialogs.Push(cases[0].action);
    auto* pB = OpenStock<CInOutTransView>(RUNTIME_CLASS(CInOutTransView), "InOut Trans", "B");
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(inQty(*pB->GetGrid()), 32);
    // The totals line adds the moves, not the running balances.
    CString strTotals;
    pB->GetGrid()->GetTotalText(strTotals);
    EXPECT_NE(strTotals.Find(TranslateText("In Qty") + ":"), -1) << strTotals;
    EXPECT_EQ(strTotals.Find(TranslateText("Balance") + ":"), -1) << strTotals;
    // Counting the dialogs before and after shows that going back to the list of A asks nothing;
    // the same pointer shows that it is the view opened before, not a new one.
    const size_t nAsked = m_dialogs.GetLog().size();
    EXPECT_EQ(OpenStock<CInOutTransView>(RUNTIME_CLASS(CInOutTransView), "InOut Trans", "A"), pA);
    EXPECT_EQ(m_dialogs.GetLog().size(), nAsked);
    EXPECT_EQ(inQty(*pA->GetGrid()), 14);
    pA->GetGrid()->SelectRow(0, TRUE);
    EXPECT_FALSE(AfxIsCommandEnabled(pA, ID_LIST_DELETE, FALSE));

    // Printed, the journal holds the stock's rows of the range.
    StoreBuiltInTemplate("eng", "StockInOut Trans List");
    CString strFilter;
    pA->GetReportFilter(strFilter);
    // The nine characters are the stock condition and the space after it; what follows depends on
    // the current date and is not compared.
    EXPECT_EQ(strFilter.Left(9), "Code='A' ");
    EXPECT_EQ(PrintToPdf(*pA, "journal.pdf", ID_LIST_PRINT).size(), 1u);
    const std::string text = PdfText(m_files.File("journal.pdf"));
    // 8.00 lies in the month, 16.00 on the day after it and 32.00 in stock B, so the three
    // together test the range and the stock in the printed filter.
    EXPECT_NE(text.find("8.00"), std::string::npos) << text;
    EXPECT_EQ(text.find("16.00"), std::string::npos) << text;
    EXPECT_EQ(text.find("32.00"), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(StockTotalsViewTest, PeriodTotalsAndTheCategoryReports)
{
    Exec("UPDATE UserInfo SET CurAccState=0, CurAccMonth=12, CurAccYear=2004, "
         "LastAccDayOfMonth=0");
    Build().Stock("A", "North Depot").Stock("B", "South Yard");
    Build()
        .Mate("P1", {.name = "Product", .typeCode = "1"})
        .Mate("H1", {.name = "Half", .typeCode = "3"})
        .Mate("R1", {.name = "Raw", .typeCode = "2"});
    // P1 lies at two work places, which the list has to add up in one row; H1 lies in stock B
    // alone and must not appear for A.
    OnHandRow("A", "P1", "L1", 5, 1, "WP1");
    OnHandRow("A", "P1", "L1", 3, 0, "WP2");
    OnHandRow("A", "R1", "P01", 7);
    OnHandRow("B", "H1", "P01", 9);
    // InQty copies Qty and the other counters are the same in each row, so a sum shows how many
    // rows went in: UseOther is 4 + 4 = 8.00 for the two rows of P1.
    Exec("UPDATE OnHand SET InQty=Qty, OutQty=1, UseQty=2, GenQty=3, UseOther=4");

    auto* v = OpenStock<CTransTotalView>(RUNTIME_CLASS(CTransTotalView), "Trans Total", "A");
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    EXPECT_EQ(g.GetTitle(), CString("North Depot-") + TranslateText("Trans Total"));
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(Cell(g, 0, "MateCode"), "P1");
    EXPECT_EQ(Cell(g, 0, "SumOfQty"), "8.00");
    EXPECT_EQ(Cell(g, 0, "SumOfInQty"), "8.00");
    EXPECT_EQ(Cell(g, 0, "SumOfOnHandBad"), "1.00");
    EXPECT_EQ(Cell(g, 0, "SumOfUseOther"), "8.00");
    EXPECT_EQ(v->OnRowDblClick(), 1);
    // Deleting a row would remove the material's on-hand in every stock.
    g.SelectRow(0, TRUE);
    EXPECT_FALSE(AfxIsCommandEnabled(v, ID_LIST_DELETE, FALSE));
    CString strFilter, strName;
    v->GetReportFilter(strFilter);
    v->GetReportName(strName);
    EXPECT_EQ(strFilter, "Code='A'");
    EXPECT_EQ(strName, "Trans Total");

    // Right after the month end the balance before is the balance and the
    // counters are 0.
    m_boxes.PushAnswer(IDYES);
    ASSERT_EQ(OnSysStart(), 1);
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    ASSERT_EQ(OnSysEndMonth(), 1);
    // Empties the recorded messages of the month end, so the later checks for no message see just
    // their own.
    TakeBoxes();
    // The list has been open since before the month end, so it must read its rows again; g still
    // refers to the grid of this same view.
    v->SendMessage(WM_COMMAND, ID_LIST_REFRESH);
    RunUntilIdle();
    ASSERT_EQ(g.GetRowCount(), 2);
    for (int r = 0; r < 2; ++r)
    {
        EXPECT_EQ(Cell(g, r, "SumOfBalQty"), Cell(g, r, "SumOfQty"));
        for (const char* pszCounter :
             {"SumOfInQty", "SumOfOutQty", "SumOfGenQty", "SumOfUseQty", "SumOfUseOther"})
            EXPECT_EQ(Cell(g, r, pszCounter), "0.00") << pszCounter;
    }

    // The context menu ends with the four reports.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    v->BuildContextMenu(&menu);
    const int n = menu.GetMenuItemCount();
    ASSERT_GE(n, 6);
    // The workroom report is looked for by position, next to last in the menu, so an entry added
    // after it would move this check.
    EXPECT_EQ(menu.GetMenuItemID(n - 2), ID_TRANS_WORKROOMMATE_TOTAL);
    CString strText;
    menu.GetMenuString(n - 2, strText, MF_BYPOSITION);
    EXPECT_EQ(strText, "Materials on Hand in Workrooms");

    // Each report previews its template; one the account lacks says so.
    for (const char* pszTitle :
         {"ProdTotal", "SemiProdTotal", "StockMateTotal", "WorkroomMateTotal"})
        StoreBuiltInTemplate("eng", pszTitle);
    for (UINT nID : {ID_TRANS_PROD_TOTAL, ID_TRANS_SEMIPROD_TOTAL, ID_TRANS_STOCKMATE_TOTAL,
                     ID_TRANS_WORKROOMMATE_TOTAL})
    {
        SCOPED_TRACE(nID);
        // The preview took the place of the list as active view, so the list is made active again
        // before the next command is sent to it.
        auto* pList =
            OpenStock<CTransTotalView>(RUNTIME_CLASS(CTransTotalView), "Trans Total", "A");
        ASSERT_NE(pList, nullptr);
        pList->SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), Strings());
        auto* pPreview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
        ASSERT_NE(pPreview, nullptr);
        EXPECT_GE(pPreview->GetPageCount(), 1u);
        m_pFrame->CloseActiveView();
        RunUntilIdle();
    }
    // The product report holds products alone, over all stocks.
    v = OpenStock<CTransTotalView>(RUNTIME_CLASS(CTransTotalView), "Trans Total", "A");
    ASSERT_NE(v, nullptr);
    const std::string path = m_files.File("prod.pdf");
    // The answer has to wait in the queue before printing starts, because PrintRptFile brings up
    // the print dialog itself.
    AnswerPrintDialog(m_dialogs, path);
    v->PrintRptFile("ProdTotal", FALSE);
    RunUntilIdle();
    const std::string text = PdfText(path);
    EXPECT_NE(text.find("P1"), std::string::npos) << text;
    // R1 is on hand in stock A, but its type code is 2 and not 1, so its absence comes from the
    // category and not from missing stock.
    EXPECT_EQ(text.find("R1"), std::string::npos) << text;

    // With its template gone, the command must end in exactly one message that names the report.
    Exec("DELETE FROM _vqys_ReportTemplateList WHERE Title='SemiProdTotal'");
    v = OpenStock<CTransTotalView>(RUNTIME_CLASS(CTransTotalView), "Trans Total", "A");
    v->SendMessage(WM_COMMAND, ID_TRANS_SEMIPROD_TOTAL);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), (Strings{"Report file SemiProdTotal not found."}));
}

} // namespace

// TEST_P only defines the tests; this line names the providers they run on, which is why the
// bodies ask IsPostgres.
FAB_BUSINESS_PROVIDERS(StockTotalsViewTest);
