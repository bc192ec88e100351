// Stock checks, sample returns and opening stock: the cells and period
// columns, the lot rows and lot values, the journal rows, the replaced
// quantity of the opening stock, and the round-trip and rollback
// properties.
#include "common/business/AccountDataClear.h"
#include "common/db/SqlExec.h"
#include "posting/StockCountCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
class StockCountCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("S")
            .Cust("C1")
            .Mate("M", {.price = 2, .total = 20})
            .Lot("M", "L1", 20, 2)
            .OnHand("S", "M", "L1", 10);
    }
    double Cell(const char* pszColumn, const char* pszLot = "L1", const char* pszWP = "AllWP")
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='S' AND MateCode='M' AND Lot='%s' "
                      "AND WP='%s'",
                      pszColumn, pszLot, pszWP);
        return Number(strSql);
    }
    double LotTotal(const char* pszLot = "L1")
    {
        CString strSql;
        strSql.Format("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='%s'", pszLot);
        return Number(strSql);
    }
    void Page(const char* pszCode, const char* pszType, double dQty, const char* pszCust = "")
    {
        Build()
            .StockPage(pszCode, {.typeCode = pszType, .custCode = pszCust, .inStock = "S"})
            .StockLine(pszCode, "M", "L1", dQty, 3);
    }
    // The boxes of a refused check; the refusal must leave every table as
    // it was.
    std::vector<std::string> RefusalBoxes(CheckRoutine pfn, const char* pszSetup)
    {
        BeginTrans();
        Exec(pszSetup);
        EXPECT_EQ(ChangesOfRefusal(pfn, "InOut", "K1", 1), "") << pszSetup;
        RollbackTrans();
        return TakeBoxes();
    }
};

TEST_P(StockCountCheckTest, StockCheckAddsTheCountedDifference)
{
    Page("K1", "8", 3);
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "K1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 13);
    EXPECT_EQ(Cell("UseOther"), 3);
    EXPECT_EQ(Cell("InQty"), 0);
    EXPECT_EQ(Text("SELECT Notes || ' ' || CAST(InportQty AS int) || ' ' || CAST(Balance AS int) "
                   "FROM StockInOutTrans"),
              "Check Stock Check 3 13");
    EXPECT_EQ(LotTotal(), 26);
    EXPECT_EQ(Number("SELECT Total FROM Mate WHERE Code='M'"), 26);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 1);

    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "K1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(Cell("UseOther"), 0);
    EXPECT_EQ(LotTotal(), 20);
    EXPECT_EQ(Text("SELECT Notes || ' ' || CAST(InportQty AS int) FROM StockInOutTrans "
                   "ORDER BY ID DESC"),
              "Uncheck Stock Check -3");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Clearing the ledgers alone empties the journal and the cells under a
