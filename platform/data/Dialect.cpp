/*
 * Rewrites SQL from the SQL Server and Jet style into what PostgreSQL or SQLite accepts. AdaptSql
 * splits the text into tokens and picks one path: table definitions, database commands, the server
 * version query, index creation or the general rewrite. The general rewrite keeps one output piece
 * for each token, edits pieces by token index and joins them at the end, so a change never shifts
 * the positions that later steps use. Tokens are views into the SQL text, which must outlive them.
 * What cannot be translated is refused with a DataError that carries the statement.
 */
#include "platform/data/Dialect.h"

#include "platform/base/Variant.h"
#include "platform/data/DataError.h"
#include "platform/data/SqlQuote.h"
#include "platform/data/SqlTokenizer.h"

#include <algorithm>

// Table definitions live in DialectDdl.cpp.
std::string AdaptSqliteDdl(const std::vector<SqlToken>& tokens, std::string_view sql);
std::string AdaptPostgresDdl(const std::vector<SqlToken>& tokens, std::string_view sql);

namespace
{
// The whole SQL text travels with the error as its statement, so callers pass the full text and
// not just the part at fault.
[[noreturn]] void Refuse(const char* pszWhat, std::string_view sql)
{
    throw DataError(E_FAIL, DataErrorKind::Refused, pszWhat, CString(sql));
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

std::string HexLiteral(std::string_view token, SqlEngine engine)
{
    // Drops the 0x prefix.
    std::string digits(token.substr(2));
    // Both engines want whole bytes, so an odd count gets a leading zero: 0xABC becomes X'0ABC' on
    // SQLite.
    if (digits.size() % 2) digits.insert(0, 1, '0');
    if (engine == SqlEngine::Postgres) return "'\\x" + digits + "'::bytea";
    return "X'" + digits + "'";
}

std::string QuotedName(std::string_view token, SqlEngine engine)
{
    // Cuts off the delimiters. The size test keeps the subtraction from wrapping for a token of
    // one character.
    std::string_view name = token.substr(1, token.size() >= 2 ? token.size() - 2 : 0);
    // On PostgreSQL a plain name stays unquoted, so it folds as the
    // unquoted names of the table definitions do.
    if (engine == SqlEngine::Postgres && SqlIsPlainName(std::string(name).c_str()))
        return std::string(name);
    std::string out = "\"";
    for (char c : name)
    {
        // A double quote inside the name is doubled, as standard SQL asks: [a"b] becomes "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Names the functions whose results AdaptDml makes compare without regard to case.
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
    // The parenthesis is never closed. Callers check for this value and then leave the call's
    // pieces as they are.
    return tokens.size();
}

// True only for CREATE TABLE, with or without TEMP, and ALTER TABLE. CREATE INDEX and DROP TABLE
// give false and take the later paths of AdaptSql.
bool IsDdl(const std::vector<SqlToken>& tokens)
{
    const size_t i = NextSolidToken(tokens, 0);
    if (i >= tokens.size()) return false;
    size_t j = NextSolidToken(tokens, i + 1);
    // CREATE TEMP TABLE: a table of the connection alone, defined as any
    // other.
    if (tokens[i].IsWord("CREATE") && j < tokens.size() &&
        (tokens[j].IsWord("TEMP") || tokens[j].IsWord("TEMPORARY")))
        j = NextSolidToken(tokens, j + 1);
    if (j >= tokens.size() || !tokens[j].IsWord("TABLE")) return false;
    return tokens[i].IsWord("CREATE") || tokens[i].IsWord("ALTER");
}

// The words that may follow a table in a FROM clause (anything else there
// is the table's alias).
bool IsClauseWord(const SqlToken& t)
{
    static const char* const words[] = {"WHERE",  "ORDER",     "GROUP", "HAVING", "UNION",
                                        "EXCEPT", "INTERSECT", "LIMIT", "JOIN",   "INNER",
                                        "LEFT",   "RIGHT",     "FULL",  "CROSS",  "ON"};
    for (const char* w : words)
        if (t.IsWord(w)) return true;
    return false;
}

// The words that end an ORDER BY list.
bool EndsOrderBy(const SqlToken& t)
{
    static const char* const words[] = {"LIMIT",  "OFFSET",    "FOR",  "FETCH", "UNION",
                                        "EXCEPT", "INTERSECT", "ROWS", "RANGE", "GROUPS"};
    for (const char* w : words)
        if (t.IsWord(w)) return true;
    return t.IsPunct(';');
}

// master..name or master.dbo.name starting at i; returns the index of name,
// or 0 when the tokens there are no such reference.
size_t ServerTableAt(const std::vector<SqlToken>& t, size_t i, const char* pszName)
{
    // The parts must touch, as blanks are not skipped here. Zero can mean "none" because a found
    // name lies at least three tokens behind i.
    if (!t[i].IsWord("MASTER") || i + 3 >= t.size() || !t[i + 1].IsPunct('.')) return 0;
    if (t[i + 2].IsPunct('.') && t[i + 3].IsWord(pszName)) return i + 3;
    if (i + 4 < t.size() && t[i + 2].kind == SqlTokenKind::Word && t[i + 3].IsPunct('.') &&
        t[i + 4].IsWord(pszName))
        return i + 4;
    return 0;
}

// The server version query of the original engine ("SELECT alias=... FROM
// master..spt_server_info ..."): the same column, holding this server's
// version number.
std::string ServerVersionQuery(const std::vector<SqlToken>& t, std::string_view sql)
{
    const size_t select = NextSolidToken(t, 0);
    size_t k = NextSolidToken(t, select + 1);
    std::string alias;
    // Takes the column name from the form alias=expression. Without an equals sign the word is
    // part of the expression, and the loop below looks for AS instead.
    if (k < t.size() && t[k].kind == SqlTokenKind::Word)
    {
        const size_t eq = NextSolidToken(t, k + 1);
        if (eq < t.size() && t[eq].IsPunct('=')) alias = std::string(t[k].text);
    }
    // Stops at FROM, so the alias of a table is not mistaken for the column's name.
    for (size_t i = k; alias.empty() && i < t.size() && !t[i].IsWord("FROM"); ++i)
        if (t[i].IsWord("AS"))
        {
            const size_t a = NextSolidToken(t, i + 1);
            if (a < t.size() && t[a].kind == SqlTokenKind::Word) alias = std::string(t[a].text);
        }
    // The caller reads the column by its name, so a query that names none cannot be replaced
    // faithfully.
    if (alias.empty() || !t[select].IsWord("SELECT"))
        Refuse("The server information is read as one named column.", sql);
    // The setting may carry packaging text behind a blank, and split_part keeps only what stands
    // before it.
    return "SELECT split_part(current_setting('server_version'), ' ', 1) AS " + alias;
}

// ORDER BY items get NULLS FIRST (ascending) or NULLS LAST (descending):
// the original engines sort NULL below every value.
void NullsOrder(const std::vector<SqlToken>& t, std::vector<std::string>& out)
{
    for (size_t i = 0; i < t.size(); ++i)
    {
        if (!t[i].IsWord("ORDER")) continue;
        const size_t by = NextSolidToken(t, i + 1);
        if (by >= t.size() || !t[by].IsWord("BY")) continue;
        int depth = 0;
        // Index of the last solid token of the current item. t.size() means that no item has
        // begun.
        size_t last = t.size();
        bool desc = false, given = false;
        // Closes one item by adding the suffix behind its last token, unless the query already
        // states the order of nulls, and resets the state for the next item.
        auto finish = [&]()
        {
            if (last < t.size() && !given) out[last] += desc ? " NULLS LAST" : " NULLS FIRST";
            last = t.size();
            desc = given = false;
        };
        size_t r = by + 1;
        for (; r < t.size(); ++r)
        {
            const SqlToken& tok = t[r];
            if (tok.IsBlank()) continue;
            // Commas and keywords inside parentheses belong to a function call or a subquery. A
            // closing parenthesis at depth 0 belongs to the enclosing query or window and ends the
            // list.
            if (tok.IsPunct('('))
                ++depth;
            else if (tok.IsPunct(')') && depth-- == 0)
                break;
            if (depth == 0 && EndsOrderBy(tok)) break;
            if (depth == 0 && tok.IsPunct(','))
            {
                finish();
                continue;
            }
            if (depth == 0 && tok.IsWord("NULLS")) given = true;
            // Each later token of the item overwrites this, so DESC counts only as the last word:
            // "a DESC" sorts descending.
            if (depth == 0) desc = tok.IsWord("DESC");
            last = r;
        }
        finish();
        // The loop's own increment then lands on the token that ended the list.
        i = r > i ? r - 1 : i;
    }
}

// The general rewrite. Rules read the original tokens and write only to the pieces, so no rule
// sees the output of another.
std::string AdaptDml(const std::vector<SqlToken>& tokens, std::string_view sql, SqlEngine engine)
{
    const bool pg = engine == SqlEngine::Postgres;
    // The extra piece at the end takes the LIMIT of an outermost SELECT, which has no closing
    // parenthesis to stand before.
    std::vector<std::string> out(tokens.size() + 1);
    for (size_t i = 0; i < tokens.size(); ++i)
        out[i] = std::string(tokens[i].text);

    // PostgreSQL numbers its parameters, so each ? becomes $1, $2 and so on in the order of the
    // text. A ? inside a string is part of the string token and stays.
    int nParameter = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const SqlToken& t = tokens[i];
        switch (t.kind)
        {
        case SqlTokenKind::DateLiteral:
            out[i] = DateLiteral(t.text);
            break;
        case SqlTokenKind::HexLiteral:
            out[i] = HexLiteral(t.text, engine);
            break;
        case SqlTokenKind::QuotedName:
            // Names in double quotes are left alone, as both engines read them.
            if (t.text[0] == '[') out[i] = QuotedName(t.text, engine);
            break;
        case SqlTokenKind::Punct:
            if (pg && t.IsPunct('?')) out[i] = "$" + std::to_string(++nParameter);
            break;
        case SqlTokenKind::Word:
        {
            const size_t n = NextSolidToken(tokens, i + 1);
            // A function name counts only before a parenthesis, so LEFT JOIN or a column named
            // Left is not rewritten.
            const bool call = n < tokens.size() && tokens[n].IsPunct('(');
            if (pg)
            {
                if (const size_t name = ServerTableAt(tokens, i, "SYSDATABASES"))
                {
                    // The user databases: neither templates nor the
                    // maintenance database.
                    out[i] = std::string("(SELECT datname::text AS name FROM pg_database WHERE NOT "
                                         "datistemplate AND datname <> '") +
                             kSqlServerMaintenanceDatabase + "')";
                    // The subquery stands in the first piece, so the pieces of the rest of the
                    // dotted name are emptied.
                    for (size_t r = i + 1; r <= name; ++r)
                        out[r].clear();
                    const size_t next = NextSolidToken(tokens, name + 1);
                    // The subquery gets the old table name as its alias unless the query gives
                    // one. AS is no clause word, so "AS d" counts as given, while WHERE does not.
                    if (next >= tokens.size() || tokens[next].kind != SqlTokenKind::Word ||
                        IsClauseWord(tokens[next]))
                        out[i] += " AS sysdatabases";
                    // Skips the tokens just emptied.
                    i = name;
                    break;
                }
            }
            if (call && IsTextFunction(t))
            {
                // The result of a text function compares without regard to
                // case, as the columns do.
                const size_t close = MatchingParen(tokens, n);
                // Goes behind the closing parenthesis, so it applies to the result and not to an
                // argument: LEFT(Name, 2)::citext on PostgreSQL, UPPER(Name) COLLATE NOCASE on
                // SQLite.
                if (close < tokens.size()) out[close] += pg ? "::citext" : " COLLATE NOCASE";
            }
            if (call && t.IsWord("ISNULL"))
                out[i] = pg ? "COALESCE" : "IFNULL";
            else if (call && t.IsWord("LEFT") && !pg)
                out[i] = kSqlLeftFunction;
            else if (call && t.IsWord("RIGHT") && !pg)
                out[i] = kSqlRightFunction;
            else if (call && pg && t.IsWord("LEN"))
            {
                // Characters without the trailing blanks.
                const size_t close = MatchingParen(tokens, n);
                if (close < tokens.size())
                {
                    // LEN(x) becomes length(rtrim(x)). The closing piece is added to, not
                    // replaced, so it keeps its own parenthesis.
                    out[i] = "length";
                    out[n] = "(rtrim(";
                    out[close] += ")";
                }
            }
            else if (call && pg && t.IsWord("GETDATE"))
            {
                const size_t close = MatchingParen(tokens, n);
                if (close < tokens.size())
                {
                    // LOCALTIMESTAMP is a keyword and takes no empty argument list, so the
                    // parentheses of GETDATE() are emptied below.
                    out[i] = "LOCALTIMESTAMP(3)";
                    for (size_t r = i + 1; r <= close; ++r)
                        out[r].clear();
                }
            }
            else if (t.IsWord("DELETE") && n < tokens.size() && tokens[n].IsPunct('*'))
            {
                // DELETE * FROM t -> DELETE FROM t
                out[n].clear();
                if (n + 1 < tokens.size() && tokens[n + 1].kind == SqlTokenKind::Space)
                    out[n + 1].clear();
            }
            else if (t.IsWord("SELECT"))
            {
                // TOP may stand behind DISTINCT or ALL, as in SELECT DISTINCT TOP 5.
                size_t k = n;
                if (k < tokens.size() && (tokens[k].IsWord("DISTINCT") || tokens[k].IsWord("ALL")))
                    k = NextSolidToken(tokens, k + 1);
                if (k >= tokens.size() || !tokens[k].IsWord("TOP")) break;
                // TOP n or TOP (n): drop it, add LIMIT n at the end of this SELECT.
                size_t m = NextSolidToken(tokens, k + 1);
                bool paren = false;
                if (m < tokens.size() && tokens[m].IsPunct('('))
                {
                    paren = true;
                    m = NextSolidToken(tokens, m + 1);
                }
                // Only a literal number is taken, so TOP ? is refused.
                if (m >= tokens.size() || tokens[m].kind != SqlTokenKind::Number)
                    Refuse("TOP needs a number of rows.", sql);
                const std::string count(tokens[m].text);
                size_t last = m;
                if (paren)
                {
                    // The parenthesis must close right behind the number, so an expression such as
                    // TOP (5 + 1) is refused.
                    last = NextSolidToken(tokens, m + 1);
                    if (last >= tokens.size() || !tokens[last].IsPunct(')'))
                        Refuse("TOP needs a number of rows.", sql);
                }
                // PERCENT would need the total row count, which LIMIT cannot express.
                if (last + 1 < tokens.size() && NextSolidToken(tokens, last + 1) < tokens.size() &&
                    tokens[NextSolidToken(tokens, last + 1)].IsWord("PERCENT"))
                    Refuse("TOP n PERCENT is not supported.", sql);
                for (size_t r = k; r <= last; ++r)
                    out[r].clear();
                // The scope ends at the parenthesis that closes this SELECT.
                int depth = 0;
                // Stays at the extra last piece unless a parenthesis closes this SELECT first.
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
                // Placed before the closing parenthesis: (SELECT TOP 1 a FROM t) becomes (SELECT a
                // FROM t LIMIT 1).
                out[end] = " LIMIT " + count + out[end];
            }
            break;
        }
        default:
            break;
        }
    }
    // Runs after all other edits, because it adds to finished pieces that a later assignment would
    // overwrite. SQLite needs no such step, as it already sorts NULL below other values. With TOP
    // 5 and ORDER BY a DESC the result ends in a DESC NULLS LAST LIMIT 5.
    if (pg) NullsOrder(tokens, out);
    std::string result;
    result.reserve(sql.size() + 16);
    for (size_t i = 0; i < out.size(); ++i)
        SqlAppendPiece(result, out[i], i < tokens.size() && tokens[i].kind == SqlTokenKind::Space);
    return result;
}

// CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX name ON ...: the engine has
// no clustered indexes, and a comment keeps the declared name of the index
// for the texts of duplicate-key errors.
bool AdaptPostgresIndex(const std::vector<SqlToken>& t, std::string_view sql, std::string& result)
{
    size_t i = NextSolidToken(t, 0);
    if (i >= t.size() || !t[i].IsWord("CREATE")) return false;
    std::vector<size_t> dropped;
    // Walks the words between CREATE and INDEX. Any word other than the three known ones, such as
    // VIEW, means that this is no index, and the caller goes on to the general rewrite.
    for (i = NextSolidToken(t, i + 1); i < t.size() && !t[i].IsWord("INDEX");
         i = NextSolidToken(t, i + 1))
    {
        if (t[i].IsWord("CLUSTERED") || t[i].IsWord("NONCLUSTERED"))
            dropped.push_back(i);
        else if (!t[i].IsWord("UNIQUE"))
            return false;
    }
    if (i >= t.size()) return false;
    const size_t name = NextSolidToken(t, i + 1);
    if (name >= t.size()) return false;
    std::vector<SqlToken> kept;
    // Copies the tokens without the dropped words, since AdaptDml has no rule for them.
    for (size_t k = 0; k < t.size(); ++k)
        if (std::find(dropped.begin(), dropped.end(), k) == dropped.end()) kept.push_back(t[k]);
    result = AdaptDml(kept, sql, SqlEngine::Postgres);
    // The name as written, without brackets and with its case, which PostgreSQL would fold away
    // for an unquoted name.
    const std::string declared = t[name].kind == SqlTokenKind::QuotedName
                                     ? std::string(t[name].text.substr(1, t[name].text.size() - 2))
                                     : std::string(t[name].text);
    // The result holds two statements. The index is named here by the same quoting rule as in
    // CREATE INDEX, so both fold to the same name: CREATE CLUSTERED INDEX IX_Item gets COMMENT ON
    // INDEX IX_Item IS 'IX_Item'.
    result +=
        "; COMMENT ON INDEX " +
        (t[name].kind == SqlTokenKind::QuotedName ? QuotedName(t[name].text, SqlEngine::Postgres)
                                                  : declared) +
        " IS ";
    SqlQuoteAppend(result, declared);
    return true;
}
} // namespace

// Joins the pieces of a rewritten statement. An emptied piece adds nothing, so the blanks on both
// sides of it meet here and one is dropped: SELECT TOP 5 a becomes SELECT a with a single blank.
void SqlAppendPiece(std::string& result, std::string_view piece, bool bBlank)
{
    const bool endsBlank = !result.empty() && (result.back() == ' ' || result.back() == '\t' ||
                                               result.back() == '\n' || result.back() == '\r');
    // Blanks next to a removed word do not pile up.
    if (endsBlank && bBlank) return;
    // A piece may bring its own leading blank, as " LIMIT 5" does, and loses it when one is
    // already there.
    if (endsBlank && !piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    result += piece;
}

// Where the one statement of a text ends (before its trailing ';'), given
// the text's tokens; throws as SqlSingleStatement does.
size_t SqlStatementEnd(std::string_view sql, const std::vector<SqlToken>& tokens)
{
    // Both indexes start at the token count, which means "not found yet".
    size_t lastSolid = tokens.size();
    size_t semicolon = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].IsBlank()) continue;
        // Any solid token behind the first semicolon is refused, a second semicolon included.
        if (semicolon != tokens.size())
            Refuse("The text holds several statements; run them one at a time.", sql);
        if (tokens[i].IsPunct(';'))
            semicolon = i;
        else
            lastSolid = i;
    }
    if (lastSolid == tokens.size()) Refuse("The statement is empty.", sql);
    const SqlToken& last = tokens[lastSolid];
    // The difference of the pointers is the offset of the last token, so the tokens must come from
    // this same sql buffer.
    return static_cast<size_t>(last.text.data() - sql.data()) + last.text.size();
}

