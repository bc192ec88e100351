// Deliveries: the posting of a delivery line, the order quantity and
// negative-stock options, the refusals, and the round-trip and rollback
// properties.
#include "common/db/SqlExec.h"
#include "posting/SaleOutCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace
{
class SaleOutCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // Order SO1: 100 of M at 4, 70 delivered. Cell W1/M/L1 holds 50 good
        // and 5 bad; lot and material are costed at 2. Delivery DO1 takes 30
        // good, 2 extra and 1 bad.
        Build()
            .Stock("W1")
            .Cust("C1")
            .Mate("M", {.price = 2, .total = 110})
            .Lot("M", "L1", 110, 2)
            .OnHand("W1", "M", "L1", 50)
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 100, 4, 70)
            .StockPage("DO1", {.typeCode = "2", .outStock = "W1"})
            .StockLine("DO1", "M", "L1", 30)
            .Row("UPDATE OnHand SET OnHandBad=5")
            .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='DO1'")
            .Row("UPDATE InOutDtl SET ViceQty=2, BadQty=1 WHERE InOutCode='DO1'")
            .Row("INSERT INTO ProdRequest(SaleCode, MateCode, LocateSrc) VALUES('SO1', 'M', 40)")
            .Row("UPDATE UserInfo SET AllowNegativeOnHand=0, SaleOutQtyNotGreat=1");
    }
    int Check(int nDirection) { return RunInTransaction(CheckSaleOut, "InOut", "DO1", nDirection); }
    double Cell(const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='W1' AND MateCode='M' AND Lot='L1'",
                      pszColumn);
        return Number(strSql);
    }
};

TEST_P(SaleOutCheckTest, CheckPostsTheLineAndUncheckGivesItBack)
{
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Cell("Qty"), 18);
    EXPECT_EQ(Cell("OutQty"), 30);
    EXPECT_EQ(Cell("OnHandBad"), 4);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 46);
    EXPECT_EQ(Number("SELECT Total FROM Mate WHERE Code='M'"), 46);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 100);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='SO1'"), 2);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='DO1'"), 4);
    EXPECT_EQ(Number("SELECT OutportQty FROM StockInOutTrans WHERE InOutCode='DO1'"), 32);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 120);
    EXPECT_EQ(Count("RevAccTrans"), 1);
    EXPECT_EQ(Number("SELECT Qty FROM RevAccTrans"), 30);
    EXPECT_EQ(Number("SELECT Price FROM RevAccTrans"), 4);
    EXPECT_EQ(Number("SELECT InportQty FROM RevAccTrans"), 120);
    EXPECT_EQ(Number("SELECT Balance FROM RevAccTrans"), 120);
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans"), "Check Sale Out");
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 10);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='DO1'"), 1);
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='DO1'"), 120);
    EXPECT_EQ(Text("SELECT CustCode FROM InOut WHERE Code='DO1'"), "C1");
    EXPECT_EQ(Text("SELECT LastPayDate FROM InOut WHERE Code='DO1'").substr(0, 10), "2004-02-14");
    EXPECT_EQ(Number("SELECT OnSaleOrder FROM Mate WHERE Code='M'"), 0);

    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Cell("Qty"), 50);
    EXPECT_EQ(Cell("OutQty"), 0);
    EXPECT_EQ(Cell("OnHandBad"), 5);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), 110);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 70);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='SO1'"), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 0);
    EXPECT_EQ(Number("SELECT LocateSrc FROM ProdRequest"), 40);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='DO1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Two lines of one material: the order line, the partner's balance and its
