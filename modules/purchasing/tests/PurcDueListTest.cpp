// The purchase due lists and their pending-rows tests: every kind of line
// in exactly the lists it belongs to, with date-only and timed ship dates
// at both edges of each day window on both providers; the recent list's
// days; prices by rights; the lists write nothing and edit the order.
#include "PurchasingTest.h"

#include "common/DateText.h"
#include "modules/purchasing/PurcDlg.h"
#include "modules/purchasing/PurcDueLists.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

#include <set>

namespace
{

using Strings = std::vector<std::string>;

// The lists a line belongs to.
enum : unsigned
{
    // The values are separate bits, so one line can belong to several lists: kOut | kAll is 1 + 8
    // = 9, and 9 & kToday is 0.
    kOut = 1,
    kToday = 2,
    kRecent = 4,
    kAll = 8
};

// One order with a single line, and the lists expected to show it. Both the list test and the
// pending-rows test read their expectations from these rows.
struct LineCase
{
    // Must be unique among the cases: AddLine finds the line by it and the list test compares by
    // it.
    const char* pszCode; // the order's code, one line each
    // Negative is overdue, 0 is today and positive is still to come.
    int nShipDay;        // days from today
    // The leading space is part of the text, since it is joined straight onto the date.
    const char* pszTime; // appended to the date ("" date only)
    // 1 is checked, 0 unchecked, 2 finished and -1 stopped; the day lists expect only 1.
    int nChecked;
    // "1" is an order, "0" an enquiry and "2" a return order; only orders belong to a due list.
    const char* pszType;
    // True when the whole quantity has come in, which takes the line out of the day lists but
    // leaves it in the full one.
    bool bReceived;
    // A sum of the bits above; 0 means the line must appear in none of the lists.
    unsigned nLists;
};

// With PurcIn_Recent_Days 1.
const LineCase kCases[] = {
    {"D-1", -1, "", 1, "1", false, kOut | kAll},
    {"T-1-END", -1, " 23:59:59", 1, "1", false, kOut | kAll},
    {"D0", 0, "", 1, "1", false, kToday | kAll},
    {"T0-START", 0, " 00:00:00", 1, "1", false, kToday | kAll},
    {"T0-END", 0, " 23:59:59", 1, "1", false, kToday | kAll},
    {"D1", 1, "", 1, "1", false, kRecent | kAll},
    {"T1-START", 1, " 00:00:00", 1, "1", false, kRecent | kAll},
    {"T1-END", 1, " 23:59:59", 1, "1", false, kRecent | kAll},
    {"D2", 2, "", 1, "1", false, kAll},
    {"RECEIVED", -1, "", 1, "1", true, kAll},
    {"UNCHECKED", -1, "", 0, "1", false, kAll},
    {"STOPPED", -1, "", -1, "1", false, kAll},
    {"FINISHED", -1, "", 2, "1", false, kAll},
    {"ENQUIRY", -1, "", 1, "0", false, 0},
    {"RETURN", -1, "", 1, "2", false, 0},
};

// Supplies one supplier, one material and a one-day recent window, and lets the tests add cases
// and read back which orders a list shows.
class PurcDueListTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // The base set-up can skip or fail the test without leaving this function, so building
        // data has to stop here by hand.
        if (IsSkipped() || HasFatalFailure()) return;
        Build().Supp("S1").Mate("M1", {.name = "Bolt"});
        // With one day, a line due tomorrow (D1) is recent while one due in two days (D2) is in
        // the full list only.
        Exec("UPDATE UserInfo SET PurcIn_Recent_Days=1");
    }

    void AddLine(const LineCase& c)
    {
        // The line orders 5 at price 2. A received case has all 5 in; any other has 1 in and 4
        // open, so a partly received line must still count as due.
        Build()
            .PurcOrder(c.pszCode, {.checked = c.nChecked, .typeCode = c.pszType, .suppCode = "S1"})
            .PurcLine(c.pszCode, "M1", 5, 2, c.bReceived ? 5 : 1);
        // The date is written as text so that both forms get tested: D0 stores the bare date,
        // T0-END the same day with 23:59:59 after it.
        Exec("UPDATE PurcDtl SET ShipDate='" + DateTextFromToday(c.nShipDay) + c.pszTime +
             "' WHERE PurcCode='" + c.pszCode + "'");
    }

    // Returns the codes sorted and without repeats, so a comparison does not depend on the order
    // of the rows.
    Strings ListedCodes(const CRuntimeClass* pClass)
    {
        auto* pList = Open<CPurcDueListView>(pClass);
        EXPECT_NE(pList, nullptr);
        // A plain return is used because an ASSERT macro returns no value and so works only in a
        // void function.
        if (!pList) return {};
        CDLDBGrid& g = *pList->GetGrid();
        g.Requery();
        std::set<std::string> codes;
        for (int r = 0; r < g.GetRowCount(); ++r)
            codes.insert(g.GetCellTextByName(r, "PurcCode").str());
        return Strings(codes.begin(), codes.end());
    }
};

