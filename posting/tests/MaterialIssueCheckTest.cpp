// Additional material issues and material issues to outsourcing: the issue
// from the stock, the journal, the count on the order's material list, the
// line price, the header and stock refusals, and the round-trip and
// rollback properties.
#include "posting/MaterialIssueCheck.h"
#include "posting/TakeMateCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "posting/tests/ProductionFixtures.h"

namespace
{
using Texts = std::vector<std::string>;

struct IssueKind
{
    const char* pszName;
    CheckRoutine pfn;
    const char* pszTypeCode;
    const char* pszOrderType;
    const char* pszCountColumn;
    const char* pszNote;
    const char* pszOrderWord;
};

const IssueKind kIssueKinds[] = {
    {"additional issue", CheckAddMate, "1024", "0", "AddMateQty", "Check Add Material",
     "ProduceOrder"},
    {"outsourcing issue", CheckExtTakeMate, "32768", "1", "TakeMateQty",
     "Check Outsourcing Material Issue", "ExtProduce"},
};

class MaterialIssueCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=0, TakeMate_To_Produce=0");
        Build()
            .Stock("W")
            .Mate("M", {.price = 1.5, .total = 12})
            .Lot("M", "L1", 12, 1.5)
            .OnHand("W", "M", "L1", 8);
        Exec("UPDATE OnHand SET OnHandBad=1");
    }
    CProductionBuilder Production() { return CProductionBuilder(Build()); }
    // An order P of the kind, checked, with M on its material list, and a
    // page I1 issuing the line.
    void Page(const IssueKind& kind, const CProductionLineSpec& line, const CString& strOrder = "P")
    {
        Production()
            .Order("P", {.typeCode = kind.pszOrderType, .checked = 1})
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode) VALUES('P', 'M')")
            .Page("I1", kind.pszTypeCode, "R", "W", strOrder)
            .PageLine("I1", "M", line);
    }
    int Issue(const IssueKind& kind, int nDirection)
    {
        return RunInTransaction(kind.pfn, "InOut", "I1", nDirection);
    }
    double Counted(const IssueKind& kind)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM ProduceMate WHERE ProduceOrderCode='P' AND MateCode='M'",
                      kind.pszCountColumn);
        return Number(strSql);
    }
    void Reset()
    {
        for (const char* pszTable :
             {"InOut", "InOutDtl", "ProduceOrder", "ProduceMate", "StockInOutTrans"})
            Exec(CString("DELETE FROM ") + pszTable);
        Exec("UPDATE OnHand SET Qty=8, OnHandBad=1, OutQty=0");
        Exec("DELETE FROM MateLot WHERE Lot<>'L1'");
        Exec("UPDATE MateLot SET Total=12");
        Exec("UPDATE Mate SET Total=12");
        TakeBoxes();
    }
};

