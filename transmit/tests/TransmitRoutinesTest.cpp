// The page-kind table of the follow-on routines, and routines run the way
// a record list's Transfer command runs them: one transaction per row,
// inside whatever transaction the caller holds.
#include "common/db/SqlExec.h"
#include "transmit/TransmitRoutines.h"
#include "transmit/tests/TransmitFixture.h"

namespace
{
class TransmitRoutinesTest : public TransmitTest
{
protected:
    // The Transfer command's loop: for each row a transaction, committed
    // when the routine made its pages and rolled back otherwise. Returns
    // the number of rows that succeeded.
    static int Transfer(TransmitRoutine pfnRoutine, const std::vector<CString>& rows)
    {
        int nMade = 0;
        for (const CString& strRow : rows)
        {
            if (BeginTrans() == 0) return nMade;
            CString strMade;
            if (pfnRoutine(strRow, strMade))
            {
                CommitTrans();
                ++nMade;
            }
            else
                RollbackTrans();
        }
        return nMade;
    }
};

TEST_P(TransmitRoutinesTest, TheTableGivesARoutineToFivePageKinds)
{
    const std::pair<unsigned int, TransmitRoutine> cases[] = {
        {22, &CopySalePage},
        {52, &SaleToInPages},
        {54, &SaleToOutPages},
        {57, &CopyStockPage},
        {61, &OEMOrderToOutPage},
        {0, nullptr},
        {21, nullptr},
        {23, nullptr},
        {62, nullptr},
        {1000, nullptr},
    };
    for (const auto& [nModuleID, pfnRoutine] : cases)
        EXPECT_EQ(GetTransmitRoutine(nModuleID), pfnRoutine) << nModuleID;
}

TEST_P(TransmitRoutinesTest, TransferOfThreeQuotesOneUncheckedMakesTwoOrders)
{
    Build()
        .SaleOrder("Q1", {.checked = 1, .typeCode = "0", .custCode = "C1"})
        .SaleLine("Q1", "MA", 1)
        .SaleOrder("Q2", {.typeCode = "0", .custCode = "C1"})
        .SaleLine("Q2", "MA", 2)
        .SaleOrder("Q3", {.checked = 1, .typeCode = "0", .custCode = "C1"})
        .SaleLine("Q3", "MA", 3);
    EXPECT_EQ(Transfer(GetTransmitRoutine(22), {"Q1", "Q2", "Q3"}), 2);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Page Q2 is not CHECKED, can't be sent again!"});
    EXPECT_EQ(Rows("SELECT Sale.Code, SaleDtl.Qty FROM Sale INNER JOIN SaleDtl ON "
                   "SaleDtl.SaleCode=Sale.Code WHERE Sale.TypeCode='1' AND Sale.Code<>'SO1' "
                   "ORDER BY Sale.Code"),
              (std::vector<std::string>{"SO0001|1", "SO0002|3"}));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

TEST_P(TransmitRoutinesTest, ACallersRollbackRemovesACommittedCopy)
{
    Build()
        .SaleOrder("Q1", {.checked = 1, .typeCode = "0", .custCode = "C1"})
        .SaleLine("Q1", "MA", 1);
    const CTableSnapshot before = SnapshotTables(Conn());
    ASSERT_EQ(Conn()->BeginTrans(), 1);
    EXPECT_EQ(Transfer(GetTransmitRoutine(22), {"Q1"}), 1);
    EXPECT_EQ(Conn()->GetTransactionLevel(), 1);
    EXPECT_EQ(Count("Sale"), 3);
    Conn()->RollbackTrans();
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

FAB_BUSINESS_PROVIDERS(TransmitRoutinesTest);
} // namespace
