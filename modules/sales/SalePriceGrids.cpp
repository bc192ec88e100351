#include "modules/sales/SalePriceGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"

IMPLEMENT_DYNCREATE(CSaleHistGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CSalePriceGrid, CDLDBGrid)

namespace
{

// The editor id of the looked-up column and the size of its drop-down.
constexpr UINT kLookupEditorId = 211;
constexpr int kDropDownWidth = 400;
constexpr int kDropDownHeight = 200;
constexpr int kPriceColumnWidth = 75;

// What differs between the customer's and the material's history.
struct SaleHistorySetup
{
    const char* pszSql;
    const char* pszLinkField;   // the page's code
    const char* pszLookedField; // the other side, picked in the lookup combo
    const char* pszLookedCaption;
    const CRuntimeClass* pCombo;
    bool bMateColumns; // the material's name, script, unit and custom fields
    int nCostSubTotalType;
};

// The lookup combo of the looked-up column, a child of the grid; null
// when its window cannot be made (the column is then edited in place).
CWnd* MakeLookupEditor(CDLDBGrid& g, const CRuntimeClass* pClass)
{
    auto* pCombo = static_cast<CDLLookupCombo*>(pClass->CreateObject());
    if (!pCombo) return nullptr;
    if (!pCombo->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &g,
                                      kLookupEditorId))
    {
        delete pCombo;
        return nullptr;
    }
    pCombo->SetDropDownSize(kDropDownWidth, kDropDownHeight);
    return pCombo;
}

void SetupSaleHistory(CDLDBGrid& g, const SaleHistorySetup& s)
{
    g.SQLText = s.pszSql;
    g.TableName = "SalePrice";
    g.UniqueField = 0;
    g.ParentFieldList.Add(s.pszLinkField);
    g.ParentFieldValues.Add("");
    g.KeyFieldList.Add(s.pszLookedField);

    const ListColumnSpec link[] = {{"ID", "", "ID", GridFieldNumber, 30, 1, 1},
                                   {s.pszLinkField, "", s.pszLinkField, GridFieldString, 30, 0, 1}};
    AddListColumns(g, link);

    CWnd* pEditor = MakeLookupEditor(g, s.pCombo);
    g.AddField(LookupColumn(s.pszLookedField, s.pszLookedCaption, kPriceColumnWidth, pEditor));
    if (s.bMateColumns)
    {
        static const ListColumnSpec kMate[] = {
            {"Name", "Mate.Name", "Name", GridFieldString, kPriceColumnWidth},
            {"Script", "Mate.Script", "Script", GridFieldString, kPriceColumnWidth},
            {"Unit", "Mate.Unit", "Unit", GridFieldString, kPriceColumnWidth}};
        AddListColumns(g, kMate);
        // The custom columns open nearly closed, under the account's labels
        // as stored.
        for (int i = 0; i < 3; ++i)
            g.AddField(MateCustomColumn(i), GetCustomLabels("Mate", 2, i));
    }
    static const ListColumnSpec kSale[] = {
        {"SaleDate", "", "SaleDate", GridFieldDate, kPriceColumnWidth, 2, 0, 1},
        {"Qty", "", "Qty", GridFieldNumber, kPriceColumnWidth, 1, 0, 1}};
    AddListColumns(g, kSale);
    // Without the price right the history shows no money at all.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        const ListColumnSpec prices[] = {
            {"Price", "", "Price", GridFieldMoney, kPriceColumnWidth, 1, 0, 1},
            {"CostPrice", "", "CostPrice", GridFieldMoney, kPriceColumnWidth, 1},
            {"SubTotal", "(SalePrice.Qty*SalePrice.Price)", "SubTotal", GridFieldTotalMoney,
             kPriceColumnWidth, 1},
            {"CostSubTotal", "(SalePrice.Qty*SalePrice.CostPrice)", "CostSubTotal",
             s.nCostSubTotalType, kPriceColumnWidth, 1}};
        AddListColumns(g, prices);
    }
    g.AddField({.pszField = "Notes",
                .pszCaption = "Notes",
                .nType = GridFieldNotes,
                .nWidth = kPriceColumnWidth,
                .nHidden = 1});
}

} // namespace

CSaleHistGrid::CSaleHistGrid()
{
    SetTitle(TranslateText("SaleHist"));
}

void CSaleHistGrid::SetupColumns()
{
    SetupSaleHistory(
        *this,
        {"Select SalePrice.*,Mate.Name,Mate.Script,Mate.Unit, Mate.Custom1, Mate.Custom2, "
         "Mate.Custom3,(SalePrice.Qty*SalePrice.Price) AS SubTotal, "
         "(SalePrice.Qty*SalePrice.CostPrice) AS CostSubTotal From (SalePrice LEFT JOIN Mate ON "
         "SalePrice.MateCode=Mate.Code) ",
         "CustCode", "MateCode", "MateCode", RUNTIME_CLASS(CMateCombo), true, GridFieldNumber});
}

CSalePriceGrid::CSalePriceGrid()
{
    SetTitle(TranslateText("SalePrice"));
}

void CSalePriceGrid::SetupColumns()
{
    SetupSaleHistory(*this,
                     {"Select SalePrice.*,(SalePrice.Qty*SalePrice.Price) AS SubTotal, "
                      "(SalePrice.Qty*SalePrice.CostPrice) AS CostSubTotal From SalePrice",
                      "MateCode", "CustCode", "Cust", RUNTIME_CLASS(CCustCombo), false,
                      GridFieldTotalMoney});
}
