// Checking and unchecking the stock page kinds in a random order keeps the
// books reconciled after every step, and a move inside the factory leaves
// the total stock value as it was.
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/GoodBadCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"
#include "posting/TakeMateCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <cmath>
#include <map>
#include <random>

namespace
{
struct CPageUnderTest
{
    const char* pszCode;
    CheckRoutine pfnRoutine;
    bool bInsideFactory; // a move inside the factory: the value stays
};

// Two bought materials R1 and R2, a half-finished H made of 2 R1, and a
// product P made of 1 H and 1 R2; stock A and B, workroom W, supplier S
// (also the outsourcer), customer C.
class StockPropertyTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET TakeMate_To_Produce=0, ProduceIn_To_Produce=0");
        Build()
            .Stock("A")
            .Stock("B")
            .Supp("S")
            .Cust("C")
            .Mate("R1", {.price = 3, .total = 300})
            .Mate("R2", {.price = 4, .total = 400})
            .Mate("H", {.price = 10, .total = 100})
            .Mate("P", {.price = 0})
            .Lot("R1", "L1", 300, 3)
            .Lot("R2", "L1", 400, 4)
            .Lot("H", "L1", 100, 10)
            .Lot("P", "L1", 0, 0)
            .OnHand("A", "R1", "L1", 100)
            .OnHand("A", "R2", "L1", 100)
            .OnHand("A", "H", "L1", 10)
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('H', 'R1', 2, 0, "
                 "'')")
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('P', 'H', 1, 0, "
                 "'')")
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('P', 'R2', 1, 0, "
                 "'')")
            // Opening stock of a lot nothing else touches.
            .StockPage("OS", {.typeCode = "2048", .inStock = "B"})
            .StockLine("OS", "R2", "L9", 5, 4)
            // Purchase receipt of 10 R1 at 3 against order PO.
            .PurcOrder("PO", {.checked = 1, .suppCode = "S"})
            .PurcLine("PO", "R1", 100, 3)
            .StockPage("PI", {.typeCode = "1", .inStock = "A"})
            .StockLine("PI", "R1", "L1", 10)
            .Row("UPDATE InOut SET PageCode='PO' WHERE Code='PI'")
            .Row("UPDATE InOutDtl SET TotalQty=10 WHERE InOutCode='PI'")
            // Delivery of 5 R2 against sale order SO, and a return of 2.
            .SaleOrder("SO", {.checked = 1, .custCode = "C"})
            .SaleLine("SO", "R2", 100, 9)
            .StockPage("SD", {.typeCode = "2", .outStock = "A"})
            .StockLine("SD", "R2", "L1", 5)
            .Row("UPDATE InOut SET PageCode='SO' WHERE Code='SD'")
            .SaleOrder("SR", {.checked = 1, .typeCode = "2", .custCode = "C"})
            .SaleLine("SR", "R2", 100, 9)
            .StockPage("RI", {.typeCode = "32", .inStock = "A"})
            .StockLine("RI", "R2", "L1", 2)
            .Row("UPDATE InOut SET PageCode='SR' WHERE Code='RI'")
            // Transfer, count and good/bad exchange.
            .StockPage("TR", {.typeCode = "4", .inStock = "B", .outStock = "A"})
            .StockLine("TR", "R1", "L1", 5)
            .StockPage("CT", {.typeCode = "8", .inStock = "A"})
            .StockLine("CT", "R2", "L1", 1)
            .StockPage("GB", {.typeCode = "16384", .inStock = "A"})
            .StockLine("GB", "R1", "L1", 2)
            // Material issue to the workroom and a return from it.
            .StockPage("TM", {.typeCode = "128", .inStock = "W", .outStock = "A"})
            .StockLine("TM", "H", "L1", 3)
            .StockLine("TM", "R2", "L1", 3)
            .StockPage("RM", {.typeCode = "256", .inStock = "A", .outStock = "W"})
            .StockLine("RM", "H", "L1", 1)
            // Finished goods: 3 P into A.
            .StockPage("FG", {.typeCode = "16", .inStock = "A", .outStock = "W"})
            .StockLine("FG", "P", "L1", 3)
            // Outsourcing order E: S makes 5 H from 10 R1 for 2 a unit.
            .ProduceOrder("E", {.checked = 1, .typeCode = "1", .suppCode = "S"})
            .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Lot, WP, Qty, Price) "
                 "VALUES('E', 'H', 'L1', 'AllWP', 5, 2)")
            .StockPage("EI", {.typeCode = "32768", .inStock = "S", .outStock = "A"})
            .StockLine("EI", "R1", "L1", 10)
            .Row("UPDATE InOut SET PageCode='E' WHERE Code='EI'")
            .StockPage("ER", {.typeCode = "65536", .inStock = "A", .outStock = "S"})
            .StockLine("ER", "H", "L1", 5)
            .Row("UPDATE InOut SET PageCode='E' WHERE Code='ER'");
    }
};

const CPageUnderTest kStockPages[] = {
    {"OS", CheckStockInit, false},     {"PI", CheckPurcIn, false},
    {"SD", CheckSaleOut, false},       {"RI", CheckSaleRetIn, false},
    {"TR", CheckInOut, true},          {"CT", CheckStockCheck, false},
    {"GB", CheckGoodBad, true},        {"TM", CheckTakeMate, false},
    {"RM", CheckReturnMate, false},    {"FG", CheckProduceIn, false},
    {"EI", CheckExtTakeMate, false},   {"ER", CheckExtProduceIn, false},
};

TEST_P(StockPropertyTest, RandomChecksAndUnchecksKeepTheBooks)
{
    ASSERT_TRUE(AccountReconciles(Conn()));
    const unsigned nSeed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
    std::mt19937 random(nSeed);
    std::uniform_int_distribution<size_t> pick(0, std::size(kStockPages) - 1);
    std::map<std::string, bool> checked;
    std::map<std::string, int> posted;
    for (int nStep = 0; nStep < 60; ++nStep)
    {
        const CPageUnderTest& page = kStockPages[pick(random)];
        const int nDirection = checked[page.pszCode] ? -1 : 1;
        SCOPED_TRACE(::testing::Message() << "step " << nStep << ": " << page.pszCode << " "
                                          << nDirection);
        const double dValueBefore = TotalStockValue(Conn());
        const int nResult = RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection);
        TakeBoxes();
        if (nResult == 1)
        {
            checked[page.pszCode] = nDirection == 1;
            ++posted[page.pszCode];
        }
        ASSERT_TRUE(AccountReconciles(Conn()));
        if (page.bInsideFactory)
        {
            ASSERT_NEAR(TotalStockValue(Conn()), dValueBefore, 0.005);
        }
    }
    // Every kind the sequence met was posted, not only refused.
    for (const CPageUnderTest& page : kStockPages)
    {
        if (checked.count(page.pszCode))
        {
            EXPECT_GT(posted[page.pszCode], 0) << page.pszCode;
        }
    }
}

// Outsourcing round trip: the materials issued and the goods received back
// change the stock's value by the charge alone.
TEST_P(StockPropertyTest, OutsourcingRoundTripChangesTheValueByTheChargeAlone)
{
    const double dBefore = TotalStockValue(Conn());
    ASSERT_EQ(RunInTransaction(CheckExtTakeMate, "InOut", "EI", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "ER", 1), 1);
    EXPECT_NEAR(TotalStockValue(Conn()) - dBefore, 10, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(StockPropertyTest);
} // namespace
