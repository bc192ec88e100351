// Customer receipts and supplier payments: money received or paid lowers
// the partner's balance, uses or builds the partner's advance, and is
// allocated to the goods lines it pays (a negative line sets off a
// return). A page whose line pays no goods line, or would pay one above
// its amount, is refused. An advance page only raises the advance.
#pragma once

#include "platform/base/String.h"

// Posts (nDirection 1) or unposts (-1) the receipt (payment) page
// strPageCode of the header table; 1 on success, 0 after showing why it
// refused or failed.
int CheckGathering(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckPayment(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
