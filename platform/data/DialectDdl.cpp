// Table definitions of the dialect adapter (see Dialect.h for the forms).
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlQuote.h"
#include "platform/data/SqlTokenizer.h"

#include <algorithm>
#include <charconv>
#include <optional>

// Rewrites CREATE TABLE and ALTER TABLE ... ADD texts for SQLite or PostgreSQL, and reads keys and
// literal defaults back out of CREATE TABLE texts. ParseTable splits the column list into token
// ranges, and ReadColumn and ReadTableKey turn a range into a description. Changes are gathered in
// two arrays that run parallel to the tokens: edit holds a replacement (empty to remove the token)
// and after holds text to add behind it. The tokens themselves stay as they were, so indices
// remain valid and declared words can still be read after an edit; Apply joins it all at the end.
// The mark that the SQLite side puts behind a demoted primary key is what lets SqlParseKeys still
// report it as primary.
std::string AdaptSqliteDdl(const std::vector<SqlToken>& tokens, std::string_view sql);
std::string AdaptPostgresDdl(const std::vector<SqlToken>& tokens, std::string_view sql);

namespace
{
// Passes the whole statement along with the reason. Being noreturn, it lets callers go on without
// a return or an else after a refused form.
[[noreturn]] void RefuseDdl(const char* pszWhat, std::string_view sql)
{
    throw DataError(E_FAIL, DataErrorKind::Refused, pszWhat, CString(sql));
}

// Half-open, so begin == end is an empty range.
struct Range
{
    size_t begin = 0; // token index
    size_t end = 0;   // one past the last token
};

// Token indices of the column list, with one range in defs for each part between top-level commas,
// whether it is a column or a table constraint.
struct TableText
{
    size_t open = 0;  // the '(' after the table name
    size_t close = 0; // its ')'
    std::vector<Range> defs;
};

// Returns end when only blanks are left, so callers compare the result with their end before they
// read the token.
size_t NextSolid(const std::vector<SqlToken>& t, size_t i, size_t end)
{
    while (i < end && t[i].IsBlank())
        ++i;
    return i;
}

// Indices of the non-blank tokens of a range.
std::vector<size_t> Solid(const std::vector<SqlToken>& t, Range r)
{
    // The result holds token indices, not tokens: s[k] is a position in t, and so also in edit and
    // after. Neighbouring entries may have blanks between them in t.
    std::vector<size_t> out;
    for (size_t i = r.begin; i < r.end; ++i)
        if (!t[i].IsBlank()) out.push_back(i);
    return out;
}

// The statement's column list, from the first '(' to its ')'.
bool ParseTable(const std::vector<SqlToken>& t, TableText& out)
{
    size_t i = 0;
    while (i < t.size() && !t[i].IsPunct('('))
        ++i;
    if (i == t.size()) return false;
    out.open = i;
    // Counts only the parentheses inside the list, so the comma in DECIMAL(10,2) does not split a
    // column.
    int depth = 0;
    size_t start = i + 1;
    for (size_t k = i + 1; k < t.size(); ++k)
    {
        if (t[k].IsPunct('('))
            ++depth;
        else if (t[k].IsPunct(')'))
        {
            // The test uses the depth before the decrement: the ')' of VARCHAR(10) sees 1 and
            // brings it back to 0, while the ')' that closes the list sees 0 and ends the scan.
            if (depth-- == 0)
            {
                // The last part has no comma behind it, so it is stored here. An empty list "()"
                // or a comma before the ')' yields a range without solid tokens, which callers
                // must check for before they read its first token.
                out.defs.push_back({start, k});
                out.close = k;
                return true;
            }
        }
        else if (t[k].IsPunct(',') && depth == 0)
        {
            out.defs.push_back({start, k});
            start = k + 1;
        }
    }
    // The list was never closed; out is then only partly filled and must not be used.
    return false;
}

// Strips one delimiter from each end, so [Code] and "Code" both give Code. A doubled delimiter
// inside the name is not folded.
CString PlainName(const SqlToken& tok)
{
    if (tok.kind == SqlTokenKind::QuotedName && tok.text.size() >= 2)
        return CString(tok.text.substr(1, tok.text.size() - 2));
    return CString(tok.text);
}

// Words that end a column's type. The type scan in ReadColumn takes every other word as part of
// the type, so a new column clause has to be listed here or its first word is swallowed by the
// type.
bool IsConstraintWord(const SqlToken& tok)
{
    static const char* const words[] = {"CONSTRAINT", "PRIMARY",    "NOT",       "NULL",
                                        "DEFAULT",    "IDENTITY",   "UNIQUE",    "CHECK",
                                        "COLLATE",    "REFERENCES", "GENERATED", "AS"};
    for (const char* w : words)
        if (tok.IsWord(w)) return true;
    return false;
}

// Decides from the first solid token whether a part of the list is a table constraint; anything
// else is read as a column.
bool IsTableConstraint(const SqlToken& tok)
{
    return tok.IsWord("CONSTRAINT") || tok.IsWord("PRIMARY") || tok.IsWord("UNIQUE") ||
           tok.IsWord("CHECK") || tok.IsWord("FOREIGN");
}

// Columns named in the parenthesised list that starts at solid index k.
std::vector<CString> KeyColumns(const std::vector<SqlToken>& t, const std::vector<size_t>& s,
                                size_t& k)
{
    std::vector<CString> cols;
    // Skips what stands between the key words and the list, such as CLUSTERED.
    while (k < s.size() && !t[s[k]].IsPunct('('))
        ++k;
    // Leaves k at the ')' of the list. Without a '(' k runs past the end, the loop does not start
    // and the result is empty. For (Code ASC, No DESC) the result is Code, No: sort directions are
    // dropped.
    for (++k; k < s.size() && !t[s[k]].IsPunct(')'); ++k)
    {
        const SqlToken& tok = t[s[k]];
        if ((tok.kind == SqlTokenKind::Word || tok.kind == SqlTokenKind::QuotedName) &&
            !tok.IsWord("ASC") && !tok.IsWord("DESC"))
            cols.push_back(PlainName(tok));
    }
    return cols;
}

// Compares as sets of names, without regard to case or order. The arguments are taken by value
// because they are lowered and sorted here.
bool SameColumns(std::vector<CString> a, std::vector<CString> b)
{
    if (a.size() != b.size()) return false;
    auto lower = [](std::vector<CString>& v)
    {
        for (CString& s : v)
            s.MakeLower();
        std::sort(v.begin(), v.end());
    };
    lower(a);
    lower(b);
    return a == b;
}

// Changes ASCII letters only, so the result does not depend on the locale and bytes of other
// characters stay as they are.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Groups the declared types by the treatment they need: Text and Date columns get a collation on
// SQLite, and Text becomes citext on PostgreSQL.
enum class TypeClass
{
    Other,
    Text,
    Date,
};

// One column definition as read. In the token fields 0 means "not there": a column lies behind the
// statement's first token, so 0 can never be a real position.
struct Column
{
    Range range;
    CString name;
    std::string nameSql;                // as written in the output
    size_t typeFirst = 0, typeLast = 0; // token indices of the type (with its arguments)
    std::string typeName;               // the type's first word in upper case
    TypeClass typeClass = TypeClass::Other;
    size_t identityToken = 0; // the IDENTITY word
    size_t collateToken = 0;  // the COLLATE word
    int length = -1;          // declared length of a text type, -1 for none
    bool identity = false;
    bool columnPk = false;
    size_t pkKeyToken = 0; // the KEY of a column-level PRIMARY KEY
    bool notNull = false;
    bool collate = false;
};

// Filled for a PRIMARY KEY constraint. For UNIQUE, CHECK and FOREIGN the columns stay empty and
// primaryToken stays 0, which is how the callers tell them apart.
struct TableKey
{
    Range range;
    size_t primaryToken = 0, keyToken = 0;
    CString name;
    std::vector<CString> columns;
};

// Reads a column definition and marks the edits that do not depend on the
// other definitions (IDENTITY and CLUSTERED removed).
// How a name from the definition is written: on PostgreSQL unquoted when it
// is a plain name, so it folds like every other name; a key word stays
// quoted, as it must be wherever it is used.
std::string NameSql(const SqlToken& tok, SqlEngine engine)
{
    const CString name = PlainName(tok);
    // For example [Code] becomes "Code" on SQLite; on PostgreSQL it becomes Code, while a reserved
    // word such as [Order] becomes "Order". A name already in double quotes is looked at again
    // only for PostgreSQL; any other form passes as written.
    if (tok.kind == SqlTokenKind::QuotedName &&
        (tok.text[0] == '[' || (engine == SqlEngine::Postgres && tok.text[0] == '"')))
    {
        if (engine == SqlEngine::Postgres && SqlIsPlainName(name) && !SqlIsReservedWord(name))
            return name.str();
        return "\"" + name.str() + "\"";
    }
    return std::string(tok.text);
}

// Describes the column and records the edits both engines share. The range must hold at least one
// solid token, because the first one is taken as the name without a check.
Column ReadColumn(const std::vector<SqlToken>& t, Range r,
                  std::vector<std::optional<std::string>>& edit, std::string_view sql,
                  SqlEngine engine)
{
    Column c;
    c.range = r;
    const std::vector<size_t> s = Solid(t, r);
    c.name = PlainName(t[s[0]]);
    c.nameSql = NameSql(t[s[0]], engine);
    if (t[s[0]].kind == SqlTokenKind::QuotedName) edit[s[0]] = c.nameSql;
    size_t k = 1;
    // A column may have no type at all; then typeFirst stays 0 and the type name stays empty.
    if (k < s.size() && t[s[k]].kind == SqlTokenKind::Word && !IsConstraintWord(t[s[k]]))
    {
        c.typeFirst = c.typeLast = s[k];
        const std::string typeName = Upper(t[s[k]].text);
        c.typeName = typeName;
        ++k;
        // Further words belong to the same type, as in DOUBLE PRECISION. They move typeLast on,
        // while typeName keeps the first word only.
        while (k < s.size() && t[s[k]].kind == SqlTokenKind::Word && !IsConstraintWord(t[s[k]]))
            c.typeLast = s[k++];
        std::vector<std::string> args;
        if (k < s.size() && t[s[k]].IsPunct('('))
        {
            for (++k; k < s.size() && !t[s[k]].IsPunct(')'); ++k)
                if (!t[s[k]].IsPunct(',')) args.emplace_back(t[s[k]].text);
            // The type's range takes in its ')', so replacing the type removes its arguments too.
            // The min keeps the index in range when the text ends before a ')'.
            c.typeLast = s[std::min(k, s.size() - 1)];
            ++k;
        }
        static const char* const textTypes[] = {"VARCHAR",   "CHAR", "NVARCHAR",
                                                "NCHAR",     "TEXT", "NTEXT",
                                                "CHARACTER", "MEMO", "LONGTEXT"};
        static const char* const dateTypes[] = {"DATETIME", "DATE", "SMALLDATETIME", "DATETIME2"};
        for (const char* w : textTypes)
            if (typeName == w) c.typeClass = TypeClass::Text;
        for (const char* w : dateTypes)
            if (typeName == w) c.typeClass = TypeClass::Date;
        // A length is taken only from a single argument made of digits: VARCHAR(25) gives 25,
        // while VARCHAR(MAX) and TEXT keep -1 and so get no length check.
        if (c.typeClass == TypeClass::Text && args.size() == 1 && !args[0].empty() &&
            std::all_of(args[0].begin(), args[0].end(),
                        [](char ch) { return ch >= '0' && ch <= '9'; }))
        {
            // Only digits: the one failure left is a length past the int range.
            const char* const pEnd = args[0].data() + args[0].size();
            if (std::from_chars(args[0].data(), pEnd, c.length).ec != std::errc())
                RefuseDdl("The declared length of a text column is too large.", sql);
        }
    }
    for (; k < s.size(); ++k)
    {
        const SqlToken& tok = t[s[k]];
        if (tok.IsWord("IDENTITY"))
        {
            c.identity = true;
            c.identityToken = s[k];
            // Removed for both engines at first. EditPostgresColumn later puts PostgreSQL's own
            // clause on this same token, so it has to run after this method.
            edit[s[k]] = "";
            if (k + 1 < s.size() && t[s[k + 1]].IsPunct('('))
            {
                std::vector<std::string> args;
                size_t m = k + 1;
                for (edit[s[m]] = "", ++m; m < s.size() && !t[s[m]].IsPunct(')'); ++m)
                {
                    if (!t[s[m]].IsPunct(',')) args.emplace_back(t[s[m]].text);
                    edit[s[m]] = "";
                }
                if (m < s.size()) edit[s[m]] = "";
                // Compares the arguments as text: IDENTITY and IDENTITY(1,1) pass, IDENTITY(100,1)
                // and IDENTITY(1) are refused.
                if (!args.empty() && (args.size() != 2 || args[0] != "1" || args[1] != "1"))
                    RefuseDdl("Only IDENTITY(1,1) is supported.", sql);
                // Goes on behind the closing parenthesis, so the arguments are not read again as
                // column clauses.
                k = m;
            }
        }
        else if (tok.IsWord("CLUSTERED") || tok.IsWord("NONCLUSTERED"))
            edit[s[k]] = "";
        else if (tok.IsWord("PRIMARY") && k + 1 < s.size() && t[s[k + 1]].IsWord("KEY"))
        {
            c.columnPk = true;
            c.pkKeyToken = s[k + 1];
        }
        else if (tok.IsWord("NOT") && k + 1 < s.size() && t[s[k + 1]].IsWord("NULL"))
            c.notNull = true;
        else if (tok.IsWord("COLLATE"))
        {
            c.collate = true;
            c.collateToken = s[k];
        }
    }
    // Blanks left behind by removed tokens are harmless.
    return c;
}

// Marks the edits of a table constraint and, for a PRIMARY KEY, returns its name, tokens and
// columns. Like ReadColumn it needs at least one solid token in the range.
TableKey ReadTableKey(const std::vector<SqlToken>& t, Range r,
                      std::vector<std::optional<std::string>>& edit)
{
    TableKey key;
    key.range = r;
    const std::vector<size_t> s = Solid(t, r);
    size_t k = 0;
    if (t[s[0]].IsWord("CONSTRAINT") && s.size() > 1)
    {
        key.name = PlainName(t[s[1]]);
        if (t[s[1]].kind == SqlTokenKind::QuotedName) edit[s[1]] = std::string(key.name.str());
        // The key words follow the constraint's name; without CONSTRAINT they stand at the start
        // of the range and k stays 0.
        k = 2;
    }
    if (k + 1 < s.size() && t[s[k]].IsWord("PRIMARY") && t[s[k + 1]].IsWord("KEY"))
    {
        key.primaryToken = s[k];
        key.keyToken = s[k + 1];
        for (size_t m = k + 2; m < s.size(); ++m)
            if (t[s[m]].IsWord("CLUSTERED") || t[s[m]].IsWord("NONCLUSTERED")) edit[s[m]] = "";
        key.columns = KeyColumns(t, s, k);
    }
    return key;
}

// Writes the tokens from begin up to end. A token without an edit is copied, one with an empty
// edit vanishes, and its after text is written in both cases, so an addition may hang on a token
// that was removed, such as the ')' of IDENTITY(1,1).
std::string Apply(const std::vector<SqlToken>& t,
                  const std::vector<std::optional<std::string>>& edit,
                  const std::vector<std::string>& after, size_t begin, size_t end)
{
    std::string out;
    for (size_t i = begin; i < end; ++i)
    {
        // Only an untouched space counts as a blank; replacement text is appended as it is, even
        // when it takes the place of a space.
        SqlAppendPiece(out, edit[i] ? std::string_view(*edit[i]) : t[i].text,
                       !edit[i] && t[i].kind == SqlTokenKind::Space);
        SqlAppendPiece(out, after[i], false);
    }
    return out;
}

// The additions of a column that depend only on its own type and flags.
std::string ColumnSuffix(const Column& c, bool key)
{
    std::string s;
    // SQLite accepts NULL in the columns of a primary key other than INTEGER PRIMARY KEY, and in
    // UNIQUE columns, so the rule has to be spelled out. The identity is left out, as SQLite fills
    // it by itself.
    if (key && !c.notNull && !c.identity) s += " NOT NULL";
    // A collation written in the definition wins; the default is added only where there is none.
    if (!c.collate && c.typeClass == TypeClass::Text) s += " COLLATE NOCASE";
    if (!c.collate && c.typeClass == TypeClass::Date)
        s += std::string(" COLLATE ") + kSqlDateCollation;
    // Code VARCHAR(25) gets CONSTRAINT len_Code CHECK (gbk_length(Code) <= 25). A length of 0 is
    // also a declared length; only -1 means none.
    if (c.length >= 0)
        s += std::string(" CONSTRAINT ") + kSqlLengthCheckPrefix + std::string(c.name.str()) +
             " CHECK (" + kSqlGbkLengthFunction + "(" + c.nameSql +
             ") <= " + std::to_string(c.length) + ")";
    return s;
}

// A text without ADD, or with nothing after it, goes back unchanged.
std::string AdaptAlterTable(const std::vector<SqlToken>& t, std::string_view sql)
{
    // ALTER TABLE t ADD [COLUMN] definition: the column rules apply.
    size_t i = 0;
    for (; i < t.size(); ++i)
        if (t[i].IsWord("ADD")) break;
    if (i == t.size()) return std::string(sql);
    size_t b = NextSolid(t, i + 1, t.size());
    if (b < t.size() && t[b].IsWord("COLUMN")) b = NextSolid(t, b + 1, t.size());
    if (b >= t.size()) return std::string(sql);
    std::vector<std::optional<std::string>> edit(t.size());
    std::vector<std::string> after(t.size());
    size_t e = t.size();
    // Finds the last real token, so that the suffix lands before a trailing ';' and not behind it.
    while (e > b && (t[e - 1].IsBlank() || t[e - 1].IsPunct(';')))
        --e;
    if (e == b) return std::string(sql); // no column: the engine reports it
    Column c = ReadColumn(t, {b, e}, edit, sql, SqlEngine::Sqlite);
    // SQLite's ALTER TABLE cannot add a PRIMARY KEY column, so this is refused here with a clear
    // message.
    if (c.identity || c.columnPk)
        RefuseDdl("A key or identity column cannot be added to an existing table.", sql);
    // The key flag is false because key columns were refused just above, so no NOT NULL is added
    // to what was written.
    after[e - 1] += ColumnSuffix(c, false);
    return Apply(t, edit, after, 0, t.size());
}
} // namespace

