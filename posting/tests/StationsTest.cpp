// Several stations (processes with connections of their own) posting pages
// of one account on the server at the same time: deliveries from one cell,
// receipts from one customer, orders holding the same materials in
// opposite line order, one page checked by two stations at once, and
// orders completed by two stations at once. No update may be lost, no
// station may be stopped by a deadlock, and no page may be posted twice.
#include "common/db/SqlExec.h"
#include "posting/GatheringCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "posting/tests/ProductionFixtures.h"

#include <functional>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int kStations = 3;
constexpr int kPagesPerStation = 10;

CString Numbered(const char* pszPrefix, int n)
{
    CString str;
    str.Format("%s%02d", pszPrefix, n);
    return str;
}

// A barrier the stations meet at before each page, so that they run the
// same steps at the same moment; set up before the stations are forked.
class CStationBarrier
{
public:
    explicit CStationBarrier(int nStations)
    {
        void* p = ::mmap(nullptr, sizeof(pthread_barrier_t), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        m_pBarrier = static_cast<pthread_barrier_t*>(p);
        pthread_barrierattr_t attr;
        pthread_barrierattr_init(&attr);
        pthread_barrierattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_barrier_init(m_pBarrier, &attr, static_cast<unsigned>(nStations));
        pthread_barrierattr_destroy(&attr);
    }
    ~CStationBarrier()
    {
        if (!m_pBarrier) return;
        pthread_barrier_destroy(m_pBarrier);
        ::munmap(m_pBarrier, sizeof(pthread_barrier_t));
    }
    CStationBarrier(const CStationBarrier&) = delete;
    CStationBarrier& operator=(const CStationBarrier&) = delete;

    // Every station must call it equally often, whatever its pages gave.
    void Wait() const
    {
        if (m_pBarrier) pthread_barrier_wait(m_pBarrier);
    }

private:
    pthread_barrier_t* m_pBarrier = nullptr;
};

class StationsTest : public PostingTest
{
protected:
    // Runs the work of each station in a child process on a connection of
    // its own and returns the exit statuses (-1 for a child that did not
    // end normally).
    std::vector<int> RunStations(int nStations, const std::function<int(int)>& work)
    {
        App().GetDatabase().Close(); // a child must not share the parent's connection
        std::vector<pid_t> children;
        for (int nStation = 0; nStation < nStations; ++nStation)
        {
            const pid_t pid = ::fork();
            if (pid < 0) break;
            if (pid == 0)
            {
                App().SetStation(Numbered("STATION-", nStation));
                if (!Account().Reopen()) ::_exit(250);
                const int nResult = work(nStation);
                App().GetDatabase().Close();
                ::_exit(nResult);
            }
            children.push_back(pid);
        }
        std::vector<int> results;
        for (const pid_t pid : children)
        {
            int nStatus = 0;
            ::waitpid(pid, &nStatus, 0);
            results.push_back(WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1);
        }
        EXPECT_TRUE(Account().Reopen());
        return results;
    }

    // Stock W1 holds 100 of M (lot L1, valued 100); customer C1 owes 1,000;
    // sale order SO1 sells M at 2 without limit; deliveries D01.. take one
    // M each.
    void BuildDeliveries(int nPages)
    {
        Build()
            .Stock("W1")
            .Cust("C1", 1000)
            .Mate("M", {.price = 1, .total = 100})
            .Lot("M", "L1", 100, 1)
            .OnHand("W1", "M", "L1", 100)
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 1000, 2)
            .Row("UPDATE UserInfo SET AllowNegativeOnHand=0, SaleOutQtyNotGreat=1");
        for (int n = 1; n <= nPages; ++n)
            Build()
                .StockPage(Numbered("D", n), {.typeCode = "2", .outStock = "W1"})
                .StockLine(Numbered("D", n), "M", "L1", 1);
        Exec("UPDATE InOut SET PageCode='SO1'");
    }
};

