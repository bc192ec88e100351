// Material issued to a workroom against its produce order and returned:
// the ration test and its rounding, the negative-stock rule, stock, lot
// value, journal and material list, the refusals, and the round-trip and
// rollback properties.
#include "posting/TakeMateCheck.h"
#include "posting/CheckDispatch.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/ValueThroughProduction.h"
#include "common/business/StopExecute.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "posting/tests/ProductionFixtures.h"

namespace
{
using Texts = std::vector<std::string>;

const char* const kRationText =
    "The quantity of material A to take can't be greater than its ration quantity.";

class TakeMateCheckTest : public PostingTest
{
protected:
    // Produce order O (checked) with a ration of 10.006 of A (two quantity
    // decimals); A is on hand in S1 in lots L (20, bad 1) and L2 (10), lot L
    // valued 100 at 5.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("S1")
            .Stock("W")
            .Mate("A", {.qtyDot = 2, .price = 5, .total = 150})
            .Mate("B")
            .Lot("A", "L", 100, 5)
            .Lot("A", "L2", 50, 5)
            .OnHand("S1", "A", "L", 20)
            .OnHand("S1", "A", "L2", 10)
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O', 'A', "
                 "10.006)");
        Exec("UPDATE OnHand SET OnHandBad=1 WHERE Lot='L'");
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=0, TakeMate_To_Produce=0");
        Production().Order("O", {.checked = 1});
    }
    CProductionBuilder Production() { return CProductionBuilder(Build()); }
    int Take(int nDirection) { return RunInTransaction(CheckTakeMate, "InOut", "T1", nDirection); }
    int Back(int nDirection)
    {
        return RunInTransaction(CheckReturnMate, "InOut", "R1", nDirection);
    }
    double Cell(const char* pszLot, const char* pszColumn = "Qty")
    {
        return Number(CString("SELECT ") + pszColumn + " FROM OnHand WHERE Lot='" + pszLot + "'");
    }
};

