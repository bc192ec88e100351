// Check and uncheck of a sale order with 1,000 lines, on an SQLite account
// and (when the test server is configured through FAB_PG_HOST ...) on a
// PostgreSQL account. Each iteration checks and unchecks the order in its
// own transaction, as the page editor does. Times and rates are wall clock,
// what a user waits (on PostgreSQL most of it is spent waiting for the
// server); the thread's CPU time stands beside them.
#include "bench/BenchClock.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "posting/SaleOrderCheck.h"
#include "testing/fixtures/BusinessFixture.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kLines = 1000;

// One account per provider with the order and its materials.
class BenchOrder
{
public:
    explicit BenchOrder(TestProvider provider)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        CAccountBuilder build(m_app.GetConnection());
        build.Cust("C1").SaleOrder("SO1", {.custCode = "C1"});
        for (int i = 0; i < kLines; ++i)
        {
            CString strCode;
            strCode.Format("M%04d", i);
            build.Mate(strCode).SaleLine("SO1", strCode, 1 + i % 7, 2.5);
        }
    }
    bool IsReady() const { return m_pAccount->IsReady(); }

private:
    CDBWinApp m_app;
    std::unique_ptr<CFreshAccount> m_pAccount;
};

int RunChecked(int nDirection)
{
    BeginTrans();
    const int nResult = CheckSale("Sale", "SO1", nDirection);
    if (nResult)
        CommitTrans();
    else
        RollbackTrans();
    return nResult;
}

void BM_SaleOrderCheckUncheck(benchmark::State& state, TestProvider provider)
{
    CMessageBoxScript boxes;
    BenchOrder order(provider);
    if (!order.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    double cpuSeconds = 0;
    for (auto _ : state)
    {
        const double cpuStart = benchclock::ThreadCpuSeconds();
        const bool ok = RunChecked(1) && RunChecked(-1);
        cpuSeconds += benchclock::ThreadCpuSeconds() - cpuStart;
        if (!ok)
        {
            state.SkipWithError("the order could not be checked");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
    state.counters["CPU ms"] = cpuSeconds * 1000 / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(BM_SaleOrderCheckUncheck, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleOrderCheckUncheck, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
