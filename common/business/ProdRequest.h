// Product requests of sale and stock-up orders (ProdRequest): the
// calculation that turns an order's open lines into requests for the
// ordered products and every component made in house or outside, down
// through all levels of the bills of materials, and the removal the check
// routines make when an order is unchecked.
#pragma once

#include "platform/base/String.h"

// Recalculates the product requests of one checked sale or stock-up order,
// under the wait cursor, in one transaction that holds the table's named
// lock. It first deletes the order's rows and the rows of every order that
// exists and is not checked; then it stores a root row per order line
// (ship date, then line order) and explodes each root's NeedToAdd depth
// first through the made components. A material requested twice under one
// key (a component under two work procedures) adds to its row, and only the
// increase of its NeedToAdd is exploded. A component already on the path
// from the root shows "成品/半成品(%s)的物料清单出现死循环." once per calculation
// and per component, and that branch is skipped.
// FALSE (shown) after the first failed statement or unreadable query: the
// table then keeps the rows it had. TRUE when the rows were stored.
BOOL CalculateMRP(const CString& strSaleCode);

// Deletes the order's ProdRequest rows, then sets the order's CaclMRP to 0.
// FALSE (shown) when the delete failed (the order is then not touched),
// else whether the update ran. Runs under the wait cursor; begins no
// transaction (the check routine's holds both statements).
BOOL ClearSaleProdRequest(const CString& strSaleCode);
