// A page whose customer or supplier has no row, or that names none, is
// refused, naming the partner or the empty field, and writes nothing: no
// journal row without a balance to move, no goods or money for nobody.
#include "common/db/SqlExec.h"
#include "posting/GatheringCheck.h"
#include "posting/OpeningBalanceCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcOrderCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Holds ready-made pages with their orders, stock and partners, so that a refusal can be put down
// to the partner alone. The tests take the partner away in two ways: its row is deleted while the
// page still carries the code, or the code itself is empty. In both, the same page also has to
// check and uncheck with its partner in place. The last test goes the other way and unchecks an
// order that has no customer.
class MissingPartnerTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so this one has to return by
        // itself before it builds rows.
        if (IsSkipped()) return;
        // A delivery of 3 x 10 to C1, a receipt of 4 x 5 from S1, advances
        // of both and an opening balance of C1: each would check.
        Build()
            .Stock("W1")
            .Cust("C1")
            .Supp("S1")
            .Mate("M", {.price = 2})
            .Lot("M", "L1", 0, 2)
            .OnHand("W1", "M", "L1", 10)
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 10, 10)
            .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
            .PurcLine("PO1", "M", 10, 5)
            .StockPage("DO1", {.typeCode = "2", .custCode = "C1", .outStock = "W1"})
            .StockLine("DO1", "M", "L1", 3)
            .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='DO1'")
            .StockPage("PI1", {.typeCode = "1", .suppCode = "S1", .inStock = "W1"})
            .StockLine("PI1", "M", "L1", 4)
            .Row("UPDATE InOutDtl SET TotalQty=Qty")
            .Row("UPDATE InOut SET PageCode='PO1' WHERE Code='PI1'")
            .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, IsPreRev) "
                 "VALUES('GA', ?, 'C1', 15, 1)",
                 {FixturePageDate()})
            .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount, IsPrePay) "
                 "VALUES('PA', ?, 'S1', 5, 1)",
                 {FixturePageDate()})
            .Row("INSERT INTO RevInit(Code, InitDate) VALUES('OBC', ?)", {FixturePageDate()})
            .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('OBC', 'C1', 100)");
    }
};