// Reads all definitions first, then settles which key becomes SQLite's primary key, and adds the
// column suffixes last. The statement must hold at least one solid token.
std::string AdaptSqliteDdl(const std::vector<SqlToken>& t, std::string_view sql)
{
    const size_t first = NextSolid(t, 0, t.size());
    if (t[first].IsWord("ALTER")) return AdaptAlterTable(t, sql);

    TableText table;
    if (!ParseTable(t, table)) return std::string(sql); // let the engine report the malformed text

    std::vector<std::optional<std::string>> edit(t.size());
    std::vector<std::string> after(t.size());
    // The table name: [name] -> "name".
    for (size_t i = first; i < table.open; ++i)
        if (t[i].kind == SqlTokenKind::QuotedName && t[i].text[0] == '[')
            edit[i] = "\"" + std::string(t[i].text.substr(1, t[i].text.size() - 2)) + "\"";

    std::vector<Column> columns;
    std::vector<TableKey> keys;
    for (const Range& r : table.defs)
    {
        const std::vector<size_t> s = Solid(t, r);
        if (s.empty()) RefuseDdl("The table definition has an empty column.", sql);
        if (IsTableConstraint(t[s[0]]))
            keys.push_back(ReadTableKey(t, r, edit));
        else
            columns.push_back(ReadColumn(t, r, edit, sql, SqlEngine::Sqlite));
    }

    // Pointers into columns and keys are taken only now, when both vectors are complete; a later
    // push_back could move the elements and leave them dangling.
    Column* pIdentity = nullptr;
    for (Column& c : columns)
        if (c.identity)
        {
            if (pIdentity) RefuseDdl("A table can have only one IDENTITY column.", sql);
            pIdentity = &c;
        }
    TableKey* pPrimary = nullptr;
    for (TableKey& k : keys)
        if (k.primaryToken) pPrimary = &k;

    // Collected before the identity step below, which may clear pPrimary: the columns of a demoted
    // key must still become NOT NULL.
    std::vector<CString> keyColumns;
    if (pPrimary) keyColumns = pPrimary->columns;
    for (const Column& c : columns)
        if (c.columnPk) keyColumns.push_back(c.name);

    // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, and a table has one primary key.
    // The identity therefore takes that place, and a key declared over other columns has to give
    // way.
    if (pIdentity)
    {
        // The identity takes the type SQLite fills by itself.
        edit[pIdentity->typeFirst] = "INTEGER";
        for (size_t i = pIdentity->typeFirst + 1; i <= pIdentity->typeLast; ++i)
            edit[i] = "";
        const Range& r = pIdentity->range;
        const size_t last = Solid(t, r).back();
        if (pIdentity->columnPk)
            after[pIdentity->pkKeyToken] += " AUTOINCREMENT";
        else if (pPrimary && SameColumns(pPrimary->columns, {pIdentity->name}))
        {
            after[last] +=
                " CONSTRAINT " + std::string(pPrimary->name.str()) + " PRIMARY KEY AUTOINCREMENT";
            // Drop the table constraint with the comma before it.
            for (size_t i = pPrimary->range.begin - 1; i < pPrimary->range.end; ++i)
                edit[i] = "";
            // Tells the step below that no separate key is left to demote.
            pPrimary = nullptr;
        }
        else
            after[last] += " PRIMARY KEY AUTOINCREMENT";

        // Any other declared key stays as a UNIQUE constraint, marked.
        if (pPrimary)
        {
            // CONSTRAINT PK_T PRIMARY KEY (Code) turns into CONSTRAINT PK_T UNIQUE (Code) followed
            // by the mark. The mark stays inside the constraint's range, before the next comma,
            // where SqlParseKeys searches for it.
            edit[pPrimary->primaryToken] = "UNIQUE";
            edit[pPrimary->keyToken] = "";
            after[Solid(t, pPrimary->range).back()] += std::string(" ") + kSqlDeclaredKeyMark;
        }
        // The same demotion for a key declared on a single column: PRIMARY becomes UNIQUE with the
        // mark behind it, and KEY is removed.
        for (Column& c : columns)
            if (c.columnPk && !c.identity)
            {
                edit[c.pkKeyToken - 0] = "";
                for (size_t i = c.range.begin; i < c.pkKeyToken; ++i)
                    if (t[i].IsWord("PRIMARY"))
                        edit[i] = std::string("UNIQUE ") + kSqlDeclaredKeyMark;
            }
    }

    for (const Column& c : columns)
    {
        bool key = false;
        // Names match without regard to case, so PRIMARY KEY (code) also covers a column declared
        // as Code.
        for (const CString& k : keyColumns)
            key = key || k.CompareNoCase(c.name) == 0;
        // Appended after the identity step, so the suffix follows any key clause already placed
        // behind the same token.
        after[Solid(t, c.range).back()] += ColumnSuffix(c, key);
    }

    // A trailing "ON [PRIMARY]" (the file group) has no meaning here.
    size_t end = t.size();
    const size_t tail = NextSolid(t, table.close + 1, t.size());
    // Cutting right behind the ')' drops the whole tail, including a ';' after the file group.
    if (tail < t.size() && t[tail].IsWord("ON")) end = table.close + 1;
    std::string out = Apply(t, edit, after, 0, end);
    return out;
}

