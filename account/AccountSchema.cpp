// Reads the compiled-in schema data and runs it on a new account.
#include "account/AccountSchema.h"

#include "common/LanguageTable.h"
#include "common/db/ADODatabase.h"
#include "common/db/ADORecordset.h"
#include "platform/data/DataError.h"
#include "platform/data/SqlQuote.h"

#include <cctype>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace
{
#include "schema/account_tables.sql.inc"
#include "schema/form_layouts.txt.inc"
#include "schema/seed_rows.txt.inc"

// A line is a comment only when it begins with this mark; "--" further along stays part of the
// line's data.
constexpr std::string_view kCommentMark = "--";
constexpr std::string_view kSeedDirective = "@seed ";
constexpr std::string_view kFormTablesDirective = "@formtables ";
constexpr std::string_view kCreateTable = "CREATE TABLE ";
// The opening words are matched with their case and closing space, and each statement must stand
// on one line, as the script is read line by line. "create index ..." in small letters ends as
// "not a statement".
constexpr std::string_view kCreateIndex = "CREATE INDEX ";
// What follows an index's name: the table it is made on.
constexpr std::string_view kIndexTable = " ON ";
// Marks the insert text in the seed data. A row whose first value begins with "sql " would be read
// as an insert text, not as a row.
constexpr std::string_view kSqlLine = "sql ";

// The data is compiled in, so an error in it is a programming error and is thrown, not returned.
// In CAccountCreator::CreateTables the std::exception handler takes it and the transaction is
// rolled back. As this never returns, SeedValue needs no return after it.
[[noreturn]] void BadData(const char* pszFile, std::string_view line, const char* pszWhy)
{
    throw std::logic_error(std::string(pszFile) + ": " + pszWhy + ": " + std::string(line));
}

// The lines of a data file without comment and empty lines.
std::vector<std::string_view> DataLines(std::string_view text)
{
    // The views point into the given text and copy nothing, so that text must outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its '\n': substr then took all that was left, and the empty text
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // With CRLF line ends the '\r' would otherwise stay in a row's last value and hide the ']'
        // that GroupHeader looks for.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.starts_with(kCommentMark)) continue;
        lines.push_back(line);
    }
    return lines;
}

