// The account's tables and columns from the engine's catalogue.
#include "common/db/Catalogue.h"

#include "platform/base/ComError.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>

std::vector<CString> ListTables(const ConnectionPtr& pConnection)
{
    // In LIKE an underscore matches any character, so it is escaped with '!': sqlite_sequence is
    // left out, while a table named sqlitedata stays. Both statements name their column TableName,
    // so one loop reads either engine's answer.
    const char* pszSql =
        pConnection->GetEngine() == SqlEngine::Sqlite
            ? "SELECT name AS TableName FROM sqlite_master WHERE type='table' AND name NOT LIKE "
              "'sqlite!_%' ESCAPE '!'"
            : "SELECT table_name AS TableName FROM information_schema.tables WHERE "
              "table_schema=current_schema() AND table_type='BASE TABLE'";
    std::vector<CString> names;
    Recordset rs;
    rs.Open(pszSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        names.push_back(static_cast<CString>(rs.GetCollect("TableName")));
    // Sorted here rather than in the SQL, so the order does not hang on the engine's collation.
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

std::vector<CString> ListIndexes(const ConnectionPtr& pConnection)
{
    // No sqlite_ filter here, unlike ListTables, so SQLite's automatic key indexes are returned
    // too.
    const char* pszSql =
        pConnection->GetEngine() == SqlEngine::Sqlite
            ? "SELECT name AS IndexName FROM sqlite_master WHERE type='index'"
            : "SELECT indexname AS IndexName FROM pg_indexes WHERE schemaname=current_schema()";
    std::vector<CString> names;
    Recordset rs;
    rs.Open(pszSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        names.push_back(static_cast<CString>(rs.GetCollect("IndexName")));
    return names;
}

std::vector<CString> ListColumns(const ConnectionPtr& pConnection, const CString& strTable)
{
    // The name is joined into the statement below, where a parameter cannot stand for a table, so
    // this test must come first.
    if (!SqlIsPlainName(strTable))
        throw _com_error(E_INVALIDARG, "The table name is not a plain name.", "ListColumns");
    Recordset rs;
    // The condition is never true: no row is read, yet the result still describes its columns,
    // also for an empty table.
    rs.Open("SELECT * FROM " + strTable + " WHERE 1=0", pConnection);
    Fields& fields = rs.GetFields();
    std::vector<CString> names;
    names.reserve(static_cast<size_t>(fields.GetCount()));
    for (long i = 0; i < fields.GetCount(); ++i)
        names.push_back(fields[i].GetName());
    return names;
}
