// Lifting literals out of a statement (SqlLiftLiterals): one pass over the
// tokens with a frame per parenthesis, each knowing whether its literals may
// be bound (the clause it is in, and what the parenthesis belongs to).
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlTokenizer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

// Dialect.cpp: where the one statement of a text ends.
size_t SqlStatementEnd(std::string_view sql, const std::vector<SqlToken>& tokens);

namespace
{
size_t NextSolid(const std::vector<SqlToken>& tokens, size_t i)
{
    while (i < tokens.size() && tokens[i].IsBlank())
        ++i;
    return i;
}

bool IsAnyPunct(const SqlToken& t, std::initializer_list<std::string_view> puncts)
{
    if (t.kind != SqlTokenKind::Punct) return false;
    for (const std::string_view p : puncts)
        if (t.text == p) return true;
    return false;
}

// What a word tells about the literals around it.
enum WordFlag : unsigned
{
    kValueClause = 1,   // starts a part whose literals are values: conditions,
                        // assignments, inserted rows
    kFormClause = 2,    // starts a part whose literals are its form: result
                        // columns, positions, counts
    kFormArguments = 4, // a parenthesis after it holds type arguments or a count
    kValueAfter = 8,    // a value may follow it
    kValueBefore = 16,  // a value may stand before it
};

struct WordEntry
{
    std::string_view word; // upper case
    unsigned flags;
};

constexpr WordEntry kWords[] = {
    {"FROM", kValueClause},
    {"WHERE", kValueClause | kValueAfter | kValueBefore},
    {"ON", kValueClause | kValueAfter},
    {"HAVING", kValueClause | kValueAfter | kValueBefore},
    {"SET", kValueClause},
    {"VALUES", kValueClause},
    {"SELECT", kFormClause},
    {"FETCH", kFormClause},
    {"ORDER", kFormClause | kValueBefore},
    {"GROUP", kFormClause | kValueBefore},
    {"LIMIT", kFormClause | kValueBefore},
    {"OFFSET", kFormClause | kValueBefore},
    {"UNION", kFormClause | kValueBefore},
    {"EXCEPT", kFormClause | kValueBefore},
    {"INTERSECT", kFormClause | kValueBefore},
    {"TOP", kFormClause | kFormArguments},
    {"AND", kValueAfter | kValueBefore},
    {"OR", kValueAfter | kValueBefore},
    {"WHEN", kValueAfter | kValueBefore},
    {"THEN", kValueAfter | kValueBefore},
    {"ELSE", kValueAfter | kValueBefore},
    {"LIKE", kValueAfter},
    {"BETWEEN", kValueAfter},
    {"END", kValueBefore},
    {"FOR", kValueBefore},
    {"ESCAPE", kValueBefore},
    {"VARCHAR", kFormArguments},
    {"NVARCHAR", kFormArguments},
    {"CHAR", kFormArguments},
    {"NCHAR", kFormArguments},
    {"CHARACTER", kFormArguments},
    {"VARYING", kFormArguments},
    {"VARBINARY", kFormArguments},
    {"BINARY", kFormArguments},
    {"DECIMAL", kFormArguments},
    {"NUMERIC", kFormArguments},
    {"FLOAT", kFormArguments},
    {"REAL", kFormArguments},
    {"DOUBLE", kFormArguments},
    {"PRECISION", kFormArguments},
    {"INT", kFormArguments},
    {"INTEGER", kFormArguments},
    {"BIGINT", kFormArguments},
    {"SMALLINT", kFormArguments},
    {"DATETIME", kFormArguments},
    {"TIME", kFormArguments},
    {"TIMESTAMP", kFormArguments},
    {"INTERVAL", kFormArguments},
    {"IDENTITY", kFormArguments},
};

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr size_t kLongestWord = 9;

// Per word length, the first letters (bit n for 'A' + n) of the words that
// long: most names are turned away by one test.
constexpr std::array<uint32_t, kLongestWord + 1> FirstLettersByLength()
{
    std::array<uint32_t, kLongestWord + 1> letters{};
    for (const WordEntry& entry : kWords)
        letters[entry.word.size()] |= 1u << (entry.word[0] - 'A');
    return letters;
}

constexpr std::array<uint32_t, kLongestWord + 1> kFirstLetters = FirstLettersByLength();

// Every statement's words go through here: most are names, turned away by
// their length and first letter.
unsigned WordFlags(const SqlToken& t)
{
    if (t.kind != SqlTokenKind::Word) return 0;
    const std::string_view text = t.text;
    const char first = Upper(text[0]);
    if (text.size() > kLongestWord || first < 'A' || first > 'Z' ||
        !(kFirstLetters[text.size()] & (1u << (first - 'A'))))
        return 0;
    for (const WordEntry& entry : kWords)
    {
        if (entry.word.size() != text.size() || entry.word[0] != first) continue;
        size_t i = 1;
        while (i < text.size() && Upper(text[i]) == entry.word[i])
            ++i;
        if (i == text.size()) return entry.flags;
    }
    return 0;
}

// The token before a value literal: an operator, a list or call, or a word
// that takes a value.
bool TakesValueAfter(const SqlToken& t)
{
    if (t.kind == SqlTokenKind::Word) return WordFlags(t) & kValueAfter;
    return IsAnyPunct(t, {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%", "(", ",",
                          "||"}) ||
           (WordFlags(t) & kValueAfter);
}

// The token after a value literal.
bool TakesValueBefore(const SqlToken& t)
{
    if (t.kind == SqlTokenKind::Word) return WordFlags(t) & kValueBefore;
    return IsAnyPunct(t, {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%", ")", ",",
                          ";", "||"}) ||
           (WordFlags(t) & kValueBefore);
}

// digits[.digits][e[+-]digits], or with the point first or last.
bool IsPlainNumber(std::string_view text, bool& bInteger)
{
    int nPoints = 0;
    bInteger = true;
    for (char c : text)
    {
        if (c == '.') ++nPoints;
        if (c == '.' || c == 'e' || c == 'E') bInteger = false;
    }
    return nPoints <= 1 && !text.empty();
}

struct Frame
{
    bool bDenied = false; // nothing in this parenthesis is lifted
    bool bValues = false; // the current clause holds values
};

class Lifter
{
public:
    Lifter(const std::vector<SqlToken>& tokens, SqlEngine engine,
           const std::vector<_variant_t>& params, SqlShape& shape)
        : m_tokens(tokens), m_engine(engine), m_params(params), m_shape(shape)
    {
    }

