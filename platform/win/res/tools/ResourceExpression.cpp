// Walking tokens and evaluating number expressions over the constants.
#include "platform/win/res/tools/ResourceScript.h"

#include <algorithm>
#include <cstring>

namespace rc
{

// Evaluates 32-bit unsigned expressions by recursive descent over a token list. Each precedence
// level is a method that calls the next tighter one, from Or down to Unary, and a name leads
// through Constant to a nested stream over its definition. Two results travel beside the value:
// isLong, set once a long number is met, and notMask, which gathers the bits named by NOT. The
// constructor appends an End token with the last token's line, so reading past the end stays valid
// and errors there have a line.
TokenStream::TokenStream(std::string file, std::vector<Token> tokens, Defines& defines)
    : m_file(std::move(file)), m_tokens(std::move(tokens)), m_defines(defines)
{
    Token end;
    end.kind = TokenKind::End;
    end.line = m_tokens.empty() ? 1 : m_tokens.back().line;
    m_tokens.push_back(end);
}

const Token& TokenStream::Peek(size_t ahead) const
{
    return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)];
}

Token TokenStream::Next()
{
    Token t = Peek();
    // The position never passes the End token, so further calls keep returning it.
    if (m_pos + 1 < m_tokens.size()) ++m_pos;
    return t;
}

bool TokenStream::Accept(const char* text)
{
    const Token& t = Peek();
    // Strings are left out, so a quoted "|" is not taken for the operator.
    if ((t.kind == TokenKind::Punct || t.kind == TokenKind::Name) && t.text == text)
    {
        Next();
        return true;
    }
    return false;
}

void TokenStream::Expect(const char* text)
{
    if (!Accept(text))
    {
        const Token& t = Peek();
        Fail(std::string("expected '") + text + "'" +
             (t.kind == TokenKind::End ? " before the end of the file"
                                       : " before \"" + t.text + "\""));
    }
}

std::string TokenStream::ExpectString()
{
    if (Peek().kind != TokenKind::String) Fail("expected a \"string\"");
    return Next().text;
}

void TokenStream::Fail(const std::string& text) const
{
    FailAt(Line(), text);
}

// Always throws, which is why Unary can end on it without returning a value.
void TokenStream::FailAt(int line, const std::string& text) const
{
    throw ScriptError(m_file, line, text);
}

std::uint32_t TokenStream::Expression(bool* isLong, std::uint32_t* notMask)
{
    bool bLong = false;
    const std::uint32_t v = Or(bLong, notMask);
    if (isLong) *isLong = bLong;
    return v;
}

// The loosest level, so 1 | 6 & 3 takes 6 & 3 = 2 first and gives 3.
std::uint32_t TokenStream::Or(bool& isLong, std::uint32_t* notMask)
{
    std::uint32_t v = Xor(isLong, notMask);
    while (Accept("|"))
        v |= Xor(isLong, notMask);
    return v;
}

std::uint32_t TokenStream::Xor(bool& isLong, std::uint32_t* notMask)
{
    std::uint32_t v = And(isLong, notMask);
    while (Accept("^"))
        v ^= And(isLong, notMask);
    return v;
}

std::uint32_t TokenStream::And(bool& isLong, std::uint32_t* notMask)
{
    std::uint32_t v = Shift(isLong, notMask);
    while (Accept("&"))
        v &= Shift(isLong, notMask);
    return v;
}

std::uint32_t TokenStream::Shift(bool& isLong, std::uint32_t* notMask)
{
    std::uint32_t v = Sum(isLong, notMask);
    for (;;)
    {
        // Shifting a 32-bit value by 32 or more is undefined in C++, so the count is cut to 0 to
        // 31: 1 << 33 gives 2.
        if (Accept("<<"))
            v <<= (Sum(isLong, notMask) & 31);
        else if (Accept(">>"))
            v >>= (Sum(isLong, notMask) & 31);
        else
            return v;
    }
}

