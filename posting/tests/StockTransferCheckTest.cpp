// Stock transfers: both cells and their journal rows, the negative-stock
// rule on the issuing side, the round-trip and rollback properties, and the
// module ids of the stock pages.
#include "common/db/SqlExec.h"
#include "posting/CheckDispatch.h"
#include "posting/FixCheck.h"
#include "posting/GoodBadCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Fixture for one small transfer: page T1 moves 4 of M, lot L1, out of stock A, which holds 10,
// into stock B, which has no cell for it yet. Tests change these rows with SQL before posting, so
// expected figures such as 6 left in A follow from this setup.
class StockTransferCheckTest : public PostingTest
{
protected:
    // The skip test is needed because a skip raised in the base SetUp only ends that function;
    // without the return, the rows below would still be built.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("A")
            .Stock("B")
            .Mate("M")
            .OnHand("A", "M", "L1", 10)
            .StockPage("T1", {.typeCode = "4", .inStock = "B", .outStock = "A"})
            .StockLine("T1", "M", "L1", 4);
    }
    // Reads one column of the L1 cell at workplace AllWP only, so goods a test puts at another
    // workplace or in lot L2 don't show up here. Both arguments are pasted into the SQL text, so
    // pass plain literals.
    double Cell(const char* pszStock, const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='%s' AND MateCode='M' AND Lot='L1' "
                      "AND WP='AllWP'",
                      pszColumn, pszStock);
        return Number(strSql);
    }
    void DisallowNegative() { Exec("UPDATE UserInfo SET AllowNegativeOnHand=0"); }
};

