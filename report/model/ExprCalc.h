// CExprCalc: the value of a report formula, the four arithmetic operators
// and parentheses over numbers and columns of the current row ("[name]" or
// "{name}"). The formula is tokenized when the object is built, checked for
// syntax and then evaluated by operator precedence.
//
// The formula text ends with the end mark "#". Limits: the text with its end
// mark is at most kMaxFormulaBytes bytes, it yields at most kMaxTokens tokens
// (the end mark and the 0 inserted for every unary minus count) and no token
// reaches kMaxTokenBytes bytes. A formula past a limit is refused: Calculate
// returns false.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <vector>

class CExprCalc
{
public:
    static constexpr int kMaxFormulaBytes = 100;
    static constexpr int kMaxTokens = 100;
    static constexpr int kMaxTokenBytes = 100;

    // Gives the current row's value of a column as text (errors reported
    // by the reader, an unreadable value as an empty text).
    using ColumnReader = std::function<CString(const CString& strColumn)>;

    // dInitial is the result until a calculation succeeds; readColumn may be
    // empty (every column then counts as 0); pszFormula is the formula with
    // its end mark, for example "[Qty]*[Price]#".
    CExprCalc(double dInitial, ColumnReader readColumn, const char* pszFormula);

    // Checks the syntax and evaluates; true stores the value as the result.
    // False for a token that cannot be read, a failed check, a formula past
    // the limits or an evaluation that does not close.
    bool Calculate();
    double GetResult() const { return m_dResult; }

private:
    enum TokenKind
    {
        kInteger = 0,
        kDecimal = 1,
        kOperator = 2,  // an operator, a bracket or the end mark
        kBraceName = 3, // a column written {name}
        kSquareName = 4 // a column written [name]
    };

    struct Token
    {
        CString strText;
        TokenKind nKind;
    };

    bool Tokenize(const char* pszFormula);
    bool AddToken(CString strText, TokenKind nKind);

    bool CheckSyntax();
    bool CheckPrimary(size_t& nPos) const;
    bool CheckTail(size_t& nPos) const;

    bool Evaluate(double& dValue) const;
    double OperandValue(const Token& token) const;

    std::vector<Token> m_Tokens;
    bool m_bTokensValid = false;
    double m_dResult;
    ColumnReader m_readColumn;
};
