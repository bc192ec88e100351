// Sale returns into stock: the posting of a return line into a new cell,
// the refusals, and the round-trip and rollback properties.
#include "common/db/SqlExec.h"
#include "posting/SaleRetInCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
class SaleRetInCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // Return order SR1 prices M at 4; page RI1 takes back 3 good and 1
        // bad of the new lot L9 from C1 (balance 120, from its opening
        // page).
        Build()
            .Stock("W1")
            .Cust("C1", 120)
            .CustOpening("C1", 120)
            .Mate("M", {.price = 2})
            .SaleOrder("SR1", {.checked = 1, .typeCode = "2", .custCode = "C1"})
            .SaleLine("SR1", "M", 3, 4)
            .StockPage("RI1", {.typeCode = "32", .inStock = "W1"})
            .StockLine("RI1", "M", "L9", 3)
            .Row("UPDATE InOut SET PageCode='SR1' WHERE Code='RI1'")
            .Row("UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='RI1'");
    }
    int Check(int nDirection)
    {
        return RunInTransaction(CheckSaleRetIn, "InOut", "RI1", nDirection);
    }
    double Cell(const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='W1' AND MateCode='M' AND Lot='L9'",
                      pszColumn);
        return Number(strSql);
    }
};

TEST_P(SaleRetInCheckTest, CheckPostsTheLineAndUncheckGivesItBack)
{
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Count("MateLot"), 1);
    EXPECT_EQ(Cell("Qty"), 3);
    EXPECT_EQ(Cell("InQty"), 3);
    EXPECT_EQ(Cell("OnHandBad"), 1);
    EXPECT_EQ(Number("SELECT InportQty FROM StockInOutTrans WHERE InOutCode='RI1'"), 3);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 108);
    EXPECT_EQ(Number("SELECT Qty FROM RevAccTrans WHERE PageCode='RI1'"), 3);
    EXPECT_EQ(Number("SELECT Price FROM RevAccTrans WHERE PageCode='RI1'"), 4);
    // The line is priced as posted, so its amount can be set off.
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='RI1'"), 4);
    EXPECT_EQ(Number("SELECT OutportQty FROM RevAccTrans WHERE PageCode='RI1'"), 12);
    EXPECT_EQ(Number("SELECT Balance FROM RevAccTrans WHERE PageCode='RI1'"), 108);
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans WHERE PageCode='RI1'"), "Check Sale Return In");
    // The new lot is costed at its default price 1; the material's value is
    // its lots'.
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE Lot='L9'"), 3);
    EXPECT_EQ(Number("SELECT Total FROM Mate WHERE Code='M'"), 3);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RI1'"), 1);
    EXPECT_EQ(Text("SELECT CustCode FROM InOut WHERE Code='RI1'"), "C1");
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SR1'"), 0);

    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Count("OnHand"), 1);
    EXPECT_EQ(Cell("Qty"), 0);
    EXPECT_EQ(Cell("InQty"), 0);
    EXPECT_EQ(Cell("OnHandBad"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 120);
    EXPECT_EQ(Column("SELECT OutportQty FROM RevAccTrans WHERE PageCode='RI1' ORDER BY ID"),
              (std::vector<std::string>{"12", "-12"}));
    EXPECT_EQ(Count("MateLot"), 1);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='RI1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleRetInCheckTest, UncheckTakesTheGoodsOutEvenWhenTheyLeftMeanwhile)
{
    ASSERT_EQ(Check(1), 1);
    SetStockMeanwhile("W1", "M", "L9", 1);
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Cell("Qty"), -2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

struct SaleRetInRefusal
{
    const char* pszName;
    const char* pszSetUp;
    const char* pszMessage;
};

const SaleRetInRefusal kSaleRetInRefusals[] = {
    {"no stock", "UPDATE InOut SET InStock=''",
     "Check failed!\nThe receiving warehouse of document RI1 must not be empty."},
    {"no return order", "UPDATE InOut SET PageCode=''",
     "Check failed!\nThe sales return number of document RI1 must not be empty."},
    {"no return order, option clear",
     "UPDATE InOut SET PageCode=''; UPDATE UserInfo SET SaleRetIn_To_SaleRet=0",
     "The related sale return () is not checked, so this page can't be checked."},
    {"order stopped", "UPDATE Sale SET Checked=-1",
     "The related sale return (SR1) is not checked, so this page can't be checked."},
    {"empty lot", "UPDATE InOutDtl SET Lot=''",
     "The lot in the lines of document RI1 must not be empty."},
    {"no lines", "DELETE FROM InOutDtl", "Check failed!\nPage RI1 has no lines."},
};

TEST_P(SaleRetInCheckTest, RefusalsLeaveTheAccountAsItWas)
{
    for (const SaleRetInRefusal& refusal : kSaleRetInRefusals)
    {
        SCOPED_TRACE(refusal.pszName);
        BeginTrans();
        const std::string setUp = refusal.pszSetUp;
        for (size_t start = 0; start < setUp.size();)
        {
            const size_t end = std::min(setUp.find("; ", start), setUp.size());
            Exec(setUp.substr(start, end - start).c_str());
            start = end + 2;
        }
        EXPECT_EQ(ChangesOfRefusal(CheckSaleRetIn, "InOut", "RI1", 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{refusal.pszMessage});
        RollbackTrans();
    }
    // Refused after the cell has been written: the caller's rollback undoes it.
    Exec("UPDATE SaleDtl SET MateCode='X'");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The sales lines have no item with code M."});
}

TEST_P(SaleRetInCheckTest, RoundTripAndRollback)
{
    // The lot and the cell the check created stay; the page keeps its
    // customer.
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "RevAccTrans", "MateLot", "OnHand"};
    ex.columns["InOut"] = {"CustCode", "Total"};
    ex.columns["InOutDtl"] = {"Price"};
    // The material's price is what its finished goods hold over their
    // quantity after every move; the fixture set it apart from its lots.
    ex.columns["Mate"] = {"Price"};
    ExpectRoundTrip(CheckSaleRetIn, "InOut", "RI1", ex);

    // Absorbed failures: the stock journal takes a cell it cannot read
    // (shown) as 0 for its balance. Rows inserted after a rolled-back
    // attempt take new identities on PostgreSQL.
    CRoundTripExemptions absorbed;
    absorbed.columns["StockInOutTrans"] = {"ID", "Balance"};
    absorbed.columns["RevAccTrans"] = {"ID"};
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckSaleRetIn, "InOut", "RI1", 1, absorbed), 8);
    ASSERT_EQ(Check(1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckSaleRetIn, "InOut", "RI1", -1, absorbed), 8);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(SaleRetInCheckTest);
} // namespace
