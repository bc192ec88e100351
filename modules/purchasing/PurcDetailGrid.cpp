/*
 * Builds the line grid of the purchase pages: first the query that joins each line to its
 * material, then the columns, then the total and the price map. The columns go in by position, and
 * the price map and the header's constants address them by index, so adding, moving or dropping a
 * column means changing those numbers too. Two separate rights decide whether prices show and
 * whether a picked material fills one in.
 */
#include "modules/purchasing/PurcDetailGrid.h"

#include "common/Allowment.h"
#include "common/Rights.h"
#include "grid/CustomGrid.h"
#include "grid/GridColumnRow.h"
#include "grid/LookupCombos.h"
#include "ui/controls/DateTimeMC.h"

IMPLEMENT_DYNCREATE(CPurcDetailGrid, CDLDBGrid)

namespace
{
constexpr int kWidth = 75;
constexpr int kLeft = 0, kRight = 1, kCentre = 2;
} // namespace

void CPurcDetailGrid::SetupColumns()
{
    SetColumnsNotBelowZero(kGoodsQuantityColumns);
    // The left join keeps a line whose material is not in Mate; its name, unit and custom fields
    // are then null.
    SQLText = "Select PurcDtl.*, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1 AS MateCustom1, "
              "Mate.Custom2 AS MateCustom2, Mate.Custom3 AS MateCustom3,  PurcDtl.Price * "
              "PurcDtl.Qty AS SubTotal FROM (PurcDtl LEFT JOIN Mate ON PurcDtl.MateCode = "
              "Mate.Code) ";
    TableName = "PurcDtl";
    OrderBy = "ID";
    UniqueField = 0;
    ParentFieldList.Add("PurcCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");

    // Made before the columns because the MateCode row takes the window pointer; the price map at
    // the end refers to it by kMateComboId.
    CWnd* pMate = CreateLookupEditor(RUNTIME_CLASS(CMateCombo)->m_lpszClassName, this, kMateComboId,
                                     500, 250);
    const GridColumnRow head[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kRight, TRUE},
        {"PurcCode", "", "PurcCode", GridFieldString, 30, kLeft, TRUE},
        LookupColumn("MateCode", "MateCode", kWidth, pMate),
        {"Name", "Mate.Name", "Name", GridFieldString, kWidth, kLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, kWidth, kLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kWidth, kLeft},
    };
    for (const GridColumnRow& c : head)
        AddField(c);
    // The material's custom fields are read under names of their own here,
    // and shown as wide as the other columns.
    static const char* const customFields[] = {"MateCustom1", "MateCustom2", "MateCustom3"};
    // The head columns take indexes 0 to 5, these three 6 to 8 and Qty 9, which puts Price at
    // kPriceColumn (10) and SubTotal at kSubTotalColumn (11).
    for (int i = 0; i < 3; ++i)
    {
        GridColumnRow c = MateCustomColumn(i);
        c.pszField = customFields[i];
        c.nWidth = kWidth;
        AddField(c, MateCustomCaption(i));
    }
    AddField({"Qty", "", "Qty", GridFieldNumber, kWidth, kRight, FALSE, TRUE});
    // Without the price right the columns stay (other code finds them by
    // index) but are hidden and never written, so such a user neither sees
    // a price nor overwrites one.
    const BOOL bPrice = HasAllowment(RightsByte::PurchaseOrder, RightsBit::APrice) ? TRUE : FALSE;
    // SubTotal is an alias of the select and not a field of PurcDtl, so its row gives the
    // expression behind it and has no write flag.
    const GridColumnRow prices[] = {
        {"Price", "", "Unit Price", GridFieldMoney, kWidth, kRight, !bPrice, bPrice},
        {"SubTotal", "(PurcDtl.Price*PurcDtl.Qty)", "SubTotal", GridFieldTotalMoney, kWidth, kRight,
         !bPrice},
        {"DtlNotes", "", "DtlNotes", GridFieldString, kWidth, kLeft, FALSE, TRUE},
    };
    for (const GridColumnRow& c : prices)
        AddField(c);

    // DTS_SHOWNONE lets the user leave the date empty. If the picker cannot be created, the
    // pointer goes back to null and the ShipDate column is edited in place instead.
    auto* pDate = new CDateTimeMC;
    if (!pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0), this,
                       kShipDateId))
    {
        delete pDate;
        pDate = nullptr;
    }
    const GridColumnRow tail[] = {
        {"ShipDate", "", "ShipDate", GridFieldDate, kWidth, kCentre, FALSE, TRUE,
         pDate ? GridEditDate : GridEditInPlace, pDate},
        {"PostedQty", "", "DeliverQty", GridFieldNumber, kWidth, kRight},
        MatePhotoColumn(kWidth),
    };
    for (const GridColumnRow& c : tail)
        AddField(c);
    TotalFieldList.Add("SubTotal");
    // Copies list column 4 of the picked material into Price. This right is separate from bPrice:
    // without the latter the map fills a column that is hidden and not written.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
        AddFieldMap(kMateComboId, 4, kPriceColumn);
}
