// The line grids of the three sale stock pages (InOutDtl lines joined with
// the material), designable grids whose columns are set up in code:
//
// - CSaleOutDtlGrid, the delivery: good, vice and bad quantities, the price
//   and amount shown (never typed) with the price right of byte 25. Under
//   the option SaleOut_To_Sale, as read when the grid is made, MateCode
//   picks the lines of the page's sale order (CSaleDtlCombo) and a picked
//   line brings its open quantity into Qty and its price into Price; else it
//   picks any material.
// - CSaleRetInDtlGrid, the return into stock: quantity, bad quantity and
//   the written price (byte 31); a picked material's unit shows in Unit.
// - CSaleQuickDtlGrid, the quick sale: as the return-in, with the price
//   right of byte 42 and written line notes.
//
// A typed line is proposed a lot its material has in the page's stock.
// The lot (212) and work-procedure (213) columns pick from their lookups;
// the work-procedure combo belongs to the master data and is made by name.
// A line whose lot is longer than the lot columns is refused before it is
// written, with a message naming the lot and the limit.
#pragma once

#include "grid/CustomGrid.h"

class CDLLookupCombo;

// What sets one of the three grids apart.
struct CSaleLineGridKind
{
    const char* pszSql;
    // Unit Price and SubTotal are shown with bit 2 of this rights byte.
    int nPriceRightsByte;
    // Price is typed in and written with the line.
    bool bPriceEditable;
    // ViceQty after Qty, and BadQty after the price columns.
    bool bViceQty;
    const char* pszQtyCaption;
    const char* pszBadQtyCaption;
    // A written DtlNotes column after the photo.
    bool bDtlNotes;
};

class CSaleLineGrid : public CCustomGrid
{
    DECLARE_DYNAMIC(CSaleLineGrid)
public:
    static constexpr UINT kMateEditorId = 211;
    static constexpr UINT kLotEditorId = 212;
    static constexpr UINT kWPEditorId = 213;

    explicit CSaleLineGrid(const CSaleLineGridKind& kind);

    void SetupColumns() override;
    // Refuses a line whose lot does not fit the lot columns.
    BOOL CanWriteRow(int nRow) override;
    // A typed line is proposed a lot its material has in the page's stock.
    void OnLineMaterialTyped(int nRow) override;

    // The editor of MateCode; null when none could be made.
    CDLLookupCombo* GetMateEditor() const { return m_pMateEditor; }

protected:
    // The runtime-class name of the MateCode editor; the material combo here.
    virtual LPCTSTR MateEditorClass();
    DECLARE_MESSAGE_MAP()

    CDLLookupCombo* m_pMateEditor = nullptr;

private:
    CSaleLineGridKind m_kind;
};

class CSaleOutDtlGrid : public CSaleLineGrid
{
    DECLARE_DYNCREATE(CSaleOutDtlGrid)
public:
    CSaleOutDtlGrid();
    void SetupColumns() override;

    // Whether MateCode picks order lines (the option when the grid was made).
    BOOL PicksOrderLines() const { return m_bPicksOrderLines; }
    // A line picked from the order is proposed the order line's price too,
    // written with the line as a generated delivery carries it.
    void OnLineMaterialTyped(int nRow) override;

protected:
    LPCTSTR MateEditorClass() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bPicksOrderLines = FALSE;
};

class CSaleRetInDtlGrid : public CSaleLineGrid
{
    DECLARE_DYNCREATE(CSaleRetInDtlGrid)
public:
    CSaleRetInDtlGrid();
    void SetupColumns() override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CSaleQuickDtlGrid : public CSaleLineGrid
{
    DECLARE_DYNCREATE(CSaleQuickDtlGrid)
public:
    CSaleQuickDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};
