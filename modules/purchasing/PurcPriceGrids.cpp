/*
 * Sets up two editable grids over the PurcPrice table that mirror each other: the field that links
 * one to its page is the field picked in the other. Each SetupColumns sets its query, then the
 * shared keys, the hidden key columns, the lookup column and last the shared columns from the date
 * on. The order of these steps decides the column positions, and column 0 must stay the ID. The
 * price columns depend on the user's rights at the time of set-up.
 */
#include "modules/purchasing/PurcPriceGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "forms/DataInputViewEx.h"
#include "grid/DLLookupCombo.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"

IMPLEMENT_DYNCREATE(CPurcHistGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CPurcPriceGrid, CDLDBGrid)

BEGIN_MESSAGE_MAP(CPurcHistGrid, CDLDBGrid)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPurcPriceGrid, CDLDBGrid)
END_MESSAGE_MAP()

namespace
{

// Both grids can use the same child id, because each lookup is a child of its own grid.
constexpr UINT kPriceLookupId = 211;
constexpr int kPriceWidth = 75;
constexpr int kPriceLeft = 0;
constexpr int kPriceRight = 1;
constexpr int kPriceCentre = 2;

// The lookup combo of the picked column, a child of the grid; null when
// its class is not linked or its window cannot be made (the column is then
// typed into).
CWnd* MakePriceLookup(CDLDBGrid& g, const CRuntimeClass* pClass)
{
    // A null class comes from a lookup by name that finds nothing. The derivation test is what
    // makes the static_cast below valid.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CDLLookupCombo))) return nullptr;
    auto* pCombo = static_cast<CDLLookupCombo*>(pClass->CreateObject());
    if (!pCombo) return nullptr;
    // The empty rectangle and the missing WS_VISIBLE keep the combo out of sight when it is made.
    if (!pCombo->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &g,
                                      kPriceLookupId))
    {
        // With no window made, the grid never receives the pointer, so the object has to be freed
        // here.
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
    // This is a column index: both SetupColumns add ID first, so a column put before it would make
    // another field the row's key.
    g.UniqueField = 0;
    g.ParentFieldList.Add(pszLinkField);
    // One value goes in for the one link field, so the names and the values stay paired by
    // position.
    g.ParentFieldValues.Add("");
    g.KeyFieldList.Add(pszPickedField);
}

void AddPriceColumns(CDLDBGrid& g)
{
    static const ListColumnSpec kDateQty[] = {
        {"PurcDate", "", "PurcDate", GridFieldDate, kPriceWidth, kPriceCentre, 0, 1},
        {"Qty", "", "Qty", GridFieldNumber, kPriceWidth, kPriceRight, 0, 1}};
    AddListColumns(g, kDateQty);
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        // SubTotal is not stored: a Qty of 4 at a Price of 2.5 shows 10. Its expression must match
        // the one both queries select under that alias.
        static const ListColumnSpec kPrices[] = {
            {"Price", "", "Price", GridFieldMoney, kPriceWidth, kPriceRight, 0, 1},
            {"SubTotal", "(PurcPrice.Qty*PurcPrice.Price)", "SubTotal", GridFieldTotalMoney,
             kPriceWidth, kPriceRight}};
        AddListColumns(g, kPrices);
    }
    g.AddField({.pszField = "Notes",
                .pszCaption = "Notes",
                .nType = GridFieldNotes,
                .nWidth = kPriceWidth,
                .nAlign = kPriceLeft,
                .nHidden = 1});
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
    // The left join keeps a price row whose MateCode has no material; its name, script and unit
    // are then null instead of the row dropping out.
    SQLText = "Select PurcPrice.*,Mate.Name,Mate.Script,Mate.Unit, Mate.Custom1, Mate.Custom2, "
              "Mate.Custom3,(PurcPrice.Qty*PurcPrice.Price) AS SubTotal FROM (PurcPrice LEFT JOIN "
              "Mate ON PurcPrice.MateCode=Mate.Code) ";
    SetupPriceRows(*this, "SuppCode", "MateCode");
    // SuppCode is the same for all rows of the page's supplier, so it is hidden along with the ID.
    static const ListColumnSpec kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kPriceRight, 1},
        {"SuppCode", "", "SuppCode", GridFieldString, 30, kPriceLeft, 1}};
    AddListColumns(*this, kKeys);
    AddField(LookupColumn("MateCode", "MateCode", kPriceWidth,
                          MakePriceLookup(*this, RUNTIME_CLASS(CMateCombo))));
    static const ListColumnSpec kMate[] = {
        {"Name", "Mate.Name", "Name", GridFieldString, kPriceWidth, kPriceLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, kPriceWidth, kPriceLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kPriceWidth, kPriceLeft}};
    AddListColumns(*this, kMate);
    AddMateCustomColumns(*this, kPriceLeft);
    AddPriceColumns(*this);
}

CPurcPriceGrid::CPurcPriceGrid()
{
    SetTitle(TranslateText("PurcPrice"));
}

void CPurcPriceGrid::SetupColumns()
{
    // No join is needed here: the columns shown come from PurcPrice itself, as the material is the
    // page's own record.
    SQLText = "Select PurcPrice.*, (PurcPrice.Qty*PurcPrice.Price) AS SubTotal From PurcPrice";
    // The two fields are swapped against CPurcHistGrid: the material links the rows and the
    // supplier is the key picked in each.
    SetupPriceRows(*this, "MateCode", "SuppCode");
    static const ListColumnSpec kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kPriceRight, 1},
        {"MateCode", "", "MateCode", GridFieldString, 30, kPriceLeft, 1}};
    AddListColumns(*this, kKeys);
    // The supplier lookup belongs to the master data; found by its name.
    AddField(LookupColumn("SuppCode", "Supp", kPriceWidth,
                          MakePriceLookup(*this, GetRuntimeClassByName("CSuppCombo"))));
    AddPriceColumns(*this);
}
