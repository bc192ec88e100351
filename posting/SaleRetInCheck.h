// Sale returns into stock: goods a customer sends back against a checked
// sale return order come into one stock and lower the customer's balance.
#pragma once

#include "platform/base/String.h"

// Posts (nDirection 1) or unposts (-1) the return page strPageCode of the
// header table; 1 on success, 0 after showing why it refused or failed.
int CheckSaleRetIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
