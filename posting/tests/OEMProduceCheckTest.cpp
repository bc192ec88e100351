// OEM production: the order's lot registration, the take-material journal,
// the produce-in tests, the produce-out charge, lot value and order
// progress, the refusals, and the round-trip and rollback properties.
#include "posting/OEMProduceCheck.h"
#include "posting/CheckDispatch.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "posting/tests/ProductionFixtures.h"

namespace
{
using Texts = std::vector<std::string>;

// Runs the OEM routines against one order, O, and pages that deal in its material M. Checking the
// order registers its lots; the take-material page writes the stock journal without moving stock;
// the produce-in page is only tested; the produce-out page charges the customer and moves the
// order on. Each test builds its pages on the unchecked order from SetUp and sets the order's
// state by hand or through its check. The refusals then add or remove one defect at a time, which
// also shows the order in which the routines test.
class OEMProduceCheckTest : public PostingTest
{
protected:
    // OEM order O (processor X) makes 11 of M in lot L for customer C at 3.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // M is priced at 0, so a price of 3 found later on a delivery line can only come from the
        // order line.
        Build().Stock("S1").Stock("W").Cust("C").Mate("M", {.qtyDot = 0, .price = 0});
        Production()
            .Order("O", {.supplier = "X"})
            .OrderLine("O", "M", {.saleCode = "S", .lot = "L", .qty = 11, .price = 3});
    }
    CProductionBuilder Production() { return CProductionBuilder(Build()); }
    // Direction 1 checks and -1 unchecks. The result is 1 on success and 0 when the page is
    // refused, and the messages stay queued until TakeBoxes.
    int Run(CheckRoutine pfn, LPCTSTR lpszTable, const char* pszCode, int nDirection)
    {
        return RunInTransaction(pfn, lpszTable, pszCode, nDirection);
    }
    int Order(int nDirection) { return Run(CheckOEMProduce, "ProduceOrder", "O", nDirection); }
};

