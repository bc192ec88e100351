// A lexer for the SQL texts the system writes (Jet and SQL Server forms
// included), used by the dialect adapter and the statement checks. It never
// fails: text it does not understand comes out as single-character tokens,
// and an unterminated literal runs to the end of the text, so the engine
// reports the error itself.
#pragma once

#include <string_view>
#include <vector>

enum class SqlTokenKind
{
    Space,       // blanks, tabs, line breaks
    Comment,     // -- to the end of the line, or /* ... */
    Word,        // identifier or keyword
    Number,      // 12, 1.5, 2e3
    String,      // 'text' with '' inside
    QuotedName,  // [name], "name" or `name`
    DateLiteral, // #2005-06-01#
    HexLiteral,  // 0x1F2E
    Punct,       // operators and punctuation (<=, >=, <>, !=, || as one token)
};

struct SqlToken
{
    SqlTokenKind kind;
    std::string_view text;

    bool IsWord(const char* pszUpper) const;
    bool IsPunct(char c) const
    {
        return kind == SqlTokenKind::Punct && text.size() == 1 && text[0] == c;
    }
    bool IsBlank() const { return kind == SqlTokenKind::Space || kind == SqlTokenKind::Comment; }
};

std::vector<SqlToken> TokenizeSql(std::string_view sql);

// The index of the first token from i on that is neither blank nor a
// comment; tokens.size() when there is none.
size_t NextSolidToken(const std::vector<SqlToken>& tokens, size_t i);
// Only the text and number literals of TokenizeSql's tokens, in order, into
// a buffer the caller keeps (it is emptied first).
void SqlLiteralTokens(std::string_view sql, std::vector<SqlToken>& literals);
