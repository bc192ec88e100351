// The line grids of the outsourcing order and of the return to the outside
// firm.
#include "modules/production/ExtProduceGrids.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/LotRule.h"
#include "common/business/RecordCopy.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListColumns.h"
#include "platform/base/MessageBox.h"

namespace
{

constexpr int kExtColWidth = 75;
constexpr UINT kExtMateComboId = 211;
constexpr UINT kExtLotComboId = 212;
constexpr UINT kExtWPComboId = 213;

constexpr const char* kExtDtlQuery =
    "Select ProduceOrderDtl.*, Sale.CustCode AS Cust, Mate.Name, Mate.Script, Mate.Unit, "
    "Mate.Custom1, Mate.Custom2, Mate.Custom3,  ProduceOrderDtl.Price * ProduceOrderDtl.Qty AS "
    "SubTotal FROM (ProduceOrderDtl LEFT JOIN Mate ON ProduceOrderDtl.MateCode = Mate.Code)  "
    "LEFT JOIN Sale On ProduceOrderDtl.SaleCode=Sale.Code ";

CStockLineGridKind ExtProduceReturnLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ExtProduceRet;
    k.bProductionCodes = false;
    k.bTrailingBlank = true;
    return k;
}

} // namespace

// ------------------------------------------------------------ order lines

IMPLEMENT_DYNCREATE(CExtProduceDtlGrid, CCustomGrid)
BEGIN_MESSAGE_MAP(CExtProduceDtlGrid, CCustomGrid)
END_MESSAGE_MAP()

CExtProduceDtlGrid::CExtProduceDtlGrid()
{
    SetTitle(TranslateText("Detail"));
}

void CExtProduceDtlGrid::SetupColumns()
{
    SQLText = kExtDtlQuery;
    TableName = "ProduceOrderDtl";
    OrderBy = "ID";
    UniqueField = 0;
    ParentFieldList.Add("ProduceOrderCode");
    ParentFieldValues.Add("");
    // The table's key holds the lot and the work procedure too: without
    // them two lines of one product in two lots look alike, and a cell
    // written to the second line's row would land on the first.
    for (const char* pszKey :
         {"MateCode", "SaleCode", "TopProdCode", "ParentMateCode", "Lot", "WP"})
        KeyFieldList.Add(pszKey);

    auto text = [this](LPCTSTR pszField, LPCTSTR pszCaption, LPCTSTR pszSql, int nSaved)
    {
        AddField({.pszField = pszField,
                  .pszFullName = pszSql,
                  .pszCaption = pszCaption,
                  .nType = GridFieldString,
                  .nWidth = kExtColWidth,
                  .nEditable = nSaved});
    };
    // A column edited through a lookup; typed into when the lookup's class
    // is not linked.
    auto lookup = [this](LPCTSTR pszField, LPCTSTR pszCaption, LPCTSTR pszClass, UINT nID,
                         int nWidth, int nHeight)
    {
        CWnd* pEditor = MakeEditor(pszClass, nID);
        if (auto* p = dynamic_cast<CDLLookupCombo*>(pEditor)) p->SetDropDownSize(nWidth, nHeight);
        AddField(LookupColumn(pszField, pszCaption, kExtColWidth, pEditor));
    };
    static const ListColumnSpec kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"ProduceOrderCode", "", "Produce Order Code", GridFieldString, 30, 0, 1}};
    AddListColumns(*this, kKeys);
    text("SaleCode", "SaleOrder Or StockupOrder", "", 1);
    text("Cust", "Cust", "Sale.CustCode", 0);
    text("TopProdCode", "TopProdCode", "", 1);
    text("ParentMateCode", "ParentMateCode", "", 1);
    lookup("MateCode", "MateCode", "CMateCombo", kExtMateComboId, 500, 250);
    text("Name", "Name", "Mate.Name", 0);
    text("Script", "Script", "Mate.Script", 0);
    text("Unit", "Unit", "Mate.Unit", 0);
    AddMateCustomColumns(*this);
    lookup("Lot", "Lot", "CLotCombo", kExtLotComboId, 400, 200);
    lookup("WP", "WP", "CWorkProcedureCombo", kExtWPComboId, 400, 200);
    static const ListColumnSpec kNumbers[] = {
        {"Qty", "", "Qty", GridFieldNumber, kExtColWidth, 1, 0, 1},
        {"Price", "", "ProducePrice", GridFieldMoney, kExtColWidth, 1, 0, 1},
        {"SubTotal", "(ProduceOrderDtl.Price*ProduceOrderDtl.Qty)", "SubTotal", GridFieldTotalMoney,
         kExtColWidth, 1},
        {"InfactQty", "", "InFinishedGood", GridFieldNumber, kExtColWidth, 1},
        {"InfactBad", "", "InFinishedBad", GridFieldNumber, kExtColWidth, 1}};
    AddListColumns(*this, kNumbers);
    AddField(MatePhotoColumn(kExtColWidth));
}

BOOL CExtProduceDtlGrid::CanWriteRow(int nRow)
{
    // A line that names no work procedure is the whole product: stored as
    // "AllWP", the key its issue and its receipt use, never as an empty text.
    const int nWPCol = GetFieldIndex("WP");
    if (nWPCol >= 0 && GetCellTextByName(nRow, "WP").Trim().IsEmpty())
        SetCellTextRaw(nRow, nWPCol, "AllWP");
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (LotFits(strLot)) return CCustomGrid::CanWriteRow(nRow);
    AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// ------------------------------------------------------------ return lines

IMPLEMENT_DYNCREATE(CExtProduceRetDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CExtProduceRetDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CExtProduceRetDtlGrid::CExtProduceRetDtlGrid() : CStockLineGrid(ExtProduceReturnLines()) {}
