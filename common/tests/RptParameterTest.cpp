/*
 * Covers the three steps by which "{kind:prompt:name}" tokens in a report's SQL become values.
 * ParseRptParameters lists the tokens, ReplaceRptParameter checks one value against its kind and
 * writes it in, and SubstituteRptParameters puts ready-made values in for several tokens in a
 * single pass. Refusals are seen through CMessageBoxScript, which records the message boxes so
 * that the tests can count and read them.
 */
#include "common/RptParameter.h"

#include "platform/base/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The defaulted comparison lets whole vectors of tokens be compared in one expectation.
struct Token
{
    std::string kind, prompt, name;
    bool operator==(const Token&) const = default;
};

// Gathers the three parallel output arrays into one list. Only kinds starts with an old entry: if
// the parser did not clear it, kinds would be longer than the other two and every index would be
// off by one.
std::vector<Token> Parse(const char* text)
{
    CStringArray kinds, prompts, names;
    kinds.Add("stale");
    ParseRptParameters(text, kinds, prompts, names);
    std::vector<Token> tokens;
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
        tokens.push_back({kinds[i].str(), prompts[i].str(), names[i].str()});
    return tokens;
}

} // namespace

TEST(RptParameter, ParseListsWellFormedTokensInOrder)
{
    // The kind ends at the first colon and the name starts after the last, so a prompt may hold
    // colons itself: "{str:Customer: code:c1}" gives the prompt "Customer: code". Tokens with
    // fewer than two colons or with an empty part are passed over. A repeated token is listed each
    // time it occurs, so a caller that asks once per parameter has to drop the repeats.
    EXPECT_EQ(Parse("SELECT * FROM Sale WHERE SaleDate>={date:From day:d1} AND "
                    "CustCode={str:Customer: code:c1} AND a={x} AND b={k:p} AND c={:p:n} "
                    "AND d={k::n} AND e={k:p:} AND f={} AND SaleDate<={date:From day:d1}"),
              (std::vector<Token>{{"date", "From day", "d1"},
                                  {"str", "Customer: code", "c1"},
                                  {"date", "From day", "d1"}}));
    // A '{' without a later '}' ends the scan.
    EXPECT_EQ(Parse("{year:Year:y} {str:Name:n"), (std::vector<Token>{{"year", "Year", "y"}}));
    EXPECT_EQ(Parse("no tokens"), std::vector<Token>{});
}

TEST(RptParameter, ReplaceFormatsByKind)
{
    CMessageBoxScript script;
    struct
    {
        const char* kind;
        const char* value;
        const char* expected;
    } cases[] = {
        {"date", "2007-04-16", "a='2007-04-16' b='2007-04-16'"},
        {"yearmonthend", "2007-4-30", "a='2007-04-30' b='2007-04-30'"},
        {"yearbegin", "2007-01-01 00:00:00", "a='2007-01-01' b='2007-01-01'"},
        {"str", "O'Brien", "a='O''Brien' b='O''Brien'"},
        {"str", "", "a='' b=''"},
        {"yearmonth", "200704", "a=200704 b=200704"},
        {"year", "-12.5", "a=-12.5 b=-12.5"},
    };
    for (const auto& c : cases)
    {
        // The token stands twice because one call has to replace each occurrence. The kind is
        // passed separately and is not read from the token, whose own kind here is just "K". Date
        // kinds come out as quoted, zero-padded dates, "str" is quoted with inner quotes doubled,
        // and the number kinds go in bare.
        CString text = "a={K:P:N} b={K:P:N}";
        EXPECT_TRUE(ReplaceRptParameter(text, "{K:P:N}", c.kind, c.value)) << c.kind;
        EXPECT_EQ(text, c.expected) << c.kind << " " << c.value;
    }
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(RptParameter, RefusedValuesLeaveTheTextAndSaySo)
{
    // A number goes into the statement without quotes, so the check has to refuse anything behind
    // the digits, as in "200704 OR 1=1". Dates are checked against the calendar too: month 13 is
    // refused.
    struct
    {
        const char* kind;
        const char* value;
        const char* message;
    } cases[] = {
        {"date", "yesterday", "Invalid date: yesterday"},
        {"date", "", "Invalid date: "},
        {"yearend", "2007-13-01", "Invalid date: 2007-13-01"},
        {"date", "2007-04-16' OR '1'='1", "Invalid date: 2007-04-16' OR '1'='1"},
        {"yearmonth", "200704 OR 1=1", "Invalid number: 200704 OR 1=1"},
        {"other", "", "Invalid number: "},
        // Kinds compare case-sensitively: "Date" is a verbatim kind.
        {"Date", "2007-04-16", "Invalid number: 2007-04-16"},
    };
    for (const auto& c : cases)
    {
        // A fresh script for each case, so that the count of 1 below stands for this refusal
        // alone.
        CMessageBoxScript script;
        CString text = "SELECT * FROM t WHERE x={K:P:N}";
        EXPECT_FALSE(ReplaceRptParameter(text, "{K:P:N}", c.kind, c.value)) << c.kind;
        EXPECT_EQ(text, "SELECT * FROM t WHERE x={K:P:N}");
        ASSERT_EQ(script.GetCount(), 1) << c.kind << " " << c.value;
        EXPECT_EQ(script.GetLast().strText, c.message);
        EXPECT_EQ(script.GetLast().GetIcon(), MB_ICONEXCLAMATION);
    }
}

TEST(RptParameter, SubstitutionIsOnePassOverTheDesignedText)
{
    // A value holding a token's text, or a token's text next to a quote,
    // stays inside its own value.
    const CString strText = "a={str:A:a} b={str:B:b} a2={str:A:a} {x}";
    // The value for A contains B's token text, which must stay as it is: the scan goes on behind
    // an inserted value and does not read it again. When a token is given twice the first value is
    // used, and a token without a value, such as {x}, stays in the text.
    EXPECT_EQ(SubstituteRptParameters(strText, {{"{str:A:a}", "'{str:B:b}'"},
                                                {"{str:B:b}", "'' OR 1=1 --'"},
                                                {"{str:A:a}", "'ignored: first counts'"}}),
              "a='{str:B:b}' b='' OR 1=1 --' a2='{str:B:b}' {x}");
    EXPECT_EQ(SubstituteRptParameters(strText, {}), strText);
    // The outer '{' starts no known token, so it is copied and the scan resumes one character
    // further on, where the real token begins.
    EXPECT_EQ(SubstituteRptParameters("{{str:A:a}}", {{"{str:A:a}", "1"}}), "{1}");
}
