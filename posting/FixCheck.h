// Posting of the fix pages: goods brought into one stock (fix-in) or taken
// out of one (fix-out), always as ordinary stock ("AllWP"). A fix-out that
// is not paid in cash raises the customer's balance by the line amounts.
#pragma once

#include "platform/base/String.h"

// Check (1) or uncheck (-1) the page; 1 when posted and marked.
int CheckFixIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckFixOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
