// Check routines of purchase orders and purchase return orders (table
// Purc), which move the materials' OnPurcOrder, and of stock-up orders
// (table Sale), which move OnSaleOrder. Purchase and stock-up orders record
// their prices when checked; unchecking a stock-up order first drops the
// product requests planned from it.
#pragma once

#include "platform/base/String.h"

int CheckPurc(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckPurcReturn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckStockUpOrder(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
