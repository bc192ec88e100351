// Every lot's value replayed from the pages that moved its goods: pages
// checked out of date order and unchecked reconcile, and a lot whose value
// is not what its pages brought in and took out is named, even when its
// material agrees with it.
#include "posting/PurcInCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/StockCountCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Material M, lot L1 empty; two purchase receipts of 10 at 6 (R1, dated
// the 15th) and at 9 (R2, dated the 10th) and a delivery of 4 (D1, dated
// the 12th). Lot L2 holds opening stock: 5 at 4 from the opening page OS.
class LotValueReplayTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("A")
            .Supp("S")
            .Cust("C")
            .Mate("M", {.price = 1})
            .Lot("M", "L1", 0, 1)
            .PurcOrder("P1", {.checked = 1, .suppCode = "S"})
            .PurcLine("P1", "M", 100, 6)
            .PurcOrder("P2", {.checked = 1, .suppCode = "S"})
            .PurcLine("P2", "M", 100, 9)
            .SaleOrder("SO", {.checked = 1, .custCode = "C"})
            .SaleLine("SO", "M", 100, 20)
            .StockPage("R1", {.date = "2004-01-15", .typeCode = "1", .inStock = "A"})
            .StockLine("R1", "M", "L1", 10)
            .Row("UPDATE InOut SET PageCode='P1' WHERE Code='R1'")
            .StockPage("R2", {.date = "2004-01-10", .typeCode = "1", .inStock = "A"})
            .StockLine("R2", "M", "L1", 10)
            .Row("UPDATE InOut SET PageCode='P2' WHERE Code='R2'")
            .Row("UPDATE InOutDtl SET TotalQty=10 WHERE InOutCode IN ('R1', 'R2')")
            .StockPage("D1", {.date = "2004-01-12", .typeCode = "2", .outStock = "A"})
            .StockLine("D1", "M", "L1", 4)
            .Row("UPDATE InOut SET PageCode='SO' WHERE Code='D1'")
            .StockPage("OS", {.date = "2004-01-01", .typeCode = "2048", .inStock = "A"})
            .StockLine("OS", "M", "L2", 5, 4)
            .StockPage("D2", {.date = "2004-01-16", .typeCode = "2", .outStock = "A"})
            .StockLine("D2", "M", "L2", 2)
            .Row("UPDATE InOut SET PageCode='SO' WHERE Code='D2'");
    }

    void Run(CheckRoutine pfnRoutine, const char* pszPage, int nDirection)
    {
        ASSERT_EQ(RunInTransaction(pfnRoutine, "InOut", pszPage, nDirection), 1)
            << pszPage << ::testing::PrintToString(TakeBoxes());
        EXPECT_TRUE(AccountReconciles(Conn())) << pszPage << " " << nDirection;
    }
};

// The average follows the order the pages were checked in, not their
// dates: R1 brings 10 at 6, D1 takes 4 at 6, R2 brings 10 at 9 (the
// average becomes 126 / 16 = 7.875) and D1's uncheck brings its 4 back at
// 7.875. Replayed by date (R2, D1, R1, then the uncheck) the lot would be
// worth 150, not 157.5.
TEST_P(LotValueReplayTest, PagesCheckedOutOfDateOrderReconcile)
{
    Run(CheckStockInit, "OS", 1);
    Run(CheckPurcIn, "R1", 1);
    Run(CheckSaleOut, "D1", 1);
    Run(CheckPurcIn, "R2", 1);
    Run(CheckSaleOut, "D1", -1);
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L1'"), 157.5);
    Run(CheckSaleOut, "D2", 1);
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L2'"), 12);
    // The first receipt taken back leaves 10 worth 97.5, which the
    // delivery takes from at 9.75.
    Run(CheckPurcIn, "R1", -1);
    Run(CheckSaleOut, "D1", 1);
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L1'"), 58.5);
}

// A value that is not what the pages brought in and took out, written to
// the lot and its material alike (as a posting rule gone wrong would): the
// material agrees with its lots, only the replay tells.
TEST_P(LotValueReplayTest, ValueThePagesDidNotMoveIsNamed)
{
    Run(CheckStockInit, "OS", 1);
    Run(CheckPurcIn, "R1", 1);
    Run(CheckSaleOut, "D1", 1);
    Run(CheckSaleOut, "D2", 1);
    struct Case
    {
        const char* pszName;
        const char* pszLot;
        double dShift;
        const char* pszProblem;
    };
    const Case cases[] = {
        {"a purchase receipt that brought in half its cost", "L1", -30,
         "material M, lot L1: value 6 but the pages that moved its goods give 36"},
        {"a delivery that took its goods out at nothing", "L1", 24,
         "material M, lot L1: value 60 but the pages that moved its goods give 36"},
        {"opening stock worth more than its page says", "L2", 5,
         "material M, lot L2: value 17 but the pages that moved its goods give 12"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Conn()->BeginTrans();
        CString strSql;
        strSql.Format("UPDATE MateLot SET Total=Total+(%f) WHERE MateCode='M' AND Lot='%s'",
                      c.dShift, c.pszLot);
        Exec(strSql);
        strSql.Format("UPDATE Mate SET Total=Total+(%f) WHERE Code='M'", c.dShift);
        Exec(strSql);
        EXPECT_EQ(StockReconciliationProblems(Conn()), std::vector<std::string>{c.pszProblem});
        Conn()->RollbackTrans();
    }
}

FAB_BUSINESS_PROVIDERS(LotValueReplayTest);
} // namespace
