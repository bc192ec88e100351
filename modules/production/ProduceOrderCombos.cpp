// The produce-order lookups and the product work-procedure lookup.
#include "modules/production/ProduceOrderCombos.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/DLTreeListWnd.h"

namespace
{

constexpr int kWidth = 75; // the grid's default column width
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentred = 2;

struct LookupColumn
{
    const char* pszField;
    const char* pszFullName;
    const char* pszCaption;
    int nType;
    int nAlign;
    int bHidden;
};

template <size_t N> void AddColumns(CDLDBGrid& g, const LookupColumn (&columns)[N])
{
    for (const LookupColumn& c : columns)
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, kWidth, c.nAlign,
                   c.pszFullName, c.bHidden, 0, 0, nullptr, "");
}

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
    CDLTreeListWnd* pWnd = NewListWindow();
    CDLDBGrid& g = *pWnd->GetListGrid();
    g.SetTitle("Product Order List");
    g.SQLText.Format(
        "Select ProduceOrder.Code,ProduceOrder.BeginDate,ProduceOrder.EndDate, "
        "ProduceOrderDtl.MateCode,ProduceOrderDtl.Lot,ProduceOrderDtl.Qty,Mate.Name,Mate.Script,"
        "Mate.Unit FROM (ProduceOrder LEFT JOIN ProduceOrderDtl ON "
        "ProduceOrder.Code=ProduceOrderDtl.ProduceOrderCode) LEFT JOIN Mate ON "
        "ProduceOrderDtl.MateCode=Mate.Code  WHERE (ProduceOrder.Checked=%d) ",
        1);
    g.TableName = "ProduceOrder";
    pWnd->m_sTypeField = "ProduceOrder.TypeCode";
    pWnd->AddTypeCode(0, FALSE);
    g.EditorClass = ProduceOrderEditor();
    static const LookupColumn columns[] = {
        {"Code", "", "PageCode", GridFieldString, kLeft, 0},
        {"BeginDate", "", "BeginDate", GridFieldDate, kCentred, 0},
        {"EndDate", "", "EndDate", GridFieldDate, kCentred, 0},
        {"MateCode", "ProduceOrderDtl.MateCode", "MateCode", GridFieldString, kLeft, 0},
        {"Name", "Mate.Name", "MateName", GridFieldString, kLeft, 0},
        {"Script", "Mate.Script", "Script", GridFieldString, kLeft, 0},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kLeft, 0},
        {"Lot", "ProduceOrderDtl.Lot", "Lot", GridFieldString, kLeft, 0},
        {"Qty", "ProduceOrderDtl.Qty", "Qty", GridFieldNumber, kRight, 0}};
    AddColumns(g, columns);
    g.AddKeyField(0);
    g.NameColumn = 0;
    return pWnd;
}

// ----------------------------------------------------- produce order line

IMPLEMENT_SERIAL(CProduceOrderDtlCombo, CDLLookupCombo, 1)

CDLTreeListWnd* CProduceOrderDtlCombo::CreateDropDown()
{
    return NewListWindow();
}

void CProduceOrderDtlCombo::SetupDropDown()
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    SetListTitle("Produce order dtl");
    SetListTable("ProduceOrderDtl");
    SetListSQL("Select ProduceOrderDtl.*, Mate.Name, Mate.Script, Mate.Unit  From "
               "(ProduceOrderDtl Left Join Mate On ProduceOrderDtl.MateCode=Mate.Code)  Left Join "
               "MateLot On ProduceOrderDtl.MateCode=MateLot.MateCode And "
               "ProduceOrderDtl.Lot=MateLot.Lot ");
    SetListCondition(" ProduceOrderCode='' ");
    SetEditViewClass(ProduceOrderEditor());
    static const LookupColumn columns[] = {
        {"MateCode", "", "MateCode", GridFieldString, kLeft, 0},
        {"Name", "Mate.Name", "MateName", GridFieldString, kLeft, 0},
        {"Script", "Mate.Script", "Script", GridFieldString, kLeft, 0},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kLeft, 0},
        {"Lot", "", "Lot", GridFieldString, kLeft, 0},
        {"Qty", "", "Qty", GridFieldNumber, kRight, 0}};
    AddColumns(*pGrid, columns);
    AddListKeyField(0);
    SetListGridOption(0);
}

// ------------------------------------------------ product work procedure

IMPLEMENT_SERIAL(CProdWPCombo, CDLLookupCombo, 1)

CDLTreeListWnd* CProdWPCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    CDLDBGrid& g = *pWnd->GetListGrid();
    g.SQLText = "SELECT Mate.Code AS MateCode, Mate.IsVirtualMate, WPListDtl.WP, "
                "WorkProcedure.Name, WorkProcedure.Notes FROM Mate INNER JOIN (WPListDtl LEFT "
                "JOIN WorkProcedure ON WPListDtl.WP = WorkProcedure.Code) ON Mate.Code = "
                "WPListDtl.MateCode";
    g.OrderBy = " Mate.Code, WPListDtl.ID ";
    g.TableName = "WPListDtl";
    // The editing grid fills the link with the edited row's material.
    g.ParentFieldList.Add("MateCode");
    g.ParentFieldValues.Add("");
    static const LookupColumn columns[] = {
        {"MateCode", "Mate.Code", "MateCode", GridFieldString, kLeft, 1},
        {"WP", "WPListDtl.WP", "WorkProcedureShort", GridFieldString, kLeft, 0},
        {"Name", "WorkProcedure.Name", "Name", GridFieldString, kLeft, 0},
        {"Notes", "WorkProcedure.Notes", "Notes", GridFieldNotes, kLeft, 0}};
    AddColumns(g, columns);
    g.AddKeyField(g.GetFieldIndex("WP"));
    g.NameColumn = 1;
    return pWnd;
}