    void Run(size_t end, std::string_view sql)
    {
        std::vector<Frame> frames(1);
        size_t nParam = 0;
        size_t prev = m_tokens.size();
        // The text up to here is in the shape; unlifted tokens go in as runs.
        const char* copied = sql.data();
        for (size_t i = 0; i < end; ++i)
        {
            const SqlToken& t = m_tokens[i];
            Frame& frame = frames.back();
            if (t.IsPunct('?'))
                m_shape.values.push_back(m_params[nParam++]);
            else if (t.IsPunct('('))
            {
                Frame child;
                child.bDenied =
                    frame.bDenied || !frame.bValues ||
                    (prev < m_tokens.size() && (WordFlags(m_tokens[prev]) & kFormArguments));
                child.bValues = true;
                frames.push_back(child);
            }
            else if (t.IsPunct(')'))
            {
                if (frames.size() > 1) frames.pop_back();
            }
            else if (t.kind == SqlTokenKind::Word)
            {
                const unsigned flags = WordFlags(t);
                if (flags & kValueClause) frame.bValues = true;
                if (flags & kFormClause) frame.bValues = false;
            }
            else if ((t.kind == SqlTokenKind::String || t.kind == SqlTokenKind::Number) &&
                     !frame.bDenied && frame.bValues && Between(prev, NextSolid(m_tokens, i + 1)))
            {
                const char* marker = Lift(t, prev);
                if (marker)
                {
                    m_shape.text.append(copied, t.text.data());
                    m_shape.text += marker;
                    copied = t.text.data() + t.text.size();
                }
            }
            if (!t.IsBlank()) prev = i;
        }
        m_shape.text.append(copied, sql.data() + sql.size());
    }

private:
    bool Between(size_t prev, size_t next) const
    {
        return prev < m_tokens.size() && TakesValueAfter(m_tokens[prev]) &&
               (next >= m_tokens.size() || TakesValueBefore(m_tokens[next]));
    }

