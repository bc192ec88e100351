// Check routines of the opening balances of payables (PayInit, one line per
// supplier) and receivables (RevInit, one line per customer). Checking
// replaces each partner's balance by its line's opening balance and keeps
// the replaced one in the line's BalanceBefore; unchecking takes off
// exactly what the check added (the opening less BalanceBefore), so what
// was posted in between stays. Each change writes an opening row into the
// partner's journal.
#pragma once

#include "platform/base/String.h"

int CheckPayInit(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckRevInit(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
