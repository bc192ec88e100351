// The dialect adapter as a table: each form the system's SQL uses, what the
// engine gets.
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlQuote.h"
#include "testing/FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

// The SQL fuzz target's body (fuzz/SqlAdaptFuzz.cpp, built into these
// tests too).
void FuzzSqlAdapt(const uint8_t* pData, size_t nSize);

namespace
{
// Compares SQL text before and after adaptation, and the parts parsed from it, with expected
// literals; no database is opened. Two tables of cases, one for AdaptSql and one for
// SqlLiftLiterals, feed parameterised fixtures, so each row runs and is reported as a test of its
// own. The plain tests cover refused statements, names, single statements, and the keys and
// defaults read from a table definition. The key test works on AdaptSql's own output, so a change
// in the adapted form of a key can break the parser's test as well.
struct RewriteCase
{
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* input;
    SqlEngine engine;
    // Compared character by character, spaces included. Dropping a word can leave its space
    // behind, as in "AUTOINCREMENT , Qty" where PRIMARY KEY CLUSTERED stood.
    const char* expected;
};

// GoogleTest finds this overload through the type's namespace and prints the name in its messages.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialectRewrite : public ::testing::TestWithParam<RewriteCase>
{
};

// Runs once per row of kCases. A new rewrite rule is covered by adding a row there, and one row is
// needed for each engine because the expected forms differ.
TEST_P(DialectRewrite, GivesTheEngineForm)
{
    const RewriteCase& c = GetParam();
    EXPECT_EQ(AdaptSql(c.input, c.engine), c.expected);
}

// SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY. When a table has an identity and
// declares its key on another column, the identity therefore takes the primary key, and the
// declared one becomes UNIQUE with a comment that marks it. SQLite also does not enforce the
// length in VARCHAR(25), so a CHECK on the column does.
constexpr SqlEngine kSqlite = SqlEngine::Sqlite;
// PostgreSQL folds unquoted names to lower case and the adapted types differ from the declared
// ones, so COMMENT statements keep the declared spelling, such as 'Code VARCHAR(25)'. It also
// sorts NULL as larger than other values. The rewrite therefore adds NULLS FIRST to ascending keys
// and NULLS LAST to descending ones, unless the statement already states its choice.
constexpr SqlEngine kPostgres = SqlEngine::Postgres;

// Many rows guard a boundary of a rewrite. TOP becomes a LIMIT at the end of its own SELECT, so in
// a subquery it lands before the closing parenthesis. An odd hex literal gets a leading zero, 0xF
// giving X'0F', and a time of 00:00:00 is dropped from a date. Text in quotes is left alone, so
// neither '#2007-04-01#' nor the '?' in the parameter case is touched. ISNULL is rewritten only as
// a function with arguments, not as the operator in "x ISNULL", and LEFT is not mistaken for a
// function in LEFT JOIN.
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
    {"TempTableIsDefinedAsAnyOther",
     "CREATE TEMP TABLE T (ID int IDENTITY(1,1) PRIMARY KEY CLUSTERED, Qty float default 0)",
     kSqlite, "CREATE TEMP TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT , Qty float default 0)"},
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
    {"PgKeyWordColumnStaysQuoted",
     "CREATE TABLE T (S01 float default 0, \"select\" float default 0)", kPostgres,
     "CREATE TABLE T (S01 double precision default 0, \"select\" double precision default 0); "
     "COMMENT ON TABLE T IS 'T'; COMMENT ON COLUMN T.S01 IS 'S01 float'; COMMENT ON COLUMN "
     "T.\"select\" IS 'select float'"},
    {"AddWithoutAColumnIsLeftToTheEngine", "ALTER TABLE Mate ADD ;", kSqlite,
     "ALTER TABLE Mate ADD ;"},
    {"PgAddWithoutAColumnIsLeftToTheEngine", "ALTER TABLE Mate ADD ;", kPostgres,
     "ALTER TABLE Mate ADD ;"},
};

