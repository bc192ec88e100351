/*
 * Runs tables of texts through the number helpers and compares what comes back. The formatters
 * rewrite the CString they are given, so each case starts from its own copy. They differ at a
 * comma: FormatDecimalText and FormatMoneyText stop reading there, while FormatNumberText reads
 * through it. ReadNumberText is the strict one: it reports refusal by its result and hands the
 * value out through a reference.
 */
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{

// Shared by two tests in which keep acts differently: for FormatDecimalText it keeps the trailing
// zero ("1,234.40" against "1,234.4"), for FormatNumberText it shows when decimals is -1.
struct DecimalCase
{
    const char* input;
    int decimals;
    BOOL keep;
    const char* expected;
};

} // namespace

TEST(NumberText, FormatDecimalText)
{
    const DecimalCase cases[] = {
        {"1234.4", 2, FALSE, "1,234.4"},
        {"1234.4", 2, TRUE, "1,234.40"},
        {"1234.4", 0, FALSE, "1,234.00"}, // written without decimals, then with two
        {"1234.5", 1, TRUE, "1,234.50"},
        {"1234.45", 3, FALSE, "1,234.45"},
        {"-1234567.891", 2, FALSE, "-1,234,567.89"},
        {"-123.5", 2, FALSE, "-123.5"}, // no ',' behind a leading '-'
        {"100", 2, FALSE, "100"},
        {"abc", 2, FALSE, "0"},
        {"1,234.5", 2, FALSE, "1"}, // read up to the first ','
    };
    for (const DecimalCase& c : cases)
    {
        CString s = c.input;
        FormatDecimalText(s, c.decimals, c.keep);
        EXPECT_EQ(s, c.expected) << c.input << " " << c.decimals << " " << c.keep;
    }
}

TEST(NumberText, FormatMoneyText)
{
    // The sign and the grouping have to be settled after rounding to two decimals: 999.999 becomes
    // 1000.00 and only then needs a comma, and -0.004 loses its '-' because what is left is zero.
    const char* cases[][2] = {
        {"-1234567", "-1,234,567.00"},
        {".5", "0.50"},
        {"123456789.12", "123,456,789.12"}, // double precision keeps every digit
        {"999.999", "1,000.00"},
        {"12,345.67", "12.00"},
        {"", "0.00"},
        {"-0", "0.00"},      // a negative zero (a return's 0 times -1) shows no sign
        {"-0.004", "0.00"},  // nor does a value that rounds to zero
        {"-0.005", "-0.01"}, // which this one does not
    };
    for (const auto& c : cases)
    {
        CString s = c[0];
        FormatMoneyText(s);
        EXPECT_EQ(s, c[1]) << c[0];
    }
}

TEST(NumberText, FormatNumberText)
{
    // With -1 decimals the typed decimals stay as they are, so "1,234" gains no point; adding keep
    // gives six decimals instead. A count of 0 or more is applied in full, zeros included, even
    // when keep is FALSE.
    const DecimalCase cases[] = {
        {"1,234.5", 3, FALSE, "1,234.500"},    {"1,234.5", -1, FALSE, "1,234.5"},
        {"1,234.5", -1, TRUE, "1,234.500000"}, {"1,234", -1, FALSE, "1,234"},
        {"1234567.5", 0, FALSE, "1,234,568"},  {"-1000", 2, FALSE, "-1,000.00"},
        {"-0.0001", 2, TRUE, "0.00"},
    };
    for (const DecimalCase& c : cases)
    {
        CString s = c.input;
        FormatNumberText(s, c.decimals, c.keep);
        EXPECT_EQ(s, c.expected) << c.input << " " << c.decimals << " " << c.keep;
    }
}

TEST(NumberText, IgnoresTheUserLocale)
{
    // setlocale returns null for a locale that is not installed, so the loop ends at the first one
    // it can switch to. Both write the decimal sign as a comma, under which a locale-aware read of
    // "2,5" would give 2.5 and not the expected 2.00.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    CString s = "1234.5";
    FormatNumberText(s, 2, FALSE);
    EXPECT_EQ(s, "1,234.50");
    s = "2,5";
    FormatMoneyText(s);
    EXPECT_EQ(s, "2.00");
    // The locale belongs to the whole process, so it goes back to "C" for the tests that run
    // later.
    std::setlocale(LC_ALL, "C");
}

TEST(NumberText, RemoveCommasAndIntToString)
{
    CString s = "1,234,567.5";
    RemoveCommas(s);
    EXPECT_EQ(s, "1234567.5");
    EXPECT_EQ(IntToString(-42), "-42");
    // The smallest 32-bit signed value has no positive counterpart in 32 bits, so a conversion
    // that negates first in that width would overflow here.
    EXPECT_EQ(LongToString(-2147483648L), "-2147483648");
}

// What a number cell takes from typed text: a ',' only between groups of
// three digits before the point, one sign; every other text is refused.
TEST(NumberText, ReadNumberTextTakesOnlyGroupedCommas)
{
    struct ReadCase
    {
        const char* input;
        bool ok;
        double value;
    };
    const ReadCase cases[] = {
        {"15", true, 15},          {" 1.5 ", true, 1.5},       {"-2", true, -2},
        {"+3", true, 3},           {".5", true, 0.5},          {"5.", true, 5},
        {"1,000", true, 1000},     {"12,345.25", true, 12345.25},
        {"-1,234,567.5", true, -1234567.5},                    {"999,999", true, 999999},
        {"1,5", false, 0},         {",5", false, 0},           {"5,", false, 0},
        {"1,00,0", false, 0},      {"1000,000", false, 0},     {"1,0000", false, 0},
        {"1,000.000,5", false, 0}, {"1.5,000", false, 0},      {"-,123", false, 0},
        {"+-5", false, 0},         {"--5", false, 0},          {"-+5", false, 0},
        {"5-", false, 0},          {"1.2.3", false, 0},        {"5o", false, 0},
        {"", false, 0},            {"-", false, 0},            {",", false, 0},
        {"1,,000", false, 0},
    };
    for (const ReadCase& c : cases)
    {
        // No accepted case yields -99, so finding it afterwards proves that a refusal wrote
        // nothing.
        double d = -99;
        EXPECT_EQ(ReadNumberText(c.input, d), c.ok) << c.input;
        if (c.ok)
            EXPECT_DOUBLE_EQ(d, c.value) << c.input;
        else
            EXPECT_EQ(d, -99) << c.input << ": a refused text leaves the value alone";
    }
}
