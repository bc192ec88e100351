// The product-line and material grids of the produce-order editor.
#include "modules/production/ProduceOrderGrids.h"

#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "common/business/LotRule.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListColumns.h"
#include "modules/production/ProduceWPGrid.h"
#include "modules/production/WPCommands.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/base/MessageBox.h"
#include "platform/win/res/Menu.h"

namespace
{

constexpr int kColWidth = 75;
constexpr UINT kDtlMateComboId = 211;
constexpr UINT kDtlLotComboId = 212;

// Left joins keep a line whose product or sale order has no record; a SaleCode not found in Sale
// simply shows no customer. SubTotal is worked out by the query and not stored: a price of 2.5 and
// a quantity of 4 give 10.
constexpr const char* kDtlQuery =
    "Select ProduceOrderDtl.*, Sale.CustCode AS Cust, Mate.Name, Mate.Script, Mate.Unit, "
    "Mate.Custom1, Mate.Custom2, Mate.Custom3,  ProduceOrderDtl.Price * ProduceOrderDtl.Qty AS "
    "SubTotal FROM ((ProduceOrderDtl LEFT JOIN Mate ON ProduceOrderDtl.MateCode = Mate.Code)  "
    "LEFT JOIN Sale ON ProduceOrderDtl.SaleCode=Sale.Code) ";

// Groups the stored rows into one per order and material, so needs of 10 and 5 for one material
// show as 15. Used is taken plus added less returned: 10 + 2 - 3 gives 9. A plain column added to
// the select has to be added to the Group by as well.
constexpr const char* kMateQuery =
    "Select ProduceMate.ProduceOrderCode, ProduceMate.MateCode, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, FromType.Name AS FromTypeName,  "
    "Sum(ProduceMate.Total) As SumOfToTakeMateQty, Sum(ProduceMate.TakeMateQty) As "
    "SumOfTakeMateQty, Sum(ProduceMate.AddMateQty) As SumOfAddMateQty, "
    "Sum(ProduceMate.ReturnMateQty) As SumOfReturnMateQty, "
    "Sum(ProduceMate.TakeMateQty+ProduceMate.AddMateQty-ProduceMate.ReturnMateQty) As "
    "SumOfUsedQty  FROM (ProduceMate LEFT JOIN Mate ON ProduceMate.MateCode = Mate.Code) LEFT "
    "JOIN FromType ON Mate.FromType=FromType.Code  Group by ProduceMate.ProduceOrderCode, "
    "ProduceMate.MateCode, FromType.Name, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3 ";

} // namespace

// ------------------------------------------------------------ product lines

IMPLEMENT_DYNCREATE(CProduceOrderDtlGrid, CCustomGrid)
BEGIN_MESSAGE_MAP(CProduceOrderDtlGrid, CCustomGrid)
ON_COMMAND_RANGE(ID_WP_SEND_TO_PRODUCE, ID_WP_RETURN, OnWPDialogCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_WP_SEND_TO_PRODUCE, ID_WP_RETURN, OnUpdateWPCommand)
END_MESSAGE_MAP()

CProduceOrderDtlGrid::CProduceOrderDtlGrid()
{
    SetTitle(TranslateText("Detail"));
}