std::uint32_t TokenStream::Sum(bool& isLong, std::uint32_t* notMask)
{
    std::uint32_t v = Product(isLong, notMask);
    for (;;)
    {
        if (Accept("+"))
            v += Product(isLong, notMask);
        else if (Accept("-"))
            v -= Product(isLong, notMask);
        else
            return v;
    }
}

std::uint32_t TokenStream::Product(bool& isLong, std::uint32_t* notMask)
{
    std::uint32_t v = Unary(isLong, notMask);
    for (;;)
    {
        // The slash is peeked at instead of accepted because its line is needed for the division
        // error.
        if (Accept("*"))
            v *= Unary(isLong, notMask);
        else if (Peek().kind == TokenKind::Punct && Peek().text == "/")
        {
            const int line = Next().line;
            const std::uint32_t d = Unary(isLong, notMask);
            if (d == 0) FailAt(line, "division by zero");
            v /= d;
        }
        else
            return v;
    }
}

std::uint32_t TokenStream::Unary(bool& isLong, std::uint32_t* notMask)
{
    if (Accept("~")) return ~Unary(isLong, notMask);
    if (Accept("-")) return 0u - Unary(isLong, notMask);
    if (Accept("+")) return Unary(isLong, notMask);
    // Adds nothing to the value and records its operand in the mask: NOT 1 | 2 gives 2 with mask
    // 1, as NOT takes a single operand. Passing nullptr on refuses a NOT inside a NOT.
    if (Peek().kind == TokenKind::Name && Peek().text == "NOT")
    {
        if (!notMask) Fail("NOT is only allowed in a style");
        Next();
        *notMask |= Unary(isLong, nullptr);
        return 0;
    }
    if (Accept("("))
    {
        const std::uint32_t v = Or(isLong, notMask);
        Expect(")");
        return v;
    }
    const Token t = Next();
    if (t.kind == TokenKind::Number)
    {
        isLong = isLong || t.isLong;
        return t.value;
    }
    if (t.kind == TokenKind::Name) return Constant(t, isLong);
    if (t.kind == TokenKind::End) FailAt(t.line, "expected a number before the end of the file");
    FailAt(t.line, "expected a number, found \"" + t.text + "\"");
}

std::uint32_t TokenStream::Constant(const Token& name, bool& isLong)
{
    const Define* pDefine = m_defines.Find(name.text);
    if (!pDefine) FailAt(name.line, "unknown name " + name.text);
    // The list holds the names now being expanded, so A through B back to A stops here instead of
    // recursing without end. A + A is fine, since only the inner stream's copy grows.
    if (std::find(m_evaluating.begin(), m_evaluating.end(), name.text) != m_evaluating.end())
        FailAt(name.line, name.text + " is defined through itself");
    const std::string where = pDefine->file + ":" + std::to_string(pDefine->line);
    try
    {
        TokenStream inner(pDefine->file,
                          Tokenize(pDefine->file, pDefine->text, m_defines, false, pDefine->line),
                          m_defines);
        inner.m_evaluating = m_evaluating;
        inner.m_evaluating.push_back(name.text);
        if (inner.AtEnd()) FailAt(name.line, name.text + " (" + where + ") has no value");
        bool bLong = false;
        // The definition is evaluated as a whole, not pasted in as C would do: with A defined as 1
        // + 2, A * 3 is 9, not 7. NOT is refused here even when the use is in a style.
        const std::uint32_t v = inner.Or(bLong, nullptr);
        if (!inner.AtEnd()) inner.Fail("unexpected \"" + inner.Peek().text + "\"");
        isLong = isLong || bLong;
        return v;
    }
    catch (const ScriptError& e)
    {
        // Name the use and the definition; the inner text says what is wrong.
        const char* pszInner = std::strstr(e.what(), ": error: ");
        // Skips the 9 characters of ": error: " and the inner position before them. A chain of
        // constants is wrapped once per level, so the message names each step.
        FailAt(name.line, name.text + " (" + where +
                              ") is not a number: " + (pszInner ? pszInner + 9 : e.what()));
    }
}

} // namespace rc
