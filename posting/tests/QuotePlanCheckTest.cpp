// Sale quotes, purchase enquiries and produce plans: the price histories
// and cost prices of quotes, the plan's material needs, and the round-trip
// and rollback properties of each.
#include "posting/ProducePlanCheck.h"
#include "posting/QuoteCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Checks and unchecks the three kinds of page that move no goods here: a sale quote, a purchase
// enquiry and a produce plan. SetUp supplies two real materials, M and N, and the virtual V; tests
// add lines for V and for GONE, a code without a Mate row, to show what posting passes over. Each
// test runs a routine in a transaction with direction 1 or -1, then reads back the price history,
// the material's figures and the Checked flag. Histories outlive an uncheck, while a plan's needs
// are taken back.
class QuotePlanCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Cust("C1")
            .Supp("S1")
            .Mate("M", {.price = 4.5})
            .Mate("N", {.price = 2})
            .Mate("V", {.price = 9, .isVirtual = true});
    }
};

// Of the three quoted lines only M leaves a price history row: V is virtual and GONE has no
// material. Neither makes the check fail.
TEST_P(QuotePlanCheckTest, SaleQuoteRecordsPricesOfRealMaterialsOnly)
{
    Build()
        .SaleOrder("Q1", {.typeCode = "0", .custCode = "C1"})
        .SaleLine("Q1", "M", 5, 12)
        .SaleLine("Q1", "V", 1, 3)
        .SaleLine("Q1", "GONE", 1, 3);
    ASSERT_EQ(RunInTransaction(CheckSaleQuote, "Sale", "Q1", 1), 1);
    EXPECT_EQ(Column("SELECT Notes FROM SalePrice"), std::vector<std::string>{"Sales Quotation"});
    EXPECT_EQ(Number("SELECT Price FROM SalePrice WHERE MateCode='M' AND CustCode='C1'"), 12);
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE MateCode='M'"), 4.5);
    // A virtual material gets no history, yet its line still receives the cost price.
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE MateCode='V'"), 9);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='Q1'"), 1);

    // Changing the price between check and uncheck shows that the uncheck reads the material
    // again: the line ends at 5 and does not return to 4.5.
    Exec("UPDATE Mate SET Price=5 WHERE Code='M'");
    ASSERT_EQ(RunInTransaction(CheckSaleQuote, "Sale", "Q1", -1), 1);
    EXPECT_EQ(Count("SalePrice"), 1);
    EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE MateCode='M'"), 5);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='Q1'"), 0);
    // Checked again: a second set of history rows.
    ASSERT_EQ(RunInTransaction(CheckSaleQuote, "Sale", "Q1", 1), 1);
    // The uncheck kept the first history row, so checking again makes two.
    EXPECT_EQ(Count("SalePrice"), 2);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The enquiry's supplier, price and date become M's last purchase. V is passed over, so its last
