// The produce-order lookups and the product work-procedure lookup.
#include "modules/production/ProduceOrderCombos.h"

#include "common/LanguageTable.h"
#include "common/db/SqlForm.h"
#include "grid/DLDBGrid.h"
#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"

namespace
{

constexpr int kWidth = 75; // the grid's default column width
// Values for the sixth field of the column tables below, the alignment: quantities use kRight,
// dates kCentred and the rest kLeft.
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentred = 2;

// Looks the editor up by its class name at run time, so the lookups need no include of the
// dialog's header. The string has to follow a rename of the class by hand, because the compiler
// does not check it. FromName hands out a const pointer, hence the cast.
CRuntimeClass* ProduceOrderEditor()
{
    return const_cast<CRuntimeClass*>(CRuntimeClass::FromName("CProduceOrderDlg"));
}

// A list window whose grid is made at once, without Add and Edit.
CDLTreeListWnd* NewListWindow()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    return pWnd;
}

} // namespace

// ---------------------------------------------------------- produce order

IMPLEMENT_SERIAL(CProduceOrderCombo, CDLLookupCombo, 1)

CDLTreeListWnd* CProduceOrderCombo::CreateDropDown()
{
    // One body serves the derived order lookups too: they change only the virtuals OfferedStates,
    // OfferedTypes and OfferedTypeList. For CReturnMateOrderCombo the query reads Checked IN
    // (1,-1) and the type codes added are 0 and 1.
    CDLTreeListWnd* pWnd = NewListWindow();
    CDLDBGrid& g = *pWnd->GetListGrid();
    g.SetTitle("Product Order List");
    // The orders the checks of the pages that name one accept: checked
    // ones, and stopped ones for the pages that give back or receive. A
    // finished order's production holds nothing left to take from or give
    // back to.
    g.SQLText.Format(
        "Select ProduceOrder.Code,ProduceOrder.BeginDate,ProduceOrder.EndDate, "
        "ProduceOrderDtl.MateCode,ProduceOrderDtl.Lot,ProduceOrderDtl.Qty,Mate.Name,Mate.Script,"
        "Mate.Unit FROM (ProduceOrder LEFT JOIN ProduceOrderDtl ON "
        "ProduceOrder.Code=ProduceOrderDtl.ProduceOrderCode) LEFT JOIN Mate ON "
        "ProduceOrderDtl.MateCode=Mate.Code  WHERE (ProduceOrder.Checked IN (%s)) ",
        OfferedStates());
    g.TableName = "ProduceOrder";
    // The order kinds go to the window as a field and its codes, not into the SQL text above. The
    // field carries its table's name because the query joins several tables.
    pWnd->m_sTypeField = "ProduceOrder.TypeCode";
    // OfferedTypeList narrows the list, while OfferedTypes feeds the refusal text in
    // NotInListReason. An override must change both alike, as "0,1" and {0, 1}, or the message
    // would contradict the list.
    for (const int nType : OfferedTypeList())
        pWnd->AddTypeCode(nType, FALSE);
    g.EditorClass = ProduceOrderEditor();
    static const ListColumnSpec columns[] = {
        {"Code", "", "PageCode", GridFieldString, kWidth, kLeft},
        {"BeginDate", "", "BeginDate", GridFieldDate, kWidth, kCentred},
        {"EndDate", "", "EndDate", GridFieldDate, kWidth, kCentred},
        {"MateCode", "ProduceOrderDtl.MateCode", "MateCode", GridFieldString, kWidth, kLeft},
        {"Name", "Mate.Name", "MateName", GridFieldString, kWidth, kLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, kWidth, kLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kWidth, kLeft},
        {"Lot", "ProduceOrderDtl.Lot", "Lot", GridFieldString, kWidth, kLeft},
        {"Qty", "ProduceOrderDtl.Qty", "Qty", GridFieldNumber, kWidth, kRight}};
    AddListColumns(g, columns);
    // Column 0 is the order code, so Code has to stay first in the table above. An order with
    // three lines gives three rows with the same key, and each of them picks the same order; an
    // order without lines still gives one row through the left join.
    g.AddKeyField(0);
    g.NameColumn = 0;
    return pWnd;
}

CString CProduceOrderCombo::NotInListReason(const CString& strTyped) const
{
    // Uses the same types and states as the list query, so the reason given fits what the list
    // leaves out.
    return OrderNotOfferedReason(strTyped, OfferedTypes(), OfferedStates());
}

// Differs from the base version only in the last argument; OfferedStates gives "1,-1" here, so a
// stopped order counts as offered.
CString CProduceOrderOrStoppedCombo::NotInListReason(const CString& strTyped) const
{
    return OrderNotOfferedReason(strTyped, OfferedTypes(), OfferedStates(), true);
}

// The second argument must name the direct C++ base, since IsKindOf follows this chain.
IMPLEMENT_SERIAL(CProduceOrderOrStoppedCombo, CProduceOrderCombo, 1)
IMPLEMENT_SERIAL(CReturnMateOrderCombo, CProduceOrderOrStoppedCombo, 1)

// ------------------------------------------------ material return workroom

IMPLEMENT_SERIAL(CReturnMateWorkroomCombo, CDLLookupCombo, 1)

BEGIN_MESSAGE_MAP(CReturnMateWorkroomCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CReturnMateWorkroomCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A failed base creation is passed on as -1 before the grid is touched, which makes Windows
    // give up the window.
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->FillPage();
    return 0;
}

