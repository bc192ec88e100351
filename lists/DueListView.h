// CDueListView: the lists of page lines by their due date, one family for
// the sale and purchase order lines (by ship date) and the receivable and
// payable lines (by last pay date). A list of the family shows the open
// lines of checked pages that are overdue, due today or due in the next N
// days (N from an account setting), or, undated, every line of every page.
// The lists write nothing: New and Delete are greyed (Delete would remove
// every line of the row's page, keyed as the lists are by the page's code).
//
// The dated lists compare by whole days through DueDateCondition, so a due
// date with a time of day falls into exactly one of them; today and N are
// those of the moment the list is made. HasPendingRowsOf is the reminders'
// test at account open: it asks for one row of a list's query.
//
// A module describes its lines once (DueLines), each list as a row of the
// lines, its title and its window (DueListKind), and adds the columns; the
// lines of orders share theirs (AddOrderLineColumns).
#pragma once

#include "common/DateText.h"
#include "lists/BasicListViewEx.h"

#include <optional>
#include <span>

class CCmdUI;
class CDLDBGrid;

// The lines one family of due lists shows.
struct DueLines
{
    const char* pszListSql;      // the lists' query
    const char* pszFirstLineSql; // the same lines, first row only (TOP 1)
    const char* pszTableName;    // the grid's table
    const char* pszKeyField;     // the row's key: the code of its page
    const char* pszTypeField;    // the page's TypeCode, named with its table
    int nTypeCode;               // the kind of page whose lines are shown
    CString (*pfnOpenLines)();   // the condition of the lines still open
    const char* pszDueDate;      // the date the due windows compare
    const char* pszRecentDaysKey; // the account setting of N
    int nRights;                 // the lists' rights byte
    const CRuntimeClass* pEditor; // the editor a row opens, or none
};

// One list of a family.
struct DueListKind
{
    const DueLines* pLines;
    const char* pszTitle; // "%d" takes N in the list of the next N days
    // The due window; none for the list of every line.
    std::optional<DueWindow> window;
};

class CDueListView : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CDueListView)
public:
    // The query, the due window, the title and type filter, the editor, the
    // columns (AddColumns) and the key. The list of the next N days reads N
    // from the account first.
    void SetupList() override;
    // The report's filter includes the due window.
    void GetReportFilter(CString& strFilter) override;
    int GetDays() const { return m_nDays; }

    // The condition of the kind's due window for today (and N days): the
    // open lines of checked pages in that window; empty for every line.
    static CString DueCondition(const DueListKind& kind, const CString& strToday, int nDays);
    // 1 when the list of the kind would show a line today, else 0 (also when
    // the query fails; nothing is shown).
    static int HasPendingRowsOf(const DueListKind& kind, int nDays);
    // HasPendingRowsOf with the account's N for the list of the next N days.
    static int HasPendingRowsToday(const DueListKind& kind);
    // The account's number of days of the lines' recent list (0 without a
    // settings row or with a NULL value).
    static int ReadRecentDays(const DueLines& lines);

protected:
    explicit CDueListView(const DueListKind& kind);
    // The list's columns, before the key is set.
    virtual void AddColumns(CDLDBGrid& g) = 0;
    // The columns of the lines of orders: the order's state and date, its
    // code, the material with its custom fields, the ordered, posted and
    // open quantities, and price and amount for those who may see prices.
    struct OrderLineColumns
    {
        const char* pszOrderTable;  // "Sale"
        const char* pszDateField;   // the order's date, "SaleDate"
        const char* pszDateCaption;
        const char* pszCodeCaption; // the key field's caption
    };
    void AddOrderLineColumns(CDLDBGrid& g, const OrderLineColumns& columns);

    afx_msg void OnUpdateNoWrite(CCmdUI* pCmdUI);
    afx_msg void OnNoWrite() {}
    DECLARE_MESSAGE_MAP()

    const DueListKind& m_kind;
    int m_nDays = 0;
};

// A list's reminder test, run by name ("<class>::HasPendingRows") at
// account open.
struct DueReminder
{
    const char* pszName;
    int (*pfnHasPendingRows)();
};

// Registers each test as a named action under its name.
void RegisterDueReminders(std::span<const DueReminder> reminders);
