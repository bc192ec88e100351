/*
 * Builds the pieces of SQL text that depend on data, and checks names before they go in bare. Text
 * goes through SqlQuoteAppend, which SqlQuote wraps for a single value, and numbers through
 * SqlNumber. The two name checks build nothing: one tests the form of a name, the other looks it
 * up in a fixed word list, so a name such as "order" passes the first and is still found by the
 * second. Nothing is kept between calls except the constant tables.
 */
#include "platform/data/SqlQuote.h"

#include "platform/base/FixedSix.h"

#include <array>
#include <cstring>
#include <set>

// Appends to what out already holds, so a caller can build a statement in one string.
void SqlQuoteAppend(std::string& out, std::string_view text)
{
    out.push_back('\'');
    for (char c : text)
    {
        // Leaves the loop, not the function: the closing quote below is still written.
        if (c == '\0') break;
        // The extra quote goes in ahead of the character itself, so O'Neil becomes 'O''Neil'.
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
}

CString SqlQuote(const char* pszText)
{
    std::string out;
    // A null pointer gives the empty literal '', not the keyword NULL.
    SqlQuoteAppend(out, pszText ? std::string_view(pszText) : std::string_view());
    return CString(std::move(out));
}

CString SqlNumber(double d)
{
    std::string text;
    AppendFixedSix(text, d);
    // The string was empty before the append, so a minus sign can only be at index 0.
    if (text[0] == '-')
    {
        text.insert(text.begin(), '(');
        text.push_back(')');
    }
    return CString(std::move(text));
}

bool SqlIsPlainName(const char* pszName)
{
    // Each byte's part in a name: 1 may start it, 2 may follow.
    static constexpr std::array<unsigned char, 256> kRole = []
    {
        std::array<unsigned char, 256> role{};
        for (int c = 'A'; c <= 'Z'; ++c)
            role[static_cast<size_t>(c)] = role[static_cast<size_t>(c - 'A' + 'a')] = 3;
        // 3 sets both bits, first and following; digits get 2 alone, so "a1" passes and "1a"
        // fails.
        role['_'] = 3;
        for (int c = '0'; c <= '9'; ++c)
            role[static_cast<size_t>(c)] = 2;
        return role;
    }();
    if (!pszName) return false;
    // Read as unsigned, since a byte above 0x7F could otherwise become a negative index.
    const auto* p = reinterpret_cast<const unsigned char*>(pszName);
    if (!(kRole[*p] & 1)) return false; // also the empty name
    // Index 128 would be the 129th byte, so a name of exactly 128 bytes still passes.
    for (size_t n = 1; p[n]; ++n)
        if (n >= 128 || !(kRole[p[n]] & 2)) return false;
    return true;
}

bool SqlIsReservedWord(const char* pszName)
{
    // Entries must be lower case, because the name is lowered before the lookup.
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
