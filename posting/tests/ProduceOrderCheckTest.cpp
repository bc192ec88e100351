// Produce orders and outsourcing orders: plan progress and its limit, the
// completion rows built from the routing, the refused uncheck of an order
// whose production is recorded, and the round-trip and rollback properties.
#include "posting/ProduceFinishRows.h"
#include "posting/ProduceOrderCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "posting/tests/ProductionFixtures.h"

namespace
{
using Texts = std::vector<std::string>;

// Runs the two check routines over rows of the ProduceOrder table and reads the result back by
// SQL. Direction 1 checks an order and -1 unchecks it; the routine returns 1 when it went through
// and 0 when it refused. A refusal leaves its text among the message boxes, which the tests
// compare through TakeBoxes.
class ProduceOrderCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it touches the account.
        if (IsSkipped()) return;
        // With the setting at 0 an order may go without a plan, which several tests rely on;
        // PlanAndHeaderTests turns it on for its last refusal.
        Exec("UPDATE UserInfo SET Produce_To_PO=0");
        Build().Mate("M").Mate("N").Supp("X");
    }
    // Each call wraps a new builder around the same account, so a test can add rows between two
    // checks.
    CProductionBuilder Production() { return CProductionBuilder(Build()); }
    int Produce(const char* pszCode, int nDirection)
    {
        return RunInTransaction(CheckProduceOrder, "ProduceOrder", pszCode, nDirection);
    }
    // Outsourcing orders are kept in the same table as produce orders; only the routine differs.
    int Outsource(const char* pszCode, int nDirection)
    {
        return RunInTransaction(CheckExtProduce, "ProduceOrder", pszCode, nDirection);
    }
};

