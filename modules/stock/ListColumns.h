// Columns of the stock module's total and journal lists, described as
// rows (lists/ListColumns.h); and the material's three custom columns,
// captioned by the account's labels as stored.
#pragma once

#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"

namespace stocklist
{

constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;

// Custom1 to Custom3 of Mate, one unit wide: there but nearly hidden until
// the user widens them. The labels are the user's own words, shown as
// stored.
inline void AddMateCustomColumnsAsStored(CDLDBGrid& g)
{
    for (int n = 0; n < 3; ++n)
        g.AddField(MateCustomColumn(n), GetCustomLabels("Mate", 2, n));
}

} // namespace stocklist
