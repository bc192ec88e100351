// The tab order of a form's fields, apart from any window: fields that
// stand in columns are visited column by column, each from top to bottom;
// everything else in reading order.
#pragma once

#include "platform/win/wm/Geometry.h"

#include <vector>

// The narrowest empty strip, in pixels, that parts two columns of fields.
constexpr int kMinColumnGap = 8;

// One field as the tab order sees it: the rectangle of its caption and
// control together, and whether any of it is shown.
struct TabOrderField
{
    CRect rc;
    bool bShown = true;
};

// The order in which to visit the fields, given in reading order, as
// indexes into the list. The shown fields stand in rows; consecutive rows
// that keep an empty vertical strip of kMinColumnGap pixels or more open
// from top to bottom form one block, whose fields are visited column by
// column between its strips, left to right, each column in reading order.
// A row that closes every strip (a grid across the page) starts a block of
// its own; so does a page of rows without such strips, which is visited in
// reading order. A hidden field keeps its place after the shown field that
// came before it.
std::vector<int> ColumnTabOrder(const std::vector<TabOrderField>& fields);
