// The planning module's classes and the actions it lends the main window.
#include "modules/planning/PlanningModule.h"

#include "modules/planning/BOMView.h"
#include "modules/planning/PODlg.h"
#include "modules/planning/POGrids.h"
#include "modules/planning/POView.h"
#include "modules/planning/PlanCommands.h"
#include "modules/planning/PlanLists.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

// Makes the planning views, editor and grids creatable by class name and binds four actions to the
// main window's named-action table, two under names for the tree fills and two under the command
// numbers 140 and 141; it must run before anything opens these classes or runs these actions.
void RegisterPlanningModule()
{
    // A class left out of this table is not registered here, so code that creates it by name
    // depends on its entry.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CBOMView),       RUNTIME_CLASS(CPODlg),         RUNTIME_CLASS(CPODtlGrid),
        RUNTIME_CLASS(CPOMateDtlGrid), RUNTIME_CLASS(CPOView),        RUNTIME_CLASS(CProdRequest),
        RUNTIME_CLASS(CMateRequest),   RUNTIME_CLASS(CMateNotEnough), RUNTIME_CLASS(CProdNotEnough),
        RUNTIME_CLASS(CMateOverflow),  RUNTIME_CLASS(CProdOverflow)};
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    CNamedActions::Register(kShowProdRequestTree, ShowProdRequestTree);
    CNamedActions::Register(kShowBomTree, ShowBomTree);
    CNamedActions::Register(kGenProducePlansCommand, GenProducePlans);
    CNamedActions::Register(kGenPurchaseOrdersCommand, GenPurchaseOrders);
}