// The generator replaces the default numeric suffix with the case's name, so a test can be picked
// as Table/DialectRewrite.GivesTheEngineForm/Top and keeps its name when rows are inserted before
// it.
INSTANTIATE_TEST_SUITE_P(Table, DialectRewrite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialectRefusal, FormsTheEngineCannotTakeFailClearly)
{
    // SQLite's AUTOINCREMENT has no start or step, so IDENTITY(100,5) cannot be kept, and a table
    // has room for one such column. SQLite has no CREATE DATABASE statement. TOP needs a number to
    // become a LIMIT, and 99999999999 does not fit a 32-bit length.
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
            // The kind tells a refusal by the adapter from other data errors. An exception of
            // another type is not caught here and would end the test.
            EXPECT_EQ(e.Kind(), DataErrorKind::Refused) << sql;
            EXPECT_FALSE(e.Description().IsEmpty());
        }
    }
}

TEST(DialectRefusal, DatabaseNamesMustBePlain)
{
    // A table name with a space is accepted in quotes, as "Sale Date" shows in the table above,
    // but a database name with one is refused even in brackets. From the master tables the version
    // query is translated, while a count over the same table is not. Two identity columns are
    // refused for this engine as well.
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
    // The brackets are removed and the case of the name is kept, so the caller gets the bare name
    // Acc_1.
    const SqlDatabaseCommand use = SqlParseDatabaseCommand("USE [Acc_1]");
    EXPECT_EQ(use.kind, SqlDatabaseCommandKind::Use);
    EXPECT_EQ(use.name, "Acc_1");
    // An ordinary statement is reported as None and not as an error, so a caller can pass in
    // statements of other kinds.
    EXPECT_EQ(SqlParseDatabaseCommand("SELECT 1").kind, SqlDatabaseCommandKind::None);
}

