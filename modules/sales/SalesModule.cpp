#include "modules/sales/SalesModule.h"

#include "modules/sales/CustActionGrid.h"
#include "modules/sales/CustActionList.h"
#include "modules/sales/SalePriceGrids.h"

void RegisterSalesModule()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CSaleHistGrid), RUNTIME_CLASS(CSalePriceGrid),
        RUNTIME_CLASS(CCustActionGrid), RUNTIME_CLASS(CCustActionListView)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    CNamedActions::Register(ID_CUST_ACTION, OnCustAction);
}
