// Check routines of the pages that issue material out of a stock to
// production: the additional material issue (InOut, TypeCode 1024) to a
// workroom against a produce order, and the material issue to an outside
// supplier (TypeCode 32768) against an outsourcing order. The material
// leaves the issuing stock (OutStock) with its value at the lot's unit cost
// (the line is priced at that cost): no cell of the receiver grows, and the
// goods made of it carry the value again when they are received. Lines of
// finished stock ("AllWP") are counted on the order's material list.
#pragma once

#include "platform/base/String.h"

int CheckAddMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckExtTakeMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
