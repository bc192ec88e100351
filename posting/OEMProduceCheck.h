// Check routines of OEM production, where a customer's goods are made to
// order: the OEM produce order (a ProduceOrder row), the OEM take-material
// page that records the customer's material entering a stock, the OEM
// produce-in page and the OEM produce-out page that delivers the goods and
// charges the customer.
#pragma once

#include "platform/base/String.h"

// Tests lines, processor and lots and registers every line's lot; moves no
// stock and no money.
int CheckOEMProduce(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Registers every line's lot and journals it as entering InStock; moves no
// on-hand quantity; sets the page's Total to 0.
int CheckOEMProduceTakemate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Tests the named order, lines, stock and lots; writes nothing but the mark.
int CheckOEMProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
// Per line: charges the customer the order line's price, adds the amount to
// the lot's value, prices the page line and records the delivered
// quantities on the order line, whose finish state follows.
int CheckOEMProduceOut(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
