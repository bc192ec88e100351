// Lifting literals out of a statement (SqlLiftLiterals): one pass over the
// tokens with a frame per parenthesis, each knowing whether its literals may
// be bound (the clause it is in, and what the parenthesis belongs to).
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlTokenizer.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

// Dialect.cpp: where the one statement of a text ends.
size_t SqlStatementEnd(std::string_view sql, const std::vector<SqlToken>& tokens);

namespace
{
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

// Where a statement of one form may have literals lifted: what a statement
// with the same tokens, literal values aside, was found to hold. Only the
// literals' own texts decide the rest (Lift).
struct LiftPlan
{
    // Where the one statement ends: after its last literal (the
    // nStatementLiterals-th of the text; the text's start when none) and
    // afterLast bytes more, the same for every text of the form.
    size_t nStatementLiterals = 0;
    size_t afterLast = 0;
    bool bLifting = false; // markers match the values and the form is reusable
    bool bReusable = false;
    size_t nMarkers = 0;
    // In text order: the caller's '?' markers (literal = false) and the
    // literals that stand where a value may be bound, by their place among
    // the text's literals, with whether a minus stands before them.
    struct Step
    {
        size_t literal;
        bool bAfterMinus;
        bool bLiteral;
    };
    std::vector<Step> steps;
};

bool IsLiteral(const SqlToken& t)
{
    return t.kind == SqlTokenKind::String || t.kind == SqlTokenKind::Number;
}

class Lifter
{
public:
    // tokens: all the text's tokens when planning, its literals when running.
    Lifter(const std::vector<SqlToken>& tokens, SqlEngine engine,
           const std::vector<_variant_t>& params, SqlShape& shape)
        : m_tokens(tokens), m_engine(engine), m_params(params), m_shape(shape)
    {
    }

    // Finds the places of the plan: the markers, and the literals standing
    // where their values may be bound.
    void Plan(size_t end, LiftPlan& plan) const
    {
        std::vector<Frame> frames(1);
        size_t prev = m_tokens.size();
        size_t nLiteral = 0;
        for (size_t i = 0; i < end; ++i)
        {
            const SqlToken& t = m_tokens[i];
            Frame& frame = frames.back();
            const size_t literal = nLiteral;
            if (IsLiteral(t)) ++nLiteral;
            if (t.IsPunct('?'))
                plan.steps.push_back({0, false, false});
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
                     !frame.bDenied && frame.bValues &&
                     Between(prev, NextSolidToken(m_tokens, i + 1)) && !IsLiftedNumberZero(i, prev))
                plan.steps.push_back({literal, m_tokens[prev].IsPunct('-'), true});
            if (!t.IsBlank()) prev = i;
        }
    }

    // Writes the shape by the plan: the literals of its places whose texts
    // may be bound become markers.
    void Run(const LiftPlan& plan, std::string_view sql)
    {
        size_t nParam = 0;
        // The text up to here is in the shape; unlifted tokens go in as runs.
        const char* copied = sql.data();
        for (const LiftPlan::Step& step : plan.steps)
        {
            if (!step.bLiteral)
            {
                m_shape.values.push_back(m_params[nParam++]);
                continue;
            }
            const SqlToken& t = m_tokens[step.literal];
            const char* marker = Lift(t, step.bAfterMinus);
            if (marker)
            {
                m_shape.text.append(copied, t.text.data());
                m_shape.text += marker;
                copied = t.text.data() + t.text.size();
            }
        }
        m_shape.text.append(copied, sql.data() + sql.size());
    }

private:
    // The number of "(?+0)", the form a lifted number takes on SQLite: it
    // stays, so lifting a lifted text leaves it as it is. (The plan holds
    // for every text of the form, so any number there stays.)
    bool IsLiftedNumberZero(size_t i, size_t prev) const
    {
        if (m_tokens[i].kind != SqlTokenKind::Number || !m_tokens[prev].IsPunct('+')) return false;
        const size_t next = NextSolidToken(m_tokens, i + 1);
        if (next >= m_tokens.size() || !m_tokens[next].IsPunct(')')) return false;
        const auto solidBefore = [this](size_t j)
        {
            while (j > 0)
                if (!m_tokens[--j].IsBlank()) return j;
            return m_tokens.size();
        };
        size_t k = solidBefore(prev);
        if (k >= m_tokens.size() || !m_tokens[k].IsPunct('?')) return false;
        k = solidBefore(k);
        return k < m_tokens.size() && m_tokens[k].IsPunct('(');
    }

    bool Between(size_t prev, size_t next) const
    {
        return prev < m_tokens.size() && TakesValueAfter(m_tokens[prev]) &&
               (next >= m_tokens.size() || TakesValueBefore(m_tokens[next]));
    }