namespace
{
// The engine's type for a declared type.
std::string PostgresType(const Column& c)
{
    if (c.typeClass == TypeClass::Text) return "citext";
    const std::string& n = c.typeName;
    if (n == "DATETIME" || n == "SMALLDATETIME" || n == "DATETIME2") return "timestamp";
    if (n == "BIT" || n == "TINYINT") return "smallint";
    if (n == "IMAGE" || n == "BINARY" || n == "VARBINARY" || n == "BLOB") return "bytea";
    if (n == "MONEY") return "numeric(19,4)";
    if (n == "SMALLMONEY") return "numeric(10,4)";
    if (n == "FLOAT") return "double precision";
    return std::string();
}

// The declaration as written ("VARCHAR(25)"), kept in the column's comment.
std::string DeclaredTypeText(const std::vector<SqlToken>& t, const Column& c)
{
    // Reads the tokens, not the edits, so it still gives VARCHAR(25) after the type has been
    // replaced by citext.
    if (!c.typeFirst) return std::string();
    std::string out;
    for (size_t i = c.typeFirst; i <= c.typeLast; ++i)
        SqlAppendPiece(out, t[i].text, t[i].kind == SqlTokenKind::Space);
    return out;
}

// The type, identity, collation and length check of one column.
void EditPostgresColumn(const std::vector<SqlToken>& t, const Column& c,
                        std::vector<std::optional<std::string>>& edit,
                        std::vector<std::string>& after)
{
    const std::string type = PostgresType(c);
    if (!type.empty())
    {
        // The new type goes on the first token and the rest is emptied, so BINARY(16) becomes
        // bytea without an argument.
        edit[c.typeFirst] = type;
        for (size_t i = c.typeFirst + 1; i <= c.typeLast; ++i)
            edit[i] = "";
    }
    // Replaces the empty edit that ReadColumn left on this token.
    if (c.identity) edit[c.identityToken] = "GENERATED BY DEFAULT AS IDENTITY";
    if (c.collateToken)
    {
        // The original server's collation names mean nothing here; citext
        // already ignores case.
        edit[c.collateToken] = "";
        // The collation's name is the next solid token; it has to go together with the word
        // COLLATE, or it would be left as a stray word.
        const size_t name = NextSolid(t, c.collateToken + 1, c.range.end);
        if (name < c.range.end) edit[name] = "";
    }
    if (c.length >= 0)
    {
        const std::string check = std::string(kSqlLengthCheckPrefix) + c.name.str();
        // The prefix is joined to the bare name first and the whole is quoted if needed, so a
        // column [Unit Price] gives "len_Unit Price". With VARCHAR(4) two Chinese characters of
        // two bytes each fit and a third fails the check.
        after[Solid(t, c.range).back()] +=
            " CONSTRAINT " + (SqlIsPlainName(check.c_str()) ? check : "\"" + check + "\"") +
            " CHECK (octet_length(convert_to(" + c.nameSql +
            "::text, 'GB18030')) <= " + std::to_string(c.length) + ")";
    }
}

// Names the column as the engine knows it (nameSql), but stores the name and type as declared. The
// leading ';' ends the statement before it, so out must not already end in one.
void AppendColumnComment(std::string& out, const std::vector<SqlToken>& t,
                         const std::string& tableSql, const Column& c)
{
    out += "; COMMENT ON COLUMN " + tableSql + "." + c.nameSql + " IS ";
    std::string declared = c.name.str();
    const std::string type = DeclaredTypeText(t, c);
    if (!type.empty()) declared += " " + type;
    SqlQuoteAppend(out, declared);
}

std::string AdaptPostgresAlter(const std::vector<SqlToken>& t, std::string_view sql)
{
    // ALTER TABLE t ADD [COLUMN] definition: the column rules apply.
    const size_t first = NextSolid(t, 0, t.size());
    // The third solid token, after ALTER and TABLE, is taken as the table's name.
    const size_t table = NextSolid(t, NextSolid(t, first + 1, t.size()) + 1, t.size());
    size_t i = table;
    for (; i < t.size(); ++i)
        if (t[i].IsWord("ADD")) break;
    if (i == t.size() || table >= t.size()) return std::string(sql);
    size_t b = NextSolid(t, i + 1, t.size());
    if (b < t.size() && t[b].IsWord("COLUMN")) b = NextSolid(t, b + 1, t.size());
    if (b >= t.size()) return std::string(sql);
    std::vector<std::optional<std::string>> edit(t.size());
    std::vector<std::string> after(t.size());
    const std::string tableSql = NameSql(t[table], SqlEngine::Postgres);
    edit[table] = tableSql;
    size_t e = t.size();
    while (e > b && (t[e - 1].IsBlank() || t[e - 1].IsPunct(';')))
        --e;
    if (e == b) return std::string(sql); // no column: the engine reports it
    Column c = ReadColumn(t, {b, e}, edit, sql, SqlEngine::Postgres);
    if (c.identity || c.columnPk)
        RefuseDdl("A key or identity column cannot be added to an existing table.", sql);
    EditPostgresColumn(t, c, edit, after);
    // Stops at e, unlike the SQLite form: a trailing ';' is left out because the comment brings
    // its own separator.
    std::string out = Apply(t, edit, after, 0, e);
    AppendColumnComment(out, t, tableSql, c);
    return out;
}
} // namespace

