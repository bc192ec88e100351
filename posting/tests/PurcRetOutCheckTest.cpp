// Purchase returns out of stock: the posting of a return line, cells going
// below zero, the refusals, and the round-trip and rollback properties.
#include "common/db/SqlExec.h"
#include "posting/PurcRetOutCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Posts purchase return page RO1 against one stock cell and compares the cell, the journals, the
// supplier balance and the lot cost with worked figures. SetUp builds the same data for each test,
// Check runs CheckPurcRetOut inside a transaction, and Cell reads one column of the cell back.
// Direction 1 checks the page and -1 unchecks it, so a test that checks twice must uncheck in
// between. Tests that post successfully end by reconciling the account, which catches a figure
// that moved without its journal row.
class PurcRetOutCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this test
        // the fixture would go on to build data for a skipped run.
        if (IsSkipped()) return;
        // Cell W1/M/L1 holds 10 good and 2 bad; the return order PR1 prices M
        // at 3; page RO1 returns 4 good and 1 bad to S1 (balance 50, from
        // its opening page).
        Build()
            .Stock("W1")
            .Supp("S1", 50)
            .SuppOpening("S1", 50)
            .Mate("M", {.price = 2, .total = 20})
            .Lot("M", "L1", 20, 2)
            .OnHand("W1", "M", "L1", 10)
            .PurcOrder("PR1", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
            .PurcLine("PR1", "M", 4, 3)
            .StockPage("RO1", {.typeCode = "64", .outStock = "W1"})
            .StockLine("RO1", "M", "L1", 4)
            .Row("UPDATE OnHand SET OnHandBad=2")
            .Row("UPDATE InOut SET PageCode='PR1' WHERE Code='RO1'")
            .Row("UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='RO1'");
    }
    // Returns the routine's own result: 1 when the page was posted, 0 when it was refused.
    int Check(int nDirection)
    {
        return RunInTransaction(CheckPurcRetOut, "InOut", "RO1", nDirection);
    }
    // The column name is formatted straight into the SQL, so pass only literal column names.
    double Cell(const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='W1' AND MateCode='M' AND Lot='L1'",
                      pszColumn);
        return Number(strSql);
    }
};