CDLTreeListWnd* CReturnMateWorkroomCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    pWnd->m_bRequeryOnCreate = TRUE;
    CDLDBGrid& g = *pWnd->GetListGrid();
    g.SetTitle("Workroom");
    // The WHERE belongs to the Supp part alone: suppliers appear only when an order of type 1
    // names them as its workroom, while StockWorkroom and Department come in whole. UNION drops
    // rows equal in all three columns, but one code with different names in two tables stays as
    // two rows.
    g.SQLText = "SELECT Places.Code, Places.Name, Places.Notes FROM (SELECT Code, Name, Notes FROM "
                "StockWorkroom UNION SELECT Code, Name, Notes FROM Department UNION SELECT Code, "
                "Name, Notes FROM Supp WHERE Code IN (SELECT WorkroomCode FROM ProduceOrder WHERE "
                "TypeCode='1')) AS Places";
    // Outside the parentheses only the alias Places is known, so the sort and the columns cannot
    // use the inner table names.
    g.OrderBy = "Places.Code";
    // The lookup finds a code through the derived table's name.
    g.TableName = "Places";
    static const ListColumnSpec columns[] = {
        {"Code", "Places.Code", "ShortName", GridFieldString, kWidth, kLeft},
        {"Name", "Places.Name", "Name", GridFieldString, kWidth, kLeft},
        {"Notes", "Places.Notes", "Notes", GridFieldNotes, kWidth, kLeft}};
    AddListColumns(g, columns);
    g.AddKeyField(0);
    g.NameColumn = 1;
    return pWnd;
}

// ----------------------------------------------------- produce order line

IMPLEMENT_SERIAL(CProduceOrderDtlCombo, CDLLookupCombo, 1)

CDLTreeListWnd* CProduceOrderDtlCombo::CreateDropDown()
{
    // Gives just the window and its grid; the query and columns are put on it by SetupDropDown.
    return NewListWindow();
}

// Works on the grid made by CreateDropDown and does nothing when there is none, so it has to run
// after it.
void CProduceOrderDtlCombo::SetupDropDown()
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    SetListTitle("Produce order dtl");
    SetListTable("ProduceOrderDtl");
    // MateLot adds no column to the result and, as a left join, removes no line that lacks a match
    // there.
    SetListSQL("Select ProduceOrderDtl.*, Mate.Name, Mate.Script, Mate.Unit  From "
               "(ProduceOrderDtl Left Join Mate On ProduceOrderDtl.MateCode=Mate.Code)  Left Join "
               "MateLot On ProduceOrderDtl.MateCode=MateLot.MateCode And "
               "ProduceOrderDtl.Lot=MateLot.Lot ");
    SetListCondition(" ProduceOrderCode='' ");
    SetEditViewClass(ProduceOrderEditor());
    static const ListColumnSpec columns[] = {
        {"MateCode", "", "MateCode", GridFieldString, kWidth, kLeft},
        {"Name", "Mate.Name", "MateName", GridFieldString, kWidth, kLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, kWidth, kLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kWidth, kLeft},
        {"Lot", "", "Lot", GridFieldString, kWidth, kLeft},
        {"Qty", "", "Qty", GridFieldNumber, kWidth, kRight}};
    AddListColumns(*pGrid, columns);
    AddListKeyField(0);
    SetListGridOption(0);
}

// ------------------------------------------------ product work procedure

IMPLEMENT_SERIAL(CProdWPCombo, CDLLookupCombo, 1)

CDLTreeListWnd* CProdWPCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    CDLDBGrid& g = *pWnd->GetListGrid();
    // The inner join leaves out materials without routing steps. The left join keeps a step whose
    // procedure has no record, with Name and Notes empty.
    g.SQLText = "SELECT Mate.Code AS MateCode, Mate.IsVirtualMate, WPListDtl.WP, "
                "WorkProcedure.Name, WorkProcedure.Notes FROM Mate INNER JOIN (WPListDtl LEFT "
                "JOIN WorkProcedure ON WPListDtl.WP = WorkProcedure.Code) ON Mate.Code = "
                "WPListDtl.MateCode";
    g.OrderBy = " Mate.Code, WPListDtl.ID ";
    g.TableName = "WPListDtl";
    // The editing grid fills the link with the edited row's material.
    g.ParentFieldList.Add("MateCode");
    // Keeps a value slot at the same index as the field name just added.
    g.ParentFieldValues.Add("");
    // The 1 at the end hides MateCode, which still has to be a field.
    static const ListColumnSpec columns[] = {
        {"MateCode", "Mate.Code", "MateCode", GridFieldString, kWidth, kLeft, 1},
        {"WP", "WPListDtl.WP", "WorkProcedureShort", GridFieldString, kWidth, kLeft},
        {"Name", "WorkProcedure.Name", "Name", GridFieldString, kWidth, kLeft},
        {"Notes", "WorkProcedure.Notes", "Notes", GridFieldNotes, kWidth, kLeft}};
    AddListColumns(g, columns);
    // Looked up by name, so it must come after the columns are added. WP has index 1, because the
    // hidden MateCode takes 0.
    g.AddKeyField(g.GetFieldIndex("WP"));
    g.NameColumn = 1;
    return pWnd;
}
