#include "platform/data/SqlQuote.h"

#include <set>

#include <cstdio>
#include <cstring>

void SqlQuoteAppend(std::string& out, std::string_view text)
{
    out.push_back('\'');
    for (char c : text)
    {
        if (c == '\0') break;
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
}

CString SqlQuote(const char* pszText)
{
    std::string out;
    SqlQuoteAppend(out, pszText ? std::string_view(pszText) : std::string_view());
    return CString(std::move(out));
}

CString SqlNumber(double d)
{
    char buf[400]; // the widest double "%f" writes has 309 digits before the point
    std::snprintf(buf, sizeof(buf), "%f", d);
    if (buf[0] != '-') return CString(buf);
    return CString("(") + buf + ")";
}

bool SqlIsPlainName(const char* pszName)
{
    if (!pszName || !*pszName) return false;
    const size_t n = std::strlen(pszName);
    if (n > 128) return false;
    auto isAlpha = [](char c)
    { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isAlpha(pszName[0])) return false;
    for (size_t i = 1; i < n; ++i)
        if (!isAlpha(pszName[i]) && !(pszName[i] >= '0' && pszName[i] <= '9')) return false;
    return true;
}

bool SqlIsReservedWord(const char* pszName)
{
    static const std::set<std::string, std::less<>> kWords = {
        // PostgreSQL's reserved key words, also those that may name a
        // function or a type.
        "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric",
        "authorization", "binary", "both", "case", "cast", "check", "collate", "collation",
        "column", "concurrently", "constraint", "create", "cross", "current_catalog",
        "current_date", "current_role", "current_schema", "current_time", "current_timestamp",
        "current_user", "default", "deferrable", "desc", "distinct", "do", "else", "end", "except",
        "false", "fetch", "for", "foreign", "freeze", "from", "full", "grant", "group", "having",
        "ilike", "in", "initially", "inner", "intersect", "into", "is", "isnull", "join", "lateral",
        "leading", "left", "like", "limit", "localtime", "localtimestamp", "natural", "not",
        "notnull", "null", "offset", "on", "only", "or", "order", "outer", "overlaps", "placing",
        "primary", "references", "returning", "right", "select", "session_user", "similar", "some",
        "symmetric", "system_user", "table", "tablesample", "then", "to", "trailing", "true",
        "union", "unique", "user", "using", "variadic", "verbose", "when", "where", "window",
        "with",
        // SQLite's key words not listed above.
        "abort", "action", "add", "after", "alter", "always", "attach", "autoincrement", "before",
        "begin", "between", "by", "cascade", "commit", "conflict", "current", "database", "delete",
        "detach", "each", "escape", "exclude", "exclusive", "exists", "explain", "fail", "filter",
        "first", "following", "generated", "glob", "groups", "if", "ignore", "immediate", "index",
        "indexed", "insert", "instead", "key", "last", "match", "materialized", "no", "nothing",
        "nulls", "of", "others", "over", "partition", "plan", "pragma", "preceding", "query",
        "raise", "range", "recursive", "regexp", "reindex", "release", "rename", "replace",
        "restrict", "rollback", "row", "rows", "savepoint", "set", "temp", "temporary", "ties",
        "transaction", "trigger", "unbounded", "update", "vacuum", "values", "view", "virtual",
        "without"};
    if (!pszName) return false;
    std::string lower(pszName);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return kWords.count(lower) > 0;
}
