// Fix-in and fix-out pages: the "AllWP" cells, the negative-stock rule of
// the fix-out, the customer's balance and receivable rows of pages not paid
// in cash, the page total and due date, the sale prices, and the
// round-trip and rollback properties.
#include "common/db/SqlExec.h"
#include "posting/FixCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
class FixCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("S")
            .Cust("C1", 100)
            .CustOpening("C1", 100)
            .Mate("A", {.price = 2, .total = 20})
            .Mate("B", {.price = 1, .total = 10})
            .Lot("A", "L1", 20, 2)
            .Lot("B", "L1", 10, 1)
            .OnHand("S", "A", "L1", 10)
            .OnHand("S", "B", "L1", 10)
            .StockPage("FO", {.typeCode = "58", .custCode = "C1", .outStock = "S"})
            .StockLine("FO", "A", "L1", 2, 10)
            .StockLine("FO", "B", "L1", 3, 5)
            .StockPage("FI", {.typeCode = "57", .inStock = "S"})
            .StockLine("FI", "A", "L1", 4, 0);
    }
    double Cell(const char* pszMate, const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='S' AND MateCode='%s' AND Lot='L1' "
                      "AND WP='AllWP'",
                      pszColumn, pszMate);
        return Number(strSql);
    }
    // "InportQty Balance Notes" of every receivable row the pages wrote
    // (C1's opening row left out).
    std::vector<std::string> Receivables()
    {
        return Column(
            "SELECT CAST(InportQty AS int) || ' ' || CAST(Balance AS int) || ' ' || Notes "
            "FROM RevAccTrans WHERE PageCode<>'OB-C1' ORDER BY ID");
    }
    // How many receivable rows the pages wrote.
    double ReceivableCount()
    {
        return Number("SELECT COUNT(*) FROM RevAccTrans WHERE PageCode<>'OB-C1'");
    }
};

