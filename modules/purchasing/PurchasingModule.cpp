#include "modules/purchasing/PurchasingModule.h"

#include "modules/purchasing/PurcCombos.h"
#include "modules/purchasing/PurcDetailGrid.h"
#include "modules/purchasing/PurcDlg.h"
#include "modules/purchasing/PurcView.h"

void RegisterPurchasingModule()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CPurcDlg),        RUNTIME_CLASS(CPurcQuoteDlg), RUNTIME_CLASS(CPurcReturnDlg),
        RUNTIME_CLASS(CPurcDetailGrid), RUNTIME_CLASS(CPurcView),     RUNTIME_CLASS(CPurcQuoteView),
        RUNTIME_CLASS(CPurcReturn),     RUNTIME_CLASS(CPurcCombo),    RUNTIME_CLASS(CPurcDtlCombo),
        RUNTIME_CLASS(CPurcReturnCombo)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
}
