/*
 * Builds the drop-downs of the lookup combos for stocks, work procedures, suppliers, supplier
 * types and regions. The stock and work procedure combos share one CreateDropDown that takes
 * title, SQL, columns and editor from a MasterRecordKind. The supplier combo sets up its own grid
 * beside a tree with a type and a region level, and the type and region combos show one such level
 * alone. Combos derived from CCodeLookupCombo fill their list page as soon as their window is
 * created; the supplier combo derives from CDLLookupCombo directly and has no such step here.
 */
#include "modules/masterdata/MasterLookupCombos.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLTreeListWnd.h"
#include "modules/masterdata/MasterRecordKinds.h"

IMPLEMENT_DYNAMIC(CCodeLookupCombo, CDLLookupCombo)
IMPLEMENT_DYNAMIC(CMasterRecordCombo, CCodeLookupCombo)
IMPLEMENT_SERIAL(CStkNameCombo, CMasterRecordCombo, 1)
IMPLEMENT_SERIAL(CWorkProcedureCombo, CMasterRecordCombo, 1)
IMPLEMENT_SERIAL(CSuppCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CSuppTypeCombo, CCodeLookupCombo, 1)
IMPLEMENT_SERIAL(CRegionCombo, CCodeLookupCombo, 1)

BEGIN_MESSAGE_MAP(CCodeLookupCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWorkProcedureCombo, CMasterRecordCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{

constexpr int kMasterColumnWidth = 75;

// A level tree for a drop-down, adding and renaming through the code/name
// dialog, one item picked at a time.
CDLDBTreeCtrl* NewMasterLevelTree(CDLTreeListWnd& wnd)
{
    auto* pTree = new CDLDBTreeCtrl;
    pTree->SetEditDialog(new CCodeNameDataInputDialog);
    pTree->SetMultiSelection(false);
    wnd.SetTree(pTree);
    return pTree;
}

// The caller names the list field because it differs: "Supp.TypeCode" beside the supplier list,
// plain "TypeCode" where the tree stands alone.
void AddSuppTypeLevel(CDLDBTreeCtrl& tree, LPCTSTR lpszListField, DWORD dwRights)
{
    tree.AddLevel(TranslateText("SuppType"), "SuppType", "SELECT * FROM SuppType", "Code", 0,
                  "Name", "ParentCode", lpszListField, dwRights);
}

void AddRegionLevel(CDLDBTreeCtrl& tree, LPCTSTR lpszListField, DWORD dwRights)
{
    tree.AddLevel(TranslateText("Region"), "Region", "SELECT * FROM Region", "Code", 0, "Name",
                  "ParentCode", lpszListField, dwRights);
}

} // namespace

// ------------------------------------------------------------ the base

int CCodeLookupCombo::LookupComboOnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the window creation fail, so no page is filled for a combo the base could
    // not create.
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    FillListPage();
    return 0;
}

void CCodeLookupCombo::FillListPage()
{
    // A drop-down without a list grid has no page to fill.
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->FillPage();
}

int CCodeLookupCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return LookupComboOnCreate(lpCreateStruct);
}

// ------------------------------------------------------- master kinds

CMasterRecordCombo::CMasterRecordCombo(const MasterRecordKind& kind) : m_kind(kind) {}

CDLTreeListWnd* CMasterRecordCombo::CreateDropDown()
{
    const MasterDropDown& d = *m_kind.pDropDown;
    auto* pWnd = new CDLTreeListWnd(1);
    // A negative number in the kind means that no rights number is set on the drop-down.
    if (d.nAllowmentNo >= 0) pWnd->SetAllowmentNo(d.nAllowmentNo);
    pWnd->m_bRequeryOnCreate = TRUE;
    pWnd->m_bAddEditEnabled = FALSE;
    CDLDBGrid& grid = *pWnd->GetListGrid();
    grid.SetTitle(d.pszTitle);
    grid.SQLText = d.pszSql;
    grid.OrderBy = d.pszOrderBy;
    grid.TableName = m_kind.pszTable;
    grid.EditorClass = m_kind.pEditorClass;
    AddListColumns(grid, d.columns);
    grid.AddKeyField(0);
    grid.NameColumn = d.nShownColumn;
    return pWnd;
}

CStkNameCombo::CStkNameCombo() : CMasterRecordCombo(kStockKind) {}

CWorkProcedureCombo::CWorkProcedureCombo() : CMasterRecordCombo(kWorkProcedureKind) {}

void CWorkProcedureCombo::ClearListCondition()
{
    SetListCondition("");
}

// Calls the CDLLookupCombo handler and not LookupComboOnCreate, which would fill the page at once:
// the list condition has to be cleared before the page is filled.
int CWorkProcedureCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    ClearListCondition();
    FillListPage();
    return 0;
}

// ----------------------------------------------------------- suppliers

CDLTreeListWnd* CSuppCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->SetAllowmentNo(RightsByte::Supplier);
    // Owners narrow the list to supplier types through this field; no type
    // of its own.
    pWnd->m_sTypeField = "Supp.TypeCode";
    CDLDBGrid& grid = *pWnd->GetListGrid();
    grid.SQLText = "Select * from Supp";
    grid.TableName = "Supp";
    grid.SetTitle("Supplier List");
    // The supplier page belongs to another module; none until it is
    // registered.
    grid.EditorClass = CRuntimeClass::FromName("CSuppDlg");
    static const ListColumnSpec kColumns[] = {
        {"Code", "", "ShortName", GridFieldString, kMasterColumnWidth},
        {"Name", "", "Name", GridFieldString, kMasterColumnWidth},
        {"Notes", "", "Notes", GridFieldNotes, kMasterColumnWidth}};
    AddListColumns(grid, kColumns);
    grid.AddKeyField(0);
    // Columns count from 0, so the shown one is the second of kColumns, while the key field added
    // above is the first.
    grid.NameColumn = 1;
    CDLDBTreeCtrl* pTree = NewMasterLevelTree(*pWnd);
    const DWORD dwRights = HasAllowment(RightsByte::SystemSetup, RightsBit::Read) ? 1 : 0;
    AddSuppTypeLevel(*pTree, "Supp.TypeCode", dwRights);
    AddRegionLevel(*pTree, "Supp.RegionCode", dwRights);
    return pWnd;
}

CDLTreeListWnd* CSuppTypeCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(0);
    AddSuppTypeLevel(*NewMasterLevelTree(*pWnd), "TypeCode",
                     HasAllowment(RightsByte::SystemSetup, RightsBit::Read) ? 1 : 0);
    return pWnd;
}

CDLTreeListWnd* CRegionCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(0);
    // Customers and suppliers both use regions, so the right to add either one is enough; the
    // supplier type level asks for the read right on the system setup instead.
    const DWORD dwRights = HasAllowment(RightsByte::Customer, RightsBit::Add) ||
                                   HasAllowment(RightsByte::Supplier, RightsBit::Add)
                               ? 1
                               : 0;
    AddRegionLevel(*NewMasterLevelTree(*pWnd), "TypeCode", dwRights);
    return pWnd;
}
