// The open lines of checked delivery (receivable, InOut.TypeCode 2) and
// receipt (payable, 1) pages by their due date InOut.LastPayDate, six lists
// of the due family (lists/DueListView.h): overdue, due today and due in
// the next N days on each side (N from the account's Rev_Recent_Days or
// Pay_Recent_Days). A line is open while Qty*Price exceeds what has been
// paid on it. The lists name no editor. Each has a static HasPendingRows,
// the reminders' test at account open.
#pragma once

#include "lists/DueListView.h"

// One list of the family, with how its due-date and paid columns read.
struct FinDueListKind
{
    DueListKind list;
    // The due-date column: its SQL name (empty: none), type and alignment.
    const char* pszDueSql;
    int nDueType;
    int nDueAlign;
    bool bPayedSql; // the Payed column names InOutDtl.Payed
};

class CFinDueListView : public CDueListView
{
    DECLARE_DYNAMIC(CFinDueListView)
protected:
    explicit CFinDueListView(const FinDueListKind& kind);
    void AddColumns(CDLDBGrid& g) override;

    const FinDueListKind& m_finKind;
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
