// The column model of the stock-page line grids.
#include "pages/StockLineGrid.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/LotRule.h"
#include "common/business/RecordCopy.h"
#include "common/NumberText.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlForm.h"
#include "forms/DataInputView.h"
#include "forms/DbObject.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"

namespace
{

// The two blanks before FROM matter in both queries: SetupColumns finds the end of the select list
// by the text "  FROM (" and inserts the on-hand column there. With one blank the replacement
// would find nothing and OnHandQty would be missing from the result. The left join keeps a line
// whose material is not in Mate.
constexpr const char* kLinesQuery =
    "Select InOutDtl.*, InOutDtl.Qty*InOutDtl.Price As SubTotal, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM (InOutDtl LEFT JOIN Mate ON "
    "InOutDtl.MateCode = Mate.Code)";

// The same lines with the custom fields named after the material.
constexpr const char* kMateCustomLinesQuery =
    "Select InOutDtl.*, (InOutDtl.Price*InOutDtl.Qty) AS SubTotal, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1 AS MateCustom1, Mate.Custom2 AS MateCustom2, Mate.Custom3 AS "
    "MateCustom3  FROM (InOutDtl LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code)";

// The good on-hand of a line in the stock its stored header names; 0 when
// the stock holds none of it.
constexpr const char* kLineOnHand =
    "(SELECT COALESCE(SUM(OnHand.Qty), 0) FROM OnHand, InOut WHERE InOut.Code=InOutDtl.InOutCode "
    "AND OnHand.StockCode=InOut.InStock AND OnHand.MateCode=InOutDtl.MateCode AND "
    "OnHand.Lot=InOutDtl.Lot AND OnHand.WP=InOutDtl.WP)";

constexpr UINT kMateComboId = 211;
constexpr UINT kLotComboId = 212;
constexpr UINT kWPComboId = 213;

} // namespace

// Climbs from the grid to the nearest parent that is a CDataInputView, then takes the first field
// whose name matches, ignoring case. The value comes from the page's field object and not from a
// query here, so callers can work with a header that is not stored yet. They cannot tell an absent
// field from an empty one.
CString PageFieldOfGrid(CWnd& grid, LPCTSTR lpszField)
{
    CDataInputView* pView = nullptr;
    for (CWnd* pWnd = grid.GetParent(); pWnd && !pView; pWnd = pWnd->GetParent())
        pView = dynamic_cast<CDataInputView*>(pWnd);
    for (int i = 0; pView && i < pView->GetDbObjectCount(); ++i)
        if (pView->GetDbObject(i)->FieldName.CompareNoCase(lpszField) == 0)
            return pView->GetDbObject(i)->GetFieldValueStr();
    return CString();
}

// Fills only a lot cell that is empty or holds nothing but blanks, so a lot the user typed is
// never replaced. A grid without a Lot column is left alone.
void ProposeTypedLineLot(CDLDBGrid& grid, int nRow)
{
    const int nLotCol = grid.GetFieldIndex("Lot");
    if (nLotCol < 0 || !grid.IsValidRow(nRow) ||
        !CString(grid.GetCellText(nRow, nLotCol)).Trim().IsEmpty())
        return;
    // OutStock goes first, so a page that has both stocks filled proposes a lot from the one the
    // goods leave; InStock is asked only when OutStock is empty or absent.
    CString strStock = PageFieldOfGrid(grid, "OutStock");
    if (strStock.IsEmpty()) strStock = PageFieldOfGrid(grid, "InStock");
    // The cell may show the name WorkProcedureName gives for AllWP instead of the code. That name
    // and an empty cell are both turned into the code AllWP before the lot is looked up.
    CString strWP = grid.GetCellTextByName(nRow, "WP");
    if (strWP.IsEmpty() || strWP == WorkProcedureName("AllWP")) strWP = "AllWP";
    CString strLot;
    if (ProposedLineLot(grid.GetCellTextByName(nRow, "MateCode"), strStock, strWP, strLot) &&
        !strLot.IsEmpty())
        grid.SetCellText(nRow, nLotCol, strLot);
}

