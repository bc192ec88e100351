/*
 * Cuts SQL text into tokens in one forward pass. ScanSql chooses a branch by the next one or two
 * characters, measures the token and hands it to a callback; TokenizeSql keeps every token,
 * SqlLiteralTokens only strings and numbers. No byte is dropped or changed, so the token texts
 * joined in order give the input again. Tokens are views into that input, which must outlive them.
 */
#include "platform/data/SqlTokenizer.h"

namespace
{
bool IsWordStart(unsigned char c)
{
    // Bytes from 0x80 up count as letters, which keeps UTF-8 names in one piece. The parameter is
    // unsigned because a signed char would never reach 0x80.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsWordChar(unsigned char c)
{
    // A '$' may follow but not start a word: "a$1" is one word, "$1" is punctuation and a number.
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of a #date# literal at pos, or 0 when the '#' does not start one.
size_t DateLiteralLength(std::string_view s, size_t pos)
{
    // The closing '#' must come within 39 characters of the opening one. For #2005-06-01# it is
    // found at pos + 11, giving length 12; "##" gives 0.
    for (size_t i = pos + 1; i < s.size() && i < pos + 40; ++i)
    {
        const char c = s[i];
        if (c == '#') return i > pos + 1 ? i - pos + 1 : 0;
        const bool ok = IsDigit(c) || c == '-' || c == '/' || c == ':' || c == ' ' || c == '.' ||
                        c == 'T' || c == 'A' || c == 'P' || c == 'M' || c == 'a' || c == 'p' ||
                        c == 'm';
        if (!ok) return 0;
    }
    return 0;
}
} // namespace

bool SqlToken::IsWord(const char* pszUpper) const
{
    if (kind != SqlTokenKind::Word) return false;
    size_t i = 0;
    for (; i < text.size(); ++i)
    {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Testing for the terminator first keeps the index inside pszUpper when the token is the
        // longer one. The argument must be in upper case, as only the token's letters are
        // converted.
        if (pszUpper[i] == '\0' || pszUpper[i] != c) return false;
    }
    // Refuses a token that is only the beginning of the word, such as "IN" against "INTO".
    return pszUpper[i] == '\0';
}

namespace
{
// Reads the text's tokens in order, giving each to emit(kind, text).
template <class Emit>
void ScanSql(std::string_view s, Emit&& emit)
{
    size_t pos = 0;
    // Lengths count from pos, which moves only here. Every branch below must push at least one
    // character, or the loop would not end.
    auto push = [&](SqlTokenKind kind, size_t len)
    {
        emit(kind, s.substr(pos, len));
        pos += len;
    };
    while (pos < s.size())
    {
        const char c = s[pos];
        const char next = pos + 1 < s.size() ? s[pos + 1] : '\0';
        size_t i = pos;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
                ++i;
            push(SqlTokenKind::Space, i - pos);
        }
        else if (c == '-' && next == '-')
        {
            // The line break stays out of the comment and starts the next Space token.
            while (i < s.size() && s[i] != '\n')
                ++i;
            push(SqlTokenKind::Comment, i - pos);
        }
        else if (c == '/' && next == '*')
        {
            const size_t end = s.find("*/", pos + 2);
            push(SqlTokenKind::Comment,
                 end == std::string_view::npos ? s.size() - pos : end + 2 - pos);
        }
        else if (c == '\'')
        {
            ++i;
            while (i < s.size())
            {
                if (s[i] == '\'')
                {
                    // A doubled quote is part of the value: 'it''s' is one token, not two.
                    if (i + 1 < s.size() && s[i + 1] == '\'')
                    {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(SqlTokenKind::String, i - pos);
        }
        else if (c == '[' || c == '"' || c == '`')
        {
            const char close = c == '[' ? ']' : c;
            const size_t end = s.find(close, pos + 1);
            push(SqlTokenKind::QuotedName,
                 end == std::string_view::npos ? s.size() - pos : end + 1 - pos);
        }
        else if (c == '#' && DateLiteralLength(s, pos) > 0)
            push(SqlTokenKind::DateLiteral, DateLiteralLength(s, pos));
        else if (c == '0' && (next == 'x' || next == 'X'))
        {
            i += 2;
            while (i < s.size() && IsHexDigit(s[i]))
                ++i;
            push(SqlTokenKind::HexLiteral, i - pos);
        }
        else if (IsDigit(c) || (c == '.' && IsDigit(next)))
        {
            while (i < s.size() && (IsDigit(s[i]) || s[i] == '.'))
                ++i;
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
            {
                size_t j = i + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
                // The exponent is taken only if a digit follows: "2e+3" is one number, while "2e"
                // gives the number 2 and the word "e".
                if (j < s.size() && IsDigit(s[j]))
                {
                    i = j;
                    while (i < s.size() && IsDigit(s[i]))
                        ++i;
                }
            }
            push(SqlTokenKind::Number, i - pos);
        }
        else if (IsWordStart(static_cast<unsigned char>(c)))
        {
            while (i < s.size() && IsWordChar(static_cast<unsigned char>(s[i])))
                ++i;
            push(SqlTokenKind::Word, i - pos);
        }
        else
        {
            const bool two = (c == '<' && (next == '=' || next == '>')) ||
                             (c == '>' && next == '=') || (c == '!' && next == '=') ||
                             (c == '|' && next == '|') || (c == '=' && next == '=');
            push(SqlTokenKind::Punct, two ? 2 : 1);
        }
    }
}
} // namespace

std::vector<SqlToken> TokenizeSql(std::string_view s)
{
    std::vector<SqlToken> tokens;
    // A guess of one token per four bytes, to save regrowth; the vector still grows if there are
    // more.
    tokens.reserve(s.size() / 4 + 4);
    ScanSql(s, [&](SqlTokenKind kind, std::string_view text) { tokens.push_back({kind, text}); });
    return tokens;
}

void SqlLiteralTokens(std::string_view s, std::vector<SqlToken>& literals)
{
    literals.clear();
    ScanSql(s,
            [&](SqlTokenKind kind, std::string_view text)
            {
                // A sign is a token of its own, so "-5" yields the literal 5. Hex and date
                // literals are left out.
                if (kind == SqlTokenKind::String || kind == SqlTokenKind::Number)
                    literals.push_back({kind, text});
            });
}

size_t NextSolidToken(const std::vector<SqlToken>& tokens, size_t i)
{
    while (i < tokens.size() && tokens[i].IsBlank())
        ++i;
    return i;
}
