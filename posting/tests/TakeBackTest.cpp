// What users do around a posted page: reprice its order, uncheck it after it
// was paid, post lines whose amounts end in half cents, and end the month
// while another station unchecks a page of it. An uncheck takes back exactly
// what its check posted, or is refused naming the page that stands in the
// way; a page's total and the balance it moves agree to the cent.
#include "common/business/SysPeriod.h"
#include "common/db/SqlExec.h"
#include "posting/GatheringCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcOrderCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "testing/fixtures/OtherStation.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// One side of the books: an order, the goods page made from it, the money
// page that pays it and the partner's balance.
struct CSide
{
    const char* pszName;
    CheckRoutine pfnOrder;
    const char* pszOrderTable;
    const char* pszOrder;
    CheckRoutine pfnPage;
    const char* pszPage;
    const char* pszOrderLines; // the order's detail table
    CheckRoutine pfnMoney;
    const char* pszMoneyTable;
    const char* pszMoney;
    const char* pszMoneyLine; // the money page's line paying the goods page
    const char* pszBalance;
};

const CSide kSides[] = {
    {"sale", CheckSale, "Sale", "SO1", CheckSaleOut, "DO1", "SaleDtl", CheckGathering,
     "Gathering", "G1",
     "INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
     "VALUES('G1', 'DO1', 'M', 'L1', 100)",
     "SELECT Balance FROM Cust WHERE Code='C1'"},
    {"purchase", CheckPurc, "Purc", "PO1", CheckPurcIn, "PI1", "PurcDtl", CheckPayment, "Payment",
     "P1",
     "INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
     "VALUES('P1', 'PI1', 'M', 'L1', 100)",
     "SELECT Balance FROM Supp WHERE Code='S1'"},
};

class TakeBackTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // Sale order SO1 of 20 M at 10 for C1 and delivery DO1 of 10 from
        // it; purchase order PO1 of 20 M at 10 from S1 and receipt PI1 of
        // 10 into it. Lot L1 holds 100 at 2. Receipt G1 and payment P1,
        // unchecked, each pay 100 of their page's line.
        Build()
            .Stock("W1")
            .Cust("C1")
            .Supp("S1")
            .Mate("M", {.price = 2, .total = 200})
            .Lot("M", "L1", 200, 2)
            .OnHand("W1", "M", "L1", 100)
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 20, 10)
            .StockPage("DO1", {.typeCode = "2", .outStock = "W1"})
            .StockLine("DO1", "M", "L1", 10)
            .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='DO1'")
            .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
            .PurcLine("PO1", "M", 20, 10)
            .StockPage("PI1", {.typeCode = "1", .inStock = "W1"})
            .StockLine("PI1", "M", "L1", 10)
            .Row("UPDATE InOut SET PageCode='PO1' WHERE Code='PI1'")
            .Row("UPDATE InOutDtl SET TotalQty=10 WHERE InOutCode='PI1'")
            .Row("UPDATE Mate SET OnSaleOrder=20, OnPurcOrder=20 WHERE Code='M'")
            .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) "
                 "VALUES('G1', ?, 'C1', 100)",
                 {FixturePageDate()})
            .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) "
                 "VALUES('P1', ?, 'S1', 100)",
                 {FixturePageDate()});
    }
    int Run(CheckRoutine pfnRoutine, LPCTSTR lpszTable, LPCTSTR lpszCode, int nDirection)
    {
        return RunInTransaction(pfnRoutine, lpszTable, lpszCode, nDirection);
    }
    int Page(const CSide& side, int nDirection)
    {
        return Run(side.pfnPage, "InOut", side.pszPage, nDirection);
    }
};