TEST_P(OEMProduceCheckTest, OrderRegistersItsLots)
{
    // Lot K has no row yet, while L gets one below with a value of 7. The check must therefore
    // create one lot and leave the other alone.
    Production().OrderLine("O", "M", {.saleCode = "S2", .lot = "K", .qty = 1});
    Build().Lot("M", "L", 7, 1).Row("UPDATE Mate SET Total=7 WHERE Code='M'");
    ASSERT_EQ(Order(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Count("MateLot"), 2);
    // Still 7: registering a lot that already exists does not reset its value.
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE Lot='L'"), 7);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 1);
    // Checking a checked order again is refused. The message is not compared, only dropped by
    // TakeBoxes further down.
    EXPECT_EQ(Order(1), 0);
    ASSERT_EQ(Order(-1), 1);
    // The uncheck keeps the registered lots, including K, which only the check created.
    EXPECT_EQ(Count("MateLot"), 2);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 0);
    TakeBoxes();

    // Refused both ways: a line without a lot, no processor, finished.
    Exec("UPDATE ProduceOrderDtl SET Lot='' WHERE Lot='K'");
    EXPECT_EQ(Order(1), 0);
    // Set by hand, because the check has just refused to bring the order to this state and the
    // uncheck needs a checked one.
    Exec("UPDATE ProduceOrder SET Checked=1");
    EXPECT_EQ(Order(-1), 0);
    Exec("UPDATE ProduceOrderDtl SET Lot='K' WHERE Lot=''");
    // WorkRoomCode is the column that holds the order's processor, the X from SetUp. The lot was
    // restored just before, so this is the only defect left.
    Exec("UPDATE ProduceOrder SET WorkRoomCode=''");
    EXPECT_EQ(Order(-1), 0);
    // The processor is still empty here, yet the message expected is the one about the finished
    // order, so that state is tested first.
    Exec("UPDATE ProduceOrder SET Checked=2");
    EXPECT_EQ(Order(-1), 0);
    EXPECT_EQ(Order(1), 0);
    EXPECT_EQ(Run(CheckOEMProduce, "ProduceOrder", "NONE", 1), 0);
    Exec("DELETE FROM ProduceOrderDtl");
    // Restores the processor together with the state, so that the deleted lines are the only
    // reason for the last refusal.
    Exec("UPDATE ProduceOrder SET Checked=0, WorkRoomCode='X'");
    EXPECT_EQ(Order(1), 0);
    EXPECT_EQ(TakeBoxes(), (Texts{"A line of page O has no product lot.",
                                  "A line of page O has no product lot.",
                                  "Uncheck failed!\nThe processor can't be empty!",
                                  "Page O is finished and can't be unchecked.",
                                  "Page O is finished and can't be checked again.",
                                  "Check failed!\nDocument NONE was not found.",
                                  "Check failed!\nPage O has no lines."}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OEMProduceCheckTest, TakeMaterialJournalsWithoutStock)
{
    Production()
        .Page("T1", "59", "S1", "", "")
        .PageLine("T1", "M", {.lot = "L", .qty = 4})
        .PageLine("T1", "M", {.lot = "K", .qty = 6});
    // A false total, planted to show that the check recomputes it: the lines carry no price, so it
    // must fall to 0. The same is done before the uncheck.
    Exec("UPDATE InOut SET Total=99");
    ASSERT_EQ(Run(CheckOEMProduceTakemate, "InOut", "T1", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Count("MateLot"), 2);
    EXPECT_EQ(Count("OnHand"), 0);
    EXPECT_EQ(Number("SELECT Total FROM InOut"), 0);
    // The two lines add up to 4 + 6 = 10, all on the incoming side.
    EXPECT_EQ(Number("SELECT SUM(InportQty) FROM StockInOutTrans"), 10);
    EXPECT_EQ(Number("SELECT SUM(OutportQty) FROM StockInOutTrans"), 0);
    // DISTINCT folds the two journal rows into one, so a row with another warehouse or note would
    // not go unnoticed in the comparison. The page names only S1, and the journal carries it in
    // all three warehouse columns.
    EXPECT_EQ(Text("SELECT DISTINCT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' "
                   "|| Notes FROM StockInOutTrans"),
              "S1 S1 S1 Check Outsourcing Material Pick");
    Exec("UPDATE InOut SET Total=99");
    ASSERT_EQ(Run(CheckOEMProduceTakemate, "InOut", "T1", -1), 1);
    // The uncheck deletes nothing and adds an opposite row for each line: 2 + 2 = 4, with -4 - 6 =
    // -10 on the new rows.
    EXPECT_EQ(Count("StockInOutTrans"), 4);
    EXPECT_EQ(Number("SELECT SUM(InportQty) FROM StockInOutTrans WHERE Notes LIKE 'Uncheck%'"),
              -10);
    EXPECT_EQ(Number("SELECT Total FROM InOut"), 0);
    EXPECT_EQ(Count("MateLot"), 2);

    Exec("UPDATE InOutDtl SET Lot='' WHERE Lot='K'");
    EXPECT_EQ(Run(CheckOEMProduceTakemate, "InOut", "T1", 1), 0);
    // The lot is still empty too, but only the warehouse is reported, so the header is tested
    // before the lots.
    Exec("UPDATE InOut SET InStock=''");
    EXPECT_EQ(Run(CheckOEMProduceTakemate, "InOut", "T1", 1), 0);
    Exec("UPDATE InOut SET InStock='S1'");
    Exec("DELETE FROM InOutDtl");
    EXPECT_EQ(Run(CheckOEMProduceTakemate, "InOut", "T1", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"The lot in the lines of document M must not be empty.",
                     "Check failed!\nThe receiving warehouse of document T1 must not be empty.",
                     "Check failed!\nPage T1 has no lines."}));
    // Still the four rows from the check and uncheck, so the three refusals wrote nothing to the
    // journal.
    EXPECT_EQ(Count("StockInOutTrans"), 4);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OEMProduceCheckTest, ProduceInOnlyTests)
{
    // Starts with every defect at once: order unchecked, no lines, no warehouse. Each step below
    // cures the one just reported, which gives the order of the tests: order state, lines,
    // warehouse, lot.
    Production().Page("I1", "62", "", "", "O");
    auto in = [&](int nDirection) { return Run(CheckOEMProduceIn, "InOut", "I1", nDirection); };
    EXPECT_EQ(in(1), 0);
    Exec("UPDATE ProduceOrder SET Checked=1");
    EXPECT_EQ(in(1), 0);
    Production().PageLine("I1", "M", {.lot = "", .qty = 1});
    EXPECT_EQ(in(1), 0);
    Exec("UPDATE InOut SET InStock='S1'");
    EXPECT_EQ(in(1), 0);
    Exec("UPDATE InOutDtl SET Lot='L'");
    ASSERT_EQ(in(1), 1);
    // Counts cannot be negative, so a sum of 0 means that all three tables are empty. Even the lot
    // is not registered by this page.
    EXPECT_EQ(Count("OnHand") + Count("StockInOutTrans") + Count("MateLot"), 0);
    // A stopped order blocks the uncheck as well; once the page no longer names the order, the
    // same uncheck goes through.
    Exec("UPDATE ProduceOrder SET Checked=-1");
    EXPECT_EQ(in(-1), 0);
    Exec("UPDATE InOut SET PageCode=''");
    EXPECT_EQ(in(-1), 1);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"Correspending ProduceOrder(O)'s state is NOT CHECKED! You can't CHECK this "
                     "page.",
                     "Check failed!\nPage I1 has no lines.",
                     "Check failed!\nThe warehouse of document I1 must not be empty.",
                     "The lot in the lines of document M must not be empty.",
                     "Page(I1): the order O is stopped; this page cannot name it."}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OEMProduceCheckTest, ProduceOutChargesTheCustomerAndFinishesTheOrder)
{
    // The order's check registered the lot.
    Exec("UPDATE ProduceOrder SET Checked=1");
    Build().Lot("M", "L", 0, 0);
    // The line delivers 10 good and 1 bad, which together use up the 11 ordered.
    Production()
        .Page("D1", "10", "", "S1", "O")
        .PageLine("D1", "M", {.saleCode = "S", .lot = "L", .qty = 10, .badQty = 1});
    Exec("UPDATE InOut SET CustCode='C'");
    auto out = [&](int nDirection) { return Run(CheckOEMProduceOut, "InOut", "D1", nDirection); };
    ASSERT_EQ(out(1), 1) << ::testing::PrintToString(TakeBoxes());
    // Only the good quantity is charged, at the order's price: 10 x 3 = 30.
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 30);
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans"), "Check Outsourced Out");
    // In this journal OutportQty carries the amount of money, not a number of pieces.
    EXPECT_EQ(Number("SELECT OutportQty FROM RevAccTrans"), 30);
    EXPECT_EQ(Number("SELECT Balance FROM RevAccTrans"), 30);
    EXPECT_EQ(Number("SELECT Qty * Price FROM RevAccTrans"), 30);
    EXPECT_EQ(Text("SELECT PageCode || ' ' || CustCode FROM RevAccTrans"), "D1 C");
    // The lot started at 0 and takes on the value charged, though no stock row is written for it.
    EXPECT_NEAR(Number("SELECT Total FROM MateLot"), 30, 1e-6);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 3);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl"), 10);
    EXPECT_EQ(Number("SELECT InfactBad FROM ProduceOrderDtl"), 1);
    // Nothing is left to deliver: the order is finished, and reopened by
    // the uncheck.
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 2);
    EXPECT_EQ(Count("OnHand") + Count("StockInOutTrans"), 0);
    ASSERT_EQ(out(-1), 1);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 0);
    EXPECT_EQ(Number("SELECT OutportQty FROM RevAccTrans WHERE Notes='Uncheck Outsourced Out'"),
              -30);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot"), 0, 1e-6);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl"), 0);
    EXPECT_EQ(TakeBoxes(), Texts{});

    // A line the order does not make, then the header and source tests.
    Exec("UPDATE InOutDtl SET Lot='K'");
    // M is on the order, but in lot L only, so a line is matched by its lot as well as its
    // material.
    EXPECT_EQ(out(1), 0);
    Exec("UPDATE InOutDtl SET Lot=''");
    EXPECT_EQ(out(1), 0);
    // From here the defects pile up, the earlier ones staying in place. Each new one is reported
    // instead of the last, so the tests run in the reverse of the list below: customer, workshop,
    // order state, lot, order line.
    Exec("UPDATE ProduceOrder SET Checked=0");
    EXPECT_EQ(out(1), 0);
    Exec("UPDATE InOut SET OutStock=''");
    EXPECT_EQ(out(1), 0);
    Exec("UPDATE InOut SET CustCode=''");
    EXPECT_EQ(out(1), 0);
    EXPECT_EQ(TakeBoxes(),
              (Texts{"The subcontract order lines have no item with code M.",
                     "The lot in the lines of document M must not be empty.",
                     "Correspending OEMProduce(O)'s state is NOT CHECKED! You can't CHECK this "
                     "page.",
                     "Check failed!\nThe workshop of document D1 must not be empty.",
                     "Check failed!\nThe customer code can't be empty"}));
    // One row from the check and one from the uncheck; the five refusals added none.
    EXPECT_EQ(Count("RevAccTrans"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OEMProduceCheckTest, RoundTripAndRollback)
{
    Build().Lot("M", "L", 0, 0);
    // The second order line has the same material and lot but another sale code and price, so the
    // two delivery lines can be told apart only by sale code. S2 keeps 5 - 2 = 3 open.
    Production()
        .OrderLine("O", "M", {.saleCode = "S2", .lot = "L", .qty = 5, .price = 2})
        .Page("T1", "59", "S1", "", "")
        .PageLine("T1", "M", {.lot = "L", .qty = 4})
        .Page("I1", "62", "S1", "", "O")
        .PageLine("I1", "M", {.lot = "L", .qty = 4})
        .Page("D1", "10", "", "S1", "O")
        .PageLine("D1", "M", {.saleCode = "S", .lot = "L", .qty = 10, .badQty = 1})
        .PageLine("D1", "M", {.saleCode = "S2", .lot = "L", .qty = 2});
    Exec("UPDATE InOut SET CustCode='C'");
    CRoundTripExemptions ex;
    // The uncheck adds opposite rows to these journals, so they grow over a round trip. The
    // columns listed below may also end up different.
    ex.appendOnlyTables = {"StockInOutTrans", "RevAccTrans"};
    ex.columns["MateLot"] = {"Price"};
    ex.columns["Mate"] = {"Price", "Total"};
    ex.columns["InOut"] = {"Total"};
    ex.columns["InOutDtl"] = {"Price"};
    // Kept apart from the round-trip list and much narrower: after a rollback, prices, totals and
    // journal rows have to be as they were.
    CRoundTripExemptions rollback;
    rollback.columns["StockInOutTrans"] = {"Balance"};
    ExpectRoundTrip(CheckOEMProduce, "ProduceOrder", "O", ex);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckOEMProduce, "ProduceOrder", "O", 1, rollback), 0);
    // Produce-in and produce-out refuse a page whose order is not checked, so the order is checked
    // for real before the loop.
    ASSERT_EQ(Order(1), 1);
    // The number is a lower bound on the result of the rollback runs, so that a run which hardly
    // broke in anywhere does not pass. Produce-in writes the least and has the lowest bound.
    for (const auto& [pfn, pszCode, nMin] :
         {std::tuple{&CheckOEMProduceTakemate, "T1", 2}, std::tuple{&CheckOEMProduceIn, "I1", 0},
          std::tuple{&CheckOEMProduceOut, "D1", 8}})
    {
        SCOPED_TRACE(pszCode);
        ExpectRoundTrip(pfn, "InOut", pszCode, ex);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, 1, rollback), nMin);
        // The runs before leave the page unchecked, and the rollback of an uncheck needs a checked
        // one.
        ASSERT_EQ(Run(pfn, "InOut", pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, -1, rollback), nMin);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(OEMProduceCheckTest);
// Needs no fixture or database, as it only compares routine pointers. These ids are not always the
// type codes used for the pages above: produce-out is 63 here, while page D1 has type code 10.
TEST(OEMProduceDispatchTest, ModuleIds)
{
    EXPECT_EQ(GetCheckRoutine(59), CheckOEMProduceTakemate);
    EXPECT_EQ(GetCheckRoutine(61), CheckOEMProduce);
    EXPECT_EQ(GetCheckRoutine(62), CheckOEMProduceIn);
    EXPECT_EQ(GetCheckRoutine(63), CheckOEMProduceOut);
}
} // namespace
