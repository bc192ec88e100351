// The material-return, produce-return and produce-in line grids.
#include "modules/production/ProductionLineGrids.h"

#include "common/Allowment.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "common/db/OpenSet.h"
#include "grid/DLLookupCombo.h"
#include "grid/LookupCombos.h"
#include "lists/ListColumns.h"
#include "modules/production/ProductionPageDlgs.h"

namespace
{

// The kind is built by value for the grid's constructor, so it is in place before columns are set
// up; members not assigned here keep the defaults of CStockLineGridKind.
CStockLineGridKind ReturnMaterialLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ReturnMaterial;
    return k;
}

CStockLineGridKind ProduceReturnLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ProduceRet;
    k.bProductionCodes = false;
    k.bTrailingBlank = true;
    return k;
}

// CProduceInDtlGrid builds its own columns, so its SetupColumns reads this byte back through
// GetKind to decide whether the price columns exist.
CStockLineGridKind ProduceInLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::ProduceIn;
    return k;
}

// The left joins keep a line whose material or order code has no match in Mate or Sale: it still
// shows, with the joined columns empty, where an inner join would drop it from the grid. The text
// holds no filter or sort; SetupColumns supplies the parent field and the order separately.
constexpr const char* kProduceInLinesQuery =
    "Select InOutDtl.*, InOutDtl.Qty*InOutDtl.Price As SubTotal, Sale.CustCode AS Cust, "
    "Mate.Name, Mate.Script, Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3  FROM "
    "(InOutDtl LEFT JOIN Mate ON InOutDtl.MateCode = Mate.Code)  LEFT JOIN Sale ON "
    "InOutDtl.SaleCode=Sale.Code ";

// Control ids of the in-cell lookups, one for each lookup column, so they must stay distinct.
constexpr UINT kProduceInMateId = 211;
constexpr UINT kProduceInLotId = 212;
constexpr UINT kProduceInWPId = 213;

} // namespace

