/*
 * Registers the purchasing editors, grids, lists and lookups as runtime classes, then the actions
 * of the due lists. It has to run at start-up before anything creates one of these classes by
 * name, since a class that is not yet registered cannot be found.
 */
#include "modules/purchasing/PurchasingModule.h"

#include "modules/purchasing/PurcCombos.h"
#include "modules/purchasing/PurcDetailGrid.h"
#include "modules/purchasing/PurcDlg.h"
#include "modules/purchasing/PurcDueLists.h"
#include "modules/purchasing/PurcInOutDlgs.h"
#include "modules/purchasing/PurcInOutGrids.h"
#include "modules/purchasing/PurcInOutViews.h"
#include "modules/purchasing/PurcPriceGrids.h"
#include "modules/purchasing/PurcView.h"

void RegisterPurchasingModule()
{
    // A new purchasing class that is to be created by name must be added here. The loop takes its
    // length from the array, so there is no count to keep in step.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CPurcDlg),        RUNTIME_CLASS(CPurcQuoteDlg), RUNTIME_CLASS(CPurcReturnDlg),
        RUNTIME_CLASS(CPurcDetailGrid), RUNTIME_CLASS(CPurcView),     RUNTIME_CLASS(CPurcQuoteView),
        RUNTIME_CLASS(CPurcReturn),     RUNTIME_CLASS(CPurcCombo),    RUNTIME_CLASS(CPurcDtlCombo),
        RUNTIME_CLASS(CPurcReturnCombo),
        // The purchase stock pages.
        RUNTIME_CLASS(CPurcInDlg), RUNTIME_CLASS(CPurcRetOutDlg), RUNTIME_CLASS(CPurcQuickDlg),
        RUNTIME_CLASS(CPurcInDtlGrid), RUNTIME_CLASS(CPurcRetOutDtlGrid),
        RUNTIME_CLASS(CPurcQuickDtlGrid), RUNTIME_CLASS(CPurcInView), RUNTIME_CLASS(CPurcRetOut),
        RUNTIME_CLASS(CPurcQuickView), RUNTIME_CLASS(CPurcRetDtlCombo),
        // The due lists and the price grids.
        RUNTIME_CLASS(CPurcDtlOutDateView), RUNTIME_CLASS(CPurcDtlTodayView),
        RUNTIME_CLASS(CPurcDtlRecentDayView), RUNTIME_CLASS(CPurcDtlView),
        RUNTIME_CLASS(CPurcHistGrid), RUNTIME_CLASS(CPurcPriceGrid)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    // The due lists need this second step because registering their classes does not register
    // their actions.
    RegisterPurcDueListActions();
}
