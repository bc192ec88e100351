// Goods from a workroom into stock and back: stock, journal, lot value from
// the bill of materials, order, plan and request progress, the negative-stock
// rule of the return, the refusals, and the round-trip and rollback
// properties.
#include "posting/ProduceGoodsCheck.h"
#include "account/CreateMDB.h"
#include "posting/CheckDispatch.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/StockCountCheck.h"
#include "common/business/StopExecute.h"
#include "posting/TakeMateCheck.h"
#include "posting/ValueThroughProduction.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "posting/tests/ProductionFixtures.h"

namespace
{
using Texts = std::vector<std::string>;

class ProduceGoodsCheckTest : public PostingTest
{
protected:
    // Produce order O (checked, plan P, workroom W) making M in lot L for
    // sale S under top product T; a second line makes M in the same lot for
    // another parent. M's bill of materials costs 2*1.05*3 + 1*4 = 10.3 a
    // unit.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("S1")
            .Stock("W")
            .Mate("M", {.price = 0})
            .Mate("A", {.price = 3})
            .Mate("B", {.price = 4})
            .Lot("M", "L", 0, 0)
            .Row("INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode) "
                 "VALUES('S', 'T', 'T', 'M')");
        Production()
            .Bom("M", "A", 2, 5)
            .Bom("M", "B", 1, 0, "W1")
            .Plan("P")
            .PlanLine("P", "M",
                      {.saleCode = "S", .topProdCode = "T", .parentMateCode = "T", .qty = 100})
            .PlanLine("P", "M",
                      {.saleCode = "S", .topProdCode = "T", .parentMateCode = "Q", .qty = 100})
            .Order("O", {.checked = 1, .poCode = "P"})
            .OrderLine("O", "M",
                       {.saleCode = "S",
                        .topProdCode = "T",
                        .parentMateCode = "T",
                        .lot = "L",
                        .qty = 100})
            .OrderLine("O", "M",
                       {.saleCode = "S",
                        .topProdCode = "T",
                        .parentMateCode = "Q",
                        .lot = "L",
                        .qty = 100});
    }
    CProductionBuilder Production() { return CProductionBuilder(Build()); }
    // Issues 84 A (lot cost 2.5) and 40 B (lot cost 5) to order O: M's bill
    // is then worth 2*1.05*2.5 + 1*5 = 10.25 a unit, not the 10.3 its
    // materials' prices give.
    void IssueMaterials()
    {
        Build()
            .Lot("A", "L", 210, 2.5)
            .Lot("B", "L", 200, 5)
            .OnHand("S1", "A", "L", 84)
            .OnHand("S1", "B", "L", 40)
            .Row("UPDATE Mate SET Total=210 WHERE Code='A'")
            .Row("UPDATE Mate SET Total=200 WHERE Code='B'");
        Production()
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O', 'A', 84)")
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O', 'B', 40)")
            .Page("IS", "128", "W", "S1", "O")
            .PageLine("IS", "A", {.lot = "L", .qty = 84})
            .PageLine("IS", "B", {.lot = "L", .qty = 40});
        ASSERT_EQ(RunInTransaction(CheckTakeMate, "InOut", "IS", 1), 1)
            << ::testing::PrintToString(TakeBoxes());
    }
    void InPage(const CProductionLineSpec& line, const CString& strOrder = "O")
    {
        Production().Page("I1", "16", "S1", "W", strOrder).PageLine("I1", "M", line);
    }
    int In(int nDirection) { return RunInTransaction(CheckProduceIn, "InOut", "I1", nDirection); }
    int Ret(int nDirection) { return RunInTransaction(CheckProduceRet, "InOut", "R1", nDirection); }
    double OrderIn(const char* pszParent, const char* pszColumn = "InfactQty")
    {
        return Number(CString("SELECT ") + pszColumn +
                      " FROM ProduceOrderDtl WHERE ParentMateCode='" + pszParent + "'");
    }
    double Finished(const char* pszParent)
    {
        return Number(CString("SELECT FinishedGood FROM PODtl WHERE ParentMateCode='") + pszParent +
                      "'");
    }
};

