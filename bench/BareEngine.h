// The bare side of the benchmarks that compare a routine with the very
// statements it ran: the statements recorded once while the routine runs,
// and an engine connection of its own that runs them as a plain program
// would, through sqlite3 or libpq directly, prepared before its clock
// starts, every value of every row read by its type.
#pragma once

#include "bench/BareSqlite.h"
#include "bench/BenchClock.h"
#include "bench/ReadStatement.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "testing/fixtures/BusinessFixture.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace barebench
{
struct RecordedStatement
{
    CString sql;
    std::vector<_variant_t> params;
};
using StatementLog = std::vector<RecordedStatement>;

// The statements run while run() runs, on any connection and thread (a
// list's find worker runs its own). Those that failed changed nothing
// and are left out (a routine may try an insert and update on a duplicate
// key; without savepoints the failure would end the bare transaction).
inline StatementLog Record(const std::function<void()>& run)
{
    StatementLog log;
    std::mutex lock;
    Connection::ObserveStatements(
        [&log, &lock](const CString& sql, const std::vector<_variant_t>& params, bool bSucceeded)
        {
            std::lock_guard<std::mutex> guard(lock);
            if (bSucceeded) log.push_back({sql, params});
        });
    run();
    Connection::ObserveStatements(nullptr);
    return log;
}

// Reads every value of the statement's current row by its type, as a plain
// program takes its values: numbers as numbers, texts and blobs where the
// engine holds them (nothing is converted to text).
inline void ReadRow(sqlite3_stmt* stmt, int nColumns)
{
    for (int c = 0; c < nColumns; ++c)
    {
        sqlite3_value* const pValue = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(pValue))
        {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_value_int64(pValue));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_value_double(pValue));
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_value_text(pValue));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_value_blob(pValue));
            break;
        default:
            break;
        }
    }
}

