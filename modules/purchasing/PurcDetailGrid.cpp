#include "modules/purchasing/PurcDetailGrid.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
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

    auto add = [this](LPCTSTR pszField, LPCTSTR pszFull, LPCTSTR pszCaption, int nType, int nWidth,
                      int nAlign, BOOL bHidden, BOOL bSaved, int nEditType = 0,
                      CWnd* pEditor = nullptr, LPCTSTR pszTable = "")
    {
        AddField(pszField, pszCaption, nType, nWidth, nAlign, pszFull, bHidden, bSaved, nEditType,
                 pEditor, pszTable);
    };
    add("ID", "", TranslateText("ID"), GridFieldNumber, 30, kRight, TRUE, FALSE);
    add("PurcCode", "", TranslateText("PurcCode"), GridFieldString, 30, kLeft, TRUE, FALSE);

    auto* pMate = new CMateCombo;
    if (!pMate->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), this, kMateComboId))
    {
        delete pMate;
        pMate = nullptr;
    }
    else
        pMate->SetDropDownSize(500, 250);
    add("MateCode", "", TranslateText("MateCode"), GridFieldString, kWidth, kLeft, FALSE, TRUE,
        pMate ? GridEditLookup : 0, pMate);
    add("Name", "Mate.Name", TranslateText("Name"), GridFieldString, kWidth, kLeft, FALSE, FALSE);
    add("Script", "Mate.Script", TranslateText("Script"), GridFieldString, kWidth, kLeft, FALSE,
        FALSE);
    add("Unit", "Mate.Unit", TranslateText("Unit"), GridFieldString, kWidth, kLeft, FALSE, FALSE);
    static const char* const customFields[] = {"MateCustom1", "MateCustom2", "MateCustom3"};
    static const char* const customFull[] = {"Mate.Custom1", "Mate.Custom2", "Mate.Custom3"};
    for (int i = 0; i < 3; ++i)
        add(customFields[i], customFull[i], TranslateText(GetCustomLabels("Mate", 2, i)),
            GridFieldString, kWidth, kLeft, FALSE, FALSE);
    add("Qty", "", TranslateText("Qty"), GridFieldNumber, kWidth, kRight, FALSE, TRUE);
    // Without the price right the columns stay (other code finds them by
    // index) but are hidden and never written, so such a user neither sees
    // a price nor overwrites one.
    const BOOL bPrice = HasAllowment(RightsByte::PurchaseOrder, RightsBit::APrice) ? TRUE : FALSE;
    add("Price", "", TranslateText("Unit Price"), GridFieldMoney, kWidth, kRight, !bPrice, bPrice);
    add("SubTotal", "(PurcDtl.Price*PurcDtl.Qty)", TranslateText("SubTotal"), GridFieldTotalMoney,
        kWidth, kRight, !bPrice, FALSE);
    add("DtlNotes", "", TranslateText("DtlNotes"), GridFieldString, kWidth, kLeft, FALSE, TRUE);

    auto* pDate = new CDateTimeMC;
    if (!pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0), this,
                       kShipDateId))
    {
        delete pDate;
        pDate = nullptr;
    }
    add("ShipDate", "", TranslateText("ShipDate"), GridFieldDate, kWidth, kCentre, FALSE, TRUE,
        pDate ? GridEditDate : 0, pDate);
    add("PostedQty", "", TranslateText("DeliverQty"), GridFieldNumber, kWidth, kRight, FALSE,
        FALSE);
    add("Photo", "Mate.Photo", TranslateText("MatePhoto"), GridFieldImage, kWidth, kLeft, TRUE,
        FALSE, 0, nullptr, "Mate");
    TotalFieldList.Add("SubTotal");
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
        AddFieldMap(kMateComboId, 4, kPriceColumn);
}
