/*
 * Puts the module's creatable classes into the runtime-class registry, then lets the statements
 * and the due-date lists register their own actions. Nothing here creates a window or reads the
 * database.
 */
#include "modules/finance/FinanceModule.h"

#include "modules/finance/FinanceDetailGrids.h"
#include "modules/finance/FinanceDueLists.h"
#include "modules/finance/FinanceViews.h"
#include "modules/finance/MoneyPageDlgs.h"
#include "modules/finance/OpeningBalanceDlgs.h"
#include "modules/finance/StatementViews.h"

void RegisterFinanceModule()
{
    // Only classes that can be created from their runtime class are listed. Shared bases such as
    // CFinanceListView and CFinDueListView are declared DYNAMIC only, so they stay out.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CGatheringDlg),     RUNTIME_CLASS(CPaymentDlg),
        RUNTIME_CLASS(CGatheringDtlGrid), RUNTIME_CLASS(CPaymentDtlGrid),
        RUNTIME_CLASS(CGatheringView),    RUNTIME_CLASS(CPaymentView),
        RUNTIME_CLASS(CRevInitDlg),       RUNTIME_CLASS(CPayInitDlg),
        RUNTIME_CLASS(CRevInitDtlGrid),   RUNTIME_CLASS(CPayInitDtlGrid),
        RUNTIME_CLASS(CRevInitView),      RUNTIME_CLASS(CPayInitView),
        RUNTIME_CLASS(CRevAccList),       RUNTIME_CLASS(CPayAccList),
        RUNTIME_CLASS(CRevAccGrid),       RUNTIME_CLASS(CPayAccGrid),
        RUNTIME_CLASS(CRevOutdateView),   RUNTIME_CLASS(CRevTodayView),
        RUNTIME_CLASS(CRevRecentView),    RUNTIME_CLASS(CPayOutdateView),
        RUNTIME_CLASS(CPayTodayView),     RUNTIME_CLASS(CPayRecentView)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    RegisterStatementActions();
    // The due lists need both steps: their classes come from the table above, their reminder tests
    // from this call.
    RegisterFinanceDueListActions();
}
