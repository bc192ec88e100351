// CStockLineGrid: the one column model of the stock-page line grids. Every
// stock page (exchange, stock check, opening stock, good/bad exchange, the
// material pages of production) shows its InOutDtl lines joined with the
// material in the same columns; the grids differ only in a few settings,
// which each grid class gives as one CStockLineGridKind row.
//
// The cell editors are the material combo (211), the lot combo (212) and the
// work-procedure combo (213, found by its class name: it belongs to the
// master-data module). The grid keeps the material combo in m_pMateCombo.
//
// A lot is at most kStockLotBytes GBK bytes wherever it is stored: a line
// with a longer lot is refused before it is written, with a message naming
// the lot and the limit.
#pragma once

#include "common/Rights.h"
#include "common/business/LotRule.h"
#include "grid/CustomGrid.h"

class CDLDBGrid;
class CMateCombo;

// The text of the header field lpszField of the page the grid lies on
// (through any tab pages between them); empty when the grid lies on no page
// or the page has no such field.
CString PageFieldOfGrid(CWnd& grid, LPCTSTR lpszField);

// A line typed on a stock page, a delivery or a receipt, whose lot cell is
// empty, is proposed a lot its material has in the page's stock
// (ProposedLineLot): the stock the goods leave (OutStock), or for a page
// that only takes goods in, the stock they come into (InStock). Without
// such a lot the cell stays empty and the line takes the default lot.
void ProposeTypedLineLot(CDLDBGrid& grid, int nRow);

// A line typed on a delivery or receipt of an order, whose price cell is
// empty, is proposed the price of the order's line of its material, as the
// generated pages carry it: the order is the page's PageCode, its lines the
// rows of lpszLineTable (SaleDtl, PurcDtl) whose lpszOrderField names it.
// Nothing without an order, a line of the material or a Price column.
void ProposeOrderLinePrice(CDLDBGrid& grid, int nRow, LPCTSTR lpszLineTable,
                           LPCTSTR lpszOrderField);

// The length of a lot in InOutDtl, MateLot and OnHand, in GBK bytes.
constexpr int kStockLotBytes = kMaxLotBytes;

// What sets one grid of the family apart from the others.
struct CStockLineGridKind
{
    // Unit Price and SubTotal are shown with bit 2 of this rights byte.
    int nPriceRightsByte = RightsByte::Exchange;
    // Price is typed in and written with the line (opening stock only).
    bool bPriceEditable = false;
    // Captions of Qty and BadQty (translated).
    const char* pszQtyCaption = "Qty";
    const char* pszBadQtyCaption = "BadQty";
    // The field the totals row sums.
    const char* pszTotalField = "SubTotal";
    // A read-only Notes column, three default widths, after SubTotal.
    bool bNotesColumn = false;
    // The hidden, written production codes SaleCode, TopProdCode and
    // ParentMateCode.
    bool bProductionCodes = true;
    // The load query ends with one blank.
    bool bTrailingBlank = false;
    // The receipt's quantities: TotalQty before Qty, ViceQty after it, and
    // BadQty after the price columns.
    bool bReceiptQuantities = false;
    // The custom material columns as MateCustom1..MateCustom3 at the default
    // width (the query names them so); else Custom1..Custom3, one pixel wide.
    bool bMateCustomNames = false;
    // A written line-notes column DtlNotes, 20 pixels wider than the
    // default, after the photo.
    bool bDtlNotesColumn = false;
    // The quantities carry a sign of their own (a stock check's difference
    // to the books); every other kind refuses a quantity below 0 in its
    // cells, as its check does.
    bool bSignedQuantities = false;
    // A read-only column OnHandQty after Qty: the good quantity the page's
    // stock holds of the line's material, lot and work procedure. A stock
    // check's lines carry the difference to it.
    bool bOnHandColumn = false;
};

class CStockLineGrid : public CCustomGrid
{
    DECLARE_DYNAMIC(CStockLineGrid)
public:
    // The grid's default column width.
    static constexpr int kDefaultWidth = 75;

    explicit CStockLineGrid(const CStockLineGridKind& kind);

    // The settings, the columns and their cell editors of the kind.
    void SetupColumns() override;
    // Refuses a line whose lot is longer than kStockLotBytes or whose
    // material is not found (shown, or collected while an import runs), and
    // one without a material or whose work procedure names none (shown, an
    // import's too).
    BOOL CanWriteRow(int nRow) override;

    // After the base write: the row's on-hand is read for the stock the
    // header names now (the lines of a new page have no stored header).
    BOOL OnCellCommitted(int nRow) override;
    // The lot a typed line is proposed (ProposeTypedLineLot).
    void OnLineMaterialTyped(int nRow) override;

    const CStockLineGridKind& GetKind() const { return m_kind; }
    CMateCombo* GetMateCombo() const { return m_pMateCombo; }

    // The message refusing a lot that is too long.
    static CString LotTooLongText(const CString& strLot);
    // TRUE when the lot fits the lot columns.
    static BOOL LotFits(const CString& strLot);

protected:
    DECLARE_MESSAGE_MAP()

    // The in-cell editor of MateCode (control 211): the material combo,
    // kept in m_pMateCombo. A grid that picks lines of another page instead
    // makes its own lookup here.
    virtual CWnd* MakeMateEditor(UINT nID);

    // While an import runs the refusals are kept for one message at its end
    // instead of one box per line.
    BOOL m_bImporting = FALSE;
    CStringArray m_refusedLots;
    CStringArray m_refusedMates;

    CMateCombo* m_pMateCombo = nullptr;

private:
    // Writes the good on-hand of the row's material, lot and work procedure
    // in the stock the header's InStock field names into OnHandQty.
    void ShowOnHand(int nRow);

    CStockLineGridKind m_kind;
};