// Gives at least one field, and empty fields keep their place: "a", tab, tab, "b" gives "a", ""
// and "b", and a closing tab adds an empty last field. The callers rely on this, because they find
// values by position.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;)
    {
        const size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

// Guards the values that go into SQL text without quotes. It tests the form, not the range: an
// optional minus and one to ten digits, so "-5" passes while "+5", " 5" and "-" do not.
bool IsWholeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return false;
    for (char ch : text)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// "[name]" -> name; empty for any other line.
std::string_view GroupHeader(std::string_view line)
{
    // "[]" is too short to be a header, so an empty result can only mean that the line is none.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return {};
    return line.substr(1, line.size() - 2);
}

CString ToCString(std::string_view text)
{
    return CString(text);
}

// A seed row's value: a literal, or "$Name" for a value of the creation.
CString SeedValue(std::string_view value, const CAccountSeedValues& seed, std::string_view line)
{
    // A leading '$' always means a name from the list below; a literal text that begins with '$'
    // cannot be given and ends in BadData.
    if (!value.starts_with('$')) return ToCString(value);
    const std::string_view name = value.substr(1);
    CString strNumber;
    if (name == "UserName") return seed.strUserName;
    if (name == "StoredPassword") return seed.strStoredPassword;
    if (name == "AppName") return seed.strAppName;
    if (name == "VersionStyle") return seed.strVersionStyle;
    if (name == "Month")
    {
        strNumber.Format("%d", seed.nMonth);
        return strNumber;
    }
    if (name == "Year")
    {
        strNumber.Format("%d", seed.nYear);
        return strNumber;
    }
    BadData("seed_rows.txt", line, "unknown value");
}

// A seed insert: its text and the values of its '?' parameters.
struct SeedInsert
{
    CString strSql;
    // In the order of the '?' marks in strSql, which is how they are matched when the insert runs.
    std::vector<_variant_t> params;
};

// Fills the placeholders of an insert text with the row's values: %s a
// quoted text, %t a translated and quoted text, %d a whole number. The
// stored password is bound as a '?' parameter instead of written into the
// text.
SeedInsert FillSeedRow(std::string_view sqlText, std::string_view line,
                       const CAccountSeedValues& seed)
{
    SeedInsert insert;
    const std::vector<std::string_view> values = SplitTabs(line);
    std::string out;
    // Index of the first value not used yet. Each placeholder takes one value, left to right:
    // "Values(%s,%d)" with the row "x", tab, "$Month" gives x quoted and, in March, 3.
    size_t next = 0;
    for (size_t i = 0; i < sqlText.size(); ++i)
    {
        if (sqlText[i] != '%')
        {
            out.push_back(sqlText[i]);
            continue;
        }
        // Covers a '%' that ends the insert text as well as a row that is too short. "%%" is no
        // escape: the second '%' is read as the kind and refused below.
        if (i + 1 >= sqlText.size() || next >= values.size())
            BadData("seed_rows.txt", line, "more placeholders than values");
        const char kind = sqlText[++i];
        // Tested before SeedValue is called, so the password never enters the text on this path.
        // The value must be exactly "$StoredPassword" and the placeholder %s.
        if (kind == 's' && values[next] == "$StoredPassword")
        {
            ++next;
            out.push_back('?');
            insert.params.emplace_back(seed.strStoredPassword);
            continue;
        }
        const CString strValue = SeedValue(values[next++], seed, line);
        switch (kind)
        {
        case 's':
            SqlQuoteAppend(out, strValue.str());
            break;
        case 't':
            SqlQuoteAppend(out, TranslateText(strValue).str());
            break;
        case 'd':
            if (!IsWholeNumber(strValue.str())) BadData("seed_rows.txt", line, "not a number");
            out += strValue.str();
            break;
        default:
            BadData("seed_rows.txt", sqlText, "unknown placeholder");
        }
    }
    // A value left over means that the row and its insert text do not match, for example through a
    // stray tab that shifted the columns.
    if (next != values.size()) BadData("seed_rows.txt", line, "more values than placeholders");
    insert.strSql = CString(std::move(out));
    return insert;
}

// The seed inserts of every group, by group name.
std::map<std::string_view, std::vector<SeedInsert>> BuildSeedGroups(const CAccountSeedValues& seed)
{
    std::map<std::string_view, std::vector<SeedInsert>> groups;
    // Stays valid while more groups are added, because a std::map does not move its elements.
    std::vector<SeedInsert>* pGroup = nullptr;
    std::string_view sqlText;
    for (std::string_view line : DataLines(kSeedRowsText))
    {
        if (const std::string_view name = GroupHeader(line); !name.empty())
        {
            if (groups.contains(name)) BadData("seed_rows.txt", line, "group given twice");
            pGroup = &groups[name];
            // Each group must bring its own "sql " line; without this reset its rows could go into
            // the table of the group before. Within a group a further "sql " line replaces the
            // text, so one group can fill several tables.
            sqlText = {};
        }
        else if (!pGroup)
            BadData("seed_rows.txt", line, "row outside a group");
        else if (line.starts_with(kSqlLine))
            sqlText = line.substr(kSqlLine.size());
        else if (sqlText.empty())
            BadData("seed_rows.txt", line, "row before its insert text");
        else
            pGroup->push_back(FillSeedRow(sqlText, line, seed));
    }
    return groups;
}

// The name a "CREATE TABLE <name> (" or "CREATE INDEX <name> ON " text
// creates: the plain name after the opening words, up to one of the end
// characters.
CString CreatedName(std::string_view line, std::string_view opening, const char* pszEnd)
{
    // The caller has already checked that the line begins with the opening words; they are cut off
    // here by length alone.
    std::string_view rest = line.substr(opening.size());
    const size_t end = rest.find_first_of(pszEnd);
    const CString strName = ToCString(rest.substr(0, end));
    if (end == std::string_view::npos || !SqlIsPlainName(strName))
        BadData("account_tables.sql", line, "no name after the opening words");
    return strName;
}

CString CreatedTableName(std::string_view line)
{
    // The name ends at a space or a bracket, so "CREATE TABLE T (" and "CREATE TABLE T(" both give
    // T.
    return CreatedName(line, kCreateTable, " (");
}

// Gives the text of the first @formtables line, with "%s" still standing where the form code goes.
// The view outlives the list of lines because it points into the schema text itself.
std::string_view FormTablesText()
{
    for (std::string_view line : DataLines(kAccountTablesText))
        if (line.starts_with(kFormTablesDirective)) return line.substr(kFormTablesDirective.size());
    throw std::logic_error("account_tables.sql: no form layout table text");
}

// Columns of a form layout row in the data file, in this order.
enum FormColumn
{
    // The positions are the contract with form_layouts.txt: a column added or moved here must be
    // added or moved in every row there.
    colID,
    colCaption,
    colRuntimeClass,
    colFieldType,
    colFieldName,
    // From here to colDefFieldValue the columns must stay adjacent and in the order of the
    // INSERT's column list, because FormRowInsert writes them in one loop.
    colX1,
    colY1,
    colW1,
    colH1,
    colX2,
    colY2,
    colW2,
    colH2,
    colDefFieldValue,
    colExtWidth,
    colExtHeight,
    colStatic,
    colObjWnd,
    colTabGroup,
    colTabGroupIndex,
    // Not a column but their number, 20; BuildFormLayoutRows refuses a row of another length.
    colCount
};

// Every default row has these: aligned by its left and top edges, no fonts
// or colours of its own, a border.
constexpr const char* kFormRowLayoutAlign = "1";
constexpr const char* kFormRowBorderType = "1";

// Needs v to hold colCount values, which BuildFormLayoutRows checks first, as the values are taken
// by index without a test. The 26 columns of the INSERT are the row's 20 and six fixed ones:
// LayoutAlign, two fonts, two colours and BorderType.
CString FormRowInsert(const CString& strTable, const std::vector<std::string_view>& v,
                      std::string_view line)
{
    // These are the eight columns written through number(), without quotes. A column newly written
    // that way belongs in this list too.
    for (int col : {colID, colFieldType, colExtWidth, colExtHeight, colStatic, colObjWnd,
                    colTabGroup, colTabGroupIndex})
        if (!IsWholeNumber(v[col])) BadData("form_layouts.txt", line, "not a number");
    auto text = [&](int col) { return SqlQuote(ToCString(v[col])); };
    auto number = [&](int col) { return ToCString(v[col]); };
    CString strSql = "INSERT INTO " + strTable +
                     "(ID,Caption,RuntimeClass,FieldType,FieldName,LayoutAlign,X1,Y1,W1,H1,X2,Y2,"
                     "W2,H2,DefFieldValue,Font1,Font2,bg1,bg2,ExtWidth,ExtHeight,bStatic,bObjWnd,"
                     "BorderType,nTabGroup,nTabGroupIndex) Values(";
    // The values have no names here, so their order must follow the column list above exactly.
    strSql += number(colID) + "," + text(colCaption) + "," + text(colRuntimeClass) + "," +
              number(colFieldType) + "," + text(colFieldName) + "," + kFormRowLayoutAlign;
    // The nine values from X1 to DefFieldValue go in as quoted text; the positions among them are
    // not tested to be numbers.
    for (int col = colX1; col <= colDefFieldValue; ++col)
        strSql += "," + text(col);
    strSql += "," + SqlQuote("") + "," + SqlQuote("") + ",0,0," + number(colExtWidth) + "," +
              number(colExtHeight) + "," + number(colStatic) + "," + number(colObjWnd) + "," +
              kFormRowBorderType + "," + number(colTabGroup) + "," + number(colTabGroupIndex) + ")";
    return strSql;
}

// The FormList codes as the table holds them after its seed rows, or FALSE
// when the table cannot be read (the recordset wrapper shows why).
BOOL ReadLayoutFormCodes(CADODatabase& db, std::vector<CString>& codes)
{
    // All codes are gathered first, so this recordset is gone before CreateFormTables changes the
    // database.
    CADORecordset rs(db);
    if (!rs.Open("Select * from FormList", TRUE)) return FALSE;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CString strCode;
        rs.GetFieldValue("Code", strCode);
        codes.push_back(strCode);
    }
    return TRUE;
}