// Keeps leading blanks and drops the semicolon with everything behind it.
std::string SqlSingleStatement(std::string_view sql)
{
    return std::string(sql.substr(0, SqlStatementEnd(sql, TokenizeSql(sql))));
}

// The order of the tests matters on PostgreSQL: each special form must be caught before AdaptDml,
// which would pass its words through unchanged.
std::string AdaptSql(std::string_view sql, SqlEngine engine)
{
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    if (engine == SqlEngine::Postgres)
    {
        if (IsDdl(tokens)) return AdaptPostgresDdl(tokens, sql);
        // Throws when the text is a database command with a missing or unsuitable name, so such a
        // text gets no further.
        const SqlDatabaseCommand command = SqlParseDatabaseCommand(sql);
        switch (command.kind)
        {
        case SqlDatabaseCommandKind::Use:
            return "USE " + command.name.str();
        case SqlDatabaseCommandKind::Create:
            // Rebuilt from the checked name alone, so the file clause of CREATE DATABASE falls
            // away.
            return "CREATE DATABASE " + command.name.str();
        case SqlDatabaseCommandKind::Drop:
            return "DROP DATABASE " + command.name.str();
        case SqlDatabaseCommandKind::None:
            break;
        }
        // One reference to this table anywhere replaces the whole statement, whatever else it
        // selects.
        for (size_t i = 0; i < tokens.size(); ++i)
            if (ServerTableAt(tokens, i, "SPT_SERVER_INFO")) return ServerVersionQuery(tokens, sql);
        std::string index;
        if (AdaptPostgresIndex(tokens, sql, index)) return index;
        return AdaptDml(tokens, sql, engine);
    }
    if (IsDdl(tokens)) return AdaptSqliteDdl(tokens, sql);
    const size_t first = NextSolidToken(tokens, 0);
    if (first < tokens.size() && (tokens[first].IsWord("CREATE") || tokens[first].IsWord("DROP")))
    {
        const size_t second = NextSolidToken(tokens, first + 1);
        if (second < tokens.size() && tokens[second].IsWord("DATABASE"))
            Refuse("An SQLite account is one file: databases are not created or dropped by SQL.",
                   sql);
    }
    return AdaptDml(tokens, sql, engine);
}

