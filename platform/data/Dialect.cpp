#include "platform/data/Dialect.h"

#include "platform/base/Variant.h"
#include "platform/data/DataError.h"
#include "platform/data/SqlQuote.h"
#include "platform/data/SqlTokenizer.h"

// Table definitions live in DialectDdl.cpp.
std::string AdaptSqliteDdl(const std::vector<SqlToken>& tokens, std::string_view sql);

namespace
{
[[noreturn]] void Refuse(const char* pszWhat, std::string_view sql)
{
    throw DataError(E_FAIL, DataErrorKind::Refused, pszWhat, CString(sql));
}

size_t NextSolid(const std::vector<SqlToken>& tokens, size_t i)
{
    while (i < tokens.size() && tokens[i].IsBlank())
        ++i;
    return i;
}

// #date# -> 'YYYY-MM-DD[ HH:MM:SS]'; a text that is no ISO date stays text.
std::string DateLiteral(std::string_view token)
{
    const std::string inner(token.substr(1, token.size() - 2));
    DATE dt = 0;
    std::string out;
    if (ParseIsoDateText(inner.c_str(), dt))
        SqlQuoteAppend(out, FormatIsoDateText(dt).str());
    else
        SqlQuoteAppend(out, inner);
    return out;
}

std::string HexLiteral(std::string_view token)
{
    std::string digits(token.substr(2));
    if (digits.size() % 2) digits.insert(0, 1, '0');
    return "X'" + digits + "'";
}

std::string QuotedName(std::string_view token)
{
    std::string_view name = token.substr(1, token.size() >= 2 ? token.size() - 2 : 0);
    std::string out = "\"";
    for (char c : name)
    {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

bool IsTextFunction(const SqlToken& t)
{
    static const char* const names[] = {"LTRIM",     "RTRIM",  "TRIM",    "UPPER", "LOWER",
                                        "SUBSTRING", "SUBSTR", "REPLACE", "LEFT",  "RIGHT"};
    for (const char* name : names)
        if (t.IsWord(name)) return true;
    return false;
}

// Index of the ')' that closes the '(' at open, or tokens.size().
size_t MatchingParen(const std::vector<SqlToken>& tokens, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i)
    {
        if (tokens[i].IsPunct('('))
            ++depth;
        else if (tokens[i].IsPunct(')') && --depth == 0)
            return i;
    }
    return tokens.size();
}

bool IsDdl(const std::vector<SqlToken>& tokens)
{
    const size_t i = NextSolid(tokens, 0);
    if (i >= tokens.size()) return false;
    const size_t j = NextSolid(tokens, i + 1);
    if (j >= tokens.size() || !tokens[j].IsWord("TABLE")) return false;
    return tokens[i].IsWord("CREATE") || tokens[i].IsWord("ALTER");
}

std::string AdaptSqliteDml(const std::vector<SqlToken>& tokens, std::string_view sql)
{
    std::vector<std::string> out(tokens.size() + 1);
    for (size_t i = 0; i < tokens.size(); ++i)
        out[i] = std::string(tokens[i].text);

    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const SqlToken& t = tokens[i];
        switch (t.kind)
        {
        case SqlTokenKind::DateLiteral:
            out[i] = DateLiteral(t.text);
            break;
        case SqlTokenKind::HexLiteral:
            out[i] = HexLiteral(t.text);
            break;
        case SqlTokenKind::QuotedName:
            if (t.text[0] == '[') out[i] = QuotedName(t.text);
            break;
        case SqlTokenKind::Word:
        {
            const size_t n = NextSolid(tokens, i + 1);
            const bool call = n < tokens.size() && tokens[n].IsPunct('(');
            if (call && IsTextFunction(t))
            {
                // The result of a text function compares without regard to
                // case, as the columns do.
                const size_t close = MatchingParen(tokens, n);
                if (close < tokens.size()) out[close] += " COLLATE NOCASE";
            }
            if (call && t.IsWord("ISNULL"))
                out[i] = "IFNULL";
            else if (call && t.IsWord("LEFT"))
                out[i] = kSqlLeftFunction;
            else if (call && t.IsWord("RIGHT"))
                out[i] = kSqlRightFunction;
            else if (t.IsWord("DELETE") && n < tokens.size() && tokens[n].IsPunct('*'))
            {
                // DELETE * FROM t -> DELETE FROM t
                out[n].clear();
                if (n + 1 < tokens.size() && tokens[n + 1].kind == SqlTokenKind::Space)
                    out[n + 1].clear();
            }
            else if (t.IsWord("SELECT"))
            {
                size_t k = n;
                if (k < tokens.size() && (tokens[k].IsWord("DISTINCT") || tokens[k].IsWord("ALL")))
                    k = NextSolid(tokens, k + 1);
                if (k >= tokens.size() || !tokens[k].IsWord("TOP")) break;
                // TOP n or TOP (n): drop it, add LIMIT n at the end of this SELECT.
                size_t m = NextSolid(tokens, k + 1);
                bool paren = false;
                if (m < tokens.size() && tokens[m].IsPunct('('))
                {
                    paren = true;
                    m = NextSolid(tokens, m + 1);
                }
                if (m >= tokens.size() || tokens[m].kind != SqlTokenKind::Number)
                    Refuse("TOP needs a number of rows.", sql);
                const std::string count(tokens[m].text);
                size_t last = m;
                if (paren)
                {
                    last = NextSolid(tokens, m + 1);
                    if (last >= tokens.size() || !tokens[last].IsPunct(')'))
                        Refuse("TOP needs a number of rows.", sql);
                }
                if (last + 1 < tokens.size() && NextSolid(tokens, last + 1) < tokens.size() &&
                    tokens[NextSolid(tokens, last + 1)].IsWord("PERCENT"))
                    Refuse("TOP n PERCENT is not supported.", sql);
                for (size_t r = k; r <= last; ++r)
                    out[r].clear();
                // The scope ends at the parenthesis that closes this SELECT.
                int depth = 0;
                size_t end = tokens.size();
                for (size_t r = last + 1; r < tokens.size(); ++r)
                {
                    if (tokens[r].IsPunct('('))
                        ++depth;
                    else if (tokens[r].IsPunct(')') && --depth < 0)
                    {
                        end = r;
                        break;
                    }
                }
                out[end] = " LIMIT " + count + out[end];
            }
            break;
        }
        default:
            break;
        }
    }
    std::string result;
    result.reserve(sql.size() + 16);
    for (size_t i = 0; i < out.size(); ++i)
        SqlAppendPiece(result, out[i], i < tokens.size() && tokens[i].kind == SqlTokenKind::Space);
    return result;
}
} // namespace

