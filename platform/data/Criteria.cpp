/*
 * Turns a criterion text into a tree once, then tests stored rows against that tree one at a time.
 * The constructor runs a recursive descent parser over the tokens that are not blank and resolves
 * each field name to a column index, so testing a row needs no names. And and Or nodes stop as
 * soon as their result is known and leave the values to the clauses, where the type of the stored
 * value and the kind of the literal together choose how the two are compared. Malformed text and
 * unknown fields raise DataError while the tree is built.
 */
#include "platform/data/Criteria.h"

#include "platform/data/DataError.h"
#include "platform/data/SqlTokenizer.h"

#include <cmath>
#include <vector>

namespace
{
enum class Op
{
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Like,
};

enum class LiteralKind
{
    Text,
    Number,
    Date,
    Null,
};

// Folds ASCII letters only. Other bytes pass unchanged, so the result does not depend on a locale.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        const unsigned char ca = static_cast<unsigned char>(Fold(a[i]));
        const unsigned char cb = static_cast<unsigned char>(Fold(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With equal common parts the shorter text sorts first: "ab" comes before "ABC".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Turns a three-way result (negative, zero, positive) into the answer for the operator. Like has
// no such result and would give false here, so Compare handles it earlier.
bool Holds(Op op, int cmp)
{
    switch (op)
    {
    case Op::Eq:
        return cmp == 0;
    case Op::Ne:
        return cmp != 0;
    case Op::Lt:
        return cmp < 0;
    case Op::Gt:
        return cmp > 0;
    case Op::Le:
        return cmp <= 0;
    case Op::Ge:
        return cmp >= 0;
    default:
        return false;
    }
}

int Sign(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Booleans count as numbers, so a boolean field is compared with a number literal by value.
bool IsNumericType(VARTYPE vt)
{
    return vt == VT_I2 || vt == VT_I4 || vt == VT_I8 || vt == VT_UI1 || vt == VT_R4 ||
           vt == VT_R8 || vt == VT_CY || vt == VT_DECIMAL || vt == VT_BOOL;
}
} // namespace

// Text "abcbd" against "a*bd": the wildcard first takes nothing, "b" matches, then "c" fails
// against "d". The wildcard grows until it holds "bc", and the remaining "bd" matches.
bool LikeMatch(std::string_view text, std::string_view pattern)
{
    // Greedy match with backtracking to the last wildcard.
    size_t t = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size())
    {
        if (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%'))
        {
            // The wildcard starts by taking no character. This test comes before the literal one,
            // so a '*' in the text cannot use up the wildcard as a plain character.
            star = p++;
            mark = t;
        }
        else if (p < pattern.size() && Fold(pattern[p]) == Fold(text[t]))
        {
            ++p;
            ++t;
        }
        else if (star != std::string_view::npos)
        {
            // Gives the last wildcard one more character and retries what follows it. Earlier
            // wildcards need no retry, since the last one can take up whatever they would.
            p = star + 1;
            t = ++mark;
        }
        else
            return false;
    }
    // The text is used up, so only wildcards may remain: "a*" matches "a", and an empty pattern
    // matches only an empty text.
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%'))
        ++p;
    return p == pattern.size();
}

// One node of the tree. The kind decides which members count: operands for And and Or, the others
// for a clause.
struct RowCriteria::Node
{
    enum class Kind
    {
        And,
        Or,
        Clause,
    } kind = Kind::Clause;
    // And, Or: the operands of one run of the operator, so a long run adds
    // no depth to the tree.
    std::vector<std::unique_ptr<Node>> operands;
    // Clause
    long column = -1;
    Op op = Op::Eq;
    LiteralKind literal = LiteralKind::Null;
    std::string text; // text literal (LIKE pattern), or the number's text
    double number = 0.0;
    DATE date = 0.0;

    bool Evaluate(const RowStore& rows, size_t nRow) const;
    bool Compare(const _variant_t& v) const;
};

bool RowCriteria::Node::Evaluate(const RowStore& rows, size_t nRow) const
{
    switch (kind)
    {
    case Kind::And:
        // Operands run in the order written and the first false one ends the run. The parser makes
        // such a node only for two or more operands.
        for (const auto& operand : operands)
            if (!operand->Evaluate(rows, nRow)) return false;
        return true;
    case Kind::Or:
        for (const auto& operand : operands)
            if (operand->Evaluate(rows, nRow)) return true;
        return false;
    case Kind::Clause:
        break;
    }
    // The cast is sound because the parser refuses a clause whose field lookup gave a negative
    // index.
    return Compare(rows.Read(nRow, static_cast<size_t>(column)));
}

// The order of the tests matters: nulls are settled first, then LIKE, and only then does the type
// of the stored value choose a date, number or text comparison.
bool RowCriteria::Node::Compare(const _variant_t& v) const
{
    const bool isNull = v.IsNullOrEmpty();
    if (literal == LiteralKind::Null)
        return op == Op::Eq ? isNull : (op == Op::Ne ? !isNull : false);
    // A null value fails every comparison with a real literal, even <>, so Name <> 'x' leaves out
    // the rows where Name is null.
    if (isNull) return false;
    if (op == Op::Like)
    {
        if (v.vt == (VT_ARRAY | VT_UI1)) return false;
        _variant_t t;
        try
        {
            // LIKE works on the text form of other types too, so '12*' can match the integer 123.
            // A value that does not convert simply does not match.
            t.ChangeType(VT_BSTR, &v);
        }
        catch (const _com_error&)
        {
            return false;
        }
        return LikeMatch(t.bstrVal.str(), text);
    }
    // A date field against a date (or a text that reads as one).
    if (v.vt == VT_DATE)
    {
        // Starts as the date literal. A text literal that parses replaces it, and a number literal
        // is taken as a serial date. A text that is no date is compared with the field's ISO text
        // instead.
        DATE dt = date;
        if (literal == LiteralKind::Text && !ParseIsoDateText(text.c_str(), dt))
            return Holds(op, CompareNoCase(FormatIsoDateText(v.date).str(), text));
        if (literal == LiteralKind::Number) dt = number;
        return Holds(op, Sign(v.date, dt));
    }
    if (IsNumericType(v.vt))
    {
        const double d = static_cast<double>(v);
        if (literal == LiteralKind::Number) return Holds(op, Sign(d, number));
        // A text literal against a number field is tried as a number first, so '12' compares by
        // value, while 'abc' falls back to comparing texts.
        _variant_t lit{CString(text)};
        try
        {
            lit.ChangeType(VT_R8);
            return Holds(op, Sign(d, lit.dblVal));
        }
        catch (const _com_error&)
        {
            return Holds(op, CompareNoCase(static_cast<CString>(v).str(), text));
        }
    }
    if (v.vt == VT_BSTR)
    {
        if (literal == LiteralKind::Date)
        {
            DATE dt = 0;
            if (ParseIsoDateText(v.bstrVal, dt)) return Holds(op, Sign(dt, date));
        }
        // Number literals reach this point with their written text, so a text field holding "7.0"
        // does not equal 7. A date literal does so only when the field's text is no date.
        return Holds(op, CompareNoCase(v.bstrVal.str(), text));
    }
    return false;
}

namespace
{
// Recursive descent over the tokens, with m_pos at the next unread one. Each grammar method leaves
// m_pos just behind what it read, and a failure throws, so nothing is rewound.
class Parser
{
public:
    Parser(const CString& str, const Fields& fields)
        : m_str(str), m_tokens(TokenizeSql(m_str.str())), m_fields(fields)
    {
        // Without the blank tokens, Peek always shows the next meaningful one.
        std::vector<SqlToken> solid;
        for (const SqlToken& t : m_tokens)
            if (!t.IsBlank()) solid.push_back(t);
        m_tokens.swap(solid);
    }

    std::unique_ptr<RowCriteria::Node> Parse()
    {
        if (m_tokens.empty()) Fail("the criterion is empty");
        auto node = Or();
        if (m_pos < m_tokens.size()) Fail("unexpected text");
        return node;
    }

private:
    using NodePtr = std::unique_ptr<RowCriteria::Node>;

    [[noreturn]] void Fail(const char* what) const
    {
        // At the end of the text there is no token to point at, so the position is one past the
        // last character: "A = " reports position 5.
        size_t offset = m_str.GetLength();
        if (m_pos < m_tokens.size())
            offset = static_cast<size_t>(m_tokens[m_pos].text.data() - m_str.GetString());
        CString str;
        str.Format("Invalid criterion \"%s\": %s at position %d.", m_str, what,
                   static_cast<int>(offset) + 1);
        throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused, str);
    }

    // Null at the end of the text. The pointer stays valid while m_pos moves, because the token
    // list is not changed after construction.
    const SqlToken* Peek() const { return m_pos < m_tokens.size() ? &m_tokens[m_pos] : nullptr; }

    // One operand, or the run of operands joined by the operator.
    NodePtr Run(RowCriteria::Node::Kind kind, const char* pszOperator, NodePtr (Parser::*operand)())
    {
        // A lone operand is returned without a wrapping node. A AND B AND C becomes one And node
        // with three operands.
        NodePtr first = (this->*operand)();
        if (!Peek() || !Peek()->IsWord(pszOperator)) return first;
        auto node = std::make_unique<RowCriteria::Node>();
        node->kind = kind;
        node->operands.push_back(std::move(first));
        while (Peek() && Peek()->IsWord(pszOperator))
        {
            ++m_pos;
            node->operands.push_back((this->*operand)());
        }
        return node;
    }

    // The operands of OR are whole AND runs, so AND binds tighter: A OR B AND C reads as A OR (B
    // AND C).
    NodePtr Or() { return Run(RowCriteria::Node::Kind::Or, "OR", &Parser::And); }
    NodePtr And() { return Run(RowCriteria::Node::Kind::And, "AND", &Parser::Factor); }

    NodePtr Factor()
    {
        const SqlToken* t = Peek();
        if (t && t->IsPunct('('))
        {
            // Parsing and evaluating recurse once per level.
            if (++m_nDepth > kMaxCriteriaDepth) Fail("the parentheses are nested too deeply");
            ++m_pos;
            NodePtr node = Or();
            if (!Peek() || !Peek()->IsPunct(')')) Fail("a closing parenthesis is missing");
            ++m_pos;
            // Only open parentheses count, so (A) OR (B) never gets deeper than one level.
            --m_nDepth;
            return node;
        }
        return Clause();
    }

    // Cuts the delimiters off a quoted name: [Order Date] gives Order Date.
    static std::string NameOf(const SqlToken& t)
    {
        if (t.kind == SqlTokenKind::QuotedName)
            return std::string(t.text.substr(1, t.text.size() - 2));
        return std::string(t.text);
    }

    long Field()
    {
        const SqlToken* t = Peek();
        if (!t || (t->kind != SqlTokenKind::Word && t->kind != SqlTokenKind::QuotedName))
            Fail("a field name is expected");
        std::string name = NameOf(*t);
        ++m_pos;
        std::string column = name;
        if (Peek() && Peek()->IsPunct('.'))
        {
            ++m_pos;
            const SqlToken* c = Peek();
            if (!c || (c->kind != SqlTokenKind::Word && c->kind != SqlTokenKind::QuotedName))
                Fail("a field name is expected after the table name");
            column = NameOf(*c);
            name += "." + column;
            ++m_pos;
        }
        // The dotted name is tried whole first, since a recordset may hold a field under that
        // name, then the column part alone.
        long index = m_fields.Find(name.c_str());
        if (index < 0 && column != name) index = m_fields.Find(column.c_str());
        if (index < 0)
        {
            // Steps back onto the last part of the name, so the error points there and not at the
            // token behind it.
            --m_pos;
            Fail(("the recordset has no field '" + name + "'").c_str());
        }
        return index;
    }

    // Tokens are compared whole, so <= and <> must arrive as single tokens.
    Op Operator()
    {
        const SqlToken* t = Peek();
        if (!t) Fail("an operator is expected");
        Op op;
        if (t->IsWord("LIKE"))
            op = Op::Like;
        else if (t->text == "=")
            op = Op::Eq;
        else if (t->text == "<>" || t->text == "!=")
            op = Op::Ne;
        else if (t->text == "<")
            op = Op::Lt;
        else if (t->text == ">")
            op = Op::Gt;
        else if (t->text == "<=")
            op = Op::Le;
        else if (t->text == ">=")
            op = Op::Ge;
        else
            Fail("an operator (= <> < > <= >= LIKE) is expected");
        ++m_pos;
        return op;
    }

    NodePtr Clause()
    {
        auto node = std::make_unique<RowCriteria::Node>();
        node->column = Field();
        node->op = Operator();
        const SqlToken* t = Peek();
        bool negative = false;
        if (t && (t->IsPunct('-') || t->IsPunct('+')))
        {
            // The sign is a token of its own and is accepted only before a number.
            negative = t->IsPunct('-');
            ++m_pos;
            t = Peek();
            if (!t || t->kind != SqlTokenKind::Number) Fail("a number is expected after the sign");
        }
        if (!t) Fail("a value is expected");
        switch (t->kind)
        {
        case SqlTokenKind::String:
        {
            // A lone quote is both the first and the last character, hence the length test as
            // well.
            if (t->text.size() < 2 || t->text.back() != '\'') Fail("a text value is not closed");
            std::string s;
            const std::string_view body = t->text.substr(1, t->text.size() - 2);
            for (size_t i = 0; i < body.size(); ++i)
            {
                s.push_back(body[i]);
                // Skips the second quote of a doubled pair: 'O''Brien' is stored as O'Brien.
                if (body[i] == '\'' && i + 1 < body.size() && body[i + 1] == '\'') ++i;
            }
            node->literal = LiteralKind::Text;
            node->text = s;
            break;
        }
        case SqlTokenKind::DateLiteral:
        {
            const std::string inner(t->text.substr(1, t->text.size() - 2));
            if (!ParseIsoDateText(inner.c_str(), node->date))
                Fail("the date is not a valid YYYY-MM-DD date");
            node->literal = LiteralKind::Date;
            break;
        }
        case SqlTokenKind::Number:
        {
            _variant_t v(CString(std::string(t->text)));
            try
            {
                v.ChangeType(VT_R8);
            }
            catch (const _com_error&)
            {
                Fail("the number is malformed");
            }
            node->literal = LiteralKind::Number;
            node->number = negative ? -v.dblVal : v.dblVal;
            // The written form is kept for comparisons with text fields. -5 gives the text "-5",
            // while the plus of +5 is dropped.
            node->text = std::string(t->text);
            if (negative) node->text.insert(node->text.begin(), '-');
            break;
        }
        default:
            if (t->IsWord("NULL"))
            {
                node->literal = LiteralKind::Null;
                break;
            }
            Fail("a value ('text', #date#, a number or NULL) is expected");
        }
        if (node->op == Op::Like && node->literal != LiteralKind::Text)
            Fail("LIKE needs a text pattern");
        if (node->literal == LiteralKind::Null && node->op != Op::Eq && node->op != Op::Ne)
            Fail("NULL can only be compared with = or <>");
        // Moves on only after the checks above, so their errors point at the value.
        ++m_pos;
        return node;
    }

    // Must stay declared before m_tokens: the tokens are views into this text, and members are
    // initialized in the order of declaration.
    CString m_str;
    std::vector<SqlToken> m_tokens;
    const Fields& m_fields;
    size_t m_pos = 0;
    int m_nDepth = 0; // parentheses open at the current token
};
} // namespace

// The tree keeps column indexes, not names, so the rows tested later must have the column order of
// these fields.
RowCriteria::RowCriteria(const CString& strCriteria, const Fields& fields)
{
    Parser parser(strCriteria, fields);
    m_pRoot = parser.Parse();
}

// Defaulted here, where Node is complete, because unique_ptr needs the full type to delete it.
RowCriteria::~RowCriteria() = default;
RowCriteria::RowCriteria(RowCriteria&&) noexcept = default;
RowCriteria& RowCriteria::operator=(RowCriteria&&) noexcept = default;

// Needs the root, so a criterion that was moved from must not be asked.
bool RowCriteria::Matches(const RowStore& rows, size_t nRow) const
{
    return m_pRoot->Evaluate(rows, nRow);
}
