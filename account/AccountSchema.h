// The tables of an account and the rows a new account starts with.
//
// Both are data compiled into the program from account/schema/: the table
// script (one CREATE TABLE text per table in creation order, the indexes the
// program's queries search by after their tables, with the places
// of the seed rows and of the form layout tables marked), the seed rows by
// group with their insert texts, and the default form layout rows. This
// class turns that data into statements and runs them on a new account's
// connection, each through the connection wrapper with its error report.
//
// Every text value of a seed row goes into its statement through SqlQuote,
// except the first employee's stored password: it is a bound value of its
// statement, so a failed insert never writes the hash into the log with the
// statement text. Texts marked for translation pass through TranslateText
// when the statements are built, so an account stores its names in the
// language that was active when it was made.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Variant.h"

#include <vector>

class CADODatabase;

// The values of the seed rows that are given when an account is made.
struct CAccountSeedValues
{
    CString strUserName;       // code and name of the first employee
    CString strStoredPassword; // the first employee's password, already in its stored form
    int nMonth = 1;            // current accounting period of the settings row
    int nYear = 2003;
    CString strAppName;      // the application object's client tag
    CString strVersionStyle; // the application object's version-style text

    // The values with the month and year of the computer's clock.
    static CAccountSeedValues ForToday(const CString& strUserName, const CString& strStoredPassword,
                                       const CString& strAppName, const CString& strVersionStyle);
};

// One step of the creation script.
struct CAccountScriptStep
{
    enum class Kind
    {
        CreateTable, // strSql creates strName
        CreateIndex, // strSql creates the index strName
        Insert,      // strSql inserts a seed row of group strName
        FormTables,  // one form layout table per FormList row: strSql with the code for both %s
    };
    Kind kind = Kind::CreateTable;
    CString strName;
    CString strSql;
    std::vector<_variant_t> params; // the values of strSql's '?' parameters
};

// One index of the table script.
struct CAccountIndex
{
    CString strName;  // the index
    CString strTable; // the table it is made on
    CString strSql;   // its CREATE INDEX text
};

// One default form layout row, as the form layout data gives it.
struct CFormLayoutRow
{
    CString strTable; // "Form_<code>"
    CString strInsert;
    CString strCaption;
    CString strRuntimeClass;
    CString strDefFieldValue;
    // Every value of the row as the data gives it, in its column order: ID,
    // Caption, RuntimeClass, FieldType, FieldName, X1, Y1, W1, H1, X2, Y2,
    // W2, H2, DefFieldValue, ExtWidth, ExtHeight, bStatic, bObjWnd,
    // nTabGroup, nTabGroupIndex.
    std::vector<CString> values;
};

class CAccountSchema
{
public:
    // The whole creation script, seed values filled in and translated texts
    // looked up now. Throws std::logic_error when the compiled-in data is
    // malformed (the data is fixed at build time and checked by the tests).
    static std::vector<CAccountScriptStep> BuildCreationScript(const CAccountSeedValues& seed);

    // The names of the tables the script creates, in creation order (form
    // layout tables not included).
    static std::vector<CString> GetFixedTableNames();

    // The CREATE TABLE text of one of the fixed tables (any case); empty
    // for a name the script does not create.
    static CString TableSql(const CString& strName);

    // The indexes the script makes, in creation order.
    static std::vector<CAccountIndex> GetIndexes();

    // The CREATE TABLE text of the form layout table of a FormList code;
    // empty when "Form_" + code is not a plain table name.
    static CString FormLayoutTableSql(const CString& strCode);

    // The default form layout rows, form by form in insert order.
    static std::vector<CFormLayoutRow> BuildFormLayoutRows();

    // Runs the creation script on the open connection: every CREATE TABLE
    // and seed insert on its own through CADODatabase::Execute with errors
    // shown. A failing statement shows the wrapper's error and the next one
    // runs, with one exception: when the very first table cannot be made the
    // account already holds a schema, and nothing more is run, so seed rows
    // are never added to an existing account. The form layout tables are
    // made after the FormList rows, one per row as the table holds them.
    // Returns FALSE when the first table fails or FormList cannot be read
    // back (shown), TRUE otherwise.
    static BOOL RunCreationScript(CADODatabase& db, const CAccountSeedValues& seed);

    // Inserts the default form layout rows, each on its own with errors
    // shown; a failing row does not stop the others. Returns TRUE.
    static BOOL InsertFormLayoutRows(CADODatabase& db);
};
