// The finance module's measures.
//
// The six reminders' tests of the due lists (HasPendingRows), run at every
// account open, over 100,000 open lines of checked receipt and delivery
// pages all due before today: the overdue tests find a row at once, the
// today and next-days tests need the whole table to answer no. Each next
// to the very statement it ran (its conditions with one row asked) run
// bare through the engine. Aim: within 2x.
//
// A supplier's statement as Query computes it (the range's journal rows of
// the partner read in ID order through ComputeStatement, then the
// connection's work-table row updated) over a payable journal of 100,000
// and of 1,000,000 rows (50 rows per supplier), next to the very
// statements it ran, recorded once and run bare through the engine on a
// connection of its own. Aim: within 1.5x, and the same time per call for
// both journal sizes (the journal's index on the partner and ID). Each side
// reads first after the other side's write, so both reload the pages that
// write changed. The grid's requery is the list's own and is not measured
// here.
//
// SQLite, and PostgreSQL when the test server is configured through
// FAB_PG_HOST ...
#include "PageBench.h"

#include "account/CreateMDB.h"
#include "common/DateText.h"
#include "common/business/Statement.h"
#include "common/db/SqlExec.h"
#include "modules/finance/FinanceDueLists.h"
#include "platform/data/SqlQuote.h"

namespace
{
using namespace pagebench;

constexpr int kPages = 1000;
constexpr int kLinesPerPage = 100;

// Pages alternately receipts (1) and deliveries (2), checked, each line
// open and due 1 to 100 days ago.
bool FillLines(Connection& conn)
{
    CString strSql;
    strSql.Format("INSERT INTO InOut(Code, TypeCode, Checked, LastPayDate) WITH RECURSIVE n(i) "
                  "AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) SELECT 'IO' || CAST(i AS "
                  "VARCHAR(10)), CAST(1 + i %% 2 AS VARCHAR(8)), 1, '%s' FROM n",
                  kPages - 1, DateTextFromToday(-1 - kPages % 100).GetString());
    conn.Execute(strSql);
    for (int d = 1; d <= kLinesPerPage; ++d)
    {
        strSql.Format("INSERT INTO InOutDtl(InOutCode, MateCode, Qty, Price, Payed) WITH "
                      "RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
                      "SELECT 'IO' || CAST(i AS VARCHAR(10)), 'M%03d', 10, 5, 1 FROM n",
                      kPages - 1, d);
        conn.Execute(strSql);
    }
    return true;
}

struct DueTest
{
    const char* pszName;
    int (*pfn)();
    int nExpected;
};

const DueTest kDueTests[] = {
    {"RevOutdate", &CRevOutdateView::HasPendingRows, 1},
    {"RevToday", &CRevTodayView::HasPendingRows, 0},
    {"RevRecent", &CRevRecentView::HasPendingRows, 0},
    {"PayOutdate", &CPayOutdateView::HasPendingRows, 1},
    {"PayToday", &CPayTodayView::HasPendingRows, 0},
    {"PayRecent", &CPayRecentView::HasPendingRows, 0},
};

class DueBench
{
public:
    DueBench(TestProvider provider, const DueTest& test) : m_test(test)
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
        const StatementLog log = Record([this, &nPending] { nPending = m_test.pfn(); });
        // The recent tests read their days first.
        if (nPending != m_test.nExpected || log.empty())
            return state.SkipWithError("the test did not give its answer");
        const StatementLog last = {log.back()};
        const BareEngine::Ready bare = m_pBare->MakeReady(last);
        double routineSeconds = 0, bareSeconds = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            nPending = m_test.pfn();
            routineSeconds += Seconds(start);
            state.PauseTiming();
            if (nPending != m_test.nExpected) return state.SkipWithError("the answer changed");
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
    DueTest m_test;
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    std::unique_ptr<BareEngine> m_pBare;
    bool m_bFilled = false;
};

// Each supplier has the same number of rows whatever the journal's size,
// so the time per call shows whether the journal's size counts.
constexpr int kRowsPerSupplier = 50;
constexpr int kDays = 28;

const StatementTables kPay = {"PayAccTrans", "PayDate", "PayAccList"};

// The payable journal: nRows rows over nRows / kRowsPerSupplier suppliers
// and the first kDays days of November 2026, in ID order by day.
bool FillJournal(Connection& conn, int nRows)
{
    const int nPerDay = nRows / kDays;
    const int nSuppliers = nRows / kRowsPerSupplier;
    for (int d = 1; d <= kDays; ++d)
    {
        CString strSql;
        strSql.Format("INSERT INTO PayAccTrans(PayDate, SuppCode, InportQty, OutportQty, Balance) "
                      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
                      "SELECT '2026-11-%02d 10:00:00', 'S' || CAST(i %% %d AS VARCHAR(10)), 2, 1, "
                      "%d + i / %d FROM n",
                      nPerDay - 1, d, nSuppliers, d * 1000, nSuppliers);
        conn.Execute(strSql);
    }
    return true;
}

class QueryBench
{
public:
    QueryBench(TestProvider provider, int nRows)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        Connection& conn = *m_app.GetConnection();
        m_bFilled = FillJournal(conn, nRows) && OpenStatementTables(m_app.GetDatabase());
        conn.Execute("INSERT INTO PayAccList(Code) VALUES('S1234')");
        conn.Execute("ANALYZE");
        m_pBare = std::make_unique<BareEngine>(*m_pAccount);
    }

