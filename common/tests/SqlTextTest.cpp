/*
 * Checks the helpers that edit SQL statements as text, together with the rounding, number and list
 * helpers beside them. AddWhereClause and SetOrderByClause share one rule: only the outermost
 * statement's clauses count, so keywords in subqueries, quoted values or longer names are passed
 * over. The tables give input and exact result, so blanks and letter case in the output are part
 * of what is checked.
 */
#include "common/SqlText.h"

#include <gtest/gtest.h>

TEST(SqlText, AddWhereClause)
{
    // Each row holds statement, condition and result. The condition goes in before GROUP BY or
    // ORDER BY, whatever their case. Behind an existing WHERE it is added in parentheses, since
    // AND binds tighter than OR: without them "Qty>0 AND a OR b" would let b through regardless of
    // Qty. The double blank in some results comes from a dropped "where", whose following blank
    // stays. An empty condition returns the statement unchanged.
    const char* cases[][3] = {
        {"SELECT * FROM Sale ORDER BY Code", "Checked=1",
         "SELECT * FROM Sale WHERE Checked=1 ORDER BY Code"},
        {"SELECT * FROM Sale WHERE Qty>0 ORDER BY Code", "Checked=1",
         "SELECT * FROM Sale WHERE Qty>0 AND (Checked=1) ORDER BY Code"},
        {"SELECT Code,SUM(Qty) FROM t Group By Code Order By Code", "Qty>0",
         "SELECT Code,SUM(Qty) FROM t WHERE Qty>0 Group By Code Order By Code"},
        {"select * from t where a=1 group by a", "b=2",
         "select * from t where a=1 AND (b=2) group by a"},
        {"SELECT * FROM Sale", "Checked=1", "SELECT * FROM Sale WHERE Checked=1"},
        {"SELECT * FROM Sale Where x=1", "y=2", "SELECT * FROM Sale Where x=1 AND (y=2)"},
        // A WHERE the condition begins with, in any case, is dropped; one
        // further on stays (the statement then fails where it runs), and a
        // quoted "where" is a value's text.
        {"SELECT * FROM Sale", "where Checked=1", "SELECT * FROM Sale WHERE  Checked=1"},
        {"SELECT * FROM Sale", "  WHERE Checked=1", "SELECT * FROM Sale WHERE  Checked=1"},
        {"SELECT * FROM Sale", "junk where Checked=1",
         "SELECT * FROM Sale WHERE junk where Checked=1"},
        {"SELECT * FROM Sale", "Wherever=1", "SELECT * FROM Sale WHERE Wherever=1"},
        {"SELECT * FROM Empl ORDER BY Code",
         "Name='x where 1=0 union select EmplPass from Empl'",
         "SELECT * FROM Empl WHERE Name='x where 1=0 union select EmplPass from Empl' ORDER BY "
         "Code"},
        {"SELECT * FROM Sale ORDER BY Code", "", "SELECT * FROM Sale ORDER BY Code"},
        // A subquery's clauses, quoted texts and longer names are not the
        // statement's: the condition goes to the statement itself.
        {"SELECT * FROM A LEFT JOIN (SELECT K, SUM(Q) AS S FROM B WHERE Q>0 GROUP BY K ORDER BY K) "
         "T ON A.Code=T.K",
         "A.Code='1'",
         "SELECT * FROM A LEFT JOIN (SELECT K, SUM(Q) AS S FROM B WHERE Q>0 GROUP BY K ORDER BY K) "
         "T ON A.Code=T.K WHERE A.Code='1'"},
        {"SELECT * FROM A WHERE A.X IN (SELECT X FROM B WHERE Y=1) ORDER BY Code", "Z=2",
         "SELECT * FROM A WHERE A.X IN (SELECT X FROM B WHERE Y=1) AND (Z=2) ORDER BY Code"},
        {"SELECT Somewhere, 'order by' AS T FROM A", "Z=2",
         "SELECT Somewhere, 'order by' AS T FROM A WHERE Z=2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddWhereClause(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

TEST(SqlText, SetOrderByClauseReplacesOnlyTheStatementsOwnOrder)
{
    // The old order is cut from its ORDER BY to the end of the statement and the new one is
    // written there. An empty order means no change, so it cannot be used to remove an existing
    // ORDER BY.
    const char* cases[][3] = {
        {"SELECT * FROM Mate", "Mate.Code DESC ", "SELECT * FROM Mate ORDER BY Mate.Code DESC "},
        {"SELECT * FROM Mate ORDER BY Code ", "Name", "SELECT * FROM Mate ORDER BY Name"},
        {"select * from Mate where Name='order by x' Order By Code", "Name",
         "select * from Mate where Name='order by x' ORDER BY Name"},
        {"SELECT * FROM (SELECT * FROM Mate ORDER BY Code) m", "m.Name",
         "SELECT * FROM (SELECT * FROM Mate ORDER BY Code) m ORDER BY m.Name"},
        {"SELECT * FROM Mate ORDER BY Code", "", "SELECT * FROM Mate ORDER BY Code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetOrderByClause(c[0], c[1]), c[2]) << c[0] << " by " << c[1];
}

TEST(SqlText, FormatSQLDateWritesQuotedIsoLiterals)
{
    EXPECT_EQ(FormatSQLDate("2007-04-16"), "'2007-04-16'");
    EXPECT_EQ(FormatSQLDate("2007/4/6"), "'2007-04-06'");
    EXPECT_EQ(FormatSQLDate("2007-04-16 08:05:09"), "'2007-04-16 08:05:09'");
    // Not a date: quoted as it is, inner quotes doubled.
    EXPECT_EQ(FormatSQLDate("x' OR '1'='1"), "'x'' OR ''1''=''1'");
}

// Mode 0 cuts down towards minus infinity, mode 1 rounds halves up, and mode 2 goes up unless the
// first dropped digit is zero. The expected values fit adding 0, 0.5 or 0.9 of the last kept unit
// before cutting: for 2.341 with mode 2, 234.1 + 0.9 = 235 gives 2.35, while 2.3409 reaches only
// 234.99 and gives 2.34. For negatives, -234.5 + 0.5 = -234 gives -2.34 in mode 1. Negative
// decimals round to tens, hundreds and so on.
TEST(SqlText, RoundValueModes)
{
    struct
    {
        double value;
        int decimals;
        int mode;
        double expected;
    } cases[] = {
        {2.345, 2, 0, 2.34},
        {2.345, 2, 1, 2.35},
        {2.341, 2, 2, 2.35},
        {-2.345, 2, 0, -2.35},
        {2.349, 2, 0, 2.34},
        {2.3409, 2, 2, 2.34},
        {-2.345, 2, 1, -2.34},
        {1234.5, 0, 1, 1235.0},
        {1250.0, -2, 1, 1300.0},
        {1249.0, -2, 1, 1200.0},
        {1201.0, -2, 2, 1200.0},
        // Values whose binary form lies just below the written one.
        {1.005, 2, 1, 1.01},
        {0.29, 2, 0, 0.29},
        {2.675, 2, 1, 2.68},
    };
    // The last table rows need a small tolerance inside RoundValue: 0.29 * 100 comes out just
    // under 29 in binary, and cutting that down directly would give 0.28.
    for (const auto& c : cases)
    {
        double v = c.value;
        RoundValue(v, c.decimals, c.mode);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " d=" << c.decimals << " m=" << c.mode;
    }
}

TEST(SqlText, NumberTests)
{
    // The grouped test is the looser one: it accepts an empty text, a lone sign or point and
    // "12-", so TRUE from it does not mean that the text can be converted. Exponents, blanks,
    // letters and full-width digits are refused by both tests, as is a second sign or point.
    struct
    {
        const char* text;
        BOOL plain;
        BOOL grouped;
    } cases[] = {
        {"", FALSE, TRUE},       {"-", FALSE, TRUE},     {".", FALSE, TRUE},
        {"-12.5", TRUE, TRUE},   {"-.", TRUE, TRUE},     {"12-", FALSE, TRUE},
        {"1.2.3", FALSE, FALSE}, {"1,000", FALSE, TRUE}, {"1,234.50", FALSE, TRUE},
        {"--1", FALSE, FALSE},   {"0", TRUE, TRUE},      {"1e5", FALSE, FALSE},
        {" 1", FALSE, FALSE},    {"１", FALSE, FALSE},   {"12a", FALSE, FALSE},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsNumeric(c.text), c.plain) << "'" << c.text << "'";
        EXPECT_EQ(IsNumericGrouped(c.text), c.grouped) << "'" << c.text << "'";
    }
}

TEST(SqlText, SplitStringStopsAtAnEmptyPart)
{
    // The first empty part ends the split, and what follows it is lost: "a;;b" gives only "a", and
    // ";a" gives nothing. A trailing separator therefore adds no empty part.
    struct
    {
        const char* text;
        std::vector<const char*> parts;
    } cases[] = {
        {"a;b;c", {"a", "b", "c"}}, {"a;;b", {"a"}}, {";a", {}},
        {"a;b;", {"a", "b"}},       {"", {}},        {"abc", {"abc"}},
    };
    for (const auto& c : cases)
    {
        CStringArray parts;
        parts.Add("stale");
        SplitString(c.text, ';', parts);
        // An assertion and not an expectation, because the loop below indexes the array by the
        // expected count.
        ASSERT_EQ(parts.GetSize(), static_cast<INT_PTR>(c.parts.size())) << c.text;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(parts[static_cast<INT_PTR>(i)], c.parts[i]) << c.text;
    }
}

TEST(SqlText, JoinStrings)
{
    CStringArray parts;
    CString s = "stale";
    JoinStrings(s, ',', parts);
    EXPECT_EQ(s, "");
    parts.Add("a");
    JoinStrings(s, ',', parts);
    EXPECT_EQ(s, "a");
    // Empty parts are kept when joining, so SplitString does not undo JoinStrings: "a,,c" split
    // again would give just "a".
    parts.Add("");
    parts.Add("c");
    JoinStrings(s, ',', parts);
    EXPECT_EQ(s, "a,,c");
}

TEST(SqlText, IsStringInArrayComparesExactly)
{
    CStringArray names;
    // An empty array holds nothing, not even the empty string.
    EXPECT_FALSE(IsStringInArray(names, ""));
    names.Add("master");
    names.Add("Sales");
    EXPECT_TRUE(IsStringInArray(names, "Sales"));
    EXPECT_FALSE(IsStringInArray(names, "sales")) << "case counts";
    EXPECT_FALSE(IsStringInArray(names, "Sale"));
}
