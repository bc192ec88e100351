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

#include <algorithm>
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
            // Purchase receipt of 10 R1 at 3 against order PO, and 5 more
            // into a lot that held nothing, whose value is all its
            // receipt's.
            .PurcOrder("PO", {.checked = 1, .suppCode = "S"})
            .PurcLine("PO", "R1", 100, 3)
            .StockPage("PI", {.typeCode = "1", .inStock = "A"})
            .StockLine("PI", "R1", "L1", 10)
            .StockLine("PI", "R1", "L2", 5)
            .Row("UPDATE InOut SET PageCode='PO' WHERE Code='PI'")
            .Row("UPDATE InOutDtl SET TotalQty=Qty WHERE InOutCode='PI'")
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

// Fixed seeds, each from the same account; a failure names its seed and step.
constexpr unsigned kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34};

TEST_P(StockPropertyTest, RandomChecksAndUnchecksKeepTheBooks)
{
    ASSERT_TRUE(AccountReconciles(Conn()));
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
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
            const int nResult =
                RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection);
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
        Conn()->RollbackTrans();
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

// A page of a routing and the pages it needs checked first: the material
// issue before any receipt, a transfer before the next step's receipt, a
// receipt before its return. A transfer may come before the receipt of
// the goods it takes on.
struct CRoutingPage
{
    const char* pszCode;
    CheckRoutine pfnRoutine;
    std::vector<const char*> needs;
};

// Q is made of R1 at K1 and R2 at K2 (order O2, 4 of them, one R1 too many
// issued and returned); Z of 2 R1 at
// Z1, nothing at Z2 and R2 at Z3 (order O3, 3 of them). Workroom W, stock
// A; negative on-hand allowed.
class RoutingPropertyTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=1, TakeMate_To_Produce=0, "
             "ProduceIn_To_Produce=0");
        Build()
            .Stock("A")
            .Stock("W")
            .Mate("R1", {.price = 3, .total = 300})
            .Mate("R2", {.price = 4.5, .total = 450})
            .Mate("Q", {.price = 0})
            .Mate("Z", {.price = 0})
            .Lot("R1", "L1", 300, 3)
            .Lot("R2", "L1", 450, 4.5)
            .Lot("Q", "L1", 0, 0)
            .Lot("Z", "L1", 0, 0)
            .OnHand("A", "R1", "L1", 100)
            .OnHand("A", "R2", "L1", 100);
        Bom("Q", "R1", 1, "K1");
        Bom("Q", "R2", 1, "K2");
        Bom("Z", "R1", 2, "Z1");
        Bom("Z", "R2", 1, "Z3");
        Order("O2", "Q", 4, {"K1", "K2"}, {{"R1", 5}, {"R2", 4}});
        Order("O3", "Z", 3, {"Z1", "Z2", "Z3"}, {{"R1", 6}, {"R2", 3}});
        Page("I2", "128", "W", "A", "O2", {{"R1", "AllWP", 5}, {"R2", "AllWP", 4}});
        Page("M2", "256", "A", "W", "O2", {{"R1", "AllWP", 1}});
        Page("A2", "16", "A", "W", "O2", {{"Q", "K1", 4}});
        Page("T2", "128", "W", "A", "O2", {{"Q", "K1", 4}});
        Page("B2", "16", "A", "W", "O2", {{"Q", "AllWP", 4}});
        Page("P2", "512", "W", "A", "O2", {{"Q", "AllWP", 1}});
        Page("I3", "128", "W", "A", "O3", {{"R1", "AllWP", 6}, {"R2", "AllWP", 3}});
        Page("A3", "16", "A", "W", "O3", {{"Z", "Z1", 3}});
        Page("T3", "128", "W", "A", "O3", {{"Z", "Z1", 3}});
        Page("C3", "16", "A", "W", "O3", {{"Z", "Z2", 3}});
        Page("U3", "128", "W", "A", "O3", {{"Z", "Z2", 3}});
        Page("B3", "16", "A", "W", "O3", {{"Z", "AllWP", 3}});
    }
    void Bom(const char* pszProd, const char* pszMate, double dQty, const char* pszWP)
    {
        Build().Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES(?, ?, ?, 0, ?)",
                    {_variant_t(pszProd), _variant_t(pszMate), _variant_t(dQty),
                     _variant_t(pszWP)});
    }
    void Order(const char* pszCode, const char* pszProd, double dQty,
               const std::vector<const char*>& steps,
               const std::vector<std::pair<const char*, double>>& rations)
    {
        Build()
            .ProduceOrder(pszCode, {.checked = 1})
            .ProduceOrderLine(pszCode, pszProd, dQty)
            .Row("UPDATE ProduceOrderDtl SET Lot='L1' WHERE ProduceOrderCode=?",
                 {_variant_t(pszCode)});
        for (const char* pszStep : steps)
            Build().Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, "
                        "ToProduceQty) VALUES(?, ?, 'L1', ?, ?)",
                        {_variant_t(pszCode), _variant_t(pszProd), _variant_t(pszStep),
                         _variant_t(dQty)});
        for (const auto& [pszMate, dRation] : rations)
            Build().Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES(?, ?, ?)",
                        {_variant_t(pszCode), _variant_t(pszMate), _variant_t(dRation)});
    }
    struct CLine
    {
        const char* pszMate;
        const char* pszWP;
        double dQty;
    };
    void Page(const char* pszCode, const char* pszKind, const char* pszIn, const char* pszOut,
              const char* pszOrder, const std::vector<CLine>& lines)
    {
        Build()
            .StockPage(pszCode, {.typeCode = pszKind, .inStock = pszIn, .outStock = pszOut})
            .Row("UPDATE InOut SET PageCode=? WHERE Code=?",
                 {_variant_t(pszOrder), _variant_t(pszCode)});
        for (const CLine& line : lines)
            Build().Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty) VALUES(?, ?, "
                        "'L1', ?, ?)",
                        {_variant_t(pszCode), _variant_t(line.pszMate), _variant_t(line.pszWP),
                         _variant_t(line.dQty)});
    }
};