TEST_P(TakeMateCheckTest, IssueHeldAgainstTheRoundedRation)
{
    // The second line is tested against what the first left, rounded to
    // two decimals: 4.006 becomes 4.01, so 4.02 is refused and 4.01 passes.
    Production()
        .Page("T1", "128", "W", "S1", "O")
        .PageLine("T1", "A", {.lot = "L", .qty = 6, .badQty = 1})
        .PageLine("T1", "A", {.lot = "L2", .qty = 4.02});
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{kRationText});
    EXPECT_EQ(Cell("L"), 20);
    EXPECT_EQ(Number("SELECT TakeMateQty FROM ProduceMate"), 0);

    Exec("UPDATE InOutDtl SET Qty=4.01 WHERE Lot='L2'");
    ASSERT_EQ(Take(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Cell("L"), 14);
    EXPECT_EQ(Cell("L", "OutQty"), 6);
    EXPECT_EQ(Cell("L", "OnHandBad"), 0);
    EXPECT_NEAR(Cell("L2"), 5.99, 1e-9);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE Lot='L'"), 70, 1e-6);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE Lot='L2'"), 29.95, 1e-6);
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE Lot='L'"), 5, 1e-9);
    EXPECT_NEAR(Number("SELECT TakeMateQty FROM ProduceMate"), 10.01, 1e-9);
    EXPECT_EQ(Text("SELECT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' || Notes "
                   "FROM StockInOutTrans WHERE Lot='L'"),
              "S1 W S1 Check Take Material");
    EXPECT_NEAR(Number("SELECT SUM(OutportQty) FROM StockInOutTrans"), 10.01, 1e-9);

    // Nothing is left of the ration, yet the uncheck is not held back.
    ASSERT_EQ(Take(-1), 1);
    EXPECT_EQ(Cell("L"), 20);
    EXPECT_EQ(Cell("L", "OutQty"), 0);
    EXPECT_EQ(Cell("L", "OnHandBad"), 1);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE Lot='L'"), 100, 1e-6);
    EXPECT_NEAR(Number("SELECT TakeMateQty FROM ProduceMate"), 0, 1e-9);
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, WhichLinesMeetTheRation)
{
    // A work-procedure stage is neither held nor counted: a transfer of
    // the goods the order's receipt brought in at that stage.
    Production()
        .Page("P1", "16", "S1", "W", "O")
        .PageLine("P1", "A", {.lot = "L", .wp = "W1", .qty = 50})
        .Page("T1", "128", "W", "S1", "O")
        .PageLine("T1", "A", {.lot = "L", .wp = "W1", .qty = 50});
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    ASSERT_EQ(RunInTransaction(CheckProduceIn, "InOut", "P1", 1), 1);
    ASSERT_EQ(Take(1), 1);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE WP='W1'"), 0);
    EXPECT_EQ(Number("SELECT TakeMateQty FROM ProduceMate"), 0);
    ASSERT_EQ(Take(-1), 1);
    ASSERT_EQ(RunInTransaction(CheckProduceIn, "InOut", "P1", -1), 1);
    Exec("DELETE FROM InOutDtl WHERE InOutCode='P1'");

    // A material off the order's list has no ration; a line of it that
    // moves nothing is refused as such and adds no list row.
    Exec("DELETE FROM InOutDtl");
    Production().PageLine("T1", "B", {.lot = "L", .qty = 1});
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(
        TakeBoxes(),
        Texts{"The quantity of material B to take can't be greater than its ration quantity."});
    Exec("UPDATE InOutDtl SET Qty=0, ViceQty=0, BadQty=0");
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page T1: the line of B / L has quantity 0. Enter its quantity, "
                                 "or delete the line."});
    EXPECT_EQ(Count("ProduceMate"), 1);

    // Without an order nothing is held or counted.
    Exec("UPDATE InOut SET PageCode=''");
    Exec("UPDATE InOutDtl SET Qty=5");
    ASSERT_EQ(Take(1), 1);
    EXPECT_EQ(Number("SELECT SUM(TakeMateQty) FROM ProduceMate"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, NegativeStockRule)
{
    Production().Page("T1", "128", "W", "S1", "").PageLine("T1", "A", {.lot = "L", .qty = 20});
    struct Case
    {
        const char* set;
        bool allow;
        int result;
        const char* box;
        double qtyAfter;
    };
    const Case cases[] = {
        {"Qty=20, BadQty=1, Lot='L'", false, 1, nullptr, 0},
        {"Qty=21, BadQty=0, Lot='L'", false, 0, "Not enough A on hand. Please check it.",
         20},
        {"Qty=1, BadQty=2, Lot='L'", false, 0, "Not enough A on hand. Please check it.",
         20},
        {"Qty=21, BadQty=0, Lot='L'", true, 1, nullptr, -1},
        {"Qty=1, BadQty=0, Lot='L3'", false, 0,
         "There is no A in stock. Please check it.", 0},
        {"Qty=3, BadQty=0, Lot='L3'", true, 1, nullptr, -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        Exec(c.allow ? "UPDATE UserInfo SET AllowNegativeOnHand=1"
                     : "UPDATE UserInfo SET AllowNegativeOnHand=0");
        Exec(CString("UPDATE InOutDtl SET ") + c.set);
        EXPECT_EQ(Take(1), c.result);
        EXPECT_EQ(TakeBoxes(), c.box ? Texts{c.box} : Texts{});
        const std::string strLot = Text("SELECT Lot FROM InOutDtl");
        EXPECT_EQ(
            Number(("SELECT COALESCE(SUM(Qty), 0) FROM OnHand WHERE Lot='" + strLot + "'").c_str()),
            c.qtyAfter);
        if (c.result == 1)
        {
            ASSERT_EQ(Take(-1), 1);
        }
    }

    // With the option off an uncheck still needs the cell.
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    Exec("UPDATE InOutDtl SET Qty=1, BadQty=0, Lot='L2'");
    ASSERT_EQ(Take(1), 1);
    SetStockMeanwhile("S1", "A", "L2", 0);
    Exec("DELETE FROM OnHand WHERE Lot='L2'");
    EXPECT_EQ(Take(-1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"There is no A in stock. Please check it."});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, ReturnAddsStockAndItsValue)
{
    // 5 of lot L issued to the order (25 into production) first.
    Production()
        .Page("T1", "128", "W", "S1", "O")
        .PageLine("T1", "A", {.lot = "L", .qty = 5})
        .Page("R1", "3", "S1", "W", "O")
        .PageLine("R1", "A", {.lot = "L", .qty = 3, .badQty = 1})
        .PageLine("R1", "A", {.lot = "L2", .qty = 2});
    ASSERT_EQ(Take(1), 1) << ::testing::PrintToString(TakeBoxes());
    // A lot the order's takes never carried does not come back to the
    // order, nor more of a lot than they carried: those goods never went
    // to it (they would come in at no cost, or at another lot's).
    EXPECT_EQ(Back(1), 0);
    Exec("DELETE FROM InOutDtl WHERE InOutCode='R1' AND Lot='L2'");
    Exec("UPDATE InOutDtl SET Qty=6 WHERE InOutCode='R1'");
    EXPECT_EQ(Back(1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Page(R1): the order O's takes have carried 0 of A in lot L2 into production "
                     "that has not come back; 2 cannot come back in that lot.",
                     "Page(R1): the order O's takes have carried 5 of A in lot L into production "
                     "that has not come back; 6 cannot come back in that lot."}));
    EXPECT_EQ(Cell("L2"), 10);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM StockInOutTrans WHERE InOutCode='R1'"), 0);
    Exec("UPDATE InOutDtl SET Qty=3 WHERE InOutCode='R1'");
    Production().PageLine("R1", "A", {.lot = "L4", .wp = "W1", .qty = 2});
    Production()
        .Page("P1", "16", "S1", "W", "O")
        .PageLine("P1", "A", {.lot = "L4", .wp = "W1", .qty = 2})
        .Page("T2", "128", "W", "S1", "O")
        .PageLine("T2", "A", {.lot = "L4", .wp = "W1", .qty = 2});
    ASSERT_EQ(RunInTransaction(CheckProduceIn, "InOut", "P1", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckTakeMate, "InOut", "T2", 1), 1);
    ASSERT_EQ(Back(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Cell("L"), 18);
    EXPECT_EQ(Cell("L", "InQty"), 3);
    EXPECT_EQ(Cell("L", "OnHandBad"), 2);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE Lot='L4' AND WP='W1'"), 2);
    // Back at what the issue carried; the step's goods at what their
    // transfer carried (nothing: their receipt had no bill to value them).
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE Lot='L'"), 90, 1e-6);
    EXPECT_NEAR(Number("SELECT Total FROM Mate WHERE Code='A'"), 140, 1e-6);
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R1' AND Lot='L'"), 5, 1e-9);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R1' AND Lot='L4'"), 0);
    EXPECT_EQ(Number("SELECT ReturnMateQty FROM ProduceMate"), 3);
    EXPECT_EQ(Text("SELECT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' || Notes "
                   "FROM StockInOutTrans WHERE Lot='L' AND InOutCode='R1'"),
              "S1 S1 W Check Return Material");
    // Unchecking after the material went on again leaves the cell negative.
    SetStockMeanwhile("S1", "A", "L4", 0, "W1");
    ASSERT_EQ(Back(-1), 1);
    EXPECT_EQ(Cell("L"), 15);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE Lot='L4' AND WP='W1'"), -2);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE Lot='L'"), 75, 1e-6);
    EXPECT_EQ(Number("SELECT ReturnMateQty FROM ProduceMate"), 0);
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, PageRefusals)
{
    Production().Page("T1", "128", "", "", "O").Page("R1", "3", "", "", "O");
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(Back(1), 0);
    Production()
        .PageLine("T1", "A", {.lot = "", .qty = 1})
        .PageLine("R1", "A", {.lot = "", .qty = 1});
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(Back(1), 0);
    Exec("UPDATE InOut SET InStock='W' WHERE Code='T1'");
    Exec("UPDATE InOut SET InStock='S1' WHERE Code='R1'");
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(Back(1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Check failed!\nPage T1 has no lines.",
                     "Check failed!\nDocument R1 has no lines.",
                     "Check failed!\nThe workshop of document T1 must not be empty.",
                     "Check failed!\nThe receiving warehouse of document R1 must not be empty.",
                     "Check failed!\nThe issuing warehouse of document T1 must not be empty.",
                     "Check failed!\nThe workshop of document R1 must not be empty."}));
    Exec("UPDATE InOut SET OutStock='S1' WHERE Code='T1'");
    Exec("UPDATE InOut SET OutStock='W' WHERE Code='R1'");
    Exec("UPDATE ProduceOrder SET Checked=0");
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(Back(1), 0);
    Exec("UPDATE InOut SET PageCode=''");
    Exec("UPDATE UserInfo SET TakeMate_To_Produce=1");
    EXPECT_EQ(Take(1), 0);
    Exec("UPDATE UserInfo SET TakeMate_To_Produce=0");
    EXPECT_EQ(Take(1), 0);
    const char* const pszSource =
        "Correspending ProduceOrder(O)'s state is NOT CHECKED! You can't CHECK this page.";
    EXPECT_EQ(TakeBoxes(),
              (Texts{pszSource, pszSource, "Check failed!\nPage T1 has no production order.",
                     "The lot in the lines of document A must not be empty."}));
    EXPECT_EQ(Count("StockInOutTrans"), 0);

    // A finished page may be checked again but not unchecked; a checked page
    // whose order was stopped cannot be unchecked.
    Exec("UPDATE InOutDtl SET Lot='L'");
    Exec("UPDATE InOut SET PageCode='O', Checked=2 WHERE Code='T1'");
    Exec("UPDATE ProduceOrder SET Checked=2");
    EXPECT_EQ(Take(-1), 0);
    Exec("UPDATE ProduceOrder SET Checked=1");
    EXPECT_EQ(Take(1), 1);
    Exec("UPDATE ProduceOrder SET Checked=-1");
    EXPECT_EQ(Take(-1), 0);
    const Texts boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Page(T1): the order O is stopped; this page cannot name it.");
    // Nothing more goes into an order whose goods have all come in.
    Exec("UPDATE ProduceOrder SET Checked=1");
    ASSERT_EQ(Take(-1), 1);
    Exec("UPDATE ProduceOrder SET Checked=2");
    EXPECT_EQ(Take(1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Page(T1): the order O is finished, all its goods have come in. "
                                 "Uncheck its last receipt first."});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, UnreadableMaterialListShowsTheFailureHeadAlone)
{
    Production()
        .Page("T1", "128", "W", "S1", "O")
        .PageLine("T1", "A", {.lot = "L", .qty = 1})
        .Page("R1", "3", "S1", "W", "O")
        .PageLine("R1", "A", {.lot = "L", .qty = 1});
    ASSERT_EQ(Take(1), 1);
    // The uncheck holds nothing against the ration: the list is first read
    // to count the material back.
    Exec("ALTER TABLE ProduceMate RENAME TO ProduceMateGone");
    EXPECT_EQ(Take(-1), 0);
    Texts boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Uncheck failed!\n");
    EXPECT_EQ(Back(1), 0);
    boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Check failed!\n");
    Exec("ALTER TABLE ProduceMateGone RENAME TO ProduceMate");
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='T1'"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, IssueOfTheWholeRationAfterArithmetic)
{
    // The line's quantity came out of double arithmetic a hair above the
    // ration it equals.
    Production().Page("T1", "128", "W", "S1", "O");
    Build().Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty) VALUES('T1', 'A', 'L', "
                "'AllWP', ?)",
                {_variant_t(0.1 + 0.2)});
    Exec("UPDATE ProduceMate SET Total=0.3");
    ASSERT_EQ(Take(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Cell("L"), 19.7, 1e-9);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, RoundTripAndRollback)
{
    Production()
        .Page("T1", "128", "W", "S1", "O")
        .PageLine("T1", "A", {.lot = "L", .qty = 6, .badQty = 1})
        .PageLine("T1", "A", {.lot = "L2", .wp = "W1", .qty = 4})
        .Page("R1", "3", "S1", "W", "O")
        .PageLine("R1", "A", {.lot = "L", .qty = 3, .badQty = 1})
        .PageLine("R1", "A", {.lot = "L2", .wp = "W1", .qty = 2})
        .Page("P1", "16", "S1", "W", "O")
        .PageLine("P1", "A", {.lot = "L2", .wp = "W1", .qty = 10});
    ASSERT_EQ(RunInTransaction(CheckProduceIn, "InOut", "P1", 1), 1);
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans"};
    ex.columns["InOutDtl"] = {"Price"};
    ex.columns["InOut"] = {"Total"}; // the priced lines' total
    ex.columns["MateLot"] = {"Price"};
    ex.columns["Mate"] = {"Price", "Total"};
    CRoundTripExemptions rollback;
    rollback.columns["StockInOutTrans"] = {"Balance"};
    for (const auto& [pfn, pszCode, nMin] :
         {std::tuple{&CheckTakeMate, "T1", 12}, std::tuple{&CheckReturnMate, "R1", 8}})
    {
        SCOPED_TRACE(pszCode);
        ExpectRoundTrip(pfn, "InOut", pszCode, ex);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, 1, rollback), nMin);
        ASSERT_EQ(RunInTransaction(pfn, "InOut", pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, -1, rollback), nMin);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(TakeMateCheckTest);
TEST(TakeMateDispatchTest, ModuleIds)
{
    EXPECT_EQ(GetCheckRoutine(33), CheckTakeMate);
    EXPECT_EQ(GetCheckRoutine(35), CheckReturnMate);
}
// Brass from two lots at different costs issued to one order: lot L1 at
// 5.00 and lot L2 at 8.00, 10 of each (130.00, 6.50 a unit). Order O makes
// 20 handles in lot H, one brass each; receipt R1 brings in 8 of them at
// the order's 6.50 a unit (52.00), so 12 brass (78.00) are still in
// production.
class TwoLotReturnTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("S1")
            .Stock("W")
            .Mate("BRASS", {.price = 6.5, .total = 130})
            .Mate("HANDLE", {.price = 0})
            .Lot("BRASS", "L1", 50, 5)
            .Lot("BRASS", "L2", 80, 8)
            .Lot("HANDLE", "H", 0, 0)
            .OnHand("S1", "BRASS", "L1", 10)
            .OnHand("S1", "BRASS", "L2", 10);
        CProductionBuilder(Build())
            .Bom("HANDLE", "BRASS", 1)
            .Order("O", {.checked = 1})
            .OrderLine("O", "HANDLE", {.lot = "H", .qty = 20})
            .MaterialList("O", "BRASS", 20)
            .Page("I1", "128", "W", "S1", "O")
            .PageLine("I1", "BRASS", {.lot = "L1", .qty = 10})
            .Page("I2", "128", "W", "S1", "O")
            .PageLine("I2", "BRASS", {.lot = "L2", .qty = 10})
            .Page("R1", "16", "S1", "W", "O")
            .PageLine("R1", "HANDLE", {.lot = "H", .qty = 8})
            .Page("RM", "256", "S1", "W", "O");
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    }
    int Run(CheckRoutine pfn, const char* pszCode, int nDirection = 1)
    {
        return RunInTransaction(pfn, "InOut", pszCode, nDirection);
    }
    double LotTotal(const char* pszLot)
    {
        return Number(CString("SELECT Total FROM MateLot WHERE Lot='") + pszLot + "'");
    }
    double OrderValueLeft()
    {
        double dLeft = 0;
        EXPECT_TRUE(ReadOrderValueLeft("O", CString(), dLeft));
        return dLeft;
    }
};