    // Takes the literal's value; returns the marker that stands for it, or
    // nullptr when it stays in the text.
    const char* Lift(const SqlToken& t, bool bAfterMinus)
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

namespace
{
// The key of a statement's form: its tokens' texts, each text and number
// literal standing as one mark. Statements with the same key have the same
// tokens but for their literal values, so they share one plan. Empty for a
// text that holds the mark's own byte.
constexpr char kLiteralMark = '\x01';

bool FormKey(std::string_view sql, const std::vector<SqlToken>& literals, std::string& key)
{
    key.clear();
    if (sql.find(kLiteralMark) != std::string_view::npos) return false;
    key.reserve(sql.size());
    const char* copied = sql.data();
    for (const SqlToken& t : literals)
    {
        key.append(copied, t.text.data());
        key += kLiteralMark;
        key += t.kind == SqlTokenKind::String ? 'S' : 'N';
        copied = t.text.data() + t.text.size();
    }
    key.append(copied, sql.data() + sql.size());
    return true;
}

// The plans of the forms this thread has lifted lately. Posting routines
// repeat a few dozen forms; when the table is full it starts again.
constexpr size_t kLiftPlans = 1024;

struct LiftPlans
{
    std::unordered_map<std::string, LiftPlan> plans;
    // The key being looked up and the literals of its text, kept for their
    // buffers.
    std::string key;
    std::vector<SqlToken> literals;
};

LiftPlans& ThreadLiftPlans()
{
    thread_local LiftPlans plans;
    return plans;
}

// Reads the plan of a form: where the one statement ends and where its
// values may be bound. Throws as SqlStatementEnd does.
LiftPlan MakeLiftPlan(std::string_view sql, const std::vector<SqlToken>& tokens, SqlEngine engine,
                      const std::vector<_variant_t>& params)
{
    LiftPlan plan;
    const size_t end = SqlStatementEnd(sql, tokens);
    size_t nEnd = tokens.size();
    while (nEnd > 0 && static_cast<size_t>(tokens[nEnd - 1].text.data() - sql.data()) >= end)
        --nEnd;
    // The statement ends with its last token.
    const size_t statementEnd =
        nEnd == 0 ? 0
                  : static_cast<size_t>(tokens[nEnd - 1].text.data() - sql.data()) +
                        tokens[nEnd - 1].text.size();
    size_t lastLiteralEnd = 0;
    for (size_t i = 0; i < nEnd; ++i)
        if (IsLiteral(tokens[i]))
        {
            ++plan.nStatementLiterals;
            lastLiteralEnd =
                static_cast<size_t>(tokens[i].text.data() - sql.data()) + tokens[i].text.size();
        }
    plan.afterLast = statementEnd - lastLiteralEnd;
    const size_t first = NextSolidToken(tokens, 0);
    plan.bReusable =
        first < nEnd && (tokens[first].IsWord("SELECT") || tokens[first].IsWord("INSERT") ||
                         tokens[first].IsWord("UPDATE") || tokens[first].IsWord("DELETE"));
    bool bNumbered = false;
    for (size_t i = 0; i < nEnd; ++i)
    {
        if (tokens[i].IsPunct('?')) ++plan.nMarkers;
        // Markers the text numbers itself ($1) would clash with ours.
        if (tokens[i].IsPunct('$')) bNumbered = true;
    }
    plan.bLifting = plan.bReusable && !bNumbered;
    if (plan.bLifting)
    {
        SqlShape unused;
        Lifter(tokens, engine, params, unused).Plan(nEnd, plan);
    }
    return plan;
}
} // namespace

SqlShape SqlLiftLiterals(std::string_view sql, SqlEngine engine,
                         const std::vector<_variant_t>& params)
{
    SqlShape shape;
    // A known form needs only its literals; a new one is read token by token.
    LiftPlans& cache = ThreadLiftPlans();
    std::vector<SqlToken>& literals = cache.literals;
    SqlLiteralTokens(sql, literals);
    const bool bKeyed = FormKey(sql, literals, cache.key);
    const LiftPlan* pPlan = nullptr;
    LiftPlan fresh;
    if (bKeyed)
    {
        const auto it = cache.plans.find(cache.key);
        if (it != cache.plans.end()) pPlan = &it->second;
    }
    if (!pPlan)
    {
        fresh = MakeLiftPlan(sql, TokenizeSql(sql), engine, params);
        if (bKeyed)
        {
            if (cache.plans.size() >= kLiftPlans) cache.plans.clear();
            pPlan = &cache.plans.emplace(cache.key, std::move(fresh)).first->second;
        }
        else
            pPlan = &fresh;
    }
    const LiftPlan& plan = *pPlan;
    // A plan kept for the key fits every text of the key: the same literals
    // in the same places.
    assert(plan.nStatementLiterals <= literals.size());
    const size_t lastLiteralEnd =
        plan.nStatementLiterals == 0
            ? 0
            : static_cast<size_t>(literals[plan.nStatementLiterals - 1].text.data() - sql.data()) +
                  literals[plan.nStatementLiterals - 1].text.size();
    shape.statement = sql.substr(0, lastLiteralEnd + plan.afterLast);
    shape.bReusable = plan.bReusable;
    if (!plan.bLifting || plan.nMarkers != params.size())
    {
        shape.text = std::string(shape.statement);
        shape.values = params;
        return shape;
    }
    shape.text.reserve(shape.statement.size() + 16);
    shape.values.reserve(params.size() + 8);
    Lifter(literals, engine, params, shape).Run(plan, shape.statement);
    return shape;
}
