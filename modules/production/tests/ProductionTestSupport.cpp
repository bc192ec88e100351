#include "ProductionTest.h"

#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"
#include "pages/StockLineGrid.h"
#include "ui/controls/PrintEdit.h"

// Stand in for the classes of other modules that the production pages and
// the routing grid find by their class names.

// The stock combo: a plain field holding the stock code.
class CStkNameCombo : public CPrintEdit
{
    DECLARE_DYNCREATE(CStkNameCombo)
};
IMPLEMENT_DYNCREATE(CStkNameCombo, CPrintEdit)

// The work-procedure lookup: the department lookup's list.
class CWorkProcedureCombo : public CDepartmentCombo
{
    DECLARE_DYNCREATE(CWorkProcedureCombo)
};
IMPLEMENT_DYNCREATE(CWorkProcedureCombo, CDepartmentCombo)

// The supplier lookup: the suppliers' codes and names, narrowed by the
// supplier types its owner adds, as the master data's lookup is.
class CSuppCombo : public CDLLookupCombo
{
    DECLARE_DYNCREATE(CSuppCombo)
public:
    CDLTreeListWnd* CreateDropDown() override
    {
        auto* pWnd = new CDLTreeListWnd(1);
        pWnd->m_sTypeField = "Supp.TypeCode";
        CDLDBGrid& grid = *pWnd->GetListGrid();
        grid.SQLText = "Select * from Supp";
        grid.TableName = "Supp";
        grid.SetTitle("Supplier List");
        grid.AddField("Code", "Code", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
        grid.AddField("Name", "Name", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
        grid.AddKeyField(0);
        grid.NameColumn = 1;
        return pWnd;
    }
};
IMPLEMENT_DYNCREATE(CSuppCombo, CDLLookupCombo)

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
         {RUNTIME_CLASS(CStkNameCombo), RUNTIME_CLASS(CWorkProcedureCombo),
          RUNTIME_CLASS(CSuppCombo), RUNTIME_CLASS(CMateInOutDtlGrid),
          RUNTIME_CLASS(CInOutDtlGrid)})
        AfxRegisterClass(pClass);
    RegisterLookupComboClasses();
    RegisterProductionModule();
    std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
}
