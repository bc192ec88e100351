// Check and uncheck of a sale order with 1,000 lines, on an SQLite account
// and (when the test server is configured through FAB_PG_HOST ...) on a
// PostgreSQL account. Each iteration checks and unchecks the order in its
// own transaction, as the page editor does.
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
    for (auto _ : state)
    {
        if (!RunChecked(1) || !RunChecked(-1))
        {
            state.SkipWithError("the order could not be checked");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
}

BENCHMARK_CAPTURE(BM_SaleOrderCheckUncheck, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaleOrderCheckUncheck, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond);
} // namespace