TEST_P(ProduceOrderCheckTest, PlanProgressIsLimitedToWhatThePlanHasNotPosted)
{
    Production()
        .Plan("P")
        .PlanLine("P", "M", {.saleCode = "S", .qty = 100, .inFactQty = 50})
        .Order("O1", {.poCode = "P"})
        .OrderLine("O1", "M", {.saleCode = "S", .lot = "L1", .qty = 60});
    // The plan holds 100 and 50 are posted, so 50 are open and a line of 60 is refused.
    EXPECT_EQ(Produce("O1", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"The quantity of M can't be greater than the quantity still open "
                                 "on production plan P."});
    EXPECT_EQ(Count("MateLot"), 0);

    // Exactly the open quantity: 50 + 50 reaches the planned 100, and equality passes.
    Exec("UPDATE ProduceOrderDtl SET Qty=50");
    ASSERT_EQ(Produce("O1", 1), 1);
    EXPECT_EQ(Number("SELECT InFactQty FROM PODtl WHERE POCode='P'"), 100);
    EXPECT_EQ(Count("MateLot"), 1);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O1'"), 1);

    // The plan is used up; unchecking is not limited.
    ASSERT_EQ(Produce("O1", -1), 1);
    EXPECT_EQ(Number("SELECT InFactQty FROM PODtl WHERE POCode='P'"), 50);
    // The lot registered by the check stays after the uncheck, which is why the round trip below
    // exempts MateLot.
    EXPECT_EQ(Count("MateLot"), 1);
    EXPECT_EQ(Count("ProduceFinishDtl"), 0);

    // A line the plan does not have has nothing left to post.
    Production().OrderLine("O1", "N", {.saleCode = "S", .qty = 1});
    EXPECT_EQ(Produce("O1", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"The quantity of N can't be greater than the quantity still open "
                                 "on production plan P."});
    // M's own 50 would fit again, yet the plan stays at 50: one refused line holds back the whole
    // order.
    EXPECT_EQ(Number("SELECT InFactQty FROM PODtl WHERE POCode='P'"), 50);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceOrderCheckTest, CompletionRowsFollowTheRouting)
{
    // M has three routing steps and N has none; the order names no plan, so no plan quantity
    // limits it.
    Production()
        .RoutingStep("M", "W1", 1, "R1")
        .RoutingStep("M", "W2", 2, "", "S1")
        .RoutingStep("M", "W3")
        .Order("O1")
        .OrderLine("O1", "M", {.saleCode = "S", .lot = "L1", .qty = 40})
        .OrderLine("O1", "N", {.lot = "L2", .qty = 7});
    ASSERT_EQ(Produce("O1", 1), 1);
    // Reading by ID shows the rows in the order they were inserted, which must be the order of the
    // routing steps.
    EXPECT_EQ(Column("SELECT WP FROM ProduceFinishDtl WHERE MateCode='M' ORDER BY ID"),
              (Texts{"W1", "W2", "W3"}));
    // Only the first step receives the line's 40 to produce; the later steps start at 0.
    EXPECT_EQ(Column("SELECT ToProduceQty FROM ProduceFinishDtl WHERE MateCode='M' ORDER BY ID"),
              (Texts{"40", "0", "0"}));
    EXPECT_EQ(Text("SELECT Workroom FROM ProduceFinishDtl WHERE WP='W1'"), "R1");
    EXPECT_EQ(Text("SELECT ExtSupp FROM ProduceFinishDtl WHERE WP='W2'"), "S1");
    EXPECT_EQ(Number("SELECT ProduceType FROM ProduceFinishDtl WHERE WP='W2'"), 2);
    EXPECT_EQ(Text("SELECT SaleCode FROM ProduceFinishDtl WHERE WP='W3'"), "S");
    // Three rows for M and one for N, all of them checked and with both dates filled.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ProduceFinishDtl WHERE Checked=1 AND "
                     "BeginDate IS NOT NULL AND FinishDate IS NOT NULL"),
              4);
    // Without routing steps the line still gets one row, AllWP, and it carries the full 7.
    EXPECT_EQ(Column("SELECT WP FROM ProduceFinishDtl WHERE MateCode='N'"), Texts{"AllWP"});
    EXPECT_EQ(Number("SELECT ToProduceQty FROM ProduceFinishDtl WHERE MateCode='N'"), 7);

    // Unchecking drops every row of the order, also of lines it no longer
    // has, and resets the lines' finished quantities.
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP) VALUES('O1', 'OLD', 'W9')");
    // Puts 5 on both lines, so that the sum of 0 below proves a reset. The uncheck still goes
    // through, so this column is not what refuses it.
    Exec("UPDATE ProduceOrderDtl SET InfactQty=5");
    ASSERT_EQ(Produce("O1", -1), 1);
    EXPECT_EQ(Count("ProduceFinishDtl"), 0);
    EXPECT_EQ(Number("SELECT SUM(InfactQty) FROM ProduceOrderDtl"), 0);

    // A second check builds the rows anew from the routing of that moment.
    Exec("DELETE FROM WPListDtl WHERE WP='W2'");
    ASSERT_EQ(Produce("O1", 1), 1);
    // W2 has left the routing since the first check, so M now gets two rows instead of three.
    EXPECT_EQ(Column("SELECT WP FROM ProduceFinishDtl WHERE MateCode='M' ORDER BY ID"),
              (Texts{"W1", "W3"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Production counts as recorded in two ways, one for each order: finished quantities on the
// completion rows (O1), or a checked receipt that names the order (O2).
TEST_P(ProduceOrderCheckTest, RecordedProductionRefusesTheUncheck)
{
    Production()
        .Order("O1")
        .OrderLine("O1", "M", {.qty = 10})
        .Order("O2")
        .OrderLine("O2", "M", {.lot = "L2", .qty = 10});
    ASSERT_EQ(Produce("O1", 1), 1);
    ASSERT_EQ(Produce("O2", 1), 1);

    Exec("UPDATE ProduceFinishDtl SET FinishedQty=4, FinishedGood=4 WHERE ProduceOrderCode='O1'");
    // Only the page header is inserted, with no lines: a checked page naming O2 is enough to
    // refuse.
    Production().Page("FG1", "16", "S1", "R1", "O2", 1);
    for (const char* pszCode : {"O1", "O2"})
    {
        SCOPED_TRACE(pszCode);
        // Counts the rows of both orders, so a refused uncheck that dropped rows of either one
        // would show.
        const long nRows = Count("ProduceFinishDtl");
        EXPECT_EQ(Produce(pszCode, -1), 0);
        CString strText;
        strText.Format("Production of page %s is recorded already, so it can't be unchecked.",
                       pszCode);
        EXPECT_EQ(TakeBoxes(), Texts{strText.GetString()});
        EXPECT_EQ(Count("ProduceFinishDtl"), nRows);
    }
    // An unchecked receipt records nothing.
    Exec("UPDATE InOut SET Checked=0 WHERE Code='FG1'");
    EXPECT_EQ(Produce("O2", -1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceOrderCheckTest, PlanAndHeaderTests)
{
    // ONPS is inserted as checked already, because its plan PS would refuse the check that
    // normally comes first.
    Production()
        .Plan("PU", 0)
        .Plan("PS", -1)
        .Order("NOPLAN")
        .OrderLine("NOPLAN", "M", {.qty = 1})
        .Order("ONPU", {.poCode = "PU"})
        .OrderLine("ONPU", "M", {.qty = 1})
        .Order("ONPS", {.checked = 1, .poCode = "PS"})
        .OrderLine("ONPS", "M", {.qty = 1})
        .Order("NOLOT")
        .OrderLine("NOLOT", "M", {.lot = "A", .qty = 1})
        .OrderLine("NOLOT", "N", {.lot = "", .qty = 1})
        .Order("EMPTY");
    // Each refusal says which plans can be named, or where the setting is
    // that makes a plan optional.
    const std::string strCantCheck = " is not checked, so this page can't be checked. Only a "
                                     "checked or finished production plan can be named.";
    EXPECT_EQ(Produce("ONPU", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"The related production plan (PU)" + strCantCheck});
    // The plan's state is tested on unchecking too, with the same text as on checking.
    EXPECT_EQ(Produce("ONPS", -1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"The related production plan (PS)" + strCantCheck});
    // One line without a lot refuses the page, although the other line has lot A.
    EXPECT_EQ(Produce("NOLOT", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"A line of page NOLOT has no product lot."});
    EXPECT_EQ(Produce("EMPTY", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Check failed!\nPage EMPTY has no lines."});

    Exec("UPDATE UserInfo SET Produce_To_PO=1");
    EXPECT_EQ(Produce("NOPLAN", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              Texts{"Check failed!\nThe production plan number of document NOPLAN must not be "
                    "empty. Name a checked or finished production plan, or clear \"A production "
                    "order refers to one production plan only\" under Basic > Setup System "
                    "Parameter > Produce."});
    // Covers all the refusals above at once: not even lot A of NOLOT was registered.
    EXPECT_EQ(Count("MateLot"), 0);
    EXPECT_EQ(Count("ProduceFinishDtl"), 0);
}

TEST_P(ProduceOrderCheckTest, OutsourcingOrderRegistersLotsOnly)
{
    // E1 begins in 2010 and orders 50 where the plan has 5, so either test would refuse it if it
    // were made. E2 names no supplier.
    Production()
        .Plan("P")
        .PlanLine("P", "M", {.qty = 5})
        .Order("E1", {.typeCode = "1", .beginDate = "2010-06-01", .poCode = "P", .supplier = "X"})
        .OrderLine("E1", "M", {.qty = 50})
        .Order("E2", {.typeCode = "1"})
        .OrderLine("E2", "M", {.qty = 1});
    EXPECT_EQ(Outsource("E2", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Check failed!\nThe processor can't be empty!"});
    EXPECT_EQ(Outsource("MISSING", 1), 0);
    EXPECT_EQ(TakeBoxes(), Texts{"Check failed!\nDocument MISSING was not found."});

    // Outside the period and over the plan: neither is tested.
    ASSERT_EQ(Outsource("E1", 1), 1);
    EXPECT_EQ(Count("MateLot"), 1);
    // The plan line is not advanced by the 50, unlike with a produce order.
    EXPECT_EQ(Number("SELECT InFactQty FROM PODtl"), 0);
    EXPECT_EQ(Count("ProduceFinishDtl"), 0);
    ASSERT_EQ(Outsource("E1", -1), 1);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='E1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ProduceOrderCheckTest, RoundTripAndRollback)
{
    CRoundTripExemptions ex;
    // The uncheck leaves registered lots in place, so new MateLot rows must not count as a
    // difference.
    ex.appendOnlyTables = {"MateLot"};
    // O1 stays within the plan: 40 of 100 for M, and all 7 of 7 for N.
    Production()
        .RoutingStep("M", "W1", 1, "R1")
        .RoutingStep("M", "W2")
        .Plan("P")
        .PlanLine("P", "M", {.saleCode = "S", .qty = 100})
        .PlanLine("P", "N", {.qty = 7})
        .Order("O1", {.poCode = "P"})
        .OrderLine("O1", "M", {.saleCode = "S", .lot = "L1", .qty = 40})
        .OrderLine("O1", "N", {.lot = "L2", .qty = 7})
        .Order("E1", {.typeCode = "1", .poCode = "P", .supplier = "X"})
        .OrderLine("E1", "M", {.qty = 50})
        .OrderLine("E1", "N", {.qty = 5});
    // Lot L2 of N exists beforehand while L1 of M is new, so O1 meets both a known and an unknown
    // lot.
    Build().Lot("N", "L2");
    struct Kind
    {
        CheckRoutine pfn;
        const char* pszCode;
    };
    for (const Kind& kind : {Kind{CheckProduceOrder, "O1"}, Kind{CheckExtProduce, "E1"}})
    {
        SCOPED_TRACE(kind.pszCode);
        ExpectRoundTrip(kind.pfn, "ProduceOrder", kind.pszCode, ex);
        // The lower bound keeps the test from passing when hardly any statement was made to fail.
        EXPECT_GT(ExpectRollbackAtEveryStatement(kind.pfn, "ProduceOrder", kind.pszCode, 1), 3);
        // The uncheck can only be tried on a checked order, so the check is made for good before
        // failures are injected into the uncheck.
        ASSERT_EQ(RunInTransaction(kind.pfn, "ProduceOrder", kind.pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(kind.pfn, "ProduceOrder", kind.pszCode, -1), 3);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(ProduceOrderCheckTest);
} // namespace