// Binds recorded values to an SQLite statement's markers in order, each as
// the program's connection binds it (a date as its ISO text, bytes as a
// blob).
inline bool BindValues(sqlite3_stmt* stmt, const std::vector<_variant_t>& values)
{
    for (int n = 1; n <= static_cast<int>(values.size()); ++n)
    {
        const _variant_t& v = values[static_cast<size_t>(n - 1)];
        int rc;
        if (v.vt == VT_BSTR)
            rc = sqlite3_bind_text(stmt, n, v.bstrVal.GetString(), v.bstrVal.GetLength(),
                                   SQLITE_TRANSIENT);
        else if (v.vt == VT_DATE)
        {
            const CString text = FormatIsoDateText(v.date);
            rc = sqlite3_bind_text(stmt, n, text.GetString(), text.GetLength(), SQLITE_TRANSIENT);
        }
        else if (v.vt == (VT_ARRAY | VT_UI1))
        {
            const std::vector<BYTE>& bytes = v.GetBytes();
            rc = bytes.empty() ? sqlite3_bind_zeroblob(stmt, n, 0)
                               : sqlite3_bind_blob64(stmt, n, bytes.data(), bytes.size(),
                                                     SQLITE_TRANSIENT);
        }
        else if (v.vt == VT_BOOL)
            rc = sqlite3_bind_int(stmt, n, v.boolVal ? 1 : 0);
        else if (v.vt == VT_I8 || v.vt == VT_I4 || v.vt == VT_I2 || v.vt == VT_UI1)
            rc = sqlite3_bind_int64(stmt, n, v.vt == VT_I8 ? v.llVal : static_cast<long>(v));
        else if (v.IsNullOrEmpty())
            rc = sqlite3_bind_null(stmt, n);
        else
            rc = sqlite3_bind_double(stmt, n, static_cast<double>(v));
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

using benchclock::Clock;
using benchclock::Seconds;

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
        if (account.Provider() == TestProvider::Sqlite)
            OpenSqlite(account.ConnectionString());
        else
            OpenPostgres(account.ConnectionString(), account.User(), account.Password());
    }
    // On the SQLite file of a connection string.
    explicit BareEngine(const CString& strSqliteConnection) { OpenSqlite(strSqliteConnection); }
    ~BareEngine()
    {
        for (auto& [shape, stmt] : m_prepared)
            sqlite3_finalize(stmt);
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
        if (m_db) sqlite3_close_v2(m_db);
        if (m_pg) PQfinish(m_pg);
    }
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    bool IsOpen() const { return m_db || (m_pg && PQstatus(m_pg) == CONNECTION_OK); }
    // The SQLite connection (nullptr on PostgreSQL), for a benchmark's own
    // setup before anything is timed.
    sqlite3* Sqlite() const { return m_db; }
    // The time the engine took to prepare the statements MakeReady prepared.
    double PrepareSeconds() const { return m_prepareSeconds; }
    // What the engine said about the statement that failed last.
    const std::string& Failure() const { return m_failure; }

    struct Ready
    {
        std::vector<sqlite3_stmt*> statements; // SQLite: prepared per shape
        std::vector<std::string> late;         // SQLite: the text of one not prepared yet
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
            sqlite3_stmt* stmt = m_prepared[shape.text];
            std::string late;
            if (!stmt)
            {
                std::string adapted = AdaptSql(shape.text, SqlEngine::Sqlite);
                const Clock::time_point start = Clock::now();
                const int rc = sqlite3_prepare_v3(m_db, adapted.c_str(), -1,
                                                  SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
                m_prepareSeconds += Seconds(start);
                if (rc == SQLITE_OK)
                    m_prepared[shape.text] = stmt;
                else
                {
                    // A statement about a table the statements before it
                    // make or drop prepares only when they have run: it is
                    // prepared as it runs, as the program prepares it.
                    m_prepared.erase(shape.text);
                    late = std::move(adapted);
                }
            }
            ready.statements.push_back(stmt);
            ready.late.push_back(std::move(late));
            ready.values.push_back(std::move(shape.values));
        }
        return ready;
    }

    // Runs the statements in one transaction; false when one fails.
    bool Run(const Ready& ready) { return m_pg ? RunPostgres(ready) : RunSqlite(ready); }
    // Seconds the run took, or a negative figure when a statement failed.
    double RunSeconds(const Ready& ready)
    {
        const Clock::time_point start = Clock::now();
        const bool ok = Run(ready);
        const double seconds = Seconds(start);
        return ok ? seconds : -1;
    }
    // On SQLite, runs the statements once and rolls them back: the pages
    // they touch are in this connection's cache, as the routine's are in
    // the cache of the connection that has just built the account.
    void Warm(const Ready& ready)
    {
        if (!m_db || sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        for (size_t i = 0; i < ready.statements.size(); ++i)
        {
            sqlite3_stmt* stmt = ready.statements[i];
            if (!stmt || !BindValues(stmt, ready.values[i])) continue;
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
            }
            sqlite3_reset(stmt);
        }
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    void OpenSqlite(const CString& strConnection)
    {
        m_db = OpenBareSqlite(strConnection, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(m_db, 5000);
        // The transaction's own statements prepared once, as a program that
        // begins and commits many transactions keeps them.
        sqlite3_prepare_v3(m_db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &m_begin, nullptr);
        sqlite3_prepare_v3(m_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_commit, nullptr);
        // The schema read now, as the program's connection has read it
        // before it runs anything timed.
        sqlite3_exec(m_db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
    }

    void OpenPostgres(const CString& strConnection, const CString& strUser,
                      const CString& strPassword)
    {
        const ConnectionParams params = ParseConnectionString(strConnection);
        const std::string address = params.dataSource.str();
        const size_t colon = address.rfind(':');
        const std::string host = address.substr(0, colon);
        const std::string port = colon == std::string::npos ? "" : address.substr(colon + 1);
        const char* keys[] = {"host", "port", "dbname", "user", "password", "options", nullptr};
        const char* values[] = {host.c_str(),
                                port.c_str(),
                                params.database.GetString(),
                                strUser.GetString(),
                                strPassword.GetString(),
                                "-c datestyle=ISO -c standard_conforming_strings=on",
                                nullptr};
        m_pg = PQconnectdbParams(keys, values, 0);
    }

    bool RunSqlite(const Ready& ready)
    {
        if (ready.bWrites && !Control(m_begin)) return false;
        for (size_t i = 0; i < ready.statements.size(); ++i)
        {
            sqlite3_stmt* stmt = ready.statements[i];
            std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> own(nullptr, sqlite3_finalize);
            if (!stmt)
            {
                sqlite3_stmt* pLate = nullptr;
                if (sqlite3_prepare_v2(m_db, ready.late[i].c_str(), -1, &pLate, nullptr) !=
                    SQLITE_OK)
                {
                    m_failure = std::string(sqlite3_errmsg(m_db)) + ": " + ready.late[i];
                    if (ready.bWrites) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                    return false;
                }
                own.reset(pLate);
                stmt = pLate;
            }
            if (!BindValues(stmt, ready.values[i])) return FailSqlite(stmt);
            int rc;
            const int nColumns = sqlite3_column_count(stmt);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                ReadRow(stmt, nColumns);
            if (rc != SQLITE_DONE) return FailSqlite(stmt);
            sqlite3_reset(stmt);
        }
        return !ready.bWrites || Control(m_commit);
    }

    static bool Control(sqlite3_stmt* stmt)
    {
        const bool ok = stmt && sqlite3_step(stmt) == SQLITE_DONE;
        if (stmt) sqlite3_reset(stmt);
        return ok;
    }

    bool FailSqlite(sqlite3_stmt* stmt)
    {
        m_failure = std::string(sqlite3_errmsg(m_db)) + ": " + (stmt ? sqlite3_sql(stmt) : "");
        if (stmt) sqlite3_reset(stmt);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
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
            // Every value taken where libpq holds it, as a plain program
            // reads its result.
            for (int row = 0; status == PGRES_TUPLES_OK && row < PQntuples(r); ++row)
                for (int c = 0; c < PQnfields(r); ++c)
                    benchmark::DoNotOptimize(PQgetvalue(r, row, c));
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
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    PGconn* m_pg = nullptr;
    std::string m_failure;
    std::map<std::string, sqlite3_stmt*> m_prepared;
    std::map<std::string, std::string> m_pgNames; // adapted text -> prepared name
    double m_prepareSeconds = 0;
};

} // namespace barebench