// checked page: the clear unchecks the page too, so its uncheck is refused
// and cannot take back goods the cells no longer hold.
TEST_P(StockCountCheckTest, ClearingTheLedgersLeavesNoCheckedPageToTakeBack)
{
    Page("K1", "8", 10);
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "K1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 20);
    CDataClearOptions ledgers;
    ledgers.bAllAccounts = TRUE;
    ASSERT_TRUE(ClearAccountData(ledgers));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));

    EXPECT_EQ(RunInTransaction(CheckStockCheck, "InOut", "K1", -1), 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE Qty<0"), 0);
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, StockCheckCreatesCellAndLotAndKnowsNoLimit)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    Page("K1", "8", -12);
    Build().StockLine("K1", "M", "L5", 4);
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "K1", 1), 1);
    EXPECT_EQ(Cell("Qty"), -2);
    EXPECT_EQ(Cell("UseOther"), -12);
    EXPECT_EQ(Cell("Qty", "L5"), 4);
    EXPECT_EQ(Cell("UseOther", "L5"), 4);
    EXPECT_EQ(Count("MateLot"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, SampleReturnWritesReceiptsAndTheCustomer)
{
    for (const char* pszCust : {"C1", ""})
    {
        SCOPED_TRACE(pszCust);
        const CString strCode = CString("R") + pszCust;
        // A sample return books no money: its page is no purchase receipt,
        // whose kind (the builder's default) the books read as owing a
        // supplier.
        Build()
            .StockPage(strCode, {.typeCode = "8", .custCode = pszCust, .inStock = "S"})
            .StockLine(strCode, "M", "L1", 2);
        ASSERT_EQ(RunInTransaction(CheckSampleReturnIn, "InOut", strCode, 1), 1);
        EXPECT_EQ(Text("SELECT CustCode FROM InOut WHERE Code='" + strCode + "'"), pszCust);
        EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='" + strCode + "'"), 1);
    }
    EXPECT_EQ(Cell("Qty"), 14);
    EXPECT_EQ(Cell("InQty"), 4);
    EXPECT_EQ(Cell("UseOther"), 0);
    EXPECT_EQ(Column("SELECT Notes FROM StockInOutTrans"),
              (std::vector<std::string>{"Check Sample Return In", "Check Sample Return In"}));

    // Goods issued meanwhile: the uncheck leaves a negative quantity.
    SetStockMeanwhile("S", "M", "L1", 1);
    ASSERT_EQ(RunInTransaction(CheckSampleReturnIn, "InOut", "RC1", -1), 1);
    EXPECT_EQ(Cell("Qty"), -1);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RC1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, Refusals)
{
    Page("K1", "8", 3);
    using Boxes = std::vector<std::string>;
    EXPECT_EQ(RefusalBoxes(CheckStockCheck, "UPDATE InOut SET InStock=''"),
              Boxes{"Check failed!\nThe warehouse of document K1 must not be empty."});
    EXPECT_EQ(RefusalBoxes(CheckSampleReturnIn, "UPDATE InOut SET InStock=''"),
              Boxes{"Check failed!\nThe receiving warehouse of document K1 must not be empty."});
    EXPECT_EQ(RefusalBoxes(CheckStockInit, "UPDATE InOut SET InStock=''"),
              Boxes{"Check failed!\nThe warehouse of document K1 must not be empty."});
    EXPECT_EQ(RefusalBoxes(CheckStockInit, "UPDATE InOut SET InOutDate=NULL"),
              Boxes{"Check failed!\nThe date of document K1 must not be empty."});
    for (CheckRoutine pfn : {CheckStockCheck, CheckSampleReturnIn, CheckStockInit})
    {
        EXPECT_EQ(RefusalBoxes(pfn, "DELETE FROM InOutDtl"),
                  Boxes{"Check failed!\nPage K1 has no lines."});
        // The lot text names the material, not the page.
        EXPECT_EQ(RefusalBoxes(pfn, "UPDATE InOutDtl SET Lot=''"),
                  Boxes{"The lot in the lines of document M must not be empty."});
    }
}

TEST_P(StockCountCheckTest, OpeningStockAddsItsQuantityAndValueAndUncheckTakesThemBack)
{
    Exec("UPDATE OnHand SET Qty=5, OnHandBad=2");
    Page("K1", "2048", 10);
    Build().StockLine("K1", "M", "L7", 4);
    Exec("UPDATE InOutDtl SET BadQty=1");
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 15);
    EXPECT_EQ(Cell("OnHandBad"), 3);
    EXPECT_EQ(Cell("InQty") + Cell("UseOther"), 0);
    EXPECT_EQ(Number("SELECT QtyBefore FROM InOutDtl WHERE Lot='L1'"), 5);
    EXPECT_EQ(Cell("Qty", "L7"), 4);
    EXPECT_EQ(LotTotal(), 50); // 20 + 10 x 3
    EXPECT_EQ(Count("MateLot"), 2);
    // The journal rows are the lines' quantities.
    EXPECT_EQ(Column("SELECT InportQty FROM StockInOutTrans ORDER BY Lot"),
              (std::vector<std::string>{"10", "4"}));

    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 5);
    EXPECT_EQ(Cell("OnHandBad"), 2);
    EXPECT_EQ(Cell("Qty", "L7"), 0);
    EXPECT_EQ(LotTotal(), 20);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Opening stock typed on two pages: the second adds to the first, and the
