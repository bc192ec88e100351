// The line grids of the Sale pages, both designable grids (CCustomGrid)
// whose columns are set up in code:
//
// - CSaleDetailGrid, the lines of sale quotes, orders and returns: the
//   material with its name, script, unit and custom fields, the quantity,
//   the unit price and amount (shown and written only with the price right
//   of sale orders, byte 23 bit 2), the line notes, ship date, delivered
//   quantity and the cost columns (with the price right and byte 5 bit 0).
//   With byte 8 bit 0 a picked material brings its sale price into Price.
//   A line of a quote or an order keeps its material's cost price from the
//   moment the material is taken.
// - CStockUpOrderDtlGrid, the lines of stock-up orders: no price columns,
//   the ship date as the request date, totalling the quantity.
#pragma once

#include "grid/CustomGrid.h"

class CSaleDetailGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CSaleDetailGrid)
public:
    // The in-cell editors: the material lookup and the date picker.
    static constexpr UINT kMateComboId = 211;
    static constexpr UINT kShipDateId = 212;
    // The material lookup's list column of the material's sale price.
    static constexpr int kSalePriceListColumn = 5;

    void SetupColumns() override;
    // After the base writes the line: on a quote or an order the line takes
    // the material's cost price at once, as the check will post it, so the
    // line shows what it keeps. FALSE when that write fails (shown).
    BOOL OnCellCommitted(int nRow) override;
    // An imported line of a quote or an order takes the material's cost
    // price as a typed one does.
    BOOL OnImportedLineAdded(int nRow) override;

private:
    // Whether the page is a quote or an order, whose lines carry the cost
    // price.
    BOOL KeepsCostPrice() const;
};

class CStockUpOrderDtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CStockUpOrderDtlGrid)
public:
    void SetupColumns() override;
};
