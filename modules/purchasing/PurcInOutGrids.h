// The line grids of the three purchase stock pages, each the stock-page
// line grid with its own row of differences:
//
// - CPurcInDtlGrid, the receipt: ordered, good, vice and bad quantities,
//   the price shown but not typed (the check takes it from the order),
//   and, under the option PurcIn_To_Purc, lines picked from the chosen
//   purchase order with their open quantity and price;
// - CPurcRetOutDtlGrid, the return out: quantity, bad quantity and the
//   written price; a picked material's unit shows in Unit;
// - CPurcQuickDtlGrid, the quick purchase: as the return out, with written
//   line notes.
#pragma once

#include "pages/StockLineGrid.h"

class CPurcDtlCombo;

class CPurcInDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CPurcInDtlGrid)
public:
    CPurcInDtlGrid();
    void SetupColumns() override;

    static constexpr int kTotalQtyColumn = 11;
    static constexpr int kQtyColumn = 12;
    // The order-line lookup's column of the open quantity.
    static constexpr int kNotPostedListColumn = 6;

    // The order-line lookup when the option was on as the grid was built;
    // null when the column picks from all materials.
    CPurcDtlCombo* GetPurcDtlCombo() const { return m_pPurcDtlCombo; }
    // A line picked from the order is proposed the order line's price too,
    // written with the line as a generated receipt carries it.
    void OnLineMaterialTyped(int nRow) override;

protected:
    CWnd* MakeMateEditor(UINT nID) override;
    DECLARE_MESSAGE_MAP()

private:
    CPurcDtlCombo* m_pPurcDtlCombo = nullptr;
};

class CPurcRetOutDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CPurcRetOutDtlGrid)
public:
    CPurcRetOutDtlGrid();
    void SetupColumns() override;

    static constexpr int kMateCodeColumn = 2;
    static constexpr int kUnitColumn = 5;
    static constexpr int kQtyColumn = 11;

protected:
    DECLARE_MESSAGE_MAP()
};

class CPurcQuickDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CPurcQuickDtlGrid)
public:
    CPurcQuickDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};
