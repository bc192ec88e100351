// Check routines of sale quotes (table Sale) and purchase enquiries (table
// Purc). They move nothing: checking records each line's quoted price in
// the partner's price history (an enquiry also as the material's last
// purchase), and a sale quote's lines get their cost price refreshed both
// ways. A quote without lines is allowed.
#pragma once

#include "platform/base/String.h"

int CheckSaleQuote(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
int CheckPurcQuote(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