// lot's unit cost stays the one both pages were typed at.
TEST_P(StockCountCheckTest, OpeningStockOnTwoPagesOfOneLotKeepsItsUnitCost)
{
    Exec("DELETE FROM OnHand");
    Exec("UPDATE MateLot SET Total=0, Price=0");
    Exec("UPDATE Mate SET Total=0, Price=0");
    Build()
        .StockPage("SI1", {.typeCode = "2048", .inStock = "S"})
        .StockLine("SI1", "M", "L1", 100, 12.7)
        .StockPage("SI2", {.typeCode = "2048", .inStock = "S"})
        .StockLine("SI2", "M", "L1", 10, 12.7);
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "SI1", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "SI2", 1), 1);
    EXPECT_EQ(Cell("Qty"), 110);
    EXPECT_NEAR(LotTotal(), 1397, 1e-6);
    EXPECT_NEAR(Number("SELECT Price FROM MateLot WHERE Lot='L1'"), 12.7, 1e-6);
    EXPECT_EQ(Column("SELECT InportQty FROM StockInOutTrans ORDER BY ID"),
              (std::vector<std::string>{"100", "10"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "SI1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_NEAR(LotTotal(), 127, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Pages checked when an opening set the cell's quantity uncheck what they
// moved: what their journal rows say, or, checked before they journalled,
// the quantity they replaced; their value is their lines' either way.
TEST_P(StockCountCheckTest, OpeningStockCheckedUnderTheSettingRuleUnchecksWhatItMoved)
{
    // K1 set the cell from 10 to 100 and journalled the 90; K2 set a cell of
    // lot L2 from 0 to 6 before pages journalled.
    Exec("UPDATE OnHand SET Qty=100");
    Exec("UPDATE MateLot SET Total=320");
    Exec("UPDATE Mate SET Total=320");
    Build()
        .StockPage("K1", {.checked = 1, .typeCode = "2048", .inStock = "S"})
        .StockLine("K1", "M", "L1", 100, 3)
        .Row("UPDATE InOutDtl SET QtyBefore=10 WHERE InOutCode='K1'")
        .Row("INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InOutDate, InOutCode, "
             "Notes, InportQty, OutportQty, Balance) VALUES('M', 'L1', 'AllWP', 'S', "
             "'2004-01-15', 'K1', 'Check Stock Initial', 90, 0, 100)")
        .Lot("M", "L2", 12, 2)
        .OnHand("S", "M", "L2", 6)
        .StockPage("K2", {.checked = 1, .typeCode = "2048", .inStock = "S"})
        .StockLine("K2", "M", "L2", 6, 2);
    Exec("UPDATE Mate SET Total=332");
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(LotTotal(), 20);
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K2", -1), 1);
    EXPECT_EQ(Cell("Qty", "L2"), 0);
    EXPECT_EQ(LotTotal("L2"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, OpeningStockUncheckTakesBackWhatItPutInWhateverMovedSince)
{
    // The cell held 10; the page puts in 100 more, worth 300.
    Page("K1", "2048", 100);
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 110);
    EXPECT_EQ(LotTotal(), 320);

    // Later pages took 80 out: taking the 100 back would leave -70.
    SetStockMeanwhile("S", "M", "L1", 30);
    EXPECT_EQ(ChangesOfRefusal(CheckStockInit, "InOut", "K1", -1), "");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "The opening stock of M (lot L1) can't be unchecked: it put in "
                               "100, but S holds only 30 now, because later pages moved its "
                               "goods."});

    // Later pages brought 90 more: the uncheck takes back its 100 and its
    // value and leaves what the later pages moved, journalled.
    SetStockMeanwhile("S", "M", "L1", 120);
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 20);
    EXPECT_EQ(LotTotal(), 20);
    EXPECT_EQ(Column("SELECT InportQty FROM StockInOutTrans WHERE InOutCode='K1' ORDER BY ID"),
              (std::vector<std::string>{"100", "-100"}));
    EXPECT_EQ(Number("SELECT Balance FROM StockInOutTrans WHERE InOutCode='K1' ORDER BY ID DESC"),
              20);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, OpeningStockLinesOfDifferentWorkProceduresKeepTheirOwnQuantity)
{
    Build().OnHand("S", "M", "L1", 7, "WP1");
    Exec("UPDATE OnHand SET Qty=5 WHERE WP='AllWP'");
    Page("K1", "2048", 10);
    Build().Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, Price) "
                "VALUES('K1', 'M', 'L1', 'WP1', 20, 0)");
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", 1), 1);
    EXPECT_EQ(Cell("Qty"), 15);
    EXPECT_EQ(Cell("Qty", "L1", "WP1"), 27);
    EXPECT_EQ(Number("SELECT QtyBefore FROM InOutDtl WHERE WP='AllWP'"), 5);
    EXPECT_EQ(Number("SELECT QtyBefore FROM InOutDtl WHERE WP='WP1'"), 7);
    ASSERT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 5);
    EXPECT_EQ(Cell("Qty", "L1", "WP1"), 7);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The page journals on its own date: a page dated outside the open period