struct ListMember
{
    const CRuntimeClass* pClass;
    unsigned nList;
    // Null for a list that has no pending-rows test; the caller must check before calling.
    int (*pfnPending)();
};

const ListMember kMembers[] = {
    {RUNTIME_CLASS(CPurcDtlOutDateView), kOut, &CPurcDtlOutDateView::HasPendingRows},
    {RUNTIME_CLASS(CPurcDtlTodayView), kToday, &CPurcDtlTodayView::HasPendingRows},
    {RUNTIME_CLASS(CPurcDtlRecentDayView), kRecent, &CPurcDtlRecentDayView::HasPendingRows},
    {RUNTIME_CLASS(CPurcDtlView), kAll, nullptr},
};

TEST_P(PurcDueListTest, EachLineIsInExactlyTheListsItBelongsTo)
{
    // All the cases are present at once, so each list has to pick its own lines out of the mix.
    // The recent list, for instance, must give D1, T1-START and T1-END, and the full list all but
    // ENQUIRY and RETURN.
    for (const LineCase& c : kCases)
        AddLine(c);
    for (const ListMember& m : kMembers)
    {
        SCOPED_TRACE(m.pClass->m_lpszClassName);
        std::set<std::string> expected;
        for (const LineCase& c : kCases)
            if (c.nLists & m.nList) expected.insert(c.pszCode);
        EXPECT_EQ(ListedCodes(m.pClass), Strings(expected.begin(), expected.end()));
        // The list is closed and the messages are run out before the next one opens, so two lists
        // are not open together.
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(PurcDueListTest, EachPendingRowsTestAgreesWithItsListLineByLine)
{
    for (const LineCase& c : kCases)
    {
        SCOPED_TRACE(c.pszCode);
        // The table is emptied for each case, so an answer of 1 can come only from the line just
        // added.
        Exec("DELETE FROM PurcDtl");
        Exec("DELETE FROM Purc");
        AddLine(c);
        for (const ListMember& m : kMembers)
            if (m.pfnPending)
            {
                // The mask gives the bit's own value, such as 4 for kRecent, so it is reduced to
                // the 1 or 0 the function answers.
                EXPECT_EQ(m.pfnPending(), (c.nLists & m.nList) ? 1 : 0)
                    << m.pClass->m_lpszClassName;
            }
    }
    // The reminders ask through the registered names.
    EXPECT_EQ(CNamedActions::Run("CPurcDtlOutDateView::HasPendingRows"), 0);
    // The last case, RETURN, is still in the tables, which is why the answer above was 0. These
    // two updates turn it into a checked order three days late with 4 of 5 open, so only the
    // overdue test may now say 1.
    Exec("UPDATE PurcDtl SET ShipDate='" + DateTextFromToday(-3) + "'");
    Exec("UPDATE Purc SET Checked=1, TypeCode='1'");
    EXPECT_EQ(CNamedActions::Run("CPurcDtlOutDateView::HasPendingRows"), 1);
    EXPECT_EQ(CNamedActions::Run("CPurcDtlTodayView::HasPendingRows"), 0);
    EXPECT_EQ(CNamedActions::Run("CPurcDtlRecentDayView::HasPendingRows"), 0);
    // A query that cannot run answers 0 and shows nothing.
    Connection::FailStatementAfter(1);
    EXPECT_EQ(CPurcDtlOutDateView::HasPendingRows(), 0);
    Connection::FailStatementAfter(0);
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(PurcDueListTest, WithoutRecentDaysTheRecentListIsEmptyAndSaysZero)
{
    // Taken by position, so new cases must not be put before it. With one recent day this line
    // would be listed, so an empty list here comes from the setting.
    AddLine(kCases[5]); // due tomorrow
    // A setting of 0 and a missing UserInfo row must both count as no recent days.
    for (const char* pszSetup : {"UPDATE UserInfo SET PurcIn_Recent_Days=0", "DELETE FROM UserInfo"})
    {
        SCOPED_TRACE(pszSetup);
        Exec(pszSetup);
        EXPECT_EQ(CPurcDtlRecentDayView::HasPendingRows(), 0);
        auto* pList = Open<CPurcDtlRecentDayView>(RUNTIME_CLASS(CPurcDtlRecentDayView));
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->GetDays(), 0);
        EXPECT_EQ(pList->GetGrid()->GetTitle(), "0 days Purchase In List");
        pList->GetGrid()->Requery();
        EXPECT_EQ(pList->GetGrid()->GetRowCount(), 0);
        CString strName;
        pList->GetReportName(strName);
        // The grid's title carries the number of days, while the report name keeps an X in its
        // place and so does not change with the setting.
        EXPECT_EQ(strName, "X days Purchase In List");
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

TEST_P(PurcDueListTest, PricesByRightsNothingWrittenAndEditOpensTheOrder)
{
    AddLine(kCases[0]);
    for (bool bPriceRight : {true, false})
    {
        SCOPED_TRACE(bPriceRight ? "with 21.2" : "without 21.2");
        Allow(21, 2, bPriceRight);
        for (const ListMember& m : kMembers)
        {
            auto* pList = Open<CPurcDueListView>(m.pClass);
            ASSERT_NE(pList, nullptr);
            CDLDBGrid& g = *pList->GetGrid();
            // The right accounts for two columns, 16 against 14, and SubTotal is one of them.
            EXPECT_EQ(g.GetFieldCount(), bPriceRight ? 16 : 14);
            EXPECT_EQ(g.GetFieldIndex("SubTotal") >= 0, bPriceRight);
            m_pFrame->CloseAllViews();
            RunUntilIdle();
        }
    }
    // The loop ended with the price right withdrawn, so the editing below also shows that opening
    // the order does not need it.
    auto* pList = Open<CPurcDueListView>(RUNTIME_CLASS(CPurcDtlOutDateView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 1);
    // Puts the cursor on the one row, so that the edit command has an order to open.
    g.SetCurCell(0, 0);
    EXPECT_FALSE(AfxIsCommandEnabled(pList, ID_LIST_NEW, FALSE));
    EXPECT_FALSE(AfxIsCommandEnabled(pList, ID_LIST_DELETE, FALSE));
    EXPECT_TRUE(AfxIsCommandEnabled(pList, ID_LIST_EDIT, FALSE));
    // Sent directly, past the greyed menu, to show that the command itself is refused; the line
    // must still be there afterwards.
    pList->SendMessage(WM_COMMAND, ID_LIST_DELETE);
    RunUntilIdle();
    EXPECT_EQ(Count("PurcDtl"), 1);
    pList->SendMessage(WM_COMMAND, ID_LIST_EDIT);
    RunUntilIdle();
    // The cast gives null for any other kind of view, so the check below also proves that the
    // order editor was opened and not another page.
    auto* pEditor = dynamic_cast<CPurcDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->GetCode(), "D-1");
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

// TEST_P bodies run only once they are instantiated with parameters, so this line has to follow
// the fixture and name it.
FAB_BUSINESS_PROVIDERS(PurcDueListTest);
