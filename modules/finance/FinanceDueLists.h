// The open lines of checked delivery (receivable, InOut.TypeCode 2) and
// receipt (payable, 1) pages by their due date InOut.LastPayDate, six lists
// of one shape: overdue, due today and due in the next N days on each side
// (N from the account's Rev_Recent_Days or Pay_Recent_Days). A line is open
// while Qty*Price exceeds what has been paid on it. The lists write
// nothing (New and Delete greyed) and name no editor.
//
// The three lists of a side compare by whole days through DueDateCondition,
// so a due date with a time of day falls into exactly one of them. Each has
// a static HasPendingRows, the reminders' test at account open, which asks
// for one row of its list's conditions.
#pragma once

#include "lists/BasicListViewEx.h"

class CCmdUI;

// What one list of the family is.
struct FinDueListKind
{
    bool bPayable;       // payable (suppliers) or receivable (customers)
    int nWindow;         // a DueWindow
    const char* pszTitle; // "%d" takes N in the recent lists
    // The due-date column: its SQL name (empty: none), type and alignment.
    const char* pszDueSql;
    int nDueType;
    int nDueAlign;
    bool bPayedSql; // the Payed column names InOutDtl.Payed
};

class CFinDueListView : public CBasicListViewEx
{
    DECLARE_DYNAMIC(CFinDueListView)
public:
    void SetupList() override;
    // Sets the title and the type filter; no editor.
    virtual const CRuntimeClass* SetupTitle();
    // The report's filter includes the due window.
    void GetReportFilter(CString& strFilter) override;
    int GetDays() const { return m_nDays; }

    // The kind's open lines in its due window for today (and N days).
    static CString DueCondition(const FinDueListKind& kind, const CString& strToday, int nDays);
    // 1 when the list of the kind would show a line today, else 0 (also
    // when the query fails; nothing is shown).
    static int HasPendingRowsOf(const FinDueListKind& kind, int nDays);
    // The account's number of days of the side's recent list (0 without a
    // settings row).
    static int ReadRecentDays(bool bPayable);

protected:
    CFinDueListView(const FinDueListKind& kind, int nDays);
    afx_msg void OnUpdateNoWrite(CCmdUI* pCmdUI);
    afx_msg void OnNoWrite() {}
    DECLARE_MESSAGE_MAP()

    FinDueListKind m_kind;
    int m_nDays;
};

class CPayOutdateView : public CFinDueListView
{
    DECLARE_DYNCREATE(CPayOutdateView)
public:
    CPayOutdateView();
    static int HasPendingRows();
};

class CPayTodayView : public CFinDueListView
{
    DECLARE_DYNCREATE(CPayTodayView)
public:
    CPayTodayView();
    static int HasPendingRows();
};

class CPayRecentView : public CFinDueListView
{
    DECLARE_DYNCREATE(CPayRecentView)
public:
    CPayRecentView();
    static int HasPendingRows();
};

class CRevOutdateView : public CFinDueListView
{
    DECLARE_DYNCREATE(CRevOutdateView)
public:
    CRevOutdateView();
    static int HasPendingRows();
};

class CRevTodayView : public CFinDueListView
{
    DECLARE_DYNCREATE(CRevTodayView)
public:
    CRevTodayView();
    static int HasPendingRows();
};

class CRevRecentView : public CFinDueListView
{
    DECLARE_DYNCREATE(CRevRecentView)
public:
    CRevRecentView();
    static int HasPendingRows();
};

// Registers the six HasPendingRows under "<class>::HasPendingRows".
void RegisterFinanceDueListActions();