// Each case first runs the page with its partner, as proof that nothing else blocks it, and then
// with the partner's row gone. The page keeps its code C1 or S1 throughout, so the refusal comes
// from the absent row and not from an empty field.
TEST_P(MissingPartnerTest, ACheckForAPartnerWithoutARowIsRefusedNamingIt)
{
    const struct
    {
        CheckRoutine pfnRoutine;
        const char* pszTable;
        const char* pszCode;
        // Has no WHERE and so empties the whole partner table; the page's own partner code is left
        // as it is.
        const char* pszDelete;
        const char* pszMessage;
    } cases[] = {
        {CheckSaleOut, "InOut", "DO1", "DELETE FROM Cust", "Customer C1 does not exist!"},
        {CheckPurcIn, "InOut", "PI1", "DELETE FROM Supp", "Supplier S1 does not exist!"},
        {CheckGathering, "Gathering", "GA", "DELETE FROM Cust", "Customer C1 does not exist!"},
        {CheckPayment, "Payment", "PA", "DELETE FROM Supp", "Supplier S1 does not exist!"},
        {CheckRevInit, "RevInit", "OBC", "DELETE FROM Cust", "Customer C1 does not exist!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCode);
        // With its partner the page checks and unchecks.
        ASSERT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, 1), 1)
            << ::testing::PrintToString(TakeBoxes());
        // Brings the page back to unchecked, so the refusal below cannot come from a page that is
        // already checked. The boxes are emptied next for the same reason: exactly one is expected
        // later.
        ASSERT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, -1), 1);
        TakeBoxes();
        // Without it the check fails and its transaction leaves nothing.
        BeginTrans();
        // Runs inside the transaction just opened, so the rollback at the end of the case brings
        // the partner back for the cases after it: DO1, GA and OBC all need C1.
        Exec(c.pszDelete);
        // Taken after the delete, so the removed partner row is not itself counted as a
        // difference.
        const CTableSnapshot before = SnapshotTables(Conn());
        // Runs within the outer transaction. If the failed check undid more than its own work, the
        // deleted partner would reappear and show up in the comparison below.
        EXPECT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, 1), 0);
        EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
        const std::vector<std::string> boxes = TakeBoxes();
        // An assertion that ends the test, because the next line reads boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.pszMessage), std::string::npos) << boxes[0];
        RollbackTrans();
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Takes each page through three steps: refused with the field empty, partner named, then checked
// and unchecked. The earlier movements of 5 in and 5 out through W1 cancel each other and serve
// only as history for the return pages.
TEST_P(MissingPartnerTest, APageThatNamesNoPartnerIsNotCheckedAndTheMessageNamesTheField)
{
    // Orders made without a partner; pages made from orders that were
    // checked without one (before checking refused that); quick and money
    // pages without one. Each would check once its partner is named.
    Build()
        // What S1 sent and C1 got before, through W1, so the returns ask
        // nothing.
        .StockPage("DH", {.checked = 1, .typeCode = "2", .custCode = "C1", .outStock = "W1"})
        .StockLine("DH", "M", "L1", 5)
        .StockPage("RH", {.checked = 1, .typeCode = "1", .suppCode = "S1", .inStock = "W1"})
        .StockLine("RH", "M", "L1", 5)
        .StockMove("RH", "W1", "M", "L1", 5)
        .StockMove("DH", "W1", "M", "L1", -5)
        .SaleOrder("SOE")
        .SaleLine("SOE", "M", 5, 10)
        .SaleOrder("SRE", {.typeCode = "2"})
        .SaleLine("SRE", "M", 1, 10)
        .PurcOrder("POE")
        .PurcLine("POE", "M", 5, 5)
        .PurcOrder("PRE", {.typeCode = "2"})
        .PurcLine("PRE", "M", 1, 5)
        .SaleOrder("SOX", {.checked = 1})
        .SaleLine("SOX", "M", 10, 10)
        .StockPage("DOE", {.typeCode = "2", .outStock = "W1"})
        .StockLine("DOE", "M", "L1", 3)
        .SaleOrder("SRX", {.checked = 1, .typeCode = "2"})
        .SaleLine("SRX", "M", 3, 4)
        .StockPage("RIE", {.typeCode = "32", .inStock = "W1"})
        .StockLine("RIE", "M", "L1", 1)
        .PurcOrder("POX", {.checked = 1})
        .PurcLine("POX", "M", 10, 5)
        .StockPage("PIE", {.typeCode = "1", .inStock = "W1"})
        .StockLine("PIE", "M", "L1", 4)
        .PurcOrder("PRX", {.checked = 1, .typeCode = "2"})
        .PurcLine("PRX", "M", 2, 5)
        .StockPage("ROE", {.typeCode = "64", .outStock = "W1"})
        .StockLine("ROE", "M", "L1", 1)
        .Row("UPDATE InOut SET PageCode='SOX' WHERE Code='DOE'")
        .Row("UPDATE InOut SET PageCode='SRX' WHERE Code='RIE'")
        .Row("UPDATE InOut SET PageCode='POX' WHERE Code='PIE'")
        .Row("UPDATE InOut SET PageCode='PRX' WHERE Code='ROE'")
        .Row("UPDATE InOutDtl SET TotalQty=Qty WHERE InOutCode='PIE'")
        .StockPage("QSE", {.typeCode = "4096", .outStock = "W1"})
        .StockLine("QSE", "M", "L1", 2, 10)
        .StockPage("QSC", {.typeCode = "4096", .outStock = "W1"})
        .StockLine("QSC", "M", "L1", 2, 10)
        .Row("UPDATE InOut SET IsCashPay=1 WHERE Code='QSC'")
        .StockPage("QPE", {.typeCode = "8192", .inStock = "W1"})
        .StockLine("QPE", "M", "L1", 2, 5)
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, IsPreRev) "
             "VALUES('GAE', ?, '', 15, 1)",
             {FixturePageDate()})
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount, IsPrePay) "
             "VALUES('PAE', ?, '', 5, 1)",
             {FixturePageDate()});

    // The %s takes the code of the page being checked, even when the empty field is on its order.
    // DOE is refused as "The customer of document DOE must not be empty.", though the customer is
    // then filled in on order SOX.
    const char* const pszCustomer = "The customer of document %s must not be empty.";
    const char* const pszSupplier = "The supplier of document %s must not be empty.";
    // The naming statements are not rolled back, but each picks a single document by its code, so
    // one case does not name the partner for a later one.
    const struct
    {
        CheckRoutine pfnRoutine;
        const char* pszTable;
        const char* pszCode;
        const char* pszMessage;
        const char* pszNamePartner; // names the partner the page posts to
    } cases[] = {
        {CheckSale, "Sale", "SOE", pszCustomer, "UPDATE Sale SET CustCode='C1' WHERE Code='SOE'"},
        {CheckSaleReturn, "Sale", "SRE", pszCustomer,
         "UPDATE Sale SET CustCode='C1' WHERE Code='SRE'"},
        {CheckPurc, "Purc", "POE", pszSupplier, "UPDATE Purc SET SuppCode='S1' WHERE Code='POE'"},
        {CheckPurcReturn, "Purc", "PRE", pszSupplier,
         "UPDATE Purc SET SuppCode='S1' WHERE Code='PRE'"},
        // A delivery, a return and a receipt post to their order's partner.
        {CheckSaleOut, "InOut", "DOE", pszCustomer,
         "UPDATE Sale SET CustCode='C1' WHERE Code='SOX'"},
        {CheckSaleRetIn, "InOut", "RIE", pszCustomer,
         "UPDATE Sale SET CustCode='C1' WHERE Code='SRX'"},
        {CheckPurcIn, "InOut", "PIE", pszSupplier,
         "UPDATE Purc SET SuppCode='S1' WHERE Code='POX'"},
        {CheckPurcRetOut, "InOut", "ROE", pszSupplier,
         "UPDATE Purc SET SuppCode='S1' WHERE Code='PRX'"},
        {CheckSaleQuick, "InOut", "QSE", pszCustomer,
         "UPDATE InOut SET CustCode='C1' WHERE Code='QSE'"},
        // Paid in cash, but still sold to somebody.
        {CheckSaleQuick, "InOut", "QSC", pszCustomer,
         "UPDATE InOut SET CustCode='C1' WHERE Code='QSC'"},
        {CheckPurcQuick, "InOut", "QPE", pszSupplier,
         "UPDATE InOut SET SuppCode='S1' WHERE Code='QPE'"},
        {CheckGathering, "Gathering", "GAE", pszCustomer,
         "UPDATE Gathering SET CustCode='C1' WHERE Code='GAE'"},
        {CheckPayment, "Payment", "PAE", pszSupplier,
         "UPDATE Payment SET SuppCode='S1' WHERE Code='PAE'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCode);
        // Refused before anything is written, naming the empty field.
        EXPECT_EQ(ChangesOfRefusal(c.pfnRoutine, c.pszTable, c.pszCode, 1), "");
        // The whole text is compared, and as the only box, so a second message or one naming
        // another document fails the case.
        CString strMessage;
        strMessage.Format(c.pszMessage, c.pszCode);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Check failed!\n" + strMessage.str()});
        // The refusal is repeated to pin the return value 0, since the call above is compared only
        // by the changes it reports.
        EXPECT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, 1), 0);
        TakeBoxes();
        CString strState;
        strState.Format("SELECT Checked FROM %s WHERE Code='%s'", c.pszTable, c.pszCode);
        // Read from the page's own table, as the cases are spread over Sale, Purc, InOut,
        // Gathering and Payment.
        EXPECT_EQ(Number(strState), 0);

        // With its partner named it checks and unchecks.
        Exec(c.pszNamePartner);
        // Does not end the test on failure, so the remaining cases still run.
        EXPECT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, 1), 1)
            << ::testing::PrintToString(TakeBoxes());
        // The uncheck also gives back the goods and money the check moved, so the later cases,
        // which share lot L1 in W1, start from the same stock.
        EXPECT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, -1), 1)
            << ::testing::PrintToString(TakeBoxes());
        // Drops leftover messages; otherwise they would break the exact comparison in the next
        // case.
        TakeBoxes();
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The empty customer stops a check but not an uncheck. If it stopped both, an order already
// checked in this state could never be opened again.
TEST_P(MissingPartnerTest, AnOrderCheckedWithoutItsPartnerIsStillUnchecked)
{
    // Checked before checking asked for a customer: the uncheck takes back
    // what that check booked.
    Build()
        .SaleOrder("SOL", {.checked = 1})
        .SaleLine("SOL", "M", 5, 10)
        .Row("UPDATE Mate SET OnSaleOrder=15 WHERE Code='M'");
    // The starting state has to fail the reconciliation, so that the success at the end is the
    // work of the uncheck.
    EXPECT_FALSE(AccountReconciles(Conn()));
    EXPECT_EQ(RunInTransaction(CheckSale, "Sale", "SOL", -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    // The 15 set above is 10 from SO1's line and 5 from SOL's. Only SOL's share goes: 15 - 5 = 10.
    EXPECT_EQ(Number("SELECT OnSaleOrder FROM Mate WHERE Code='M'"), 10);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='SOL'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Tests written with TEST_P run only when their fixture is instantiated with parameters, so they
// depend on this line.
FAB_BUSINESS_PROVIDERS(MissingPartnerTest);
} // namespace