void SqlAppendPiece(std::string& result, std::string_view piece, bool bBlank)
{
    const bool endsBlank = !result.empty() && (result.back() == ' ' || result.back() == '\t' ||
                                               result.back() == '\n' || result.back() == '\r');
    // Blanks next to a removed word do not pile up.
    if (endsBlank && bBlank) return;
    if (endsBlank && !piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    result += piece;
}

std::string SqlSingleStatement(std::string_view sql)
{
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    size_t lastSolid = tokens.size();
    size_t semicolon = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].IsBlank()) continue;
        if (semicolon != tokens.size())
            Refuse("The text holds several statements; run them one at a time.", sql);
        if (tokens[i].IsPunct(';'))
            semicolon = i;
        else
            lastSolid = i;
    }
    if (lastSolid == tokens.size()) Refuse("The statement is empty.", sql);
    const SqlToken& last = tokens[lastSolid];
    const size_t end = static_cast<size_t>(last.text.data() - sql.data()) + last.text.size();
    return std::string(sql.substr(0, end));
}

std::string AdaptSql(std::string_view sql, SqlEngine engine)
{
    (void)engine;
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    if (IsDdl(tokens)) return AdaptSqliteDdl(tokens, sql);
    const size_t first = NextSolid(tokens, 0);
    if (first < tokens.size() && (tokens[first].IsWord("CREATE") || tokens[first].IsWord("DROP")))
    {
        const size_t second = NextSolid(tokens, first + 1);
        if (second < tokens.size() && tokens[second].IsWord("DATABASE"))
            Refuse("An SQLite account is one file: databases are not created or dropped by SQL.",
                   sql);
    }
    return AdaptSqliteDml(tokens, sql);
}

bool SqlIsSchemaChange(std::string_view sql)
{
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    const size_t i = NextSolid(tokens, 0);
    return i < tokens.size() &&
           (tokens[i].IsWord("CREATE") || tokens[i].IsWord("DROP") || tokens[i].IsWord("ALTER"));
}
