// Outsourced goods into stock and returned: stock, journal, supplier
// charge, lot value from the materials issued for the order, order and plan
// progress, the refusals, and the round-trip and rollback properties.
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/TakeMateCheck.h"
#include "posting/ValueThroughProduction.h"
#include "common/business/StopExecute.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "posting/tests/ProductionFixtures.h"

#include <algorithm>

namespace
{
using Texts = std::vector<std::string>;

class ExtProduceGoodsCheckTest : public PostingTest
{
protected:
    // Outsourcing order E (checked, plan P, supplier X) making M in lot L at
    // processing price 2; M has no bill of materials, so its goods need no
    // issue first.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("S1")
            .Supp("X")
            .Mate("M", {.price = 0})
            .Mate("A", {.price = 3})
            .Mate("B", {.price = 4})
            .Lot("M", "L", 0, 0)
            .Row("INSERT INTO ProdRequest(SaleCode, MateCode) VALUES('S', 'M')");
        Production()
            .Plan("P")
            .PlanLine("P", "M", {.saleCode = "S", .qty = 100})
            .Order("E", {.typeCode = "1", .checked = 1, .poCode = "P", .supplier = "X"})
            .OrderLine("E", "M", {.saleCode = "S", .lot = "L", .qty = 100, .price = 2})
            .OrderLine("E", "M", {.saleCode = "S", .lot = "L", .wp = "W1", .qty = 100, .price = 1});
    }
    CProductionBuilder Production() { return CProductionBuilder(Build()); }
    int In(int nDirection)
    {
        return RunInTransaction(CheckExtProduceIn, "InOut", "G1", nDirection);
    }
    int Ret(int nDirection)
    {
        return RunInTransaction(CheckExtProduceRet, "InOut", "R1", nDirection);
    }
};

