// Good/bad exchanges: both halves of a line with their journal rows, the
// limits without negative stock, the rounding of the journal quantities,
// the value that stays, and the round-trip and rollback properties.
#include "common/db/SqlExec.h"
#include "posting/GoodBadCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Checks and unchecks a good/bad exchange, which moves goods between the good and the bad quantity
// of one stock cell. A line's Qty goes from good to bad, and its BadQty comes back from bad to
// good, in that order. The fixture gives a cell of 10 good pieces worth 20 and an unchecked page
// that turns 3 of them bad. Tests change the line or the cell, run the routine, and compare the
// cell, the journal and the messages with what is expected.
class GoodBadCheckTest : public PostingTest
{
protected:
    // The value is written in two places, the material and its lot, and both must equal the stock
    // at its price: 10 pieces at 2 make 20.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("A")
            .Mate("M", {.price = 2, .total = 20})
            .Lot("M", "L1", 20, 2)
            .OnHand("A", "M", "L1", 10)
            .StockPage("G1", {.typeCode = "16384", .inStock = "A"})
            .StockLine("G1", "M", "L1", 3);
    }
    // Looks only at the cell of lot L1. Tests that use another lot have to query it themselves.
    double Cell(const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='A' AND MateCode='M' AND Lot='L1'",
                      pszColumn);
        return Number(strSql);
    }
    // Changes every goods line in the database, so call it before adding further lines or pages
    // that should keep their own quantities.
    void SetLine(double dQty, double dBad)
    {
        CString strSql;
        strSql.Format("UPDATE InOutDtl SET Qty=%f, BadQty=%f", dQty, dBad);
        Exec(strSql);
    }
    // "in out balance" of every journal row.
    std::vector<std::string> Journal()
    {
        return Column("SELECT CAST(InportQty AS int) || ' ' || CAST(OutportQty AS int) || ' ' || "
                      "CAST(Balance AS int) FROM StockInOutTrans ORDER BY ID");
    }
};

