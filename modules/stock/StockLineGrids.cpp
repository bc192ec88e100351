// The stock-page line grids and the import hook of the opening stock.
#include "modules/stock/StockLineGrids.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/RecordCopy.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"

namespace
{

// The rows of differences, one per grid.
CStockLineGridKind ExchangeLines()
{
    // Every member keeps the default of CStockLineGridKind. The functions below start from the
    // same defaults and set only what differs, so a changed default reaches each grid here that
    // does not set that member.
    return {};
}

CStockLineGridKind StockCheckLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::StockCheck;
    k.pszTotalField = "Qty";
    k.bTrailingBlank = true;
    // A count can differ either way: 8 counted against 10 on the books is a line of -2, so
    // negative quantities must be accepted.
    k.bSignedQuantities = true;
    // The lines take the count's difference to the books: so captioned,
    // with the stock's on-hand beside it.
    k.pszQtyCaption = "Qty Difference";
    k.pszBadQtyCaption = "BadQty Difference";
    k.bOnHandColumn = true;
    return k;
}

CStockLineGridKind OpeningStockLines()
{
    // The prices follow the exchange page's byte, not the page's own 2.
    CStockLineGridKind k;
    k.bPriceEditable = true;
    return k;
}

CStockLineGridKind GoodBadLines()
{
    CStockLineGridKind k;
    k.nPriceRightsByte = RightsByte::GoodBadExchange;
    k.pszQtyCaption = "Good2Bad";
    k.pszBadQtyCaption = "Bad2Good";
    return k;
}

CStockLineGridKind MaterialLines()
{
    CStockLineGridKind k;
    k.bNotesColumn = true;
    return k;
}

CString JoinCodes(const CStringArray& codes)
{
    CString str;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
    {
        if (i > 0) str += ", ";
        str += codes[i];
    }
    return str;
}

// Keeps the order of first appearance and compares exactly, case included. A material that fails
// on ten lines is named once in the closing message.
void AddOnce(CStringArray& codes, const CString& str)
{
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        if (codes[i] == str) return;
    codes.Add(str);
}

// 1 when the material's lot row exists, 0 when not, -1 when the query
// fails.
int MateLotExists(const CString& strMate, const CString& strLot)
{
    RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS N FROM MateLot WHERE MateCode=? AND Lot=?",
                                {_variant_t(strMate), _variant_t(strLot)});
    // A failed query stays apart from "no such lot", so the caller reports it and does not insert
    // a row that may already exist.
    if (!pSet) return -1;
    const int n = pSet->IsEOF() ? 0 : GetFieldInt(pSet, "N");
    CloseSet(pSet);
    return n > 0 ? 1 : 0;
}

} // namespace

