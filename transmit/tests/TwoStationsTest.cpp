// Two stations sending the same source at once: the other station makes the
// pages and holds its transaction open; this station's run waits for it at
// the source's row, then finds everything sent and says so. The source is
// sent once: a sale order to delivery (whose pages, checked, then post the
// order once), a produce plan to its outsourcing order, and an outsourcing
// order to its material issue and its receipt.
#include "common/db/SqlExec.h"
#include "posting/SaleOutCheck.h"
#include "testing/fixtures/OtherStation.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/ProductionCommand.h"
#include "transmit/TransmitCommand.h"
#include "transmit/tests/ProductionFixture.h"

#include <functional>

namespace
{
// The sale order SO1 of the follow-on account; plan PL1 (checked) asks for
// 5 of the outsourced product P2 (stock B); outsourcing order EP1 (checked,
// outsourcer X1) makes 5 P2 and needs MA 10 and MB 5.
class TwoStationsTest : public ProductionTest
{
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("P2", {.stockCode = "B", .fromType = 2})
            .ProducePlan("PL1", {.checked = 1})
            .ProducePlanLine("PL1", "P2", 5)
            .ProduceOrder("EP1", {.checked = 1, .typeCode = "1", .suppCode = "X1"});
        Need("EP1", "MA", 10);
        Need("EP1", "MB", 5);
        OrderLine("EP1", "S1", "P2", "AllWP", 5);
    }

    // The other station runs its routine and holds its transaction open
    // while this station runs its own (RaceOtherStation).
    BOOL Race(const std::function<BOOL()>& otherRun, const std::function<BOOL()>& ownRun)
    {
        return RaceOtherStation(Account(), App(), otherRun, ownRun);
    }

    // Quantity per material on the pages of the kind made from the source.
    std::vector<std::string> Sent(const char* pszSource, int nTypeCode)
    {
        CString strSql;
        strSql.Format("SELECT InOutDtl.MateCode, SUM(InOutDtl.Qty) FROM InOutDtl INNER JOIN InOut "
                      "ON InOutDtl.InOutCode=InOut.Code WHERE InOut.PageCode='%s' AND "
                      "InOut.TypeCode='%d' GROUP BY InOutDtl.MateCode ORDER BY InOutDtl.MateCode",
                      pszSource, nTypeCode);
        return Rows(strSql);
    }
};

TEST_P(TwoStationsTest, ASaleOrderIsDeliveredOnce)
{
    EXPECT_FALSE(Race(
        []
        {
            CPageTransmit transmit;
            CString strOut;
            return transmit.SaleToSaleOut("SO1", strOut);
        },
        [&] { return RunTransmitCommand(SaleToSaleOutCommand(), {"SO1"}, &m_opener); }));
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"There are no pages to generate, or they were generated before."});
    EXPECT_EQ(Sent("SO1", 2), (std::vector<std::string>{"MA|10", "MB|5", "MV|3"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut"), 2) << "one page per stock";

    // Checked, the deliveries post the order once: the customer owes what
    // the order sells. (They are dated today; the account's period is
    // January 2004.)
    Exec("UPDATE InOut SET InOutDate='2004-01-15'");
    for (const std::string& strCode : Column("SELECT Code FROM InOut ORDER BY Code"))
        EXPECT_EQ(RunInTransaction(CheckSaleOut, "InOut", strCode.c_str(), 1), 1)
            << strCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 5 * 2 + 10 * 3 + 3 * 4);
    EXPECT_EQ(Number("SELECT SUM(PostedQty) FROM SaleDtl WHERE SaleCode='SO1'"), 18);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(TwoStationsTest, APlanMakesItsOutsourcingOrderOnce)
{
    const auto run = []
    {
        CPageTransmit transmit;
        CString strOut;
        int nKind = 0;
        return transmit.POToProduceOrder("PL1", strOut, nKind);
    };
    EXPECT_FALSE(Race(run, run));
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"There are no pages to generate, or they were generated before."});
    EXPECT_EQ(Rows("SELECT ProduceOrderDtl.MateCode, ProduceOrderDtl.Qty FROM ProduceOrderDtl "
                   "INNER JOIN ProduceOrder ON ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code "
                   "WHERE ProduceOrder.POCode='PL1'"),
              std::vector<std::string>{"P2|5"});
}

TEST_P(TwoStationsTest, AnOutsourcingOrderIsIssuedAndReceivedOnce)
{
    const auto issue = []
    {
        CPageTransmit transmit;
        return transmit.ExtProduceToExtTakeMate("", "EP1", 1);
    };
    EXPECT_FALSE(Race(issue, issue));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"No material issue is needed."});
    EXPECT_EQ(Sent("EP1", 32768), (std::vector<std::string>{"MA|10", "MB|5"}));

    const auto receive = []
    {
        CPageTransmit transmit;
        CString strMade;
        return transmit.OrderDtlToProduceIn("EP1", strMade, 1);
    };
    EXPECT_FALSE(Race(receive, receive));
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"The outsourced Produce In pages were generated before."});
    EXPECT_EQ(Sent("EP1", 65536), std::vector<std::string>{"P2|5"});
}
} // namespace

FAB_BUSINESS_PROVIDERS(TwoStationsTest);