TEST_P(MaterialIssueCheckTest, IssueCountsOnTheOrderAndPricesAtTheLotCost)
{
    for (const IssueKind& kind : kIssueKinds)
    {
        SCOPED_TRACE(kind.pszName);
        Page(kind, {.lot = "L1", .qty = 5, .badQty = 1});
        CString strSql;
        strSql.Format("UPDATE ProduceMate SET %s=2", kind.pszCountColumn);
        Exec(strSql);
        ASSERT_EQ(Issue(kind, 1), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='W'"), 3);
        EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand WHERE StockCode='W'"), 0);
        EXPECT_EQ(Number("SELECT OutQty FROM OnHand WHERE StockCode='W'"), 5);
        EXPECT_EQ(Count("OnHand"), 1); // the receiver's cell does not grow
        EXPECT_EQ(Column("SELECT StockCode || ' ' || InStockCode || ' ' || OutStockCode || ' ' || "
                         "Notes FROM StockInOutTrans"),
                  Texts{std::string("W R W ") + kind.pszNote});
        EXPECT_EQ(Number("SELECT OutportQty FROM StockInOutTrans"), 5);
        EXPECT_EQ(Counted(kind), 7);
        EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 1.5);
        // The issued value leaves the lot and the material at the lot's cost.
        EXPECT_EQ(Number("SELECT Total FROM MateLot"), 4.5);
        EXPECT_EQ(Number("SELECT Total FROM Mate"), 4.5);
        EXPECT_EQ(Number("SELECT Price FROM MateLot"), 1.5);
        EXPECT_TRUE(AccountReconciles(Conn()));

        ASSERT_EQ(Issue(kind, -1), 1);
        EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='W'"), 8);
        EXPECT_EQ(Number("SELECT OnHandBad FROM OnHand WHERE StockCode='W'"), 1);
        EXPECT_EQ(Counted(kind), 2);
        EXPECT_EQ(Column("SELECT OutportQty FROM StockInOutTrans ORDER BY ID"), (Texts{"5", "-5"}));
        EXPECT_EQ(Number("SELECT Total FROM MateLot"), 12);
        EXPECT_TRUE(AccountReconciles(Conn()));

        // Without a material row the first additional issue creates one;
        // an outsourcer is sent only what its order lists. Half-finished
        // goods under a work procedure are not counted.
        Exec("DELETE FROM ProduceMate");
        if (kind.pfn == CheckExtTakeMate)
        {
            EXPECT_EQ(ChangesOfRefusal(kind.pfn, "InOut", "I1", 1), "");
            EXPECT_EQ(TakeBoxes(), Texts{"Page(I1): M is not on the material list of the "
                                         "outsourcing order P. Add it to the order's list first."});
            Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode) VALUES('P', 'M')");
        }
        ASSERT_EQ(Issue(kind, 1), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(Counted(kind), 5);
        ASSERT_EQ(Issue(kind, -1), 1);
        EXPECT_EQ(Counted(kind), 0);
        EXPECT_EQ(Count("ProduceMate"), 1);
        Build().OnHand("W", "M", "L1", 6, "W1");
        Exec("UPDATE InOutDtl SET WP='W1', BadQty=0");
        ASSERT_EQ(Issue(kind, 1), 1);
        EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE WP='W1'"), 1);
        EXPECT_EQ(Counted(kind), 0);
        EXPECT_TRUE(AccountReconciles(Conn()));
        Reset();
        Exec("DELETE FROM OnHand WHERE WP='W1'");
        Exec("DELETE FROM StockInOutTrans");
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(MaterialIssueCheckTest, StockRuleAndHeaderRefusals)
{
    for (const IssueKind& kind : kIssueKinds)
    {
        SCOPED_TRACE(kind.pszName);
        Page(kind, {.lot = "L1", .qty = 9});
        EXPECT_EQ(Issue(kind, 1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{"Not enough M on hand. Please check it."});
        Exec("UPDATE InOutDtl SET Qty=8, BadQty=2");
        EXPECT_EQ(Issue(kind, 1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{"Not enough M on hand. Please check it."});
        Exec("UPDATE InOutDtl SET Lot='L9', BadQty=0");
        EXPECT_EQ(Issue(kind, 1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{"There is no M in stock. Please check it."});
        EXPECT_EQ(Count("StockInOutTrans"), 0);

        // With negative stock allowed the missing cell is created below 0.
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
        ASSERT_EQ(Issue(kind, 1), 1);
        EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE Lot='L9'"), -8);
        EXPECT_EQ(Number("SELECT OutQty FROM OnHand WHERE Lot='L9'"), 8);
        // The cell's new lot gets its row, at no value.
        EXPECT_EQ(Number("SELECT Price FROM InOutDtl"), 0);
        EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE Lot='L9'"), 0);
        ASSERT_EQ(Issue(kind, -1), 1);
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
        Exec("DELETE FROM OnHand WHERE Lot='L9'");

        // The order must be checked or finished, in both directions.
        Exec("UPDATE InOutDtl SET Lot='L1'");
        Exec("UPDATE ProduceOrder SET Checked=0");
        CString strText;
        strText.Format("Correspending %s(P)'s state is NOT CHECKED! You can't CHECK this page.",
                       kind.pszOrderWord);
        EXPECT_EQ(Issue(kind, 1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{strText.GetString()});
        Exec("UPDATE InOut SET Checked=1");
        EXPECT_EQ(Issue(kind, -1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{strText.GetString()});
        Exec("UPDATE InOut SET Checked=0");

        // Without an order: refused while the option demands one.
        Exec("UPDATE InOut SET PageCode=''");
        Exec("UPDATE UserInfo SET TakeMate_To_Produce=1");
        EXPECT_EQ(Issue(kind, 1), 0);
        EXPECT_EQ(TakeBoxes(), Texts{"Check failed!\nPage I1 has no production order."});
        Exec("UPDATE UserInfo SET TakeMate_To_Produce=0");
        Exec("DELETE FROM ProduceMate");
        ASSERT_EQ(Issue(kind, 1), 1);
        EXPECT_EQ(Count("ProduceMate"), 0);
        ASSERT_EQ(Issue(kind, -1), 1);

        // Empty header columns, in the order they are tested.
        Exec("UPDATE InOut SET InStock='', OutStock='', InOutDate=NULL");
        Exec("UPDATE InOutDtl SET Lot=''");
        EXPECT_EQ(Issue(kind, 1), 0); // the period test refuses a page without date
        TakeBoxes();
        Exec("UPDATE InOut SET InOutDate='2004-01-15'");
        EXPECT_EQ(Issue(kind, 1), 0);
        Exec("UPDATE InOut SET InStock='R'");
        EXPECT_EQ(Issue(kind, 1), 0);
        Exec("UPDATE InOut SET OutStock='W'");
        EXPECT_EQ(Issue(kind, 1), 0);
        const Texts boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 3u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0].rfind("Check failed!\n", 0), 0u);
        EXPECT_NE(boxes[0].find("I1"), std::string::npos);
        EXPECT_EQ(boxes[1], "Check failed!\nThe issuing warehouse of document I1 must not be empty.");
        EXPECT_NE(boxes[2].find("I1"), std::string::npos); // the empty lot
        EXPECT_EQ(boxes[2].find("FAIL"), std::string::npos);
        Reset();
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(MaterialIssueCheckTest, RoundTripAndRollback)
{
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans"};
    ex.columns["InOutDtl"] = {"Price"};
    ex.columns["InOut"] = {"Total"}; // the priced lines' total
    // The uncheck gives back the value the line kept; lot and material
    // prices are recomputed from the totals.
    ex.columns["MateLot"] = {"Price"};
    ex.columns["Mate"] = {"Price"};
    for (const IssueKind& kind : kIssueKinds)
    {
        SCOPED_TRACE(kind.pszName);
        Page(kind, {.lot = "L1", .qty = 5, .badQty = 1});
        Production().PageLine("I1", "M", {.lot = "L1", .wp = "W1", .qty = 1});
        Build().OnHand("W", "M", "L1", 6, "W1");
        ExpectRoundTrip(kind.pfn, "InOut", "I1", ex);
        EXPECT_GT(ExpectRollbackAtEveryStatement(kind.pfn, "InOut", "I1", 1, StockJournalBalance()),
                  8);
        ASSERT_EQ(Issue(kind, 1), 1);
        EXPECT_GT(
            ExpectRollbackAtEveryStatement(kind.pfn, "InOut", "I1", -1, StockJournalBalance()), 8);
        Reset();
        Exec("DELETE FROM OnHand WHERE WP='W1'");
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Order P is issued 4 of M from L1 (1.50) and then 4 from L2 (3.00), both
// by pages of the kind; a material return of 2 from L1 brings them back at
// the order's 2.25, an average the second issue is part of. That issue
// cannot be taken back while the return stands (the value would move
// between the order and the lots), and says which return to take back
// first; once it is, the issue unchecks.
TEST_P(MaterialIssueCheckTest, AnIssueInAReturnsAverageWaitsForTheReturn)
{
    Build().Lot("M", "L2", 12, 3).OnHand("W", "M", "L2", 4);
    Exec("UPDATE Mate SET Total=24");
    for (const IssueKind& kind : kIssueKinds)
    {
        SCOPED_TRACE(kind.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Production()
            .Order("P", {.typeCode = kind.pszOrderType, .checked = 1})
            .MaterialList("P", "M", 8)
            .Page("I1", kind.pszTypeCode, "R", "W", "P")
            .PageLine("I1", "M", {.lot = "L1", .qty = 4})
            .Page("I2", kind.pszTypeCode, "R", "W", "P")
            .PageLine("I2", "M", {.lot = "L2", .qty = 4})
            .Page("RM", "256", "W", "R", "P")
            .PageLine("RM", "M", {.lot = "L1", .qty = 2});
        const auto run = [](CheckRoutine pfn, const char* pszCode, int nDirection)
        { return RunInTransaction(pfn, "InOut", pszCode, nDirection); };
        ASSERT_EQ(run(kind.pfn, "I1", 1), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(run(kind.pfn, "I2", 1), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(run(CheckReturnMate, "RM", 1), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='RM'"), 2.25, 1e-6);

        EXPECT_EQ(run(kind.pfn, "I2", -1), 0);
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='I2'"), 1);
        EXPECT_EQ(TakeBoxes(), (Texts{"Page(I2): the material return RM brought material back "
                                      "against this page's issue. Uncheck it first."}));
        EXPECT_TRUE(AccountReconciles(Conn()));
        ASSERT_EQ(run(CheckReturnMate, "RM", -1), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(run(kind.pfn, "I2", -1), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_EQ(run(kind.pfn, "I1", -1), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_NEAR(Number("SELECT SUM(Total) FROM MateLot"), 24, 0.005);
        EXPECT_TRUE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
}

FAB_BUSINESS_PROVIDERS(MaterialIssueCheckTest);
} // namespace
