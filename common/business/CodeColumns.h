// The columns of the account's stored tables that hold codes of one kind
// (materials, stocks, work procedures), read from the account's catalogue,
// so a renaming reaches the tables and columns an upgrade or a user added as
// well as the program's own. The work tables rebuilt whenever they are
// shown, or held per connection for the statement being looked at, are left
// out: a code left in them is gone at their next rebuild.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <utility>
#include <vector>

// (table, column)
using CodeColumn = std::pair<CString, CString>;

// Every column of every stored table of the application's account for which
// holdsCode(table, column) is true, tables in name order and columns in their
// declared order; tables and columns whose names are not plain names are
// skipped. false (shown, under the operation's name) when the catalogue
// cannot be read.
bool ListCodeColumns(const std::function<bool(const CString&, const CString&)>& holdsCode,
                     std::vector<CodeColumn>& columns, LPCTSTR lpszOperation);

// Whether the name ends in the text, compared without regard to case.
bool NameEndsWith(const CString& strName, const char* pszEnd);
