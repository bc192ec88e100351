// Feeds arbitrary text to the SQL lexer and to the dialect adapter as a
// statement the programs send: the single-statement check, the rewriting
// for SQLite and for PostgreSQL (table definitions, TOP, functions, dates,
// names, the server's catalogue), the database commands and the key reader
// over the rewritten definition. A text is rewritten or refused with a
// DataError; anything else (a crash, a sanitizer report, a leak, a hang, a
// lexer that loses or invents bytes) is a fault.
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlTokenizer.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

void FuzzSqlAdapt(const uint8_t* pData, size_t nSize)
{
    const std::string_view sql(reinterpret_cast<const char*>(pData), nSize);

    // The tokens cover the text exactly, in order, none empty.
    size_t nPos = 0;
    for (const SqlToken& token : TokenizeSql(sql))
    {
        if (token.text.empty() || token.text.data() != sql.data() + nPos) std::abort();
        nPos += token.text.size();
    }
    if (nPos != sql.size()) std::abort();

    SqlIsSchemaChange(sql);
    SqlParseKeys(sql);
    try
    {
        SqlParseDatabaseCommand(sql);
    }
    catch (const DataError&)
    {
    }
    try
    {
        SqlSingleStatement(sql);
    }
    catch (const DataError&)
    {
    }
    for (SqlEngine engine : {SqlEngine::Sqlite, SqlEngine::Postgres})
    {
        try
        {
            SqlParseKeys(AdaptSql(sql, engine));
        }
        catch (const DataError&)
        {
        }
    }
}

FAB_FUZZ_TARGET(FuzzSqlAdapt)
