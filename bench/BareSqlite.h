// The bare side of the list benchmarks: sqlite3 on the account's file with
// a connection of its own, with the account's functions and collations (a
// date condition does not even prepare without them).
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/sqlite/SqliteFunctions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace barebench
{

// A connection of sqlite3's own on the account of the connection string,
// without the engine's locking around every call, as the program's own
// connections are opened: a bare side that locked would pay for work the
// program does not do.
inline sqlite3* OpenBareSqlite(const CString& strConnection, int nFlags)
{
    const ConnectionParams params = ParseConnectionString(strConnection);
    sqlite3* db = nullptr;
    sqlite3_open_v2(params.dataSource, &db, nFlags | SQLITE_OPEN_NOMUTEX, nullptr);
    RegisterSqliteFunctions(db);
    return db;
}

// sqlite3 over every row and column of the query; seconds taken from the
// prepare on (the lists too run on a connection already open), or a
// negative figure when the query did not run to its end.
inline double BareWalkSeconds(const CString& strConnection, const CString& strSql)
{
    sqlite3* db = OpenBareSqlite(strConnection, SQLITE_OPEN_READONLY);
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, strSql, -1, &stmt, nullptr);
    size_t nBytes = 0;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                nBytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
    sqlite3_finalize(stmt);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close_v2(db);
    benchmark::DoNotOptimize(nBytes);
    return rc == SQLITE_DONE ? seconds : -1;
}

} // namespace barebench
