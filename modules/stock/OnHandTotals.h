// The on-hand work tables over all stocks: OnHandTotal (one row per
// material and lot) and OnHandTotalAll (one row per material), each with
// the totals over every stock and one column per stock, named by the
// stock's code. Both are rebuilt as a whole from OnHand by one walk over
// its grouped rows, inside one work-table run: the drop, the create and
// every insert commit together, so another station never sees a half-built
// table and a failure keeps the table of the last good build.
#pragma once

#include "platform/base/String.h"

// Rebuilds OnHandTotal. 1 when the new table was committed; 0 after a
// failure, which has been shown (a stock code that cannot be a column: the
// "stockcode is invalid" message; a database error: its short text), the
// previous table untouched.
int BuildOnHandTotal();
// The same for OnHandTotalAll.
int BuildOnHandTotalAll();

// The stock code as an SQL column name: a plain name as it is, any other
// code (blanks, hyphens, quotes, key words) in double quotes with inner
// double quotes doubled. The work tables' stock columns are created and
// read by this name.
CString StockColumnName(const CString& strCode);

// Registers the two builders as the main window's named steps.
void RegisterOnHandTotalBuilders();
