// The lines of purchase orders with their delivery state, four lists of one
// shape: the open lines of checked orders that are overdue
// (CPurcDtlOutDateView), due today (CPurcDtlTodayView) or due in the next
// N days (CPurcDtlRecentDayView, N from the account's PurcIn_Recent_Days),
// and every line of every order (CPurcDtlView). Each list shows the order's
// date and state, the material and the received and open quantities, and
// opens the purchase order editor on the row's order; the lists write
// nothing, so New and Delete are greyed.
//
// The three dated lists compare by whole days through DueDateCondition, so
// a ship date with a time of day falls into exactly one of them. Each has a
// static HasPendingRows, the reminders' test at account open, which asks
// for one row of its list's query.
#pragma once

#include "lists/BasicListViewEx.h"

class CCmdUI;

// What one list of the family adds to the common query.
struct PurcDueListKind
{
    const char* pszTitle;
    // The due window; none for the list of all lines.
    bool bDated;
    int nWindow; // a DueWindow
};

class CPurcDueListView : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CPurcDueListView)
public:
    void SetupList() override;
    // Sets the title and the type filter; returns the purchase order editor.
    virtual const CRuntimeClass* InitListTitle();
    // The report's filter includes the due window.
    void GetReportFilter(CString& strFilter) override;

    // The condition of the kind's due window for today (and N days): the
    // open lines of checked orders in that window; empty for all lines.
    static CString DueCondition(const PurcDueListKind& kind, const CString& strToday, int nDays);
    // 1 when the list of the kind would show a line today, else 0 (also when
    // the query fails; nothing is shown).
    static int HasPendingRowsOf(const PurcDueListKind& kind, int nDays);
    // The account's number of days of the recent list (0 without a row).
    static int ReadRecentDays();

protected:
    explicit CPurcDueListView(const PurcDueListKind& kind);
    afx_msg void OnUpdateNoWrite(CCmdUI* pCmdUI);
    afx_msg void OnNoWrite() {}
    DECLARE_MESSAGE_MAP()

    PurcDueListKind m_kind;
    int m_nDays = 0;
};

class CPurcDtlOutDateView : public CPurcDueListView
{
    DECLARE_DYNCREATE(CPurcDtlOutDateView)
public:
    CPurcDtlOutDateView();
    static int HasPendingRows();
};

class CPurcDtlTodayView : public CPurcDueListView
{
    DECLARE_DYNCREATE(CPurcDtlTodayView)
public:
    CPurcDtlTodayView();
    static int HasPendingRows();
};

class CPurcDtlRecentDayView : public CPurcDueListView
{
    DECLARE_DYNCREATE(CPurcDtlRecentDayView)
public:
    CPurcDtlRecentDayView();
    // Reads N from the account before anything else.
    void SetupList() override;
    const CRuntimeClass* InitListTitle() override;
    int GetDays() const { return m_nDays; }
    static int HasPendingRows();
};

class CPurcDtlView : public CPurcDueListView
{
    DECLARE_DYNCREATE(CPurcDtlView)
public:
    CPurcDtlView();
};

// Registers the three HasPendingRows under "<class>::HasPendingRows".
void RegisterPurcDueListActions();
