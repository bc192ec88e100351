// The line grids of the material-return and produce-return pages: rows of
// the stock line-grid family (CStockLineGrid). Neither has the Notes
// column; the produce-return grid also leaves out the three production
// codes and ends its query with one blank. Prices show with bit 2 of the
// page's own rights byte (35 and 49).
//
// CProduceInDtlGrid: the lines of the finished-goods receipt (and of the
// outsourcing receipt's stored layout), with the sale or stock-up order,
// its customer, the top product and the parent material in front of each
// product. Prices show with bit 2 of byte 30; the lot rule is the family's.
// A line typed by hand takes its order line's key from the page's order.
#pragma once

#include "pages/StockLineGrid.h"

class CRetMateDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CRetMateDtlGrid)
public:
    CRetMateDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};

class CProduceRetDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CProduceRetDtlGrid)
public:
    CProduceRetDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};

class CProduceInDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CProduceInDtlGrid)
public:
    CProduceInDtlGrid();
    void SetupColumns() override;
    // Refuses a line without a material code (a code typed into another
    // column leaves it empty); a line of finished goods whose sale-tree
    // codes are empty gets them, and its lot when that is empty, from the
    // one line of the page's produce order that makes its material.
    BOOL CanWriteRow(int nRow) override;

private:
    void FillOrderLineKey(int nRow);

protected:
    DECLARE_MESSAGE_MAP()
};
