// The sale due lists and their pending-rows tests: every kind of line in
// exactly the lists it belongs to, with date-only and timed ship dates at
// both edges of each day window on both providers; the recent list's days
// and title; prices by rights; a ship-date column on the order header does
// not make the conditions ambiguous; the lists write nothing and edit the
// order.
#include "SalePagesTest.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "modules/sales/SaleDlg.h"
#include "modules/sales/SaleDueLists.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

#include <set>
#include <tuple>

namespace
{

using Strings = std::vector<std::string>;

// The lists a line belongs to.
enum : unsigned
{
    // Each list has its own bit, so one line can belong to several: kOut | kAll is 9, and 0 means
    // no list at all.
    kOut = 1,
    kToday = 2,
    kRecent = 4,
    kAll = 8
};

// One order with a single line, and the lists expected to show it. AddLine turns it into rows; the
// tests compare nLists with what the lists and the pending-rows tests answer.
struct LineCase
{
    const char* pszCode; // the order's code, one line each
    int nShipDay;        // days from today
    const char* pszTime; // appended to the date ("" date only); null: no ship date
    // Goes to the order header. In the cases below just the value 1 reaches a day window; 0, -1
    // and 2 leave the line in the full list alone.
    int nChecked;
    // Type 1 is the one the lists show; the cases with 0, 2 and 4 are expected in no list, not
    // even the full one.
    const char* pszType;
    // True posts all 5 of the line's quantity, false posts 1 of 5, so a partly delivered line
    // still counts as due.
    bool bDelivered;
    unsigned nLists;
};

// With SaleOut_Recent_Days 2.
const LineCase kCases[] = {
    {"D-1", -1, "", 1, "1", false, kOut | kAll},
    {"T-1-END", -1, " 23:59:59", 1, "1", false, kOut | kAll},
    {"D0", 0, "", 1, "1", false, kToday | kAll},
    {"T0-START", 0, " 00:00:00", 1, "1", false, kToday | kAll},
    {"T0-END", 0, " 23:59:59", 1, "1", false, kToday | kAll},
    {"D1", 1, "", 1, "1", false, kRecent | kAll},
    {"T1-START", 1, " 00:00:00", 1, "1", false, kRecent | kAll},
    {"D2", 2, "", 1, "1", false, kRecent | kAll},
    {"T2-END", 2, " 23:59:59", 1, "1", false, kRecent | kAll},
    {"D3", 3, "", 1, "1", false, kAll},
    {"NO-DATE", 0, nullptr, 1, "1", false, kAll},
    {"DELIVERED", -1, "", 1, "1", true, kAll},
    {"UNCHECKED", -1, "", 0, "1", false, kAll},
    {"STOPPED", 0, "", -1, "1", false, kAll},
    {"FINISHED", 1, "", 2, "1", false, kAll},
    {"QUOTE", -1, "", 1, "0", false, 0},
    {"RETURN", 0, "", 1, "2", false, 0},
    {"STOCKUP", 1, "", 1, "4", false, 0},
};

class SaleDueListTest : public SalePagesTest
{
protected:
    void SetUp() override
    {
        SalePagesTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed start must
        // be caught before the account is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // With 2 the recent window runs from the start of tomorrow to the end of the day after:
        // T1-START and T2-END are in, D0 and D3 are out.
        Exec("UPDATE UserInfo SET SaleOut_Recent_Days=2");
    }
    void AddLine(const LineCase& c)
    {
        Build()
            .SaleOrder(c.pszCode, {.checked = c.nChecked, .typeCode = c.pszType, .custCode = "C1"})
            .SaleLine(c.pszCode, "M1", 5, 2, c.bDelivered ? 5 : 1);
        // An empty time and a null one differ: "" gives a quoted date alone, " 23:59:59" a quoted
        // date with that time, and null the bare word NULL, which stores no date.
        const CString strDate =
            c.pszTime ? "'" + DateTextFromToday(c.nShipDay) + c.pszTime + "'" : CString("NULL");
        Exec("UPDATE SaleDtl SET ShipDate=" + strDate + " WHERE SaleCode='" + c.pszCode + "'");
    }