// Edits the definition itself, then appends one comment for the table, one for each column and one
// for each named key. The statement must hold at least one solid token.
std::string AdaptPostgresDdl(const std::vector<SqlToken>& t, std::string_view sql)
{
    const size_t first = NextSolid(t, 0, t.size());
    if (t[first].IsWord("ALTER")) return AdaptPostgresAlter(t, sql);

    TableText table;
    if (!ParseTable(t, table)) return std::string(sql); // let the engine report the malformed text

    std::vector<std::optional<std::string>> edit(t.size());
    std::vector<std::string> after(t.size());
    // The table's name is the last name before its column list.
    size_t nameToken = 0;
    // Later names overwrite earlier ones, so words such as CREATE, TABLE or IF NOT EXISTS are
    // passed over and the name right before the '(' remains.
    for (size_t i = first; i < table.open; ++i)
        if (t[i].kind == SqlTokenKind::Word || t[i].kind == SqlTokenKind::QuotedName) nameToken = i;
    const CString tableName = PlainName(t[nameToken]);
    const std::string tableSql = NameSql(t[nameToken], SqlEngine::Postgres);
    edit[nameToken] = tableSql;

    std::vector<Column> columns;
    for (const Range& r : table.defs)
    {
        const std::vector<size_t> s = Solid(t, r);
        if (s.empty()) RefuseDdl("The table definition has an empty column.", sql);
        if (IsTableConstraint(t[s[0]]))
            ReadTableKey(t, r, edit);
        else
            columns.push_back(ReadColumn(t, r, edit, sql, SqlEngine::Postgres));
    }
    int nIdentity = 0;
    for (const Column& c : columns)
    {
        nIdentity += c.identity ? 1 : 0;
        EditPostgresColumn(t, c, edit, after);
    }
    if (nIdentity > 1) RefuseDdl("A table can have only one IDENTITY column.", sql);

    // A trailing "ON [PRIMARY]" (the file group) has no meaning here.
    size_t end = t.size();
    const size_t tail = NextSolid(t, table.close + 1, t.size());
    if (tail < t.size() && t[tail].IsWord("ON")) end = table.close + 1;
    // Removes a closing ';', since each appended comment starts with one and an empty statement
    // would arise between them.
    while (end > 0 && (t[end - 1].IsBlank() || t[end - 1].IsPunct(';')))
        --end;
    std::string out = Apply(t, edit, after, 0, end);

    // The declared names, which the engine folds to lower case.
    out += "; COMMENT ON TABLE " + tableSql + " IS ";
    SqlQuoteAppend(out, tableName.str());
    for (const Column& c : columns)
        AppendColumnComment(out, t, tableSql, c);
    // Reads the keys from the text as given, so the names keep their declared case and are free of
    // any edit made above.
    for (const SqlKeyConstraint& key : SqlParseKeys(sql))
    {
        // A key without a name has no declared spelling to keep.
        if (key.name.IsEmpty()) continue;
        out += "; COMMENT ON CONSTRAINT " +
               (SqlIsPlainName(key.name) ? key.name.str() : "\"" + key.name.str() + "\"") + " ON " +
               tableSql + " IS ";
        SqlQuoteAppend(out, key.name.str());
    }
    return out;
}

