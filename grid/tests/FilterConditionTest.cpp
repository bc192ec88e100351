// The list filter's condition builder: the text of each column type and
// operator, values going in quoted or as checked numbers and dates, and the
// rules that join the rows.
#include "grid/DLGrid.h"
#include "grid/FilterDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

CFilterRow Row(int nType, const char* pszField, const char* pszOp, const char* pszValue,
               const char* pszValue2 = "", bool bAnd = true)
{
    CFilterRow row;
    row.bHasField = true;
    row.nFieldType = nType;
    row.strField = pszField;
    row.strOperator = pszOp;
    row.strValue = pszValue;
    row.strValue2 = pszValue2;
    row.bAnd = bAnd;
    return row;
}

struct TermCase
{
    CFilterRow row;
    bool bAccess;
    const char* expected; // nullptr: refused
    const char* error = "";
};

TEST(FilterConditionTest, EachTypeAndOperatorGivesItsTerm)
{
    const TermCase cases[] = {
        // Text: the operator in lower case, LIKE wrapped in '%' with the
        // value's own wildcards kept, every value quoted.
        {Row(GridFieldString, "Cust.Name", "Like", "ab"), false, "(Cust.Name like '%ab%')"},
        {Row(GridFieldNotes, "Notes", "NOT Like", "a_b%"), false, "(Notes not like '%a_b%%')"},
        {Row(GridFieldString, "Name", "=", "O'Brien"), false, "(Name = 'O''Brien')"},
        {Row(GridFieldCurDate, "Name", "<=", "x' OR '1'='1"), false,
         "(Name <= 'x'' OR ''1''=''1')"},
        {Row(GridFieldString, "Name", ">", "a"), false, nullptr, "Invalid operator: >"},
        // Numbers: checked and written as typed; within takes both values.
        {Row(GridFieldMoney, "Price", "within", "10", "20"), false, "(Price>=10 AND Price<=20)"},
        {Row(GridFieldNumber, "Qty", "<>", " -1.5 "), false, "(Qty <> -1.5)"},
        {Row(GridFieldDouble, "Qty", ">", "1,5"), false, nullptr, "Invalid number: 1,5"},
        {Row(GridFieldTotalMoney, "Qty", "within", "1", "2 OR 1=1"), false, nullptr,
         "Invalid number: 2 OR 1=1"},
        {Row(GridFieldNumber, "Qty", "=", ""), false, nullptr, "Invalid number: "},
        // Dates: ISO, between '#' on Jet accounts and quotes elsewhere.
        {Row(GridFieldDate, "SaleDate", "=", "2003-01-01"), true, "(SaleDate = #2003-01-01#)"},
        {Row(GridFieldDate, "SaleDate", "=", "2003-01-01"), false, "(SaleDate = '2003-01-01')"},
        {Row(GridFieldDate, "D", "within", "2003/1/2", "2003-02-01 10:30"), false,
         "(D>='2003-01-02' AND D<='2003-02-01 10:30:00')"},
        {Row(GridFieldDate, "D", "within", "2003-01-01", "2003-01-01"), true,
         "(D>=#2003-01-01# AND D<=#2003-01-01#)"},
        {Row(GridFieldDate, "D", ">", "2003-02-30"), false, nullptr, "Invalid date: 2003-02-30"},
        {Row(GridFieldDate, "D", ">", "yesterday'"), true, nullptr, "Invalid date: yesterday'"},
        // 3State: the state's number.
        {Row(GridField3State, "Checked", "=", "Finished"), false, "(Checked = 2)"},
        {Row(GridField3State, "Checked", "=", "Stoped"), false, "(Checked = -1)"},
        {Row(GridField3State, "Checked", "=", "Not Checked"), false, "(Checked = 0)"},
        {Row(GridField3State, "Checked", "=", "1"), false, "(Checked = 1)"},
        {Row(GridField3State, "Checked", "<>", "1"), false, nullptr, "Invalid operator: <>"},
        // BOOL: compared with zero, as bit columns hold -1 or 1.
        {Row(GridFieldBool, "B", "=", "True"), false, "(B<>0)"},
        {Row(GridFieldBool, "B", "<>", "True"), false, "(B=0)"},
        {Row(GridFieldBool, "B", "=", "False"), false, "(B=0)"},
        {Row(GridFieldBool, "B", "<>", "False"), false, "(B<>0)"},
        {Row(GridFieldBool, "B", "=", "yes"), false, nullptr, "Invalid number: yes"},
    };
    for (const TermCase& c : cases)
    {
        CString strResult, strError;
        const BOOL bOk = BuildFilterCondition({c.row}, c.bAccess, strResult, strError);
        EXPECT_EQ(bOk != FALSE, c.expected != nullptr) << c.row.strValue.str();
        EXPECT_STREQ(strResult, c.expected ? c.expected : "") << c.row.strValue.str();
        EXPECT_STREQ(strError, c.error) << c.row.strValue.str();
    }
}

TEST(FilterConditionTest, RowsJoinByTheConnectorOfTheRowAbove)
{
    const CFilterRow none;
    CFilterRow noneOr;
    noneOr.bAnd = false;
    const CFilterRow a = Row(GridFieldNumber, "A", "=", "1");
    const CFilterRow aOr = Row(GridFieldNumber, "A", "=", "1", "", false);
    const CFilterRow b = Row(GridFieldNumber, "B", "=", "2");
    const CFilterRow c = Row(GridFieldNumber, "C", "=", "3");
    struct Case
    {
        std::vector<CFilterRow> rows;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{none, none, none, none, none}, ""},
        {{a, b, c}, "(A = 1) AND (B = 2) AND (C = 3)"},
        {{aOr, b, c}, "(A = 1) OR (B = 2) AND (C = 3)"},
        // A filled row after an empty one starts the result.
        {{none, b}, "(B = 2)"},
        {{noneOr, none, b, c}, "(B = 2) AND (C = 3)"},
        // Rows 0 and 2 filled: row 2 joins with the connector of row 1.
        {{a, noneOr, c}, "(A = 1) OR (C = 3)"},
        {{aOr, none, c}, "(A = 1) AND (C = 3)"},
    };
    for (const Case& k : cases)
    {
        CString strResult, strError;
        EXPECT_TRUE(BuildFilterCondition(k.rows, false, strResult, strError));
        EXPECT_STREQ(strResult, k.expected);
    }

    // One refused value refuses the whole condition.
    CString strResult = "old", strError;
    EXPECT_FALSE(
        BuildFilterCondition({a, Row(GridFieldNumber, "B", "=", "x")}, false, strResult, strError));
    EXPECT_STREQ(strResult, "");
    EXPECT_STREQ(strError, "Invalid number: x");
}

} // namespace