// Gives no result: a refused code or a failing statement does not keep the later tables from being
// tried, and the caller is not told. The function of the same name in AccountCreator.cpp stops at
// the first failure instead.
void CreateFormTables(CADODatabase& db, const std::vector<CString>& codes)
{
    for (const CString& strCode : codes)
    {
        const CString strSql = CAccountSchema::FormLayoutTableSql(strCode);
        if (strSql.IsEmpty())
        {
            // The code becomes a table name: one that is not a plain name is
            // refused like a failing statement, and the next one is made.
            db.ReportComError(DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                                        "Form code is not a plain name: " + strCode),
                              "CAccountSchema::RunCreationScript", strCode);
            continue;
        }
        db.Execute(strSql, TRUE);
    }
}
} // namespace

CAccountSeedValues CAccountSeedValues::ForToday(const CString& strUserName,
                                                const CString& strStoredPassword,
                                                const CString& strAppName,
                                                const CString& strVersionStyle)
{
    CAccountSeedValues seed;
    seed.strUserName = strUserName;
    seed.strStoredPassword = strStoredPassword;
    seed.strAppName = strAppName;
    seed.strVersionStyle = strVersionStyle;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so March 2024 comes as 2 and 124 and is stored
    // as 3 and 2024.
    seed.nMonth = local.tm_mon + 1;
    seed.nYear = local.tm_year + 1900;
    return seed;
}

