// The material-return, produce-return and produce-in line grids.
#include "modules/production/ProductionLineGrids.h"

#include "common/Allowment.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "common/LanguageTable.h"
#include "grid/LookupCombos.h"

namespace
{

CStockLineGridKind ReturnMaterialLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ReturnMaterial;
    return k;
}

CStockLineGridKind ProduceReturnLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ProduceRet;
    k.bProductionCodes = false;
    k.bTrailingBlank = true;
    return k;
}

CStockLineGridKind ProduceInLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ProduceIn;
    return k;
}

constexpr const char* kProduceInLinesQuery =
    "Select InOutDtl.*, InOutDtl.Qty*InOutDtl.Price As SubTotal, Sale.CustCode AS Cust, "
    "Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM "
    "(InOutDtl LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code)  LEFT JOIN Sale ON "
    "InOutDtl.SaleCode=Sale.Code ";

constexpr UINT kProduceInMateId = 211;
constexpr UINT kProduceInLotId = 212;
constexpr UINT kProduceInWPId = 213;

} // namespace

IMPLEMENT_DYNCREATE(CRetMateDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CRetMateDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CRetMateDtlGrid::CRetMateDtlGrid() : CStockLineGrid(ReturnMaterialLines()) {}

IMPLEMENT_DYNCREATE(CProduceRetDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CProduceRetDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CProduceRetDtlGrid::CProduceRetDtlGrid() : CStockLineGrid(ProduceReturnLines()) {}

IMPLEMENT_DYNCREATE(CProduceInDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CProduceInDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CProduceInDtlGrid::CProduceInDtlGrid() : CStockLineGrid(ProduceInLines()) {}

void CProduceInDtlGrid::SetupColumns()
{
    SQLText = kProduceInLinesQuery;
    TableName = "InOutDtl";
    OrderBy = "InOutDtl.ID";
    UniqueField = 0;
    ParentFieldList.Add("InOutCode");
    ParentFieldValues.Add("");
    for (const char* pszKey : {"MateCode", "SaleCode", "TopProdCode", "ParentMateCode"})
        KeyFieldList.Add(pszKey);

    // A column typed into (bound) or shown only (read).
    auto text = [this](LPCTSTR pszField, LPCTSTR pszCaption, LPCTSTR pszSql, int nBound)
    {
        AddField(pszField, TranslateText(pszCaption), GridFieldString, kDefaultWidth, 0, pszSql, 0,
                 nBound, 0, nullptr, "");
    };
    // A column edited through a lookup; typed into when its class is not
    // linked.
    auto lookup = [this](LPCTSTR pszField, LPCTSTR pszCaption, CWnd* pEditor)
    {
        AddField(pszField, TranslateText(pszCaption), GridFieldString, kDefaultWidth, 0, "", 0, 1,
                 pEditor ? 4 : 0, pEditor, "");
    };
    AddField("ID", TranslateText("ID"), GridFieldNumber, 30, 1, "", 1, 0, 0, nullptr, "");
    AddField("InOutCode", TranslateText("InOutCode"), GridFieldString, 30, 0, "", 1, 0, 0, nullptr,
             "");
    text("SaleCode", "SaleOrder Or StockupOrder", "", 1);
    text("Cust", "Cust", "Sale.CustCode", 0);
    text("TopProdCode", "TopProdCode", "", 1);
    text("ParentMateCode", "ParentMateCode", "", 1);
    lookup("MateCode", "MateCode", MakeMateEditor(kProduceInMateId));
    text("Name", "Name", "Mate.Name", 0);
    text("Script", "Script", "Mate.Script", 0);
    text("Unit", "Unit", "Mate.Unit", 0);
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
        AddField(kCustom[n], TranslateText(GetCustomLabels("Mate", 2, n)), GridFieldString, 1, 0,
                 (CString("Mate.") + kCustom[n]).GetString(), 0, 0, 0, nullptr, "");
    lookup("Lot", "Lot", MakeEditor("CLotCombo", kProduceInLotId));
    lookup("WP", "FinishedWP", MakeEditor("CWorkProcedureCombo", kProduceInWPId));
    for (const char* pszQty : {"Qty", "BadQty"})
        AddField(pszQty, TranslateText(pszQty), GridFieldNumber, kDefaultWidth, 1, "", 0, 1, 0,
                 nullptr, "");
    if (HasAllowment(GetKind().nPriceRightsByte, RightsBit::APrice))
    {
        AddField("Price", TranslateText("Unit Price"), GridFieldMoney, kDefaultWidth, 1, "", 0, 0,
                 0, nullptr, "");
        AddField("SubTotal", TranslateText("SubTotal"), GridFieldTotalMoney, kDefaultWidth, 1,
                 "(InOutDtl.Qty*InOutDtl.Price)", 0, 0, 0, nullptr, "");
    }
    AddField("Photo", TranslateText("MatePhoto"), GridFieldImage, kDefaultWidth, 0, "Mate.Photo", 1,
             0, 0, nullptr, "Mate");
    TotalFieldList.Add("SubTotal");
    SetReadOnly(FALSE);
}
