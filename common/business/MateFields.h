// One column of one material row (Mate, keyed by Code), and the rounding of
// quantities and prices to the decimals each material carries.
//
// The readers show no error: a missing material or a query that cannot be
// opened reads as "no value".
#pragma once

#include "platform/base/String.h"

// Store the column of the material (NULL as 0, false or the empty text;
// dates as "%Y-%m-%d") and return 1; return 0 with the output untouched
// when the material does not exist, the query fails or the column name is
// not a plain name.
int GetMateDouble(const CString& strMateCode, LPCTSTR lpszColumn, double& dValue);
int GetMateBool(const CString& strMateCode, LPCTSTR lpszColumn, bool& bValue);
int GetMateString(const CString& strMateCode, LPCTSTR lpszColumn, CString& strValue);

// Adds the amount to the material's numeric column (a result below 0 is
// stored as 0), holding the material's row for update. Returns 1 when the
// update ran (a missing material changes nothing), 0 when a query did not
// open, the row could not be locked or the update failed (shown).
int AddToMateField(const CString& strMateCode, LPCTSTR lpszColumn, double dAmount);

// Rounds the value in place to the material's QtyDot (PriceDot) decimals:
// the column's value, 0 when NULL, 4 when the material does not exist.
// nMode 1 rounds halves upward, 2 raises any rest of at least a hundredth
// of the last decimal, 0 cuts toward minus infinity. Returns 1, or 0 with
// the value untouched when the material's decimals could not be read.
int RoundByQtyDot(const CString& strMateCode, double* pValue, int nMode);
// The same rounding to decimals already read (a QtyDot read with the rows
// that need it, say).
void RoundByDecimals(double* pValue, int nDecimals, int nMode);
int RoundByPriceDot(const CString& strMateCode, double* pValue, int nMode);
