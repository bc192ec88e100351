// The runtime classes grid/ registers at start-up.
#include "grid/GridClasses.h"

#include "grid/CustomGrid.h"
#include "grid/DLDBGrid.h"
#include "grid/DLGrid.h"
#include "grid/LookupCombos.h"

void RegisterGridClasses()
{
    AfxRegisterClass(RUNTIME_CLASS(CDLGrid));
    AfxRegisterClass(RUNTIME_CLASS(CDLDBGrid));
    AfxRegisterClass(RUNTIME_CLASS(CCustomGrid));
    RegisterLookupComboClasses();
}
