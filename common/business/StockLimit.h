// The work tables of the four stock-limit lists: every non-virtual material
// with a minimum (MateNotEnough, ProdNotEnough) or a maximum (MateOverflow,
// ProdOverflow) above 0, with that limit and its quantity on hand in its
// main stock. The lists pick the rows that break the limit.
#pragma once

#include "platform/base/String.h"

enum class StockLimitTable
{
    MateNotEnough,
    ProdNotEnough,
    MateOverflow,
    ProdOverflow,
};

// Empties the list's work table and fills it anew, under the wait cursor,
// in one transaction that holds the table's named lock. A material without
// OnHand rows in its main stock counts 0. FALSE (shown) when the materials
// cannot be read or a statement fails: the table then keeps the rows it had.
BOOL RebuildStockLimitTable(StockLimitTable table);