TEST_P(ExtProduceGoodsCheckTest, ReceiptChargesTheSupplierAndValuesTheLot)
{
    Production()
        .Page("G1", "65536", "S1", "X", "E")
        .PageLine("G1", "M", {.saleCode = "S", .lot = "L", .qty = 40, .badQty = 2});
    ASSERT_EQ(In(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1'"), 40);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand WHERE StockCode='S1'"), 40);
    EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand WHERE StockCode='S1'"), 2);
    EXPECT_EQ(Text("SELECT Notes FROM StockInOutTrans"), "Check Outsourced In");
    EXPECT_EQ(Number("SELECT InportQty FROM StockInOutTrans"), 40);
    EXPECT_EQ(Text("SELECT SuppCode FROM InOut WHERE Code='G1'"), "X");
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X'"), 80);
    EXPECT_EQ(Number("SELECT Qty * Price FROM PayAccTrans WHERE Qty=40 AND Price=2"), 80);
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans"), 80);
    EXPECT_EQ(Number("SELECT Balance FROM PayAccTrans"), 80);
    // Nothing was issued for E: the goods carry the charge alone.
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 80, 1e-6);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 2);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE WP='AllWP'"), 40);
    EXPECT_EQ(Number("SELECT InfactBad FROM ProduceOrderDtl WHERE WP='AllWP'"), 2);
    EXPECT_EQ(Number("SELECT FinishedGood FROM PODtl"), 40);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 40);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='E'"), 1);

    ASSERT_EQ(In(-1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1'"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X'"), 0);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 0, 1e-6);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE WP='AllWP'"), 0);
    EXPECT_EQ(Number("SELECT FinishedGood FROM PODtl"), 0);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 0);
    EXPECT_EQ(Text("SELECT SuppCode FROM InOut WHERE Code='G1'"), "X");
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Stock worth 700 (100 of A at 3, 100 of B at 4); order F asks X to make 10
// of N from 2 A and 1 B each for a charge of 2 a unit. Issuing the
// materials takes their 100 out of the stock, and the goods come back worth
// what was issued plus the charge: 720, not 820.
// Two lines that differ only in their parent keep each its own charge: the
// check writes a line's price by the line's whole key.
TEST_P(ExtProduceGoodsCheckTest, LinesDifferingOnlyInParentKeepTheirOwnCharge)
{
    Production().OrderLine(
        "E", "M", {.saleCode = "S", .parentMateCode = "Q", .lot = "L", .qty = 10, .price = 3});
    Production()
        .Page("G1", "65536", "S1", "X", "E")
        .PageLine("G1", "M", {.saleCode = "S", .lot = "L", .qty = 10})
        .PageLine("G1", "M", {.saleCode = "S", .parentMateCode = "Q", .lot = "L", .qty = 10});
    ASSERT_EQ(In(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE ParentMateCode=''"), 2);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE ParentMateCode='Q'"), 3);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 50, 1e-6);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X'"), 50);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(In(-1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 0, 1e-6);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ExtProduceGoodsCheckTest, OutsourcingRoundTripAddsOnlyTheCharge)
{
    Build()
        .Mate("N", {.price = 0})
        .Lot("N", "LN", 0, 0)
        .Lot("A", "LA", 300, 3)
        .Lot("B", "LB", 400, 4)
        .OnHand("S1", "A", "LA", 100)
        .OnHand("S1", "B", "LB", 100)
        .Row("UPDATE Mate SET Total=300 WHERE Code='A'")
        .Row("UPDATE Mate SET Total=400 WHERE Code='B'");
    Production()
        .Bom("N", "A", 2, 0)
        .Bom("N", "B", 1, 0)
        .Order("F", {.typeCode = "1", .checked = 1, .supplier = "X"})
        .OrderLine("F", "N", {.lot = "LN", .qty = 10, .price = 2})
        .MaterialList("F", "A", 20)
        .MaterialList("F", "B", 10)
        .Page("I1", "32768", "X", "S1", "F")
        .PageLine("I1", "A", {.lot = "LA", .qty = 20})
        .PageLine("I1", "B", {.lot = "LB", .qty = 10})
        .Page("G2", "65536", "S1", "X", "F")
        .PageLine("G2", "N", {.lot = "LN", .qty = 4})
        .Page("G3", "65536", "S1", "X", "F")
        .PageLine("G3", "N", {.lot = "LN", .qty = 6});
    ASSERT_TRUE(AccountReconciles(Conn()));
    ASSERT_NEAR(TotalStockValue(Conn()), 700, 1e-6);

    ASSERT_EQ(RunInTransaction(CheckExtTakeMate, "InOut", "I1", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Total FROM Mate WHERE Code='A'"), 240, 1e-6);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='B'"), 360, 1e-6);
    EXPECT_NEAR(TotalStockValue(Conn()), 600, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Each receipt brings its share of the issued value: 10 a unit.
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G2", 1), 1);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='N'"), 48, 1e-6);
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G3", 1), 1);
    EXPECT_NEAR(Number("SELECT Total FROM Mate WHERE Code='N'"), 120, 1e-6);
    EXPECT_NEAR(TotalStockValue(Conn()), 720, 1e-6);
    EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='X'"), 20, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    EXPECT_NEAR(Number("SELECT MateValue FROM InOutDtl WHERE InOutCode='G2'"), 40, 1e-6);
    // A receipt whose stored material value says more than the issues
    // carried in: the reconciliation names the order.
    Exec("UPDATE InOutDtl SET MateValue=70 WHERE InOutCode='G3'");
    const std::vector<std::string> problems = StockReconciliationProblems(Conn());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "produce order F: its receipts brought in 110 but its takes carried in "
                        "only 100"),
              problems.end())
        << ::testing::PrintToString(problems);
    Exec("UPDATE InOutDtl SET MateValue=60 WHERE InOutCode='G3'");
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Unchecking gives every value back.
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G3", -1), 1);
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G2", -1), 1);
    ASSERT_EQ(RunInTransaction(CheckExtTakeMate, "InOut", "I1", -1), 1);
    EXPECT_NEAR(TotalStockValue(Conn()), 700, 1e-6);
    EXPECT_NEAR(Number("SELECT Total FROM Mate WHERE Code='N'"), 0, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Order K asks X for 10 of P made of 2 A each (A at 3.00), for a charge of
// 2 a unit; the material is sent and the goods come back in two batches.
class ExtBatchTest : public ExtProduceGoodsCheckTest
{
protected:
    void SetUp() override
    {
        ExtProduceGoodsCheckTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("P", {.price = 0})
            .Lot("P", "LP", 0, 0)
            .Lot("A", "LA", 120, 3)
            .OnHand("S1", "A", "LA", 40)
            .Row("UPDATE Mate SET Total=120 WHERE Code='A'");
        Production()
            .Bom("P", "A", 2, 0)
            .Order("K", {.typeCode = "1", .checked = 1, .supplier = "X"})
            .OrderLine("K", "P", {.lot = "LP", .qty = 10, .price = 2})
            .MaterialList("K", "A", 20);
        for (const char* pszCode : {"I1", "I2"})
            Production().Page(pszCode, "32768", "X", "S1", "K").PageLine(pszCode, "A",
                                                                         {.lot = "LA", .qty = 10});
        for (const char* pszCode : {"G1", "G2"})
            Production().Page(pszCode, "65536", "S1", "X", "K").PageLine(pszCode, "P",
                                                                         {.lot = "LP", .qty = 5});
    }
    int Run(const char* pszCode, int nDirection)
    {
        return RunInTransaction(pszCode[0] == 'I' ? CheckExtTakeMate : CheckExtProduceIn, "InOut",
                                pszCode, nDirection);
    }
    double LotValue(const char* pszMate)
    {
        return Number(CString("SELECT Total FROM MateLot WHERE MateCode='") + pszMate + "'");
    }
};

// Each receipt carries what was sent and not yet received, up to what its
// quantity needs, and keeps it on its line: the goods are worth 60 of
// material and 20 of charge, and each uncheck takes back what its check
// brought in, in any order. The material cannot come back while the goods
// hold its value, and comes back at what it left at.
TEST_P(ExtBatchTest, GoodsReceivedInBatchesCarryAllTheMaterialSent)
{
    for (const char* pszCode : {"I1", "G1", "I2", "G2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("P"), 80, 1e-6);
    EXPECT_NEAR(Number("SELECT MateValue FROM InOutDtl WHERE InOutCode='G1'"), 30, 1e-6);
    EXPECT_NEAR(Number("SELECT MateValue FROM InOutDtl WHERE InOutCode='G2'"), 30, 1e-6);
    EXPECT_NEAR(LotValue("A"), 60, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));

    EXPECT_EQ(Run("I1", -1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(I1): the finished-goods receipt G2 has brought the value of "
                                 "these goods in. Uncheck it first."});
    ASSERT_EQ(Run("G1", -1), 1);
    EXPECT_NEAR(LotValue("P"), 40, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run("G2", -1), 1);
    EXPECT_NEAR(LotValue("P"), 0, 1e-6);
    // The material's cost moved meanwhile; the issues give back what they
    // took.
    Exec("UPDATE MateLot SET Price=7 WHERE MateCode='A'");
    ASSERT_EQ(Run("I2", -1), 1);
    ASSERT_EQ(Run("I1", -1), 1);
    EXPECT_NEAR(LotValue("A"), 120, 1e-6);
    EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='X'"), 0, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Goods sent for before their material: refused with what is missing, as
// for own production.
TEST_P(ExtBatchTest, GoodsWaitForTheirMaterial)
{
    EXPECT_EQ(Run("G1", 1), 0);
    ASSERT_EQ(Run("I1", 1), 1);
    Exec("UPDATE InOutDtl SET Qty=10 WHERE InOutCode='G1'");
    EXPECT_EQ(Run("G1", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(G1): its goods need 10 of A, and the order's issues have carried in 0. "
                     "Issue them first.",
                     "Page(G1): its goods need 20 of A, and the order's issues have carried in "
                     "10. Issue them first."}));
    EXPECT_EQ(Count("PayAccTrans"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// P made in two work procedures (2 A at ST1, then 1 B at ST2), all of
// them outside: no transfer ever takes the first step's goods on, so each
// receipt needs and carries every line of the bill, 2 x 3.00 + 5.00 a unit.
TEST_P(ExtBatchTest, AnOutsourcedProductWithARoutingCarriesEveryStepsMaterial)
{
    Build().Lot("B", "LB", 50, 5).OnHand("S1", "B", "LB", 10);
    Exec("UPDATE Mate SET Price=5, Total=50 WHERE Code='B'");
    Exec("UPDATE BOM SET WP='ST1' WHERE ProdCode='P'");
    Production()
        .RoutingStep("P", "ST1", 1, "", "X")
        .RoutingStep("P", "ST2", 1, "", "X")
        .Bom("P", "B", 1, 0, "ST2")
        .MaterialList("K", "B", 10)
        .Page("I3", "32768", "X", "S1", "K")
        .PageLine("I3", "B", {.lot = "LB", .qty = 10});
    // All of the last step's material and half of the first step's sent:
    // 10 of P need 20 of A.
    ASSERT_EQ(Run("I3", 1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("I1", 1), 1);
    Exec("UPDATE InOutDtl SET Qty=10 WHERE InOutCode='G1'");
    EXPECT_EQ(Run("G1", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(G1): its goods need 20 of A, and the order's issues have "
                                 "carried in 10. Issue them first."});
    Exec("UPDATE InOutDtl SET Qty=5 WHERE InOutCode='G1'");
    ASSERT_EQ(Run("I2", 1), 1);
    for (const char* pszCode : {"G1", "G2"})
    {
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(Number(CString("SELECT MateValue FROM InOutDtl WHERE InOutCode='") + pszCode +
                           "'"),
                    55, 1e-6)
            << pszCode;
        EXPECT_TRUE(AccountReconciles(Conn())) << pszCode;
    }
    EXPECT_NEAR(LotValue("P"), 130, 1e-6);
    ASSERT_EQ(Run("G2", -1), 1);
    ASSERT_EQ(Run("G1", -1), 1);
    EXPECT_NEAR(LotValue("P"), 0, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// One of the first 5 P goes back to X (worth 8 with its charge) before the
// last 5 come in: the receipt that finishes K carries what is left less
// the returned unit's value, which waits in production for that unit, so
// that the first receipt's uncheck (the last one covers the returned unit)
// leaves the lot worth its goods on hand.
TEST_P(ExtBatchTest, TheFinishingReceiptLeavesTheReturnedGoodsValueInProduction)
{
    Production().Page("B1", "131072", "X", "S1", "K").PageLine("B1", "P", {.lot = "LP", .qty = 1});
    for (const char* pszCode : {"I1", "I2", "G1"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(RunInTransaction(CheckExtProduceRet, "InOut", "B1", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("G2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT MateValue FROM InOutDtl WHERE InOutCode='G2'"), 30, 1e-6);
    EXPECT_NEAR(LotValue("P"), 72, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run("G1", -1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("P"), 32, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// K is stopped with all 20 A sent and 5 P received: the outsourcer's goods
// already made still come in, no more than the 10 ordered; the unused
// material comes back through a material return naming K, never more than
// K still holds; no more material goes out to K; each refusal says the
// order is stopped, and the receipt and the return still uncheck.
TEST_P(ExtBatchTest, AStoppedOrderReceivesWhatWasMadeAndGivesTheRestBack)
{
    Production()
        .Page("RM", "256", "S1", "X", "K")
        .PageLine("RM", "A", {.lot = "LA", .qty = 4})
        .Page("RM2", "256", "S1", "X", "K")
        .PageLine("RM2", "A", {.lot = "LA", .qty = 1})
        .Page("I3", "32768", "X", "S1", "K")
        .PageLine("I3", "A", {.lot = "LA", .qty = 1});
    for (const char* pszCode : {"I1", "I2", "G1"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    double dValue = 0, dNotIn = 0;
    ASSERT_TRUE(ReadOutsourcedStillOut("K", dValue, dNotIn));
    EXPECT_NEAR(dValue, 30, 1e-6);
    EXPECT_NEAR(dNotIn, 5, 1e-6);
    ASSERT_EQ(StopExtProduce("K"), 1);
    const auto returnMate = [](const char* pszCode, int nDirection)
    { return RunInTransaction(CheckReturnMate, "InOut", pszCode, nDirection); };

    Exec("UPDATE InOutDtl SET Qty=6 WHERE InOutCode='G2'");
    EXPECT_EQ(Run("G2", 1), 0);
    Exec("UPDATE InOutDtl SET Qty=3 WHERE InOutCode='G2'");
    ASSERT_EQ(Run("G2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("P"), 40 + 24, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(returnMate("RM", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("A"), 60 + 12, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    EXPECT_EQ(returnMate("RM2", 1), 0);
    EXPECT_EQ(Run("I3", 1), 0);
    EXPECT_EQ(Run("I1", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(G2): the outsourcing order K is stopped. Of the 10 it ordered, 5 have "
                     "come in; 6 more cannot.",
                     "Page(RM2): the order's receipts need 16 of A, and without this page its "
                     "issues carry 15. Uncheck the receipt G2 first.",
                     "Page(I3): the order K is stopped; this page cannot name it.",
                     "Page(I1): the order K is stopped; this page cannot name it."}));
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='K'"), -1);
    EXPECT_TRUE(AccountReconciles(Conn()));

    ASSERT_EQ(returnMate("RM", -1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("G2", -1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("G1", -1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("P"), 0, 1e-6);
    EXPECT_NEAR(LotValue("A"), 60, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(ExtBatchTest);

TEST_P(ExtProduceGoodsCheckTest, HalfFinishedAndUnknownGoods)
{
    // Goods of work procedure W1 post their cell and order line only.
    Production()
        .Page("G1", "65536", "S1", "X", "E")
        .PageLine("G1", "M", {.saleCode = "S", .lot = "L", .wp = "W1", .qty = 10});
    ASSERT_EQ(In(1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE WP='W1'"), 10);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE WP='W1'"), 10);
    EXPECT_EQ(Number("SELECT FinishedGood FROM PODtl"), 0);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X'"), 10);
    ASSERT_EQ(In(-1), 1);

    // A line that matches no line of the order, or brings in more than its
    // order line orders, is refused with nothing posted: it would come in
    // with no charge, or beyond what the outsourcer was given to make.
    Build().WorkProcedure("W2");
    const struct
    {
        const char* pszSet;
        const char* pszMessage;
    } refusals[] = {
        {"Lot='L2', WP='AllWP', Qty=10",
         "Page(G1): the outsourcing order E has no line of M in lot L2 at All Procedures for the "
         "sale order, top product and parent material this line names."},
        {"Lot='L', WP='W2', Qty=10",
         "Page(G1): the outsourcing order E has no line of M in lot L at W2 for the sale order, "
         "top product and parent material this line names."},
        {"Lot='L', WP='AllWP', SaleCode='', Qty=10",
         "Page(G1): the outsourcing order E has no line of M in lot L at All Procedures for the "
         "sale order, top product and parent material this line names."},
        {"Lot='L', WP='W1', SaleCode='S', Qty=101",
         "Page(G1): the outsourcing order E orders 100 of M in lot L at W1, and 0 have come in; "
         "101 more cannot come in on it."},
    };
    // W2 is a work procedure of the account that the order has no line at.
    Build().WorkProcedure("W2");
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.pszSet);
        Exec(CString("UPDATE InOutDtl SET ") + refusal.pszSet);
        EXPECT_EQ(ChangesOfRefusal(CheckExtProduceIn, "InOut", "G1", 1), "");
        EXPECT_EQ(TakeBoxes(), Texts{refusal.pszMessage});
    }
    // 60 in, then 41 more of the 100 are refused; 40 come in.
    Exec("UPDATE InOutDtl SET Qty=60");
    ASSERT_EQ(In(1), 1) << ::testing::PrintToString(TakeBoxes());
    Production()
        .Page("G2", "65536", "S1", "X", "E")
        .PageLine("G2", "M", {.saleCode = "S", .lot = "L", .wp = "W1", .qty = 41});
    EXPECT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G2", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(G2): the outsourcing order E orders 100 of M in lot L at "
                                 "W1, and 60 have come in; 41 more cannot come in on it."});
    Exec("UPDATE InOutDtl SET Qty=40 WHERE InOutCode='G2'");
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G2", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "G2", -1), 1);
    ASSERT_EQ(In(-1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // A page naming no order brings goods in without a charge once its
    // user says so: the check asks first, and No (the default) posts
    // nothing.
    Exec("UPDATE InOut SET PageCode='' WHERE Code='G1'");
    Exec("UPDATE InOutDtl SET Lot='L2', WP='AllWP', Qty=10 WHERE InOutCode='G1'");
    const Texts question = {"Page(G1) names no outsourcing order: its goods come in with no "
                            "processing charge and advance no order. Receive them so?"};
    EXPECT_EQ(ChangesOfRefusal(CheckExtProduceIn, "InOut", "G1", 1), "");
    EXPECT_EQ(TakeBoxes(), question);
    m_boxes.PushAnswer(IDYES);
    ASSERT_EQ(In(1), 1);
    EXPECT_EQ(TakeBoxes(), question);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X'"), 0);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='G1'"), 0);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE Lot='L2'"), 10);
    EXPECT_EQ(Number("SELECT SUM(InfactQty) FROM ProduceOrderDtl"), 0);

    // Unchecking after the goods went on leaves the cell negative; the lot
    // total stops at 0.
    SetStockMeanwhile("S1", "M", "L2", 4);
    ASSERT_EQ(In(-1), 1);
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE Lot='L2'"), -6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ExtProduceGoodsCheckTest, ReceiptRefusals)
{
    Production()
        .Page("G1", "65536", "", "", "E")
        .PageLine("G1", "M", {.saleCode = "S", .lot = "", .qty = 1});
    EXPECT_EQ(In(1), 0);
    Exec("UPDATE InOut SET InStock='S1'");
    EXPECT_EQ(In(1), 0);
    Exec("UPDATE InOut SET OutStock='X'");
    Exec("UPDATE ProduceOrder SET Checked=0");
    EXPECT_EQ(In(1), 0);
    Exec("UPDATE ProduceOrder SET Checked=2");
    EXPECT_EQ(In(1), 0);
    EXPECT_EQ(TakeBoxes(), (Texts{"Check failed!\nThe warehouse of document G1 must not be empty.",
                                  "Check failed!\nThe workshop of document G1 must not be empty.",
                                  "Correspending ExtProduce(E)'s state is NOT CHECKED! You can't "
                                  "CHECK this page.",
                                  "The lot in the lines of document G1 must not be empty."}));
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_EQ(Count("OnHand"), 0);
}

TEST_P(ExtProduceGoodsCheckTest, ReturnTakesGoodsAndValueOut)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    Exec("UPDATE MateLot SET Total=100, Price=5");
    Build().OnHand("S1", "M", "L", 10);
    Exec("UPDATE OnHand SET OnHandBad=1");
    Production().Page("R1", "131072", "X", "S1", "E").PageLine("R1", "M", {.lot = "L", .qty = 4});
    ASSERT_EQ(Ret(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 6);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand"), 4);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 80);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 5);
    EXPECT_EQ(Text("SELECT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' || Notes "
                   "FROM StockInOutTrans"),
              "S1 X S1 Check Produce Return");
    EXPECT_EQ(Number("SELECT OutportQty FROM StockInOutTrans"), 4);
    EXPECT_EQ(Count("PayAccTrans"), 0);
    EXPECT_EQ(Number("SELECT SUM(InfactQty) FROM ProduceOrderDtl"), 0);
    ASSERT_EQ(Ret(-1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 10);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand"), 0);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 100);

    // The whole cell may go, not more.
    Exec("UPDATE InOutDtl SET Qty=10, BadQty=1");
    ASSERT_EQ(Ret(1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 0);
    EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand"), 0);
    ASSERT_EQ(Ret(-1), 1);
    for (const char* pszSet : {"Qty=11, BadQty=0", "Qty=1, BadQty=2"})
    {
        Exec(CString("UPDATE InOutDtl SET ") + pszSet);
        EXPECT_EQ(Ret(1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{"Not enough M on hand. Please check it."});
    }
    Exec("UPDATE InOutDtl SET Qty=1, BadQty=0, Lot='L2'");
    EXPECT_EQ(Ret(1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"There is no M in stock. Please check it."});

    // The named order must be checked or finished; without one the return
    // posts.
    Exec("UPDATE InOutDtl SET Lot='L'");
    Exec("UPDATE ProduceOrder SET Checked=0");
    EXPECT_EQ(Ret(1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Correspending ExtProduce(E)'s state is NOT CHECKED! You can't "
                                 "CHECK this page."});
    Exec("UPDATE InOut SET PageCode=''");
    EXPECT_EQ(Ret(1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ExtProduceGoodsCheckTest, RoundTripAndRollback)
{
    Build().OnHand("S1", "M", "L", 50).OnHand("S1", "M", "L", 0, "W1");
    Exec("UPDATE MateLot SET Total=500, Price=10");
    Production()
        .Page("G1", "65536", "S1", "X", "E")
        .PageLine("G1", "M", {.saleCode = "S", .lot = "L", .qty = 40, .badQty = 2})
        .PageLine("G1", "M", {.saleCode = "S", .lot = "L", .wp = "W1", .qty = 5})
        .Page("R1", "131072", "X", "S1", "E")
        .PageLine("R1", "M", {.lot = "L", .qty = 4, .badQty = 0});
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "PayAccTrans"};
    ex.columns["InOutDtl"] = {"Price", "MateValue"};
    ex.columns["InOut"] = {"SuppCode", "Total"};
    // Lot and material prices are recomputed from the totals.
    ex.columns["MateLot"] = {"Price"};
    ex.columns["Mate"] = {"Price", "Total"};
    ExpectRoundTrip(CheckExtProduceIn, "InOut", "G1", ex);
    EXPECT_GT(
        ExpectRollbackAtEveryStatement(CheckExtProduceIn, "InOut", "G1", 1, StockJournalBalance()),
        20);
    ASSERT_EQ(In(1), 1);
    EXPECT_GT(
        ExpectRollbackAtEveryStatement(CheckExtProduceIn, "InOut", "G1", -1, StockJournalBalance()),
        20);

    ExpectRoundTrip(CheckExtProduceRet, "InOut", "R1", ex);
    EXPECT_GT(
        ExpectRollbackAtEveryStatement(CheckExtProduceRet, "InOut", "R1", 1, StockJournalBalance()),
        6);
    ASSERT_EQ(Ret(1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckExtProduceRet, "InOut", "R1", -1,
                                             StockJournalBalance()),
              6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(ExtProduceGoodsCheckTest);
} // namespace
