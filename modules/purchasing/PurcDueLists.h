// The lines of purchase orders with their delivery state, four lists of the
// due family (lists/DueListView.h): the open lines of checked orders that
// are overdue (CPurcDtlOutDateView), due today (CPurcDtlTodayView) or due
// in the next N days (CPurcDtlRecentDayView, N from the account's
// PurcIn_Recent_Days), and every line of every order (CPurcDtlView). Each
// list shows the order's date and state, the material and the received and
// open quantities, and opens the purchase order editor on the row's order.
// Each dated list has a static HasPendingRows, the reminders' test at
// account open.
#pragma once

#include "lists/DueListView.h"

class CPurcDueListView : public CDueListView
{
    DECLARE_DYNAMIC(CPurcDueListView)
protected:
    using CDueListView::CDueListView;
    void AddColumns(CDLDBGrid& g) override;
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