    // Takes the literal's value; returns the marker that stands for it, or
    // nullptr when it stays in the text.
    const char* Lift(const SqlToken& t, size_t prev)
    {
        if (t.kind == SqlTokenKind::String)
        {
            // '' inside stands for one quote; an unterminated text stays.
            std::string value;
            bool bClosed = false;
            for (size_t k = 1; k < t.text.size(); ++k)
            {
                const char c = t.text[k];
                if (c != '\'')
                    value.push_back(c);
                else if (k + 1 < t.text.size() && t.text[k + 1] == '\'')
                {
                    value.push_back(c);
                    ++k;
                }
                else
                {
                    bClosed = k + 1 == t.text.size();
                    break;
                }
            }
            if (!bClosed) return nullptr;
            m_shape.values.emplace_back(CString(std::move(value)));
            ++m_shape.nLifted;
            return "?";
        }
        bool bInteger = false;
        if (!IsPlainNumber(t.text, bInteger)) return nullptr;
        const bool bAfterMinus = m_tokens[prev].IsPunct('-');
        long long n = 0;
        const char* end = t.text.data() + t.text.size();
        const auto parsed = std::from_chars(t.text.data(), end, n);
        const bool bFits = bInteger && parsed.ec == std::errc() && parsed.ptr == end;
        if (m_engine == SqlEngine::Sqlite)
        {
            if (bInteger && !bFits) return nullptr; // the engine reads it as a real, or -2^63
            ++m_shape.nLifted;
            if (bInteger)
            {
                m_shape.values.push_back(_variant_t::FromI8(n));
                return "?";
            }
            // The engine turns the text into a number as it reads the
            // literal; adding 0 gives no affinity, as a literal has none.
            m_shape.values.emplace_back(CString(std::string(t.text)));
            return "(?+0)";
        }
        if (bInteger && bFits && n <= std::numeric_limits<std::int32_t>::max())
            return Typed(t, "?::int4");
        if (bInteger && bAfterMinus)
            return nullptr; // -2147483648 is an int4, -2^63 an int8: the minus is part of it
        return Typed(t, bInteger && bFits ? "?::int8" : "?::numeric");
    }

    const char* Typed(const SqlToken& t, const char* marker)
    {
        m_shape.values.emplace_back(CString(std::string(t.text)));
        ++m_shape.nLifted;
        return marker;
    }

    const std::vector<SqlToken>& m_tokens;
    SqlEngine m_engine;
    const std::vector<_variant_t>& m_params;
    SqlShape& m_shape;
};
} // namespace

SqlShape SqlLiftLiterals(std::string_view sql, SqlEngine engine,
                         const std::vector<_variant_t>& params)
{
    SqlShape shape;
    std::vector<SqlToken> tokens = TokenizeSql(sql);
    const size_t end = SqlStatementEnd(sql, tokens);
    shape.statement = sql.substr(0, end);
    while (!tokens.empty() && static_cast<size_t>(tokens.back().text.data() - sql.data()) >= end)
        tokens.pop_back();
    const size_t first = NextSolid(tokens, 0);
    shape.bReusable = first < tokens.size() &&
                      (tokens[first].IsWord("SELECT") || tokens[first].IsWord("INSERT") ||
                       tokens[first].IsWord("UPDATE") || tokens[first].IsWord("DELETE"));
    size_t nMarkers = 0;
    bool bNumbered = false;
    for (const SqlToken& t : tokens)
    {
        if (t.IsPunct('?')) ++nMarkers;
        // Markers the text numbers itself ($1) would clash with ours.
        if (t.IsPunct('$')) bNumbered = true;
    }
    if (!shape.bReusable || bNumbered || nMarkers != params.size())
    {
        shape.text = std::string(shape.statement);
        shape.values = params;
        return shape;
    }
    shape.text.reserve(shape.statement.size() + 16);
    shape.values.reserve(params.size() + 8);
    Lifter(tokens, engine, params, shape).Run(tokens.size(), shape.statement);
    return shape;
}