TEST_P(ProduceGoodsCheckTest, ReceiptValuesTheLotAndAdvancesProduction)
{
    IssueMaterials();
    InPage({.saleCode = "S",
            .topProdCode = "T",
            .parentMateCode = "T",
            .lot = "L",
            .qty = 40,
            .badQty = 2});
    ASSERT_EQ(In(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1' AND MateCode='M'"), 40);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand WHERE StockCode='S1' AND MateCode='M'"), 40);
    EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand WHERE StockCode='S1' AND MateCode='M'"), 2);
    EXPECT_EQ(Text("SELECT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' || Notes "
                   "FROM StockInOutTrans WHERE MateCode='M'"),
              "S1 S1 W Check Produce In");
    EXPECT_EQ(Number("SELECT InportQty FROM StockInOutTrans WHERE MateCode='M'"), 40);
    // Worth what the issue carried of the bill's materials, not their prices.
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 410, 1e-6);
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='I1'"), 10.25, 1e-9);
    // Only the order and plan lines of the page line's parent move.
    EXPECT_EQ(OrderIn("T"), 40);
    EXPECT_EQ(OrderIn("T", "InfactBad"), 2);
    EXPECT_EQ(OrderIn("Q"), 0);
    EXPECT_EQ(Finished("T"), 40);
    EXPECT_EQ(Finished("Q"), 0);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 40);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 1);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='I1'"), 1);

    // Checked again is refused; the uncheck takes everything back.
    EXPECT_EQ(In(1), 0);
    TakeBoxes();
    ASSERT_EQ(In(-1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1' AND MateCode='M'"), 0);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand WHERE StockCode='S1' AND MateCode='M'"), 0);
    EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand WHERE StockCode='S1' AND MateCode='M'"), 0);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 0, 1e-6);
    EXPECT_EQ(OrderIn("T"), 0);
    EXPECT_EQ(OrderIn("T", "InfactBad"), 0);
    EXPECT_EQ(Finished("T"), 0);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 0);
    EXPECT_EQ(Text("SELECT Notes FROM StockInOutTrans WHERE InportQty < 0 AND MateCode='M'"),
              "Uncheck Produce In");
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceGoodsCheckTest, OnlyFinishedGoodsAdvanceProduction)
{
    // A work-procedure stage, and the finished word in another case, move
    // stock and value only. The stage is worth the bill's lines it uses
    // (1 B issued at 5); the finished word, the whole bill as issued.
    IssueMaterials();
    for (const auto& [pszWP, dValue] : {std::pair{"W1", 50.0}, std::pair{"allwp", 102.5}})
    {
        InPage({.saleCode = "S",
                .topProdCode = "T",
                .parentMateCode = "T",
                .lot = "L",
                .wp = pszWP,
                .qty = 10});
        ASSERT_EQ(In(1), 1) << pszWP;
        EXPECT_EQ(Number(CString("SELECT Qty FROM OnHand WHERE MateCode='M' AND WP='") + pszWP +
                         "'"),
                  10);
        EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), dValue, 1e-6);
        EXPECT_EQ(OrderIn("T"), 0);
        EXPECT_EQ(Finished("T"), 0);
        EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 0);
        ASSERT_EQ(In(-1), 1);
        Exec("DELETE FROM InOutDtl WHERE InOutCode='I1'");
        Exec("DELETE FROM InOut WHERE Code='I1'");
    }

    // Without an order the request still moves; a product without a bill
    // of materials comes in at price 0 and adds no value.
    Exec("DELETE FROM BOM");
    InPage({.saleCode = "S", .topProdCode = "T", .parentMateCode = "T", .lot = "L", .qty = 10}, "");
    ASSERT_EQ(In(1), 1);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 10);
    EXPECT_EQ(OrderIn("T"), 0);
    EXPECT_EQ(Finished("T"), 0);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='I1'"), 0);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 0, 1e-6);

    // Unchecking after the goods went on leaves the cell negative.
    SetStockMeanwhile("S1", "M", "L", 4);
    ASSERT_EQ(In(-1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE WP='AllWP' AND MateCode='M'"), -6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceGoodsCheckTest, PageRefusals)
{
    Production().Page("I1", "16", "", "", "O");
    EXPECT_EQ(In(1), 0);
    Production().PageLine("I1", "M", {.lot = "", .qty = 1});
    EXPECT_EQ(In(1), 0);
    Exec("UPDATE InOut SET InStock='S1'");
    EXPECT_EQ(In(1), 0);
    Exec("UPDATE InOut SET OutStock='W'");
    EXPECT_EQ(In(1), 0);
    for (int nState : {0, -1})
    {
        Exec(nState == 0 ? "UPDATE ProduceOrder SET Checked=0"
                         : "UPDATE ProduceOrder SET Checked=-1");
        EXPECT_EQ(In(1), 0);
    }
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Check failed!\nPage I1 has no lines.",
                     "Check failed!\nThe warehouse of document I1 must not be empty.",
                     "Check failed!\nThe workshop of document I1 must not be empty.",
                     "The lot in the lines of document M must not be empty.",
                     "Correspending ProduceOrder(O)'s state is NOT CHECKED! You can't CHECK this "
                     "page.",
                     // A stopped order may still receive: the line is read.
                     "The lot in the lines of document M must not be empty."}));
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_EQ(Count("OnHand"), 0);

    // A finished page may be checked again but not unchecked; a checked page
    // whose order was stopped may be (its goods go back to the order, to be
    // received again). (M without its bill needs no issue first.)
    Exec("DELETE FROM BOM");
    Exec("UPDATE ProduceOrder SET Checked=2");
    Exec("UPDATE InOutDtl SET Lot='L', SaleCode='S', TopProdCode='T', ParentMateCode='T'");
    Exec("UPDATE InOut SET Checked=2");
    EXPECT_EQ(In(-1), 0);
    EXPECT_EQ(In(1), 1);
    Exec("UPDATE ProduceOrder SET Checked=-1");
    EXPECT_EQ(In(-1), 1);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceGoodsCheckTest, ReturnUnderTheNegativeStockRule)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    Exec("UPDATE MateLot SET Total=100, Price=5");
    Build().OnHand("S1", "M", "L", 10);
    Exec("UPDATE OnHand SET OnHandBad=1");
    // Goods no order's receipt brought in go back without naming one.
    Production().Page("R1", "4", "W", "S1").PageLine("R1", "M", {.lot = "L", .qty = 4});
    ASSERT_EQ(Ret(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 6);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand"), 4);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 80);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 5);
    EXPECT_EQ(Text("SELECT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' || Notes "
                   "FROM StockInOutTrans"),
              "S1 W S1 Check Produce Return");
    EXPECT_EQ(Number("SELECT OutportQty FROM StockInOutTrans"), 4);
    EXPECT_EQ(Number("SELECT SUM(InfactQty) FROM ProduceOrderDtl"), 0);
    ASSERT_EQ(Ret(-1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 10);
    EXPECT_EQ(Number("SELECT InQty FROM OnHand"), 0);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 100);

    // The matrix: (line, negative stock allowed) -> posted, box.
    struct Case
    {
        const char* set;
        bool allow;
        int result;
        const char* box;
        double qtyAfter;
    };
    const Case cases[] = {
        {"Qty=10, BadQty=1, Lot='L'", false, 1, nullptr, 0},
        {"Qty=11, BadQty=0, Lot='L'", false, 0, "Not enough M on hand. Please check it.",
         10},
        {"Qty=1, BadQty=2, Lot='L'", false, 0, "Not enough M on hand. Please check it.",
         10},
        {"Qty=11, BadQty=0, Lot='L'", true, 1, nullptr, -1},
        {"Qty=1, BadQty=0, Lot='L2'", false, 0,
         "There is no M in stock. Please check it.", 0},
        {"Qty=3, BadQty=1, Lot='L2'", true, 1, nullptr, -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        Exec(c.allow ? "UPDATE UserInfo SET AllowNegativeOnHand=1"
                     : "UPDATE UserInfo SET AllowNegativeOnHand=0");
        Exec(CString("UPDATE InOutDtl SET ") + c.set);
        EXPECT_EQ(Ret(1), c.result);
        EXPECT_EQ(TakeBoxes(), c.box ? Texts{c.box} : Texts{});
        const std::string strLot = Text("SELECT Lot FROM InOutDtl");
        EXPECT_EQ(
            Number(("SELECT COALESCE(SUM(Qty), 0) FROM OnHand WHERE Lot='" + strLot + "'").c_str()),
            c.qtyAfter);
        if (c.result == 1 && strLot == "L2")
        {
            EXPECT_EQ(Number("SELECT InQty FROM OnHand WHERE Lot='L2'"), 3);
            EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand WHERE Lot='L2'"), -1);
        }
        if (c.result == 1)
        {
            ASSERT_EQ(Ret(-1), 1);
        }
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceGoodsCheckTest, RoundTripAndRollback)
{
    IssueMaterials();
    // The work procedure's goods of the page need 5 B more.
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    Production().Page("IB", "128", "W", "S1", "O").PageLine("IB", "B", {.lot = "L", .qty = 5});
    Exec("UPDATE ProduceMate SET Total=45 WHERE MateCode='B'");
    ASSERT_EQ(RunInTransaction(CheckTakeMate, "InOut", "IB", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    Build().OnHand("S1", "M", "L", 50).OnHand("S1", "M", "L", 0, "W1");
    Exec("UPDATE MateLot SET Total=500, Price=10 WHERE MateCode='M'");
    Exec("UPDATE Mate SET Total=500 WHERE Code='M'");
    InPage({.saleCode = "S",
            .topProdCode = "T",
            .parentMateCode = "T",
            .lot = "L",
            .qty = 40,
            .badQty = 2});
    Production()
        .PageLine("I1", "M", {.saleCode = "S", .lot = "L", .wp = "W1", .qty = 5})
        .Page("R1", "4", "W", "S1", "O")
        .PageLine("R1", "M",
                  {.saleCode = "S", .topProdCode = "T", .parentMateCode = "T", .lot = "L",
                   .qty = 4, .badQty = 0});
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans"};
    ex.columns["InOutDtl"] = {"Price"};
    ex.columns["InOut"] = {"Total"}; // the priced lines' total
    // Lot and material prices are recomputed from the totals.
    ex.columns["MateLot"] = {"Price"};
    ex.columns["Mate"] = {"Price", "Total"};
    // The stock journal's balance is read inside the journal writer, which
    // takes an unreadable cell for 0.
    CRoundTripExemptions rollback;
    rollback.columns["StockInOutTrans"] = {"Balance"};
    for (const auto& [pfn, pszCode, nMin] :
         {std::tuple{&CheckProduceIn, "I1", 15}, std::tuple{&CheckProduceRet, "R1", 6}})
    {
        SCOPED_TRACE(pszCode);
        ExpectRoundTrip(pfn, "InOut", pszCode, ex);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, 1, rollback), nMin);
        ASSERT_EQ(RunInTransaction(pfn, "InOut", pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, -1, rollback), nMin);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A line's statements run bound to statements known from the line before:
// once a receipt of both items has been checked, a receipt of the order's
// two items reads no more statement texts for their literals than a
// receipt of one.
TEST_P(ProduceGoodsCheckTest, LinesAfterTheFirstReadNoStatementTextForItsLiterals)
{
    IssueMaterials();
    const CProductionLineSpec line{
        .saleCode = "S", .topProdCode = "T", .parentMateCode = "T", .lot = "L", .qty = 1};
    CProductionLineSpec other = line;
    other.parentMateCode = "Q";
    Production()
        .Page("I1", "16", "S1", "W", "O")
        .PageLine("I1", "M", line)
        .PageLine("I1", "M", other)
        .Page("I2", "16", "S1", "W", "O")
        .PageLine("I2", "M", line)
        .Page("I3", "16", "S1", "W", "O")
        .PageLine("I3", "M", line)
        .PageLine("I3", "M", other);
    ASSERT_EQ(In(1), 1) << ::testing::PrintToString(TakeBoxes());
    auto liftsOfCheck = [](const char* pszPage)
    {
        const long long nBefore = Connection::LiftCount();
        EXPECT_EQ(RunInTransaction(CheckProduceIn, "InOut", pszPage, 1), 1) << pszPage;
        return Connection::LiftCount() - nBefore;
    };
    const long long nOneLine = liftsOfCheck("I2");
    EXPECT_EQ(liftsOfCheck("I3"), nOneLine);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The check reads what the order's receipts need once per page: a receipt
// of 8 products runs as many statements more than one of 4 as that one
// runs more than one of 2 (each product its own bill and order line).
TEST_P(ProduceGoodsCheckTest, AReceiptsStatementsGrowWithItsLinesNotTheirSquare)
{
    Production().Order("OQ", {.checked = 1});
    for (int i = 0; i < 8; ++i)
    {
        const CString strMate = CString("Q") + std::to_string(i).c_str();
        Build().Mate(strMate, {.price = 0}).Mate(strMate + "A", {.price = 1});
        Production().Bom(strMate, strMate + "A", 1).OrderLine("OQ", strMate, {.qty = 10});
        for (const int nLines : {2, 4, 8})
        {
            const CString strPage = CString("P") + std::to_string(nLines).c_str();
            if (i == 0) Production().Page(strPage, "16", "S1", "W", "OQ");
            // Without material issued a line needs none: its bill is 0 here.
            if (i < nLines) Production().PageLine(strPage, strMate, {.qty = 0.5});
        }
    }
    Exec("UPDATE BOM SET Qty=0 WHERE ProdCode LIKE 'Q%'");
    auto statementsOfCheck = [](const char* pszPage)
    {
        const long long nBefore = Connection::StatementCount();
        EXPECT_EQ(RunInTransaction(CheckProduceIn, "InOut", pszPage, 1), 1) << pszPage;
        const long long nStatements = Connection::StatementCount() - nBefore;
        EXPECT_EQ(RunInTransaction(CheckProduceIn, "InOut", pszPage, -1), 1) << pszPage;
        return nStatements;
    };
    // The longest page first, so every line finds its cell and lot: a new
    // cell costs a statement more.
    statementsOfCheck("P8");
    const long long n2 = statementsOfCheck("P2");
    const long long n4 = statementsOfCheck("P4");
    const long long n8 = statementsOfCheck("P8");
    EXPECT_EQ(n8 - n4, 2 * (n4 - n2)) << n2 << " " << n4 << " " << n8;
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The order and its plan make 10 M for T, 20 for Q and 10 for R; the
// issues carried 420.00 in (2 B more than the bill needs). One receipt of
// the three lines posts what three receipts of one line each would: the
// first two at the bill's 10.25 a unit, and the last, which finishes the
// order, all that is left (112.50). The order and the plan finish with the
// page's last line and open again with its uncheck; a line after the one
// that finishes the order finds it finished.
TEST_P(ProduceGoodsCheckTest, AReceiptOfManyLinesFinishesItsOrderAtTheLineThatFinishesIt)
{
    IssueMaterials();
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    Production().Page("IB", "128", "W", "S1", "O").PageLine("IB", "B", {.lot = "L", .qty = 2});
    Exec("UPDATE ProduceMate SET Total=42 WHERE MateCode='B'");
    ASSERT_EQ(RunInTransaction(CheckTakeMate, "InOut", "IB", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    Production()
        .PlanLine("P", "M", {.saleCode = "S", .topProdCode = "T", .parentMateCode = "R", .qty = 10})
        .OrderLine("O", "M",
                   {.saleCode = "S", .topProdCode = "T", .parentMateCode = "R", .lot = "L",
                    .qty = 10});
    Exec("UPDATE ProduceOrderDtl SET Qty=20 WHERE ParentMateCode='Q'");
    Exec("UPDATE ProduceOrderDtl SET Qty=10 WHERE ParentMateCode='T'");
    Exec("UPDATE PODtl SET Qty=20 WHERE ParentMateCode='Q'");
    Exec("UPDATE PODtl SET Qty=10 WHERE ParentMateCode='T'");
    Production().Page("I1", "16", "S1", "W", "O");
    for (const auto& [pszParent, dQty] : {std::pair{"T", 10.0}, {"Q", 20.0}, {"R", 10.0}})
        Production().PageLine(
            "I1", "M",
            {.saleCode = "S", .topProdCode = "T", .parentMateCode = pszParent, .lot = "L",
             .qty = dQty});
    auto states = [this]
    {
        return std::pair{Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"),
                         Number("SELECT Checked FROM PO WHERE Code='P'")};
    };
    ASSERT_EQ(states(), std::pair(1.0, 1.0));

    ASSERT_EQ(In(1), 1) << ::testing::PrintToString(TakeBoxes());
    for (const auto& [pszParent, dPrice] :
         {std::pair{"T", 10.25}, std::pair{"Q", 10.25}, std::pair{"R", 11.25}})
    {
        SCOPED_TRACE(pszParent);
        EXPECT_NEAR(Number(CString("SELECT Price FROM InOutDtl WHERE InOutCode='I1' AND "
                                   "ParentMateCode='") +
                           pszParent + "'"),
                    dPrice, 1e-9);
        EXPECT_EQ(OrderIn(pszParent), Number(CString("SELECT Qty FROM ProduceOrderDtl WHERE "
                                                     "ParentMateCode='") +
                                             pszParent + "'"));
        EXPECT_EQ(Finished(pszParent), OrderIn(pszParent));
    }
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 420, 1e-6);
    EXPECT_EQ(states(), std::pair(2.0, 2.0));
    EXPECT_TRUE(AccountReconciles(Conn()));

    ASSERT_EQ(In(-1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(states(), std::pair(1.0, 1.0));
    EXPECT_EQ(Number("SELECT SUM(InfactQty) FROM ProduceOrderDtl"), 0);
    EXPECT_EQ(Number("SELECT SUM(FinishedGood) FROM PODtl"), 0);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 0, 1e-6);

    // A step's goods after the line that finishes the order: refused, and
    // the page posts nothing.
    Production().PageLine("I1", "M", {.saleCode = "S", .lot = "L", .wp = "W1", .qty = 1});
    EXPECT_EQ(In(1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(I1): the order O is finished, all its goods have come in. "
                                 "Uncheck its last receipt first."});
    EXPECT_EQ(states(), std::pair(1.0, 1.0));
    EXPECT_EQ(Number("SELECT SUM(InfactQty) FROM ProduceOrderDtl"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(ProduceGoodsCheckTest);

// A table made in two work procedures: ST1 uses 1 board (10.00), ST2 4 legs
// (40 legs worth 173.33). Produce order O makes 10 tables in lot L (both
// procedures have finished them): IS
// issues 10 boards and 40 legs to workroom W, R1 receives the 10 tables of
// ST1, TR transfers them into ST2, R2 receives the finished tables.
class StepValueTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
        Build()
            .Stock("S1")
            .Stock("W")
            .Mate("BOARD", {.price = 10, .total = 100})
            .Mate("LEG", {.price = 4.33325, .total = 173.33})
            .Mate("TABLE", {.price = 0})
            .Lot("BOARD", "L", 100, 10)
            .Lot("LEG", "L", 173.33, 4.33325)
            .Lot("TABLE", "L", 0, 0)
            .OnHand("S1", "BOARD", "L", 10)
            .OnHand("S1", "LEG", "L", 40);
        CProductionBuilder(Build())
            .Bom("TABLE", "BOARD", 1, 0, "ST1")
            .Bom("TABLE", "LEG", 4, 0, "ST2")
            .Order("O", {.checked = 1})
            .OrderLine("O", "TABLE", {.lot = "L", .qty = 10})
            .Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, ToProduceQty, "
                 "FinishedGood) VALUES('O', 'TABLE', 'L', 'ST1', 10, 10)")
            .Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, ToProduceQty, "
                 "FinishedGood) VALUES('O', 'TABLE', 'L', 'ST2', 0, 10)")
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O', 'BOARD', "
                 "10)")
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O', 'LEG', 40)")
            .Page("IS", "128", "W", "S1", "O")
            .PageLine("IS", "BOARD", {.lot = "L", .qty = 10})
            .PageLine("IS", "LEG", {.lot = "L", .qty = 40})
            .Page("R1", "16", "S1", "W", "O")
            .PageLine("R1", "TABLE", {.lot = "L", .wp = "ST1", .qty = 10})
            .Page("TR", "128", "W", "S1", "O")
            .PageLine("TR", "TABLE", {.lot = "L", .wp = "ST1", .qty = 10})
            .Page("R2", "16", "S1", "W", "O")
            .PageLine("R2", "TABLE", {.lot = "L", .qty = 10});
    }
    int Run(const std::string& strCode, int nDirection)
    {
        const bool bTake = strCode == "IS" || strCode == "TR";
        return RunInTransaction(bTake ? CheckTakeMate : CheckProduceIn, "InOut",
                                strCode.c_str(), nDirection);
    }
    double LotValue(const char* pszMate)
    {
        return Number(CString("SELECT Total FROM MateLot WHERE MateCode='") + pszMate + "'");
    }
};

TEST_P(StepValueTest, AProductMadeInStepsIsWorthWhatWentIntoIt)
{
    // The transfer takes on what the first step's receipt brought in, so
    // it waits for that receipt; the tables end worth the boards and legs
    // alone.
    ASSERT_EQ(Run("IS", 1), 1);
    EXPECT_EQ(Run("TR", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              Texts{"Page(TR): the order O's receipts hold 0 of TABLE at ST1 not yet taken on; 10 "
                    "cannot be taken on. Check the receipt of that work procedure first."});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans WHERE InOutCode='TR'"), 0);
    for (const char* pszCode : {"R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_NEAR(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='TABLE'"), 10, 1e-9);
    EXPECT_NEAR(LotValue("BOARD"), 0, 0.005);
    EXPECT_NEAR(LotValue("LEG"), 0, 0.005);
    // The first step's tables carry their boards only.
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R1'"), 10, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Neither the transfer nor the issue can go while the finished
    // tables hold their value; the first step's receipt cannot go while
    // the transfer holds its tables; everything else unchecks back to
    // the start.
    EXPECT_EQ(Run("TR", -1), 0);
    EXPECT_EQ(Run("IS", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(TR): the finished-goods receipt R2 of the next work procedure has "
                     "taken these goods on. Uncheck it first.",
                     "Page(IS): the finished-goods receipt R2 has brought the value of these "
                     "goods in. Uncheck it first."}));
    ASSERT_EQ(Run("R2", -1), 1);
    EXPECT_EQ(Run("R1", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              Texts{"Page(R1): the next work procedure has taken these goods on. Uncheck its "
                    "procedure transfer first."});
    for (const char* pszCode : {"TR", "R1", "IS"})
        ASSERT_EQ(Run(pszCode, -1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_NEAR(LotValue("BOARD"), 100, 0.005);
    EXPECT_NEAR(LotValue("LEG"), 173.33, 0.005);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE MateCode='TABLE' AND Qty<>0"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A receipt waits for the materials its goods need: one checked before the
// issue (or the transfer) would bring in nothing of them, and an issue
// checked after it would find no receipt to carry its value. Part of the
// materials issued lets part of the goods in.
TEST_P(StepValueTest, AReceiptWaitsUntilItsMaterialsAreIssued)
{
    EXPECT_EQ(Run("R1", 1), 0);
    EXPECT_EQ(Run("R2", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(R1): its goods need 10 of BOARD, and the order's issues have carried "
                     "in 0. Issue them first.",
                     "Page(R2): its goods need 10 of BOARD, and the order's issues have carried "
                     "in 0. Issue them first."}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans"), 0);

    // 5 boards of 10 issued: 5 tables of the first step may come in, not 10.
    Exec("UPDATE InOutDtl SET Qty=5 WHERE InOutCode='IS' AND MateCode='BOARD'");
    CProductionBuilder(Build())
        .Page("IS2", "128", "W", "S1", "O")
        .PageLine("IS2", "BOARD", {.lot = "L", .qty = 5})
        .Page("R0", "16", "S1", "W", "O")
        .PageLine("R0", "TABLE", {.lot = "L", .wp = "ST1", .qty = 5});
    ASSERT_EQ(Run("IS", 1), 1);
    EXPECT_EQ(Run("R1", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(R1): its goods need 10 of BOARD, and the order's issues "
                                 "have carried in 5. Issue them first."});
    ASSERT_EQ(Run("R0", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckTakeMate, "InOut", "IS2", 1), 1);
    Exec("UPDATE InOutDtl SET Qty=5 WHERE InOutCode='R1'");
    ASSERT_EQ(Run("R1", 1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("TR", 1), 1);
    ASSERT_EQ(Run("R2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Five boards more (50.00) on an "Add Material" page: checked before the
// last receipt, they reach the finished tables; once the order is
// finished, no page can add to it or take them back without the receipt
// going first.
TEST_P(StepValueTest, AnAdditionalIssueReachesTheFinishedGoods)
{
    Exec("UPDATE OnHand SET Qty=15 WHERE MateCode='BOARD'");
    Exec("UPDATE MateLot SET Total=150 WHERE MateCode='BOARD'");
    Exec("UPDATE Mate SET Total=150 WHERE Code='BOARD'");
    CProductionBuilder(Build())
        .Page("AM", "1024", "W", "S1", "O")
        .PageLine("AM", "BOARD", {.lot = "L", .qty = 5})
        .Page("AM2", "1024", "W", "S1", "O")
        .PageLine("AM2", "BOARD", {.lot = "L", .qty = 1});
    auto addMate = [&](const char* pszCode, int nDirection)
    { return RunInTransaction(CheckAddMate, "InOut", pszCode, nDirection); };
    for (const char* pszCode : {"IS", "R1", "TR"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode;
    ASSERT_EQ(addMate("AM", 1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("R2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 323.33, 0.005);
    EXPECT_NEAR(LotValue("BOARD"), 0, 0.005);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));

    EXPECT_EQ(addMate("AM", -1), 0);
    EXPECT_EQ(addMate("AM2", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(AM): the finished-goods receipt R2 has brought the value of these "
                     "goods in. Uncheck it first.",
                     "Page(AM2): the order O is finished, all its goods have come in. Uncheck "
                     "its last receipt first."}));
    ASSERT_EQ(Run("R2", -1), 1);
    ASSERT_EQ(addMate("AM", -1), 1);
    EXPECT_NEAR(LotValue("BOARD"), 50, 0.005);
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Pages that give value back to stock from the order after its goods came
// in: a material return, and the uncheck of a produce return whose goods
// were received again. Each would leave the tables holding value that is
// back in stock; each is refused until the receipt goes.
TEST_P(StepValueTest, NoValueComesBackWhileTheGoodsHoldIt)
{
    CProductionBuilder(Build())
        .Page("RM", "256", "S1", "W", "O")
        .PageLine("RM", "BOARD", {.lot = "L", .qty = 5})
        .Page("PR", "512", "W", "S1", "O")
        .PageLine("PR", "TABLE", {.lot = "L", .qty = 10})
        .Page("R3", "16", "S1", "W", "O")
        .PageLine("R3", "TABLE", {.lot = "L", .qty = 10});
    for (const char* pszCode : {"IS", "R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode;
    EXPECT_EQ(RunInTransaction(CheckReturnMate, "InOut", "RM", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(RM): the order O is finished, all its goods have come in. "
                                 "Uncheck its last receipt first."});
    EXPECT_NEAR(LotValue("BOARD"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn())) << "a return let through would be named here";

    // The tables go back to production and come in again.
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run("R3", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(PR): the finished-goods receipt R3 has brought the value of "
                                 "these goods in. Uncheck it first."});
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // In the right order everything goes back, each page by what it moved,
    // whatever the lots' costs say meanwhile.
    ASSERT_EQ(Run("R3", -1), 1);
    Exec("UPDATE MateLot SET Price=99 WHERE MateCode='TABLE'");
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 1);
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    ASSERT_EQ(Run("R2", -1), 1);
    ASSERT_EQ(Run("TR", -1), 1);
    ASSERT_EQ(Run("R1", -1), 1);
    ASSERT_EQ(RunInTransaction(CheckReturnMate, "InOut", "RM", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckReturnMate, "InOut", "RM", -1), 1);
    ASSERT_EQ(Run("IS", -1), 1);
    EXPECT_NEAR(LotValue("BOARD"), 100, 0.005);
    EXPECT_NEAR(LotValue("LEG"), 173.33, 0.005);
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The legs were bought at two costs (20 at 4 in lot L, 20 at 6 in lot L2)
// and the material's price no longer says what either cost: the tables are
// worth the boards and the legs as they were issued, 100 + 80 + 120.
TEST_P(StepValueTest, ReceiptsBringInWhatTheIssueCarriedNotTheMaterialPrice)
{
    Build().Lot("LEG", "L2", 120, 6).OnHand("S1", "LEG", "L2", 20);
    Exec("UPDATE MateLot SET Total=80, Price=4 WHERE MateCode='LEG' AND Lot='L'");
    Exec("UPDATE OnHand SET Qty=20 WHERE MateCode='LEG' AND Lot='L'");
    Exec("UPDATE Mate SET Total=200, Price=5 WHERE Code='LEG'");
    Exec("UPDATE InOutDtl SET Qty=20 WHERE InOutCode='IS' AND MateCode='LEG'");
    CProductionBuilder(Build()).PageLine("IS", "LEG", {.lot = "L2", .qty = 20});
    ASSERT_EQ(Run("IS", 1), 1) << ::testing::PrintToString(TakeBoxes());
    // Prices move after the issue; the receipts do not follow them.
    Exec("UPDATE Mate SET Price=9 WHERE Code IN ('LEG', 'BOARD')");
    for (const char* pszCode : {"R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 300, 0.005);
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R2'"), 30, 1e-6);
    EXPECT_NEAR(LotValue("LEG"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A take never clamps the lot's value: it leaves at the lot's cost with
// its quantity, also when the quantity goes below 0, and the uncheck gives
// back exactly what it took.
TEST_P(StepValueTest, ATakeBelowZeroTakesItsValueAlong)
{
    Exec("UPDATE MateLot SET Total=120, Price=12 WHERE MateCode='BOARD'");
    Exec("UPDATE Mate SET Total=120, Price=12 WHERE Code='BOARD'");
    Exec("UPDATE InOutDtl SET Qty=15 WHERE InOutCode='IS' AND MateCode='BOARD'");
    Exec("DELETE FROM InOutDtl WHERE InOutCode='IS' AND MateCode='LEG'");
    Exec("UPDATE ProduceMate SET Total=15 WHERE MateCode='BOARD'");
    ASSERT_EQ(Run("IS", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("BOARD"), -60, 1e-6);
    EXPECT_NEAR(Number("SELECT Total FROM Mate WHERE Code='BOARD'"), -60, 1e-6);
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='IS'"), 12, 1e-9);
    EXPECT_TRUE(AccountReconciles(Conn()));
    // Stock that comes back meanwhile does not change what the uncheck
    // gives back.
    Exec("UPDATE MateLot SET Price=20 WHERE MateCode='BOARD'");
    ASSERT_EQ(Run("IS", -1), 1);
    EXPECT_NEAR(LotValue("BOARD"), 120, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Finished tables typed in by hand, no step advanced: no transfer brought
// the first step's tables in, so the 4 tables carry their boards as well as
// their legs (27.33 a table), not their legs alone (17.33). The boards'
// value is not left in production for a later receipt to sweep up.
TEST_P(StepValueTest, FinishedGoodsTypedInByHandCarryTheWholeBill)
{
    CProductionBuilder(Build())
        .Page("RH", "16", "S1", "W", "O")
        .PageLine("RH", "TABLE", {.lot = "L", .qty = 4});
    ASSERT_EQ(Run("IS", 1), 1);
    ASSERT_EQ(Run("RH", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='RH'"), 27.33325, 1e-3);
    EXPECT_NEAR(LotValue("TABLE"), 109.33, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A second product of the order (a stool of 2 legs) shares the legs: the
// 40 legs issued are the tables' own, so the stools wait for theirs.
TEST_P(StepValueTest, EachProductOfAnOrderWaitsForItsOwnShareOfTheMaterial)
{
    Build().Mate("STOOL", {.price = 0}).Lot("STOOL", "L", 0, 0);
    Exec("UPDATE OnHand SET Qty=50 WHERE MateCode='LEG'");
    Exec("UPDATE MateLot SET Total=216.6625 WHERE MateCode='LEG'");
    Exec("UPDATE Mate SET Total=216.6625 WHERE Code='LEG'");
    CProductionBuilder(Build())
        .Bom("STOOL", "LEG", 2)
        .OrderLine("O", "STOOL", {.lot = "L", .qty = 5})
        .Page("RS", "16", "S1", "W", "O")
        .PageLine("RS", "STOOL", {.lot = "L", .qty = 5})
        .Page("IL", "128", "W", "S1", "O")
        .PageLine("IL", "LEG", {.lot = "L", .qty = 10});
    Exec("UPDATE ProduceMate SET Total=50 WHERE MateCode='LEG'");
    for (const char* pszCode : {"IS", "R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Run("RS", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(RS): its goods need 50 of LEG, and the order's issues "
                                 "have carried in 40. Issue them first."});
    ASSERT_EQ(RunInTransaction(CheckTakeMate, "InOut", "IL", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run("RS", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='RS'"), 8.6665, 1e-3);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The tables go back to production on a produce return: their receipt
// cannot be unchecked while the return holds them (the tables' value would
// come into production twice), and the refusal names the return.
TEST_P(StepValueTest, AReceiptWaitsForTheProduceReturnOfItsGoods)
{
    CProductionBuilder(Build())
        .Page("PR", "512", "W", "S1", "O")
        .PageLine("PR", "TABLE", {.lot = "L", .qty = 10});
    for (const char* pszCode : {"IS", "R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode;
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Run("R2", -1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(R2): the produce return PR has given these goods back to "
                                 "production. Uncheck it first."});
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 1);
    ASSERT_EQ(Run("R2", -1), 1);
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The order is stopped with 6 tables through the first step and 6 finished
// at the last: the finished tables may still come in (no more than 6), the
// unused material goes back (no more than production holds), and nothing
// else names the order; each refusal says the order is stopped.
TEST_P(StepValueTest, AStoppedOrderReceivesWhatItFinishedAndGivesTheRestBack)
{
    Exec("UPDATE InOutDtl SET Qty=6 WHERE InOutCode IN ('R1', 'TR')");
    Exec("UPDATE InOutDtl SET Qty=8 WHERE InOutCode='R2'");
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=6 WHERE WP='ST2'");
    CProductionBuilder(Build())
        .Page("RM", "256", "S1", "W", "O")
        .PageLine("RM", "BOARD", {.lot = "L", .qty = 4})
        .PageLine("RM", "LEG", {.lot = "L", .qty = 16})
        .Page("RM2", "256", "S1", "W", "O")
        .PageLine("RM2", "BOARD", {.lot = "L", .qty = 1})
        .Page("IS2", "128", "W", "S1", "O")
        .PageLine("IS2", "BOARD", {.lot = "L", .qty = 1});
    for (const char* pszCode : {"IS", "R1", "TR"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode;
    ASSERT_EQ(StopExecuteProduceOrder("O"), 1);

    EXPECT_EQ(Run("R2", 1), 0);
    Exec("UPDATE InOutDtl SET Qty=6 WHERE InOutCode='R2'");
    ASSERT_EQ(Run("R2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 6 * 27.33325, 0.005);
    ASSERT_EQ(RunInTransaction(CheckReturnMate, "InOut", "RM", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("BOARD"), 40, 0.005);
    EXPECT_NEAR(LotValue("LEG"), 69.33, 0.005);
    EXPECT_EQ(RunInTransaction(CheckReturnMate, "InOut", "RM2", 1), 0);
    EXPECT_EQ(RunInTransaction(CheckTakeMate, "InOut", "IS2", 1), 0);
    EXPECT_EQ(RunInTransaction(CheckProduceOrder, "ProduceOrder", "O", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(R2): the order O is stopped. Of 6 its last work procedure finished, 0 "
                     "have come in; 8 more cannot.",
                     "Page(RM2): the order's receipts need 6 of BOARD, and without this page "
                     "its issues carry 5. Uncheck the receipt R2 first.",
                     "Page(IS2): the order O is stopped; this page cannot name it.",
                     "Page O is stopped: it can be neither checked nor unchecked."}));
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"), -1);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Each page still unchecks, the return and the receipt alike.
    for (const char* pszCode : {"RM", "R2"})
        ASSERT_EQ(pszCode[0] == 'R' && pszCode[1] == 'M'
                      ? RunInTransaction(CheckReturnMate, "InOut", pszCode, -1)
                      : Run(pszCode, -1),
                  1)
            << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The order is made for a sale (SO1): 6 finished tables come in on a
// receipt made from the order's progress (R2, with the sale-tree key); 4
// more are finished and typed in by hand. A line that names no line of the
// order, and goods beyond what the last procedure finished, are refused;
// the hand-typed line with the order line's key closes the order and
// carries what is left in production, and nothing more comes in.
TEST_P(StepValueTest, AHandTypedReceiptAdvancesItsOrderLineAndNoMoreThanWasFinished)
{
    const CString strKey = "SaleCode='SO1', TopProdCode='TABLE', ParentMateCode='TABLE'";
    Exec("UPDATE ProduceOrderDtl SET " + strKey);
    Exec("UPDATE ProduceFinishDtl SET " + strKey);
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=6 WHERE WP='ST2'");
    Exec("UPDATE InOutDtl SET " + strKey + " WHERE MateCode='TABLE'");
    Exec("UPDATE InOutDtl SET Qty=6 WHERE InOutCode='R2'");
    CProductionBuilder(Build())
        .Page("RH", "16", "S1", "W", "O")
        .PageLine("RH", "TABLE", {.lot = "L", .qty = 4})
        .Page("RX", "16", "S1", "W", "O")
        .PageLine("RX", "TABLE",
                  {.saleCode = "SO1", .topProdCode = "TABLE", .parentMateCode = "TABLE",
                   .lot = "L", .qty = 1});
    for (const char* pszCode : {"IS", "R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    auto received = [&]
    { return Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='O'"); };
    EXPECT_EQ(received(), 6);

    // Typed without the sale-tree key, and then before the procedure
    // finished them: refused, nothing moves.
    EXPECT_EQ(Run("RH", 1), 0);
    Exec("UPDATE InOutDtl SET " + strKey + " WHERE InOutCode='RH'");
    EXPECT_EQ(Run("RH", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(RH): the order O has no line of TABLE in lot L for the sale order, top "
                     "product and parent material this line names.",
                     "Page(RH): of 6 TABLE that the order O's last work procedure finished, 6 "
                     "have come in; 4 more cannot."}));
    EXPECT_EQ(received(), 6);
    EXPECT_NEAR(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='TABLE'"), 6, 1e-9);

    Exec("UPDATE ProduceFinishDtl SET FinishedGood=10 WHERE WP='ST2'");
    ASSERT_EQ(Run("RH", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(received(), 10);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"), 2);
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_NEAR(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='TABLE' AND WP='AllWP'"), 10,
                1e-9);
    EXPECT_EQ(Run("RX", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(RX): of 10 TABLE that the order O's last work procedure "
                                 "finished, 10 have come in; 1 more cannot."});
    EXPECT_TRUE(AccountReconciles(Conn()));

    ASSERT_EQ(Run("RH", -1), 1);
    EXPECT_EQ(received(), 6);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// 6 tables come in, one goes back for rework on a produce return, the last
// 4 come in: the order has received 9 and stays open, so the reworked table
// can come in and finish it, its value with it. The return's uncheck gives
// the order line back what its check took.
TEST_P(StepValueTest, AUnitGivenBackForReworkCanComeInAgain)
{
    CProductionBuilder(Build())
        .Page("R3", "16", "S1", "W", "O")
        .PageLine("R3", "TABLE", {.lot = "L", .qty = 4})
        .Page("PR", "512", "W", "S1", "O")
        .PageLine("PR", "TABLE", {.lot = "L", .qty = 1})
        .Page("RW", "16", "S1", "W", "O")
        .PageLine("RW", "TABLE", {.lot = "L", .qty = 1});
    Exec("UPDATE InOutDtl SET Qty=6 WHERE InOutCode='R2'");
    for (const char* pszCode : {"IS", "R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    auto received = [&]
    { return Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='O'"); };
    auto state = [&] { return Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"); };
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(received(), 5);
    ASSERT_EQ(Run("R3", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(received(), 9);
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run("RW", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(received(), 10);
    EXPECT_EQ(state(), 2);
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_NEAR(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='TABLE' AND WP='AllWP'"), 10,
                1e-9);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Back in the right order: the return waits for the receipt that
    // brought its table in again.
    EXPECT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 0);
    TakeBoxes();
    ASSERT_EQ(Run("RW", -1), 1);
    ASSERT_EQ(Run("R3", -1), 1);
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(received(), 6);
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A table given back opens the finished order again, and 1 board more
// (10.00) is added meanwhile: the return's uncheck would finish the order
// with the board's value in production and no receipt to carry it, so it
// is refused, naming the way back.
TEST_P(StepValueTest, AReturnsUncheckLeavesNoValueInAFinishedOrder)
{
    Exec("UPDATE OnHand SET Qty=11 WHERE MateCode='BOARD'");
    Exec("UPDATE MateLot SET Total=110 WHERE MateCode='BOARD'");
    Exec("UPDATE Mate SET Total=110 WHERE Code='BOARD'");
    CProductionBuilder(Build())
        .Page("PR", "512", "W", "S1", "O")
        .PageLine("PR", "TABLE", {.lot = "L", .qty = 1})
        .Page("AM", "1024", "W", "S1", "O")
        .PageLine("AM", "BOARD", {.lot = "L", .qty = 1});
    for (const char* pszCode : {"IS", "R1", "TR", "R2"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(RunInTransaction(CheckAddMate, "InOut", "AM", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(PR): unchecked, it would finish the order O with 10.00 "
                                 "still in production, which no receipt carries. Uncheck the "
                                 "pages checked for the order after it first."});
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckAddMate, "InOut", "AM", -1), 1);
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"), 2);
    EXPECT_NEAR(LotValue("TABLE"), 273.33, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(StepValueTest);

// An earlier batch of 10 finished tables stands in lot L at 32.33 (323.30)
// while order O makes 2 more in the same lot: 2 boards and 8 legs issued,
// 2 tables through ST1 at 10.00, transferred, finished at 27.33.
class StepValueBesideStockTest : public StepValueTest
{
protected:
    void SetUp() override
    {
        StepValueTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE InOutDtl SET Qty=Qty/5");
        Exec("UPDATE ProduceOrderDtl SET Qty=2");
        Exec("UPDATE ProduceFinishDtl SET ToProduceQty=2 WHERE WP='ST1'");
        Exec("UPDATE ProduceMate SET Total=Total/5");
        Build().OnHand("S1", "TABLE", "L", 10);
        Exec("UPDATE MateLot SET Total=323.3, Price=32.33 WHERE MateCode='TABLE'");
        Exec("UPDATE Mate SET Total=323.3, Price=32.33 WHERE Code='TABLE'");
    }
    double LotPrice(const char* pszMate)
    {
        return Number(CString("SELECT Price FROM MateLot WHERE MateCode='") + pszMate + "'");
    }
};

// The step's tables keep their own value: the transfer takes out the 20.00
// their receipt brought in, not 2 at the lot's 28.61; the finished tables
// stand at 32.33 again, and the batch's tables come in at 27.33. The
// uncheck of each page gives back what it took.
TEST_P(StepValueBesideStockTest, AStepTransferTakesOutWhatItsReceiptBroughtIn)
{
    for (const char* pszCode : {"IS", "R1"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 343.3, 0.005);
    ASSERT_EQ(Run("TR", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='TR'"), 10, 1e-6);
    EXPECT_NEAR(LotValue("TABLE"), 323.3, 0.005);
    EXPECT_NEAR(LotPrice("TABLE"), 32.33, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run("R2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R2'"), 27.33325, 1e-3);
    EXPECT_NEAR(LotValue("TABLE"), 323.3 + 54.6665, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));

    ASSERT_EQ(Run("R2", -1), 1);
    ASSERT_EQ(Run("TR", -1), 1);
    EXPECT_NEAR(LotValue("TABLE"), 343.3, 0.005);
    ASSERT_EQ(Run("R1", -1), 1);
    EXPECT_NEAR(LotValue("TABLE"), 323.3, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Order O is stopped with its 2 tables through ST1 and transferred, after
// a purchase moved the legs' lot to 8.00. The half-made tables come back
// from the workroom at the 10.00 their transfer carried (not the lot's
// 32.33), the last of them too, the unused legs at the 4.33 their issue
// carried, and the order holds nothing; a finished table given back to
// production for rework leaves at the 27.33 its receipt brought it in at,
// not the lot's 31.50.
TEST_P(StepValueBesideStockTest, ReturnsNamingTheOrderGiveBackWhatItsPagesCarried)
{
    CProductionBuilder(Build())
        .Page("RM", "256", "S1", "W", "O")
        .PageLine("RM", "TABLE", {.lot = "L", .wp = "ST1", .qty = 1})
        .Page("RM2", "256", "S1", "W", "O")
        .PageLine("RM2", "TABLE", {.lot = "L", .wp = "ST1", .qty = 1})
        .Page("RL", "256", "S1", "W", "O")
        .PageLine("RL", "LEG", {.lot = "L", .qty = 8})
        .Page("PR", "512", "W", "S1", "O")
        .PageLine("PR", "TABLE", {.lot = "L", .qty = 1});
    for (const char* pszCode : {"IS", "R1", "TR"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    {
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec("UPDATE MateLot SET Total=256, Price=8 WHERE MateCode='LEG'");
        Exec("UPDATE Mate SET Total=256, Price=8 WHERE Code='LEG'");
        ASSERT_EQ(StopExecuteProduceOrder("O"), 1);
        for (const char* pszCode : {"RM", "RM2", "RL"})
        {
            ASSERT_EQ(RunInTransaction(CheckReturnMate, "InOut", pszCode, 1), 1)
                << pszCode << ::testing::PrintToString(TakeBoxes());
            EXPECT_TRUE(AccountReconciles(Conn())) << pszCode;
        }
        EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode IN ('RM', 'RM2') GROUP BY "
                           "Price"),
                    10, 1e-6);
        EXPECT_NEAR(LotValue("TABLE"), 343.3, 0.005);
        EXPECT_NEAR(LotValue("LEG"), 256 + 8 * 4.33325, 0.005);
        double dLeft = 0;
        ASSERT_TRUE(ReadOrderValueLeft("O", CString(), dLeft));
        EXPECT_NEAR(dLeft, 0, 0.005);
        Conn()->RollbackTrans();
    }
    ASSERT_EQ(Run("R2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='PR'"), 27.33325, 1e-3);
    EXPECT_NEAR(LotValue("TABLE"), 323.3 + 27.33325, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "PR", -1), 1);
    EXPECT_NEAR(LotValue("TABLE"), 323.3 + 54.6665, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// While the order's 2 tables wait through ST1 at 10.00 beside the 10
// finished ones at 32.33, every page that takes a finished table out takes
// it at 32.33 (not the 28.61 of the lot's whole value over its 12 tables),
// the transfer then takes the step's 20.00, and the finished tables stay
// at 32.33; the same after the order is stopped with its step goods in
// stock. Each uncheck gives back exactly what its check took.
TEST_P(StepValueBesideStockTest, FinishedGoodsLeaveAtTheirOwnValueBesideStepGoods)
{
    Build()
        .Cust("C1")
        .Supp("SU")
        .SaleOrder("SO", {.checked = 1, .custCode = "C1"})
        .SaleLine("SO", "TABLE", 1, 50)
        .PurcOrder("PO", {.checked = 1, .typeCode = "2", .suppCode = "SU"})
        .PurcLine("PO", "TABLE", 1, 40)
        .StockPage("DO", {.typeCode = "2", .outStock = "S1"})
        .StockLine("DO", "TABLE", "L", 1)
        .Row("UPDATE InOut SET PageCode='SO' WHERE Code='DO'")
        .StockPage("QS", {.typeCode = "4096", .custCode = "C1", .outStock = "S1"})
        .StockLine("QS", "TABLE", "L", 1, 50)
        .StockPage("K", {.typeCode = "8", .inStock = "S1"})
        .StockLine("K", "TABLE", "L", -1)
        .StockPage("RO", {.typeCode = "64", .outStock = "S1"})
        .StockLine("RO", "TABLE", "L", 1)
        .Row("UPDATE InOut SET PageCode='PO' WHERE Code='RO'");
    for (const char* pszCode : {"IS", "R1"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    struct CCase
    {
        const char* pszPage;
        CheckRoutine pfnCheck;
        bool bStopped; // the order stopped with its step goods in stock
    };
    const CCase cases[] = {{"DO", CheckSaleOut, false},   {"QS", CheckSaleQuick, false},
                           {"K", CheckStockCheck, false}, {"RO", CheckPurcRetOut, false},
                           {"DO", CheckSaleOut, true},    {"K", CheckStockCheck, true}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszPage) + (c.bStopped ? " stopped" : ""));
        ASSERT_GE(Conn()->BeginTrans(), 1);
        if (c.bStopped)
        {
            ASSERT_EQ(StopExecuteProduceOrder("O"), 1);
        }
        ASSERT_EQ(RunInTransaction(c.pfnCheck, "InOut", c.pszPage, 1), 1)
            << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(LotValue("TABLE"), 343.3 - 32.33, 0.005);
        EXPECT_NEAR(LotPrice("TABLE"), 32.33, 1e-6);
        EXPECT_NEAR(Number("SELECT StepTotal FROM MateLot WHERE MateCode='TABLE'"), 20, 0.005);
        EXPECT_TRUE(AccountReconciles(Conn()));
        if (!c.bStopped)
        {
            ASSERT_EQ(Run("TR", 1), 1) << ::testing::PrintToString(TakeBoxes());
            EXPECT_NEAR(LotValue("TABLE"), 323.3 - 32.33, 0.005);
            EXPECT_NEAR(LotPrice("TABLE"), 32.33, 1e-6);
            EXPECT_TRUE(AccountReconciles(Conn()));
            ASSERT_EQ(Run("TR", -1), 1) << ::testing::PrintToString(TakeBoxes());
        }
        ASSERT_EQ(RunInTransaction(c.pfnCheck, "InOut", c.pszPage, -1), 1)
            << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(LotValue("TABLE"), 343.3, 0.005);
        EXPECT_NEAR(Number("SELECT Total FROM Mate WHERE Code='TABLE'"), 343.3, 0.005);
        EXPECT_NEAR(Number("SELECT Price FROM Mate WHERE Code='TABLE'"), 32.33, 1e-6);
        EXPECT_TRUE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
}

// A lot from an account that did not keep its step goods apart: after
// the step's receipt its whole value stood blended over its 12 tables.
// The statements an older account is opened with give the step goods the
// 20.00 their receipt brought in and the finished tables their 32.33, and
// the transfer then takes the step's goods out of their own part.
TEST_P(StepValueBesideStockTest, AnOlderAccountsLotGetsItsStepGoodsValue)
{
    for (const char* pszCode : {"IS", "R1"})
        ASSERT_EQ(Run(pszCode, 1), 1) << pszCode << ::testing::PrintToString(TakeBoxes());
    Exec("UPDATE MateLot SET StepTotal=0, StepPrice=0, Price=343.3/12 WHERE MateCode='TABLE'");
    Exec("UPDATE Mate SET Price=343.3/12 WHERE Code='TABLE'");
    for (const char* pszFill : kFillLotStepValues)
        Exec(pszFill);
    EXPECT_NEAR(LotValue("TABLE"), 343.3, 0.005);
    EXPECT_NEAR(Number("SELECT StepTotal FROM MateLot WHERE MateCode='TABLE'"), 20, 0.005);
    EXPECT_NEAR(Number("SELECT StepPrice FROM MateLot WHERE MateCode='TABLE'"), 10, 1e-6);
    EXPECT_NEAR(LotPrice("TABLE"), 32.33, 1e-6);
    EXPECT_NEAR(Number("SELECT Price FROM Mate WHERE Code='TABLE'"), 32.33, 1e-6);
    // A lot without step goods keeps what it held.
    EXPECT_NEAR(Number("SELECT StepTotal FROM MateLot WHERE MateCode='LEG'"), 0, 1e-9);
    ASSERT_EQ(Run("TR", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotValue("TABLE"), 323.3, 0.005);
    EXPECT_NEAR(LotPrice("TABLE"), 32.33, 1e-6);
    EXPECT_NEAR(Number("SELECT StepTotal FROM MateLot WHERE MateCode='TABLE'"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(StepValueBesideStockTest);

// Order O makes 10 handles of one brass each (lot L, 5.00 a unit), checked
// through its routine so that it keeps the bill it was checked with.
class KeptBillTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET Produce_To_PO=0");
        Build()
            .Stock("S1")
            .Stock("W")
            .Mate("BRASS", {.price = 5, .total = 50})
            .Mate("SCREW", {.price = 1, .total = 100})
            .Mate("HANDLE", {.price = 0})
            .Lot("BRASS", "L", 50, 5)
            .Lot("SCREW", "L", 100, 1)
            .OnHand("S1", "BRASS", "L", 10)
            .OnHand("S1", "SCREW", "L", 100);
        CProductionBuilder(Build())
            .Bom("HANDLE", "BRASS", 1)
            .Order("O")
            .OrderLine("O", "HANDLE", {.lot = "H", .qty = 10})
            .MaterialList("O", "BRASS", 10)
            .Page("I1", "128", "W", "S1", "O")
            .PageLine("I1", "BRASS", {.lot = "L", .qty = 10})
            .Page("R1", "16", "S1", "W", "O")
            .PageLine("R1", "HANDLE", {.lot = "H", .qty = 4})
            .Page("R2", "16", "S1", "W", "O")
            .PageLine("R2", "HANDLE", {.lot = "H", .qty = 6});
    }
    int Run(CheckRoutine pfn, const char* pszTable, const char* pszCode, int nDirection)
    {
        return RunInTransaction(pfn, pszTable, pszCode, nDirection);
    }
};

// The bill grows by two screws a handle after the first receipt and its
// brass triples once the order is finished: the order is judged by the
// bill it was checked with, in the receipt's check (no screws asked for,
// the handles at the 5.00 the brass carried) and in the reconciliation.
// The uncheck of the order lets its bill go; a check again takes the bill
// as it is then.
TEST_P(KeptBillTest, AnOrderIsJudgedByTheBillItWasCheckedWith)
{
    ASSERT_EQ(Run(CheckProduceOrder, "ProduceOrder", "O", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Text("SELECT ProdCode || ' ' || MateCode FROM ProduceOrderBOM WHERE "
                   "ProduceOrderCode='O'"),
              "HANDLE BRASS");
    // All ten are made.
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=10");
    ASSERT_EQ(Run(CheckTakeMate, "InOut", "I1", 1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run(CheckProduceIn, "InOut", "R1", 1), 1) << ::testing::PrintToString(TakeBoxes());
    CProductionBuilder(Build()).Bom("HANDLE", "SCREW", 2);
    ASSERT_EQ(Run(CheckProduceIn, "InOut", "R2", 1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='HANDLE'"), 50, 0.005);
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R2'"), 5, 1e-6);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O'"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Exec("UPDATE BOM SET Qty=3 WHERE MateCode='BRASS'");
    EXPECT_TRUE(AccountReconciles(Conn()));

    const struct
    {
        CheckRoutine pfn;
        const char* pszTable;
        const char* pszCode;
    } backs[] = {{CheckProduceIn, "InOut", "R2"},
                 {CheckProduceIn, "InOut", "R1"},
                 {CheckTakeMate, "InOut", "I1"},
                 {CheckProduceOrder, "ProduceOrder", "O"}};
    for (const auto& back : backs)
    {
        if (back.pfn == CheckProduceOrder) Exec("UPDATE ProduceFinishDtl SET FinishedGood=0");
        ASSERT_EQ(Run(back.pfn, back.pszTable, back.pszCode, -1), 1)
            << back.pszCode << ::testing::PrintToString(TakeBoxes());
    }
    EXPECT_EQ(Count("ProduceOrderBOM"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run(CheckProduceOrder, "ProduceOrder", "O", 1), 1);
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM ProduceOrderBOM WHERE ProduceOrderCode='O'"), 5);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(KeptBillTest);

TEST(ProduceGoodsDispatchTest, ModuleIds)
{
    EXPECT_EQ(GetCheckRoutine(30), CheckProduceIn);
    EXPECT_EQ(GetCheckRoutine(49), CheckProduceRet);
}
} // namespace
