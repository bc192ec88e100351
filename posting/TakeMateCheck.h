// Check routines of the pages that move material between the stores and a
// workroom for a produce order: the take-material page (material leaves
// OutStock for the workroom in InStock) and the return-material page
// (unused material comes back from the workroom in OutStock into InStock).
#pragma once

#include "platform/base/String.h"

// Per line: on check, finished-stage ("AllWP") material of a named order is
// held against the order's remaining ration; then the material leaves the
// stock under the negative-stock rule, the lot value falls at its unit
// cost, the issue is journalled, the line priced at the lot cost and
// counted on the order's material list. An uncheck gives back the value the
// line was posted at, and is refused (naming the receipt) while the next
// work procedure's checked receipt holds a transferred step's goods, or
// while the order's checked receipts have brought in value the page
// carried.
int CheckTakeMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Per line: the material enters the stock (no limit), the lot value rises
// at its unit cost, the return is journalled, the line priced at the lot
// cost and counted as returned on the order's material list.
int CheckReturnMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
