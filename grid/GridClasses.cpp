// The runtime classes grid/ registers at start-up.
#include "grid/GridClasses.h"

#include "grid/ComboBoxMC.h"
#include "grid/CustomGrid.h"
#include "grid/DLDBGrid.h"
#include "grid/DLGrid.h"
#include "grid/LookupCombos.h"

// RUNTIME_CLASS yields a pointer to the class's static CRuntimeClass, so no grid or combo is
// constructed here; naming the classes is what ties their object files into the program.
void RegisterGridClasses()
{
    AfxRegisterClass(RUNTIME_CLASS(CDLGrid));
    AfxRegisterClass(RUNTIME_CLASS(CDLDBGrid));
    AfxRegisterClass(RUNTIME_CLASS(CCustomGrid));
    // The fixed-list combos that stored layouts name.
    static const CRuntimeClass* const combos[] = {
        RUNTIME_CLASS(CComboBoxMC),          RUNTIME_CLASS(CActionLevelCombo),
        RUNTIME_CLASS(CActionStyleCombo),    RUNTIME_CLASS(CBusinessChanceCombo),
        RUNTIME_CLASS(CEmployeeCombo),       RUNTIME_CLASS(CFromTypeCombo),
        RUNTIME_CLASS(CPayStyleCombo)};
    for (const CRuntimeClass* pClass : combos)
        AfxRegisterClass(pClass);
    // The lookup combos are registered by a function of their own, outside the array above.
    RegisterLookupComboClasses();
}
