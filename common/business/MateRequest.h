// The material request (MateRequest): for every open line of the checked
// produce plans, the bought components it still needs and how much of that
// need plans, produce orders, purchases and stock do not cover yet.
#pragma once

#include "platform/base/String.h"

// Rebuilds MateRequest from scratch under the wait cursor, in one
// transaction that holds the table's named lock: the lines of checked
// produce plans of TypeCode 0 (begin date, then line order) are exploded one
// bill-of-materials level deep, and each bought, non-virtual component with
// a need above 0 gets a netted row. The request date is the day before the
// line begins. A component requested twice under one key (two lines that
// differ only in their end date, a component under two work procedures)
// adds to its row.
// FALSE (shown) after the first failed statement or unreadable query: the
// table then keeps the rows it had. TRUE when the rows were stored.
BOOL CalcMateRequest();