// The table and field names are joined into the SQL text, where they cannot be parameters, so both
// must pass SqlIsPlainName first; the order and material codes are bound to the two question
// marks. The function also gives up when the price cell is already filled or the grid has no Price
// column, as when the user may not see prices.
void ProposeOrderLinePrice(CDLDBGrid& grid, int nRow, LPCTSTR lpszLineTable, LPCTSTR lpszOrderField)
{
    const int nPriceCol = grid.GetFieldIndex("Price");
    if (nPriceCol < 0 || !grid.IsValidRow(nRow) ||
        !CString(grid.GetCellText(nRow, nPriceCol)).Trim().IsEmpty() ||
        !SqlIsPlainName(lpszLineTable) || !SqlIsPlainName(lpszOrderField))
        return;
    const CString strOrder = PageFieldOfGrid(grid, "PageCode");
    const CString strMate = grid.GetCellTextByName(nRow, "MateCode");
    if (strOrder.IsEmpty() || strMate.IsEmpty()) return;
    RecordsetPtr pLine = OpenSet(CString("SELECT L.Price, Mate.PriceDot FROM ") + lpszLineTable +
                                     " L LEFT JOIN Mate ON Mate.Code=L.MateCode WHERE L." +
                                     lpszOrderField + "=? AND L.MateCode=?",
                                 {_variant_t(strOrder), _variant_t(strMate)});
    if (!pLine) return;
    // Only the first row is read, even if the order holds the material in several lines. Without a
    // row the price cell stays empty.
    if (!pLine->IsEOF())
    {
        CString strPrice;
        // Ten significant digits without trailing zeros, so 12.50 becomes "12.5" here; the
        // material's PriceDot is then passed on for the decimals.
        strPrice.Format("%.10g", GetFieldDouble(pLine, "Price"));
        FormatNumberText(strPrice, GetFieldInt(pLine, "PriceDot"), TRUE);
        grid.SetCellText(nRow, nPriceCol, strPrice);
    }
    // Reached with and without a row, so a set that was opened is closed on both paths.
    CloseSet(pLine);
}

IMPLEMENT_DYNAMIC(CStockLineGrid, CCustomGrid)

BEGIN_MESSAGE_MAP(CStockLineGrid, CCustomGrid)
END_MESSAGE_MAP()

CStockLineGrid::CStockLineGrid(const CStockLineGridKind& kind) : m_kind(kind)
{
    SetTitle(TranslateText("Detail"));
}

