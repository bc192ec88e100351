#include "PlanningTest.h"

#include "grid/LookupCombos.h"
#include "lists/BasicListViewEx.h"
#include "modules/planning/PlanningModule.h"
#include "platform/base/Object.h"

// Stand in for the purchasing module's order list, which the purchase
// order generation opens by name.
class CPurcView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CPurcView)
};
IMPLEMENT_DYNCREATE(CPurcView, CBasicListViewEx)

void PlanningTest::SetUpAccount()
{
    AfxRegisterClass(RUNTIME_CLASS(CPurcView));
    RegisterLookupComboClasses();
    RegisterPlanningModule();
    std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
}
