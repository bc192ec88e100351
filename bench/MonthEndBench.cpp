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
// (the same texts straight on a connection, the period reads outside a
// transaction, the roll and the advance in one, rows fetched, nothing done
// with them), their ratio, and how many of the period reads the query plan
// shows scanning their whole table. Aim: within 1.5x of the bare replay.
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

// A statement as the data layer ran it.
struct CRecorded
{
    CString strSql;
    std::vector<_variant_t> params;
};

// Runs the recorded statements straight on a connection: those before the
// first write outside a transaction, the rest in one.
void Replay(const CString& strConnection, const std::vector<CRecorded>& statements)
{
    Connection conn;
    conn.Open(strConnection);
    bool bInTransaction = false;
    for (const CRecorded& s : statements)
    {
        if (!bInTransaction && !benchsql::IsReadStatement(s.strSql.str()))
        {
            conn.BeginTrans();
            bInTransaction = true;
        }
        if (benchsql::IsReadStatement(s.strSql.str()))
        {
            RowSet rows;
            conn.Query(s.strSql, s.params, rows);
        }
        else
            conn.Execute(s.strSql, s.params);
    }
    if (bInTransaction) conn.CommitTrans();
}

// How many of the reads of a dated table the query plan shows scanning the
// whole table.
int CountScans(const std::filesystem::path& file, const std::vector<CRecorded>& statements)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterSqliteFunctions(db);
    int nScans = 0;
    for (const CRecorded& s : statements)
    {
        if (!benchsql::IsReadStatement(s.strSql.str()) || !s.params.empty()) continue;
        for (const CDatedTable& t : kTables)
        {
            CString strFrom;
            strFrom.Format("FROM %s WHERE %s>=", t.pszTable, t.pszDateColumn);
            if (s.strSql.Find(strFrom) < 0) continue;
            sqlite3_stmt* stmt = nullptr;
            const CString strPlan = "EXPLAIN QUERY PLAN " + s.strSql;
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
        std::vector<CRecorded> statements;
        Connection::ObserveStatements(
            [&](const CString& strSql, const std::vector<_variant_t>& params, bool bSucceeded) {
                if (bSucceeded) statements.push_back({strSql, params});
            });
        boxes.Clear();
        boxes.PushAnswer(IDOK);
        boxes.PushAnswer(IDYES);
        boxes.PushAnswer(IDOK);
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        CSysPeriod period;
        const int nDone = period.SysEndMonth();
        const auto t1 = std::chrono::steady_clock::now();

        state.PauseTiming();
        Connection::ObserveStatements(nullptr);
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

        const CString strReplay = copyOf("replay.edb");
        const auto t2 = std::chrono::steady_clock::now();
        Replay(strReplay, statements);
        const auto t3 = std::chrono::steady_clock::now();

        state.counters["statements"] = static_cast<double>(statements.size());
        state.counters["period_scans"] = CountScans(start, statements);
        state.counters["run_s"] = Seconds(t1 - t0);
        state.counters["bare_replay_s"] = Seconds(t3 - t2);
        state.counters["vs_bare"] = Seconds(t1 - t0) / Seconds(t3 - t2);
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