// (a month already ended, after an undone start) is refused both ways.
TEST_P(StockCountCheckTest, OpeningStockOutsideThePeriodIsRefused)
{
    Page("K1", "2048", 10);
    Exec("UPDATE UserInfo SET CurAccMonth=2, CurAccYear=2004");
    for (int nDirection : {1, -1})
    {
        if (nDirection == -1) Exec("UPDATE InOut SET Checked=1");
        EXPECT_EQ(ChangesOfRefusal(CheckStockInit, "InOut", "K1", nDirection), "");
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].rfind("Page K1 ", 0), 0u) << boxes[0];
    }
    EXPECT_EQ(Count("StockInOutTrans"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, OpeningStockIsFixedOnceTheSystemIsStarted)
{
    Page("K1", "2048", 10);
    Exec("UPDATE UserInfo SET CurAccState=1");
    for (int nDirection : {1, -1})
    {
        EXPECT_EQ(RunInTransaction(CheckStockInit, "InOut", "K1", nDirection), 0);
        EXPECT_EQ(
            TakeBoxes(),
            std::vector<std::string>{
                "The system is started, so the opening stock can't be checked or unchecked!"});
    }
    // Refused before the page is read: a missing page gets the same text.
    EXPECT_EQ(RunInTransaction(CheckStockInit, "InOut", "NONE", 1), 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='K1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(StockCountCheckTest, RoundTripAndRollback)
{
    struct Kind
    {
        const char* pszName;
        CheckRoutine pfn;
        const char* pszType;
    } kinds[] = {
        {"stock check", CheckStockCheck, "8"},
        {"sample return", CheckSampleReturnIn, "1"},
        {"opening stock", CheckStockInit, "2048"},
    };
    Build().Lot("M", "L2", 8, 2).OnHand("S", "M", "L2", 4, "WP1");
    // The lot's goods wait at a work procedure: their value is its step
    // goods' part.
    Exec("UPDATE MateLot SET StepTotal=8, StepPrice=2, Price=0 WHERE Lot='L2'");
    Exec("UPDATE Mate SET Total=28"); // the sum of its lots
    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.pszName);
        const CString strCode = CString("P") + k.pszType;
        Page(strCode, k.pszType, 3, "C1");
        Build().Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, BadQty, Price, "
                    "QtyBefore) VALUES(?, 'M', 'L2', 'WP1', 2, 0, 2, 0)",
                    {_variant_t(strCode.GetString())});
        CRoundTripExemptions ex;
        ex.appendOnlyTables = {"StockInOutTrans"};
        ex.columns["InOutDtl"] = {"QtyBefore"};
        ex.columns["InOut"] = {"Total"}; // the lines' total, written by the check
        ExpectRoundTrip(k.pfn, "InOut", strCode, ex);
        // The journal writer takes a cell it cannot read as 0 for its
        // balance; the opening stock passes over a failed lot valuation.
        CRoundTripExemptions absorbed;
        absorbed.columns["StockInOutTrans"] = {"Balance"};
        if (k.pfn == CheckStockInit)
        {
            absorbed.columns["MateLot"] = {"Total", "Price", "StepTotal", "StepPrice"};
            absorbed.columns["Mate"] = {"Total", "Price"};
        }
        EXPECT_GT(ExpectRollbackAtEveryStatement(k.pfn, "InOut", strCode, 1, absorbed), 5);
        ASSERT_EQ(RunInTransaction(k.pfn, "InOut", strCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(k.pfn, "InOut", strCode, -1, absorbed), 5);
        ASSERT_EQ(RunInTransaction(k.pfn, "InOut", strCode, -1), 1);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(StockCountCheckTest);
} // namespace