TEST_P(StationsTest, DeliveriesFromOneCellAndReceiptsFromOneCustomerLoseNothing)
{
    const int nPages = kStations * kPagesPerStation;
    BuildDeliveries(nPages);
    // Receipts G01.. each take 2 from C1 and pay the delivery of their
    // number, checked just before.
    for (int n = 1; n <= nPages; ++n)
        Build()
            .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES(?, ?, 'C1', "
                 "2)",
                 {_variant_t(Numbered("G", n)), FixturePageDate()})
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES(?, ?, 'M', 'L1', 2)",
                 {_variant_t(Numbered("G", n)), _variant_t(Numbered("D", n))});

    const std::vector<int> results = RunStations(
        kStations,
        [](int nStation)
        {
            // Each page in its own transaction, deliveries and receipts
            // taking turns.
            for (int i = 1; i <= kPagesPerStation; ++i)
            {
                const int n = nStation * kPagesPerStation + i;
                if (RunInTransaction(CheckSaleOut, "InOut", Numbered("D", n), 1) != 1) return 1;
                if (RunInTransaction(CheckGathering, "Gathering", Numbered("G", n), 1) != 1)
                    return 2;
            }
            return 0;
        });
    EXPECT_EQ(results, std::vector<int>(kStations, 0)) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 100 - nPages);
    EXPECT_EQ(Number("SELECT OutQty FROM OnHand"), nPages);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl"), nPages);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 100 - nPages);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000);
    EXPECT_EQ(Number("SELECT SUM(Payed) FROM InOutDtl"), nPages * 2);
    EXPECT_EQ(Count("RevAccTrans"), 2 * nPages);
}

TEST_P(StationsTest, OrdersHoldingTheSameMaterialsInOppositeOrderNeverDeadlock)
{
    // P1 lists M1 before M2, P2 lists M2 before M1; each station checks and
    // unchecks its own order over and over.
    constexpr int kRounds = 15;
    Build()
        .Cust("C1")
        .Mate("M1")
        .Mate("M2")
        .SaleOrder("P1", {.custCode = "C1"})
        .SaleLine("P1", "M1", 1)
        .SaleLine("P1", "M2", 1)
        .SaleOrder("P2", {.custCode = "C1"})
        .SaleLine("P2", "M2", 2)
        .SaleLine("P2", "M1", 2);
    const std::vector<int> results =
        RunStations(2,
                    [](int nStation)
                    {
                        const CString strPage = nStation == 0 ? "P1" : "P2";
                        for (int i = 0; i < kRounds; ++i)
                        {
                            if (RunInTransaction(CheckSale, "Sale", strPage, 1) != 1) return 1;
                            if (RunInTransaction(CheckSale, "Sale", strPage, -1) != 1) return 2;
                        }
                        return RunInTransaction(CheckSale, "Sale", strPage, 1) == 1 ? 0 : 3;
                    });
    EXPECT_EQ(results, std::vector<int>(2, 0)) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Column("SELECT OnSaleOrder FROM Mate ORDER BY Code"),
              (std::vector<std::string>{"3", "3"}));
}