// Sets the query, the keys and the link to the order first, then adds the columns in the order
// they are shown. Cells that come from Mate or Sale are not editable, since the grid's table is
// ProduceOrderDtl.
void CProduceOrderDtlGrid::SetupColumns()
{
    SQLText = kDtlQuery;
    TableName = "ProduceOrderDtl";
    OrderBy = "ID";
    // Index 0 is the ID column, so ID must remain the first field added below.
    UniqueField = 0;
    // The field name and its value sit at the same index in two lists. The value starts empty and
    // later holds the order's code, which OnWPDialogCommand also reads.
    ParentFieldList.Add("ProduceOrderCode");
    ParentFieldValues.Add("");
    // The table's key holds the lot and the work procedure too: without
    // them two lines of one product in two lots look alike, and a cell
    // written to the second line's row would land on the first.
    for (const char* pszKey :
         {"MateCode", "SaleCode", "TopProdCode", "ParentMateCode", "Lot", "WP"})
        KeyFieldList.Add(pszKey);

    // pszSql stays empty for the table's own columns and names the source, such as Mate.Name, for
    // joined ones. nEdited of 1 lets the user type in the cell.
    auto text = [this](LPCTSTR pszField, LPCTSTR pszCaption, LPCTSTR pszSql, int nEdited)
    {
        AddField({.pszField = pszField,
                  .pszFullName = pszSql,
                  .pszCaption = pszCaption,
                  .nType = GridFieldString,
                  .nWidth = kColWidth,
                  .nEditable = nEdited});
    };
    auto lookup = [this](LPCTSTR pszField, LPCTSTR pszCaption, CWnd* pEditor)
    { AddField(LookupColumn(pszField, pszCaption, kColWidth, pEditor)); };
    // Hidden but still needed as fields: ID is the unique field, and OnWPDialogCommand reads
    // ProduceOrderCode by name.
    static const ListColumnSpec kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"ProduceOrderCode", "", "Produce Order Code", GridFieldString, 30, 0, 1}};
    AddListColumns(*this, kKeys);
    text("SaleCode", "SaleOrder Or StockupOrder", "", 1);
    text("Cust", "Cust", "Sale.CustCode", 0);
    text("TopProdCode", "TopProdCode", "", 1);
    text("ParentMateCode", "ParentMateCode", "", 1);
    // The editor is made from its class name and comes back as a plain CWnd. The cast gives null
    // for a missing or different window, and then only the drop-down size is skipped.
    CWnd* pMate = MakeEditor("CMateCombo", kDtlMateComboId);
    if (auto* p = dynamic_cast<CDLLookupCombo*>(pMate)) p->SetDropDownSize(500, 250);
    lookup("MateCode", "MateCode", pMate);
    text("Name", "Name", "Mate.Name", 0);
    text("Script", "Script", "Mate.Script", 0);
    text("Unit", "Unit", "Mate.Unit", 0);
    AddMateCustomColumns(*this);
    CWnd* pLot = MakeEditor("CLotCombo", kDtlLotComboId);
    if (auto* p = dynamic_cast<CDLLookupCombo*>(pLot)) p->SetDropDownSize(400, 200);
    lookup("Lot", "Lot", pLot);
    // Hidden and never written: lines entered here keep the table's
    // 'AllWP', which a cell written empty would otherwise replace.
    static const ListColumnSpec kTail[] = {
        {"WP", "", "WP", GridFieldString, kColWidth, 0, 1},
        {"Qty", "", "ToProduceQty", GridFieldNumber, kColWidth, 1, 0, 1},
        {"InfactQty", "", "InFinishedGood", GridFieldNumber, kColWidth, 1},
        {"InfactBad", "", "InFinishedBad", GridFieldNumber, kColWidth, 1}};
    // Of these columns only Qty is marked editable; the received quantities are shown for
    // comparison.
    AddListColumns(*this, kTail);
    AddField(MatePhotoColumn(kColWidth));
}

// The lot is checked before the base class has its say, so a line with a lot that does not fit is
// refused whatever the base would answer.
BOOL CProduceOrderDtlGrid::CanWriteRow(int nRow)
{
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (LotFits(strLot)) return CCustomGrid::CanWriteRow(nRow);
    AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Takes its answer from the rule the progress grid uses, so the commands are off here too while
// the lines can be edited.
void CProduceOrderDtlGrid::OnUpdateWPCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsWPCommandEnabled(pCmdUI->m_nID, IsEditable()));
}

// Turns the current product line into a progress row and hands it to the command code shared with
// the progress grid. The message map sends a whole range of ids here; those RunWPDialogCommand
// does not know end there without effect.
void CProduceOrderDtlGrid::OnWPDialogCommand(UINT nID)
{
    const int nRow = GetCurRow();
    // Without a current line there is no item to run the command on.
    if (nRow < 0 || nRow >= GetRowCount()) return;
    CString strOrderCode = GetCellTextByName(nRow, "ProduceOrderCode");
    // A line may not carry the order's code itself; the link value of the grid then stands in for
    // it.
    if (strOrderCode.IsEmpty() && ParentFieldValues.GetSize() > 0)
        strOrderCode = ParentFieldValues[0];
    CWPProgressRow row;
    // Order, sale order, top product, parent, material and lot together name the item. When no
    // progress row can be read for them, no dialog opens.
    if (!ReadFirstWPProgressRow(
            strOrderCode, GetCellTextByName(nRow, "SaleCode"),
            GetCellTextByName(nRow, "TopProdCode"), GetCellTextByName(nRow, "ParentMateCode"),
            GetCellTextByName(nRow, "MateCode"), GetCellTextByName(nRow, "Lot"), row))
        return;
    // The grid is passed along because the command checks its table and key and reads its rows
    // again afterwards.
    RunWPDialogCommand(nID, row, *this);
}