// The order cannot be unchecked (and repriced) under a checked page made
// from it; and a page line keeps the price it was posted at, so even an
// order repriced behind the program's back does not change what the
// page's uncheck takes back.
TEST_P(TakeBackTest, AnUncheckTakesBackThePagesOwnPriceAndTheOrderWaitsForIt)
{
    for (const CSide& side : kSides)
    {
        SCOPED_TRACE(side.pszName);
        const double dLotTotal = Number("SELECT Total FROM MateLot WHERE MateCode='M'");
        ASSERT_EQ(Page(side, 1), 1);
        EXPECT_EQ(Number(side.pszBalance), 100);

        EXPECT_EQ(Run(side.pfnOrder, side.pszOrderTable, side.pszOrder, -1), 0);
        CString strText;
        strText.Format("Page %s can't be unchecked while page %s made from it is checked.",
                       side.pszOrder, side.pszPage);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strText.GetString()});
        CString strSql;
        strSql.Format("SELECT Checked FROM %s WHERE Code='%s'", side.pszOrderTable,
                      side.pszOrder);
        EXPECT_EQ(Number(strSql), 1);

        strSql.Format("UPDATE %s SET Price=20", side.pszOrderLines);
        Exec(strSql);
        ASSERT_EQ(Page(side, -1), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(Number(side.pszBalance), 0);
        strSql.Format("SELECT Price FROM InOutDtl WHERE InOutCode='%s'", side.pszPage);
        EXPECT_EQ(Number(strSql), 10);
        EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='M'"), dLotTotal, 1e-6);

        // Nothing stands in the way now.
        ASSERT_EQ(Run(side.pfnOrder, side.pszOrderTable, side.pszOrder, -1), 1);
        ASSERT_EQ(Run(side.pfnOrder, side.pszOrderTable, side.pszOrder, 1), 1);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A paid goods page stays checked while the money page that pays it is
// checked; once that is unchecked the goods page follows.
TEST_P(TakeBackTest, APaidPageIsNotUncheckedUntilItsMoneyPageIs)
{
    for (const CSide& side : kSides)
    {
        SCOPED_TRACE(side.pszName);
        ASSERT_EQ(Page(side, 1), 1);
        Exec(side.pszMoneyLine);
        ASSERT_EQ(Run(side.pfnMoney, side.pszMoneyTable, side.pszMoney, 1), 1);
        EXPECT_EQ(Number(side.pszBalance), 0);
        TakeBoxes();

        EXPECT_EQ(ChangesOfRefusal(side.pfnPage, "InOut", side.pszPage, -1), "");
        CString strText;
        strText.Format("Page %s is paid by %s, so it can't be unchecked.", side.pszPage,
                       side.pszMoney);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strText.GetString()});
        CString strSql;
        strSql.Format("SELECT Payed FROM InOutDtl WHERE InOutCode='%s'", side.pszPage);
        EXPECT_EQ(Number(strSql), 100);

        ASSERT_EQ(Run(side.pfnMoney, side.pszMoneyTable, side.pszMoney, -1), 1);
        ASSERT_EQ(Page(side, -1), 1);
        EXPECT_EQ(Number(side.pszBalance), 0);
        EXPECT_EQ(Number(strSql), 0);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A receipt whose goods were delivered again is not unchecked while the
// account forbids negative stock; where it allows it, the cell goes below
// zero with its journal instead of stopping at zero.
TEST_P(TakeBackTest, AReceiptWhoseGoodsLeftIsNotUncheckedUnlessStockMayGoNegative)
{
    // Receipt PI1 brings 10 into the empty lot L2; delivery DO1 takes them.
    Exec("UPDATE InOutDtl SET Lot='L2' WHERE InOutCode IN ('PI1','DO1')");
    Build().Lot("M", "L2", 0, 10);
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=0");
    ASSERT_EQ(Run(CheckPurcIn, "InOut", "PI1", 1), 1);
    ASSERT_EQ(Run(CheckSaleOut, "InOut", "DO1", 1), 1);
    const char* pszCell = "SELECT Qty FROM OnHand WHERE MateCode='M' AND Lot='L2'";
    EXPECT_EQ(Number(pszCell), 0);

    EXPECT_EQ(ChangesOfRefusal(CheckPurcIn, "InOut", "PI1", -1), "");
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Not enough M on hand. Please check it."});
    EXPECT_TRUE(AccountReconciles(Conn()));

    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    ASSERT_EQ(Run(CheckPurcIn, "InOut", "PI1", -1), 1);
    EXPECT_EQ(Number(pszCell), -10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// 200 lines of 1.5 at 2.33: each line is 3.50 to the cent, the page 700.00,
// and the customer's balance moves by the same 700.00 both ways.
TEST_P(TakeBackTest, ABalanceMovesByTheLinesAmountsToTheCent)
{
    Build()
        .Mate("N", {.price = 2, .total = 600})
        .SaleOrder("SO2", {.checked = 1, .custCode = "C1"})
        .SaleLine("SO2", "N", 300, 2.33)
        .StockPage("DO2", {.typeCode = "2", .outStock = "W1"})
        .Row("UPDATE InOut SET PageCode='SO2' WHERE Code='DO2'");
    for (int n = 0; n < 200; ++n)
    {
        CString strLot;
        strLot.Format("N%03d", n);
        Build().Lot("N", strLot, 3, 2).OnHand("W1", "N", strLot, 1.5).StockLine("DO2", "N", strLot, 1.5);
    }
    ASSERT_EQ(Run(CheckSaleOut, "InOut", "DO2", 1), 1);
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM InOut WHERE Code='DO2'"), 700);
    EXPECT_DOUBLE_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 700);
    EXPECT_DOUBLE_EQ(Number("SELECT SUM(InportQty) FROM RevAccTrans"), 700);
    EXPECT_DOUBLE_EQ(Number("SELECT MAX(InportQty) FROM RevAccTrans"), 3.5);

    // A receipt pays a line what the line owes to the cent, 3.50, not the
    // 3.495 of quantity times price, and the balance goes down by as much.
    Build()
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G3', ?, 'C1', "
             "3.5)",
             {FixturePageDate()})
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G3', 'DO2', 'N', 'N000', 3.5)");
    ASSERT_EQ(Run(CheckGathering, "Gathering", "G3", 1), 1);
    EXPECT_DOUBLE_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='DO2' AND Lot='N000'"), 3.5);
    EXPECT_NEAR(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 696.5, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Run(CheckGathering, "Gathering", "G3", -1), 1);

    ASSERT_EQ(Run(CheckSaleOut, "InOut", "DO2", -1), 1);
    EXPECT_NEAR(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 0, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A station unchecks a January delivery and holds its transaction; a month
// end on this station waits for it and then finds the page unchecked, so
// January stays open.
TEST_P(TakeBackTest, AMonthEndWaitsForAnUncheckOfItsMonth)
{
    Exec("DELETE FROM InOutDtl WHERE InOutCode='PI1'");
    Exec("DELETE FROM InOut WHERE Code='PI1'");
    Exec("DELETE FROM Payment");
    Exec("DELETE FROM Gathering");
    Exec("UPDATE UserInfo SET CurAccState=1");
    ASSERT_EQ(Run(CheckSaleOut, "InOut", "DO1", 1), 1);
    TakeBoxes();

    const BOOL bEnded = RaceOtherStation(
        Account(), App(), [] { return CheckSaleOut("InOut", "DO1", -1) == 1; },
        [this]
        {
            m_boxes.PushAnswer(IDOK);
            m_boxes.PushAnswer(IDYES);
            CSysPeriod period;
            return period.SysEndMonth() != 0;
        });
    EXPECT_FALSE(bEnded);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "The month could not be ended.");
    EXPECT_EQ(Number("SELECT CurAccMonth FROM UserInfo"), 1);
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='DO1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(TakeBackTest);
} // namespace
