// Posting of a stock transfer: goods move from the page's out-stock into
// its in-stock, keeping material, lot and work procedure. No value moves.
#pragma once

#include "platform/base/String.h"

// Check (1) or uncheck (-1) the transfer page; 1 when posted and marked.
int CheckInOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