// journal move on from what the first line wrote.
TEST_P(SaleOutCheckTest, SecondLineOfAMaterialPostsOnTopOfTheFirst)
{
    Build().Lot("M", "L2", 0, 2).OnHand("W1", "M", "L2", 20).StockLine("DO1", "M", "L2", 10);
    // 40 still open: the two lines take all of it.
    Exec("UPDATE SaleDtl SET Qty=110");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 110);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 160);
    EXPECT_EQ(Number("SELECT MIN(Balance) FROM RevAccTrans"), 120);
    EXPECT_EQ(Number("SELECT MAX(Balance) FROM RevAccTrans"), 160);
    EXPECT_EQ(Number("SELECT Balance FROM StockInOutTrans WHERE Lot='L2'"), 10);
    EXPECT_EQ(Number("SELECT Balance FROM StockInOutTrans WHERE Lot='L1'"), 18);

    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 70);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 0);
    EXPECT_EQ(Number("SELECT MIN(Balance) FROM RevAccTrans"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The lines of one material in two lots are judged together against what
// the order still has open (30): each alone fits, together they may not.
TEST_P(SaleOutCheckTest, TheLinesOfOneMaterialAreJudgedTogetherAgainstTheOrder)
{
    Build().Lot("M", "L2", 40, 2).OnHand("W1", "M", "L2", 20).StockLine("DO1", "M", "L2", 10);
    Exec("UPDATE Mate SET Total=150");
    Exec("UPDATE InOutDtl SET ViceQty=0, BadQty=0");
    const struct
    {
        double dFirst;
        double dSecond;
        int nResult;
    } cases[] = {{30, 10, 0}, {25, 5.5, 0}, {20, 10, 1}, {10, 20, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dFirst << " + " << c.dSecond);
        CString strSql;
        strSql.Format("UPDATE InOutDtl SET Qty=%f WHERE Lot='L1'", c.dFirst);
        Exec(strSql);
        strSql.Format("UPDATE InOutDtl SET Qty=%f WHERE Lot='L2'", c.dSecond);
        Exec(strSql);
        if (c.nResult == 0)
        {
            EXPECT_EQ(ChangesOfRefusal(CheckSaleOut, "InOut", "DO1", 1), "");
            EXPECT_EQ(TakeBoxes(),
                      std::vector<std::string>{"Page DO1: item M is not on sale order SO1, or its "
                                               "quantity is greater than the quantity still "
                                               "open."});
            continue;
        }
        ASSERT_EQ(Check(1), 1);
        EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 100);
        ASSERT_EQ(Check(-1), 1);
        EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 70);
    }
    // Without the option the order may be exceeded.
    Exec("UPDATE UserInfo SET SaleOutQtyNotGreat=0");
    Exec("UPDATE InOutDtl SET Qty=20");
    ASSERT_EQ(Check(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 110);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleOutCheckTest, OrderQuantityOption)
{
    Exec("UPDATE InOutDtl SET Qty=31");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Page DO1: item M is not on sale order SO1, or its "
                                       "quantity is greater than the quantity "
                                       "still open."});
    // The order's line is found whatever the case of the page line's code.
    Exec("UPDATE InOutDtl SET MateCode='m'");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Page DO1: item m is not on sale order SO1, or its "
                                       "quantity is greater than the quantity "
                                       "still open."});
    Exec("UPDATE InOutDtl SET MateCode='M'");
    Exec("UPDATE UserInfo SET SaleOutQtyNotGreat=0");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 101);
    Exec("UPDATE UserInfo SET SaleOutQtyNotGreat=1");
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO1'"), 70);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

struct SaleStockCase
{
    const char* pszName;
    double dQty;
    double dViceQty;
    int nResult;
    double dCellAfter;
};

