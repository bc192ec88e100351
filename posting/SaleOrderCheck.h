// Check routines of sale orders and sale return orders (table Sale). A
// sale order adds its quantities to the materials' OnSaleOrder, records the
// ordered prices in the customer's price history and refreshes the lines'
// cost prices; unchecking it first drops the product requests planned from
// it. A return order takes its quantities off OnSaleOrder again.
#pragma once

#include "platform/base/String.h"

int CheckSale(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckSaleReturn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