TEST(SqlNames, OnlyPlainIdentifiersArePlainNames)
{
    // The two lengths sit on either side of the limit: 128 characters are accepted and 129 are
    // not. Both strings must outlive the cases below, which hold only pointers into them.
    const std::string longest(128, 'a');
    const std::string tooLong(129, 'a');
    // A plain name starts with an ASCII letter or an underscore and goes on with letters, digits
    // and underscores. A null pointer is answered with false. Bytes outside ASCII are refused,
    // both on their own and after a plain letter, and so are brackets and a qualifying dot.
    struct Case
    {
        const char* name;
        bool bPlain;
    } cases[] = {
        {"Mate", true},
        {"_x1", true},
        {"a", true},
        {"Z9_z", true},
        {longest.c_str(), true},
        {nullptr, false},
        {"", false},
        {"1a", false},
        {"a b", false},
        {"a-b", false},
        {"a;", false},
        {"[Mate]", false},
        {"a.b", false},
        {"\xE4\xB8\xAD", false},
        {"a\xE4", false},
        {tooLong.c_str(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlIsPlainName(c.name), c.bPlain) << (c.name ? c.name : "(null)");
}

TEST(DialectSingleStatement, AcceptsOneTrailingSemicolonAndRefusesSeveral)
{
    // One closing semicolon is removed together with the blanks around it, so the result can be
    // compared or extended without trimming.
    EXPECT_EQ(SqlSingleStatement("DELETE FROM t;"), "DELETE FROM t");
    EXPECT_EQ(SqlSingleStatement("DELETE FROM t ; \n"), "DELETE FROM t");
    // Semicolons inside a text or a comment do not separate statements. The trailing comment is
    // removed and the text 'x;y' is kept whole.
    EXPECT_EQ(SqlSingleStatement("UPDATE t SET a='x;y' -- c; d\n"), "UPDATE t SET a='x;y'");
    // A second semicolon is refused even with nothing after it, and so is input with no statement
    // in it. In the last case the comment ends at the line break, so the SELECT behind it counts
    // as a second statement.
    for (const char* sql :
         {"DELETE FROM t; DROP TABLE t", "DELETE FROM t;;", ";", "  ", "SELECT 1; -- x\n SELECT 2"})
        EXPECT_THROW(SqlSingleStatement(sql), DataError) << sql;
}

// One input for SqlLiftLiterals with the text and the bound values expected from it. The n-th
// value belongs to the n-th marker of the shape, whether that marker was the caller's own or took
// the place of a literal.
struct LiftCase
{
    const char* name;
    const char* input;
    SqlEngine engine;
    const char* shape;
    // The bound values, "i:" integers and "s:" texts, in marker order.
    std::vector<std::string> values;
};

void PrintTo(const LiftCase& c, std::ostream* os)
{
    *os << c.name;
}

// Writes a value with its type in front, because the type is part of what is tested: for the
// literal 4 the SQLite case expects "i:4" and the PostgreSQL case "s:4". Both integer widths give
// "i:", so the table does not tell them apart.
std::string ValueText(const _variant_t& v)
{
    if (v.vt == VT_I8) return "i:" + std::to_string(v.llVal);
    if (v.vt == VT_I4) return "i:" + std::to_string(v.lVal);
    if (v.vt == VT_BSTR) return "s:" + v.bstrVal.str();
    // Equals none of the expected values, so a value of an unexpected type makes the comparison
    // fail.
    return "?";
}

class DialectLift : public ::testing::TestWithParam<LiftCase>
{
};

TEST_P(DialectLift, BindsTheValuesWhoseFormDoesNotMatter)
{
    const LiftCase& c = GetParam();
    // A case can use at most two markers of its own. A third would take the iterator below past
    // the end of this vector, so extend the list before adding such a case.
    const std::vector<_variant_t> params = {_variant_t(7), _variant_t(8)};
    // Counts every question mark in the input, also one inside quotes. A case with a '?' in a text
    // would therefore pass too many values.
    const size_t nMarkers = std::count(c.input, c.input + std::strlen(c.input), '?');
    // Passes exactly as many values as there are markers, since nothing is lifted when the numbers
    // differ. With two markers around 'x', the values 7 and 8 go in and come back as 7, x, 8.
    const SqlShape shape = SqlLiftLiterals(
        c.input, c.engine, std::vector<_variant_t>(params.begin(), params.begin() + nMarkers));
    EXPECT_EQ(shape.text, c.shape);
    std::vector<std::string> values;
    for (const _variant_t& v : shape.values)
        values.push_back(ValueText(v));
    EXPECT_EQ(values, c.values);
}

// Only literals whose replacement leaves the statement's meaning alone are lifted. In SQLite a
// decimal is bound as text, and adding 0 in (?+0) turns it back into a number. In PostgreSQL the
// cast depends on size: 4 becomes int4, while 3000000000 is above 2147483647 and becomes int8. An
// integer beyond 64 bits stays in the text. ORDER BY 1 and GROUP BY 2 stay as well, because there
// the number names a column position and a bound value would be a mere constant.
const LiftCase kLiftCases[] = {
    // Numbers keep the type of the literal: an integer, or the text the
    // engine converts as it converts the literal (SQLite), cast to the
    // literal's type (PostgreSQL). A minus stays in the text.
    {"ValuesOfAnUpdateSqlite",
     "UPDATE OnHand SET Qty=Qty-1.500000,OutQty=OutQty+-4 WHERE MateCode='M1' AND Lot='L''1';",
     kSqlite,
     "UPDATE OnHand SET Qty=Qty-(?+0),OutQty=OutQty+-? WHERE MateCode=? AND Lot=?",
     {"s:1.500000", "i:4", "s:M1", "s:L'1"}},
    {"ValuesOfAnUpdatePostgres",
     "UPDATE OnHand SET Qty=Qty-1.500000,OutQty=OutQty+-4 WHERE MateCode='M1' AND Lot=''",
     kPostgres,
     "UPDATE OnHand SET Qty=Qty-?::numeric,OutQty=OutQty+-?::int4 WHERE MateCode=? AND Lot=?",
     {"s:1.500000", "s:4", "s:M1", "s:"}},
    {"WideIntegersPostgres",
     "UPDATE T SET A=3000000000, B=B-3000000000, C=1e3",
     kPostgres,
     "UPDATE T SET A=?::int8, B=B-3000000000, C=?::numeric",
     {"s:3000000000", "s:1e3"}},
    {"IntegerBeyond64BitsSqlite",
     "UPDATE T SET A=99999999999999999999 WHERE B=1",
     kSqlite,
     "UPDATE T SET A=99999999999999999999 WHERE B=?",
     {"i:1"}},
    {"InsertedRowsAndInLists",
     "INSERT INTO T (A, B) VALUES ('x', 2)",
     kSqlite,
     "INSERT INTO T (A, B) VALUES (?, ?)",
     {"s:x", "i:2"}},
    {"InLists",
     "DELETE FROM T WHERE A IN ('x', 'y') OR B BETWEEN 1 AND 2",
     kSqlite,
     "DELETE FROM T WHERE A IN (?, ?) OR B BETWEEN ? AND ?",
     {"s:x", "s:y", "i:1", "i:2"}},
    // Result names and types, positions and counts depend on the form.
    {"SelectListOrderByAndTopStay",
     "SELECT TOP 5 Code, 'x' AS t, Qty*2 AS q, COALESCE(A, 0) FROM T WHERE Qty > 2 ORDER BY 1",
     kSqlite,
     "SELECT TOP 5 Code, 'x' AS t, Qty*2 AS q, COALESCE(A, 0) FROM T WHERE Qty > ? ORDER BY 1",
     {"i:2"}},
    {"DerivedTableSelectListStays",
     "SELECT * FROM (SELECT Code, 2 * Qty FROM T WHERE Qty > 1) d WHERE Code <> 'x'",
     kSqlite,
     "SELECT * FROM (SELECT Code, 2 * Qty FROM T WHERE Qty > ?) d WHERE Code <> ?",
     {"i:1", "s:x"}},
    {"InsertSelectListStays",
     "INSERT INTO T (A, B) SELECT 'x', B FROM U WHERE C = 5 GROUP BY 2",
     kPostgres,
     "INSERT INTO T (A, B) SELECT 'x', B FROM U WHERE C = ?::int4 GROUP BY 2",
     {"s:5"}},
    {"SubqueriesLiftTheirConditions",
     "UPDATE T SET A = (SELECT MAX(B) + 1 FROM U WHERE C = 'k') WHERE D IN (SELECT 2 FROM V)",
     kSqlite,
     "UPDATE T SET A = (SELECT MAX(B) + 1 FROM U WHERE C = ?) WHERE D IN (SELECT 2 FROM V)",
     {"s:k"}},
    // Type arguments, typed and prefixed literals, NULL, dates and binaries.
    {"FormsThatStay",
     "UPDATE T SET A=NULL, B=0x1F, C=#2004-01-15#, E=N'x' WHERE CAST(F AS VARCHAR(10)) = 'a' "
     "AND G > DATE '2004-01-01' AND H LIKE 'a!%' ESCAPE '!' AND I = 'b' COLLATE NOCASE",
     kSqlite,
     "UPDATE T SET A=NULL, B=0x1F, C=#2004-01-15#, E=N'x' WHERE CAST(F AS VARCHAR(10)) = ? "
     "AND G > DATE '2004-01-01' AND H LIKE ? ESCAPE '!' AND I = 'b' COLLATE NOCASE",
     {"s:a", "s:a!%"}},
    {"TheCallersMarkersKeepTheirPlace",
     "SELECT A FROM T WHERE A = ? AND B = 'x' AND C = ?",
     kPostgres,
     "SELECT A FROM T WHERE A = ? AND B = ? AND C = ?",
     {"i:7", "s:x", "i:8"}},
    {"TableDefinitionsStay",
     "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x', B float DEFAULT 0)",
     kPostgres,
     "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x', B float DEFAULT 0)",
     {}},
    {"UnterminatedTextStays",
     "SELECT A FROM T WHERE B = 'x",
     kSqlite,
     "SELECT A FROM T WHERE B = 'x",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, DialectLift, ::testing::ValuesIn(kLiftCases),
                         [](const ::testing::TestParamInfo<LiftCase>& info)
                         { return std::string(info.param.name); });

// As a plain TEST this belongs to the suite DialectLift, while the table's cases run as
// Table/DialectLift. A test filter has to name both to run them together.
TEST(DialectLift, NothingIsLiftedWhenTheValuesDoNotMatchTheMarkers)
{
    // One marker with no value for it: the statement comes back unchanged and even 'x' is not
    // lifted. No exception is thrown, so a caller that needs to know has to look at nLifted.
    const SqlShape shape = SqlLiftLiterals("SELECT A FROM T WHERE A = ? AND B = 'x'", kSqlite, {});
    EXPECT_EQ(shape.text, "SELECT A FROM T WHERE A = ? AND B = 'x'");
    EXPECT_EQ(shape.nLifted, 0);
    // Several statements are an error here and not merely left as they are.
    EXPECT_THROW(SqlLiftLiterals("DELETE FROM t; DROP TABLE t", kSqlite, {}), DataError);
}

// A lifted text, lifted again with its values, stays as it is: a routine
// may hand the connection a statement in its lifted form.
TEST(DialectLift, ALiftedTextLiftsToItself)
{
    // The texts bring together the forms that a second pass could change: a negative decimal,
    // decimals in a VALUES list and a number already in parentheses.
    const char* texts[] = {
        "UPDATE OnHand SET Qty=1.500000,OutQty=OutQty+-2.000000 WHERE Code='M1' AND N=3",
        "INSERT INTO T(A, B, C) VALUES('x', 0.250000, 7)",
        "SELECT * FROM T WHERE A='y' AND B>(1.000000) ",
    };
    // Both engines are needed because their lifted forms differ. The SQLite form (?+0) itself
    // holds a literal 0, and the PostgreSQL form adds a cast after the marker; the second pass
    // must leave both alone.
    for (const SqlEngine engine : {SqlEngine::Sqlite, SqlEngine::Postgres})
        for (const char* text : texts)
        {
            const SqlShape first = SqlLiftLiterals(text, engine, {});
            // If the first pass lifted nothing, the second would have nothing to prove. This check
            // is fatal and ends the whole test, not just the current text.
            ASSERT_GT(first.nLifted, 0) << text;
            const SqlShape again = SqlLiftLiterals(first.text, engine, first.values);
            EXPECT_EQ(again.text, first.text) << text;
            EXPECT_EQ(again.nLifted, 0) << text;
            // The second pass returns the caller's values in the same number, so they still fit
            // the markers of the unchanged text.
            EXPECT_EQ(again.values.size(), first.values.size()) << text;
        }
}

TEST(DialectKeys, ReadsTheKeysBackFromAnAdaptedDefinition)
{
    // The identity takes SQLite's primary key, so the declared key on A and B has to be kept in
    // another form. That is the case in which reading the keys back is hardest.
    const std::string sql = AdaptSql("CREATE TABLE T (ID int IDENTITY(1,1), A VARCHAR(5), B int, "
                                     "CONSTRAINT PK_T PRIMARY KEY(A, B), "
                                     "CONSTRAINT UQ_T UNIQUE (B))",
                                     SqlEngine::Sqlite);
    const std::vector<SqlKeyConstraint> keys = SqlParseKeys(sql);
    // The keys come in the order of the definition: the identity column's own key first, then PK_T
    // and UQ_T.
    ASSERT_EQ(keys.size(), 3u);
    // Two of the three entries are marked primary, this one and PK_T, so the flag alone does not
    // single out the declared key.
    EXPECT_TRUE(keys[0].bPrimary); // the identity
    EXPECT_EQ(keys[1].name, "PK_T");
    EXPECT_TRUE(keys[1].bPrimary); // kept as UNIQUE, read as the declared key
    EXPECT_EQ(keys[1].columns, (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(keys[2].name, "UQ_T");
    // PK_T and UQ_T are both UNIQUE in the adapted text. The parser must still report this one as
    // an ordinary unique constraint.
    EXPECT_FALSE(keys[2].bPrimary);
}

TEST(DialectDefaults, ReadsTheLiteralDefaultsOfADefinition)
{
    // Takes the definition as declared, without passing it through AdaptSql first. The keyword is
    // written in several cases, and the defaults cover a text, a doubled quote, parentheses, a
    // minus sign and a function call.
    const std::vector<SqlColumnDefault> defaults = SqlParseDefaults(
        "CREATE TABLE T (ID int IDENTITY(1,1), Code VARCHAR(25) Default '', Lot VARCHAR(15) "
        "default 'P''01', Price float default 1, Dot int DEFAULT (2), Off int default -1, "
        "Made DATETIME DEFAULT GETDATE(), Notes text, Flag BIT Default 0, "
        "CONSTRAINT PK_T PRIMARY KEY(Code) )");
    std::vector<std::string> got;
    for (const SqlColumnDefault& d : defaults)
        got.push_back(d.column.str() + "=" + d.value.str());
    // Values come without their SQL wrapping: 'P''01' gives P'01 and (2) gives 2, while -1 keeps
    // its sign. "Code=" is a default that is an empty text, whereas ID and Notes have no default
    // and are absent. Made is absent too, because GETDATE() is a call and not a literal.
    EXPECT_EQ(got, (std::vector<std::string>{"Code=", "Lot=P'01", "Price=1", "Dot=2", "Off=-1",
                                             "Flag=0"}));
}

TEST(Dialect, SavedFuzzInputsReplayWithoutFault)
{
    // The inputs are replayed for faults only, and no output is compared here. The count shows
    // that the folder was found and held at least one input.
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_SQL_CORPUS_DIR, FuzzSqlAdapt), 0u);
}
} // namespace
