// The lines of sale orders with their delivery state, four lists of the due
// family (lists/DueListView.h): the open lines of checked orders that are
// overdue (CSaleDtlOutDateView), due today (CSaleDtlTodayView) or due in
// the next N days (CSaleDtlRecentDayView, N from the account's
// SaleOut_Recent_Days), and every line of every order (CSaleDtlView). Each
// list shows the order's date and state, the material and the delivered and
// open quantities, and opens the sale order editor on the row's order.
//
// The dated lists compare the line's own SaleDtl.ShipDate. Each has a
// static HasPendingRows, the reminders' test at account open.
#pragma once

#include "lists/DueListView.h"

class CSaleDueListView : public CDueListView
{
    DECLARE_DYNAMIC(CSaleDueListView)
protected:
    using CDueListView::CDueListView;
    void AddColumns(CDLDBGrid& g) override;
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
    // Shows the title with N through the user's language's own format; the
    // grid keeps the English title, which names the list's template.
    void OnInitialUpdate() override;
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
