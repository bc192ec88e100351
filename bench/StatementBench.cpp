// The month's statement of one customer (BuildStatement: the work table
// emptied, the month's journal rows of the customer read in ID order, the
// row written, in one transaction) over a receivable journal of 2,000
// customers with one month of rows each, next to the bare summary query of
// the same rows (the work table emptied and its row written by one
// INSERT ... SELECT of the first and last balance and the sums) run through
// the engine on a connection of its own. Aim: within 2x of the bare query,
// both for a journal of 100,000 rows and for one of 1,000,000, so the time
// follows one customer's rows and not the journal's size (the journal's
// index on the customer and ID). SQLite, and PostgreSQL when the test
// server is configured through FAB_PG_HOST ...
#include "PageBench.h"

#include "common/business/Statement.h"

namespace
{
using namespace pagebench;

constexpr int kCustomers = 2000;
constexpr int kDays = 28;

const StatementTables kRev = {"RevAccTrans", "RevDate", "RevAccList"};

// The journal: nRows rows spread over the customers and over the first
// kDays days of November 2026, in ID order by day.
bool FillJournal(Connection& conn, int nRows)
{
    const int nPerDay = nRows / kDays;
    for (int d = 1; d <= kDays; ++d)
    {
        CString strSql;
        strSql.Format("INSERT INTO RevAccTrans(RevDate, CustCode, InportQty, OutportQty, Balance) "
                      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
                      "SELECT '2026-11-%02d 10:00:00', 'C' || CAST(i %% %d AS VARCHAR(10)), 2, 1, "
                      "%d + i / %d FROM n",
                      nPerDay - 1, d, kCustomers, d * 1000, kCustomers);
        conn.Execute(strSql);
    }
    return true;
}

class StatementBench
{
public:
    StatementBench(TestProvider provider, int nRows)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        Connection& conn = *m_app.GetConnection();
        m_bFilled = FillJournal(conn, nRows);
        conn.Execute("ANALYZE");
        m_pBare = std::make_unique<BareEngine>(*m_pAccount);
        // The same statement bare: the work table emptied and its row
        // written by one summary query over the customer's rows.
        const char* pszRange = "FROM RevAccTrans WHERE CustCode='C1234' AND RevDate>='2026-11-01' "
                               "AND RevDate<'2026-12-01'";
        CString strInsert;
        strInsert.Format(
            "INSERT INTO RevAccList(Code, BeginDate, EndDate, BalBefore, BalAfter, InTotal, "
            "OutTotal) SELECT 'C1234', '2026-11-01', '2026-11-30', COALESCE((SELECT "
            "OutportQty+Balance-InportQty %s ORDER BY ID LIMIT 1), 0), COALESCE((SELECT Balance "
            "%s ORDER BY ID DESC LIMIT 1), 0), COALESCE(SUM(InportQty), 0), "
            "COALESCE(SUM(OutportQty), 0) %s",
            pszRange, pszRange, pszRange);
        m_bareLog = {{"DELETE FROM RevAccList", {}}, {strInsert, {}}};
    }

    void Run(benchmark::State& state)
    {
        if (!m_pAccount->IsReady())
            return state.SkipWithError("no PostgreSQL test server configured");
        if (!m_bFilled || !m_pBare || !m_pBare->IsOpen())
            return state.SkipWithError("the journal could not be made");
        const BareEngine::Ready bare = m_pBare->MakeReady(m_bareLog);
        const StatementKey key[] = {{"CustCode", "Code", "C1234"}};
        const COleDateTime first(2026, 11, 1, 0, 0, 0), last(2026, 11, 30, 0, 0, 0);
        double routineSeconds = 0, bareSeconds = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            const bool ok = BuildStatement(kRev, key, first, last) != FALSE;
            routineSeconds += Seconds(start);
            state.PauseTiming();
            if (!ok) return state.SkipWithError("the statement failed");
            const Clock::time_point bareStart = Clock::now();
            const bool bareOk = m_pBare->Run(bare);
            bareSeconds += Seconds(bareStart);
            if (!bareOk)
                return state.SkipWithError(
                    ("the bare query failed: " + m_pBare->Failure()).c_str());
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
    StatementLog m_bareLog;
    bool m_bFilled = false;
};

int Register()
{
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
        for (const int nRows : {100000, 1000000})
        {
            const std::string name = std::string("BM_CustomerStatement/") +
                                     (nRows == 100000 ? "Rows100k_" : "Rows1M_") +
                                     (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state)
                                         { StatementBench(provider, nRows).Run(state); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1);
        }
    return 0;
}

const int kRegistered = Register();
} // namespace
