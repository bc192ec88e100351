// The receivable and payable statements of a partner: the four amounts and
// the journal rows for any range, what the partner combo's notices do, the
// read-only grid, the default header, and each connection's own row.
#include "FinanceTest.h"

#include "account/CreateMDB.h"
#include "common/DateText.h"
#include "common/business/Statement.h"
#include "common/db/ADODatabase.h"
#include "common/db/OpenSet.h"
#include "grid/DLLookupCombo.h"
#include "modules/finance/StatementViews.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

namespace
{

using Strings = std::vector<std::string>;

// What differs between the receivable and the payable statement, so that one test body can run
// over both. The tests join their SQL from these names.
struct StatementTwin
{
    const char* pszName;
    const CRuntimeClass* pView;
    const char* pszTitle;
    const char* pszJournal;
    const char* pszDate;
    const char* pszPartner;
    const char* pszWorkTable;
    const char* pszAction;
    const char* pszLayout;
};

// Two tests pick an entry by its place: the failure test takes [1], the two-connection test takes
// [0] and then names RevAccList outright in its SQL. Keep the receivable entry first.
const StatementTwin kTwins[] = {
    {"receivable", RUNTIME_CLASS(CRevAccList), "Cust Rev Trans", "RevAccTrans", "RevDate",
     "CustCode", "RevAccList", kCalcRevAccList, "Form_34"},
    {"payable", RUNTIME_CLASS(CPayAccList), "Supp Pay Trans", "PayAccTrans", "PayDate",
     "SuppCode", "PayAccList", kCalcPayAccList, "Form_36"},
};

// Both ends are rebuilt at midnight from year, month and day alone, which drops any time of day in
// the CTime values. The tests also use them as journal dates.
std::pair<COleDateTime, COleDateTime> ThisMonth()
{
    CTime first, last;
    GetThisMonthRange(first, last);
    return {COleDateTime(first.GetYear(), first.GetMonth(), first.GetDay(), 0, 0, 0),
            COleDateTime(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0)};
}

class StatementTest : public FinanceTest
{
protected:
    // The statement tables are opened on the application's own connection, since each connection
    // has its own. A and B exist both as customers and as suppliers, so the same codes serve both
    // twins.
    void SetUpAccount() override
    {
        FinanceTest::SetUpAccount();
        ASSERT_TRUE(OpenStatementTables(App().GetDatabase()));
        Build().Cust("A").Cust("B").Supp("A").Supp("B");
    }
    // Writes one journal row straight into the table. Balance is stored as the caller gives it and
    // is not worked out here, so a test can post balances that follow posting order instead of
    // date order.
    void Journal(const StatementTwin& t, const char* pszPartner, const COleDateTime& date,
                 double dIn, double dOut, double dBalance)
    {
        Build().Row(CString("INSERT INTO ") + t.pszJournal + "(" + t.pszDate + ", " +
                        t.pszPartner + ", InportQty, OutportQty, Balance) VALUES(?, ?, ?, ?, ?)",
                    {_variant_t::FromDate(date.m_dt), pszPartner, dIn, dOut, dBalance});
    }
    // Opens the statement as the customer or supplier list does: this
    // month's row written, the view opened on the partner, its computation
    // called with 0.
    CPartnerAccList* OpenStatement(const StatementTwin& t, const char* pszPartner)
    {
        const auto [first, last] = ThisMonth();
        const StatementTables tables = {t.pszJournal, t.pszDate, t.pszWorkTable};
        const StatementKey key[] = {{t.pszPartner, "Code", pszPartner}};
        EXPECT_TRUE(BuildStatement(tables, key, first, last));
        auto* v = dynamic_cast<CPartnerAccList*>(m_pFrame->ActiveView(t.pView, nullptr, pszPartner));
        // The ASSERT_ macros cannot be used in a function that returns a value, so null hands the
        // failure to the caller's ASSERT_NE.
        if (!v) return nullptr;
        NamedActionArgs args;
        args.pView = v;
        args.strCode = pszPartner;
        args.bHasCode = TRUE;
        EXPECT_EQ(CNamedActions::Run(t.pszAction, args), 1);
        RunUntilIdle();
        return v;
    }
    static CDLDBGrid* Grid(CWnd& v)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(kPartnerAccGridId));
    }
    // The texts come in the order before, in, out, after, which the expected lists follow. A
    // missing control gives an empty string, so the comparison fails instead of the test crashing.
    static Strings Amounts(CWnd& v)
    {
        Strings s;
        for (UINT nID : {kAccBalBeforeId, kAccInTotalId, kAccOutTotalId, kAccBalAfterId})
        {
            CString str;
            if (CWnd* p = v.GetDlgItem(nID)) p->GetWindowText(str);
            s.push_back(str.str());
        }
        return s;
    }
    static void SetDates(CWnd& v, const char* pszBegin, const char* pszEnd)
    {
        dynamic_cast<CDateTimeMC*>(v.GetDlgItem(kAccBeginDateId))->SetDateText(pszBegin);
        dynamic_cast<CDateTimeMC*>(v.GetDlgItem(kAccEndDateId))->SetDateText(pszEnd);
    }
    static void Query(CWnd& v)
    {
        v.SendMessage(WM_COMMAND, kAccQueryId);
        RunUntilIdle();
    }
};

