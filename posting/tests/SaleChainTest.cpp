// A sale walked from order to quick sale on goods the stock never held,
// then every page unchecked in reverse order: the lots' values come back
// with their goods, whichever page registered the lot on the way.
#include "common/db/SqlExec.h"
#include "posting/PurcOrderCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <string>
#include <vector>

namespace
{
// A page checked (or unchecked) by its routine; bAsks: its check asks
// whether to go on (a return beyond what was delivered), and Yes is given.
struct CChainStep
{
    CheckRoutine pfnRoutine;
    const char* pszTable;
    const char* pszCode;
    bool bAsks = false;
};

class SaleChainTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // Order SO1 of 4 G at 12.5 and 3 S at 30 for C1; G is kept in W1 and
        // S in W2, neither holds any, and no lot of them has a row. DO1
        // delivers 4 G, DO2 2 S and DO3 the last S. Return SR1 takes back 1
        // G into W1 by RI1, return SR2 1 S into W1 by RI2; quick sale QS1
        // sells 2 G from W1 at 12.5. Return PR1 sends 1 G back to S1 by RO1.
        Build()
            .Stock("W1")
            .Stock("W2")
            .Cust("C1")
            .Supp("S1")
            .Mate("G", {.stockCode = "W1", .qtyDot = 0})
            .Mate("S", {.stockCode = "W2", .qtyDot = 0})
            .SaleOrder("SO1", {.custCode = "C1"})
            .SaleLine("SO1", "G", 4, 12.5)
            .SaleLine("SO1", "S", 3, 30)
            .StockPage("DO1", {.typeCode = "2", .outStock = "W1"})
            .StockLine("DO1", "G", "P01", 4)
            .StockPage("DO2", {.typeCode = "2", .outStock = "W2"})
            .StockLine("DO2", "S", "P01", 2)
            .StockPage("DO3", {.typeCode = "2", .outStock = "W2"})
            .StockLine("DO3", "S", "P01", 1)
            .Row("UPDATE InOut SET PageCode='SO1' WHERE TypeCode='2'")
            .SaleOrder("SR1", {.typeCode = "2", .custCode = "C1"})
            .SaleLine("SR1", "G", 1, 12.5)
            .SaleOrder("SR2", {.typeCode = "2", .custCode = "C1"})
            .SaleLine("SR2", "S", 1, 30)
            .StockPage("RI1", {.typeCode = "32", .inStock = "W1"})
            .StockLine("RI1", "G", "P01", 1)
            .Row("UPDATE InOut SET PageCode='SR1' WHERE Code='RI1'")
            .StockPage("RI2", {.typeCode = "32", .inStock = "W1"})
            .StockLine("RI2", "S", "P01", 1)
            .Row("UPDATE InOut SET PageCode='SR2' WHERE Code='RI2'")
            .StockPage("QS1", {.typeCode = "4096", .custCode = "C1", .outStock = "W1"})
            .StockLine("QS1", "G", "P01", 2, 12.5)
            .PurcOrder("PR1", {.typeCode = "2", .suppCode = "S1"})
            .PurcLine("PR1", "G", 1, 3)
            .StockPage("RO1", {.typeCode = "64", .outStock = "W1"})
            .StockLine("RO1", "G", "P01", 1)
            .Row("UPDATE InOut SET PageCode='PR1' WHERE Code='RO1'")
            .Row("UPDATE UserInfo SET AllowNegativeOnHand=1, SaleOut_To_Sale=1, "
                 "SaleRetIn_To_SaleRet=1");
    }

    // Checks the pages in order, then unchecks them in reverse; the books
    // reconcile after each, and at the end no goods and no value are left.
    void CheckAndUncheck(const std::vector<CChainStep>& steps)
    {
        for (const CChainStep& step : steps)
        {
            SCOPED_TRACE(std::string("check ") + step.pszCode);
            if (step.bAsks) m_boxes.PushAnswer(IDYES);
            ASSERT_EQ(RunInTransaction(step.pfnRoutine, step.pszTable, step.pszCode, 1), 1);
            const std::vector<std::string> boxes = TakeBoxes();
            if (!step.bAsks)
            {
                EXPECT_EQ(boxes, std::vector<std::string>());
            }
            EXPECT_TRUE(AccountReconciles(Conn()));
        }
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        {
            SCOPED_TRACE(std::string("uncheck ") + it->pszCode);
            ASSERT_EQ(RunInTransaction(it->pfnRoutine, it->pszTable, it->pszCode, -1), 1);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
            EXPECT_TRUE(AccountReconciles(Conn()));
        }
        EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE Qty<>0"), 0);
        EXPECT_EQ(Number("SELECT COUNT(*) FROM MateLot WHERE Total<>0"), 0);
        EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Total<>0"), 0);
        EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 0);
        EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 0);
    }
};

// The order and its deliveries, the returns and the pages that take them
// in, the quick sale; then all unchecked, last first.
TEST_P(SaleChainTest, EveryPageUncheckedInReverseLeavesTheLotsAsTheyWere)
{
    CheckAndUncheck({{CheckSale, "Sale", "SO1"},
                     {CheckSaleOut, "InOut", "DO2"},
                     {CheckSaleOut, "InOut", "DO1"},
                     {CheckSaleOut, "InOut", "DO3"},
                     {CheckSaleReturn, "Sale", "SR1"},
                     {CheckSaleRetIn, "InOut", "RI1"},
                     {CheckSaleReturn, "Sale", "SR2"},
                     {CheckSaleRetIn, "InOut", "RI2"},
                     {CheckSaleQuick, "InOut", "QS1"}});
}

// Each page that takes goods out at the lot's cost, checked while the lot
// has no row, then a return registers the lot: the uncheck takes back
// what the check took, not the value of the goods at the row's cost.
TEST_P(SaleChainTest, AnOutPageOnALotWithoutARowTakesBackWhatItTook)
{
    const struct
    {
        const char* pszName;
        std::vector<CChainStep> steps;
    } cases[] = {
        {"quick sale",
         {{CheckSaleQuick, "InOut", "QS1"},
          {CheckSaleReturn, "Sale", "SR1", true},
          {CheckSaleRetIn, "InOut", "RI1"}}},
        {"purchase return",
         {{CheckPurcReturn, "Purc", "PR1", true},
          {CheckPurcRetOut, "InOut", "RO1"},
          {CheckSaleReturn, "Sale", "SR1", true},
          {CheckSaleRetIn, "InOut", "RI1"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CheckAndUncheck(c.steps);
        // The next case starts on lots without rows again.
        Exec("DELETE FROM MateLot");
    }
}

FAB_BUSINESS_PROVIDERS(SaleChainTest);
} // namespace
