#include "modules/sales/SaleDetailGrid.h"

#include "common/Allowment.h"
#include "common/Rights.h"
#include "common/business/Costing.h"
#include "forms/DataInputView.h"
#include "grid/GridColumnRow.h"
#include "grid/LookupCombos.h"
#include "ui/controls/DateTimeMC.h"

IMPLEMENT_DYNCREATE(CSaleDetailGrid, CCustomGrid)
IMPLEMENT_DYNCREATE(CStockUpOrderDtlGrid, CCustomGrid)

namespace
{
constexpr int kWidth = 75;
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

        CWnd* pMate = CreateLookupEditor(RUNTIME_CLASS(CMateCombo)->m_lpszClassName, &m_g,
                                         CSaleDetailGrid::kMateComboId, 500, 250);
        const GridColumnRow head[] = {
            {"ID", "", "ID", GridFieldNumber, 30, kRight, TRUE},
            {"SaleCode", "", "SaleCode", GridFieldString, 30, kLeft, TRUE},
            LookupColumn("MateCode", "MateCode", kWidth, pMate),
            {"Name", "Mate.Name", "Name", GridFieldString, kWidth, kLeft},
            {"Script", "Mate.Script", "Script", GridFieldString, kWidth, kLeft},
            {"Unit", "Mate.Unit", "Unit", GridFieldString, kWidth, kLeft},
        };
        for (const GridColumnRow& c : head)
            m_g.AddField(c);
        AddMateCustomColumns(m_g, kLeft);
        m_g.AddField({"Qty", "", "Qty", GridFieldNumber, kWidth, kRight, FALSE, TRUE});
    }

    void ShipDate(const char* pszCaption)
    {
        auto* pDate = new CDateTimeMC;
        if (!pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0),
                           &m_g, CSaleDetailGrid::kShipDateId))
        {
            delete pDate;
            pDate = nullptr;
        }
        m_g.AddField({"ShipDate", "", pszCaption, GridFieldDate, kWidth, kCentre, FALSE, TRUE,
                      pDate ? GridEditDate : GridEditInPlace, pDate});
    }

    void Photo() { m_g.AddField(MatePhotoColumn(kWidth)); }

private:
    CDLDBGrid& m_g;
};
} // namespace

void CSaleDetailGrid::SetupColumns()
{
    SetColumnsNotBelowZero(kGoodsQuantityColumns);
    CLineColumns columns(*this);
    columns.Head();
    // Without the price right the columns stay (by index and by name) but
    // are hidden and never written: the user neither sees nor overwrites a
    // stored price, and the lines he adds carry none.
    const BOOL bPrice = HasAllowment(RightsByte::SaleOrder, RightsBit::APrice) ? TRUE : FALSE;
    const GridColumnRow prices[] = {
        {"Price", "", "Unit Price", GridFieldMoney, kWidth, kRight, !bPrice, bPrice},
        {"SubTotal", "(SaleDtl.Price*SaleDtl.Qty)", "SubTotal", GridFieldTotalMoney, kWidth, kRight,
         !bPrice},
        {"DtlNotes", "", "DtlNotes", GridFieldString, kWidth, kLeft, FALSE, TRUE},
    };
    for (const GridColumnRow& c : prices)
        AddField(c);
    columns.ShipDate("ShipDate");
    AddField({"PostedQty", "", "DeliverQty", GridFieldNumber, kWidth, kRight});
    columns.Photo();
    const BOOL bCost = bPrice && HasAllowment(RightsByte::Profit, RightsBit::Read) ? TRUE : FALSE;
    const GridColumnRow costs[] = {
        {"CostPrice", "", "CostPrice", GridFieldMoney, kWidth, kRight, !bCost},
        {"CostSubTotal", "(SaleDtl.CostPrice*SaleDtl.Qty)", "CostSubTotal", GridFieldTotalMoney,
         kWidth, kRight, !bCost},
    };
    for (const GridColumnRow& c : costs)
        AddField(c);
    TotalFieldList.Add("SubTotal");
    // The picked material's sale price into the line's Price, found by name
    // when the pick is copied, so a column design cannot redirect it. The
    // material's purchase Price is not copied: CostPrice is the check
    // routine's to write.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
        AddFieldMap(kMateComboId, kSalePriceListColumn, CString("Price"));
}

BOOL CSaleDetailGrid::OnCellCommitted(int nRow)
{
    if (!CCustomGrid::OnCellCommitted(nRow)) return FALSE;
    if (!KeepsCostPrice()) return TRUE;
    const CString strMate = GetCellTextByName(nRow, "MateCode");
    if (strMate.IsEmpty() || GetRowState(nRow) != GridRowLoaded) return TRUE;
    if (!WriteUnderPage(
            [&]()
            {
                if (!UpdateSaleDtlCostPrice(GetLinkValue(0), strMate)) return FALSE;
                NoteRowWrittenAgain(nRow);
                return TRUE;
            }))
        return FALSE;
    ReloadRow(nRow);
    UpdateAllTotal();
    RepaintRow(nRow);
    return TRUE;
}

BOOL CSaleDetailGrid::KeepsCostPrice() const
{
    // Quotes and orders post the material's cost price into their lines at
    // check; a return keeps none.
    const auto* pPage = dynamic_cast<const CDataInputView*>(GetParent());
    const int nType = pPage ? atoi(pPage->GetTypeCodeValue()) : -1;
    return nType == SaleTypeCode::SaleQuote || nType == SaleTypeCode::SaleOrder;
}

BOOL CSaleDetailGrid::OnImportedLineAdded(int nRow)
{
    const CString strMate = GetCellTextByName(nRow, "MateCode");
    if (!KeepsCostPrice() || strMate.IsEmpty()) return TRUE;
    // The line the insert made, noted again with its cost price.
    const CString strUnique = CurrentRecordUnique();
    if (!UpdateSaleDtlCostPrice(GetLinkValue(0), strMate)) return FALSE;
    NoteWrittenLine(strUnique);
    return TRUE;
}

void CStockUpOrderDtlGrid::SetupColumns()
{
    SetColumnsNotBelowZero(kGoodsQuantityColumns);
    CLineColumns columns(*this);
    columns.Head();
    columns.ShipDate("RequestDate");
    columns.Photo();
    TotalFieldList.Add("Qty");
}