// ------------------------------------------------------------ material list

IMPLEMENT_DYNCREATE(CProduceMateGrid, CDLDBGrid)
BEGIN_MESSAGE_MAP(CProduceMateGrid, CDLDBGrid)
ON_COMMAND(ID_GRID_ADD_ROW, OnNoCommand)
ON_COMMAND(ID_GRID_DELETE_SEL_ROWS, OnNoCommand)
END_MESSAGE_MAP()

CProduceMateGrid::CProduceMateGrid()
{
    SetTitle(TranslateText("UseMate List"));
    // Shown only: the editor's save writes nothing through it, and its rows
    // follow a renamed order with the order's other tables.
    SetSubPageLink(FALSE);
}

// Unlike the line grid this one adds no editable columns, because a row is a sum and has no single
// record to write back to.
void CProduceMateGrid::SetupColumns()
{
    SQLText = kMateQuery;
    TableName = "ProduceMate";
    OrderBy = "ProduceMate.MateCode";
    UniqueField = 0;
    // The material alone is key enough: the link limits the rows to one order and the query groups
    // them by material.
    KeyFieldList.Add("MateCode");
    ParentFieldList.Add("ProduceOrderCode");
    ParentFieldValues.Add("");
    // Clears the filters and the sort text, so that the link to the order decides which rows are
    // listed.
    TypeCondition.Empty();
    ListCondition.Empty();
    FilterText.Empty();
    ExtraCondition.Empty();
    SortText.Empty();

    static const ListColumnSpec kMate[] = {
        {"ProduceOrderCode", "", "Produce Order Code", GridFieldString, 30, 0, 1},
        {"MateCode", "", "MateCode", GridFieldString, kColWidth},
        {"Name", "Mate.Name", "Name", GridFieldString, kColWidth},
        {"Script", "Mate.Script", "Script", GridFieldString, kColWidth},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kColWidth}};
    AddListColumns(*this, kMate);
    AddMateCustomColumns(*this);
    // The second field repeats the expression behind each alias of kMateQuery, so a sum changed
    // there has to be changed here as well.
    static const ListColumnSpec kSums[] = {
        {"FromTypeName", "FromType.Name", "FromType", GridFieldString, kColWidth},
        {"SumOfToTakeMateQty", "Sum(ProduceMate.Total)", "ToTakeMateQty", GridFieldNumber,
         kColWidth, 1},
        {"SumOfTakeMateQty", "Sum(ProduceMate.TakeMateQty)", "TakeMateQty", GridFieldNumber,
         kColWidth, 1},
        {"SumOfAddMateQty", "Sum(ProduceMate.AddMateQty)", "AddMateQty", GridFieldNumber, kColWidth,
         1},
        {"SumOfReturnMateQty", "Sum(ProduceMate.ReturnMateQty)", "ReturnMateQty", GridFieldNumber,
         kColWidth, 1},
        {"SumOfUsedQty",
         "Sum(ProduceMate.TakeMateQty+ProduceMate.AddMateQty-ProduceMate.ReturnMateQty)",
         "Qty used", GridFieldNumber, kColWidth, 1}};
    AddListColumns(*this, kSums);
    AddField(MatePhotoColumn(kColWidth));
}

// The base class adds the items first, so they can only be taken out after its call. The message
// map also sends both ids to OnNoCommand, so a command arriving without the menu changes nothing.
void CProduceMateGrid::OnBuildContextMenu(CMenu* pMenu)
{
    CDLDBGrid::OnBuildContextMenu(pMenu);
    pMenu->DeleteMenu(ID_GRID_ADD_ROW, MF_BYCOMMAND);
    pMenu->DeleteMenu(ID_GRID_DELETE_SEL_ROWS, MF_BYCOMMAND);
}