// IMPLEMENT_DYNCREATE creates the grid through its default constructor, which can be given no
// arguments, so each class here fixes its kind inside that constructor.
IMPLEMENT_DYNCREATE(CInOutDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CInOutDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CInOutDtlGrid::CInOutDtlGrid() : CStockLineGrid(ExchangeLines()) {}

IMPLEMENT_DYNCREATE(CStockCheckDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CStockCheckDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CStockCheckDtlGrid::CStockCheckDtlGrid() : CStockLineGrid(StockCheckLines()) {}

IMPLEMENT_DYNCREATE(CGoodBadDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CGoodBadDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CGoodBadDtlGrid::CGoodBadDtlGrid() : CStockLineGrid(GoodBadLines()) {}

IMPLEMENT_DYNCREATE(CMateInOutDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CMateInOutDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CMateInOutDtlGrid::CMateInOutDtlGrid() : CStockLineGrid(MaterialLines()) {}

IMPLEMENT_DYNCREATE(CStockInitDtlGrid, CStockLineGrid)
BEGIN_MESSAGE_MAP(CStockInitDtlGrid, CStockLineGrid)
END_MESSAGE_MAP()
CStockInitDtlGrid::CStockInitDtlGrid() : CStockLineGrid(OpeningStockLines()) {}

// Adds the material and the lot an imported line names where they do not exist yet, the material
// first. Nothing is returned or shown per line: problems go into the member lists, which
// OnImportFinished turns into one message.
void CStockInitDtlGrid::OnPrepareImportedRow(int nRow)
{
    // From the first line on, a refused lot is kept for the end.
    m_bImporting = TRUE;
    CWaitCursor wait;
    const CString strCode = GetCellTextByName(nRow, "MateCode");
    const CString strLot = GetCellTextByName(nRow, "Lot");
    if (strCode.IsEmpty()) return;
    // The line itself is refused when it is written (CanWriteRow).
    if (!LotFits(strLot)) return;

    // Negative means the lookup failed, 0 that the material is missing. For a positive result no
    // branch runs, so an existing material keeps its stored name and unit whatever the imported
    // line says. The Add right matters only for a missing material.
    const int nMate = RecordExists("Mate", "Code", strCode);
    if (nMate < 0)
        AddOnce(m_failedRows, strCode);
    else if (nMate == 0 && !HasAllowment(RightsByte::Material, RightsBit::Add))
        AddOnce(m_skippedMates, strCode);
    else if (nMate == 0)
    {
        // The order must match the column list of the INSERT. TypeCode is the literal '0' there,
        // so seven values serve eight columns.
        const std::vector<_variant_t> values = {
            _variant_t(strCode),
            _variant_t(GetCellTextByName(nRow, "Name")),
            _variant_t(GetCellTextByName(nRow, "Script")),
            _variant_t(GetCellTextByName(nRow, "Unit")),
            _variant_t(GetCellTextByName(nRow, "Custom1")),
            _variant_t(GetCellTextByName(nRow, "Custom2")),
            _variant_t(GetCellTextByName(nRow, "Custom3"))};
        if (!ExecuteSQL("INSERT INTO Mate(Code,Name,Script,Unit,TypeCode,Custom1,Custom2,Custom3) "
                        "VALUES(?,?,?,?,'0',?,?,?)",
                        values, FALSE))
            AddOnce(m_failedRows, strCode);
    }

    if (strLot.IsEmpty()) return;
    const int nLot = MateLotExists(strCode, strLot);
    // The && runs the INSERT only when the lot is known to be missing; after a failed lookup (-1)
    // nothing is written and the branch below records it. Both cases are listed as "M1 / L5",
    // which tells them from a failed material, listed as "M1".
    if (nLot == 0 && !ExecuteSQL("INSERT INTO MateLot(MateCode, Lot) VALUES(?,?)",
                                 {_variant_t(strCode), _variant_t(strLot)}, FALSE))
        AddOnce(m_failedRows, strCode + " / " + strLot);
    else if (nLot < 0)
        AddOnce(m_failedRows, strCode + " / " + strLot);
}

// Each list that is not empty adds one line to a single message, so the user answers one box
// however many lines had trouble.
void CStockInitDtlGrid::OnImportFinished()
{
    CString strText;
    CString str;
    if (m_skippedMates.GetSize() > 0)
    {
        // Format takes variable arguments, hence GetString() for the %s. The joined temporary
        // lives until the call ends, so the pointer stays valid.
        str.Format(TranslateText("Materials not created, you may not add materials: %s"),
                   JoinCodes(m_skippedMates).GetString());
        strText += str + "\n";
    }
    if (m_refusedLots.GetSize() > 0)
    {
        // A translation must keep %d before %s, because the arguments are passed in that order.
        str.Format(TranslateText("Lines not imported, the lot is longer than %d bytes: %s"),
                   kStockLotBytes, JoinCodes(m_refusedLots).GetString());
        strText += str + "\n";
    }
    if (m_refusedMates.GetSize() > 0)
    {
        str.Format(TranslateText("Lines not imported, the material is not found: %s"),
                   JoinCodes(m_refusedMates).GetString());
        strText += str + "\n";
    }
    if (m_failedRows.GetSize() > 0)
    {
        str.Format(TranslateText("Materials or lots that could not be added: %s"),
                   JoinCodes(m_failedRows).GetString());
        strText += str + "\n";
    }
    // Reset only after the texts are built from the lists, and before the modal box opens. The
    // next import on this grid then starts with empty lists and does not repeat these codes.
    m_skippedMates.RemoveAll();
    m_refusedLots.RemoveAll();
    m_refusedMates.RemoveAll();
    m_failedRows.RemoveAll();
    m_bImporting = FALSE;
    // Drops the newline after the last line. An import without problems leaves the text empty and
    // shows no box.
    strText.TrimRight("\n");
    if (!strText.IsEmpty()) AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}
