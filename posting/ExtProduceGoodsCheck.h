// Check routines of the goods pages of outsourcing: goods an outside
// supplier delivers into a stock (InOut, TypeCode 65536; the supplier in
// OutStock) and goods sent back from a stock to it (TypeCode 131072; the
// supplier in InStock), each optionally naming its outsourcing order in
// PageCode.
#pragma once

#include "platform/base/String.h"

// Per line: raises the stock's cell, journals it, charges the supplier the
// order line's processing price, adds to the lot the value of the
// materials issued for the order (per unit of the order's quantity) plus
// that charge, prices the line at the charge and
// records the received quantities on the order line; finished goods
// ("AllWP") also advance the produce plan and the sale's product request.
int CheckExtProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Per line: takes the goods out of the stock (raising the cell's InQty),
// journals it, takes their value out of the lot at its unit cost and
// prices the line at that cost. Supplier, order and plan are not touched.
int CheckExtProduceRet(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
