// sqlite3 on the account's file with a connection of its own, with the
// account's functions and collations (a date condition does not even
// prepare without them), for a benchmark's bare writes and query plans.
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/sqlite/SqliteFunctions.h"

#include <sqlite3.h>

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

} // namespace barebench