const std::vector<CRoutingPage> kRoutingPages = {
    {"I2", CheckTakeMate, {}},
    {"M2", CheckReturnMate, {"I2"}},
    {"A2", CheckProduceIn, {"I2"}},
    {"T2", CheckTakeMate, {}},
    {"B2", CheckProduceIn, {"T2", "I2"}},
    {"P2", CheckProduceRet, {"B2"}},
    {"I3", CheckTakeMate, {}},
    {"A3", CheckProduceIn, {"I3"}},
    {"T3", CheckTakeMate, {}},
    {"C3", CheckProduceIn, {"T3"}},
    {"U3", CheckTakeMate, {}},
    {"B3", CheckProduceIn, {"U3", "I3"}},
};

// The two- and three-step routings driven page by page in random order,
// transfers checked before or after the receipts they take from: the books
// reconcile after every step, and what the orders made is worth what went
// into them once everything is received.
TEST_P(RoutingPropertyTest, RandomStepsKeepTheBooksAndTheValue)
{
    ASSERT_TRUE(AccountReconciles(Conn()));
    const double dStart = TotalStockValue(Conn());
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, kRoutingPages.size() - 1);
        std::map<std::string, bool> checked;
        auto isChecked = [&](const char* pszCode) { return checked[pszCode]; };
        for (int nStep = 0; nStep < 80; ++nStep)
        {
            const CRoutingPage& page = kRoutingPages[pick(random)];
            const bool bCheck = !checked[page.pszCode];
            // A check waits for what it needs; an uncheck for the pages that
            // need it to go first.
            bool bMay = true;
            if (bCheck)
            {
                for (const char* pszNeed : page.needs)
                    bMay = bMay && isChecked(pszNeed);
            }
            else
            {
                for (const CRoutingPage& other : kRoutingPages)
                    for (const char* pszNeed : other.needs)
                        if (std::string(pszNeed) == page.pszCode && isChecked(other.pszCode))
                            bMay = false;
            }
            if (!bMay) continue;
            SCOPED_TRACE(::testing::Message() << "step " << nStep << ": " << page.pszCode << " "
                                              << (bCheck ? 1 : -1));
            const int nResult =
                RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, bCheck ? 1 : -1);
            const std::vector<std::string> boxes = TakeBoxes();
            // Only a step's receipt whose goods a transfer holds may refuse
            // its uncheck.
            if (nResult == 0 && !bCheck && page.pfnRoutine == CheckProduceIn)
            {
                ASSERT_EQ(boxes.size(), 1u);
                continue;
            }
            ASSERT_EQ(nResult, 1) << ::testing::PrintToString(boxes);
            checked[page.pszCode] = bCheck;
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        // Everything made and received, the surplus material returned and
        // no product: the stock is worth what it was.
        auto run = [&](const char* pszCode, int nDirection)
        {
            const auto& page = *std::find_if(kRoutingPages.begin(), kRoutingPages.end(),
                                             [&](const CRoutingPage& p)
                                             { return std::string(p.pszCode) == pszCode; });
            return RunInTransaction(page.pfnRoutine, "InOut", pszCode, nDirection);
        };
        if (checked["P2"])
        {
            ASSERT_EQ(run("P2", -1), 1);
        }
        for (const char* pszCode : {"I2", "M2", "A2", "T2", "B2", "I3", "A3", "T3", "C3", "U3", "B3"})
            if (!checked[pszCode])
            {
                ASSERT_EQ(run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
                checked[pszCode] = true;
            }
        EXPECT_NEAR(TotalStockValue(Conn()), dStart, 0.005);
        // 4 Q of 3 + 4.5 and 3 Z of 2 x 3 + 4.5.
        EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='Q'"), 30, 0.005);
        EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='Z'"), 31.5, 0.005);
        EXPECT_TRUE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
}

FAB_BUSINESS_PROVIDERS(RoutingPropertyTest);
} // namespace