// Turns the kind's row into the grid's query, keys and columns. The columns are added in the order
// they are to stand, so the optional ones are tested at their place between the fixed ones. A
// field added here must also be delivered by the query under the same name, which is why the query
// is chosen from the same flags as the columns.
void CStockLineGrid::SetupColumns()
{
    const CStockLineGridKind& k = m_kind;
    // An empty list lifts the limit: a signed kind must accept a line such as -3, which the others
    // refuse in their quantity columns.
    if (k.bSignedQuantities)
        SetColumnsNotBelowZero({});
    else
        SetColumnsNotBelowZero(kGoodsQuantityColumns);
    SQLText = k.bMateCustomNames ? kMateCustomLinesQuery : kLinesQuery;
    // Puts the subquery at the end of the select list. kLineOnHand has a FROM of its own, but not
    // followed by a bracket, so it does not look like the text searched for.
    if (k.bOnHandColumn)
        SQLText.Replace("  FROM (", CString(", ") + kLineOnHand + " AS OnHandQty  FROM (");
    if (k.bTrailingBlank) SQLText += " ";
    TableName = "InOutDtl";
    OrderBy = "InOutDtl.ID";
    UniqueField = 0;
    // The two parent lists go in pairs: the empty value holds the place of the InOutCode to come.
    ParentFieldList.Add("InOutCode");
    ParentFieldValues.Add("");
    KeyFieldList.Add("MateCode");

    // Both columns are hidden by the last 1 of their rows: the grid carries the line's ID and page
    // code without showing them.
    static const ListColumnSpec kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"InOutCode", "", "InOutCode", GridFieldString, 30, 0, 1}};
    AddListColumns(*this, kKeys);
    auto lookup = [this](LPCTSTR pszField, LPCTSTR pszCaption, CWnd* pLookup)
    { AddField(LookupColumn(pszField, pszCaption, kDefaultWidth, pLookup)); };
    lookup("MateCode", "MateCode", MakeMateEditor(kMateComboId));
    static const ListColumnSpec kMate[] = {
        {"Name", "Mate.Name", "Name", GridFieldString, kDefaultWidth},
        {"Script", "Mate.Script", "Script", GridFieldString, kDefaultWidth},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, kDefaultWidth}};
    AddListColumns(*this, kMate);
    // Named MateCustom1..3 and as wide as the others where the kind asks
    // for it; otherwise the material's usual closed custom columns.
    static const char* const kMateCustom[] = {"MateCustom1", "MateCustom2", "MateCustom3"};
    for (int n = 0; n < 3; ++n)
    {
        // Starts from the usual column of the material and changes only name and width. The names
        // must equal the aliases MateCustom1 to MateCustom3 of kMateCustomLinesQuery; the caption
        // is the same in both cases.
        GridColumnRow c = MateCustomColumn(n);
        if (k.bMateCustomNames)
        {
            c.pszField = kMateCustom[n];
            c.nWidth = kDefaultWidth;
        }
        AddField(c, MateCustomCaption(n));
    }
    lookup("Lot", "Lot", MakeEditor("CLotCombo", kLotComboId));
    // Made by name: the work-procedure combo is not linked when its module
    // is not; the column is then typed into.
    lookup("WP", "FinishedWP", MakeEditor("CWorkProcedureCombo", kWPComboId));
    auto addQty = [this](LPCTSTR pszField, LPCTSTR pszCaption)
    {
        AddField({.pszField = pszField,
                  .pszCaption = pszCaption,
                  .nType = GridFieldNumber,
                  .nWidth = kDefaultWidth,
                  .nAlign = 1,
                  .nEditable = 1});
    };
    // A receipt's quantities stand as TotalQty, Qty, ViceQty, then the prices, then BadQty; the
    // other kinds have Qty and BadQty side by side before the prices. BadQty is therefore added at
    // one of two places, never at both.
    if (k.bReceiptQuantities) addQty("TotalQty", "TotalQty");
    addQty("Qty", k.pszQtyCaption);
    // The full name is the subquery itself, since OnHandQty is only an alias of the select list,
    // which a WHERE clause cannot name. The column is not summed: two lines of the same material,
    // lot and work procedure show the same stock, and a total would count it twice.
    if (k.bOnHandColumn)
        AddField({.pszField = "OnHandQty",
                  .pszFullName = kLineOnHand,
                  .pszCaption = "OnHand",
                  .nType = GridFieldNumber,
                  .nWidth = kDefaultWidth,
                  .nAlign = 1,
                  .sum = ColumnSum::Never});
    if (k.bReceiptQuantities)
        addQty("ViceQty", "ViceQty");
    else
        addQty("BadQty", k.pszBadQtyCaption);
    // Without the right the two columns are not added at all, so code that looks for Price by name
    // gets a negative index and must allow for it.
    if (HasAllowment(k.nPriceRightsByte, RightsBit::APrice))
    {
        // Not static like the other tables: the editable flag depends on the kind, and a static
        // table would keep the value of the first grid set up.
        const ListColumnSpec prices[] = {{"Price", "", "Unit Price", GridFieldMoney, kDefaultWidth,
                                          1, 0, k.bPriceEditable ? 1 : 0},
                                         {"SubTotal", "(InOutDtl.Qty*InOutDtl.Price)", "SubTotal",
                                          GridFieldTotalMoney, kDefaultWidth, 1}};
        AddListColumns(*this, prices);
    }
    if (k.bReceiptQuantities) addQty("BadQty", k.pszBadQtyCaption);
    if (k.bNotesColumn)
        AddField({.pszField = "Notes",
                  .pszCaption = "Notes",
                  .nType = GridFieldNotes,
                  .nWidth = 3 * kDefaultWidth});
    AddField(MatePhotoColumn(kDefaultWidth));
    if (k.bDtlNotesColumn)
        AddField({.pszField = "DtlNotes",
                  .pszCaption = "DtlNotes",
                  .nType = GridFieldString,
                  .nWidth = kDefaultWidth + 20,
                  .nEditable = 1});
    // Hidden but editable, so that the codes are written with the line although the user never
    // sees them. Field name and caption are the same text.
    if (k.bProductionCodes)
        for (const char* pszCode : {"SaleCode", "TopProdCode", "ParentMateCode"})
            AddField({.pszField = pszCode,
                      .pszCaption = pszCode,
                      .nType = GridFieldString,
                      .nWidth = kDefaultWidth,
                      .nHidden = 1,
                      .nEditable = 1});
    TotalFieldList.Add(k.pszTotalField);
    SetReadOnly(FALSE);
}

