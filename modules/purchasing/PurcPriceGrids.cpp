#include "modules/purchasing/PurcPriceGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "forms/DataInputViewEx.h"
#include "grid/DLLookupCombo.h"
#include "grid/LookupCombos.h"

IMPLEMENT_DYNCREATE(CPurcHistGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CPurcPriceGrid, CDLDBGrid)

BEGIN_MESSAGE_MAP(CPurcHistGrid, CDLDBGrid)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPurcPriceGrid, CDLDBGrid)
END_MESSAGE_MAP()

namespace
{

constexpr UINT kPriceLookupId = 211;
constexpr int kPriceWidth = 75;
constexpr int kPriceLeft = 0;
constexpr int kPriceRight = 1;
constexpr int kPriceCentre = 2;

void AddPriceColumn(CDLDBGrid& g, LPCTSTR pszField, LPCTSTR pszCaption, int nType, int nWidth,
               int nAlign, LPCTSTR pszFullName = "", int nHidden = 0, int nBound = 0,
               CWnd* pEditor = nullptr)
{
    g.AddField(pszField, TranslateText(pszCaption), nType, nWidth, nAlign, pszFullName, nHidden,
               nBound, pEditor ? GridEditLookup : GridEditInPlace, pEditor, "");
}

// The lookup combo of the picked column, a child of the grid; null when
// its class is not linked or its window cannot be made (the column is then
// typed into).
CWnd* MakePriceLookup(CDLDBGrid& g, const CRuntimeClass* pClass)
{
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CDLLookupCombo))) return nullptr;
    auto* pCombo = static_cast<CDLLookupCombo*>(pClass->CreateObject());
    if (!pCombo) return nullptr;
    if (!pCombo->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &g,
                                      kPriceLookupId))
    {
        delete pCombo;
        return nullptr;
    }
    pCombo->SetDropDownSize(400, 200);
    return pCombo;
}

// The keys, and the columns from the date on, of both grids.
void SetupPriceRows(CDLDBGrid& g, LPCTSTR pszLinkField, LPCTSTR pszPickedField)
{
    g.TableName = "PurcPrice";
    g.OrderBy = "PurcPrice.ID";
    g.UniqueField = 0;
    g.ParentFieldList.Add(pszLinkField);
    g.ParentFieldValues.Add("");
    g.KeyFieldList.Add(pszPickedField);
}

void AddPriceColumns(CDLDBGrid& g)
{
    AddPriceColumn(g, "PurcDate", "PurcDate", GridFieldDate, kPriceWidth, kPriceCentre, "", 0, 1);
    AddPriceColumn(g, "Qty", "Qty", GridFieldNumber, kPriceWidth, kPriceRight, "", 0, 1);
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        AddPriceColumn(g, "Price", "Price", GridFieldMoney, kPriceWidth, kPriceRight, "", 0, 1);
        AddPriceColumn(g, "SubTotal", "SubTotal", GridFieldTotalMoney, kPriceWidth, kPriceRight,
                  "(PurcPrice.Qty*PurcPrice.Price)");
    }
    AddPriceColumn(g, "Notes", "Notes", GridFieldNotes, kPriceWidth, kPriceLeft, "", 1);
    // Users keep the prices by hand; a page may make the grid read-only.
    g.SetReadOnly(FALSE);
}

} // namespace

CPurcHistGrid::CPurcHistGrid()
{
    SetTitle(TranslateText("PurcHist"));
}

void CPurcHistGrid::SetupColumns()
{
    SQLText = "Select PurcPrice.*,Mate.Name,Mate.Script,Mate.Unit, Mate.Custom1, Mate.Custom2, "
              "Mate.Custom3,(PurcPrice.Qty*PurcPrice.Price) AS SubTotal FROM (PurcPrice LEFT JOIN "
              "Mate ON PurcPrice.MateCode=Mate.Code) ";
    SetupPriceRows(*this, "SuppCode", "MateCode");
    AddPriceColumn(*this, "ID", "ID", GridFieldNumber, 30, kPriceRight, "", 1);
    AddPriceColumn(*this, "SuppCode", "SuppCode", GridFieldString, 30, kPriceLeft, "", 1);
    AddPriceColumn(*this, "MateCode", "MateCode", GridFieldString, kPriceWidth, kPriceLeft, "", 0, 1,
              MakePriceLookup(*this, RUNTIME_CLASS(CMateCombo)));
    AddPriceColumn(*this, "Name", "Name", GridFieldString, kPriceWidth, kPriceLeft, "Mate.Name");
    AddPriceColumn(*this, "Script", "Script", GridFieldString, kPriceWidth, kPriceLeft, "Mate.Script");
    AddPriceColumn(*this, "Unit", "Unit", GridFieldString, kPriceWidth, kPriceLeft, "Mate.Unit");
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
        AddPriceColumn(*this, kCustom[n], GetCustomLabels("Mate", 2, n), GridFieldString, 1, kPriceLeft,
                  (CString("Mate.") + kCustom[n]).GetString());
    AddPriceColumns(*this);
}

CPurcPriceGrid::CPurcPriceGrid()
{
    SetTitle(TranslateText("PurcPrice"));
}

void CPurcPriceGrid::SetupColumns()
{
    SQLText = "Select PurcPrice.*, (PurcPrice.Qty*PurcPrice.Price) AS SubTotal From PurcPrice";
    SetupPriceRows(*this, "MateCode", "SuppCode");
    AddPriceColumn(*this, "ID", "ID", GridFieldNumber, 30, kPriceRight, "", 1);
    AddPriceColumn(*this, "MateCode", "MateCode", GridFieldString, 30, kPriceLeft, "", 1);
    // The supplier lookup belongs to the master data; found by its name.
    AddPriceColumn(*this, "SuppCode", "Supp", GridFieldString, kPriceWidth, kPriceLeft, "", 0, 1,
              MakePriceLookup(*this, GetRuntimeClassByName("CSuppCombo")));
    AddPriceColumns(*this);
}