// In each case the after amount is before plus in minus out, and the before amount is what the
// rows earlier than the begin date add up to. The shown texts, the grid's row count and the work
// table must agree.
TEST_P(StatementTest, QueryComputesTheFourAmountsAndListsTheRowsOfAnyRange)
{
    for (const StatementTwin& t : kTwins)
    {
        SCOPED_TRACE(t.pszName);
        // An opening of 250 in February, a purchase of 100 raising the
        // balance to 350, a payment of 80 at a time of day (270), a later
        // purchase of 30 (300); B's row in the range is not A's.
        Journal(t, "A", COleDateTime(2024, 2, 1, 0, 0, 0), 250, 0, 250);
        Journal(t, "A", COleDateTime(2024, 3, 1, 0, 0, 0), 100, 0, 350);
        // The time of day matters: a range that ends on 2024-03-10 must still take in this row of
        // 14:30, so the end date covers its whole day.
        Journal(t, "A", COleDateTime(2024, 3, 10, 14, 30, 0), 0, 80, 270);
        Journal(t, "A", COleDateTime(2024, 4, 2, 0, 0, 0), 30, 0, 300);
        Journal(t, "B", COleDateTime(2024, 3, 5, 0, 0, 0), 999, 0, 999);

        CPartnerAccList* v = OpenStatement(t, "A");
        ASSERT_NE(v, nullptr);
        CDLDBGrid* pGrid = Grid(*v);
        ASSERT_NE(pGrid, nullptr);
        // This month has no rows: it brings forward what A owes.
        EXPECT_EQ(Amounts(*v), (Strings{"300.00", "0.00", "0.00", "300.00"}));
        struct Case
        {
            const char* pszBegin;
            const char* pszEnd;
            int nRows;
            Strings amounts; // before, in, out, after
        };
        // First case: 250 stands before 1 March, then 100 in and 80 out give 250 + 100 - 80 = 270.
        // With the begin on 5 March the 100 moves into the before amount, 250 + 100 = 350. With no
        // begin date nothing comes before, so even the opening 250 counts as in. The last range
        // lies after the rows and only carries 300 forward.
        const Case cases[] = {
            {"2024-03-01", "2024-03-10", 2, {"250.00", "100.00", "80.00", "270.00"}},
            {"2024-03-05", "", 2, {"350.00", "30.00", "80.00", "300.00"}},
            {"", "2024-03-10", 3, {"0.00", "350.00", "80.00", "270.00"}},
            {"", "", 4, {"0.00", "380.00", "80.00", "300.00"}},
            {"2025-01-01", "2025-01-31", 0, {"300.00", "0.00", "0.00", "300.00"}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.pszBegin) + ".." + c.pszEnd);
            SetDates(*v, c.pszBegin, c.pszEnd);
            Query(*v);
            EXPECT_EQ(pGrid->GetRowCount(), c.nRows);
            EXPECT_EQ(Amounts(*v), c.amounts);
            // The work table's row holds the same, and the range saved.
            const CString strTable = t.pszWorkTable;
            EXPECT_EQ(Text("SELECT Code FROM " + strTable), "A");
            EXPECT_EQ(Number("SELECT BalAfter FROM " + strTable),
                      std::atof(c.amounts[3].c_str()));
            EXPECT_EQ(Number("SELECT InTotal FROM " + strTable), std::atof(c.amounts[1].c_str()));
        }
        EXPECT_EQ(Count(t.pszWorkTable), 1);
        EXPECT_EQ(TakeBoxes(), Strings());
        // SetUpAccount runs once for the test, not for each twin, so the partners are added again
        // after Reset for the next pass.
        CloseAll();
        Reset();
        Build().Cust("A").Cust("B").Supp("A").Supp("B");
    }
}

