// The formula evaluator: precedence, unary minus, columns, syntax errors
// and the limits that keep a formula inside its buffers.
#include "report/model/ExprCalc.h"
#include "testing/FuzzSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

// The formula fuzz target's body (fuzz/FormulaFuzz.cpp, built into these
// tests too).
void FuzzFormula(const uint8_t* pData, size_t nSize);

namespace
{
// Columns of a current row, read as text.
CExprCalc::ColumnReader Row(std::map<std::string, std::string> values)
{
    return [values](const CString& strColumn)
    {
        auto it = values.find(strColumn.str());
        return it == values.end() ? CString() : CString(it->second);
    };
}
} // namespace

TEST(ExprCalc, EvaluatesFormulas)
{
    struct Case
    {
        const char* pszFormula;
        double dExpected;
    };
    const Case cases[] = {
        {"2+3*4#", 14},
        {"(2+3)*4#", 20},
        {"-5*2#", -10},
        {"2*(-3)#", -6},
        {"10/4#", 2.5},
        {"1.5 + 1.25#", 2.75},
        {" 8 - 2 - 1 #", 5},
        {"2*3-4/2#", 4},
        {"((7))#", 7},
        {"[Qty]*[Price]#", 12.5},
        {"{Qty}*{Price}#", 12.5},
        {"[Qty]+{Missing}#", 5},
        {"[Text]+1#", 1},
        {"[Padded]*2#", 6},
        // Integers beyond single precision keep their last digits.
        {"16777217+0#", 16777217},
        {"123456789.25*1#", 123456789.25},
    };
    for (const Case& c : cases)
    {
        CExprCalc calc(0, Row({{"Qty", "5"}, {"Price", "2.5"}, {"Text", "abc"}, {"Padded", " 3x"}}),
                       c.pszFormula);
        ASSERT_TRUE(calc.Calculate()) << c.pszFormula;
        EXPECT_DOUBLE_EQ(calc.GetResult(), c.dExpected) << c.pszFormula;
    }
}

TEST(ExprCalc, RefusesBadFormulasAndKeepsTheInitialResult)
{
    const char* const formulas[] = {
        "#",     // only the end mark
        "2*-3#", // a minus that is not unary after an operator
        "2+#",   "(2+3#", "2+3)#", "()#",
        "1.#", // a point without digits
        ".5#",
        "2 3#", // a blank ends a number
        "2#3#",
        "[Qty#", // unclosed column name
        "2+a#",
        "2+3", // no end mark
        "",
    };
    for (const char* pszFormula : formulas)
    {
        CExprCalc calc(7.5, Row({{"Qty", "5"}}), pszFormula);
        EXPECT_FALSE(calc.Calculate()) << pszFormula;
        EXPECT_EQ(calc.GetResult(), 7.5) << pszFormula;
    }
    CExprCalc none(1, Row({}), nullptr);
    EXPECT_FALSE(none.Calculate());
}

TEST(ExprCalc, ColumnsCountAsZeroWithoutARow)
{
    CExprCalc calc(0, nullptr, "[Qty]+2#");
    ASSERT_TRUE(calc.Calculate());
    EXPECT_EQ(calc.GetResult(), 2);
}

TEST(ExprCalc, DivisionByZeroGivesInfinity)
{
    CExprCalc calc(0, nullptr, "1/0#");
    ASSERT_TRUE(calc.Calculate());
    EXPECT_TRUE(std::isinf(calc.GetResult()));
}

TEST(ExprCalc, FormulasPastTheLimitsAreRefused)
{
    // 100 bytes with the end mark is the longest formula.
    std::string strLongest = "1+" + std::string(96, ' ') + "1#";
    ASSERT_EQ(strLongest.size(), 100u);
    EXPECT_TRUE(CExprCalc(0, nullptr, strLongest.c_str()).Calculate());
    std::string strTooLong = " " + strLongest;
    EXPECT_FALSE(CExprCalc(0, nullptr, strTooLong.c_str()).Calculate());

    // 100 tokens at most; every unary minus adds a 0. "(-" n times, 1 and
    // n ")" make 4n + 2 tokens in 3n + 2 bytes.
    auto negations = [](int n)
    {
        std::string str;
        for (int i = 0; i < n; ++i)
            str += "(-";
        return str + "1" + std::string(static_cast<size_t>(n), ')') + "#";
    };
    CExprCalc calc24(0, nullptr, negations(24).c_str()); // 98 tokens
    ASSERT_TRUE(calc24.Calculate());
    EXPECT_EQ(calc24.GetResult(), 1);
    EXPECT_FALSE(CExprCalc(0, nullptr, negations(25).c_str()).Calculate()); // 102 tokens

    // The longest token fills the formula: 99 digits and the end mark.
    EXPECT_TRUE(CExprCalc(0, nullptr, (std::string(99, '9') + "#").c_str()).Calculate());
    EXPECT_FALSE(CExprCalc(0, nullptr, (std::string(100, '9') + "#").c_str()).Calculate());
}

TEST(ExprCalc, SavedFuzzInputsReplayWithoutFault)
{
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_FORMULA_CORPUS_DIR, FuzzFormula), 0u);
}
