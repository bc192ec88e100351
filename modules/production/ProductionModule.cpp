/*
 * Hands the runtime classes of the module's editors, views, line grids and lookup combos to the
 * program's class registry, then registers the module's resources. No window or grid is created
 * here: only class descriptions are passed on, and objects are made later, when a form or grid
 * asks for a class by its name. The call therefore has to come before the first such request.
 * AddHeadLookups of the page editors, for one, leaves a header lookup out without a message when
 * its class name is not found.
 */
#include "modules/production/ProductionModule.h"

#include "modules/production/ExtProduce.h"
#include "modules/production/ExtProduceGrids.h"
#include "modules/production/ExtProducePages.h"
#include "modules/production/MaterialGrids.h"
#include "modules/production/ProduceFinishDtlView.h"
#include "modules/production/ProduceOrder.h"
#include "modules/production/ProduceOrderGrids.h"
#include "modules/production/ProduceOrderCombos.h"
#include "modules/production/ProduceWPGrid.h"
#include "modules/production/ProductionLineGrids.h"
#include "modules/production/ProductionPageDlgs.h"
#include "modules/production/ProductionPageViews.h"
#include "modules/production/Routings.h"
#include "resources/production/ProductionResource.h"

// A new class that is to be created by name needs its header included above and an entry in this
// list.
void RegisterProductionModule()
{
    // RUNTIME_CLASS takes the address of the static CRuntimeClass object that the MFC macros
    // define in each class, so the pointers stay valid for the life of the program, and a class
    // declared without those macros does not compile here. Naming a class in the list also makes
    // the linker need its code, even if nothing else refers to it. CProductionPageDlg is absent
    // because it is an abstract step in the hierarchy: it is declared DYNAMIC only, with a
    // protected constructor, and cannot be created by name.
    static const CRuntimeClass* const classes[] = {RUNTIME_CLASS(CTakeMateDlg),
                                                   RUNTIME_CLASS(CReturnMateDlg),
                                                   RUNTIME_CLASS(CProduceRetDlg),
                                                   RUNTIME_CLASS(CTakeMate),
                                                   RUNTIME_CLASS(CReturnMate),
                                                   RUNTIME_CLASS(CProduceRetView),
                                                   RUNTIME_CLASS(CProduceInView),
                                                   RUNTIME_CLASS(CRetMateDtlGrid),
                                                   RUNTIME_CLASS(CProduceRetDtlGrid),
                                                   RUNTIME_CLASS(CProduceOrderCombo),
                                                   RUNTIME_CLASS(CProduceOrderOrStoppedCombo),
                                                   RUNTIME_CLASS(CReturnMateOrderCombo),
                                                   RUNTIME_CLASS(CReturnMateWorkroomCombo),
                                                   RUNTIME_CLASS(CProduceOrderDtlCombo),
                                                   RUNTIME_CLASS(CProdWPCombo),
                                                   RUNTIME_CLASS(CWPListDtlGrid),
                                                   RUNTIME_CLASS(CWPListDlg),
                                                   RUNTIME_CLASS(CWPListView),
                                                   RUNTIME_CLASS(CWPListCombo),
                                                   RUNTIME_CLASS(CProduceInDlg),
                                                   RUNTIME_CLASS(CAddMateDlg),
                                                   RUNTIME_CLASS(CAddMate),
                                                   RUNTIME_CLASS(CProduceInDtlGrid),
                                                   RUNTIME_CLASS(CProduceFinishDtlView),
                                                   RUNTIME_CLASS(CProdDtlGrid),
                                                   RUNTIME_CLASS(CProdLotGrid),
                                                   RUNTIME_CLASS(CExtProduceDlg),
                                                   RUNTIME_CLASS(CExtProduceView),
                                                   RUNTIME_CLASS(CExtProduceDtlGrid),
                                                   RUNTIME_CLASS(CExtTakeMateDlg),
                                                   RUNTIME_CLASS(CExtProduceInDlg),
                                                   RUNTIME_CLASS(CExtProduceRetDlg),
                                                   RUNTIME_CLASS(CExtTakeMateView),
                                                   RUNTIME_CLASS(CExtProduceInView),
                                                   RUNTIME_CLASS(CExtProduceRetView),
                                                   RUNTIME_CLASS(CExtProduceRetDtlGrid),
                                                   RUNTIME_CLASS(CProduceOrderDlg),
                                                   RUNTIME_CLASS(CProduceOrderView),
                                                   RUNTIME_CLASS(CProduceOrderDtlGrid),
                                                   RUNTIME_CLASS(CProduceMateGrid),
                                                   RUNTIME_CLASS(CProduceWPGrid)};
    // The loop takes its length from the array, so adding or removing an entry needs no other
    // change.
    for (const CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
    RegisterProductionResources();
}