TEST_P(StockTransferCheckTest, MovesGoodsAndWritesBothJournalRows)
{
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    EXPECT_EQ(Cell("B", "Qty"), 4);
    EXPECT_EQ(Cell("B", "InQty"), 4);
    EXPECT_EQ(Cell("B", "OnHandBad"), 0);
    EXPECT_EQ(Cell("A", "Qty"), 6);
    EXPECT_EQ(Cell("A", "OutQty"), 4);
    // Ordering by ID pins the writing order too: the receiving row comes before the issuing one.
    // Balance is the cell's quantity after the move, 0+4=4 for B and 10-4=6 for A, and both rows
    // name the same pair of stocks.
    EXPECT_EQ(
        Column("SELECT StockCode || ' ' || Notes || ' ' || CAST(InportQty AS int) || ' ' || "
               "CAST(OutportQty AS int) || ' ' || CAST(Balance AS int) || ' ' || "
               "InStockCode || ' ' || OutStockCode FROM StockInOutTrans ORDER BY ID"),
        (std::vector<std::string>{"B Check Stock Transfer 4 0 4 B A", "A Check Stock Transfer 0 4 6 B A"}));
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='T1'"), 1);

    // The uncheck returns the cells and OutQty to their old figures but adds journal rows instead
    // of deleting the check's, hence the look at the newest row.
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", -1), 1);
    EXPECT_EQ(Cell("B", "Qty"), 0);
    EXPECT_EQ(Cell("A", "Qty"), 10);
    EXPECT_EQ(Cell("A", "OutQty"), 0);
    EXPECT_EQ(Text("SELECT Notes FROM StockInOutTrans ORDER BY ID DESC"), "Uncheck Stock Transfer");
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='T1'"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockTransferCheckTest, BadQuantityMovesBetweenTheBadCells)
{
    Exec("UPDATE OnHand SET OnHandBad=2");
    Exec("UPDATE InOutDtl SET BadQty=2");
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    EXPECT_EQ(Cell("A", "OnHandBad"), 0);
    EXPECT_EQ(Cell("B", "OnHandBad"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockTransferCheckTest, IssuingCellIsLimitedWithoutNegativeStock)
{
    DisallowNegative();
    // The line always issues 4 good. 3 on hand is short; 10 good with 1 bad against 2 bad is short
    // on the bad side alone; 4 and 2 leave exactly zero and pass. A null pszBox marks the case
    // that must succeed. Keep the refusals first: they expect A's cell to be the only one, and a
    // successful check adds B's.
    struct Case
    {
        const char* pszName;
        double dQty, dBad; // the issuing cell
        double dLineBad;
        const char* pszBox;
    } cases[] = {
        {"good short", 3, 0, 0, "Not enough M on hand. Please check it."},
        {"bad short", 10, 1, 2, "Not enough M on hand. Please check it."},
        {"exactly enough", 4, 2, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CString strSql;
        strSql.Format("UPDATE OnHand SET Qty=%f, OnHandBad=%f WHERE StockCode='A'", c.dQty, c.dBad);
        ResetOpeningStock(strSql);
        strSql.Format("UPDATE InOutDtl SET BadQty=%f", c.dLineBad);
        Exec(strSql);
        const int nResult = RunInTransaction(CheckInOut, "InOut", "T1", 1);
        if (c.pszBox)
        {
            EXPECT_EQ(nResult, 0);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszBox});
            EXPECT_EQ(Count("OnHand"), 1); // the receiving cell was rolled back
        }
        else
        {
            EXPECT_EQ(nResult, 1);
            EXPECT_EQ(Cell("A", "Qty"), 0);
            // Leaves T1 unchecked again, since the steps after the loop check it once more.
            ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", -1), 1);
        }
    }

    // An issuing cell that arithmetic left a hair below the line holds it.
    Exec("UPDATE InOutDtl SET Qty=0.3, BadQty=0");
    // In doubles 0.7-0.4 is about 0.29999999999999993, just under the 0.3 the line issues. The
    // value is bound as a parameter because %f would write 0.300000 and lose the difference being
    // tested.
    Build().Row("UPDATE OnHand SET Qty=?, OnHandBad=0 WHERE StockCode='A'",
                {_variant_t(0.7 - 0.4)});
    ResetOpeningStock("DELETE FROM OnHand WHERE StockCode='B'");
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Cell("A", "Qty"), 0, 1e-9);
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", -1), 1);
    Exec("UPDATE InOutDtl SET Qty=4");

    // An uncheck whose goods left the receiving stock is not limited there;
    // a vanished cell of the issuing stock refuses it.
    ResetOpeningStock("UPDATE OnHand SET Qty=10, OnHandBad=0 WHERE StockCode='A'");
    Exec("UPDATE InOutDtl SET BadQty=0");
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    // B now holds 1, less than the 4 the uncheck takes back, while negative stock is still
    // disallowed. The message expected below is about the missing cell, not about too little on
    // hand, so B's shortage did not stop the uncheck.
    SetStockMeanwhile("B", "M", "L1", 1);
    Exec("DELETE FROM OnHand WHERE StockCode='A'");
    // A's journal rows go together with its cell, so that the reconciliation at the end doesn't
    // meet movements of a cell that is gone.
    Exec("DELETE FROM StockInOutTrans WHERE StockCode='A'");
    EXPECT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"There is no M in stock. Please check it."});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockTransferCheckTest, NegativeStockAllowedCreatesANegativeIssuingCell)
{
    // Relies on the account allowing negative stock unless DisallowNegative is called. With no
    // cell to issue from, A starts at 0 and ends at 0-4=-4.
    Exec("DELETE FROM OnHand");
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    EXPECT_EQ(Cell("A", "Qty"), -4);
    EXPECT_EQ(Cell("A", "OutQty"), 4);
    EXPECT_EQ(Cell("B", "Qty"), 4);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockTransferCheckTest, SameStockOnBothSides)
{
    // Receiving and issuing now hit the same cell: 10+4-4=10. The quantity nets out, but InQty,
    // OutQty and the two journal rows must still record both movements.
    Exec("UPDATE InOut SET InStock='A'");
    DisallowNegative();
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    EXPECT_EQ(Cell("A", "Qty"), 10);
    EXPECT_EQ(Cell("A", "InQty"), 4);
    EXPECT_EQ(Cell("A", "OutQty"), 4);
    EXPECT_EQ(Count("StockInOutTrans"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockTransferCheckTest, HeaderAndLineRefusals)
{
    // Each setup breaks the page in one way, except the first, which removes the lines and the
    // in-stock together to pin which complaint wins.
    struct Case
    {
        const char* pszName;
        std::vector<const char*> setup;
        const char* pszBox;
    } cases[] = {
        {"no lines before empty stocks",
         {"DELETE FROM InOutDtl", "UPDATE InOut SET InStock=''"},
         "Check failed!\nPage T1 has no lines."},
        {"no in-stock",
         {"UPDATE InOut SET InStock=''"},
         "Check failed!\nThe receiving warehouse of document T1 must not be empty."},
        {"no out-stock",
         {"UPDATE InOut SET OutStock=''"},
         "Check failed!\nThe issuing warehouse of document T1 must not be empty."},
        {"no lot",
         {"UPDATE InOutDtl SET Lot=''"},
         "The lot in the lines of document T1 must not be empty."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The outer transaction undoes each case's setup, so the next case starts from the intact
        // page.
        BeginTrans();
        for (const char* pszSql : c.setup)
            Exec(pszSql);
        EXPECT_EQ(ChangesOfRefusal(CheckInOut, "InOut", "T1", 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszBox});
        RollbackTrans();
    }
}

TEST_P(StockTransferCheckTest, RoundTripAndRollback)
{
    // The second line uses another lot and workplace, and both receiving cells exist beforehand,
    // so the check updates them instead of creating them. The 3 bad in each of A's cells cover the
    // 1 bad per line.
    Build()
        .OnHand("B", "M", "L1", 1)
        .OnHand("A", "M", "L2", 5, "WP1")
        .OnHand("B", "M", "L2", 0, "WP1")
        .StockLine("T1", "M", "L2", 2);
    Exec("UPDATE InOutDtl SET BadQty=1");
    Exec("UPDATE InOutDtl SET WP='WP1' WHERE Lot='L2'");
    Exec("UPDATE OnHand SET OnHandBad=3 WHERE StockCode='A'");
    CRoundTripExemptions ex;
    // Uncheck adds its own journal rows, so this table can't return to its former content and is
    // exempt from the comparison.
    ex.appendOnlyTables = {"StockInOutTrans"};
    ExpectRoundTrip(CheckInOut, "InOut", "T1", ex);
    // The journal writer reads the cell for the row's balance and takes a
    // failed read as 0.
    CRoundTripExemptions absorbed;
    absorbed.columns["StockInOutTrans"] = {"Balance"};
    // The lower bound guards against a walk that ends after a few statements and so proves little.
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckInOut, "InOut", "T1", 1, absorbed), 10);
    // The page has to be really checked before the rollback of an uncheck can be walked.
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckInOut, "InOut", "T1", -1, absorbed), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(StockTransferCheckTest);

// Compares routine pointers only, so a module id wired to the wrong routine fails here without any
// page being posted.
TEST(StockPageDispatchTest, ModuleIdsOfTheStockPages)
{
    EXPECT_EQ(GetCheckRoutine(26), CheckInOut);
    EXPECT_EQ(GetCheckRoutine(27), CheckStockCheck);
    EXPECT_EQ(GetCheckRoutine(44), CheckGoodBad);
    EXPECT_EQ(GetCheckRoutine(53), CheckSampleReturnIn);
    EXPECT_EQ(GetCheckRoutine(57), CheckFixIn);
    EXPECT_EQ(GetCheckRoutine(58), CheckFixOut);
}
} // namespace
