// JoinAnd and JoinOr: the texts they build, and that lower-casing a
// condition keeps its meaning on every provider (text compares without
// regard to case, names are unquoted, LIKE ignores case), also where a
// column is wrapped in a function.
#include "DbTestSupport.h"

#include "common/SqlText.h"

namespace
{
TEST(JoinConditions, BuildTheTextsTheListsExpect)
{
    struct Case
    {
        CString (*join)(const CString&, const CString&, const CString&);
        const char* first;
        const char* second;
        const char* word;
        const char* result;
    };
    const Case cases[] = {
        {JoinAnd, "where Code='A'", "Where Name='B'", "WHERE", "where  code='a' AND  name='b'"},
        {JoinAnd, "Qty=1 or Qty=2", "Code='X'", "", "(qty=1 or qty=2) AND code='x'"},
        {JoinAnd, "A=1", "B=2 OR C=3", "", "a=1 AND (b=2 or c=3)"},
        {JoinAnd, "Checked=1", "", "where", "where checked=1"},
        {JoinAnd, "", "Checked=1", "", "checked=1"},
        {JoinAnd, "", "", "where", ""},
        {JoinAnd, "where", "", "where", "where "},
        {JoinAnd, "Name='钢材ABC'", "", "", "name='钢材abc'"},
        {JoinOr, "", "", "", ""},
        {JoinOr, "", "  Code='X' ", "", "  code='x' "},
        {JoinOr, "A=1 and B=2", "C=3 AND D=4", "", "(a=1 and b=2) OR (c=3 and d=4)"},
        {JoinOr, "A=1 or B=2", "C=3", "where", "where a=1 or b=2 OR c=3"},
        {JoinOr, "A=1", "", "where", "where a=1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second + " | " + c.word);
        EXPECT_EQ(c.join(c.first, c.second, c.word), c.result);
    }
}

class JoinConditionsSqlTest : public AppDbTest
{
protected:
    void SetUpTables() override
    {
        Exec("CREATE TABLE StockMove (MateCode VARCHAR(20), Name VARCHAR(40), Qty int, "
             "MoveDate datetime)");
        Exec("INSERT INTO StockMove (MateCode, Name, Qty, MoveDate) "
             "VALUES ('AbC-1', 'Steel Bar', 5, '2007-04-16')");
        Exec("INSERT INTO StockMove (MateCode, Name, Qty, MoveDate) "
             "VALUES ('XyZ-2', 'Copper Wire', 1, '2007-05-01')");
    }
    long Matches(const CString& strCondition)
    {
        return Scalar(AddWhereClause("SELECT COUNT(*) AS n FROM StockMove", strCondition));
    }
};

TEST_P(JoinConditionsSqlTest, LowerCasedConditionsSelectTheSameRows)
{
    struct Case
    {
        const char* first;
        const char* second;
        long rows;
    };
    const Case cases[] = {
        {"MateCode='AbC-1'", "Qty>1", 1},
        {"Name LIKE 'STEEL%'", "", 1},
        {"Name LIKE '%WIRE'", "MateCode<>'ABC-1'", 1},
        {"UPPER(MateCode)='ABC-1'", "", 1},
        {"LTRIM(RTRIM(Name))='Steel Bar'", "Qty=5", 1},
        {"LEFT(MateCode, 3)='ABC'", "", 1},
        {"MoveDate>='2007-04-16' AND MoveDate<='2007-04-16'", "Name='STEEL BAR'", 1},
        {"MateCode='ABC-1' OR MateCode='xyz-2'", "Qty>=1", 2},
        {"StockMove.Name IN ('COPPER WIRE', 'steel bar')", "", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        const CString strJoined = JoinAnd(c.first, c.second, "where");
        CString strOriginal = c.first;
        if (*c.second) strOriginal = "(" + strOriginal + ") AND " + c.second;
        EXPECT_EQ(Matches(strOriginal), c.rows);
        EXPECT_EQ(Matches(strJoined), c.rows) << strJoined.str();
    }
}

FAB_ON_EVERY_PROVIDER(JoinConditionsSqlTest);
} // namespace
