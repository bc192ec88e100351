// Check routines of the pages that move goods between a workroom and the
// stores: the produce-in page (goods a workroom made enter InStock from the
// workroom in OutStock) and the produce-return page (goods leave OutStock
// back to production), each optionally naming its produce order in PageCode.
#pragma once

#include "platform/base/String.h"

// Per line: raises the stock's cell (no limit), journals it, adds to the
// lot what went into the goods (the bill's materials of the line's work
// procedure at what the order's takes carried of them, plus what its
// transfers brought from the step before; never more than the order's takes
// carried in and its receipts have not brought in yet) and prices the line
// at that unit cost; finished goods ("AllWP") also advance the produce
// order, its plan and the sale's product request.
int CheckProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Per line: takes the goods out of the stock under the negative-stock rule
// (raising the cell's InQty), journals it, takes their value out of the lot
// at its unit cost and prices the line at that cost.
int CheckProduceRet(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
