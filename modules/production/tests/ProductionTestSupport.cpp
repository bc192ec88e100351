#include "ProductionTest.h"

#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"
#include "pages/StockLineGrid.h"
#include "testing/stand_ins/MasterDataStandIns.h"

// Stand in for the classes of other modules that the production pages and
// the routing grid find by their class names.

// The work-procedure lookup: the department lookup's list.
class CWorkProcedureCombo : public CDepartmentCombo
{
    DECLARE_DYNCREATE(CWorkProcedureCombo)
};
IMPLEMENT_DYNCREATE(CWorkProcedureCombo, CDepartmentCombo)

// The stock module's line grids of the take-material and produce-return
// default headers: the family's lines, take material with its notes.
namespace
{
CStockLineGridKind TakeLines()
{
    CStockLineGridKind k;
    k.bNotesColumn = true;
    return k;
}
} // namespace

class CMateInOutDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CMateInOutDtlGrid)
public:
    CMateInOutDtlGrid() : CStockLineGrid(TakeLines()) {}
};
IMPLEMENT_DYNCREATE(CMateInOutDtlGrid, CStockLineGrid)

class CInOutDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CInOutDtlGrid)
public:
    CInOutDtlGrid() : CStockLineGrid({}) {}
};
IMPLEMENT_DYNCREATE(CInOutDtlGrid, CStockLineGrid)

void ProductionTest::SetUpAccount()
{
    for (const CRuntimeClass* pClass :
         {RUNTIME_CLASS(CStockFieldStandIn), RUNTIME_CLASS(CWorkProcedureCombo),
          RUNTIME_CLASS(CSupplierLookupStandIn), RUNTIME_CLASS(CMateInOutDtlGrid),
          RUNTIME_CLASS(CInOutDtlGrid)})
        AfxRegisterClass(pClass);
    RegisterLookupComboClasses();
    RegisterProductionModule();
    std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
}
