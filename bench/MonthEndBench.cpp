// End Month on an SQLite account against the same statements replayed bare.
//
// The account: 1,000,000 on-hand rows (10 stocks, 20,000 materials, 5 lots
// each) and 100,000 checked pages in each dated table the month end looks
// at (Sale, PO, Gathering, Payment, Purc, InOut, ProduceOrder), their dates
// spread over the year, so that a twelfth of them lies in the period.
//
// Each run does End Month (its notice, question and success notice
// answered) on a fresh copy of the starting file. Reported: the time, the
// recorded statements replayed bare on another copy of the starting file
// (sqlite3 directly on a connection opened before the clock starts, each
// shape prepared once with its values bound, the preparing counted as the
// program's fresh connection counts it, one transaction, every value of
// every row read by its type), their ratio, and how many of the period
// reads the query plan shows scanning their whole table. Aim: within 1.5x
// of the bare replay.
#include "bench/BareEngine.h"
#include "bench/ReadStatement.h"
#include "common/business/SysPeriod.h"
#include "platform/base/MessageBox.h"
#include "platform/data/sqlite/SqliteFunctions.h"
#include "testing/fixtures/BusinessFixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <vector>
#include <string>

namespace
{

constexpr int kOnHandRows = 1000000;
constexpr int kPages = 100000;

// The dated tables and their date columns, as the month end reads them.
struct CDatedTable
{
    const char* pszTable;
    const char* pszDateColumn;
    std::vector<const char*> kinds; // the kinds the pages take by turns
};

const CDatedTable kTables[] = {
    {"Sale", "SaleDate", {"0", "1", "2", "4"}},
    {"PO", "BeginDate", {"0"}},
    {"Gathering", "GatheringDate", {"0"}},
    {"Payment", "PaymentDate", {"0"}},
    {"Purc", "PurcDate", {"0", "1", "2"}},
    {"InOut", "InOutDate", {"1", "2", "4", "8", "16", "32", "64", "128"}},
    {"ProduceOrder", "BeginDate", {"0", "1"}},
};

// The rows, each table filled by one statement over a counter.
void BuildAccount(const ConnectionPtr& pConn)
{
    CAccountBuilder build(pConn);
    pConn->BeginTrans();
    CString strSql;
    strSql.Format(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %d) "
        "INSERT INTO OnHand(StockCode, MateCode, Lot, WP, BalQty, InQty, UseQty, OutQty, Qty) "
        "SELECT 'S' || (i %% 10), 'M' || (i / 50), 'L' || (i / 10 %% 5), 'AllWP', 10, i %% 7, "
        "i %% 3, i %% 5, 10 + i %% 7 - i %% 3 - i %% 5 FROM n",
        kOnHandRows);
    build.Row(strSql);
    for (const CDatedTable& t : kTables)
    {
        // The kinds by turns: the page i takes the kind i modulo their count.
        CString strKind = "CASE i % " + CString(std::to_string(t.kinds.size()).c_str());
        for (size_t k = 0; k < t.kinds.size(); ++k)
            strKind.AppendFormat(" WHEN %zu THEN '%s'", k, t.kinds[k]);
        strKind += " END";
        strSql.Format("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 "
                      "< %d) INSERT INTO %s(Code, %s, Checked, TypeCode) "
                      "SELECT '%s' || i, date('2003-01-01', '+' || (i %% 365) || ' days'), 1, "
                      "%s FROM n",
                      kPages, t.pszTable, t.pszDateColumn, t.pszTable, strKind.GetString());
        build.Row(strSql);
    }
    // A started account in its first period, January 2003.
    build.Row("UPDATE UserInfo SET CurAccState=1, LastAccDayOfMonth=0, CurAccMonth=1, "
              "CurAccYear=2003");
    pConn->CommitTrans();
}

