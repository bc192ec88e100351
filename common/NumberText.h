// Display forms of numbers: fixed decimals, thousands separators, money.
//
// Texts use '.' as the decimal point and ',' between groups of three digits,
// whatever the user's locale says. Numbers are read in double precision, so
// a money amount such as 123456789.12 keeps every digit.
#pragma once

#include "platform/base/String.h"

// Rewrites the number at the start of the text (0 when there is none) with
// nDecimals decimals, cuts trailing zeros after the point unless bKeepZeros
// is set, and then, when fewer than two decimals were asked for, writes the
// result again with two decimals. Groups the digits when the text holds no
// ','. 1234.4 with 2 gives "1,234.4" ("1,234.40" keeping zeros); with 0,
// "1,234.00".
void FormatDecimalText(CString& str, int nDecimals, BOOL bKeepZeros);

// Rewrites the number at the start of the text (read up to a first ',')
// with two decimals and grouped digits: -1234567 gives "-1,234,567.00", .5
// gives "0.50".
void FormatMoneyText(CString& str);

// Removes every ',', rewrites the number with nDecimals decimals (six when
// nDecimals is negative) and groups the digits. With a negative nDecimals
// and bKeepZeros clear, trailing zeros after the point (and a bare point)
// are cut: "1,234.5" with -1 stays "1,234.5", with 3 gives "1,234.500".
void FormatNumberText(CString& str, int nDecimals, BOOL bKeepZeros);

// Deletes every ','.
void RemoveCommas(CString& str);

// Reads a number as a user types it into a number cell or field: blanks
// around it aside, one optional sign, digits and at most one '.', at least
// one digit, and nothing else ("5o", "SHOP", "1.2.3", "+-5" and "" are no
// numbers). A ',' may only stand between groups of three digits before the
// point ("1,234.5"); "1,5", ",5", "5," and "1,00,0" are no numbers. The
// value is read in the C locale.
bool ReadNumberText(const CString& str, double& dValue);
// Whether a typed character can be part of such a number.
bool IsNumberTextChar(unsigned int ch);

// The decimal text of the number.
CString IntToString(int nValue);
CString LongToString(long nValue);
