/*
 * Builds the drop-down lists from which a user picks a purchase page or one of its material lines.
 * Two combos list open lines across pages and get a fully configured window from one shared
 * helper, differing in the type code they pass. The other two start from a bare window in
 * CreateDropDown and receive their query, columns and key in SetupDropDown. Column tables and SQL
 * text must agree, since the columns name fields and aliases that the queries return.
 */
#include "modules/purchasing/PurcCombos.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "grid/DLDBGrid.h"
#include "grid/DLTreeListWnd.h"
#include "lists/ListColumns.h"
#include "modules/purchasing/PurcDlg.h"
#include "platform/data/SqlQuote.h"

// The last argument is the MFC schema number stored with serialized objects; changing it makes
// archives written under the old number fail to load.
IMPLEMENT_SERIAL(CPurcCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CPurcReturnCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CPurcDtlCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CPurcRetDtlCombo, CDLLookupCombo, 1)

namespace
{
constexpr int kComboColumnWidth = 75;

// The open lines of checked and finished purchase pages (the states a
// receipt's or return's check accepts), one row each.
constexpr const char* kOpenLinesSql =
    "Select Purc.*,PurcDtl.MateCode,PurcDtl.Qty,PurcDtl.PostedQty,(PurcDtl.Qty-PurcDtl.PostedQty) "
    "AS NotPosted,Mate.Name,Mate.Script,Mate.Unit, Supp.Name As SuppName FROM ((Purc Left Join "
    "Supp On Purc.SuppCode=Supp.Code) LEFT JOIN PurcDtl ON Purc.Code=PurcDtl.PurcCode) LEFT JOIN "
    "Mate ON PurcDtl.MateCode=Mate.Code  WHERE ( (Purc.Checked=%d OR Purc.Checked=%d) AND "
    "(PurcDtl.Qty-PurcDtl.PostedQty)>0) ";

// Code must stay first, because OpenLinesDropDown uses column 0 as both key and name column.
// NotPosted is an alias, which a WHERE clause in the same SELECT cannot name, so its entry also
// carries the full expression.
constexpr ListColumnSpec kOpenLineColumns[] = {
    {"Code", "", "PageCode", GridFieldString, kComboColumnWidth},
    {"SuppCode", "", "SuppCode", GridFieldString, kComboColumnWidth},
    {"SuppName", "Supp.Name", "SuppName", GridFieldString, kComboColumnWidth},
    {"Total", "", "SubTotal", GridFieldNumber, kComboColumnWidth, 1},
    {"MateCode", "PurcDtl.MateCode", "MateCode", GridFieldString, kComboColumnWidth},
    {"Name", "Mate.Name", "MateName", GridFieldString, kComboColumnWidth},
    {"Script", "Mate.Script", "Script", GridFieldString, kComboColumnWidth},
    {"Unit", "Mate.Unit", "Unit", GridFieldString, kComboColumnWidth},
    {"Qty", "PurcDtl.Qty", "Qty", GridFieldNumber, kComboColumnWidth, 1},
    {"PostedQty", "PurcDtl.PostedQty", "PostedQty", GridFieldNumber, kComboColumnWidth, 1},
    {"NotPosted", "(PurcDtl.Qty-PurcDtl.PostedQty)", "NotPosted", GridFieldNumber,
     kComboColumnWidth, 1},
};

// MateCode comes first because CPurcDtlCombo keys its list on column 0. NotPosted exists only as
// an alias in that combo's query, so the two must change together.
constexpr ListColumnSpec kLineColumns[] = {
    {"MateCode", "", "MateCode", GridFieldString, kComboColumnWidth},
    {"Name", "Mate.Name", "MateName", GridFieldString, kComboColumnWidth},
    {"Script", "Mate.Script", "Script", GridFieldString, kComboColumnWidth},
    {"Unit", "Mate.Unit", "Unit", GridFieldString, kComboColumnWidth},
    {"Qty", "", "Qty", GridFieldNumber, kComboColumnWidth, 1},
    {"PostedQty", "PurcDtl.PostedQty", "PostedQty", GridFieldNumber, kComboColumnWidth, 1},
    {"NotPosted", "(PurcDtl.Qty-PurcDtl.PostedQty)", "NotPosted", GridFieldNumber,
     kComboColumnWidth, 1},
};

// The lines of a return order: material and quantity.
constexpr ListColumnSpec kRetLineColumns[] = {
    {"MateCode", "", "MateCode", GridFieldString, kComboColumnWidth},
    {"Name", "Mate.Name", "MateName", GridFieldString, kComboColumnWidth},
    {"Script", "Mate.Script", "Script", GridFieldString, kComboColumnWidth},
    {"Unit", "Mate.Unit", "Unit", GridFieldString, kComboColumnWidth},
    {"Qty", "", "Qty", GridFieldNumber, kComboColumnWidth, 1},
};

// A drop-down with its own grid, Add and Edit disabled.
CDLTreeListWnd* NewDropDown()
{
    // Nothing here deletes the window; the pointer passes out through CreateDropDown to its
    // caller.
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    return pWnd;
}

// The open lines of checked purchase pages of one kind.
CDLTreeListWnd* OpenLinesDropDown(int nTypeCode)
{
    CDLTreeListWnd* pWnd = NewDropDown();
    CDLDBGrid& grid = *pWnd->GetListGrid();
    grid.SetTitle("Purchase Order List");
    CString strSql;
    // Format fills the two Checked placeholders, giving Checked=1 OR Checked=2; a literal percent
    // sign added to the SQL would have to be doubled. A line with Qty 10 and PostedQty 4 is listed
    // with NotPosted 6, and drops out once PostedQty reaches 10. A page without lines yields a
    // null difference, which fails the test despite the left join.
    strSql.Format(kOpenLinesSql, 1, 2);
    grid.SQLText = strSql;
    grid.TableName = "Purc";
    grid.EditorClass = RUNTIME_CLASS(CPurcDlg);
    // The page kind is not part of the SQL text. It is given to the window as a field and a code,
    // which lets one query serve both orders (1) and returns (2). The field is qualified with its
    // table because the query joins several.
    pWnd->m_sTypeField = "Purc.TypeCode";
    pWnd->AddTypeCode(nTypeCode, FALSE);
    AddListColumns(grid, kOpenLineColumns);
    grid.AddKeyField(0);
    grid.NameColumn = 0;
    return pWnd;
}
} // namespace

