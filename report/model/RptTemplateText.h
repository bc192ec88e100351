// CRptTemplateText: a printed list's template written as a short text, and
// the report built from it. The program's built-in templates are made from
// such texts at build time.
//
// One entry a line, "Key: value"; blank lines and lines starting with '#'
// are skipped:
//     Title: Produce Plan Dtl List          the template's name
//     Orientation: Landscape                optional; Portrait otherwise
//     Sql: Select ... from ...              the rows; the list adds its filter
//     Column: Field | Caption | Width | Kind [| Total]
// Kind is Text, Number, Date or Money; widths are relative and share the
// printable width of the page; a Total column gets the sum under the rows.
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
    CString strKind; // "Text", "Number", "Date" or "Money"
    bool bTotal = false;
};

class CRptTemplateText
{
public:
    using Translate = std::function<CString(const CString&)>;

    // Reads the text; FALSE with the reason in GetError for an unknown key,
    // a malformed column, or a text without title, SQL or columns.
    BOOL Parse(const CString& strText);
    const CString& GetError() const { return m_strError; }

    // Lays the template out on A4 paper into an empty report: a report
    // header with the title and the print date, a page header with the
    // column captions, a sub-body printing one line a row with the totals
    // under it, and "page n of m" in the page footer.
    void Build(CReport& report, const Translate& translate) const;

    CString m_strTitle;
    CString m_strSql;
    bool m_bLandscape = false;
    std::vector<CRptTemplateColumn> m_Columns;

private:
    CString m_strError;
};