// The recorded statements run bare on the replay file: made ready on a
// connection of sqlite3's own opened before the clock starts, each shape
// prepared once (the program's connection, opened fresh for the run,
// prepares its statements inside its clock, so the bare figure includes
// the preparing); seconds, or a negative figure when a statement failed.
double BareReplaySeconds(const CString& strConnection, const barebench::StatementLog& statements,
                         double& prepareSeconds)
{
    barebench::BareEngine bare(strConnection);
    const barebench::BareEngine::Ready ready = bare.MakeReady(statements);
    prepareSeconds = bare.PrepareSeconds();
    const double seconds = bare.RunSeconds(ready);
    return seconds < 0 ? seconds : seconds + prepareSeconds;
}

// How many of the reads of a dated table the query plan shows scanning the
// whole table.
int CountScans(const std::filesystem::path& file, const barebench::StatementLog& statements)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterSqliteFunctions(db);
    int nScans = 0;
    for (const barebench::RecordedStatement& s : statements)
    {
        if (!benchsql::IsReadStatement(s.sql.str()) || !s.params.empty()) continue;
        for (const CDatedTable& t : kTables)
        {
            CString strFrom;
            strFrom.Format("FROM %s WHERE %s>=", t.pszTable, t.pszDateColumn);
            if (s.sql.Find(strFrom) < 0) continue;
            sqlite3_stmt* stmt = nullptr;
            const CString strPlan = "EXPLAIN QUERY PLAN " + s.sql;
            if (sqlite3_prepare_v2(db, strPlan, -1, &stmt, nullptr) == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW)
                {
                    const char* pszDetail =
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
                    if (pszDetail && CString(pszDetail).Find("SCAN") == 0) ++nScans;
                }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close_v2(db);
    return nScans;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_EndMonth(benchmark::State& state)
{
    CMessageBoxScript boxes;
    CDBWinApp app;
    app.SetStation("BENCH");
    CFreshAccount account(TestProvider::Sqlite, app);
    BuildAccount(app.GetConnection());
    app.GetDatabase().Close();
    const std::filesystem::path start(
        ParseConnectionString(account.ConnectionString()).dataSource.str());
    const std::filesystem::path folder = start.parent_path();
    auto copyOf = [&](const char* pszName)
    {
        std::filesystem::copy_file(start, folder / pszName,
                                   std::filesystem::copy_options::overwrite_existing);
        return CString("Provider=SQLite;Data Source=") + (folder / pszName).c_str() + ";";
    };

    for (auto _ : state)
    {
        state.PauseTiming();
        app.GetDatabase().Open(copyOf("run.edb"));
        boxes.Clear();
        boxes.PushAnswer(IDOK);
        boxes.PushAnswer(IDYES);
        boxes.PushAnswer(IDOK);
        state.ResumeTiming();

        int nDone = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const barebench::StatementLog statements = barebench::Record(
            [&]
            {
                CSysPeriod period;
                nDone = period.SysEndMonth();
            });
        const auto t1 = std::chrono::steady_clock::now();

        state.PauseTiming();
        if (nDone != 1) return state.SkipWithError("End Month did not pass");
        Recordset rs;
        rs.Open("SELECT CurAccMonth, (SELECT COUNT(*) FROM OnHand WHERE InQty=0 AND "
                "BalQty=Qty) AS n FROM UserInfo",
                app.GetConnection());
        const int nMonth = static_cast<int>(static_cast<double>(rs.GetCollect("CurAccMonth")));
        const double dRolled = static_cast<double>(rs.GetCollect("n"));
        rs.Close();
        app.GetDatabase().Close();
        if (nMonth != 2 || dRolled != kOnHandRows)
            return state.SkipWithError("End Month did not roll the period");

        double prepareSeconds = 0;
        const double bareSeconds =
            BareReplaySeconds(copyOf("replay.edb"), statements, prepareSeconds);
        if (bareSeconds < 0) return state.SkipWithError("a bare statement failed");

        state.counters["statements"] = static_cast<double>(statements.size());
        state.counters["period_scans"] = CountScans(start, statements);
        state.counters["run_s"] = Seconds(t1 - t0);
        state.counters["bare_replay_s"] = bareSeconds;
        state.counters["bare_prepare_s"] = prepareSeconds;
        state.counters["vs_bare"] = Seconds(t1 - t0) / bareSeconds;
        state.ResumeTiming();
    }
}

// One run per repetition (a run changes the account); the medians count.
BENCHMARK(BM_EndMonth)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