    // Opens the list, reads it again from the account and returns its order codes. They come back
    // sorted through a set, so they can be compared with the expected codes whatever order the
    // list shows.
    Strings ListedCodes(const CRuntimeClass* pClass)
    {
        auto* pList = Open<CSaleDueListView>(pClass);
        EXPECT_NE(pList, nullptr);
        if (!pList) return {};
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        std::set<std::string> codes;
        for (int r = 0; r < g.GetRowCount(); ++r)
            codes.insert(g.GetCellTextByName(r, "SaleCode").str());
        return Strings(codes.begin(), codes.end());
    }
};

// Ties a list's class to its bit and to its pending-rows function. The full list has no such
// function, so its pointer is null and callers must check before calling.
struct ListMember
{
    const CRuntimeClass* pClass;
    unsigned nList;
    int (*pfnPending)();
};

const ListMember kMembers[] = {
    {RUNTIME_CLASS(CSaleDtlOutDateView), kOut, &CSaleDtlOutDateView::HasPendingRows},
    {RUNTIME_CLASS(CSaleDtlTodayView), kToday, &CSaleDtlTodayView::HasPendingRows},
    {RUNTIME_CLASS(CSaleDtlRecentDayView), kRecent, &CSaleDtlRecentDayView::HasPendingRows},
    {RUNTIME_CLASS(CSaleDtlView), kAll, nullptr},
};

TEST_P(SaleDueListTest, EachLineIsInExactlyTheListsItBelongsTo)
{
    // All the orders are stored before a list is opened, so each list has to pick its own from the
    // full mix.
    for (const LineCase& c : kCases)
        AddLine(c);
    for (const ListMember& m : kMembers)
    {
        SCOPED_TRACE(m.pClass->m_lpszClassName);
        std::set<std::string> expected;
        // For the overdue list this keeps D-1 and T-1-END, whose values of 9 contain bit 1.
        for (const LineCase& c : kCases)
            if (c.nLists & m.nList) expected.insert(c.pszCode);
        EXPECT_EQ(ListedCodes(m.pClass), Strings(expected.begin(), expected.end()));
        CloseAll();
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleDueListTest, EachPendingRowsTestAgreesWithItsListLineByLine)
{
    // An empty account reminds of nothing.
    for (const ListMember& m : kMembers)
    {
        if (m.pfnPending)
        {
            EXPECT_EQ(m.pfnPending(), 0) << m.pClass->m_lpszClassName;
        }
    }
    for (const LineCase& c : kCases)
    {
        SCOPED_TRACE(c.pszCode);
        // The account is emptied before each case, lines before their headers, so an answer of 1
        // can come from this one line only.
        Exec("DELETE FROM SaleDtl");
        Exec("DELETE FROM Sale");
        AddLine(c);
        for (const ListMember& m : kMembers)
        {
            if (m.pfnPending)
            {
                // D0, for example, must answer 0, 1 and 0 for the overdue, today and recent lists.
                EXPECT_EQ(m.pfnPending(), (c.nLists & m.nList) ? 1 : 0)
                    << m.pClass->m_lpszClassName;
            }
        }
    }
    // The reminders ask through the registered names.
    Exec("UPDATE SaleDtl SET ShipDate='" + DateTextFromToday(-3) + "'");
    // The loop leaves its last case behind, the stock-up order. Three days late, checked and
    // turned into type 1, it now belongs to the overdue list and to neither of the other windows.
    Exec("UPDATE Sale SET Checked=1, TypeCode='1'");
    EXPECT_EQ(CNamedActions::Run("CSaleDtlOutDateView::HasPendingRows"), 1);
    EXPECT_EQ(CNamedActions::Run("CSaleDtlTodayView::HasPendingRows"), 0);
    EXPECT_EQ(CNamedActions::Run("CSaleDtlRecentDayView::HasPendingRows"), 0);
    // A query that cannot run answers 0 and shows nothing.
    Connection::FailStatementAfter(1);
    // The same call has just answered 1 through its registered name, so the 0 comes from the
    // failed statement and not from an empty account.
    EXPECT_EQ(CSaleDtlOutDateView::HasPendingRows(), 0);
    // Turns the forced failure off again so that later statements run.
    Connection::FailStatementAfter(0);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleDueListTest, AShipDateOnTheOrderHeaderLeavesTheConditionsAsTheyWere)
{
    // The conditions name the line's date, so a header column of the same
    // name neither makes them ambiguous nor takes the line's place.
    Exec("ALTER TABLE Sale ADD ShipDate VARCHAR(20)");
    AddLine(kCases[0]); // due yesterday
    // The header says today while the line says yesterday. Were the header's date used, the
    // overdue test would answer 0 and the today test 1, the reverse of what is expected.
    Exec("UPDATE Sale SET ShipDate='" + DateTextFromToday(0) + "'");
    EXPECT_EQ(CSaleDtlOutDateView::HasPendingRows(), 1);
    EXPECT_EQ(CSaleDtlTodayView::HasPendingRows(), 0);
    EXPECT_EQ(ListedCodes(RUNTIME_CLASS(CSaleDtlOutDateView)), Strings{"D-1"});
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleDueListTest, WithoutRecentDaysTheRecentListIsEmptyAndSaysZero)
{
    // This line would be listed with the 2 days stored by SetUp, so an empty list is due to the
    // missing setting.
    AddLine(kCases[5]); // due tomorrow
    // Three ways to have no number of days: zero, NULL and no row at all. The delete comes last
    // because the updates need the row.
    for (const char* pszSetup :
         {"UPDATE UserInfo SET SaleOut_Recent_Days=0",
          "UPDATE UserInfo SET SaleOut_Recent_Days=NULL", "DELETE FROM UserInfo"})
    {
        SCOPED_TRACE(pszSetup);
        Exec(pszSetup);
        EXPECT_EQ(CSaleDtlRecentDayView::HasPendingRows(), 0);
        auto* pList = Open<CSaleDtlRecentDayView>(RUNTIME_CLASS(CSaleDtlRecentDayView));
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->GetDays(), 0);
        EXPECT_EQ(pList->GetGrid()->GetTitle(), "0 days Sale Out List");
        pList->GetGrid()->Requery();
        EXPECT_EQ(pList->GetGrid()->GetRowCount(), 0);
        CString strName;
        pList->GetReportName(strName);
        // The title carries the number of days, but the report name keeps the X, so one template
        // serves any number.
        EXPECT_EQ(strName, "X days Sale Out List");
        CloseAll();
    }
}

TEST_P(SaleDueListTest, PricesByRightsNothingWrittenAndEditOpensTheOrder)
{
    AddLine(kCases[0]);
    for (bool bPriceRight : {true, false})
    {
        SCOPED_TRACE(bPriceRight ? "with 23.2" : "without 23.2");
        Allow(23, 2, bPriceRight);
        for (const ListMember& m : kMembers)
        {
            auto* pList = Open<CSaleDueListView>(m.pClass);
            ASSERT_NE(pList, nullptr);
            CDLDBGrid& g = *pList->GetGrid();
            // The two fields that make the difference are Price and SubTotal. Without the right
            // they are absent from the grid, not merely hidden, so their index is negative.
            EXPECT_EQ(g.GetFieldCount(), bPriceRight ? 16 : 14);
            EXPECT_EQ(g.GetFieldIndex("Price") >= 0, bPriceRight);
            EXPECT_EQ(g.GetFieldIndex("SubTotal") >= 0, bPriceRight);
            CloseAll();
        }
    }
    auto* pList = Open<CSaleDueListView>(RUNTIME_CLASS(CSaleDtlOutDateView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 1);
    // Edit works on the current row, so one is made current before the commands are looked at.
    g.SetCurCell(0, 0);
    EXPECT_FALSE(AfxIsCommandEnabled(pList, ID_LIST_NEW, FALSE));
    EXPECT_FALSE(AfxIsCommandEnabled(pList, ID_LIST_DELETE, FALSE));
    EXPECT_TRUE(AfxIsCommandEnabled(pList, ID_LIST_EDIT, FALSE));
    // Sent directly although the command is disabled: the handler itself must also leave the line
    // in place.
    pList->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Count("SaleDtl"), 1);
    pList->SendMessage(WM_COMMAND, ID_LIST_EDIT);
    RunUntilIdle();
    auto* pEditor = dynamic_cast<CSaleDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->GetCode(), "D-1");
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(SaleDueListTest, PicturesOfTheRecentListInChineseAndEnglish)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    // Due tomorrow and the day after, so both lines fall within the 2 days and the picture has two
    // rows.
    AddLine(kCases[5]);
    AddLine(kCases[7]);
    for (const auto& [nCodePage, pszName, pszTitle] :
         {std::tuple{437, "sale-recent-list-eng.png", "2 days Sale Out List"},
          std::tuple{936, "sale-recent-list-chs.png", "2天内应出库清单"}})
    {
        // The language changes first and the list is then opened anew, so its title is made in
        // that language. The 2 in both titles is the number SetUp stored.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CloseAll();
        auto* pList = Open<CSaleDtlRecentDayView>(RUNTIME_CLASS(CSaleDtlRecentDayView));
        ASSERT_NE(pList, nullptr);
        CString strText;
        pList->GetWindowText(strText);
        EXPECT_EQ(strText, pszTitle);
        // The template keeps its English name in every language.
        CString strName;
        pList->GetReportName(strName);
        EXPECT_EQ(strName, "X days Sale Out List");
        Picture(pszName);
    }
    // The language outlives the test, so English is restored for the next one.
    GetLangTable().SetLanguage(437, FALSE);
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleDueListTest);