TEST_P(FixCheckTest, FixOutOnCreditRaisesTheCustomerBalance)
{
    ASSERT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", 1), 1);
    EXPECT_EQ(Cell("A", "Qty"), 8);
    EXPECT_EQ(Cell("A", "OutQty"), 2);
    EXPECT_EQ(Cell("B", "Qty"), 7);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='A'"), 16);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 135);
    EXPECT_EQ(Receivables(),
              (std::vector<std::string>{"20 120 Check Sale Quick", "15 135 Check Sale Quick"}));
    EXPECT_EQ(Text("SELECT PageCode || ' ' || MateCode || ' ' || CAST(Qty AS int) || ' ' || "
                   "CAST(Price AS int) FROM RevAccTrans WHERE PageCode<>'OB-C1' ORDER BY ID"),
              "FO A 2 10");
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='FO'"), 35);
    EXPECT_EQ(Text("SELECT LastPayDate FROM InOut WHERE Code='FO'"),
              Text("SELECT InOutDate FROM InOut WHERE Code='FO'"));
    EXPECT_EQ(Column("SELECT Notes FROM StockInOutTrans ORDER BY ID"),
              (std::vector<std::string>{"Check Adjustment Out", "Check Adjustment Out"}));
    EXPECT_EQ(Column("SELECT CustCode || ' ' || Notes FROM SalePrice ORDER BY ID"),
              (std::vector<std::string>{"C1 Direct Sale", "C1 Direct Sale"}));
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='FO'"), 1);

    ASSERT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", -1), 1);
    EXPECT_EQ(Cell("A", "Qty"), 10);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 100);
    EXPECT_EQ(Receivables(), (std::vector<std::string>{
                                 "20 120 Check Sale Quick", "15 135 Check Sale Quick",
                                 "-20 115 Uncheck Sale Quick", "-15 100 Uncheck Sale Quick"}));
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='FO'"), 35);
    EXPECT_EQ(Count("SalePrice"), 2);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='FO'"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(FixCheckTest, FixOutPaidInCashOwesNothing)
{
    Exec("UPDATE InOut SET IsCashPay=1 WHERE Code='FO'");
    ASSERT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 100);
    EXPECT_EQ(ReceivableCount(), 0);
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='FO'"), 35); // still its lines' total
    EXPECT_EQ(Count("SalePrice"), 2);
    EXPECT_EQ(Cell("A", "Qty"), 8);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(FixCheckTest, FixOutForACustomerWithoutARowIsRefused)
{
    // Its journal rows would move no balance.
    Exec("UPDATE InOut SET CustCode='NEW' WHERE Code='FO'");
    EXPECT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Check failed!\nCustomer NEW does not exist!"});
    EXPECT_EQ(ReceivableCount(), 0);
    EXPECT_EQ(Count("Cust"), 1);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='FO'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(FixCheckTest, FixOutStockLimits)
{
    // Paid in cash: the money of a checked fix-out is left out here (no
    // page kind of the account's owed pages names it, so the books could
    // not follow a credit one).
    Exec("UPDATE InOut SET IsCashPay=1 WHERE Code='FO'");
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    Exec("DELETE FROM InOutDtl WHERE InOutCode='FO' AND MateCode='B'");
    struct Case
    {
        const char* pszName;
        const char* pszSetup;
        const char* pszBox; // null: passes
    } cases[] = {
        {"exactly the on-hand quantity", "UPDATE InOutDtl SET Qty=10 WHERE InOutCode='FO'",
         nullptr},
        {"one unit more", "UPDATE InOutDtl SET Qty=11 WHERE InOutCode='FO'",
         "Not enough A on hand. Please check it."},
        {"bad quantity short", "UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='FO'",
         "Not enough A on hand. Please check it."},
        {"no cell", "DELETE FROM OnHand WHERE MateCode='A'",
         "There is no A in stock. Please check it."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BeginTrans();
        Exec(c.pszSetup);
        EXPECT_EQ(CheckFixOut("InOut", "FO", 1), c.pszBox ? 0 : 1);
        EXPECT_EQ(TakeBoxes(),
                  c.pszBox ? std::vector<std::string>{c.pszBox} : std::vector<std::string>());
        RollbackTrans();
    }

    // The missing cell refuses the uncheck too; with negative stock allowed
    // it is created below 0.
    Exec("UPDATE InOut SET Checked=1 WHERE Code='FO'");
    Exec("DELETE FROM OnHand WHERE MateCode='A'");
    EXPECT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"There is no A in stock. Please check it."});
    Exec("UPDATE InOut SET Checked=0 WHERE Code='FO'");
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    ASSERT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", 1), 1);
    EXPECT_EQ(Cell("A", "Qty"), -2);
    EXPECT_EQ(Cell("A", "OutQty"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(FixCheckTest, FixInLandsOnOrdinaryStockWithoutLimit)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    Build().WorkProcedure("WP1");
    Exec("UPDATE InOutDtl SET WP='WP1', BadQty=1 WHERE InOutCode='FI'");
    Build().Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, Qty) VALUES('FI', 'A', 'L9', 3)");
    ASSERT_EQ(RunInTransaction(CheckFixIn, "InOut", "FI", 1), 1);
    EXPECT_EQ(Cell("A", "Qty"), 14);
    EXPECT_EQ(Cell("A", "InQty"), 4);
    EXPECT_EQ(Cell("A", "OnHandBad"), 1);
    EXPECT_EQ(Count("OnHand"), 3); // the new lot's cell, no WP1 cell
    EXPECT_EQ(Number("SELECT InQty FROM OnHand WHERE Lot='L9' AND WP='AllWP'"), 3);
    // The new lot gets its row, holding no value: the goods came in at the
    // lot's price, 0.
    EXPECT_EQ(Count("MateLot"), 3);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE Lot='L9'"), 0);
    EXPECT_EQ(Number("SELECT SUM(Total) FROM MateLot WHERE MateCode='A'"), 28);
    EXPECT_EQ(Column("SELECT WP || ' ' || Notes FROM StockInOutTrans ORDER BY ID"),
              (std::vector<std::string>{"AllWP Check Adjustment In", "AllWP Check Adjustment In"}));
    EXPECT_EQ(ReceivableCount() + Count("SalePrice"), 0);

    SetStockMeanwhile("S", "A", "L1", 1);
    ASSERT_EQ(RunInTransaction(CheckFixIn, "InOut", "FI", -1), 1);
    EXPECT_EQ(Cell("A", "Qty"), -3);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='FI'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(FixCheckTest, HeaderAndLineRefusals)
{
    struct Case
    {
        const char* pszName;
        CheckRoutine pfn;
        const char* pszCode;
        const char* pszSetup;
        const char* pszBox;
    } cases[] = {
        {"fix-out without stock", CheckFixOut, "FO", "UPDATE InOut SET OutStock=''",
         "Check failed!\nThe issuing warehouse of document FO must not be empty."},
        {"fix-in without stock", CheckFixIn, "FI", "UPDATE InOut SET InStock=''",
         "Check failed!\nThe receiving warehouse of document FI must not be empty."},
        {"fix-out without lines", CheckFixOut, "FO", "DELETE FROM InOutDtl",
         "Check failed!\nPage FO has no lines."},
        {"fix-in without lines", CheckFixIn, "FI", "DELETE FROM InOutDtl",
         "Check failed!\nPage FI has no lines."},
        {"fix-out without lot", CheckFixOut, "FO", "UPDATE InOutDtl SET Lot=''",
         "The lot in the lines of document A must not be empty."},
        {"fix-in without lot", CheckFixIn, "FI", "UPDATE InOutDtl SET Lot=''",
         "The lot in the lines of document A must not be empty."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BeginTrans();
        Exec(c.pszSetup);
        EXPECT_EQ(c.pfn("InOut", c.pszCode, 1), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszBox});
        RollbackTrans();
    }
}

TEST_P(FixCheckTest, RoundTripAndRollback)
{
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "RevAccTrans", "SalePrice"};
    // The page total and due date stay as the check wrote them: the uncheck
    // writes the same values again.
    ex.columns["InOut"] = {"Total", "LastPayDate"};
    CRoundTripExemptions absorbed;
    absorbed.columns["StockInOutTrans"] = {"Balance"};
    for (const auto& [pfn, pszCode] :
         {std::pair<CheckRoutine, const char*>{CheckFixOut, "FO"}, {CheckFixIn, "FI"}})
    {
        SCOPED_TRACE(pszCode);
        ExpectRoundTrip(pfn, "InOut", pszCode, ex);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, 1, absorbed), 5);
        ASSERT_EQ(RunInTransaction(pfn, "InOut", pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(pfn, "InOut", pszCode, -1, absorbed), 5);
    }
    // The fix-out on credit unchecked again: the books cannot follow a
    // checked one (no page kind of the owed pages names it).
    ASSERT_EQ(RunInTransaction(CheckFixOut, "InOut", "FO", -1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(FixCheckTest);
} // namespace
