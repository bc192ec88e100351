// Posting of the stock pages that bring goods into one stock without a
// source page: the stock check (the correction a stock count found), the
// sample return (samples back from a customer) and the opening stock (the
// on-hand quantities the account starts with, before the system is
// started).
#pragma once

#include "platform/base/String.h"

// Check (1) or uncheck (-1) the page; 1 when posted and marked.
int CheckStockCheck(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckSampleReturnIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Replaces each line's on-hand quantity with the line's and remembers the
// one replaced in the line's QtyBefore; the uncheck writes it back. No
// stock journal. Refused once the system has been started.
int CheckStockInit(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
