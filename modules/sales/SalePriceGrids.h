// The sale price history: the prices at which materials were sold or
// offered to customers, one SalePrice row per line of a checked quote,
// order, stock-up order, quick sale or fix-out page. The customer page
// shows a customer's rows for every material (CSaleHistGrid, linked by
// CustCode), the material page a material's rows for every customer
// (CSalePriceGrid, linked by MateCode). Both are plain database grids: the
// page passes its code as the link value, editing and saving are the
// grid's.
#pragma once

#include "grid/DLDBGrid.h"

class CSaleHistGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CSaleHistGrid)
public:
    CSaleHistGrid();
    void SetupColumns() override;
};

class CSalePriceGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CSalePriceGrid)
public:
    CSalePriceGrid();
    void SetupColumns() override;
};