CDLTreeListWnd* CPurcCombo::CreateDropDown()
{
    CDLTreeListWnd* pWnd = OpenLinesDropDown(1);
    // Set here rather than in OpenLinesDropDown, because the return combo shares that helper and
    // must not pick up the purchase order right.
    pWnd->SetAllowmentNo(RightsByte::PurchaseOrder);
    return pWnd;
}

CDLTreeListWnd* CPurcReturnCombo::CreateDropDown()
{
    return OpenLinesDropDown(2);
}

CDLTreeListWnd* CPurcDtlCombo::CreateDropDown()
{
    return NewDropDown();
}

// Configures the list through the combo's own setters, while the columns go straight to the grid
// and are skipped if there is none. Key field 0 refers to the first entry of kLineColumns,
// MateCode.
void CPurcDtlCombo::SetupDropDown()
{
    SetListTitle("Purchase Order Dtl");
    SetListTable("PurcDtl");
    SetListSQL("Select PurcDtl.*, Mate.Name, Mate.Script, Mate.Unit,  "
               "(PurcDtl.Qty-PurcDtl.PostedQty) As NotPosted  From (PurcDtl Left Join Mate On "
               "PurcDtl.MateCode=Mate.Code) ");
    // Starting condition; SetPurcCode supplies one of the same form for a particular order.
    SetListCondition(" PurcCode='' ");
    SetEditViewClass(const_cast<CRuntimeClass*>(RUNTIME_CLASS(CPurcDlg)));
    if (CDLDBGrid* pGrid = GetListGrid()) AddListColumns(*pGrid, kLineColumns);
    AddListKeyField(0);
    SetListGridOption(0);
}

// Narrows the list to the lines of one purchase page, leaving the query and columns from
// SetupDropDown as they are.
void CPurcDtlCombo::SetPurcCode(const CString& strPurcCode)
{
    // No quote marks are written around the value, since SqlQuote turns the code into a complete
    // SQL literal.
    SetListCondition(" PurcCode=" + SqlQuote(strPurcCode) + " ");
}

CDLTreeListWnd* CPurcRetDtlCombo::CreateDropDown()
{
    return NewDropDown();
}

void CPurcRetDtlCombo::SetupDropDown()
{
    SetListTitle("Purchase Return Dtl");
    SetListTable("PurcDtl");
    // This query returns no NotPosted alias, so it pairs with kRetLineColumns; using kLineColumns
    // here would ask for a field that the result lacks.
    SetListSQL("Select PurcDtl.*, Mate.Name, Mate.Script, Mate.Unit  From (PurcDtl Left Join Mate "
               "On PurcDtl.MateCode=Mate.Code) ");
    SetListCondition(" PurcCode='' ");
    SetEditViewClass(const_cast<CRuntimeClass*>(RUNTIME_CLASS(CPurcDlg)));
    if (CDLDBGrid* pGrid = GetListGrid()) AddListColumns(*pGrid, kRetLineColumns);
    // Column 0 is MateCode, so reordering kRetLineColumns would change the key.
    AddListKeyField(0);
    SetListGridOption(0);
}
