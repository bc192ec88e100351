// A page whose customer or supplier has no row is refused, naming the
// partner, and writes nothing: no journal row without a balance to move.
#include "posting/GatheringCheck.h"
#include "posting/OpeningBalanceCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/SaleOutCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
class MissingPartnerTest : public PostingTest
{
protected:
    static _variant_t PageDate()
    {
        return _variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt);
    }

    void SetUp() override
    {
        PostingTest::SetUp();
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
                 {PageDate()})
            .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount, IsPrePay) "
                 "VALUES('PA', ?, 'S1', 5, 1)",
                 {PageDate()})
            .Row("INSERT INTO RevInit(Code, InitDate) VALUES('OBC', ?)", {PageDate()})
            .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('OBC', 'C1', 100)");
    }
};

TEST_P(MissingPartnerTest, ACheckForAPartnerWithoutARowIsRefusedNamingIt)
{
    const struct
    {
        CheckRoutine pfnRoutine;
        const char* pszTable;
        const char* pszCode;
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
        ASSERT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, -1), 1);
        TakeBoxes();
        // Without it the check fails and its transaction leaves nothing.
        BeginTrans();
        Exec(c.pszDelete);
        const CTableSnapshot before = SnapshotTables(Conn());
        EXPECT_EQ(RunInTransaction(c.pfnRoutine, c.pszTable, c.pszCode, 1), 0);
        EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.pszMessage), std::string::npos) << boxes[0];
        RollbackTrans();
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(MissingPartnerTest);
} // namespace
