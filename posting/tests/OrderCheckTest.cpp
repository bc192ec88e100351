// Sale orders, sale return orders, purchase orders, purchase return orders
// and stock-up orders: the running totals of open orders, the price
// histories, the product requests, the clamp at 0, and the round-trip and
// rollback properties.
#include "posting/PurcOrderCheck.h"
#include "posting/SaleOrderCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// What checking and unchecking an order may leave changed: the price
// histories grow, the material's last purchase and the lines' cost prices
// are rewritten, the product requests are dropped.
CRoundTripExemptions OrderExemptions()
{
    // One set serves all the kinds in kOrderKinds, so a purchase order is excused the Sale columns
    // too. A column added here loosens the round trip for every kind.
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"SalePrice", "PurcPrice"};
    ex.columns["Mate"] = {"LastSuppCode", "LastPurcDate", "LastPurcPrice"};
    ex.columns["SaleDtl"] = {"CostPrice"};
    ex.columns["Sale"] = {"CaclMRP"};
    return ex;
}

// Seeds a customer, a supplier, a stock and three materials with different parts to play: A has a
// price with more decimals than its priceDot, B has a plain price, and V is virtual. Tests build
// an order, post it with 1 or -1 through RunInTransaction and read the running totals back from
// Mate.
class OrderCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Cust("C1")
            .Supp("S1")
            .Stock("W")
            .Mate("A", {.priceDot = 2, .price = 3.456})
            .Mate("B", {.price = 2})
            .Mate("V", {.isVirtual = true})
            // S1 sent, and C1 got, 20 of each material before, through
            // stock W: the returns here stay within that and are not asked
            // about.
            .StockPage("D0", {.checked = 1, .typeCode = "2", .custCode = "C1", .outStock = "W"})
            .StockPage("R0", {.checked = 1, .typeCode = "1", .suppCode = "S1", .inStock = "W"});
        for (const char* pszPage : {"D0", "R0"})
            for (const char* pszMate : {"A", "B", "V"})
                Build().StockLine(pszPage, pszMate, "L1", 20);
        // The pages come in the opposite order to the loop above: R0 brings 20 into W before D0
        // takes 20 out, so the moves run 0, 20, 0 and not through -20. The first letter of the
        // page code picks the sign.
        for (const char* pszPage : {"R0", "D0"})
            for (const char* pszMate : {"A", "B", "V"})
                Build().StockMove(pszPage, "W", pszMate, "L1", pszPage[0] == 'R' ? 20 : -20);
    }
    // The column name is pasted into the SQL text, so it must be a fixed name of a numeric Mate
    // column.
    double Total(const char* pszColumn, const char* pszMate)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM Mate WHERE Code='%s'", pszColumn, pszMate);
        return Number(strSql);
    }
};

