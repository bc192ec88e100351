// The receivable and payable due lists and their pending-rows tests: every
// kind of line in exactly the lists it belongs to, with date-only and timed
// due dates at the edges of each day window, on both providers; open
// amounts, checked state and side; the recent lists' days; the money
// columns by right; the lists write nothing.
#include "FinanceTest.h"

#include "common/DateText.h"
#include "modules/finance/FinanceDueLists.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

#include <set>

namespace
{

using Strings = std::vector<std::string>;

// Checks the six due lists and their pending-rows functions against one table of lines. Each case
// gives a due day counted from today, a checked state, a paid amount and a mask of the list kinds
// it must appear in, where 0 means none. AddLine writes a case twice, once for each side, and the
// tests compare what the lists show and what the functions answer with the mask. The last test
// covers titles, columns, refused commands and recent lists of zero days.
enum : unsigned
{
    kOut = 1,
    kToday = 2,
    kRecent = 4
};

struct LineCase
{
    const char* pszCode; // the page's code, one line each; P- or R- is put in front
    int nDueDay;         // days from today
    // A time starts with a space, since it is joined straight onto the date text. The 23:59:59
    // cases stand on the last second of a window: on day 2 still recent, on day -1 already
    // overdue.
    const char* pszTime; // appended to the date ("" date only)
    int nChecked;
    double dPayed; // of Qty at Price
    unsigned nLists;
    // The defaults make a line of 10 x 5 = 50. Paying 49.994 leaves 0.006, which rounds to a cent
    // and is open; 49.996 leaves 0.004 and counts as paid. TENTHS overrides both because 3 x 0.1
    // in doubles comes out slightly above 0.3, and that trace must not count as open.
    double dQty = 10;
    double dPrice = 5;
};

// With both recent settings at 2.
const LineCase kCases[] = {
    {"D-1", -1, "", 1, 0, kOut},
    {"T-1-END", -1, " 23:59:59", 1, 0, kOut},
    {"D0", 0, "", 1, 0, kToday},
    {"T0-NOON", 0, " 12:00:00", 1, 0, kToday},
    {"T0-END", 0, " 23:59:59", 1, 0, kToday},
    {"D1", 1, "", 1, 0, kRecent},
    {"D2", 2, "", 1, 0, kRecent},
    {"T2-END", 2, " 23:59:59", 1, 0, kRecent},
    {"D3", 3, "", 1, 0, 0},
    {"PAID", -1, "", 1, 50, 0},
    {"ALMOST", -1, "", 1, 49.99, kOut},
    // Open amounts are judged to the cent: below half a cent is paid.
    {"CENT-OPEN", -1, "", 1, 49.994, kOut},
    {"CENT-PAID", -1, "", 1, 49.996, 0},
    {"TENTHS", -1, "", 1, 0.3, 0, 3, 0.1},
    {"UNCHECKED", -1, "", 0, 0, 0},
    {"FINISHED", -1, "", 2, 0, 0},
    {"STOPPED", -1, "", -1, 0, 0},
};

struct ListMember
{
    const CRuntimeClass* pClass;
    bool bPayable;
    // A single bit, tested against the mask in LineCase::nLists.
    unsigned nList;
    // A static function, so it is asked without any list being open.
    int (*pfnPending)();
};

// The order matters: the last test picks the two recent lists by their indexes, 2 and 5.
const ListMember kMembers[] = {
    {RUNTIME_CLASS(CRevOutdateView), false, kOut, &CRevOutdateView::HasPendingRows},
    {RUNTIME_CLASS(CRevTodayView), false, kToday, &CRevTodayView::HasPendingRows},
    {RUNTIME_CLASS(CRevRecentView), false, kRecent, &CRevRecentView::HasPendingRows},
    {RUNTIME_CLASS(CPayOutdateView), true, kOut, &CPayOutdateView::HasPendingRows},
    {RUNTIME_CLASS(CPayTodayView), true, kToday, &CPayTodayView::HasPendingRows},
    {RUNTIME_CLASS(CPayRecentView), true, kRecent, &CPayRecentView::HasPendingRows},
};

class DueListTest : public FinanceTest
{
protected:
    void SetUpAccount() override
    {
        FinanceTest::SetUpAccount();
        Build().Cust("C1").Supp("S1").Mate("M1", {.name = "Bolt"});
        // Two days on both sides fix the edges used in the cases: a line due on day 2 is recent,
        // one due on day 3 is in no list.
        Exec("UPDATE UserInfo SET Rev_Recent_Days=2, Pay_Recent_Days=2");
    }
    // The case's line on a receipt page (type 1, P-) and on a delivery
    // page (type 2, R-).
    void AddLine(const LineCase& c)
    {
        for (const char* pszType : {"1", "2"})
        {
            const CString strCode = CString(*pszType == '1' ? "P-" : "R-") + c.pszCode;
            // Both pages name the customer and the supplier, so only the type code tells the sides
            // apart. A list that went by the partner would show codes with the wrong prefix.
            Build()
                .StockPage(strCode, {.checked = c.nChecked,
                                     .typeCode = pszType,
                                     .custCode = "C1",
                                     .suppCode = "S1"})
                .StockLine(strCode, "M1", "L1", c.dQty, c.dPrice);
            Exec("UPDATE InOut SET LastPayDate='" + DateTextFromToday(c.nDueDay) + c.pszTime +
                 "' WHERE Code='" + strCode + "'");
            Build().Row("UPDATE InOutDtl SET Payed=? WHERE InOutCode=?",
                        {_variant_t(c.dPayed), _variant_t(strCode.GetString())});
        }
    }
    void ClearLines()
    {
        Exec("DELETE FROM InOut");
        Exec("DELETE FROM InOutDtl");
    }
    CFinDueListView* OpenList(const CRuntimeClass* pClass)
    {
        // The title and the columns depend on settings and rights that the tests change between
        // openings, so each list is opened afresh.
        CloseAll();
        return Open<CFinDueListView>(pClass);
    }
    Strings ListedCodes(const CRuntimeClass* pClass)
    {
        CFinDueListView* pList = OpenList(pClass);
        EXPECT_NE(pList, nullptr);
        // ASSERT_NE returns without a value and cannot be used in a function that returns the
        // codes, hence the check and the explicit return.
        if (!pList) return {};
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        // The set sorts the codes, so the comparison does not depend on the order of the grid's
        // rows.
        std::set<std::string> codes;
        for (int r = 0; r < g.GetRowCount(); ++r)
            codes.insert(g.GetCellTextByName(r, "InOutCode").str());
        return Strings(codes.begin(), codes.end());
    }
};

TEST_P(DueListTest, EachLineIsInExactlyTheListsOfItsSideAndDay)
{
    for (const LineCase& c : kCases)
        AddLine(c);
    for (const ListMember& m : kMembers)
    {
        SCOPED_TRACE(m.pClass->m_lpszClassName);
        std::set<std::string> expected;
        // For example D1 carries only kRecent, so P-D1 is expected in CPayRecentView, R-D1 in
        // CRevRecentView and neither anywhere else.
        for (const LineCase& c : kCases)
            if (c.nLists & m.nList) expected.insert((m.bPayable ? "P-" : "R-") + std::string(c.pszCode));
        EXPECT_EQ(ListedCodes(m.pClass), Strings(expected.begin(), expected.end()));
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(DueListTest, EachPendingRowsTestAgreesWithItsList)
{
    EXPECT_TRUE(CNamedActions::IsRegistered("CRevOutdateView::HasPendingRows"));
    // With no lines written yet, each function must answer 0.
    for (const ListMember& m : kMembers)
        EXPECT_EQ(m.pfnPending(), 0) << m.pClass->m_lpszClassName;
    for (const LineCase& c : kCases)
    {
        SCOPED_TRACE(c.pszCode);
        // Each case stands alone in the tables; otherwise another pending line could give the 1
        // that this case should have given.
        ClearLines();
        AddLine(c);
        for (const ListMember& m : kMembers)
        {
            const int nExpected = (c.nLists & m.nList) ? 1 : 0;
            EXPECT_EQ(m.pfnPending(), nExpected) << m.pClass->m_lpszClassName;
            // The same answer must come through the registered name, which is the class name
            // followed by the function's.
            EXPECT_EQ(CNamedActions::Run(CString(m.pClass->m_lpszClassName) + "::HasPendingRows"),
                      nExpected)
                << m.pClass->m_lpszClassName;
        }
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(DueListTest, TitlesColumnsAndTheRecentDays)
{
    // Index 5 is D1. AddLine writes it on two pages, which is why two InOut rows are counted
    // further down.
    AddLine(kCases[5]); // due tomorrow
    struct Title
    {
        const CRuntimeClass* pClass;
        const char* pszTitle;
        // The report name keeps an X where the title shows the number of days, so it stays the
        // same whatever the setting.
        const char* pszReport;
    };
    const Title titles[] = {
        {RUNTIME_CLASS(CRevOutdateView), "Outdate Receivable List", "Outdate Receivable List"},
        {RUNTIME_CLASS(CRevTodayView), "Today Receivable List", "Today Receivable List"},
        {RUNTIME_CLASS(CRevRecentView), "2 days Receivable List", "X days Receivable List"},
        {RUNTIME_CLASS(CPayOutdateView), "Outdate Payable List", "Outdate Payable List"},
        {RUNTIME_CLASS(CPayTodayView), "Today Payable List", "Today Payable List"},
        {RUNTIME_CLASS(CPayRecentView), "2 days Payable List", "X days Payable List"},
    };
    for (bool bMoney : {true, false})
    {
        Allow(8, 0, bMoney);
        for (const Title& t : titles)
        {
            SCOPED_TRACE(std::string(t.pClass->m_lpszClassName) + (bMoney ? " money" : ""));
            CFinDueListView* pList = OpenList(t.pClass);
            ASSERT_NE(pList, nullptr);
            CDLDBGrid& g = *pList->GetGrid();
            EXPECT_EQ(g.GetTitle(), t.pszTitle);
            CString strName;
            pList->GetReportName(strName);
            EXPECT_EQ(strName, t.pszReport);
            // Three columns depend on the money right, NotPayed among them.
            EXPECT_EQ(g.GetFieldCount(), bMoney ? 14 : 11);
            EXPECT_EQ(g.GetFieldIndex("NotPayed") >= 0, bMoney);
            EXPECT_EQ(g.GetFieldName(0).Right(4), "Name");
            EXPECT_EQ(g.EditorClass, nullptr);
        }
    }
    // The loop ended with the money right taken away; the rest runs with it again.
    Allow(8, 0, true);

    // The lists write nothing.
    CFinDueListView* pList = OpenList(RUNTIME_CLASS(CRevRecentView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 1);
    g.SetCurCell(0, 0);
    EXPECT_FALSE(AfxIsCommandEnabled(pList, ID_LIST_NEW, FALSE));
    EXPECT_FALSE(AfxIsCommandEnabled(pList, ID_LIST_DELETE, FALSE));
    // The command is sent although it is disabled, to show that the list itself deletes nothing.
    pList->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Count("InOut"), 2);

    // N = 0, or no settings row: an empty recent list titled "0 days".
    for (const char* pszSetup :
         {"UPDATE UserInfo SET Rev_Recent_Days=0, Pay_Recent_Days=0", "DELETE FROM UserInfo"})
    {
        SCOPED_TRACE(pszSetup);
        Exec(pszSetup);
        // The line due tomorrow is still in the tables, so the lists are empty because of the zero
        // days and not for want of data.
        for (const ListMember& m : {kMembers[2], kMembers[5]})
        {
            EXPECT_EQ(m.pfnPending(), 0);
            CFinDueListView* p = OpenList(m.pClass);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetDays(), 0);
            EXPECT_EQ(p->GetGrid()->GetTitle(),
                      m.bPayable ? "0 days Payable List" : "0 days Receivable List");
            p->GetGrid()->Requery();
            EXPECT_EQ(p->GetGrid()->GetRowCount(), 0);
        }
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

// TEST_P only defines the test bodies; they run for the providers named through this line.
FAB_BUSINESS_PROVIDERS(DueListTest);
