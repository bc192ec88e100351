// Amounts, years, months and days in Chinese capital numerals.
#include "report/model/CapitalNumerals.h"
#include "report/model/RptServices.h"
#include "testing/FuzzSupport.h"

#include <gtest/gtest.h>

#include <cctype>

// The capital-numeral fuzz target's body (fuzz/CapitalNumeralsFuzz.cpp,
// built into these tests too).
void FuzzCapitalNumerals(const uint8_t* pData, size_t nSize);

TEST(CapitalNumerals, Amounts)
{
    struct Case
    {
        const char* pszAmount;
        const char* pszCapital;
    };
    const Case cases[] = {
        {"0", "整"},
        {"0.5", "伍角"},
        {"1", "壹元整"},
        {"10.05", "壹拾元零伍分"},
        {"20.5", "贰拾元伍角"},
        {"101", "壹佰零壹元整"},
        {"1010", "壹仟零壹拾元整"},
        {"10001", "壹万零壹元整"},
        {"1001000", "壹佰万零壹仟元整"},
        {"100000000", "壹亿元整"},
        {"123456.78", "壹拾贰万叁仟肆佰伍拾陆元柒角捌分"},
        {"-5", "负伍元整"},
        {"100000", "壹拾万元整"},
        {"1000000000", "壹拾亿元整"},
        {".5", "伍角"},
        {"0.05", "伍分"},
        // Computed in double precision: the cents stay right above 131072.
        {"200000.01", "贰拾万元零壹分"},
        {"987654321.99", "玖亿捌仟柒佰陆拾伍万肆仟叁佰贰拾壹元玖角玖分"},
        // Not a number: 0.00.
        {"abc", "整"},
        {"", "整"},
        {"nan", "整"},
        {"inf", "整"},
        {"0x10", "整"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountToCapital(c.pszAmount), c.pszCapital) << c.pszAmount;
}

// The amount in English words, as a cheque writes it under the English
// interface: the groups of three digits named, the cents as a fraction.
TEST(CapitalNumerals, AmountsInEnglishWords)
{
    struct Case
    {
        const char* pszAmount;
        const char* pszWords;
    };
    const Case cases[] = {
        {"0", "Zero and 00/100"},
        {"0.5", "Zero and 50/100"},
        {"1", "One and 00/100"},
        {"15.07", "Fifteen and 07/100"},
        {"21", "Twenty-one and 00/100"},
        {"100", "One hundred and 00/100"},
        {"101", "One hundred one and 00/100"},
        {"1234.56", "One thousand two hundred thirty-four and 56/100"},
        {"1000000", "One million and 00/100"},
        {"1001000", "One million one thousand and 00/100"},
        {"123456789.99",
         "One hundred twenty-three million four hundred fifty-six thousand seven hundred "
         "eighty-nine and 99/100"},
        {"-5", "Minus five and 00/100"},
        {"200000.01", "Two hundred thousand and 01/100"},
        {"1000000000000", "One trillion and 00/100"},
        // Not a number: 0.00.
        {"abc", "Zero and 00/100"},
        {"", "Zero and 00/100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountToEnglishWords(c.pszAmount), c.pszWords) << c.pszAmount;
    // Up to the decillions the groups are named; past them the integer
    // part stays in figures.
    EXPECT_GT(AmountToEnglishWords("2e34").Find(" decillion "), 0);
    const CString strHuge = AmountToEnglishWords("1e40");
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(strHuge[0]))) << strHuge.GetString();
    EXPECT_EQ(strHuge.Right(11), " and 00/100");
}

TEST(CapitalNumerals, NumbersAndDigits)
{
    struct Case
    {
        int n;
        const char* pszCapital;
    };
    const Case numbers[] = {
        {0, "零"},      {1, "零壹"},    {9, "零玖"},    {10, "零壹拾"}, {11, "壹拾壹"},
        {20, "零贰拾"}, {25, "贰拾伍"}, {30, "零叁拾"}, {31, "叁拾壹"},
    };
    for (const Case& c : numbers)
        EXPECT_EQ(NumberToCapital(c.n), c.pszCapital) << c.n;

    EXPECT_EQ(DigitsToCapital(2008), "贰零零捌");
    EXPECT_EQ(DigitsToCapital(0), "零");
}

namespace
{
CString Bracket(const CString& str)
{
    return CString("<") + str + ">";
}
} // namespace

TEST(CapitalNumerals, EachNumeralAndUnitIsTranslatedOnItsOwn)
{
    RptTextServices previous = SetRptTextServices({Bracket, nullptr});
    EXPECT_EQ(AmountToCapital("10.05"), "<壹><拾><元><零><伍><分>");
    EXPECT_EQ(AmountToCapital("-1"), "<负><壹><元><整>");
    EXPECT_EQ(NumberToCapital(10), "<零><壹><拾>");
    SetRptTextServices(previous);
}

TEST(CapitalNumerals, SavedFuzzInputsReplayWithoutFault)
{
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_NUMERALS_CORPUS_DIR, FuzzCapitalNumerals), 0u);
}
