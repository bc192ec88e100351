#include "modules/sales/SaleDetailGrid.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "grid/LookupCombos.h"
#include "ui/controls/DateTimeMC.h"

IMPLEMENT_DYNCREATE(CSaleDetailGrid, CCustomGrid)
IMPLEMENT_DYNCREATE(CStockUpOrderDtlGrid, CCustomGrid)

namespace
{
constexpr int kWidth = 75;
constexpr int kCustomWidth = 1; // looks closed until the user widens it
constexpr int kLeft = 0, kRight = 1, kCentre = 2;

const char* const kLineQuery =
    "Select SaleDtl.*, Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, "
    "Mate.Custom3,  (SaleDtl.Price*SaleDtl.Qty) AS SubTotal,  (SaleDtl.CostPrice*SaleDtl.Qty) AS "
    "CostSubTotal FROM (SaleDtl LEFT JOIN Mate ON SaleDtl.MateCode = Mate.Code) ";

// What both grids share: the query, keys and link, the hidden ID and
// SaleCode, the material lookup and the material's own columns up to Qty.
class CLineColumns
{
public:
    explicit CLineColumns(CDLDBGrid& g) : m_g(g) {}

    void Add(LPCTSTR pszField, LPCTSTR pszFull, const CString& strCaption, int nType, int nWidth,
             int nAlign, BOOL bHidden, BOOL bSaved, int nEditType = 0, CWnd* pEditor = nullptr,
             LPCTSTR pszTable = "")
    {
        m_g.AddField(pszField, strCaption, nType, nWidth, nAlign, pszFull, bHidden, bSaved,
                     nEditType, pEditor, pszTable);
    }

    void Head()
    {
        m_g.SQLText = kLineQuery;
        m_g.TableName = "SaleDtl";
        m_g.SetTitle("SaleDtl");
        m_g.OrderBy = "ID";
        m_g.UniqueField = 0;
        m_g.ParentFieldList.Add("SaleCode");
        m_g.ParentFieldValues.Add("");
        m_g.KeyFieldList.Add("MateCode");

        Add("ID", "", TranslateText("ID"), GridFieldNumber, 30, kRight, TRUE, FALSE);
        Add("SaleCode", "", TranslateText("SaleCode"), GridFieldString, 30, kLeft, TRUE, FALSE);
        auto* pMate = new CMateCombo;
        if (!pMate->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), &m_g,
                                         CSaleDetailGrid::kMateComboId))
        {
            delete pMate;
            pMate = nullptr;
        }
        else
            pMate->SetDropDownSize(500, 250);
        Add("MateCode", "", TranslateText("MateCode"), GridFieldString, kWidth, kLeft, FALSE, TRUE,
            pMate ? GridEditLookup : 0, pMate);
        Add("Name", "Mate.Name", TranslateText("Name"), GridFieldString, kWidth, kLeft, FALSE,
            FALSE);
        Add("Script", "Mate.Script", TranslateText("Script"), GridFieldString, kWidth, kLeft, FALSE,
            FALSE);
        Add("Unit", "Mate.Unit", TranslateText("Unit"), GridFieldString, kWidth, kLeft, FALSE,
            FALSE);
        static const char* const fields[] = {"Custom1", "Custom2", "Custom3"};
        static const char* const full[] = {"Mate.Custom1", "Mate.Custom2", "Mate.Custom3"};
        for (int i = 0; i < 3; ++i)
            Add(fields[i], full[i], TranslateText(GetCustomLabels("Mate", 2, i)), GridFieldString,
                kCustomWidth, kLeft, FALSE, FALSE);
        Add("Qty", "", TranslateText("Qty"), GridFieldNumber, kWidth, kRight, FALSE, TRUE);
    }

    void ShipDate(LPCTSTR pszCaption)
    {
        auto* pDate = new CDateTimeMC;
        if (!pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0),
                           &m_g, CSaleDetailGrid::kShipDateId))
        {
            delete pDate;
            pDate = nullptr;
        }
        Add("ShipDate", "", TranslateText(pszCaption), GridFieldDate, kWidth, kCentre, FALSE, TRUE,
            pDate ? GridEditDate : 0, pDate);
    }

    void Photo()
    {
        Add("Photo", "Mate.Photo", TranslateText("MatePhoto"), GridFieldImage, kWidth, kLeft, TRUE,
            FALSE, 0, nullptr, "Mate");
    }

private:
    CDLDBGrid& m_g;
};
} // namespace

void CSaleDetailGrid::SetupColumns()
{
    CLineColumns columns(*this);
    columns.Head();
    // Without the price right the columns stay (by index and by name) but
    // are hidden and never written: the user neither sees nor overwrites a
    // stored price, and the lines he adds carry none.
    const BOOL bPrice = HasAllowment(RightsByte::SaleOrder, RightsBit::APrice) ? TRUE : FALSE;
    columns.Add("Price", "", TranslateText("Unit Price"), GridFieldMoney, kWidth, kRight, !bPrice,
                bPrice);
    columns.Add("SubTotal", "(SaleDtl.Price*SaleDtl.Qty)", TranslateText("SubTotal"),
                GridFieldTotalMoney, kWidth, kRight, !bPrice, FALSE);
    columns.Add("DtlNotes", "", TranslateText("DtlNotes"), GridFieldString, kWidth, kLeft, FALSE,
                TRUE);
    columns.ShipDate("ShipDate");
    columns.Add("PostedQty", "", TranslateText("DeliverQty"), GridFieldNumber, kWidth, kRight,
                FALSE, FALSE);
    columns.Photo();
    const BOOL bCost = bPrice && HasAllowment(RightsByte::Profit, RightsBit::Read) ? TRUE : FALSE;
    columns.Add("CostPrice", "", TranslateText("CostPrice"), GridFieldMoney, kWidth, kRight, !bCost,
                FALSE);
    columns.Add("CostSubTotal", "(SaleDtl.CostPrice*SaleDtl.Qty)", TranslateText("CostSubTotal"),
                GridFieldTotalMoney, kWidth, kRight, !bCost, FALSE);
    TotalFieldList.Add("SubTotal");
    // The picked material's sale price into the line's Price, found by name
    // when the pick is copied, so a column design cannot redirect it. The
    // material's purchase Price is not copied: CostPrice is the check
    // routine's to write.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
        AddFieldMap(kMateComboId, kSalePriceListColumn, CString("Price"));
}

void CStockUpOrderDtlGrid::SetupColumns()
{
    CLineColumns columns(*this);
    columns.Head();
    columns.ShipDate("RequestDate");
    columns.Photo();
    TotalFieldList.Add("Qty");
}
