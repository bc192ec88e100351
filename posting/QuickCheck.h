// Quick purchases and quick sales: stock pages without a source order that
// move the goods and book the money on the partner (unless paid in cash)
// in one step, and record the price.
#pragma once

#include "platform/base/String.h"

// Post (nDirection 1) or unpost (-1) the page strPageCode of the header
// table; 1 on success, 0 after showing why they refused or failed.
int CheckPurcQuick(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckSaleQuick(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