// Rows posted out of date order are listed by date, each with the balance
// the rows up to it in that order make.
TEST_P(StatementTest, TheGridListsTheRowsByDateWithTheirRunningBalance)
{
    for (const StatementTwin& t : kTwins)
    {
        SCOPED_TRACE(t.pszName);
        // Posted in this order the stored balances run 500, 0, 100, while by date the row of 10
        // March comes first. A grid that showed the stored Balance would fail the check below.
        Journal(t, "A", COleDateTime(2024, 3, 16, 0, 0, 0), 500, 0, 500);
        Journal(t, "A", COleDateTime(2024, 3, 16, 0, 0, 0), 0, 500, 0);
        Journal(t, "A", COleDateTime(2024, 3, 10, 0, 0, 0), 100, 0, 100);
        CPartnerAccList* v = OpenStatement(t, "A");
        ASSERT_NE(v, nullptr);
        CDLDBGrid* pGrid = Grid(*v);
        ASSERT_NE(pGrid, nullptr);
        SetDates(*v, "2024-03-11", "2024-03-31");
        Query(*v);
        // The row of 10 March was posted last but lies before the range, so its 100 is the before
        // amount: 100 + 500 - 500 = 100.
        EXPECT_EQ(Amounts(*v), (Strings{"100.00", "500.00", "500.00", "100.00"}));
        SetDates(*v, "", "");
        Query(*v);
        ASSERT_EQ(pGrid->GetRowCount(), 3);
        const int nBalance = pGrid->GetFieldIndex("RunBalance");
        const int nIn = pGrid->GetFieldIndex("InportQty");
        ASSERT_GE(nBalance, 0);
        Strings rows;
        for (int nRow = 0; nRow < 3; ++nRow)
            rows.push_back(std::string(pGrid->GetCellText(nRow, nIn).GetString()) + " " +
                           pGrid->GetCellText(nRow, nBalance).GetString());
        // Each entry is the in amount and the running balance: 0 + 100 = 100, 100 + 500 = 600, 600
        // - 500 = 100. The two rows of 16 March keep their posting order.
        EXPECT_EQ(rows, (Strings{"100.00 100.00", "500.00 600.00", "0.00 100.00"}));
        EXPECT_EQ(TakeBoxes(), Strings());
        CloseAll();
        Reset();
        Build().Cust("A").Cust("B").Supp("A").Supp("B");
    }
}

