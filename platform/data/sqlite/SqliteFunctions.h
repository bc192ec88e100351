// The functions and collations every SQLite connection of the layer
// registers, so the system's SQL and the adapted table definitions run.
#pragma once

#include <sqlite3.h>

// Returns SQLITE_OK or the first registration's error code.
int RegisterSqliteFunctions(sqlite3* db);

// Compares two date texts as the ISODATE collation does.
int CompareDateTexts(const char* a, int na, const char* b, int nb);