// Builds the steps without touching a database, so an error in the data throws before the first
// statement runs. The steps keep the order of the lines in the table script: a table must stand
// above its @seed line, and FormList's rows above @formtables, whose step reads them.
std::vector<CAccountScriptStep> CAccountSchema::BuildCreationScript(const CAccountSeedValues& seed)
{
    std::map<std::string_view, std::vector<SeedInsert>> groups = BuildSeedGroups(seed);
    std::vector<CAccountScriptStep> steps;
    for (std::string_view line : DataLines(kAccountTablesText))
    {
        if (line.starts_with(kSeedDirective))
        {
            const std::string_view name = line.substr(kSeedDirective.size());
            auto it = groups.find(name);
            if (it == groups.end()) BadData("account_tables.sql", line, "no such seed group");
            // The inserts are moved out and the group is then erased, so a group can be placed
            // once; a second @seed line for it fails as "no such seed group".
            for (SeedInsert& insert : it->second)
                steps.push_back({CAccountScriptStep::Kind::Insert, ToCString(name),
                                 std::move(insert.strSql), std::move(insert.params)});
            groups.erase(it);
        }
        else if (line.starts_with(kFormTablesDirective))
            steps.push_back({CAccountScriptStep::Kind::FormTables, "Form_%s",
                             ToCString(line.substr(kFormTablesDirective.size())), {}});
        else if (line.starts_with(kCreateTable))
            steps.push_back(
                {CAccountScriptStep::Kind::CreateTable, CreatedTableName(line), ToCString(line), {}});
        else if (line.starts_with(kCreateIndex))
            steps.push_back({CAccountScriptStep::Kind::CreateIndex,
                             CreatedName(line, kCreateIndex, " "), ToCString(line), {}});
        else
            BadData("account_tables.sql", line, "not a statement");
    }
    // A group still here has no @seed line, and its rows would otherwise be missing from new
    // accounts without any message.
    if (!groups.empty())
        throw std::logic_error("seed_rows.txt: group not placed in the table script: " +
                               std::string(groups.begin()->first));
    return steps;
}

// The form layout tables are not among the names, since they depend on the codes in FormList.
std::vector<CString> CAccountSchema::GetFixedTableNames()
{
    std::vector<CString> names;
    for (std::string_view line : DataLines(kAccountTablesText))
        if (line.starts_with(kCreateTable)) names.push_back(CreatedTableName(line));
    return names;
}