// The work table's row tells whether a computation ran: steps that must not compute are checked to
// leave its Code or InTotal alone.
TEST_P(StatementTest, ThePartnersNoticesTheOpenerAndTheReadOnlyGrid)
{
    const auto [first, last] = ThisMonth();
    for (const StatementTwin& t : kTwins)
    {
        SCOPED_TRACE(t.pszName);
        ASSERT_TRUE(CNamedActions::IsRegistered(t.pszAction));
        Journal(t, "A", first, 100, 0, 100);
        Journal(t, "B", first, 0, 40, -40);
        Journal(t, "B", last, 5, 0, -35);

        // The load's notice (1) and the opener's call (0) both compute with
        // the loaded dates: this month's.
        CPartnerAccList* v = OpenStatement(t, "A");
        ASSERT_NE(v, nullptr);
        CDLDBGrid* pGrid = Grid(*v);
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(Amounts(*v), (Strings{"0.00", "100.00", "0.00", "100.00"}));
        EXPECT_EQ(pGrid->GetRowCount(), 1);
        EXPECT_FALSE(pGrid->IsEditable());
        EXPECT_FALSE(pGrid->GetSubPageLink());

        // Picking B without Query: only the grid's link value follows.
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kPartnerAccComboId));
        ASSERT_NE(pCombo, nullptr);
        pCombo->SetCode("B");
        v->SendMessage(WM_LOOKUPCHANGED, kPartnerAccComboId, 0);
        RunUntilIdle();
        EXPECT_EQ(pGrid->GetLinkValue(0), "B");
        EXPECT_EQ(Amounts(*v), (Strings{"0.00", "100.00", "0.00", "100.00"}));
        EXPECT_EQ(pGrid->GetRowCount(), 1);
        EXPECT_EQ(Text(CString("SELECT Code FROM ") + t.pszWorkTable), "A");
        // A nonzero notice (as the load sends) computes B.
        v->SendMessage(WM_LOOKUPCHANGED, kPartnerAccComboId, 1);
        RunUntilIdle();
        // B's rows give 0 + 5 - 40 = -35: the after amount can be negative and keeps its sign.
        EXPECT_EQ(Amounts(*v), (Strings{"0.00", "5.00", "40.00", "-35.00"}));
        EXPECT_EQ(pGrid->GetRowCount(), 2);

        // SetLinkValue outside the list changes nothing.
        for (int n : {-1, 1})
        {
            pGrid->SetLinkValue(n, "X");
            EXPECT_EQ(pGrid->GetLinkValue(0), "B") << n;
        }

        // Query never writes the journal, and Cur Month / Cur Year fill the
        // pickers without computing.
        const long nJournal = Count(t.pszJournal);
        Query(*v);
        EXPECT_EQ(Count(t.pszJournal), nJournal);
        // 77 marks the row: B's computed InTotal is 5, so a 77 that survives the two buttons, and
        // later the call without a partner, shows that nothing was computed.
        Exec(CString("UPDATE ") + t.pszWorkTable + " SET InTotal=77");
        v->SendMessage(WM_COMMAND, kAccCurYearId);
        auto* pBegin = dynamic_cast<CDateTimeMC*>(v->GetDlgItem(kAccBeginDateId));
        auto* pEnd = dynamic_cast<CDateTimeMC*>(v->GetDlgItem(kAccEndDateId));
        EXPECT_EQ(pBegin->GetDateText(), first.Format("%Y") + "-01-01");
        EXPECT_EQ(pEnd->GetDateText(), first.Format("%Y") + "-12-31");
        v->SendMessage(WM_COMMAND, kAccCurMonthId);
        EXPECT_EQ(pBegin->GetDateText(), first.Format("%Y-%m-%d"));
        EXPECT_EQ(pEnd->GetDateText(), last.Format("%Y-%m-%d"));
        EXPECT_EQ(Number(CString("SELECT InTotal FROM ") + t.pszWorkTable), 77);

        // No partner: nothing computed.
        pCombo->SetCode("");
        v->CalcAccList(0);
        EXPECT_EQ(Number(CString("SELECT InTotal FROM ") + t.pszWorkTable), 77);
        EXPECT_EQ(TakeBoxes(), Strings());
        CloseAll();
    }
}

// Runs on the payable twin alone. The rule under test is that the screen and the work table's row
// agree: a failure before the row is written leaves both on A, a later one leaves both on B.
TEST_P(StatementTest, AFailedStatementIsToldAndTheShownAmountsMatchTheRow)
{
    const StatementTwin& t = kTwins[1];
    const auto [first, last] = ThisMonth();
    Journal(t, "A", first, 100, 0, 100);
    Journal(t, "B", first, 7, 0, 7);
    CPartnerAccList* v = OpenStatement(t, "A");
    ASSERT_NE(v, nullptr);
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kPartnerAccComboId));
    ASSERT_NE(pCombo, nullptr);
    const Strings shownA = {"0.00", "100.00", "0.00", "100.00"};
    const Strings shownB = {"0.00", "7.00", "0.00", "7.00"};
    // Each statement of the computation in turn fails (the journal read,
    // the row's update, the grid's reads): the user is told once, and the
    // shown amounts are those of the row, A's when the read or the update
    // failed.
    int nKeptA = 0;
    for (int k = 1; k <= 4; ++k)
    {
        SCOPED_TRACE(k);
        // Each round starts again from A's computed row, so that a row of B left by the round
        // before cannot pass for a result of this one.
        pCombo->SetCode("A");
        v->CalcAccList(0);
        ASSERT_EQ(Amounts(*v), shownA);
        pCombo->SetCode("B");
        Connection::FailStatementAfter(k);
        v->CalcAccList(0);
        RunUntilIdle();
        // Switched off before the checks, whose own reads are statements as well.
        Connection::FailStatementAfter(0);
        EXPECT_EQ(TakeBoxes().size(), 1u);
        const double dIn = Number(CString("SELECT InTotal FROM ") + t.pszWorkTable);
        // InTotal is 100 for A and 7 for B, so the row itself says which partner's amounts must be
        // on screen.
        EXPECT_EQ(Amounts(*v), dIn == 100 ? shownA : shownB);
        if (dIn == 100) ++nKeptA;
    }
    // Without this count the loop would also pass if each failure came only after B's row was
    // written.
    EXPECT_GE(nKeptA, 2);
}

