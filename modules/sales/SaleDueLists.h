// The lines of sale orders with their delivery state, four lists of one
// shape: the open lines of checked orders that are overdue
// (CSaleDtlOutDateView), due today (CSaleDtlTodayView) or due in the next
// N days (CSaleDtlRecentDayView, N from the account's SaleOut_Recent_Days),
// and every line of every order (CSaleDtlView). Each list shows the order's
// date and state, the material and the delivered and open quantities, and
// opens the sale order editor on the row's order. The lists write nothing:
// New and Delete are greyed (Delete would remove every line of the row's
// order, keyed as the lists are by the order's code).
//
// The three dated lists compare the line's own SaleDtl.ShipDate by whole
// days through DueDateCondition, so a ship date with a time of day falls
// into exactly one of them; today and N are those of the moment the list
// is made. Each has a static HasPendingRows, the reminders' test at account
// open, which asks for one row of its list's query.
#pragma once

#include "lists/BasicListViewEx.h"

class CCmdUI;

// What one list of the family adds to the common query.
struct SaleDueListKind
{
    const char* pszTitle;
    // The due window; none for the list of all lines.
    bool bDated;
    int nWindow; // a DueWindow
};

class CSaleDueListView : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CSaleDueListView)
public:
    void SetupList() override;
    // Sets the title and the type filter; returns the sale order editor.
    virtual const CRuntimeClass* InitListKind();
    // The report's filter includes the due window.
    void GetReportFilter(CString& strFilter) override;

    // The condition of the kind's due window for today (and N days): the
    // open lines of checked orders in that window; empty for all lines.
    static CString DueCondition(const SaleDueListKind& kind, const CString& strToday, int nDays);
    // 1 when the list of the kind would show a line today, else 0 (also when
    // the query fails; nothing is shown).
    static int HasPendingRowsOf(const SaleDueListKind& kind, int nDays);
    // The account's number of days of the recent list (0 without a row or
    // with a NULL value).
    static int ReadRecentDays();

protected:
    explicit CSaleDueListView(const SaleDueListKind& kind);
    afx_msg void OnUpdateNoWrite(CCmdUI* pCmdUI);
    afx_msg void OnNoWrite() {}
    DECLARE_MESSAGE_MAP()

    SaleDueListKind m_kind;
    int m_nDays = 0;
};

class CSaleDtlOutDateView : public CSaleDueListView
{
    DECLARE_DYNCREATE(CSaleDtlOutDateView)
public:
    CSaleDtlOutDateView();
    static int HasPendingRows();
};

class CSaleDtlTodayView : public CSaleDueListView
{
    DECLARE_DYNCREATE(CSaleDtlTodayView)
public:
    CSaleDtlTodayView();
    static int HasPendingRows();
};

class CSaleDtlRecentDayView : public CSaleDueListView
{
    DECLARE_DYNCREATE(CSaleDtlRecentDayView)
public:
    CSaleDtlRecentDayView();
    // Reads N from the account before anything else.
    void SetupList() override;
    const CRuntimeClass* InitListKind() override;
    // Shows the title with N through the user's language's own format; the
    // grid keeps the English title, which names the list's template.
    void OnInitialUpdate() override;
    int GetDays() const { return m_nDays; }
    static int HasPendingRows();
};

class CSaleDtlView : public CSaleDueListView
{
    DECLARE_DYNCREATE(CSaleDtlView)
public:
    CSaleDtlView();
};

// Registers the three HasPendingRows under "<class>::HasPendingRows".
void RegisterSaleDueListActions();
