// Amounts and numbers in Chinese capital numerals, the form used on cheques,
// invoices and receipts. Every numeral and unit is passed through the
// translation service on its own, so a language file can replace each one.
#pragma once

#include "platform/base/String.h"

// A money amount: "123456.78" gives 壹拾贰万叁仟肆佰伍拾陆元柒角捌分, "-5"
// gives 负伍元整. The text is read as a number (a text that is not one counts
// as 0) in double precision and rounded to cents.
CString AmountToCapital(const CString& strAmount);

// A non-negative integer digit by digit: 2008 gives 贰零零捌.
CString DigitsToCapital(int n);

// A month or day: 1 gives 零壹, 10 gives 零壹拾, 25 gives 贰拾伍.
CString NumberToCapital(int n);
