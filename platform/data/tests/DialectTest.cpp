// The dialect adapter as a table: each form the system's SQL uses, what the
// engine gets.
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "testing/FuzzSupport.h"

#include <gtest/gtest.h>

// The SQL fuzz target's body (fuzz/SqlAdaptFuzz.cpp, built into these
// tests too).
void FuzzSqlAdapt(const uint8_t* pData, size_t nSize);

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
constexpr SqlEngine kPostgres = SqlEngine::Postgres;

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
    // PostgreSQL
    {"PgPlainSelectPasses", "SELECT * FROM Mate WHERE Code='A01'", kPostgres,
     "SELECT * FROM Mate WHERE Code='A01'"},
    {"PgDateLiteral", "SELECT * FROM t WHERE d < #2007-04-01 08:05:00# AND e = #2007-04-01#",
     kPostgres, "SELECT * FROM t WHERE d < '2007-04-01 08:05:00' AND e = '2007-04-01'"},
    {"PgBinaryLiteral", "UPDATE Empl SET Allowment=0xFF00a1 WHERE Code='E1'", kPostgres,
     "UPDATE Empl SET Allowment='\\xFF00a1'::bytea WHERE Code='E1'"},
    {"PgDeleteStar", "DELETE * FROM t WHERE a = 1", kPostgres, "DELETE FROM t WHERE a = 1"},
    {"PgTopAndNullsFirst", "SELECT TOP 5 * FROM Mate ORDER BY Code", kPostgres,
     "SELECT * FROM Mate ORDER BY Code NULLS FIRST LIMIT 5"},
    {"PgTopInSubquery",
     "SELECT * FROM Sale WHERE Code IN (SELECT TOP 1 SaleCode FROM SaleDtl ORDER BY ID) AND "
     "Checked=1",
     kPostgres,
     "SELECT * FROM Sale WHERE Code IN (SELECT SaleCode FROM SaleDtl ORDER BY ID NULLS FIRST "
     "LIMIT 1) AND Checked=1"},
    {"PgNullsLastDescending", "SELECT a FROM t ORDER BY LEFT(Code,2) DESC, Name, b NULLS LAST",
     kPostgres,
     "SELECT a FROM t ORDER BY LEFT(Code,2)::citext DESC NULLS LAST, Name NULLS FIRST, b NULLS "
     "LAST"},
    {"PgBracketedNamesFoldUnlessSpaced", "SELECT [Code], [Sale Date] FROM [Sale]", kPostgres,
     "SELECT Code, \"Sale Date\" FROM Sale"},
    {"PgFunctions", "SELECT ISNULL(Qty, 0) AS q, LEN(Name), GETDATE() FROM t", kPostgres,
     "SELECT COALESCE(Qty, 0) AS q, length(rtrim(Name)), LOCALTIMESTAMP(3) FROM t"},
    {"PgTextFunctionsIgnoreCase", "SELECT LEFT(Code, 2) FROM Mate LEFT JOIN t ON LTRIM(a)=b",
     kPostgres, "SELECT LEFT(Code, 2)::citext FROM Mate LEFT JOIN t ON LTRIM(a)::citext=b"},
    {"PgParameters", "SELECT * FROM t WHERE Code = ? AND Notes <> '?' AND Qty > ?", kPostgres,
     "SELECT * FROM t WHERE Code = $1 AND Notes <> '?' AND Qty > $2"},
    {"PgDatabaseList", "select * from master..sysdatabases", kPostgres,
     "select * from (SELECT datname::text AS name FROM pg_database WHERE NOT datistemplate AND "
     "datname <> 'postgres') AS sysdatabases"},
    {"PgServerVersion",
     "Select version_no=SUBSTRING(attribute_value,23,4) from Master..spt_server_info where "
     "attribute_id=2",
     kPostgres, "SELECT split_part(current_setting('server_version'), ' ', 1) AS version_no"},
    {"PgUse", "use [Acc1]", kPostgres, "USE Acc1"},
    {"PgCreateDatabaseDropsTheFileClause", "CREATE DATABASE Acc1 ON Master=20", kPostgres,
     "CREATE DATABASE Acc1"},
    {"PgUniqueIndexKeepsItsName", "CREATE UNIQUE INDEX UQ_Mate_Name ON Mate (Name)", kPostgres,
     "CREATE UNIQUE INDEX UQ_Mate_Name ON Mate (Name); COMMENT ON INDEX UQ_Mate_Name IS "
     "'UQ_Mate_Name'"},
    {"PgIdentityAndDeclaredNames",
     "CREATE TABLE T (ID int IDENTITY(1,1), Code VARCHAR(25), CONSTRAINT PK_T PRIMARY KEY(Code) )",
     kPostgres,
     "CREATE TABLE T (ID int GENERATED BY DEFAULT AS IDENTITY, Code citext CONSTRAINT len_Code "
     "CHECK (octet_length(convert_to(Code::text, 'GB18030')) <= 25), CONSTRAINT PK_T PRIMARY "
     "KEY(Code) ); COMMENT ON TABLE T IS 'T'; COMMENT ON COLUMN T.ID IS 'ID int'; COMMENT ON "
     "COLUMN T.Code IS 'Code VARCHAR(25)'; COMMENT ON CONSTRAINT PK_T ON T IS 'PK_T'"},
    {"PgTypes",
     "CREATE TABLE T (a bit default 0, b money, c image, d text, e binary(64), g datetime, h "
     "float)",
     kPostgres,
     "CREATE TABLE T (a smallint default 0, b numeric(19,4), c bytea, d citext, e bytea, g "
     "timestamp, h double precision); COMMENT ON TABLE T IS 'T'; COMMENT ON COLUMN T.a IS 'a "
     "bit'; COMMENT ON COLUMN T.b IS 'b money'; COMMENT ON COLUMN T.c IS 'c image'; COMMENT ON "
     "COLUMN T.d IS 'd text'; COMMENT ON COLUMN T.e IS 'e binary(64)'; COMMENT ON COLUMN T.g IS "
     "'g datetime'; COMMENT ON COLUMN T.h IS 'h float'"},
    {"PgBracketedDefinition", "CREATE TABLE [T] ([Code] varchar(8) NOT NULL) ON [PRIMARY]",
     kPostgres,
     "CREATE TABLE T (Code citext NOT NULL CONSTRAINT len_Code CHECK "
     "(octet_length(convert_to(Code::text, 'GB18030')) <= 8)); COMMENT ON TABLE T IS 'T'; "
     "COMMENT ON COLUMN T.Code IS 'Code varchar(8)'"},
    {"PgAddColumn", "ALTER TABLE Mate ADD Size VARCHAR(30) default ''", kPostgres,
     "ALTER TABLE Mate ADD Size citext default '' CONSTRAINT len_Size CHECK "
     "(octet_length(convert_to(Size::text, 'GB18030')) <= 30); COMMENT ON COLUMN Mate.Size IS "
     "'Size VARCHAR(30)'"},
    {"AddWithoutAColumnIsLeftToTheEngine", "ALTER TABLE Mate ADD ;", kSqlite,
     "ALTER TABLE Mate ADD ;"},
    {"PgAddWithoutAColumnIsLeftToTheEngine", "ALTER TABLE Mate ADD ;", kPostgres,
     "ALTER TABLE Mate ADD ;"},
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
        "CREATE TABLE T (Code VARCHAR(99999999999))",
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

TEST(DialectRefusal, DatabaseNamesMustBePlain)
{
    const char* refused[] = {
        "CREATE DATABASE [a b]",
        "USE x y",
        "DROP DATABASE a-b",
        "USE",
        "CREATE DATABASE 'x'",
        "Select count(*) from master..spt_server_info",
        "CREATE TABLE T (A int IDENTITY(1,1), B int IDENTITY(1,1))",
    };
    for (const char* sql : refused)
    {
        try
        {
            AdaptSql(sql, SqlEngine::Postgres);
            ADD_FAILURE() << "accepted: " << sql;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Refused) << sql;
        }
    }
    const SqlDatabaseCommand use = SqlParseDatabaseCommand("USE [Acc_1]");
    EXPECT_EQ(use.kind, SqlDatabaseCommandKind::Use);
    EXPECT_EQ(use.name, "Acc_1");
    EXPECT_EQ(SqlParseDatabaseCommand("SELECT 1").kind, SqlDatabaseCommandKind::None);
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

TEST(Dialect, SavedFuzzInputsReplayWithoutFault)
{
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_SQL_CORPUS_DIR, FuzzSqlAdapt), 0u);
}
} // namespace