// The brass still in production goes back at the order's 6.50 a unit,
// whichever lots it is given back in: mostly the dearer lot, mostly the
// cheaper one (the order stopped with 8 handles in), and the dearer lot's
// spare brass of an open order whose receipts took 18: the order keeps
// nothing, and each lot takes in what the return brought.
TEST_P(TwoLotReturnTest, MaterialGoesBackAtTheOrdersValueWhicheverLotItCameFrom)
{
    const struct
    {
        const char* pszName;
        const char* pszReceived;
        bool bStop;
        double dL1, dL2; // returned of each lot
    } cases[] = {
        {"stopped, mostly the dearer lot", "8", true, 2, 10},
        {"stopped, mostly the cheaper lot", "8", true, 10, 2},
        {"open, the dearer lot's spare brass", "18", false, 0, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(CString("UPDATE InOutDtl SET Qty=") + c.pszReceived + " WHERE InOutCode='R1'");
        for (const auto& [pszLot, dQty] : {std::pair{"L1", c.dL1}, std::pair{"L2", c.dL2}})
            if (dQty > 0)
                CProductionBuilder(Build()).PageLine("RM", "BRASS", {.lot = pszLot, .qty = dQty});
        ASSERT_EQ(Run(CheckTakeMate, "I1"), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(Run(CheckTakeMate, "I2"), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(Run(CheckProduceIn, "R1"), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='R1'"), 6.5, 1e-6);
        if (c.bStop)
        {
            ASSERT_EQ(StopExecuteProduceOrder("O"), 1);
        }
        ASSERT_EQ(Run(CheckReturnMate, "RM"), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(Number("SELECT MAX(Price) FROM InOutDtl WHERE InOutCode='RM'"), 6.5, 1e-6);
        EXPECT_NEAR(Number("SELECT MIN(Price) FROM InOutDtl WHERE InOutCode='RM'"), 6.5, 1e-6);
        EXPECT_NEAR(OrderValueLeft(), 0, 0.005);
        EXPECT_NEAR(LotTotal("L1"), c.dL1 * 6.5, 0.005);
        EXPECT_NEAR(LotTotal("L2"), c.dL2 * 6.5, 0.005);
        EXPECT_TRUE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
}

// The return was valued with both issues in the order's average: the
// cheaper lot's issue cannot be taken back under it (the order would keep
// 15.00 with no brass behind it); once the return is unchecked it can, and
// the return then brings the dearer lot back at its own 8.00, the order's
// only issue.
TEST_P(TwoLotReturnTest, AnIssueInAReturnsAverageWaitsForTheReturn)
{
    CProductionBuilder(Build()).PageLine("RM", "BRASS", {.lot = "L2", .qty = 10});
    ASSERT_EQ(Run(CheckTakeMate, "I1"), 1);
    ASSERT_EQ(Run(CheckTakeMate, "I2"), 1);
    ASSERT_EQ(Run(CheckReturnMate, "RM"), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(LotTotal("L2"), 65, 0.005);
    EXPECT_EQ(Run(CheckTakeMate, "I1", -1), 0);
    EXPECT_EQ(TakeBoxes(), (Texts{"Page(I1): the material return RM brought material back "
                                  "against this page's issue. Uncheck it first."}));
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run(CheckReturnMate, "RM", -1), 1);
    ASSERT_EQ(Run(CheckTakeMate, "I1", -1), 1) << ::testing::PrintToString(TakeBoxes());
    ASSERT_EQ(Run(CheckReturnMate, "RM"), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='RM'"), 8, 1e-6);
    EXPECT_NEAR(OrderValueLeft(), 0, 0.005);
    EXPECT_NEAR(LotTotal("L1"), 50, 0.005);
    EXPECT_NEAR(LotTotal("L2"), 80, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The brass is issued in two rounds with a receipt between: one lot's 10,
// then R1's 4 handles take 4 brass at that lot's cost, then the other
// lot's 10. The order is stopped and its 16 unused brass go back whole, at
// what they still carry in production: cheaper lot first, 130.00 less
// R1's 20.00 over 16 (6.875); dearer lot first, 130.00 less R1's 32.00
// over 16 (6.125). The order keeps nothing, and the uncheck takes back
// exactly what the check posted.
TEST_P(TwoLotReturnTest, StoppedOrdersBrassIssuedInTwoRoundsGoesBackWhole)
{
    const struct
    {
        const char* pszName;
        const char* pszFirst;
        const char* pszSecond;
        double dUnit;
    } cases[] = {
        {"cheaper lot first", "I1", "I2", 6.875},
        {"dearer lot first", "I2", "I1", 6.125},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec("UPDATE InOutDtl SET Qty=4 WHERE InOutCode='R1'");
        CProductionBuilder(Build())
            .PageLine("RM", "BRASS", {.lot = "L1", .qty = 6})
            .PageLine("RM", "BRASS", {.lot = "L2", .qty = 10});
        ASSERT_EQ(Run(CheckTakeMate, c.pszFirst), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(Run(CheckProduceIn, "R1"), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(Run(CheckTakeMate, c.pszSecond), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(StopExecuteProduceOrder("O"), 1);
        const double dLeft = OrderValueLeft();
        EXPECT_NEAR(dLeft, 16 * c.dUnit, 0.005);
        ASSERT_EQ(Run(CheckReturnMate, "RM"), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(Number("SELECT MAX(Price) FROM InOutDtl WHERE InOutCode='RM'"), c.dUnit, 1e-6);
        EXPECT_NEAR(Number("SELECT MIN(Price) FROM InOutDtl WHERE InOutCode='RM'"), c.dUnit, 1e-6);
        EXPECT_NEAR(OrderValueLeft(), 0, 0.005);
        EXPECT_NEAR(LotTotal("L1"), 6 * c.dUnit, 0.005);
        EXPECT_NEAR(LotTotal("L2"), 10 * c.dUnit, 0.005);
        EXPECT_TRUE(AccountReconciles(Conn()));

        ASSERT_EQ(Run(CheckReturnMate, "RM", -1), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(OrderValueLeft(), dLeft, 0.005);
        EXPECT_NEAR(LotTotal("L1"), 0, 0.005);
        EXPECT_NEAR(LotTotal("L2"), 0, 0.005);
        EXPECT_TRUE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
}

FAB_BUSINESS_PROVIDERS(TwoLotReturnTest);

} // namespace

TEST_P(TakeMateCheckTest, AProductionLineWithoutQuantityIsRefused)
{
    // An issue, a return, an additional issue and a receipt of order O, each
    // with a line of A that moves nothing.
    Production()
        .Page("T1", "128", "W", "S1", "O")
        .Page("R1", "3", "S1", "W", "O")
        .Page("AM", "1024", "W", "S1", "O")
        .Page("PI", "16", "S1", "W", "O");
    for (const char* pszPage : {"T1", "R1", "AM", "PI"})
        Production().PageLine(pszPage, "A", {.lot = "L", .qty = 0});
    Exec("UPDATE InOutDtl SET ViceQty=0, BadQty=0");
    const struct
    {
        const char* pszCode;
        CheckRoutine pfn;
    } pages[] = {{"T1", CheckTakeMate}, {"R1", CheckReturnMate}, {"AM", CheckAddMate},
                 {"PI", CheckProduceIn}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.pszCode);
        EXPECT_EQ(ChangesOfRefusal(page.pfn, "InOut", page.pszCode, 1), "");
        EXPECT_EQ(TakeBoxes(), Texts{std::string("Page ") + page.pszCode +
                                     ": the line of A / L has quantity 0. Enter its quantity, "
                                     "or delete the line."});
    }
    // One taken: the issue goes through.
    Exec("UPDATE InOutDtl SET Qty=1 WHERE InOutCode='T1'");
    EXPECT_EQ(Take(1), 1);
    EXPECT_EQ(TakeBoxes(), Texts{});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TakeMateCheckTest, AProductionLineBelowZeroIsRefused)
{
    // 10 of A issued to O. A second issue of -5 would put 5 back into S1
    // with 25 of value that production never gave back; a return, an
    // additional issue and a receipt of -5 would each move their goods the
    // other way past the tests of their own way.
    Production().Page("T1", "128", "W", "S1", "O").PageLine("T1", "A", {.lot = "L", .qty = 10});
    Exec("UPDATE InOutDtl SET ViceQty=0, BadQty=0");
    ASSERT_EQ(Take(1), 1) << ::testing::PrintToString(TakeBoxes());
    Production()
        .Page("T2", "128", "W", "S1", "O")
        .Page("R1", "3", "S1", "W", "O")
        .Page("AM", "1024", "W", "S1", "O")
        .Page("PI", "16", "S1", "W", "O");
    for (const char* pszPage : {"T2", "R1", "AM", "PI"})
        Production().PageLine(pszPage, "A", {.lot = "L", .qty = -5});
    Exec("UPDATE InOutDtl SET ViceQty=0, BadQty=0 WHERE InOutCode<>'T1'");
    const struct
    {
        const char* pszCode;
        CheckRoutine pfn;
    } pages[] = {{"T2", CheckTakeMate}, {"R1", CheckReturnMate}, {"AM", CheckAddMate},
                 {"PI", CheckProduceIn}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.pszCode);
        EXPECT_EQ(ChangesOfRefusal(page.pfn, "InOut", page.pszCode, 1), "");
        EXPECT_EQ(TakeBoxes(), Texts{std::string("Page ") + page.pszCode +
                                     ": the line of A / L has a quantity below 0. Enter the "
                                     "quantity it moves, or delete the line."});
    }
    EXPECT_EQ(Cell("L"), 10);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE Lot='L'"), 50, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}
