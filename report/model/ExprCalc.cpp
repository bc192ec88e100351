/*
 * Evaluates a formula in two stages. The constructor splits the text into tokens and remembers
 * whether that worked; Calculate then checks the token order by recursive descent and computes the
 * value with an operator stack and an operand stack. Columns are read through the callback during
 * evaluation, so their values are those of the moment Calculate runs. The stored result changes
 * only when both the check and the evaluation succeed.
 */
#include "report/model/ExprCalc.h"

#include <charconv>
#include <cstring>

namespace
{
// Operator precedence, rows the operator on top of the stack, columns the
// incoming one, both in the order of kOperators: -1 push, 0 pop and
// discard, 1 reduce.
constexpr char kOperators[] = "+-*/()#";
// Equal precedence reduces, which makes operators group from the left: 8-3-2 is (8-3)-2 = 3. The
// row and column order must stay in step with kOperators.
constexpr int kPrecedence[7][7] = {
    {1, 1, -1, -1, -1, 1, 1},   // +
    {1, 1, -1, -1, -1, 1, 1},   // -
    {1, 1, 1, 1, -1, 1, 1},     // *
    {1, 1, 1, 1, -1, 1, 1},     // /
    {-1, -1, -1, -1, -1, 0, 1}, // (
    {1, 1, 1, 1, 1, 1, 1},      // )
    {-1, -1, -1, -1, -1, 1, 0}, // #
};

int OperatorIndex(char c)
{
    const char* p = std::strchr(kOperators, c);
    // strchr also finds the terminating null, so a null character is ruled out separately; it
    // would otherwise get index 7, past the table.
    return p && c ? static_cast<int>(p - kOperators) : -1;
}

bool IsArithmetic(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number a text starts with (after blanks and an optional sign), or 0
// when it does not start with one. Independent of the locale.
double LeadingNumber(const char* psz)
{
    while (*psz == ' ' || *psz == '\t' || *psz == '\n' || *psz == '\r')
        ++psz;
    // from_chars reads a minus itself but does not accept a plus. Text after the number is
    // ignored, so "12.5 kg" counts as 12.5.
    if (*psz == '+') ++psz;
    double dValue = 0;
    auto result = std::from_chars(psz, psz + std::strlen(psz), dValue);
    return result.ec == std::errc() ? dValue : 0;
}
} // namespace

CExprCalc::CExprCalc(double dInitial, ColumnReader readColumn, const char* pszFormula)
    : m_dResult(dInitial), m_readColumn(std::move(readColumn))
{
    // After a failure m_Tokens may still hold the tokens read so far, so the flag has to be tested
    // before they are used.
    m_bTokensValid = pszFormula && Tokenize(pszFormula);
}

bool CExprCalc::AddToken(CString strText, TokenKind nKind)
{
    if (static_cast<int>(m_Tokens.size()) >= kMaxTokens || strText.GetLength() >= kMaxTokenBytes)
        return false;
    m_Tokens.push_back({std::move(strText), nKind});
    return true;
}

bool CExprCalc::Tokenize(const char* pszFormula)
{
    if (std::strlen(pszFormula) > static_cast<size_t>(kMaxFormulaBytes)) return false;
    // The formula is read as if it followed an opening bracket, so a minus
    // at its start is a unary minus.
    char chPrev = '(';
    const char* p = pszFormula;
    while (*p)
    {
        char c = *p;
        // Blanks leave chPrev alone, so "( -5)" still has a unary minus. Other white space is
        // refused.
        if (c == ' ')
        {
            ++p;
            continue;
        }
        // Only a minus at the start or right after "(" is unary: "-2*3#" becomes 0-2*3 = -6. In
        // "2*-3#" it stays a binary operator, which CheckPrimary then refuses.
        if (c == '-' && chPrev == '(')
        {
            // A unary minus becomes 0 - x.
            if (!AddToken("0", kInteger) || !AddToken("-", kOperator)) return false;
            chPrev = c;
            ++p;
        }
        else if (OperatorIndex(c) >= 0)
        {
            if (!AddToken(CString(c), kOperator)) return false;
            chPrev = c;
            ++p;
        }
        else if (IsDigit(c))
        {
            const char* pEnd = p;
            while (IsDigit(*pEnd))
                ++pEnd;
            TokenKind nKind = kInteger;
            if (*pEnd == '.')
            {
                // A point needs digits on both sides: "3." fails here, and ".5" fails because no
                // branch accepts a leading point.
                if (!IsDigit(pEnd[1])) return false;
                ++pEnd;
                while (IsDigit(*pEnd))
                    ++pEnd;
                nKind = kDecimal;
            }
            if (!AddToken(CString(p, static_cast<int>(pEnd - p)), nKind)) return false;
            chPrev = pEnd[-1];
            p = pEnd;
        }
        else if (c == '[' || c == '{')
        {
            char chClose = c == '[' ? ']' : '}';
            // The name runs to the first closing bracket of its own kind, so it may contain
            // blanks, operators and the other kind of bracket.
            const char* pClose = std::strchr(p + 1, chClose);
            if (!pClose) return false;
            if (!AddToken(CString(p + 1, static_cast<int>(pClose - p - 1)),
                          c == '[' ? kSquareName : kBraceName))
                return false;
            chPrev = chClose;
            p = pClose + 1;
        }
        else
            return false;
    }
    return true;
}

bool CExprCalc::CheckSyntax()
{
    if (!m_bTokensValid || m_Tokens.empty()) return false;
    size_t nPos = 0;
    if (!CheckPrimary(nPos)) return false;
    // The whole formula must be one expression followed by the end mark.
    return nPos == m_Tokens.size() - 1;
}

bool CExprCalc::CheckPrimary(size_t& nPos) const
{
    // Running out of tokens is let through here. The position then equals the token count, which
    // the test for ")" or the final comparison in CheckSyntax turns down.
    if (nPos >= m_Tokens.size()) return true;
    const Token& token = m_Tokens[nPos];
    if (token.strText == "(")
    {
        ++nPos;
        if (!CheckPrimary(nPos)) return false;
        if (nPos >= m_Tokens.size() || m_Tokens[nPos].strText != ")") return false;
        ++nPos;
        return CheckTail(nPos);
    }
    if (token.nKind == kOperator) return false;
    ++nPos;
    return CheckTail(nPos);
}

bool CExprCalc::CheckTail(size_t& nPos) const
{
    // Precedence plays no part here; the check only requires an operand or a bracketed expression
    // after each arithmetic operator. Any other token ends the tail and is left to the caller.
    while (nPos < m_Tokens.size() && m_Tokens[nPos].nKind == kOperator &&
           IsArithmetic(m_Tokens[nPos].strText[0]))
    {
        ++nPos;
        if (!CheckPrimary(nPos)) return false;
    }
    return true;
}

double CExprCalc::OperandValue(const Token& token) const
{
    if (token.nKind == kInteger || token.nKind == kDecimal) return LeadingNumber(token.strText);
    // Both bracket styles are read the same way. A column named twice in the formula is read
    // twice.
    if (!m_readColumn) return 0;
    return LeadingNumber(m_readColumn(token.strText));
}

bool CExprCalc::Evaluate(double& dValue) const
{
    // The "#" at the bottom of the stack pairs with the end mark. For "2+3*4#" the "*" is pushed
    // above "+", then "#" reduces 3*4 to 12 and 2+12 to 14 before the two marks meet.
    std::vector<char> operators{'#'};
    std::vector<double> operands;
    size_t i = 0;
    while (i < m_Tokens.size())
    {
        const Token& token = m_Tokens[i];
        if (token.nKind != kOperator)
        {
            operands.push_back(OperandValue(token));
            ++i;
            continue;
        }
        char c = token.strText[0];
        if (c == '#' && operators.back() == '#')
        {
            if (operands.empty()) return false;
            dValue = operands.back();
            return true;
        }
        int nRelation = kPrecedence[OperatorIndex(operators.back())][OperatorIndex(c)];
        if (nRelation < 0)
        {
            operators.push_back(c);
            ++i;
        }
        else if (nRelation == 0)
        {
            // A ")" has met its "(": both vanish and the value between them stays on the operand
            // stack.
            operators.pop_back();
            ++i;
        }
        else
        {
            // A reduction does not advance i, so the same incoming token is compared again with
            // the next operator on the stack.
            char op = operators.back();
            if (operands.size() < 2 || !IsArithmetic(op)) return false;
            // The right operand was pushed last and comes off first, which matters for "-" and
            // "/".
            double b = operands.back();
            operands.pop_back();
            double a = operands.back();
            operands.pop_back();
            operators.pop_back();
            // Division by zero gives the floating-point infinity or NaN.
            operands.push_back(op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b);
        }
        if (operators.empty()) return false;
    }
    return false;
}

bool CExprCalc::Calculate()
{
    double dValue = 0;
    // The syntax check goes first, so a formula it refuses reads no column.
    if (!CheckSyntax() || !Evaluate(dValue)) return false;
    m_dResult = dValue;
    return true;
}
