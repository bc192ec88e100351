// The reminders' test of the overdue purchase lines
// (CPurcDtlOutDateView::HasPendingRows), run at every account open, over
// 100,000 open lines of checked purchase orders none of which is overdue,
// so the answer needs the whole table, next to the very statement it ran
// (its condition with LIMIT 1) run bare through the engine. Aim: within 2x
// of the bare statement. SQLite, and PostgreSQL when the test server is
// configured through FAB_PG_HOST ...
#include "PageBench.h"

#include "common/DateText.h"
#include "modules/purchasing/PurcDueLists.h"

namespace
{
using namespace pagebench;

constexpr int kOrders = 1000;
constexpr int kLinesPerOrder = 100;

// The orders, checked, and their lines, due over the next 100 days.
bool FillLines(Connection& conn)
{
    CString strSql;
    strSql.Format("INSERT INTO Purc(Code, TypeCode, Checked, PurcDate) WITH RECURSIVE n(i) AS "
                  "(SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) SELECT 'PO' || CAST(i AS "
                  "VARCHAR(10)), '1', 1, '2026-01-01' FROM n",
                  kOrders - 1);
    conn.Execute(strSql);
    for (int d = 1; d <= kLinesPerOrder; ++d)
    {
        strSql.Format("INSERT INTO PurcDtl(PurcCode, MateCode, Qty, PostedQty, ShipDate) WITH "
                      "RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
                      "SELECT 'PO' || CAST(i AS VARCHAR(10)), 'M%03d', 10, 2, '%s' FROM n",
                      kOrders - 1, d, DateTextFromToday(d).GetString());
        conn.Execute(strSql);
    }
    return true;
}

class PurcDueBench
{
public:
    explicit PurcDueBench(TestProvider provider)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        Connection& conn = *m_app.GetConnection();
        m_bFilled = FillLines(conn);
        conn.Execute("ANALYZE");
        m_pBare = std::make_unique<BareEngine>(*m_pAccount);
    }

    void Run(benchmark::State& state)
    {
        if (!m_pAccount->IsReady())
            return state.SkipWithError("no PostgreSQL test server configured");
        if (!m_bFilled || !m_pBare || !m_pBare->IsOpen())
            return state.SkipWithError("the lines could not be made");
        int nPending = -1;
        const StatementLog log =
            Record([&nPending] { nPending = CPurcDtlOutDateView::HasPendingRows(); });
        if (nPending != 0 || log.size() != 1)
            return state.SkipWithError("the test did not run its one statement");
        const BareEngine::Ready bare = m_pBare->MakeReady(log);
        double routineSeconds = 0, bareSeconds = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            nPending = CPurcDtlOutDateView::HasPendingRows();
            routineSeconds += Seconds(start);
            state.PauseTiming();
            if (nPending != 0) return state.SkipWithError("an overdue line was found");
            const Clock::time_point bareStart = Clock::now();
            const bool bareOk = m_pBare->Run(bare);
            bareSeconds += Seconds(bareStart);
            if (!bareOk)
                return state.SkipWithError(
                    ("the bare statement failed: " + m_pBare->Failure()).c_str());
            state.ResumeTiming();
        }
        state.counters["x bare"] = routineSeconds / bareSeconds;
        state.counters["bare ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
    }

private:
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    std::unique_ptr<BareEngine> m_pBare;
    bool m_bFilled = false;
};

int Register()
{
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
    {
        const std::string name = std::string("BM_OverdueLinesPending/") +
                                 (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state)
                                     { PurcDueBench(provider).Run(state); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1);
    }
    return 0;
}

const int kRegistered = Register();
} // namespace
