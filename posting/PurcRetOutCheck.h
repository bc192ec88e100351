// Purchase returns out of stock: goods go back to the supplier against a
// checked purchase return order, lowering the supplier's balance.
#pragma once

#include "platform/base/String.h"

// Posts (nDirection 1) or unposts (-1) the return page strPageCode of the
// header table; 1 on success, 0 after showing why it refused or failed.
int CheckPurcRetOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