TEST_P(StationsTest, APageCheckedByTwoStationsAtOnceIsPostedOnce)
{
    BuildDeliveries(kPagesPerStation);
    // Both stations run through the same pages, starting each one together;
    // each exit status is the number of pages that station posted.
    const CStationBarrier barrier(2);
    const std::vector<int> results =
        RunStations(2,
                    [&barrier](int)
                    {
                        int nPosted = 0;
                        for (int n = 1; n <= kPagesPerStation; ++n)
                        {
                            barrier.Wait();
                            nPosted += RunInTransaction(CheckSaleOut, "InOut", Numbered("D", n), 1);
                        }
                        return nPosted;
                    });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0] + results[1], kPagesPerStation);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand"), 100 - kPagesPerStation);
    EXPECT_EQ(Number("SELECT PostedQty FROM SaleDtl"), kPagesPerStation);
    EXPECT_EQ(Count("StockInOutTrans"), kPagesPerStation);
}
TEST_P(StationsTest, TwoReceiptsPayingTheSameLinesAtOnceArePaidOnce)
{
    // Deliveries D01.. are checked (2 each); station 0's receipt A.. and
    // station 1's receipt B.. each pay delivery n in full, started
    // together. Exactly one of each pair is posted; each exit status is
    // the number of receipts that station posted.
    BuildDeliveries(kPagesPerStation);
    for (int n = 1; n <= kPagesPerStation; ++n)
    {
        ASSERT_EQ(RunInTransaction(CheckSaleOut, "InOut", Numbered("D", n), 1), 1);
        for (const char* pszPrefix : {"A", "B"})
            Build()
                .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES(?, ?, "
                     "'C1', 2)",
                     {_variant_t(Numbered(pszPrefix, n)), FixturePageDate()})
                .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                     "VALUES(?, ?, 'M', 'L1', 2)",
                     {_variant_t(Numbered(pszPrefix, n)), _variant_t(Numbered("D", n))});
    }
    const CStationBarrier barrier(2);
    const std::vector<int> results =
        RunStations(2,
                    [&barrier](int nStation)
                    {
                        int nPosted = 0;
                        for (int n = 1; n <= kPagesPerStation; ++n)
                        {
                            barrier.Wait();
                            nPosted += RunInTransaction(CheckGathering, "Gathering",
                                                        Numbered(nStation == 0 ? "A" : "B", n), 1);
                        }
                        return nPosted;
                    });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0] + results[1], kPagesPerStation);
    EXPECT_EQ(Number("SELECT MAX(Payed) FROM InOutDtl"), 2);
    EXPECT_EQ(Number("SELECT SUM(Payed) FROM InOutDtl"), 2 * kPagesPerStation);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 1000);
}

TEST_P(StationsTest, OrdersFinishedByTwoStationsAtOnceEndFinished)
{
    // Produce orders O01.. each make one P1 and one P2; station 0 receives
    // the P1 of every order, station 1 the P2, each pair of pages started
    // together. The receipt that completes an order must see the other one.
    Build().Stock("S1").Stock("W").Mate("P1").Mate("P2");
    CProductionBuilder production(Build());
    for (int n = 1; n <= kPagesPerStation; ++n)
    {
        const CString strOrder = Numbered("O", n);
        production.Order(strOrder, {.checked = 1})
            .OrderLine(strOrder, "P1", {.qty = 1})
            .OrderLine(strOrder, "P2", {.qty = 1});
        for (const char* pszMate : {"P1", "P2"})
        {
            const CString strPage = Numbered(pszMate, n);
            production.Page(strPage, "2", "S1", "W", strOrder)
                .PageLine(strPage, pszMate, {.qty = 1});
        }
    }
    const CStationBarrier barrier(2);
    const std::vector<int> results =
        RunStations(2,
                    [&barrier](int nStation)
                    {
                        int nFailed = 0;
                        for (int n = 1; n <= kPagesPerStation; ++n)
                        {
                            barrier.Wait();
                            if (RunInTransaction(CheckProduceIn, "InOut",
                                                 Numbered(nStation == 0 ? "P1" : "P2", n), 1) != 1)
                                ++nFailed;
                        }
                        return nFailed;
                    });
    EXPECT_EQ(results, std::vector<int>(2, 0));
    EXPECT_EQ(Column("SELECT Checked FROM ProduceOrder ORDER BY Code"),
              std::vector<std::string>(kPagesPerStation, "2"));
}
} // namespace

// Stations share accounts on the server only: an SQLite account is for one
// machine, and its transactions already keep every other writer out.
INSTANTIATE_TEST_SUITE_P(Postgres, StationsTest, ::testing::Values(TestProvider::Postgres),
                         ProviderName);
