// The SQL dialect adapter: the system's SQL is written for Jet and SQL
// Server. A text passes unchanged where the engine takes it and is rewritten
// here, in one place, where it does not: #date# literals, 0x binary
// literals, DELETE * FROM, TOP n, bracketed names, the functions the texts
// use, and the table definitions (IDENTITY, CLUSTERED keys, the types and
// declared lengths).
//
// The SQLite forms:
// - A date is stored as ISO text, "YYYY-MM-DD" for a whole day, and date
//   columns compare with the ISODATE collation, in which "2005-06-01" and
//   "2005-06-01 00:00:00" are equal: `col <= 'YYYY-MM-DD'` includes that day
//   and the order is chronological.
// - Text columns are COLLATE NOCASE, and so are the results of the text
//   functions (LTRIM(Code) = 'abc' ignores case as Code = 'abc' does); VARCHAR(n) and CHAR(n) get a
//   CHECK on their length counted in GBK bytes (gbk_length), so a failure reads as the original
//   "String or binary data would be truncated.".
// - An IDENTITY column becomes INTEGER PRIMARY KEY AUTOINCREMENT; a declared
//   key over other columns stays a named UNIQUE constraint, marked so that
//   its violation reads as a PRIMARY KEY violation; key columns are NOT NULL.
//
// The PostgreSQL forms:
// - Tables and columns are created unquoted (so they compare without regard
//   to case); a bracketed name becomes a plain one, or a quoted one when it
//   is no plain identifier. '?' parameters become $1, $2, ...
// - Text columns are citext, and so are the results of the text functions;
//   VARCHAR(n) and CHAR(n) get a CHECK named len_<column> on their length in
//   GBK bytes (counted through GB18030, which is GBK for every character GBK
//   has and so never fails on a character GBK lacks).
// - IDENTITY is an identity column filled by default (explicit values may be
//   inserted); bit and tinyint are smallint, image and binary(n) bytea,
//   datetime timestamp, money numeric(19,4), float double precision.
// - The engine keeps its names in lower case, so every table definition is
//   followed by comments that keep the declared names and types
//   ("COMMENT ON COLUMN t.c IS 'Code VARCHAR(25)'"), from which the provider
//   gives result columns their declared case and type; the texts written for
//   a definition are several statements separated by ';'.
// - ORDER BY sorts NULLs first in ascending order and last in descending
//   order, as the original engines do.
// - The server's database list (master..sysdatabases) and version
//   (master..spt_server_info) come from the engine's catalogue; USE,
//   CREATE DATABASE and DROP DATABASE are left to the provider in a plain
//   form (see SqlParseDatabaseCommand).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Variant.h"

#include <string>
#include <string_view>
#include <vector>

enum class SqlEngine
{
    Sqlite,
    Postgres,
};

// Names the SQLite provider registers for rewritten texts.
inline constexpr const char* kSqlDateCollation = "ISODATE";
inline constexpr const char* kSqlGbkLengthFunction = "gbk_length";
inline constexpr const char* kSqlLeftFunction = "left_chars";
inline constexpr const char* kSqlRightFunction = "right_chars";
// Stands behind a UNIQUE constraint that was declared as the PRIMARY KEY.
inline constexpr const char* kSqlDeclaredKeyMark = "/*declared primary key*/";
// The name of the length check of a column: prefix + column name.
inline constexpr const char* kSqlLengthCheckPrefix = "len_";
// The PostgreSQL server's maintenance database, which "USE Master" reaches
// and the database list leaves out with the templates.
inline constexpr const char* kSqlServerMaintenanceDatabase = "postgres";

// The text as one statement without its trailing ';'. Throws DataError
// (Refused) when the text is empty or holds several statements.
std::string SqlSingleStatement(std::string_view sql);

// Rewrites one statement for the engine. Throws DataError (Refused) for a
// form the engine cannot take (such as an IDENTITY with a seed other than 1).
std::string AdaptSql(std::string_view sql, SqlEngine engine);

// A statement with its literal values taken out of the text and bound as
// parameters, so that statements differing only in their values share one
// text (the shape) and, on one connection, one prepared statement.
struct SqlShape
{
    // The text given (a view of it), as one statement without its trailing ';'.
    std::string_view statement;
    std::string text; // the shape: parameter markers where the lifted values stood
    // The caller's values and the lifted ones, in the order of their markers.
    std::vector<_variant_t> values;
    int nLifted = 0;
    // A SELECT, INSERT, UPDATE or DELETE: worth keeping prepared. Anything
    // else (table definitions, database commands) keeps its literals.
    bool bReusable = false;
};

// Reads one statement (refused as SqlSingleStatement refuses it) and lifts
// the literals whose binding cannot change what the statement means: texts
// and numbers compared, computed, assigned or inserted. Literals stay in
// the text where their form matters: the select list (result names and
// types), ORDER BY and GROUP BY (positions), TOP and LIMIT, type arguments
// (VARCHAR(10)), typed forms (DATE '...'), #dates#, 0x binaries and NULL.
// A number keeps its type: on SQLite an integer is bound as one and any
// other number goes in as "(?+0)" with its text, which the engine converts
// as it converts the literal; on PostgreSQL it is cast to the type the
// literal would have (int4, int8 or numeric). params are the values of the
// statement's own '?' markers; when their count does not match, nothing
// is lifted.
SqlShape SqlLiftLiterals(std::string_view sql, SqlEngine engine,
                         const std::vector<_variant_t>& params);

// Appends one piece of a rewritten text; a blank (bBlank: a run of blanks
// between tokens) after a blank is dropped, so removed words leave no runs.
void SqlAppendPiece(std::string& result, std::string_view piece, bool bBlank);

// True when the statement changes the schema (CREATE, DROP, ALTER).
bool SqlIsSchemaChange(std::string_view sql);

// A key of a table as its stored definition gives it.
struct SqlKeyConstraint
{
    CString name;
    std::vector<CString> columns;
    bool bPrimary = false; // declared as PRIMARY KEY (also when kept as UNIQUE)
};

// The named and unnamed keys (PRIMARY KEY and UNIQUE, table and column
// level) of a CREATE TABLE text written by AdaptSql.
std::vector<SqlKeyConstraint> SqlParseKeys(std::string_view createTableSql);

// The literal default of one column of a CREATE TABLE text.
struct SqlColumnDefault
{
    CString column;
    CString value; // a text literal without its quotes ('' read as '), a number as written
};

// The columns of a CREATE TABLE text (as the system writes it) that declare
// a literal default (DEFAULT 'x', DEFAULT 1, DEFAULT -1, DEFAULT (0)), in
// column order; a default that is not a literal (a function, NULL) is left
// out.
std::vector<SqlColumnDefault> SqlParseDefaults(std::string_view createTableSql);

// A statement that changes the server's current database or its databases.
enum class SqlDatabaseCommandKind
{
    None,
    Use,    // USE name
    Create, // CREATE DATABASE name (any ON clause of the original server dropped)
    Drop,   // DROP DATABASE name
};

struct SqlDatabaseCommand
{
    SqlDatabaseCommandKind kind = SqlDatabaseCommandKind::None;
    CString name; // without brackets
};

// Recognises the three forms. Throws DataError (Refused) when the name is
// not a plain identifier, so no other text can reach the server as a name.
SqlDatabaseCommand SqlParseDatabaseCommand(std::string_view sql);