IMPLEMENT_DYNCREATE(CRetMateDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CRetMateDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CRetMateDtlGrid::CRetMateDtlGrid() : CStockLineGrid(ReturnMaterialLines()) {}

// The lot is filled before the family's check runs, so that check and the write see the taken lot
// and not an empty cell. A failed fill does not refuse the line, hence the ignored result.
BOOL CRetMateDtlGrid::CanWriteRow(int nRow)
{
    FillTakenLot(nRow);
    return CStockLineGrid::CanWriteRow(nRow);
}

BOOL CRetMateDtlGrid::OnCellCommitted(int nRow)
{
    const int nLotCol = GetFieldIndex("Lot");
    // This must be worked out before the base call, because the write puts the default lot into an
    // empty cell and the difference is then lost. The condition also does the filling: if the
    // takes carried only lot A, the cell becomes A and bNoLot is FALSE; if they carried A and B,
    // the cell stays empty and bNoLot is TRUE.
    const BOOL bNoLot = nLotCol >= 0 && IsValidRow(nRow) && GetCellText(nRow, nLotCol).IsEmpty() &&
                        !FillTakenLot(nRow);
    const BOOL bWritten = CStockLineGrid::OnCellCommitted(nRow);
    // After a refused write the cell is left as it is. The row is tested again because the commit
    // may have changed the rows.
    if (bWritten && bNoLot && IsValidRow(nRow))
    {
        // An empty cell also lets FillTakenLot try again at the next commit, which a visible
        // default lot would prevent.
        SetCellTextRaw(nRow, nLotCol, "");
        RepaintRow(nRow);
    }
    return bWritten;
}

// Looks up the distinct lots of the row's material in the checked takes of the page's order, and
// fills the cell only if there is exactly one. On every FALSE path the cell is unchanged. Both
// CanWriteRow and OnCellCommitted call it, so a second call on a filled row has to do nothing,
// which the test for an empty lot ensures.
BOOL CRetMateDtlGrid::FillTakenLot(int nRow)
{
    const int nLotCol = GetFieldIndex("Lot");
    if (nLotCol < 0 || !GetCellText(nRow, nLotCol).IsEmpty()) return FALSE;
    const CString strMate = GetCellTextByName(nRow, "MateCode");
    if (strMate.IsEmpty()) return FALSE;
    CDLLookupCombo* pOrder = nullptr;
    // The grid may sit several windows below the editor, so the search climbs until an ancestor
    // owns the order lookup.
    for (CWnd* pWnd = GetParent(); pWnd && !pOrder; pWnd = pWnd->GetParent())
        pOrder = ::GetRelationCombo(*pWnd);
    if (!pOrder || pOrder->GetCode().IsEmpty()) return FALSE;
    CString strTypeCode;
    strTypeCode.Format("%d", InOutTypeCode::TakeMate);
    // DISTINCT makes a second record mean a second lot: three take lines of lots A, A, A give one
    // record and fill A, while A, A, B give two and fill nothing.
    RecordsetPtr pLots = OpenSet(
        "SELECT DISTINCT InOutDtl.Lot FROM InOutDtl, InOut WHERE InOut.Code=InOutDtl.InOutCode "
        "AND InOut.TypeCode=? AND InOut.Checked=1 AND InOut.PageCode=? AND InOutDtl.MateCode=?",
        {_variant_t(strTypeCode), _variant_t(pOrder->GetCode()), _variant_t(strMate)});
    if (!pLots || pLots->IsEOF()) return FALSE;
    // Read before MoveNext, which leaves this record.
    const CString strLot = GetFieldString(pLots, "Lot");
    pLots->MoveNext();
    // Takes of two lots: the user says which comes back.
    if (!pLots->IsEOF()) return FALSE;
    SetCellTextRaw(nRow, nLotCol, strLot);
    return TRUE;
}

IMPLEMENT_DYNCREATE(CProduceRetDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CProduceRetDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CProduceRetDtlGrid::CProduceRetDtlGrid() : CStockLineGrid(ProduceReturnLines()) {}

IMPLEMENT_DYNCREATE(CProduceInDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CProduceInDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CProduceInDtlGrid::CProduceInDtlGrid() : CStockLineGrid(ProduceInLines()) {}

// Replaces the family's column set and does not call the base, so a column added there does not
// appear here.
void CProduceInDtlGrid::SetupColumns()
{
    SQLText = kProduceInLinesQuery;
    TableName = "InOutDtl";
    OrderBy = "InOutDtl.ID";
    // Index of the ID column, which is why kKeys is added before the other columns.
    UniqueField = 0;
    ParentFieldList.Add("InOutCode");
    ParentFieldValues.Add("");
    for (const char* pszKey : {"MateCode", "SaleCode", "TopProdCode", "ParentMateCode"})
        KeyFieldList.Add(pszKey);

    // A column typed into (bound) or shown only (read).
    auto text = [this](LPCTSTR pszField, LPCTSTR pszCaption, LPCTSTR pszSql, int nBound)
    {
        AddField({.pszField = pszField,
                  .pszFullName = pszSql,
                  .pszCaption = pszCaption,
                  .nType = GridFieldString,
                  .nWidth = kDefaultWidth,
                  .nEditable = nBound});
    };
    // A column edited through a lookup; typed into when its class is not
    // linked.
    auto lookup = [this](LPCTSTR pszField, LPCTSTR pszCaption, CWnd* pEditor)
    { AddField(LookupColumn(pszField, pszCaption, kDefaultWidth, pEditor)); };
    static const ListColumnSpec kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, 1, 1},
        {"InOutCode", "", "InOutCode", GridFieldString, 30, 0, 1}};
    AddListColumns(*this, kKeys);
    text("SaleCode", "SaleOrder Or StockupOrder", "", 1);
    // Columns taken from Sale and Mate are not bound, since the grid's rows belong to InOutDtl.
    text("Cust", "Cust", "Sale.CustCode", 0);
    text("TopProdCode", "TopProdCode", "", 1);
    text("ParentMateCode", "ParentMateCode", "", 1);
    lookup("MateCode", "MateCode", MakeMateEditor(kProduceInMateId));
    text("Name", "Name", "Mate.Name", 0);
    text("Script", "Script", "Mate.Script", 0);
    text("Unit", "Unit", "Mate.Unit", 0);
    AddMateCustomColumns(*this);
    lookup("Lot", "Lot", MakeEditor("CLotCombo", kProduceInLotId));
    lookup("WP", "FinishedWP", MakeEditor("CWorkProcedureCombo", kProduceInWPId));
    for (const char* pszQty : {"Qty", "BadQty"})
        AddField({.pszField = pszQty,
                  .pszCaption = pszQty,
                  .nType = GridFieldNumber,
                  .nWidth = kDefaultWidth,
                  .nAlign = 1,
                  .nEditable = 1});
    // Without the right the columns are not added at all, so code that looks up Price or SubTotal
    // by name must allow for their absence.
    if (HasAllowment(GetKind().nPriceRightsByte, RightsBit::APrice))
    {
        // SubTotal has no stored field behind it and repeats the query's expression: Qty 12 at
        // Price 2.5 shows 30.
        static const ListColumnSpec kPrices[] = {
            {"Price", "", "Unit Price", GridFieldMoney, kDefaultWidth, 1},
            {"SubTotal", "(InOutDtl.Qty*InOutDtl.Price)", "SubTotal", GridFieldTotalMoney,
             kDefaultWidth, 1}};
        AddListColumns(*this, kPrices);
    }
    AddField(MatePhotoColumn(kDefaultWidth));
    TotalFieldList.Add("SubTotal");
    SetReadOnly(FALSE);
}

// The material is tested first because the order line is searched by it; the key is filled before
// the base call so that the family's check sees the completed row.
BOOL CProduceInDtlGrid::CanWriteRow(int nRow)
{
    if (!RowHasMaterial(nRow)) return FALSE;
    FillOrderLineKey(nRow);
    return CStockLineGrid::CanWriteRow(nRow);
}

// Finding no order, no matching line or several lines is no error: the row stays as typed and the
// write goes on. A single typed code among the three stops the whole fill, lot and work procedure
// included, so a typed key is never mixed with an order line's.
void CProduceInDtlGrid::FillOrderLineKey(int nRow)
{
    // Codes the user typed stay.
    for (const char* pszCode : {"SaleCode", "TopProdCode", "ParentMateCode"})
        if (!GetCellTextByName(nRow, pszCode).IsEmpty()) return;
    CDLLookupCombo* pOrder = nullptr;
    for (CWnd* pWnd = GetParent(); pWnd && !pOrder; pWnd = pWnd->GetParent())
        pOrder = ::GetRelationCombo(*pWnd);
    if (!pOrder || pOrder->GetCode().IsEmpty()) return;
    // Lot and step narrow the search only when typed, which is why the query binds each twice: an
    // empty lot matches order lines of any lot, while lot A matches only those of lot A.
    const CString strLot = GetCellTextByName(nRow, "Lot");
    const CString strWP = GetCellTextByName(nRow, "WP");
    // A produce order's lines are its finished goods: step goods carry no
    // order line. An outsourcing order's lines name the step its outsourcer
    // does (or the whole product), and a line whose step is not typed takes
    // its order line's.
    RecordsetPtr pLines = OpenSet(
        "SELECT ProduceOrderDtl.SaleCode, ProduceOrderDtl.TopProdCode, "
        "ProduceOrderDtl.ParentMateCode, ProduceOrderDtl.Lot, ProduceOrderDtl.WP FROM "
        "ProduceOrderDtl INNER JOIN ProduceOrder ON ProduceOrderDtl.ProduceOrderCode="
        "ProduceOrder.Code WHERE ProduceOrderDtl.ProduceOrderCode=? AND ProduceOrderDtl.MateCode=? "
        "AND (ProduceOrderDtl.Lot=? OR ?='') AND (ProduceOrderDtl.WP=? OR ?='') AND "
        "(ProduceOrder.TypeCode='1' OR ProduceOrderDtl.WP='AllWP')",
        {_variant_t(pOrder->GetCode()), _variant_t(GetCellTextByName(nRow, "MateCode")),
         _variant_t(strLot), _variant_t(strLot), _variant_t(strWP), _variant_t(strWP)});
    if (!pLines || pLines->IsEOF()) return;
    const CString values[] = {GetFieldString(pLines, "SaleCode"),
                              GetFieldString(pLines, "TopProdCode"),
                              GetFieldString(pLines, "ParentMateCode"),
                              GetFieldString(pLines, "Lot"), GetFieldString(pLines, "WP")};
    // The query has no DISTINCT, so even two order lines with identical values count as two and
    // nothing is filled.
    pLines->MoveNext();
    // Two lines of the order make the material: the user says which.
    if (!pLines->IsEOF()) return;
    // Must keep the order of values above, as both arrays are read with the same index.
    const char* const fields[] = {"SaleCode", "TopProdCode", "ParentMateCode", "Lot", "WP"};
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const int nCol = GetFieldIndex(fields[i]);
        // Only empty cells are filled, so a typed lot or step survives; a field without a column
        // is skipped.
        if (nCol >= 0 && GetCellText(nRow, nCol).IsEmpty()) SetCellTextRaw(nRow, nCol, values[i]);
    }
}
