// Deliveries: goods of a checked sale order leave one stock for the
// customer, raise the customer's balance and advance the order.
#pragma once

#include "platform/base/String.h"

// Posts (nDirection 1) or unposts (-1) the delivery page strPageCode of the
// header table; 1 on success, 0 after showing why it refused or failed.
int CheckSaleOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
