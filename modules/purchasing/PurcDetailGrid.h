// CPurcDetailGrid: the lines (PurcDtl) of every purchase page, with the
// material's name, script (its size and grade), unit and custom fields beside them. The
// unit price and the line amount are shown, and the price written, only to
// a user with the price right of purchase orders (byte 21 bit 2); such a
// user's other lines keep their stored price. With the goods-price right
// (byte 8 bit 0) a picked material brings its last purchase price.
#pragma once

#include "grid/DLDBGrid.h"

class CPurcDetailGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcDetailGrid)
public:
    // The in-cell editors: the material lookup and the date picker.
    static constexpr UINT kMateComboId = 211;
    static constexpr UINT kShipDateId = 212;
    // The columns the price rights decide.
    static constexpr int kPriceColumn = 10;
    static constexpr int kSubTotalColumn = 11;

    void SetupColumns() override;
};
