/*
 * Makes the stock module's windows known by class name: the runtime classes of its editors, lists
 * and line grids are handed over one by one, and three further registrations then add the period
 * commands, the on-hand total builders and the stock resources. The page-kind rows name their
 * editor, list and grid as plain strings, so those strings have to match classes registered here.
 */
#include "modules/stock/StockModule.h"

#include "modules/stock/OnHandTotalViews.h"
#include "modules/stock/OnHandTotals.h"
#include "modules/stock/OnHandViews.h"
#include "modules/stock/PeriodCommands.h"
#include "modules/stock/StockLineGrids.h"
#include "modules/stock/StockPageDlgs.h"
#include "modules/stock/StockPageViews.h"
#include "modules/stock/StockTransViews.h"
#include "resources/stock/StockResource.h"

void RegisterStockModule()
{
    // A class missing from this table still compiles wherever its name stands in a string, such as
    // pszGrid of a page kind; the gap shows only at run time.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CInOutDlg),          RUNTIME_CLASS(CStockCheckDlg),
        RUNTIME_CLASS(CStockInitDlg),      RUNTIME_CLASS(CGoodBadDlg),
        RUNTIME_CLASS(CInOutTransDlg),     RUNTIME_CLASS(CInOutView),
        RUNTIME_CLASS(CStockCheckView),    RUNTIME_CLASS(CStockInitView),
        RUNTIME_CLASS(CGoodBadView),       RUNTIME_CLASS(CAllInOutView),
        RUNTIME_CLASS(CInOutDtlView),      RUNTIME_CLASS(CInOutDtlGrid),
        RUNTIME_CLASS(CStockCheckDtlGrid), RUNTIME_CLASS(CStockInitDtlGrid),
        RUNTIME_CLASS(CGoodBadDtlGrid),    RUNTIME_CLASS(CMateInOutDtlGrid),
        RUNTIME_CLASS(CAllStockView),      RUNTIME_CLASS(CTotalAllStockView),
        RUNTIME_CLASS(CTotalStockView),    RUNTIME_CLASS(CInOutTransView),
        RUNTIME_CLASS(CTransTotalView),    RUNTIME_CLASS(CStockView),
        RUNTIME_CLASS(CStkAccList),        RUNTIME_CLASS(CStkAccGrid),
        RUNTIME_CLASS(CMateOnHandGrid)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    RegisterPeriodCommands();
    RegisterOnHandTotalBuilders();
    RegisterStockResources();
}
