// Lifting literals out of a statement (SqlLiftLiterals): one pass over the
// tokens with a frame per parenthesis, each knowing whether its literals may
// be bound (the clause it is in, and what the parenthesis belongs to).
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlTokenizer.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace
{
size_t NextSolid(const std::vector<SqlToken>& tokens, size_t i)
{
    while (i < tokens.size() && tokens[i].IsBlank())
        ++i;
    return i;
}

bool IsAnyWord(const SqlToken& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (t.IsWord(w)) return true;
    return false;
}

bool IsAnyPunct(const SqlToken& t, std::initializer_list<const char*> puncts)
{
    if (t.kind != SqlTokenKind::Punct) return false;
    for (const char* p : puncts)
        if (t.text == p) return true;
    return false;
}

// The clause words that start a part of a statement whose literals are
// values (conditions, assignments, inserted rows) ...
bool StartsValueClause(const SqlToken& t)
{
    return IsAnyWord(t, {"FROM", "WHERE", "ON", "HAVING", "SET", "VALUES"});
}

// ... and those whose literals are part of the form: result columns,
// positions, counts.
bool StartsFormClause(const SqlToken& t)
{
    return IsAnyWord(t, {"SELECT", "ORDER", "GROUP", "LIMIT", "OFFSET", "TOP", "FETCH", "UNION",
                         "EXCEPT", "INTERSECT"});
}

// A parenthesis after one of these holds type arguments or a count.
bool OwnsFormArguments(const SqlToken& t)
{
    return IsAnyWord(t, {"TOP",    "VARCHAR",   "NVARCHAR", "CHAR",     "NCHAR",     "VARBINARY",
                         "BINARY", "DECIMAL",   "NUMERIC",  "FLOAT",    "REAL",      "DATETIME",
                         "TIME",   "TIMESTAMP", "INTERVAL", "IDENTITY", "CHARACTER", "VARYING",
                         "DOUBLE", "PRECISION", "INT",      "INTEGER",  "BIGINT",    "SMALLINT"});
}

// The token before a value literal: an operator, a list or call, or a word
// that takes a value.
bool TakesValueAfter(const SqlToken& t)
{
    return IsAnyPunct(t, {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%", "(", ",",
                          "||"}) ||
           IsAnyWord(t, {"AND", "OR", "LIKE", "BETWEEN", "WHEN", "THEN", "ELSE", "WHERE", "HAVING",
                         "ON"});
}

// The token after a value literal.
bool TakesValueBefore(const SqlToken& t)
{
    return IsAnyPunct(t, {"=", "<>", "!=", "<", ">", "<=", ">=", "+", "-", "*", "/", "%", ")", ",",
                          ";", "||"}) ||
           IsAnyWord(t, {"AND", "OR", "WHEN", "THEN", "ELSE", "END", "WHERE", "ORDER", "GROUP",
                         "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT", "OFFSET", "FOR",
                         "ESCAPE"});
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

    void Run(size_t end)
    {
        std::vector<Frame> frames(1);
        size_t nParam = 0;
        size_t prev = m_tokens.size();
        for (size_t i = 0; i < end; ++i)
        {
            const SqlToken& t = m_tokens[i];
            Frame& frame = frames.back();
            bool bLifted = false;
            if (t.IsPunct('?'))
                m_shape.values.push_back(m_params[nParam++]);
            else if (t.IsPunct('('))
            {
                Frame child;
                child.bDenied = frame.bDenied || !frame.bValues ||
                                (prev < m_tokens.size() && OwnsFormArguments(m_tokens[prev]));
                child.bValues = true;
                frames.push_back(child);
            }
            else if (t.IsPunct(')'))
            {
                if (frames.size() > 1) frames.pop_back();
            }
            else if (StartsValueClause(t))
                frame.bValues = true;
            else if (StartsFormClause(t))
                frame.bValues = false;
            else if ((t.kind == SqlTokenKind::String || t.kind == SqlTokenKind::Number) &&
                     !frame.bDenied && frame.bValues && Between(prev, NextSolid(m_tokens, i + 1)))
                bLifted = Lift(t, prev);
            if (!bLifted) m_shape.text += t.text;
            if (!t.IsBlank()) prev = i;
        }
    }

private:
    bool Between(size_t prev, size_t next) const
    {
        return prev < m_tokens.size() && TakesValueAfter(m_tokens[prev]) &&
               (next >= m_tokens.size() || TakesValueBefore(m_tokens[next]));
    }

    bool Lift(const SqlToken& t, size_t prev)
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
            if (!bClosed) return false;
            m_shape.text += "?";
            m_shape.values.emplace_back(CString(std::move(value)));
            ++m_shape.nLifted;
            return true;
        }
        bool bInteger = false;
        if (!IsPlainNumber(t.text, bInteger)) return false;
        const bool bAfterMinus = m_tokens[prev].IsPunct('-');
        long long n = 0;
        const char* end = t.text.data() + t.text.size();
        const auto parsed = std::from_chars(t.text.data(), end, n);
        const bool bFits = bInteger && parsed.ec == std::errc() && parsed.ptr == end;
        if (m_engine == SqlEngine::Sqlite)
        {
            if (bInteger && !bFits) return false; // the engine reads it as a real, or -2^63
            if (bInteger)
            {
                m_shape.text += "?";
                m_shape.values.push_back(_variant_t::FromI8(n));
            }
            else
            {
                // The engine turns the text into a number as it reads the
                // literal; adding 0 gives no affinity, as a literal has none.
                m_shape.text += "(?+0)";
                m_shape.values.emplace_back(CString(std::string(t.text)));
            }
        }
        else
        {
            const char* type = "numeric";
            if (bInteger && bFits && n <= std::numeric_limits<std::int32_t>::max())
                type = "int4";
            else if (bInteger && bAfterMinus)
                return false; // -2147483648 is an int4, -2^63 an int8: the minus is part of it
            else if (bInteger && bFits)
                type = "int8";
            m_shape.text += std::string("?::") + type;
            m_shape.values.emplace_back(CString(std::string(t.text)));
        }
        ++m_shape.nLifted;
        return true;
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
    shape.statement = SqlSingleStatement(sql);
    const std::vector<SqlToken> tokens = TokenizeSql(shape.statement);
    const size_t first = NextSolid(tokens, 0);
    shape.bReusable =
        first < tokens.size() && IsAnyWord(tokens[first], {"SELECT", "INSERT", "UPDATE", "DELETE"});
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
        shape.text = shape.statement;
        shape.values = params;
        return shape;
    }
    shape.text.reserve(shape.statement.size() + 16);
    shape.values.reserve(params.size() + 8);
    Lifter(tokens, engine, params, shape).Run(tokens.size());
    return shape;
}