// The 4 good pieces leave Qty (10 - 4 = 6) and the 1 bad piece leaves OnHandBad (2 - 1 = 1). Only
// the good ones are charged, at the order's price: 4 * 3 = 12, so the supplier's 50 becomes 38.
TEST_P(PurcRetOutCheckTest, CheckPostsTheLineAndUncheckGivesItBack)
{
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Cell("Qty"), 6);
    EXPECT_EQ(Cell("OutQty"), 4);
    EXPECT_EQ(Cell("OnHandBad"), 1);
    EXPECT_EQ(Number("SELECT OutportQty FROM StockInOutTrans WHERE InOutCode='RO1'"), 4);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 38);
    EXPECT_EQ(Number("SELECT Qty FROM PayAccTrans WHERE PageCode='RO1'"), 4);
    EXPECT_EQ(Number("SELECT Price FROM PayAccTrans WHERE PageCode='RO1'"), 3);
    // SetUp gives the page line no price; the 3 comes from the line of PR1. The supplier on the
    // page is likewise the order's.
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='RO1'"), 3);
    EXPECT_EQ(Number("SELECT OutportQty FROM PayAccTrans WHERE PageCode='RO1'"), 12);
    EXPECT_EQ(Number("SELECT Balance FROM PayAccTrans WHERE PageCode='RO1'"), 38);
    EXPECT_EQ(Text("SELECT Notes FROM PayAccTrans WHERE PageCode='RO1'"), "Check Return Out");
    // Goods leave the lot at its cost of 2, not at the return price: 20 - 4 * 2 = 12. That this
    // equals the 12 charged to the supplier is a coincidence of the figures.
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 12);
    EXPECT_EQ(Number("SELECT Total FROM Mate WHERE Code='M'"), 12);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RO1'"), 1);
    EXPECT_EQ(Text("SELECT SuppCode FROM InOut WHERE Code='RO1'"), "S1");
    EXPECT_EQ(Number("SELECT Checked FROM Purc WHERE Code='PR1'"), 1);

    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(Cell("OutQty"), 0);
    EXPECT_EQ(Cell("OnHandBad"), 2);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 50);
    // Unchecking adds a reversing row and keeps the first one, so the order by ID matters here.
    EXPECT_EQ(Column("SELECT OutportQty FROM PayAccTrans WHERE PageCode='RO1' ORDER BY ID"),
              (std::vector<std::string>{"12", "-12"}));
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 20);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RO1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(PurcRetOutCheckTest, CellsGoBelowZeroWithoutATest)
{
    ResetOpeningStock("UPDATE OnHand SET Qty=1");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Cell("Qty"), -3);
    // The page has to be unchecked before the second case can check it again.
    ASSERT_EQ(Check(-1), 1);
    ResetOpeningStock("DELETE FROM OnHand");
    ASSERT_EQ(Check(1), 1);
    // With no cell row left, the check creates one that starts from zero: 0 - 4 good and 0 - 1
    // bad.
    EXPECT_EQ(Cell("Qty"), -4);
    EXPECT_EQ(Cell("OutQty"), 4);
    EXPECT_EQ(Cell("OnHandBad"), -1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

struct PurcRetOutRefusal
{
    const char* pszName;
    // One or more statements separated by a semicolon and a space; that pair must not occur inside
    // a literal.
    const char* pszSetUp;
    const char* pszMessage;
};

// With PurcRetOut_To_PurcRet at 0 the empty return number passes the first test but still fails at
// the order, which is why that message shows empty brackets.
const PurcRetOutRefusal kPurcRetOutRefusals[] = {
    {"no stock", "UPDATE InOut SET OutStock=''",
     "Check failed!\nThe issuing warehouse of document RO1 must not be empty."},
    {"no return order", "UPDATE InOut SET PageCode=''",
     "Check failed!\nThe purchase return number of document RO1 must not be empty."},
    {"no return order, option clear",
     "UPDATE InOut SET PageCode=''; UPDATE UserInfo SET PurcRetOut_To_PurcRet=0",
     "The related purchase return () is not checked, so this page can't be checked."},
    {"order unchecked", "UPDATE Purc SET Checked=0",
     "The related purchase return (PR1) is not checked, so this page can't be checked."},
    {"empty lot", "UPDATE InOutDtl SET Lot=''",
     "The lot in the lines of document RO1 must not be empty."},
    {"no lines", "DELETE FROM InOutDtl", "Check failed!\nPage RO1 has no lines."},
};

TEST_P(PurcRetOutCheckTest, RefusalsLeaveTheAccountAsItWas)
{
    for (const PurcRetOutRefusal& refusal : kPurcRetOutRefusals)
    {
        SCOPED_TRACE(refusal.pszName);
        // Each case breaks the data inside its own transaction, so the next one starts again from
        // what SetUp built.
        BeginTrans();
        const std::string setUp = refusal.pszSetUp;
        for (size_t start = 0; start < setUp.size();)
        {
            // For the last statement find returns npos and min cuts it to the length. In the
            // two-statement case the first ends at 28 and the next starts at 30.
            const size_t end = std::min(setUp.find("; ", start), setUp.size());
            Exec(setUp.substr(start, end - start).c_str());
            start = end + 2;
        }
        EXPECT_EQ(ChangesOfRefusal(CheckPurcRetOut, "InOut", "RO1", 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{refusal.pszMessage});
        RollbackTrans();
    }
    // Refused after the cell has been written: the caller's rollback undoes it.
    Exec("UPDATE PurcDtl SET MateCode='X'");
    // The broken order line was written outside the loop's transactions and stays, so this case
    // has to come last.
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"The purchase lines have no item with code M."});
}

TEST_P(PurcRetOutCheckTest, RoundTripAndRollback)
{
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "PayAccTrans"};
    // The check fills in these columns and the uncheck leaves them, so they may differ after a
    // round trip.
    ex.columns["InOut"] = {"SuppCode", "Total"};
    ex.columns["InOutDtl"] = {"Price"};
    ExpectRoundTrip(CheckPurcRetOut, "InOut", "RO1", ex);

    // Absorbed failures: the stock journal takes a cell it cannot read
    // (shown) as 0 for its balance. Rows inserted after a rolled-back
    // attempt take new identities on PostgreSQL.
    CRoundTripExemptions absorbed;
    absorbed.columns["StockInOutTrans"] = {"ID", "Balance"};
    absorbed.columns["PayAccTrans"] = {"ID"};
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckPurcRetOut, "InOut", "RO1", 1, absorbed), 8);
    // The uncheck direction needs a page that is really checked to start from.
    ASSERT_EQ(Check(1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckPurcRetOut, "InOut", "RO1", -1, absorbed), 8);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(PurcRetOutCheckTest);
} // namespace