// supplier stays NULL, which Text returns as <null>.
TEST_P(QuotePlanCheckTest, PurchaseEnquirySetsTheLastPurchase)
{
    Build()
        .PurcOrder("E1", {.date = "2004-01-20", .typeCode = "0", .suppCode = "S1"})
        .PurcLine("E1", "M", 3, 8)
        .PurcLine("E1", "V", 3, 8);
    ASSERT_EQ(RunInTransaction(CheckPurcQuote, "Purc", "E1", 1), 1);
    EXPECT_EQ(Column("SELECT Notes FROM PurcPrice"), std::vector<std::string>{"Purchase Enquiry"});
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate WHERE Code='M'"), "S1");
    EXPECT_EQ(Number("SELECT LastPurcPrice FROM Mate WHERE Code='M'"), 8);
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate WHERE Code='V'"), "<null>");
    // Only the first ten characters are compared, which leaves out any time of day.
    EXPECT_EQ(Text("SELECT LastPurcDate FROM Mate WHERE Code='M'").substr(0, 10), "2004-01-20");
    ASSERT_EQ(RunInTransaction(CheckPurcQuote, "Purc", "E1", -1), 1);
    EXPECT_EQ(Count("PurcPrice"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Needs are summed per material over the plan's products: 3 for P1 and 4 for P2 make 7 for M.
TEST_P(QuotePlanCheckTest, ProducePlanBooksTheMaterialNeeds)
{
    Build()
        .Mate("P1")
        .Mate("P2")
        .ProducePlan("PL1")
        .ProducePlanLine("PL1", "P1", 1)
        .ProducePlanLine("PL1", "P2", 1)
        .Row("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES "
             "('PL1', '', 'P1', 'M', 3)")
        .Row("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES "
             "('PL1', '', 'P2', 'M', 4)")
        .Row("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES "
             "('PL1', '', 'P2', 'V', 4)")
        .Row("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES "
             "('PL1', '', 'P2', 'GONE', 4)");
    ASSERT_EQ(RunInTransaction(CheckPO, "PO", "PL1", 1), 1);
    EXPECT_EQ(Number("SELECT OnNeedQty FROM Mate WHERE Code='M'"), 7);
    EXPECT_EQ(Number("SELECT OnNeedQty FROM Mate WHERE Code='V'"), 0);
    // M, N, V, P1 and P2: the need for GONE is dropped and creates no material.
    EXPECT_EQ(Count("Mate"), 5);
    EXPECT_EQ(Number("SELECT Checked FROM PO WHERE Code='PL1'"), 1);

    // Not clamped: the plan's figures changed after the check.
    Exec("UPDATE Mate SET OnNeedQty=2 WHERE Code='M'");
    // The uncheck subtracts the full 7 from the 2 now stored, giving -5.
    ASSERT_EQ(RunInTransaction(CheckPO, "PO", "PL1", -1), 1);
    EXPECT_EQ(Number("SELECT OnNeedQty FROM Mate WHERE Code='M'"), -5);

    // A page with Checked at 2 is refused in both directions, each time with 0 and its own
    // message.
    Exec("UPDATE PO SET Checked=2 WHERE Code='PL1'");
    EXPECT_EQ(RunInTransaction(CheckPO, "PO", "PL1", 1), 0);
    EXPECT_EQ(RunInTransaction(CheckPO, "PO", "PL1", -1), 0);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page PL1 is finished and can't be checked again.",
                                        "Page PL1 is finished and can't be unchecked."}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(QuotePlanCheckTest, RoundTripAndRollback)
{
    Build()
        .SaleOrder("Q1", {.typeCode = "0", .custCode = "C1"})
        .SaleLine("Q1", "M", 5, 12)
        .SaleLine("Q1", "V", 1, 3)
        .PurcOrder("E1", {.typeCode = "0", .suppCode = "S1"})
        .PurcLine("E1", "M", 3, 8)
        .Mate("P1")
        .ProducePlan("PL1")
        .ProducePlanLine("PL1", "P1", 1)
        .Row("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES "
             "('PL1', '', 'P1', 'M', 3)")
        .Row("INSERT INTO POMate(POCode, SaleCode, ProdCode, MateCode, Total) VALUES "
             "('PL1', '', 'P1', 'N', 2)");
    // Shared by the quote and the enquiry: history rows stay after an uncheck, and so do the last
    // purchase and the cost price they wrote.
    CRoundTripExemptions quote;
    quote.appendOnlyTables = {"SalePrice", "PurcPrice"};
    quote.columns["Mate"] = {"LastSuppCode", "LastPurcDate", "LastPurcPrice"};
    quote.columns["SaleDtl"] = {"CostPrice"};
    CRoundTripExemptions rounding;
    // Used for all three pages in the rollback runs, in both directions; it exempts nothing but
    // the cost price of sale lines.
    rounding.columns["SaleDtl"] = {"CostPrice"};

    struct Case
    {
        CheckRoutine pfn;
        const char* pszTable;
        const char* pszCode;
        CRoundTripExemptions exemptions;
    };
    // The plan gets no exemptions: the needs of 3 for M and 2 for N must return exactly to where
    // they began.
    const Case cases[] = {
        {CheckSaleQuote, "Sale", "Q1", quote},
        {CheckPurcQuote, "Purc", "E1", quote},
        {CheckPO, "PO", "PL1", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCode);
        // The round trip comes first because it starts from an unchecked page.
        ExpectRoundTrip(c.pfn, c.pszTable, c.pszCode, c.exemptions);
        EXPECT_GT(ExpectRollbackAtEveryStatement(c.pfn, c.pszTable, c.pszCode, 1, rounding), 4);
        // Leaves the page checked for the uncheck run below. It is not unchecked afterwards, which
        // does not disturb the next case, as each has its own page in its own table.
        ASSERT_EQ(RunInTransaction(c.pfn, c.pszTable, c.pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(c.pfn, c.pszTable, c.pszCode, -1, rounding), 4);
    }
    // Reconciles with all three pages left checked.
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The TEST_P bodies run only for the parameters a suite is instantiated with, so a new fixture
// class needs such a line too.
FAB_BUSINESS_PROVIDERS(QuotePlanCheckTest);
} // namespace
