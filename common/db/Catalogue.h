// The account's own tables and their columns, as the engine's catalogue
// holds them, so a routine that must reach every table of a kind (every
// column holding a material code, every table a backup copies) finds the
// tables an upgrade or a user added as well.
#pragma once

#include "platform/data/Connection.h"

#include <vector>

// The names of the tables the account on the connection holds, in name
// order (compared without regard to case). Throws the provider's error.
std::vector<CString> ListTables(const ConnectionPtr& pConnection);

// The names of the indexes the account on the connection holds (those an
// engine makes for keys included), in no set order. Throws the provider's
// error.
std::vector<CString> ListIndexes(const ConnectionPtr& pConnection);

// The names of the table's columns in their declared order. Throws the
// provider's error; a table name that is not a plain name throws too.
std::vector<CString> ListColumns(const ConnectionPtr& pConnection, const CString& strTable);