// Takes both the declared text and the rewritten one. A text without a complete column list gives
// no keys, and parts that are empty or hold another constraint are passed over.
std::vector<SqlKeyConstraint> SqlParseKeys(std::string_view createTableSql)
{
    std::vector<SqlKeyConstraint> keys;
    const std::vector<SqlToken> t = TokenizeSql(createTableSql);
    TableText table;
    if (!ParseTable(t, table)) return keys;
    for (const Range& r : table.defs)
    {
        bool marked = false;
        // Goes through all tokens of the range rather than the solid ones, because the mark is a
        // comment.
        for (size_t i = r.begin; i < r.end; ++i)
            if (t[i].kind == SqlTokenKind::Comment && t[i].text == kSqlDeclaredKeyMark)
                marked = true;
        const std::vector<size_t> s = Solid(t, r);
        if (s.empty()) continue;
        SqlKeyConstraint key;
        size_t k = 0;
        if (IsTableConstraint(t[s[0]]))
        {
            if (t[s[0]].IsWord("CONSTRAINT") && s.size() > 1)
            {
                key.name = PlainName(t[s[1]]);
                k = 2;
            }
            if (k < s.size() && (t[s[k]].IsWord("PRIMARY") || t[s[k]].IsWord("UNIQUE")))
            {
                // A UNIQUE with the mark behind it was declared as PRIMARY KEY and is reported as
                // such; a UNIQUE without it is not.
                key.bPrimary = t[s[k]].IsWord("PRIMARY") || marked;
                key.columns = KeyColumns(t, s, k);
                keys.push_back(key);
            }
            continue;
        }
        // Column level: [CONSTRAINT name] PRIMARY KEY or UNIQUE.
        for (k = 1; k < s.size(); ++k)
        {
            // Remembers the latest constraint name, which belongs to the clause that follows it.
            if (t[s[k]].IsWord("CONSTRAINT") && k + 1 < s.size()) key.name = PlainName(t[s[k + 1]]);
            const bool primary = t[s[k]].IsWord("PRIMARY");
            if (primary || t[s[k]].IsWord("UNIQUE"))
            {
                SqlKeyConstraint colKey;
                colKey.name = key.name;
                colKey.bPrimary = primary || marked;
                colKey.columns.push_back(PlainName(t[s[0]]));
                keys.push_back(colKey);
                // One key per column is reported, the first one found.
                break;
            }
            // The name was used up by this clause. In Code VARCHAR(5) CONSTRAINT len_Code CHECK
            // (...) UNIQUE the key would otherwise be reported as len_Code.
            if (t[s[k]].IsWord("CHECK") || t[s[k]].IsWord("DEFAULT")) key.name.Empty();
        }
    }
    return keys;
}