TEST_P(SaleOutCheckTest, StockTestWithoutNegativeStock)
{
    Exec("UPDATE SaleDtl SET Qty=200");
    Exec("UPDATE UserInfo SET SaleOutQtyNotGreat=0");
    const SaleStockCase cases[] = {
        {"more than on hand", 51, 0, 0, 50},
        {"all on hand", 50, 0, 1, 0},
        {"extra quantity takes no part", 50, 5, 1, -5},
    };
    for (const SaleStockCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Exec("UPDATE InOutDtl SET BadQty=0");
        CString strSql;
        strSql.Format("UPDATE InOutDtl SET Qty=%f, ViceQty=%f", c.dQty, c.dViceQty);
        Exec(strSql);
        EXPECT_EQ(Check(1), c.nResult);
        EXPECT_EQ(Cell("Qty"), c.dCellAfter);
        if (c.nResult == 1)
            EXPECT_EQ(Check(-1), 1);
        else
            EXPECT_EQ(TakeBoxes(),
                      std::vector<std::string>{"Not enough M on hand. Please check it."});
        TakeBoxes();
    }
    // A cell that arithmetic left a hair below the line still holds it.
    Exec("UPDATE InOutDtl SET Qty=0.3, ViceQty=0, BadQty=0");
    Build().Row("UPDATE OnHand SET Qty=?", {_variant_t(0.7 - 0.4)});
    EXPECT_EQ(Check(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_NEAR(Cell("Qty"), 0, 1e-9);
    ASSERT_EQ(Check(-1), 1);
    ResetOpeningStock("UPDATE OnHand SET Qty=50");

    // Bad goods are tested too, and a missing cell refuses.
    Exec("UPDATE InOutDtl SET Qty=1, ViceQty=0, BadQty=6");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Not enough M on hand. Please check it."});
    ResetOpeningStock("DELETE FROM OnHand");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"There is no M in stock. Please check it."});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleOutCheckTest, NegativeStockAllowedCreatesTheCell)
{
    // The goods are gone, and their value with them.
    Exec("DELETE FROM OnHand");
    Exec("UPDATE MateLot SET Total=0");
    Exec("UPDATE Mate SET Total=0");
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Cell("Qty"), -32);
    EXPECT_EQ(Cell("OutQty"), 30);
    EXPECT_EQ(Cell("OnHandBad"), -1);
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Cell("Qty"), 0);
    EXPECT_EQ(Cell("OnHandBad"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A delivery reads each line's lot row once, check and uncheck alike: a
// lot no receipt registered (L3, negative stock allowed) gets its row from
// that one read, and the uncheck gives back what the check took.
TEST_P(SaleOutCheckTest, EachLineReadsItsLotOnce)
{
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1, SaleOutQtyNotGreat=0");
    Build().StockLine("DO1", "M", "L3", 5);
    auto lotReads = [this](const std::function<int()>& run)
    {
        int nReads = 0;
        Connection::ObserveStatements(
            [&nReads](const CString& sql, const std::vector<_variant_t>&, bool)
            {
                std::string str = sql.GetString();
                std::transform(str.begin(), str.end(), str.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                if (str.rfind("select", 0) == 0 &&
                    str.find("from matelot where matecode=? and lot=?") != std::string::npos)
                    ++nReads;
            });
        EXPECT_EQ(run(), 1) << ::testing::PrintToString(TakeBoxes());
        Connection::ObserveStatements(nullptr);
        return nReads;
    };
    EXPECT_EQ(lotReads([&] { return Check(1); }), 2);
    EXPECT_EQ(Count("MateLot"), 2);
    EXPECT_EQ(lotReads([&] { return Check(-1); }), 2);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE Lot='L1'"), 110);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE Lot='L3'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

struct SaleOutRefusal
{
    const char* pszName;
    const char* pszSetUp;
    const char* pszMessage;
};

const SaleOutRefusal kSaleOutRefusals[] = {
    {"empty lot", "UPDATE InOutDtl SET Lot=''",
     "The lot in the lines of document DO1 must not be empty."},
    {"no order", "UPDATE InOut SET PageCode=''",
     "Check failed!\nThe sales order number of document DO1 must not be empty."},
    {"order unchecked", "UPDATE Sale SET Checked=0",
     "Sale SO1 is not checked, so this page can't be checked."},
    {"no stock", "UPDATE InOut SET OutStock=''",
     "Check failed!\nThe issuing warehouse of document DO1 must not be empty."},
    {"no lines", "DELETE FROM InOutDtl", "Check failed!\nPage DO1 has no lines."},
};

TEST_P(SaleOutCheckTest, RefusalsLeaveTheAccountAsItWas)
{
    for (const SaleOutRefusal& refusal : kSaleOutRefusals)
    {
        SCOPED_TRACE(refusal.pszName);
        BeginTrans();
        Exec(refusal.pszSetUp);
        EXPECT_EQ(ChangesOfRefusal(CheckSaleOut, "InOut", "DO1", 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{refusal.pszMessage});
        RollbackTrans();
    }
    // Refused after the stock has moved: the caller's rollback undoes that.
    Exec("UPDATE SaleDtl SET MateCode='X'");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The sales lines have no item with code M."});
}

TEST_P(SaleOutCheckTest, UncheckGivesBackWhatTheRoundedCheckTook)
{
    // 2.345 with two decimals: the check moves 2.35, and so must the uncheck.
    Exec("UPDATE InOutDtl SET Qty=2.345, ViceQty=0, BadQty=0");
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "RevAccTrans"};
    ex.columns["InOut"] = {"Total", "LastPayDate", "CustCode"};
    ex.columns["InOutDtl"] = {"Price"};
    // The material's price is what its finished goods hold over their
    // quantity after every move; the fixture set it apart from its lots.
    ex.columns["Mate"] = {"Price"};
    ExpectRoundTrip(CheckSaleOut, "InOut", "DO1", ex);
    EXPECT_EQ(Cell("Qty"), 50);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleOutCheckTest, EachRunRoundsByTheDecimalsTheMaterialHasThen)
{
    // 29.996 is 30 with two decimals and itself with three; a run keeps the
    // decimals it read, the next run reads them again.
    Exec("UPDATE InOutDtl SET Qty=29.996, ViceQty=0, BadQty=0");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Cell("OutQty"), 30);
    ASSERT_EQ(Check(-1), 1);
    Exec("UPDATE Mate SET QtyDot=3");
    ASSERT_EQ(Check(1), 1);
    EXPECT_NEAR(Cell("OutQty"), 29.996, 1e-9);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(SaleOutCheckTest, RoundTripAndRollback)
{
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "RevAccTrans"};
    ex.columns["InOut"] = {"Total", "LastPayDate", "CustCode"};
    ex.columns["InOutDtl"] = {"Price"};
    // The material's price is what its finished goods hold over their
    // quantity after every move; the fixture set it apart from its lots.
    ex.columns["Mate"] = {"Price"};
    ExpectRoundTrip(CheckSaleOut, "InOut", "DO1", ex);

    // Absorbed failures: the stock journal takes a cell it cannot read
    // (shown) as 0 for its balance. Rows inserted after a rolled-back
    // attempt take new identities on PostgreSQL.
    CRoundTripExemptions absorbed;
    absorbed.columns["StockInOutTrans"] = {"ID", "Balance"};
    absorbed.columns["RevAccTrans"] = {"ID"};
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckSaleOut, "InOut", "DO1", 1, absorbed), 10);
    ASSERT_EQ(Check(1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckSaleOut, "InOut", "DO1", -1, absorbed), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(SaleOutCheckTest);
} // namespace
