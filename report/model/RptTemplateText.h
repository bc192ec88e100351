// CRptTemplateText: a printed list's or page's template written as a short
// text, and the report built from it. The program's built-in templates are
// made from such texts at build time.
//
// One entry a line, "Key: value"; blank lines and lines starting with '#'
// are skipped:
//     Title: Produce Plan Dtl List          the template's name
//     Orientation: Landscape                optional; Portrait otherwise
//     Sql: Select ... from ...              the rows; the caller adds its filter
//     Column: Field | Caption | Width | Kind [| Total]
// Kind is Text, Number, Date, Money, Check (a check box's column, printed
// as Yes or No) or State (a page's state, printed as its list's word);
// widths are relative and share the
// printable width of the page; a Total column gets the sum under the rows.
//
// A page (one document with its lines) adds to that:
//     Field: Field | Caption | Kind         a header field of the page's row
//     Detail: Select ... from ...           the lines; the columns show them
//     Link: LineField | PageField           the lines of the printed page
//     Capital: Field | Caption              an amount in capital numerals
//     Sign: Caption                         a signature line
// Sql then selects the page's own row (the editor adds the page's code).
//
// A record form (one row without lines: a customer, an employee, ...) has
// neither columns nor Detail, Link or Capital: its Sql selects the record's
// row (the editor adds its code), its Field lines are the record's fields,
// and Sign lines may follow. A lone last field takes both columns.
//
// Captions are English texts, translated when the report is built.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <vector>

class CReport;

struct CRptTemplateColumn
{
    CString strField;
    CString strCaption;
    int nWidth = 0;
    CString strKind; // "Text", "Number", "Date", "Money", "Check" or "State"
    bool bTotal = false;
};

struct CRptTemplateField
{
    CString strField;
    CString strCaption;
    CString strKind;
};

class CRptTemplateText
{
public:
    using Translate = std::function<CString(const CString&)>;
    // Reads the text; FALSE with the reason in GetError for an unknown key,
    // a malformed column, a text without title, SQL or columns (a record
    // form: fields), or parts of a page where they do not belong.
    BOOL Parse(const CString& strText);
    const CString& GetError() const { return m_strError; }

    // Lays the template out on A4 paper into an empty report: a report
    // header with the title and the print date, the column captions, a
    // sub-body printing one line a row with the totals under it, and "page
    // n of m" in the page footer. A list's captions are the page header (on
    // every page). A page's header fields come before its lines (whose
    // captions head the sub-body), its capital amount and signature lines
    // after them. A record form's fields come under the title, each value
    // framed beside its caption, its signature lines after them.
    void Build(CReport& report, const Translate& translate) const;

    CString m_strTitle;
    CString m_strSql;
    bool m_bLandscape = false;
    std::vector<CRptTemplateColumn> m_Columns;
    // A page's parts; a list has none of them.
    std::vector<CRptTemplateField> m_Fields;
    CString m_strDetailSql;
    CString m_strLinkField;    // the lines' column holding the page's key
    CString m_strMainKeyField; // the page's key column
    std::vector<CRptTemplateField> m_Capitals;
    std::vector<CString> m_Signs;

    bool IsPage() const { return !m_strDetailSql.IsEmpty(); }
    bool IsRecord() const { return m_Columns.empty() && !m_Fields.empty(); }

private:
    void BuildRows(CReport& report, const Translate& translate, int nPrintWidth) const;

    CString m_strError;
};
