// The column model of the stock-page line grids.
#include "pages/StockLineGrid.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "grid/LookupCombos.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"

namespace
{

constexpr const char* kLinesQuery =
    "Select InOutDtl.*, InOutDtl.Qty*InOutDtl.Price As SubTotal, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM (InOutDtl LEFT JOIN Mate ON "
    "InOutDtl.MateCode = Mate.Code)";

// The same lines with the custom fields named after the material.
constexpr const char* kMateCustomLinesQuery =
    "Select InOutDtl.*, (InOutDtl.Price*InOutDtl.Qty) AS SubTotal, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1 AS MateCustom1, Mate.Custom2 AS MateCustom2, Mate.Custom3 AS "
    "MateCustom3  FROM (InOutDtl LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code)";

constexpr UINT kMateComboId = 211;
constexpr UINT kLotComboId = 212;
constexpr UINT kWPComboId = 213;

} // namespace

IMPLEMENT_DYNAMIC(CStockLineGrid, CCustomGrid)

BEGIN_MESSAGE_MAP(CStockLineGrid, CCustomGrid)
END_MESSAGE_MAP()

CStockLineGrid::CStockLineGrid(const CStockLineGridKind& kind) : m_kind(kind)
{
    SetTitle(TranslateText("Detail"));
}

void CStockLineGrid::SetupColumns()
{
    const CStockLineGridKind& k = m_kind;
    SQLText = k.bMateCustomNames ? kMateCustomLinesQuery : kLinesQuery;
    if (k.bTrailingBlank) SQLText += " ";
    TableName = "InOutDtl";
    OrderBy = "InOutDtl.ID";
    UniqueField = 0;
    ParentFieldList.Add("InOutCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");

    AddField("ID", TranslateText("ID"), GridFieldNumber, 30, 1, "", 1, 0, 0, nullptr, "");
    AddField("InOutCode", TranslateText("InOutCode"), GridFieldString, 30, 0, "", 1, 0, 0, nullptr,
             "");
    CWnd* pMateEditor = MakeMateEditor(kMateComboId);
    AddField("MateCode", TranslateText("MateCode"), GridFieldString, kDefaultWidth, 0, "", 0, 1,
             pMateEditor ? 4 : 0, pMateEditor, "");
    AddField("Name", TranslateText("Name"), GridFieldString, kDefaultWidth, 0, "Mate.Name", 0, 0,
             0, nullptr, "");
    AddField("Script", TranslateText("Script"), GridFieldString, kDefaultWidth, 0, "Mate.Script",
             0, 0, 0, nullptr, "");
    AddField("Unit", TranslateText("Unit"), GridFieldString, kDefaultWidth, 0, "Mate.Unit", 0, 0,
             0, nullptr, "");
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
    {
        const CString strField = CString(k.bMateCustomNames ? "Mate" : "") + kCustom[n];
        AddField(strField, TranslateText(GetCustomLabels("Mate", 2, n)), GridFieldString,
                 k.bMateCustomNames ? kDefaultWidth : 1, 0,
                 (CString("Mate.") + kCustom[n]).GetString(), 0, 0, 0, nullptr, "");
    }
    CWnd* pLot = MakeEditor("CLotCombo", kLotComboId);
    AddField("Lot", TranslateText("Lot"), GridFieldString, kDefaultWidth, 0, "", 0, 1,
             pLot ? 4 : 0, pLot, "");
    // Made by name: the work-procedure combo is not linked when its module
    // is not; the column is then typed into.
    CWnd* pWP = MakeEditor("CWorkProcedureCombo", kWPComboId);
    AddField("WP", TranslateText("FinishedWP"), GridFieldString, kDefaultWidth, 0, "", 0, 1,
             pWP ? 4 : 0, pWP, "");
    auto addQty = [this](LPCTSTR pszField, LPCTSTR pszCaption)
    {
        AddField(pszField, TranslateText(pszCaption), GridFieldNumber, kDefaultWidth, 1, "", 0, 1,
                 0, nullptr, "");
    };
    if (k.bReceiptQuantities) addQty("TotalQty", "TotalQty");
    addQty("Qty", k.pszQtyCaption);
    if (k.bReceiptQuantities)
        addQty("ViceQty", "ViceQty");
    else
        addQty("BadQty", k.pszBadQtyCaption);
    if (HasAllowment(k.nPriceRightsByte, RightsBit::APrice))
    {
        AddField("Price", TranslateText("Unit Price"), GridFieldMoney, kDefaultWidth, 1, "", 0,
                 k.bPriceEditable ? 1 : 0, 0, nullptr, "");
        AddField("SubTotal", TranslateText("SubTotal"), GridFieldTotalMoney, kDefaultWidth, 1,
                 "(InOutDtl.Qty*InOutDtl.Price)", 0, 0, 0, nullptr, "");
    }
    if (k.bReceiptQuantities) addQty("BadQty", k.pszBadQtyCaption);
    if (k.bNotesColumn)
        AddField("Notes", TranslateText("Notes"), GridFieldNotes, 3 * kDefaultWidth, 0, "", 0, 0,
                 0, nullptr, "");
    AddField("Photo", TranslateText("MatePhoto"), GridFieldImage, kDefaultWidth, 0, "Mate.Photo",
             1, 0, 0, nullptr, "Mate");
    if (k.bDtlNotesColumn)
        AddField("DtlNotes", TranslateText("DtlNotes"), GridFieldString, kDefaultWidth + 20, 0, "",
                 0, 1, 0, nullptr, "");
    if (k.bProductionCodes)
        for (const char* pszCode : {"SaleCode", "TopProdCode", "ParentMateCode"})
            AddField(pszCode, TranslateText(pszCode), GridFieldString, kDefaultWidth, 0, "", 1, 1,
                     0, nullptr, "");
    TotalFieldList.Add(k.pszTotalField);
    SetReadOnly(FALSE);
}

CWnd* CStockLineGrid::MakeMateEditor(UINT nID)
{
    m_pMateCombo = static_cast<CMateCombo*>(MakeEditor("CMateCombo", nID));
    return m_pMateCombo;
}

BOOL CStockLineGrid::LotFits(const CString& strLot)
{
    return ::LotFits(strLot);
}

CString CStockLineGrid::LotTooLongText(const CString& strLot)
{
    return ::LotTooLongText(strLot);
}

BOOL CStockLineGrid::CanWriteRow(int nRow)
{
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (!LotFits(strLot))
    {
        if (m_bImporting)
            m_refusedLots.Add(GetCellTextByName(nRow, "MateCode") + " / " + strLot);
        else
            AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bImporting) return CCustomGrid::CanWriteRow(nRow);
    if (RowMaterialFound(nRow, FALSE)) return TRUE;
    m_refusedMates.Add(GetCellTextByName(nRow, "MateCode"));
    return FALSE;
}
