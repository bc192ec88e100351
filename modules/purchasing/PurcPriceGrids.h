// The purchase price record (PurcPrice): one row per price of one material
// from one supplier on one date, written by the posting of purchase pages
// and kept by hand here. The supplier page shows a supplier's rows for
// every material (CPurcHistGrid, linked by SuppCode, the material picked in
// a material lookup), the material page a material's rows for every
// supplier (CPurcPriceGrid, linked by MateCode, the supplier picked in a
// supplier lookup). Both are plain database grids in the order the rows
// were added; a row is deleted by its ID. Without the read right of goods
// prices neither grid has a price column, so none is shown or written.
#pragma once

#include "grid/DLDBGrid.h"

class CPurcHistGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcHistGrid)
public:
    CPurcHistGrid();
    void SetupColumns() override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CPurcPriceGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcPriceGrid)
public:
    CPurcPriceGrid();
    void SetupColumns() override;

protected:
    DECLARE_MESSAGE_MAP()
};