// Gives at most one entry per column; a text without a complete column list gives none.
std::vector<SqlColumnDefault> SqlParseDefaults(std::string_view createTableSql)
{
    std::vector<SqlColumnDefault> defaults;
    const std::vector<SqlToken> t = TokenizeSql(createTableSql);
    TableText table;
    if (!ParseTable(t, table)) return defaults;
    for (const Range& r : table.defs)
    {
        const std::vector<size_t> s = Solid(t, r);
        if (s.empty() || IsTableConstraint(t[s[0]])) continue;
        // Starts behind the column's name and stops one short of the end, so a token after DEFAULT
        // is certain to exist.
        for (size_t k = 1; k + 1 < s.size(); ++k)
        {
            if (!t[s[k]].IsWord("DEFAULT")) continue;
            size_t v = k + 1;
            // Steps over opening parentheses: DEFAULT ((0)) gives 0, the same as DEFAULT 0.
            while (v < s.size() && t[s[v]].IsPunct('('))
                ++v;
            // A minus sign is a token of its own, so it is remembered here and put back in front
            // of the number: DEFAULT (-1) gives -1. Before a text literal it makes the default no
            // literal.
            const bool bMinus = v < s.size() && t[s[v]].IsPunct('-');
            if (bMinus) ++v;
            if (v >= s.size()) break;
            const SqlToken& lit = t[s[v]];
            SqlColumnDefault d;
            d.column = PlainName(t[s[0]]);
            // The smallest literal is '' with its two quotes; it gives an entry with an empty
            // value, which differs from a column that has no entry.
            if (lit.kind == SqlTokenKind::String && !bMinus && lit.text.size() >= 2)
            {
                std::string text(lit.text.substr(1, lit.text.size() - 2));
                // Folds each doubled quote into one and goes on behind it, so the quote that was
                // kept is not paired again: 'It''s' gives It's, and four quotes in a row inside
                // the text give two.
                for (size_t q = text.find("''"); q != std::string::npos; q = text.find("''", q + 1))
                    text.erase(q, 1);
                d.value = CString(text.c_str());
            }
            else if (lit.kind == SqlTokenKind::Number)
                d.value = CString((std::string(bMinus ? "-" : "") + std::string(lit.text)).c_str());
            else
                break;
            defaults.push_back(d);
            break;
        }
    }
    return defaults;
}
