/*
 * Makes the sales module known to the program at start-up. One table of runtime classes is
 * registered in a loop, then the module's named actions are added, partly here and partly by the
 * due lists and the business tree themselves. It has to run before a form or layout creates one of
 * these classes by name or the main window runs one of the actions.
 */
#include "modules/sales/SalesModule.h"

#include "modules/sales/BusinessTreeView.h"
#include "modules/sales/CustActionGrid.h"
#include "modules/sales/CustActionList.h"
#include "modules/sales/SaleCombos.h"
#include "modules/sales/SaleDetailGrid.h"
#include "modules/sales/SaleDlg.h"
#include "modules/sales/SaleDueLists.h"
#include "modules/sales/SaleInOutDlgs.h"
#include "modules/sales/SaleInOutGrids.h"
#include "modules/sales/SaleInOutViews.h"
#include "modules/sales/SalePriceGrids.h"
#include "modules/sales/SaleView.h"

void RegisterSalesModule()
{
    // A new editor, grid, list or combo that is created by name needs an entry here as well as its
    // DYNCREATE macros. The array holds only pointers to the classes' static descriptors, so
    // nothing is constructed or owned.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CSaleHistGrid), RUNTIME_CLASS(CSalePriceGrid), RUNTIME_CLASS(CCustActionGrid),
        RUNTIME_CLASS(CCustActionListView),
        // The Sale pages: editors, line grids and lists.
        RUNTIME_CLASS(CSaleDlg), RUNTIME_CLASS(CSaleQuoteDlg), RUNTIME_CLASS(CSaleReturnDlg),
        RUNTIME_CLASS(CStockUpOrderDlg), RUNTIME_CLASS(CSaleDetailGrid),
        RUNTIME_CLASS(CStockUpOrderDtlGrid), RUNTIME_CLASS(CSaleView),
        RUNTIME_CLASS(CSaleQuoteView), RUNTIME_CLASS(CStockUpOrder), RUNTIME_CLASS(CSaleReturn),
        // The sale stock pages and the sale lookups the layouts name.
        RUNTIME_CLASS(CSaleOutDlg), RUNTIME_CLASS(CSaleRetInDlg), RUNTIME_CLASS(CSaleQuickDlg),
        RUNTIME_CLASS(CSaleOutDtlGrid), RUNTIME_CLASS(CSaleRetInDtlGrid),
        RUNTIME_CLASS(CSaleQuickDtlGrid), RUNTIME_CLASS(CSaleOutView), RUNTIME_CLASS(CSaleRetIn),
        RUNTIME_CLASS(CSaleQuickView), RUNTIME_CLASS(CSaleCombo), RUNTIME_CLASS(CSaleReturnCombo),
        RUNTIME_CLASS(CSampleSaleCombo), RUNTIME_CLASS(CSaleDtlCombo),
        RUNTIME_CLASS(CSaleRetDtlCombo),
        // The due lists with their reminder tests, and the business tree.
        RUNTIME_CLASS(CSaleDtlOutDateView), RUNTIME_CLASS(CSaleDtlTodayView),
        RUNTIME_CLASS(CSaleDtlRecentDayView), RUNTIME_CLASS(CSaleDtlView),
        RUNTIME_CLASS(CBusinessTreeView)};
    // This AfxRegisterClass takes a runtime class, unlike the MFC function of that name, which
    // registers a WNDCLASS.
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    // Ties the command's id to its handler, so the main window can run it by id without knowing
    // the sales module.
    CNamedActions::Register(ID_CUST_ACTION, OnCustAction);
    RegisterSaleDueListActions();
    RegisterBusinessTreeActions();
}