TEST_P(OrderCheckTest, SaleOrderCheckAndUncheck)
{
    // The request row and CaclMRP=1 are planted so that the uncheck has something to clear. The
    // check must leave the request in place.
    Build()
        .SaleOrder("SO1", {.custCode = "C1"})
        .SaleLine("SO1", "A", 10, 7)
        .SaleLine("SO1", "B", 5, 8)
        .SaleLine("SO1", "V", 4, 1)
        .Row("INSERT INTO ProdRequest(SaleCode, MateCode) VALUES('SO1', 'A')")
        .Row("UPDATE Sale SET CaclMRP=1 WHERE Code='SO1'");
    ASSERT_EQ(RunInTransaction(CheckSale, "Sale", "SO1", 1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 10);
    EXPECT_EQ(Total("OnSaleOrder", "B"), 5);
    // V is virtual, so its 4 pieces are not counted. It gets no price history either, hence two
    // SalePrice rows for three lines.
    EXPECT_EQ(Total("OnSaleOrder", "V"), 0);
    EXPECT_EQ(Column("SELECT Notes FROM SalePrice ORDER BY MateCode"),
              (std::vector<std::string>{"Sales Order", "Sales Order"}));
    EXPECT_EQ(Number("SELECT Price FROM SalePrice WHERE MateCode='A' AND CustCode='C1'"), 7);
    // A's own price of 3.456 rounded to its two decimals, not the order price of 7.
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE MateCode='A'"), 3.46);
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE MateCode='V'"), 0);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='SO1'"), 1);
    EXPECT_EQ(Count("ProdRequest"), 1);

    ASSERT_EQ(RunInTransaction(CheckSale, "Sale", "SO1", -1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 0);
    EXPECT_EQ(Total("OnSaleOrder", "B"), 0);
    // The price history outlives the uncheck, while the request and the CaclMRP flag are cleared.
    EXPECT_EQ(Count("SalePrice"), 2);
    EXPECT_EQ(Count("ProdRequest"), 0);
    EXPECT_EQ(Number("SELECT CaclMRP FROM Sale WHERE Code='SO1'"), 0);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='SO1'"), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OrderCheckTest, TotalsAreClampedAtZero)
{
    Build().SaleOrder("SO1", {.checked = 1, .custCode = "C1"}).SaleLine("SO1", "A", 10, 7);
    // The stored total is made smaller than the order: 3 - 10 would be -7, so it stops at 0.
    // Checking again adds the full 10, and the total ends at 10, not at the 3 it started from.
    Exec("UPDATE Mate SET OnSaleOrder=3 WHERE Code='A'");
    ASSERT_EQ(RunInTransaction(CheckSale, "Sale", "SO1", -1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 0);
    ASSERT_EQ(RunInTransaction(CheckSale, "Sale", "SO1", 1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 10);

    // A purchase return of 5 on an open purchase total of 3.
    Build().PurcOrder("PR1", {.typeCode = "2", .suppCode = "S1"}).PurcLine("PR1", "B", 5, 1);
    Exec("UPDATE Mate SET OnPurcOrder=3 WHERE Code='B'");
    // A return runs the other way: the check lowers the total, 3 - 5 held at 0, and the uncheck
    // adds 5. After the clamp the total ends 2 above where it began.
    ASSERT_EQ(RunInTransaction(CheckPurcReturn, "Purc", "PR1", 1), 1);
    EXPECT_EQ(Total("OnPurcOrder", "B"), 0);
    ASSERT_EQ(RunInTransaction(CheckPurcReturn, "Purc", "PR1", -1), 1);
    EXPECT_EQ(Total("OnPurcOrder", "B"), 5);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OrderCheckTest, SaleReturnOrderLowersTheOpenTotal)
{
    Build().SaleOrder("SR1", {.typeCode = "2", .custCode = "C1"}).SaleLine("SR1", "A", 4, 7);
    Exec("UPDATE Mate SET OnSaleOrder=10 WHERE Code='A'");
    // 10 - 4 = 6, and back to 10 on the uncheck. The return fills in the cost price as a sale
    // order does, but adds nothing to SalePrice.
    ASSERT_EQ(RunInTransaction(CheckSaleReturn, "Sale", "SR1", 1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 6);
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE SaleCode='SR1'"), 3.46);
    EXPECT_EQ(Count("SalePrice"), 0);
    ASSERT_EQ(RunInTransaction(CheckSaleReturn, "Sale", "SR1", -1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OrderCheckTest, PurchaseOrderRecordsTheLastPurchase)
{
    Build().PurcOrder("PO1", {.suppCode = "S1"}).PurcLine("PO1", "A", 10, 8);
    Exec("UPDATE Mate SET OnPurcOrder=5 WHERE Code='A'");
    ASSERT_EQ(RunInTransaction(CheckPurc, "Purc", "PO1", 1), 1);
    EXPECT_EQ(Total("OnPurcOrder", "A"), 15);
    EXPECT_EQ(Text("SELECT Notes FROM PurcPrice WHERE MateCode='A' AND SuppCode='S1'"),
              "PurchaseOrder");
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate WHERE Code='A'"), "S1");
    EXPECT_EQ(Total("LastPurcPrice", "A"), 8);

    // Lowering the total from 15 to 4 makes the uncheck meet the clamp, 4 - 10 giving 0. The price
    // history and the last supplier are not taken back.
    Exec("UPDATE Mate SET OnPurcOrder=4 WHERE Code='A'");
    ASSERT_EQ(RunInTransaction(CheckPurc, "Purc", "PO1", -1), 1);
    EXPECT_EQ(Total("OnPurcOrder", "A"), 0);
    EXPECT_EQ(Count("PurcPrice"), 1);
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate WHERE Code='A'"), "S1");
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OrderCheckTest, StockUpOrderDropsItsProductRequestsOnUncheck)
{
    Build()
        .SaleOrder("SU1", {.typeCode = "4", .custCode = "C1"})
        .SaleLine("SU1", "A", 6, 2)
        .Row("INSERT INTO ProdRequest(SaleCode, MateCode) VALUES('SU1', 'A')");
    ASSERT_EQ(RunInTransaction(CheckStockUpOrder, "Sale", "SU1", 1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 6);
    EXPECT_EQ(Count("ProdRequest"), 1);
    EXPECT_EQ(Text("SELECT Notes FROM SalePrice"), "Sales Order");
    // Unlike a sale order, a stock-up order leaves CostPrice at 0 although A has a price.
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE SaleCode='SU1'"), 0);
    ASSERT_EQ(RunInTransaction(CheckStockUpOrder, "Sale", "SU1", -1), 1);
    EXPECT_EQ(Total("OnSaleOrder", "A"), 0);
    EXPECT_EQ(Count("ProdRequest"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OrderCheckTest, FailedProductRequestClearingStopsTheUncheck)
{
    Build().SaleOrder("SO1", {.checked = 1, .custCode = "C1"}).SaleLine("SO1", "A", 10, 7);
    Exec("UPDATE Mate SET OnSaleOrder=10 WHERE Code='A'");
    // With the table gone, the uncheck fails at the step that clears the requests.
    Exec("DROP TABLE ProdRequest");
    EXPECT_EQ(RunInTransaction(CheckSale, "Sale", "SO1", -1), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    // back() on an empty vector is undefined, so this comes first. Comparing just the last box
    // keeps the test independent of what is reported before it.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Can't clear the production requests of order SO1!");
    // The total still holds the full 10, so the failed uncheck has not left the order half undone.
    EXPECT_EQ(Total("OnSaleOrder", "A"), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Ties a check routine to the table and type code of its pages. They must belong together, since
// the loop below builds the order from the table and type code and posts it with the routine.
struct OrderKind
{
    const char* pszName;
    CheckRoutine pfn;
    const char* pszTable;
    const char* pszTypeCode;
};

const OrderKind kOrderKinds[] = {
    {"sale order", CheckSale, "Sale", "1"},
    {"sale return order", CheckSaleReturn, "Sale", "2"},
    {"stock-up order", CheckStockUpOrder, "Sale", "4"},
    {"purchase order", CheckPurc, "Purc", "1"},
    {"purchase return order", CheckPurcReturn, "Purc", "2"},
};

TEST_P(OrderCheckTest, RoundTripAndRollbackOfEveryKind)
{
    for (const OrderKind& kind : kOrderKinds)
    {
        SCOPED_TRACE(kind.pszName);
        // Type codes 1 and 2 occur in both tables, so the table name goes into the page code:
        // K1Sale and K1Purc.
        const CString strCode = CString("K") + kind.pszTypeCode + kind.pszTable;
        // Made a CString so that the text is compared; two plain char pointers would compare
        // addresses.
        if (CString(kind.pszTable) == "Sale")
            Build()
                .SaleOrder(strCode, {.typeCode = kind.pszTypeCode, .custCode = "C1"})
                .SaleLine(strCode, "A", 2, 7)
                .SaleLine(strCode, "B", 3, 8)
                .SaleLine(strCode, "V", 1, 1);
        else
            Build()
                .PurcOrder(strCode, {.typeCode = kind.pszTypeCode, .suppCode = "S1"})
                .PurcLine(strCode, "A", 2, 7)
                .PurcLine(strCode, "B", 3, 8)
                .PurcLine(strCode, "V", 1, 1);
        // Totals high enough that no return is clamped.
        Exec("UPDATE Mate SET OnSaleOrder=20, OnPurcOrder=20");
        // The lines take off at most 3 per material, well within 20. The totals are set again for
        // each kind because the full check below moves them.
        ExpectRoundTrip(kind.pfn, kind.pszTable, strCode, OrderExemptions());
        EXPECT_GT(ExpectRollbackAtEveryStatement(kind.pfn, kind.pszTable, strCode, 1), 4);
        // The broken-off checks leave the order unchecked, so it is checked in full here to give
        // the uncheck something to undo.
        ASSERT_EQ(RunInTransaction(kind.pfn, kind.pszTable, strCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(kind.pfn, kind.pszTable, strCode, -1), 4);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// TEST_P bodies do not run until their suite is instantiated with parameters, so the fixture has
// to be named here.
FAB_BUSINESS_PROVIDERS(OrderCheckTest);
} // namespace
