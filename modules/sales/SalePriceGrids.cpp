#include "modules/sales/SalePriceGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "grid/LookupCombos.h"

IMPLEMENT_DYNCREATE(CSaleHistGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CSalePriceGrid, CDLDBGrid)

namespace
{

// The editor id of the looked-up column and the size of its drop-down.
constexpr UINT kLookupEditorId = 211;
constexpr int kDropDownWidth = 400;
constexpr int kDropDownHeight = 200;
constexpr int kPriceColumnWidth = 75;
// The three custom columns open nearly closed; the user widens them.
constexpr int kCustomColumnWidth = 1;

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

void AddColumn(CDLDBGrid& g, LPCTSTR pszField, LPCTSTR pszCaption, int nType, int nWidth,
               int nFormat, LPCTSTR pszFullName = "", int nHidden = 0, int nEditable = 0,
               int nEditType = GridEditInPlace, CWnd* pEditor = nullptr)
{
    g.AddField(pszField, TranslateText(pszCaption), nType, nWidth, nFormat, pszFullName, nHidden,
               nEditable, nEditType, pEditor, "");
}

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

    AddColumn(g, "ID", "ID", GridFieldNumber, 30, 1, "", 1);
    AddColumn(g, s.pszLinkField, s.pszLinkField, GridFieldString, 30, 0, "", 1);

    CWnd* pEditor = MakeLookupEditor(g, s.pCombo);
    AddColumn(g, s.pszLookedField, s.pszLookedCaption, GridFieldString, kPriceColumnWidth, 0, "", 0,
              1, pEditor ? GridEditLookup : GridEditInPlace, pEditor);
    if (s.bMateColumns)
    {
        AddColumn(g, "Name", "Name", GridFieldString, kPriceColumnWidth, 0, "Mate.Name");
        AddColumn(g, "Script", "Script", GridFieldString, kPriceColumnWidth, 0, "Mate.Script");
        AddColumn(g, "Unit", "Unit", GridFieldString, kPriceColumnWidth, 0, "Mate.Unit");
        static const char* const customs[] = {"Custom1", "Custom2", "Custom3"};
        static const char* const fullNames[] = {"Mate.Custom1", "Mate.Custom2", "Mate.Custom3"};
        for (int i = 0; i < 3; ++i)
            g.AddField(customs[i], GetCustomLabels("Mate", 2, i), GridFieldString,
                       kCustomColumnWidth, 0, fullNames[i], 0, 0, GridEditInPlace, nullptr, "");
    }
    AddColumn(g, "SaleDate", "SaleDate", GridFieldDate, kPriceColumnWidth, 2, "", 0, 1);
    AddColumn(g, "Qty", "Qty", GridFieldNumber, kPriceColumnWidth, 1, "", 0, 1);
    // Without the price right the history shows no money at all.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        AddColumn(g, "Price", "Price", GridFieldMoney, kPriceColumnWidth, 1, "", 0, 1);
        AddColumn(g, "CostPrice", "CostPrice", GridFieldMoney, kPriceColumnWidth, 1);
        AddColumn(g, "SubTotal", "SubTotal", GridFieldTotalMoney, kPriceColumnWidth, 1,
                  "(SalePrice.Qty*SalePrice.Price)");
        AddColumn(g, "CostSubTotal", "CostSubTotal", s.nCostSubTotalType, kPriceColumnWidth, 1,
                  "(SalePrice.Qty*SalePrice.CostPrice)");
    }
    AddColumn(g, "Notes", "Notes", GridFieldNotes, kPriceColumnWidth, 0, "", 1);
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
