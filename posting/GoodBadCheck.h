// Posting of a good/bad exchange: inside the page's in-stock, goods found
// bad move from a cell's good quantity to its bad quantity and goods found
// good again move back. The goods stay in the stock and keep their value:
// the lot and the material are not revalued.
#pragma once

#include "platform/base/String.h"

// Check (1) or uncheck (-1) the exchange page; 1 when posted and marked.
int CheckGoodBad(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