// Recognizes USE, CREATE DATABASE and DROP DATABASE. For other texts the command comes back as
// constructed. A recognized command with an unsuitable name throws.
SqlDatabaseCommand SqlParseDatabaseCommand(std::string_view sql)
{
    const std::vector<SqlToken> t = TokenizeSql(sql);
    SqlDatabaseCommand command;
    const size_t first = NextSolidToken(t, 0);
    if (first >= t.size()) return command;
    size_t name = NextSolidToken(t, first + 1);
    if (t[first].IsWord("USE"))
        command.kind = SqlDatabaseCommandKind::Use;
    else if ((t[first].IsWord("CREATE") || t[first].IsWord("DROP")) && name < t.size() &&
             t[name].IsWord("DATABASE"))
    {
        command.kind = t[first].IsWord("CREATE") ? SqlDatabaseCommandKind::Create
                                                 : SqlDatabaseCommandKind::Drop;
        // For CREATE and DROP the token behind the verb was DATABASE, so the name is one further
        // on.
        name = NextSolidToken(t, name + 1);
    }
    else
        return command;
    if (name >= t.size()) Refuse("The statement names no database.", sql);
    const SqlToken& tok = t[name];
    command.name = tok.kind == SqlTokenKind::QuotedName && tok.text.size() >= 2
                       ? CString(tok.text.substr(1, tok.text.size() - 2))
                       : CString(tok.text);
    // AdaptSql puts the name into its command without quotes, so it must be plain even when it
    // came in brackets: [sales] passes as sales, [my-db] is refused.
    if ((tok.kind != SqlTokenKind::Word && tok.kind != SqlTokenKind::QuotedName) ||
        !SqlIsPlainName(command.name))
        Refuse("The database name is not a plain name (letters, digits and '_').", sql);
    // Only CREATE DATABASE takes more (the original server's file clause).
    const size_t rest = NextSolidToken(t, name + 1);
    // A closing semicolon counts as more text too, so callers must leave it off.
    if (rest < t.size() &&
        !(command.kind == SqlDatabaseCommandKind::Create && t[rest].IsWord("ON")))
        Refuse("The database name is not a plain name (letters, digits and '_').", sql);
    return command;
}

// Looks at the first solid word only, so CREATE DATABASE and CREATE INDEX count as well as table
// definitions.
bool SqlIsSchemaChange(std::string_view sql)
{
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    const size_t i = NextSolidToken(tokens, 0);
    return i < tokens.size() &&
           (tokens[i].IsWord("CREATE") || tokens[i].IsWord("DROP") || tokens[i].IsWord("ALTER"));
}
