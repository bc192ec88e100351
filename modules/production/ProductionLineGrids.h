// The line grids of the material-return and produce-return pages: rows of
// the stock line-grid family (CStockLineGrid). Neither has the Notes
// column; the produce-return grid also leaves out the three production
// codes and ends its query with one blank. Prices show with bit 2 of the
// page's own rights byte (35 and 49). A material-return line's lot is
// the lot its order took of the material when the order's takes carried
// one lot of it; otherwise the user types it.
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
    // A line whose lot is empty takes the one lot the checked takes of the
    // page's produce order carried of its material.
    BOOL CanWriteRow(int nRow) override;
    // A line written with an empty lot (stored as the default lot) shows
    // the lot empty again, for the user to type.
    BOOL OnCellCommitted(int nRow) override;

private:
    // Fills the empty lot from the order's takes; TRUE when it did.
    BOOL FillTakenLot(int nRow);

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
    // column leaves it empty); a line whose sale-tree codes are empty gets
    // them, and its lot and work procedure when they are empty, from the
    // one line of the page's order that makes its material: a produce
    // order's line of finished goods, or an outsourcing order's line of the
    // step its outsourcer does.
    BOOL CanWriteRow(int nRow) override;

private:
    void FillOrderLineKey(int nRow);

protected:
    DECLARE_MESSAGE_MAP()
};
