// Purchase receipts into stock: the goods of a checked purchase order come
// into one stock, raise the supplier's balance and advance the order.
#pragma once

#include "platform/base/String.h"

// Posts (nDirection 1) or unposts (-1) the receipt page strPageCode of the
// header table; 1 on success, 0 after showing why it refused or failed.
int CheckPurcIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