TEST_P(GoodBadCheckTest, GoodToBadKeepsTheValue)
{
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 7);
    EXPECT_EQ(Cell("OnHandBad"), 3);
    EXPECT_EQ(Cell("OutQty"), 3);
    // The journal follows the good stock alone: 3 go out and 7 remain. The 3 that become bad get
    // no row of their own.
    EXPECT_EQ(Journal(), std::vector<std::string>{"0 3 7"});
    EXPECT_EQ(Text("SELECT Notes FROM StockInOutTrans"), "Check Good/Bad Exchange");
    EXPECT_EQ(Text("SELECT InStockCode || OutStockCode FROM StockInOutTrans"), "AA");
    // Bad goods are still the factory's: nothing is revalued.
    EXPECT_EQ(Number("SELECT Total FROM Mate WHERE Code='M'"), 20);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 20);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='G1'"), 1);

    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(Cell("OnHandBad"), 0);
    EXPECT_EQ(Number("SELECT Total FROM Mate WHERE Code='M'"), 20);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='G1'"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GoodBadCheckTest, BadTestSeesTheGoodsJustMoved)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    // The cell starts with no bad goods, so 3 can come back from bad only because the first half
    // has just put 3 there. Testing the bad stock before that half would refuse the page. The
    // journal shows both steps: down to 7, then up to 10.
    SetLine(3, 3);
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(Cell("OnHandBad"), 0);
    EXPECT_EQ(Cell("OutQty"), 3);
    EXPECT_EQ(Cell("InQty"), 3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0 3 7", "3 0 10"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GoodBadCheckTest, LimitsWithoutNegativeStock)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    struct Case
    {
        const char* pszName;
        double dQty, dBad, dCellBad;
        bool bNoCell;
        const char* pszBox;
    } cases[] = {
        {"good short", 11, 0, 0, false, "Not enough good stock on hand for M (L1)!"},
        {"no cell", 1, 0, 0, true, "Not enough good stock on hand for M (L1)!"},
        {"bad short", 0, 2, 1, false, "Not enough bad stock on hand for M (L1)!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BeginTrans();
        SetLine(c.dQty, c.dBad);
        CString strSql;
        strSql.Format("UPDATE OnHand SET OnHandBad=%f", c.dCellBad);
        Exec(strSql);
        if (c.bNoCell) Exec("DELETE FROM OnHand");
        // The routine runs directly in the open transaction, so the journal count below is taken
        // before the rollback. It shows that the refusal itself came before any journal row. A
        // missing cell counts as no stock: even 1 piece is too many.
        EXPECT_EQ(CheckGoodBad("InOut", "G1", 1), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszBox});
        EXPECT_EQ(Count("StockInOutTrans"), 0);
        RollbackTrans();
    }

    // The uncheck is refused when the bad goods left meanwhile.
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);
    // The check made 3 pieces bad and the uncheck has to turn all 3 back, but now only 1 is there.
    Exec("UPDATE OnHand SET OnHandBad=1");
    EXPECT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", -1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Not enough bad stock on hand for M (L1)!"});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GoodBadCheckTest, NegativeStockAllowed)
{
    SetLine(11, 0);
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);
    EXPECT_EQ(Cell("Qty"), -1);
    EXPECT_EQ(Cell("OnHandBad"), 11);

    // A missing cell is created by the first half and raised by the second.
    Build().StockPage("G2", {.typeCode = "16384", .inStock = "A"}).StockLine("G2", "M", "L9", 4);
    Exec("UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='G2'");
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G2", 1), 1);
    // Lot L9 has no cell at first. The first half takes it to -4 good and 4 bad, and the second
    // brings 1 back, which leaves -3 good and 3 bad, with 4 counted out and 1 in.
    EXPECT_EQ(
        Text("SELECT CAST(Qty AS int) || ' ' || CAST(OutQty AS int) || ' ' || "
             "CAST(InQty AS int) || ' ' || CAST(OnHandBad AS int) FROM OnHand WHERE Lot='L9'"),
        "-3 4 1 3");
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GoodBadCheckTest, RoundedQuantityDecidesTheJournalRow)
{
    Exec("UPDATE Mate SET QtyDot=0");
    // With no decimals for the material, 0.4 rounds to 0 and the journal gets no row. The cell
    // still moves by the unrounded 0.4, from 10 to 9.6.
    SetLine(0.4, 0);
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);
    EXPECT_DOUBLE_EQ(Cell("Qty"), 9.6);
    EXPECT_DOUBLE_EQ(Cell("OnHandBad"), 0.4);
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GoodBadCheckTest, HeaderAndLineRefusals)
{
    struct Case
    {
        const char* pszName;
        const char* pszSetup;
        const char* pszBox;
    } cases[] = {
        {"no in-stock", "UPDATE InOut SET InStock=''",
         "Check failed!\nThe receiving warehouse of document G1 must not be empty."},
        {"no lines", "DELETE FROM InOutDtl", "Check failed!\nPage G1 has no lines."},
        {"no lot", "UPDATE InOutDtl SET Lot=''",
         "The lot in the lines of document G1 must not be empty."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BeginTrans();
        Exec(c.pszSetup);
        EXPECT_EQ(CheckGoodBad("InOut", "G1", 1), 0);
        // The list must hold exactly this one message, so a routine that went on to complain about
        // something else would fail here too.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszBox});
        RollbackTrans();
    }
}

TEST_P(GoodBadCheckTest, RoundTripAndRollback)
{
    // Both halves have work to do: with 1 bad piece to start from, the cell goes to 1 + 3 - 2 = 2
    // bad. The second line, added below, covers another lot and work procedure.
    SetLine(3, 2);
    Exec("UPDATE OnHand SET OnHandBad=1");
    Build()
        .OnHand("A", "M", "L2", 4, "WP1")
        .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, BadQty) "
             "VALUES('G1', 'M', 'L2', 'WP1', 1, 0)");
    // Lot L2 adds 4 pieces at 2, worth 8, so the material's value goes from 20 to 28 to match its
    // two lots.
    Exec("UPDATE Mate SET Total=28");
    Build().Lot("M", "L2", 8, 2);
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans"};
    ExpectRoundTrip(CheckGoodBad, "InOut", "G1", ex);
    // The journal writer reads the cell for the row's balance and takes a
    // failed read as 0; the rounding reads the material's decimals and
    // takes a failed read as its default.
    CRoundTripExemptions absorbed;
    absorbed.columns["StockInOutTrans"] = {"Balance"};
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckGoodBad, "InOut", "G1", 1, absorbed), 10);
    // The failure series leaves the page unchecked, so it is checked for real before the uncheck
    // is broken off at each statement.
    ASSERT_EQ(RunInTransaction(CheckGoodBad, "InOut", "G1", 1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckGoodBad, "InOut", "G1", -1, absorbed), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(GoodBadCheckTest);
} // namespace