    // Query's work: the amounts computed, the work table's row updated.
    static bool Query()
    {
        const StatementKey key[] = {{"SuppCode", "Code", "S1234"}};
        const COleDateTime first(2026, 11, 3, 0, 0, 0), last(2026, 11, 20, 0, 0, 0);
        StatementAmounts a;
        if (!ComputeStatement(kPay, key, first, last, a)) return false;
        CString strSql;
        strSql.Format("Update PayAccList Set Code=%s,BalBefore=%s,BalAfter=%s,InTotal=%s,"
                      "OutTotal=%s",
                      SqlQuote("S1234").GetString(), SqlNumber(a.dBalBefore).GetString(),
                      SqlNumber(a.dBalAfter).GetString(), SqlNumber(a.dInTotal).GetString(),
                      SqlNumber(a.dOutTotal).GetString());
        return ExecuteSQL(strSql) != FALSE;
    }

    void Run(benchmark::State& state)
    {
        if (!m_pAccount->IsReady())
            return state.SkipWithError("no PostgreSQL test server configured");
        if (!m_bFilled || !m_pBare || !m_pBare->IsOpen())
            return state.SkipWithError("the journal could not be made");
        bool ok = false;
        const StatementLog log = Record([&ok] { ok = Query(); });
        if (!ok || log.empty()) return state.SkipWithError("the statement failed");
        const BareEngine::Ready bare = m_pBare->MakeReady(log);
        double routineSeconds = 0, bareSeconds = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            ok = Query();
            routineSeconds += Seconds(start);
            state.PauseTiming();
            if (!ok) return state.SkipWithError("the statement failed");
            const double bareRun = m_pBare->RunSeconds(bare);
            if (bareRun < 0)
                return state.SkipWithError(
                    ("the bare statements failed: " + m_pBare->Failure()).c_str());
            bareSeconds += bareRun;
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
        const std::string engine = provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL";
        for (const DueTest& t : kDueTests)
            benchmark::RegisterBenchmark(
                ("BM_DuePending/" + std::string(t.pszName) + "_" + engine).c_str(),
                [=](benchmark::State& state) { DueBench(provider, t).Run(state); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1);
        for (const int nRows : {100000, 1000000})
            benchmark::RegisterBenchmark(
                ("BM_SupplierStatementQuery/" +
                 std::string(nRows == 100000 ? "Rows100k_" : "Rows1M_") + engine)
                    .c_str(),
                [=](benchmark::State& state) { QueryBench(provider, nRows).Run(state); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1);
    }
    return 0;
}

const int kRegistered = Register();
} // namespace
