// What the stock-page benchmarks share. A routine checks (or unchecks) a
// page of kPageLines lines in a committed transaction, as the page editor
// does; beside it, the very statements that routine ran, recorded once,
// run bare through the engine in one transaction: on SQLite prepared once
// per shape and bound (sqlite3 directly), on PostgreSQL sent one by one
// through libpq without savepoints. Every figure is wall-clock time (the
// server's work is not in this process's CPU time) and comes with the
// statements and server round trips per line and the ratio to the bare
// run, measured in the same iterations. Beside it, the ratio of this
// thread's CPU time: on SQLite all the work is in it, and it does not
// swell when other processes load the machine.
#pragma once

#include "bench/BenchClock.h"
#include "bench/ReadStatement.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/data/Dialect.h"
#include "platform/data/sqlite/SqliteFunctions.h"
#include "testing/fixtures/BusinessFixture.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pagebench
{
constexpr int kPageLines = 1000;

inline CString MateCode(int i)
{
    CString strCode;
    strCode.Format("M%04d", i);
    return strCode;
}

struct RecordedStatement
{
    CString sql;
    std::vector<_variant_t> params;
};
using StatementLog = std::vector<RecordedStatement>;

// The statements run while run() runs. Those that failed changed nothing
// and are left out (a routine may try an insert and update on a duplicate
// key; without savepoints the failure would end the bare transaction).
inline StatementLog Record(const std::function<void()>& run)
{
    StatementLog log;
    Connection::ObserveStatements(
        [&log](const CString& sql, const std::vector<_variant_t>& params, bool bSucceeded)
        {
            if (bSucceeded) log.push_back({sql, params});
        });
    run();
    Connection::ObserveStatements(nullptr);
    return log;
}

// Checks (1) or unchecks (-1) a page in a transaction of its own.
using CheckRoutine = int (*)(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);

inline bool RunChecked(CheckRoutine check, const char* pszPage, int nDirection)
{
    BeginTrans();
    const int nResult = check("InOut", pszPage, nDirection);
    if (nResult)
        CommitTrans();
    else
        RollbackTrans();
    return nResult != 0;
}

using benchclock::Clock;
using benchclock::Seconds;
using benchclock::ThreadCpuSeconds;

// A bare engine connection of its own on the account, running recorded
// statements in one transaction (a log of reads alone runs without one, as
// the program runs its reads). Each log is made ready (adapted, prepared
// as the program's connections prepare what they run again, and on SQLite
// its values lifted) before it is timed.
class BareEngine
{
public:
    explicit BareEngine(const CFreshAccount& account)
    {
        const ConnectionParams params = ParseConnectionString(account.ConnectionString());
        if (account.Provider() == TestProvider::Sqlite)
        {
            // Without the engine's locking around every call, as the
            // program's connections are opened.
            sqlite3_open_v2(params.dataSource, &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            sqlite3_busy_timeout(m_db, 5000);
            RegisterSqliteFunctions(m_db);
            return;
        }
        const std::string address = params.dataSource.str();
        const size_t colon = address.rfind(':');
        const std::string host = address.substr(0, colon);
        const std::string port = colon == std::string::npos ? "" : address.substr(colon + 1);
        const char* keys[] = {"host", "port", "dbname", "user", "password", "options", nullptr};
        const char* values[] = {host.c_str(),
                                port.c_str(),
                                params.database.GetString(),
                                account.User().GetString(),
                                account.Password().GetString(),
                                "-c datestyle=ISO -c standard_conforming_strings=on",
                                nullptr};
        m_pg = PQconnectdbParams(keys, values, 0);
    }
    ~BareEngine()
    {
        for (auto& [shape, stmt] : m_prepared)
            sqlite3_finalize(stmt);
        if (m_db) sqlite3_close_v2(m_db);
        if (m_pg) PQfinish(m_pg);
    }
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    bool IsOpen() const { return m_db || (m_pg && PQstatus(m_pg) == CONNECTION_OK); }
    // The time the engine took to prepare the statements MakeReady prepared.
    double PrepareSeconds() const { return m_prepareSeconds; }
    // What the engine said about the statement that failed last.
    const std::string& Failure() const { return m_failure; }

    struct Ready
    {
        std::vector<sqlite3_stmt*> statements; // SQLite: prepared per shape
        std::vector<std::vector<_variant_t>> values;
        std::vector<std::string> texts; // PostgreSQL: the prepared statement's name
        bool bWrites = false;           // whether a statement is not a read
    };

    Ready MakeReady(const StatementLog& log)
    {
        Ready ready;
        for (const RecordedStatement& s : log)
        {
            if (!benchsql::IsReadStatement(s.sql.str())) ready.bWrites = true;
            if (m_pg)
            {
                const std::string text =
                    AdaptSql(SqlSingleStatement(s.sql.str()), SqlEngine::Postgres);
                auto [it, bNew] =
                    m_pgNames.try_emplace(text, "bare" + std::to_string(m_pgNames.size()));
                if (bNew)
                {
                    const Clock::time_point start = Clock::now();
                    PGresult* r = PQprepare(m_pg, it->second.c_str(), text.c_str(),
                                            static_cast<int>(s.params.size()), nullptr);
                    if (PQresultStatus(r) != PGRES_COMMAND_OK)
                        m_failure = std::string(PQresultErrorMessage(r)) + text;
                    PQclear(r);
                    m_prepareSeconds += Seconds(start);
                }
                ready.texts.push_back(it->second);
                ready.values.push_back(s.params);
                continue;
            }
            SqlShape shape = SqlLiftLiterals(s.sql.str(), SqlEngine::Sqlite, s.params);
            sqlite3_stmt*& stmt = m_prepared[shape.text];
            if (!stmt)
            {
                const std::string adapted = AdaptSql(shape.text, SqlEngine::Sqlite);
                const Clock::time_point start = Clock::now();
                sqlite3_prepare_v3(m_db, adapted.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                   nullptr);
                m_prepareSeconds += Seconds(start);
            }
            ready.statements.push_back(stmt);
            ready.values.push_back(std::move(shape.values));
        }
        return ready;
    }

    // Runs the statements in one transaction; false when one fails.
    bool Run(const Ready& ready) { return m_pg ? RunPostgres(ready) : RunSqlite(ready); }
    // On SQLite, runs the statements once and rolls them back: the pages
    // they touch are in this connection's cache, as the routine's are in
    // the cache of the connection that has just built the account.
    void Warm(const Ready& ready)
    {
        if (!m_db || sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        for (size_t i = 0; i < ready.statements.size(); ++i)
        {
            sqlite3_stmt* stmt = ready.statements[i];
            if (!stmt || !Bind(stmt, ready.values[i])) continue;
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
            }
            sqlite3_reset(stmt);
        }
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    bool RunSqlite(const Ready& ready)
    {
        if (ready.bWrites && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        for (size_t i = 0; i < ready.statements.size(); ++i)
        {
            sqlite3_stmt* stmt = ready.statements[i];
            if (!stmt || !Bind(stmt, ready.values[i])) return FailSqlite(stmt);
            int rc;
            const int nColumns = sqlite3_column_count(stmt);
            // Each value read through its handle, the cheapest plain way
            // (the program's fetch reads so too).
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                for (int c = 0; c < nColumns; ++c)
                {
                    sqlite3_value* const pValue = sqlite3_column_value(stmt, c);
                    if (sqlite3_value_type(pValue) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(sqlite3_value_text(pValue));
                    else
                        benchmark::DoNotOptimize(sqlite3_value_double(pValue));
                }
            if (rc != SQLITE_DONE) return FailSqlite(stmt);
            sqlite3_reset(stmt);
        }
        return !ready.bWrites || sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool FailSqlite(sqlite3_stmt* stmt)
    {
        m_failure = std::string(sqlite3_errmsg(m_db)) + ": " + (stmt ? sqlite3_sql(stmt) : "");
        if (stmt) sqlite3_reset(stmt);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    static bool Bind(sqlite3_stmt* stmt, const std::vector<_variant_t>& values)
    {
        for (int n = 1; n <= static_cast<int>(values.size()); ++n)
        {
            const _variant_t& v = values[static_cast<size_t>(n - 1)];
            int rc;
            if (v.vt == VT_BSTR)
                rc = sqlite3_bind_text(stmt, n, v.bstrVal.GetString(), v.bstrVal.GetLength(),
                                       SQLITE_TRANSIENT);
            else if (v.vt == VT_I8 || v.vt == VT_I4 || v.vt == VT_I2 || v.vt == VT_UI1 ||
                     v.vt == VT_BOOL)
                rc = sqlite3_bind_int64(stmt, n, v.vt == VT_I8 ? v.llVal : static_cast<long>(v));
            else if (v.IsNullOrEmpty())
                rc = sqlite3_bind_null(stmt, n);
            else
                rc = sqlite3_bind_double(stmt, n, static_cast<double>(v));
            if (rc != SQLITE_OK) return false;
        }
        return true;
    }

    bool Exec(const char* sql)
    {
        PGresult* r = PQexec(m_pg, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

    bool RunPostgres(const Ready& ready)
    {
        if (ready.bWrites && !Exec("BEGIN")) return false;
        for (size_t i = 0; i < ready.texts.size(); ++i)
        {
            std::vector<std::string> texts;
            for (const _variant_t& v : ready.values[i])
                texts.push_back(v.IsNullOrEmpty() ? std::string() : static_cast<CString>(v).str());
            std::vector<const char*> pointers;
            for (size_t k = 0; k < texts.size(); ++k)
                pointers.push_back(ready.values[i][k].IsNullOrEmpty() ? nullptr : texts[k].c_str());
            PGresult* r = PQexecPrepared(m_pg, ready.texts[i].c_str(),
                                         static_cast<int>(pointers.size()), pointers.data(),
                                         nullptr, nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                m_failure = std::string(PQresultErrorMessage(r)) + ready.texts[i];
            PQclear(r);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            {
                if (ready.bWrites) Exec("ROLLBACK");
                return false;
            }
        }
        return !ready.bWrites || Exec("COMMIT");
    }

    sqlite3* m_db = nullptr;
    PGconn* m_pg = nullptr;
    std::string m_failure;
    std::map<std::string, sqlite3_stmt*> m_prepared;
    std::map<std::string, std::string> m_pgNames; // adapted text -> prepared name
    double m_prepareSeconds = 0;
};

// A page of one kind ready on one provider, with the statements its check
// and its uncheck run, recorded once.
class PageBench
{
public:
    PageBench(TestProvider provider, const std::function<void(CAccountBuilder&)>& build,
              CheckRoutine check, const char* pszPage)
        : m_check(check), m_pszPage(pszPage)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        CAccountBuilder builder(m_app.GetConnection());
        build(builder);
        // The first check makes rows the uncheck keeps (a lot, for one):
        // the statements are recorded from the state every later check
        // starts from.
        m_bRecorded = RunChecked(m_check, m_pszPage, 1) && RunChecked(m_check, m_pszPage, -1);
        m_checkLog =
            Record([this] { m_bRecorded = m_bRecorded && RunChecked(m_check, m_pszPage, 1); });
        m_uncheckLog =
            Record([this] { m_bRecorded = m_bRecorded && RunChecked(m_check, m_pszPage, -1); });
        m_pBare = std::make_unique<BareEngine>(*m_pAccount);
    }

    bool IsReady() const { return m_pAccount->IsReady(); }
    bool IsRecorded() const { return m_bRecorded && m_pBare && m_pBare->IsOpen(); }

    // Times the check (nDirection 1) or the uncheck (-1) of the page and
    // the same statements run bare; the other direction runs untimed.
    void Run(benchmark::State& state, int nDirection)
    {
        if (!IsReady())
        {
            state.SkipWithError("no PostgreSQL test server configured");
            return;
        }
        if (!IsRecorded())
        {
            state.SkipWithError("the page could not be checked and unchecked");
            return;
        }
        const BareEngine::Ready timed =
            m_pBare->MakeReady(nDirection > 0 ? m_checkLog : m_uncheckLog);
        const BareEngine::Ready other =
            m_pBare->MakeReady(nDirection > 0 ? m_uncheckLog : m_checkLog);
        long long nStatements = 0, nRoundTrips = 0;
        double routineSeconds = 0, bareSeconds = 0, routineCpu = 0, bareCpu = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            if (nDirection < 0 && !RunChecked(m_check, m_pszPage, 1))
                return state.SkipWithError("the page could not be checked");
            state.ResumeTiming();

            const long long nStatementsBefore = Connection::StatementCount();
            const long long nRoundTripsBefore = Connection::RoundTripCount();
            const Clock::time_point start = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            const bool ok = RunChecked(m_check, m_pszPage, nDirection);
            routineCpu += ThreadCpuSeconds() - cpuStart;
            routineSeconds += Seconds(start);
            nStatements += Connection::StatementCount() - nStatementsBefore;
            nRoundTrips += Connection::RoundTripCount() - nRoundTripsBefore;

            state.PauseTiming();
            if (!ok) return state.SkipWithError("the routine failed");
            if (nDirection > 0 && !RunChecked(m_check, m_pszPage, -1))
                return state.SkipWithError("the page could not be unchecked");
            // The bare run of the same statements, from the same state.
            if (nDirection < 0 && !m_pBare->Run(other))
                return state.SkipWithError(
                    ("a bare statement failed: " + m_pBare->Failure()).c_str());
            const Clock::time_point bareStart = Clock::now();
            const double bareCpuStart = ThreadCpuSeconds();
            const bool bareOk = m_pBare->Run(timed);
            bareCpu += ThreadCpuSeconds() - bareCpuStart;
            bareSeconds += Seconds(bareStart);
            if (!bareOk || (nDirection > 0 && !m_pBare->Run(other)))
                return state.SkipWithError(
                    ("a bare statement failed: " + m_pBare->Failure()).c_str());
            state.ResumeTiming();
        }
        const double nLines = static_cast<double>(state.iterations()) * kPageLines;
        state.SetItemsProcessed(static_cast<int64_t>(nLines));
        state.counters["statements/line"] = static_cast<double>(nStatements) / nLines;
        state.counters["round trips/line"] = static_cast<double>(nRoundTrips) / nLines;
        state.counters["bare lines/s"] = nLines / bareSeconds;
        state.counters["x bare"] = routineSeconds / bareSeconds;
        state.counters["x bare CPU"] = routineCpu / bareCpu;
    }

private:
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    CheckRoutine m_check;
    const char* m_pszPage;
    StatementLog m_checkLog, m_uncheckLog;
    bool m_bRecorded = false;
    std::unique_ptr<BareEngine> m_pBare;
};

// The middle value (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The first check of a page never checked before, as a user makes it (the
// re-check above finds rows an earlier check made, a lot for one). Each
// iteration builds two fresh accounts untimed: the routine checks the page
// on one; on the other the first check's statements, recorded once on an
// account of their own, run bare, on a connection whose page cache holds
// what they touch (as the routine's connection holds the account it built).
inline void RunFirstCheck(benchmark::State& state, TestProvider provider,
                          const std::function<void(CAccountBuilder&)>& build, CheckRoutine check,
                          const char* pszPage)
{
    CDBWinApp app;
    app.SetStation("BENCH");
    CMessageBoxScript boxes;
    auto freshAccount = [&]
    {
        auto pAccount = std::make_unique<CFreshAccount>(provider, app);
        if (pAccount->IsReady())
        {
            CAccountBuilder builder(app.GetConnection());
            build(builder);
        }
        return pAccount;
    };
    StatementLog log;
    {
        auto pAccount = freshAccount();
        if (!pAccount->IsReady())
            return state.SkipWithError("no PostgreSQL test server configured");
        bool bChecked = false;
        log = Record([&] { bChecked = RunChecked(check, pszPage, 1); });
        if (!bChecked) return state.SkipWithError("the page could not be checked");
    }
    long long nStatements = 0;
    double bareSeconds = 0;
    std::vector<double> ratios, cpuRatios, preparedRatios;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pBareAccount = freshAccount();
        auto pBare = std::make_unique<BareEngine>(*pBareAccount);
        const BareEngine::Ready ready = pBare->MakeReady(log);
        pBare->Warm(ready);
        const Clock::time_point bareStart = Clock::now();
        const double bareCpuStart = ThreadCpuSeconds();
        const bool bareOk = pBare->Run(ready);
        const double bareCpu = ThreadCpuSeconds() - bareCpuStart;
        const double bareTime = Seconds(bareStart);
        const double barePrepare = pBare->PrepareSeconds();
        bareSeconds += bareTime;
        const std::string failure = pBare->Failure();
        pBare.reset();
        pBareAccount.reset();
        if (!bareOk)
        {
            state.ResumeTiming();
            return state.SkipWithError(("a bare statement failed: " + failure).c_str());
        }
        auto pAccount = freshAccount();
        state.ResumeTiming();

        const long long nStatementsBefore = Connection::StatementCount();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        const bool ok = RunChecked(check, pszPage, 1);
        const double routineCpu = ThreadCpuSeconds() - cpuStart;
        const double routineTime = Seconds(start);
        ratios.push_back(routineTime / bareTime);
        preparedRatios.push_back(routineTime / (bareTime + barePrepare));
        cpuRatios.push_back(routineCpu / bareCpu);
        nStatements += Connection::StatementCount() - nStatementsBefore;
        if (!ok) return state.SkipWithError("the routine failed");
        state.PauseTiming();
        pAccount.reset();
        state.ResumeTiming();
    }
    const double nLines = static_cast<double>(state.iterations()) * kPageLines;
    state.SetItemsProcessed(static_cast<int64_t>(nLines));
    state.counters["statements/line"] = static_cast<double>(nStatements) / nLines;
    state.counters["bare lines/s"] = nLines / bareSeconds;
    // Each iteration's check and bare run end with a commit whose wait for
    // the disk varies by many milliseconds on a shared machine; the middle
    // iteration's ratio is not thrown by one slow commit as a sum would be.
    state.counters["x bare"] = Median(ratios);
    state.counters["x bare CPU"] = Median(cpuRatios);
    // On SQLite the routine's connection is new, so it prepares each of its
    // statements on the way; the bare run's statements were prepared before
    // its clock started. Beside it, the bare run with its preparing counted.
    if (provider == TestProvider::Sqlite)
        state.counters["x bare with prepare"] = Median(preparedRatios);
}

// Registers the check and the uncheck of a page, on SQLite and on
// PostgreSQL, as name/Check_SQLite ... name/Uncheck_PostgreSQL, and the
// first check of a fresh page as name/FirstCheck_SQLite and
// name/FirstCheck_PostgreSQL.
inline int RegisterPage(const char* pszName, void (*build)(CAccountBuilder&), CheckRoutine check,
                        const char* pszPage)
{
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
        for (const int nDirection : {1, -1})
        {
            const std::string name = std::string(pszName) +
                                     (nDirection > 0 ? "/Check_" : "/Uncheck_") +
                                     (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
            benchmark::RegisterBenchmark(
                name.c_str(), [=](benchmark::State& state)
                { PageBench(provider, build, check, pszPage).Run(state, nDirection); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2);
        }
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
    {
        const std::string name = std::string(pszName) + "/FirstCheck_" +
                                 (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state)
                                     { RunFirstCheck(state, provider, build, check, pszPage); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
    }
    return 0;
}
} // namespace pagebench