std::vector<CAccountIndex> CAccountSchema::GetIndexes()
{
    std::vector<CAccountIndex> indexes;
    for (std::string_view line : DataLines(kAccountTablesText))
    {
        if (!line.starts_with(kCreateIndex)) continue;
        const size_t on = line.find(kIndexTable);
        if (on == std::string_view::npos)
            BadData("account_tables.sql", line, "no table after the index name");
        // The second call gets the line from " ON " onwards, so the same function reads the table
        // name: "CREATE INDEX I1 ON T1 (A)" gives I1 and T1.
        indexes.push_back({CreatedName(line, kCreateIndex, " "),
                           CreatedName(line.substr(on), kIndexTable, " ("), ToCString(line)});
    }
    return indexes;
}

// Compares names without regard to case. The result is empty for an unknown name, and also for a
// form layout table, which has no CREATE TABLE line of its own.
CString CAccountSchema::TableSql(const CString& strName)
{
    for (std::string_view line : DataLines(kAccountTablesText))
        if (line.starts_with(kCreateTable) && CreatedTableName(line).CompareNoCase(strName) == 0)
            return ToCString(line);
    return CString();
}

CString CAccountSchema::FormLayoutTableSql(const CString& strCode)
{
    // The code goes into the statement unquoted as part of a table name, so the whole name is
    // tested, "Form_A1" for the code A1. Callers must take the empty result as a refusal and not
    // run it.
    if (!SqlIsPlainName("Form_" + strCode)) return CString();
    CString strSql(FormTablesText());
    // Replaces every "%s", so the text may use the code more than once.
    strSql.Replace("%s", strCode);
    return strSql;
}

std::vector<CFormLayoutRow> CAccountSchema::BuildFormLayoutRows()
{
    std::vector<CFormLayoutRow> rows;
    CString strTable;
    for (std::string_view line : DataLines(kFormLayoutsText))
    {
        if (const std::string_view name = GroupHeader(line); !name.empty())
        {
            // Holds for all rows down to the next header.
            strTable = ToCString(name);
            if (!strTable.str().starts_with("Form_") || !SqlIsPlainName(strTable))
                BadData("form_layouts.txt", line, "not a form layout table");
            continue;
        }
        if (strTable.IsEmpty()) BadData("form_layouts.txt", line, "row outside a form");
        const std::vector<std::string_view> values = SplitTabs(line);
        // Must come before FormRowInsert, which reads the values by column index.
        if (values.size() != colCount) BadData("form_layouts.txt", line, "wrong number of values");
        CFormLayoutRow row{strTable,
                           FormRowInsert(strTable, values, line),
                           ToCString(values[colCaption]),
                           ToCString(values[colRuntimeClass]),
                           ToCString(values[colDefFieldValue]),
                           {}};
        // Keeps all 20 values as the data file gives them, beside the finished INSERT.
        for (std::string_view value : values)
            row.values.push_back(ToCString(value));
        rows.push_back(std::move(row));
    }
    return rows;
}

// TRUE does not mean that every statement succeeded: FALSE comes only when the first step fails or
// FormList cannot be read. CAccountCreator::CreateTables runs the same steps but stops at any
// failure.
BOOL CAccountSchema::RunCreationScript(CADODatabase& db, const CAccountSeedValues& seed)
{
    const std::vector<CAccountScriptStep> steps = BuildCreationScript(seed);
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const CAccountScriptStep& step = steps[i];
        // This step's strSql still holds "%s" and cannot be run as it is; the statements are made
        // per code from FormList, which earlier steps have created and filled.
        if (step.kind == CAccountScriptStep::Kind::FormTables)
        {
            std::vector<CString> codes;
            if (!ReadLayoutFormCodes(db, codes)) return FALSE;
            CreateFormTables(db, codes);
            continue;
        }
        // Only a failure of step 0 ends the run; after a later one the loop goes on with the next
        // step.
        if (!db.Execute(step.strSql, step.params, TRUE) && i == 0) return FALSE;
    }
    return TRUE;
}

// Tries every row and gives TRUE whatever the single inserts return, unlike
// CAccountCreator::InsertFormLayouts, which stops at the first failing row. Bad layout data throws
// before any row is inserted.
BOOL CAccountSchema::InsertFormLayoutRows(CADODatabase& db)
{
    for (const CFormLayoutRow& row : BuildFormLayoutRows())
        db.Execute(row.strInsert, TRUE);
    return TRUE;
}
