// The dialect adapter as a table: each form the system's SQL uses, what the
// engine gets.
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"

#include <gtest/gtest.h>

namespace
{
struct RewriteCase
{
    const char* name;
    const char* input;
    SqlEngine engine;
    const char* expected;
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialectRewrite : public ::testing::TestWithParam<RewriteCase>
{
};

TEST_P(DialectRewrite, GivesTheEngineForm)
{
    const RewriteCase& c = GetParam();
    EXPECT_EQ(AdaptSql(c.input, c.engine), c.expected);
}

constexpr SqlEngine kSqlite = SqlEngine::Sqlite;

const RewriteCase kCases[] = {
    {"PlainSelectPasses", "SELECT * FROM Mate WHERE Code='A01'", kSqlite,
     "SELECT * FROM Mate WHERE Code='A01'"},
    {"JoinsAndGroupsPass",
     "Select Sum(Qty) As SumOfQty From InOutDtl Left Join InOut On InOut.Code=InOutDtl.InOutCode "
     "Group By MateCode",
     kSqlite,
     "Select Sum(Qty) As SumOfQty From InOutDtl Left Join InOut On InOut.Code=InOutDtl.InOutCode "
     "Group By MateCode"},
    {"DateLiteral",
     "Insert Into StkAccList(Code,BeginDate,EndDate) Values('A',#2007-04-01#,#2007-04-30#)",
     kSqlite,
     "Insert Into StkAccList(Code,BeginDate,EndDate) Values('A','2007-04-01','2007-04-30')"},
    {"DateLiteralWithTime", "SELECT * FROM t WHERE d < #2007-04-01 08:05:00#", kSqlite,
     "SELECT * FROM t WHERE d < '2007-04-01 08:05:00'"},
    {"DateLiteralAtMidnightIsDateOnly", "SELECT * FROM t WHERE d = #2007-04-01 00:00:00#", kSqlite,
     "SELECT * FROM t WHERE d = '2007-04-01'"},
    {"HashInsideTextStays", "SELECT * FROM t WHERE Notes = '#2007-04-01#'", kSqlite,
     "SELECT * FROM t WHERE Notes = '#2007-04-01#'"},
    {"BinaryLiteral", "UPDATE Empl SET Allowment=0xFF00a1 WHERE Code='E1'", kSqlite,
     "UPDATE Empl SET Allowment=X'FF00a1' WHERE Code='E1'"},
    {"OddBinaryLiteral", "UPDATE Empl SET Allowment=0xF", kSqlite,
     "UPDATE Empl SET Allowment=X'0F'"},
    {"DeleteStar",
     " DELETE * FROM _vqys_DataSheetList_Fields WHERE (ParentTitle='a' AND DSheetTitle='b') ",
     kSqlite,
     " DELETE FROM _vqys_DataSheetList_Fields WHERE (ParentTitle='a' AND DSheetTitle='b') "},
    {"Top", "SELECT TOP 5 * FROM Mate ORDER BY Code", kSqlite,
     "SELECT * FROM Mate ORDER BY Code LIMIT 5"},
    {"TopInParentheses", "SELECT DISTINCT TOP (1) Code FROM Mate", kSqlite,
     "SELECT DISTINCT Code FROM Mate LIMIT 1"},
    {"TopInSubquery",
     "SELECT * FROM Sale WHERE Code IN (SELECT TOP 1 SaleCode FROM SaleDtl ORDER BY ID) AND "
     "Checked=1",
     kSqlite,
     "SELECT * FROM Sale WHERE Code IN (SELECT SaleCode FROM SaleDtl ORDER BY ID LIMIT 1) AND "
     "Checked=1"},
    {"BracketedNames", "SELECT [Code], [Sale Date] FROM [Sale]", kSqlite,
     "SELECT \"Code\", \"Sale Date\" FROM \"Sale\""},
    {"IsNullFunction", "SELECT ISNULL(Qty, 0) AS q FROM t WHERE x ISNULL", kSqlite,
     "SELECT IFNULL(Qty, 0) AS q FROM t WHERE x ISNULL"},
    {"LeftRight", "SELECT LEFT(Code, 2), RIGHT(Code,3) FROM Mate LEFT JOIN t ON 1=1", kSqlite,
     "SELECT left_chars(Code, 2) COLLATE NOCASE, right_chars(Code,3) COLLATE NOCASE FROM Mate LEFT "
     "JOIN t ON 1=1"},
    {"TrimIgnoresCase", "UPDATE Mate SET Code=LTRIM(RTRIM(Code))", kSqlite,
     "UPDATE Mate SET Code=LTRIM(RTRIM(Code) COLLATE NOCASE) COLLATE NOCASE"},
    {"GetDateAndLenPass", "SELECT GETDATE(), LEN(Name) FROM Mate", kSqlite,
     "SELECT GETDATE(), LEN(Name) FROM Mate"},
    {"Substring", "SELECT SUBSTRING(Name,2,3) FROM Mate", kSqlite,
     "SELECT SUBSTRING(Name,2,3) COLLATE NOCASE FROM Mate"},
    // table definitions
    {"IdentityNotKey",
     "CREATE TABLE T (ID int IDENTITY(1,1), Code VARCHAR(25), CONSTRAINT PK_T PRIMARY KEY(Code) )",
     kSqlite,
     "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(25) NOT NULL COLLATE "
     "NOCASE "
     "CONSTRAINT len_Code CHECK (gbk_length(Code) <= 25), CONSTRAINT PK_T UNIQUE (Code) "
     "/*declared primary key*/ )"},
    {"IdentityClusteredKey",
     "CREATE TABLE T (ID int IDENTITY(1,1) PRIMARY KEY CLUSTERED, Qty float default 0)", kSqlite,
     "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT , Qty float default 0)"},
    {"NamedKeyOnIdentity",
     "CREATE TABLE T (ID int IDENTITY(1,1), CONSTRAINT PK_T PRIMARY KEY CLUSTERED (ID))", kSqlite,
     "CREATE TABLE T (ID INTEGER CONSTRAINT PK_T PRIMARY KEY AUTOINCREMENT)"},
    {"KeyWithoutIdentity",
     "CREATE TABLE T (Code VARCHAR(5), D DATETIME, CONSTRAINT PK_T PRIMARY KEY(Code) )", kSqlite,
     "CREATE TABLE T (Code VARCHAR(5) NOT NULL COLLATE NOCASE CONSTRAINT len_Code CHECK "
     "(gbk_length(Code) <= 5), "
     "D DATETIME COLLATE ISODATE, CONSTRAINT PK_T PRIMARY KEY(Code) )"},
    {"TypesKeepTheirNames",
     "CREATE TABLE T (a bit default 0, b money, c image, d text, e binary(64), f SMALLINT)",
     kSqlite,
     "CREATE TABLE T (a bit default 0, b money, c image, d text COLLATE NOCASE, e binary(64), f "
     "SMALLINT)"},
    {"BracketedDefinition", "CREATE TABLE [T] ([Code] varchar(8) NOT NULL) ON [PRIMARY]", kSqlite,
     "CREATE TABLE \"T\" (\"Code\" varchar(8) NOT NULL COLLATE NOCASE CONSTRAINT len_Code CHECK "
     "(gbk_length(\"Code\") <= 8))"},
    {"AddColumn", "ALTER TABLE Mate ADD Size VARCHAR(30) default ''", kSqlite,
     "ALTER TABLE Mate ADD Size VARCHAR(30) default '' COLLATE NOCASE CONSTRAINT len_Size CHECK "
     "(gbk_length(Size) <= 30)"},
};

INSTANTIATE_TEST_SUITE_P(Table, DialectRewrite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialectRefusal, FormsTheEngineCannotTakeFailClearly)
{
    const char* refused[] = {
        "CREATE TABLE T (ID int IDENTITY(100,5), Code VARCHAR(5))",
        "CREATE TABLE T (A int IDENTITY(1,1), B int IDENTITY(1,1))",
        "CREATE DATABASE Acc1",
        "SELECT TOP x * FROM t",
    };
    for (const char* sql : refused)
    {
        try
        {
            AdaptSql(sql, SqlEngine::Sqlite);
            ADD_FAILURE() << "accepted: " << sql;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Refused) << sql;
            EXPECT_FALSE(e.Description().IsEmpty());
        }
    }
}

TEST(DialectSingleStatement, AcceptsOneTrailingSemicolonAndRefusesSeveral)
{
    EXPECT_EQ(SqlSingleStatement("DELETE FROM t;"), "DELETE FROM t");
    EXPECT_EQ(SqlSingleStatement("DELETE FROM t ; \n"), "DELETE FROM t");
    EXPECT_EQ(SqlSingleStatement("UPDATE t SET a='x;y' -- c; d\n"), "UPDATE t SET a='x;y'");
    for (const char* sql :
         {"DELETE FROM t; DROP TABLE t", "DELETE FROM t;;", ";", "  ", "SELECT 1; -- x\n SELECT 2"})
        EXPECT_THROW(SqlSingleStatement(sql), DataError) << sql;
}

TEST(DialectKeys, ReadsTheKeysBackFromAnAdaptedDefinition)
{
    const std::string sql = AdaptSql("CREATE TABLE T (ID int IDENTITY(1,1), A VARCHAR(5), B int, "
                                     "CONSTRAINT PK_T PRIMARY KEY(A, B), "
                                     "CONSTRAINT UQ_T UNIQUE (B))",
                                     SqlEngine::Sqlite);
    const std::vector<SqlKeyConstraint> keys = SqlParseKeys(sql);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys[0].bPrimary); // the identity
    EXPECT_EQ(keys[1].name, "PK_T");
    EXPECT_TRUE(keys[1].bPrimary); // kept as UNIQUE, read as the declared key
    EXPECT_EQ(keys[1].columns, (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(keys[2].name, "UQ_T");
    EXPECT_FALSE(keys[2].bPrimary);
}
} // namespace