// The cast is unchecked, so the name given to MakeEditor must be that of a CMateCombo. An override
// that makes another lookup leaves m_pMateCombo null unless it sets it, so callers of GetMateCombo
// have to test for null.
CWnd* CStockLineGrid::MakeMateEditor(UINT nID)
{
    m_pMateCombo = static_cast<CMateCombo*>(MakeEditor("CMateCombo", nID));
    return m_pMateCombo;
}

// The leading colons are needed: without them the name would find this member again and the call
// would never end.
BOOL CStockLineGrid::LotFits(const CString& strLot)
{
    return ::LotFits(strLot);
}

CString CStockLineGrid::LotTooLongText(const CString& strLot)
{
    return ::LotTooLongText(strLot);
}

// The lot is tested first, for typed and imported lines alike. A typed line then goes to the base
// class for the remaining tests. An imported line is tested here step by step, so that a long lot
// or an unknown material can be collected instead of shown. FALSE keeps the row from being
// written.
BOOL CStockLineGrid::CanWriteRow(int nRow)
{
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (!LotFits(strLot))
    {
        // Kept as material and lot, for example "M1 / L2024", so the message at the end of the
        // import can tell the lines apart.
        if (m_bImporting)
            m_refusedLots.Add(GetCellTextByName(nRow, "MateCode") + " / " + strLot);
        else
            AfxMessageBox(LotTooLongText(strLot), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bImporting) return CCustomGrid::CanWriteRow(nRow);
    // These refusals are not added to either list; only a material that is given but not found
    // goes into m_refusedMates below.
    if (!RowHasMaterial(nRow) || !RowCodesFound(nRow)) return FALSE;
    if (RowMaterialFound(nRow, FALSE)) return TRUE;
    m_refusedMates.Add(GetCellTextByName(nRow, "MateCode"));
    return FALSE;
}

// The base class runs first and its result is returned unchanged. The on-hand is shown whether or
// not the row was written, since it depends only on the cells and the page's header.
BOOL CStockLineGrid::OnCellCommitted(int nRow)
{
    const BOOL bWritten = CCustomGrid::OnCellCommitted(nRow);
    if (m_kind.bOnHandColumn) ShowOnHand(nRow);
    return bWritten;
}

void CStockLineGrid::OnLineMaterialTyped(int nRow)
{
    ProposeTypedLineLot(*this, nRow);
}

// Has three outcomes. Without a stock or a material the cell is emptied, so no figure of an
// earlier material stays behind. With both, it shows the stored quantity, or 0 when OnHand has no
// such row. When the query cannot be opened, the function returns early and the cell keeps its
// text.
void CStockLineGrid::ShowOnHand(int nRow)
{
    const int nCol = GetFieldIndex("OnHandQty");
    if (nCol < 0 || !IsValidRow(nRow)) return;
    const CString strStock = PageFieldOfGrid(*this, "InStock");
    const CString strMate = GetCellTextByName(nRow, "MateCode");
    CString strQty;
    if (!strStock.IsEmpty() && !strMate.IsEmpty())
    {
        // An empty lot or work procedure is stored as its default.
        CString strLot = GetCellTextByName(nRow, "Lot");
        CString strWP = GetCellTextByName(nRow, "WP");
        if (strLot.IsEmpty()) strLot = "P01";
        if (strWP.IsEmpty()) strWP = "AllWP";
        CFormRow cell;
        if (!cell.Open("SELECT Qty FROM OnHand WHERE StockCode=%s AND MateCode=%s AND Lot=%s AND "
                       "WP=%s",
                       {strStock, strMate, strLot, strWP}))
            return;
        strQty.Format("%.10g", cell.IsEOF() ? 0.0 : cell.GetDouble("Qty"));
        // As many decimals as the material's quantities show.
        int nQtyDot = kAppDecimals;
        // The price decimals are not used here; LookupMateDots takes both variables. Both start at
        // kAppDecimals, which stays in force if the lookup does not set them.
        int nPriceDot = kAppDecimals;
        LookupMateDots(strMate, nQtyDot, nPriceDot);
        FormatNumberText(strQty, nQtyDot, TRUE);
    }
    SetCellText(nRow, nCol, strQty);
    // The text is set from code and not typed by the user, so the row is repainted to show it.
    RepaintRow(nRow);
}