// Opens each statement twice, with its stored layout rows and with none, and expects the same
// eleven controls both times. Overlap is checked only for the default layout.
TEST_P(StatementTest, TheHeaderFromTheStoredFormOrTheDefaultRuleWithoutOverlap)
{
    const UINT ids[] = {248, 260, 261, 255, 201, 258, 259, 256, 262, 263, 264};
    for (const StatementTwin& t : kTwins)
        for (bool bStored : {true, false})
        {
            SCOPED_TRACE(std::string(t.pszName) + (bStored ? " stored" : " default"));
            Exec(CString("DELETE FROM ") + t.pszLayout);
            if (bStored)
                for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
                    if (row.strTable == t.pszLayout) Exec(row.strInsert);
            CPartnerAccList* v = OpenStatement(t, "A");
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetDbObjectCount(), 11);
            for (UINT nID : ids)
                EXPECT_NE(v->GetDlgItem(nID), nullptr) << nID;
            if (!bStored)
            {
                CDbObject* pCombo = v->FindDbObjectByID(kPartnerAccComboId);
                ASSERT_NE(pCombo, nullptr);
                std::vector<std::pair<CRect, std::string>> rects;
                for (int i = 0; i < v->GetDbObjectCount(); ++i)
                {
                    CDbObject* pObj = v->GetDbObject(i);
                    for (CWnd* w : {pObj->GetCaptionWnd(), pObj->GetCtrlWnd()})
                        if (w && w->m_hWnd && w->IsWindowVisible())
                        {
                            CRect rc;
                            w->GetWindowRect(&rc);
                            rects.emplace_back(rc, pObj->Caption.str());
                        }
                }
                for (size_t a = 0; a < rects.size(); ++a)
                    for (size_t b = a + 1; b < rects.size(); ++b)
                    {
                        CRect both;
                        // IntersectRect returns zero when no area is shared: rectangles that run
                        // from 0 to 20 and from 20 to 40 only touch, and pass.
                        EXPECT_FALSE(both.IntersectRect(&rects[a].first, &rects[b].first))
                            << rects[a].second << " / " << rects[b].second << " "
                            << rects[a].first.top << "-" << rects[a].first.bottom << " "
                            << rects[b].first.top << "-" << rects[b].first.bottom;
                    }
            }
            CloseAll();
        }
}

// The statement table has the same name on both connections, but each must see its own row: A on
// the application's, B on the other.
TEST_P(StatementTest, TwoConnectionsComputingTwoPartnersEachKeepTheirOwn)
{
    const StatementTwin& t = kTwins[0];
    const auto [first, last] = ThisMonth();
    Journal(t, "A", first, 10, 0, 10);
    Journal(t, "B", first, 20, 0, 20);
    // Another station with its own statement tables.
    CADODatabase other;
    ASSERT_TRUE(other.Open(Account().ConnectionString(), Account().User(), Account().Password()));
    ASSERT_TRUE(OpenStatementTables(other));
    // Written by hand instead of computed; what counts is that it is still B and 20 after the
    // first connection has opened and queried A.
    ASSERT_TRUE(other.Execute("INSERT INTO RevAccList(Code, InTotal) VALUES('B', 20)"));

    CPartnerAccList* v = OpenStatement(t, "A");
    ASSERT_NE(v, nullptr);
    Query(*v);
    EXPECT_EQ(Column("SELECT Code FROM RevAccList"), Strings{"A"});
    RecordsetPtr pSet = OpenSet("SELECT Code, InTotal FROM RevAccList", &other);
    ASSERT_TRUE(pSet && !pSet->IsEOF());
    EXPECT_EQ(GetFieldString(pSet, "Code"), "B");
    EXPECT_EQ(GetFieldDouble(pSet, "InTotal"), 20);
    CloseSet(pSet);
    other.Close();
}

} // namespace

FAB_BUSINESS_PROVIDERS(StatementTest);
