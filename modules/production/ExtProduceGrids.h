// The line grids of outsourcing.
//
// CExtProduceDtlGrid: the goods an outsourcing order sends out
// (ProduceOrderDtl), each with the sale or stock-up order it serves, its
// lot, the work procedure done outside (picked from the work procedures),
// the quantity, the processing price and the line amount Qty*Price, next to
// what was already received back. A lot longer than the stock pages' lot
// columns is refused before the row is written: such a line could never be
// issued or received.
//
// CExtProduceRetDtlGrid: the lines of goods returned to the outside firm, a
// row of the stock line-grid family without the production codes; prices
// show with bit 2 of the return's rights byte (50).
#pragma once

#include "grid/CustomGrid.h"
#include "pages/StockLineGrid.h"

class CExtProduceDtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CExtProduceDtlGrid)
public:
    CExtProduceDtlGrid();
    void OnBuildContextMenu(CMenu* pMenu) override { CCustomGrid::OnBuildContextMenu(pMenu); }
    void SetupColumns() override;
    // A lot longer than 12 bytes is refused with a message naming it.
    BOOL CanWriteRow(int nRow) override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CExtProduceRetDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CExtProduceRetDtlGrid)
public:
    CExtProduceRetDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};
