// JoinAnd and JoinOr: the texts they build, that lower-casing a condition
// outside its quotes keeps its meaning on every provider (names are
// unquoted), also where a column is wrapped in a function, and that a
// quoted value reaches the statement exactly as typed.
#include "DbTestSupport.h"

#include "common/SqlText.h"
#include "platform/data/SqlQuote.h"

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
        {JoinAnd, "where Code='A'", "Where Name='B'", "WHERE", "where  code='A' AND  name='B'"},
        {JoinAnd, "Qty=1 or Qty=2", "Code='X'", "", "(qty=1 or qty=2) AND code='X'"},
        {JoinAnd, "A=1", "B=2 OR C=3", "", "a=1 AND (b=2 or c=3)"},
        {JoinAnd, "Checked=1", "", "where", "where checked=1"},
        {JoinAnd, "", "Checked=1", "", "checked=1"},
        {JoinAnd, "", "", "where", ""},
        {JoinAnd, "where", "", "where", "where "},
        {JoinAnd, "Name='钢材ABC'", "", "", "name='钢材ABC'"},
        // Quoted values and names keep every byte; the leading word goes
        // only where it is a word of the condition itself.
        {JoinAnd, "Name LIKE '%nowhere%'", "where Code='Where'", "where",
         "where name like '%nowhere%' AND  code='Where'"},
        {JoinAnd, "[Some Where]='X' AND Nowhere=1", "", "where",
         "where [Some Where]='X' and nowhere=1"},
        {JoinAnd, "Code IN (SELECT Code FROM T WHERE Q>0)", "", "where",
         "where code in (select code from t where q>0)"},
        {JoinAnd, "Name='It''s where'", "", "where", "where name='It''s where'"},
        {JoinOr, "", "", "", ""},
        {JoinOr, "", "  Code='X' ", "", "  code='X' "},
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

TEST_P(JoinConditionsSqlTest, TypedValuesStayValues)
{
    Exec("INSERT INTO StockMove (MateCode, Name, Qty) VALUES ('N-1', 'nowhere', 2)");
    Exec("INSERT INTO StockMove (MateCode, Name, Qty) VALUES ('N-2', 'no', 3)");
    // A filter on "nowhere" finds exactly its row, not the row "no".
    const CString strNowhere = JoinAnd("Name LIKE 'nowhere'", "Qty>0", "where");
    EXPECT_EQ(Matches(strNowhere), 1) << strNowhere.str();
    EXPECT_EQ(Scalar(AddWhereClause("SELECT MIN(Qty) AS n FROM StockMove", strNowhere)), 2);
    // A value holding "where ... union select" stays a value: the statement
    // gives its one row of names, none of them the value.
    const CString strValue = "x where 1=0 union select Name from StockMove --";
    for (const CString& strCondition :
         {"Name=" + SqlQuote(strValue), JoinAnd("Name=" + SqlQuote(strValue), "Qty>=0", "where")})
    {
        SCOPED_TRACE(strCondition.str());
        Recordset rs;
        rs.Open(AddWhereClause("SELECT Name FROM StockMove", strCondition), Conn());
        EXPECT_TRUE(rs.IsEOF());
    }
}

FAB_ON_EVERY_PROVIDER(JoinConditionsSqlTest);
} // namespace
