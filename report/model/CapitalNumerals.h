// Amounts and numbers in Chinese capital numerals, the form used on cheques,
// invoices and receipts. Every numeral and unit is passed through the
// translation service on its own, so a language file can replace each one.
// An amount in English words, the cheque form of the English interface.
#pragma once

#include "platform/base/String.h"

// A money amount: "123456.78" gives 壹拾贰万叁仟肆佰伍拾陆元柒角捌分, "-5"
// gives 负伍元整. The text is read as a number (a text that is not one counts
// as 0) in double precision and rounded to cents.
CString AmountToCapital(const CString& strAmount);

// A money amount in English words, as a cheque writes it: "1234.56" gives
// "One thousand two hundred thirty-four and 56/100", "-5" gives "Minus five
// and 00/100". Read and rounded as AmountToCapital reads it; an amount of
// more than 36 integer digits keeps its integer part in figures.
CString AmountToEnglishWords(const CString& strAmount);

// An amount in words in the interface's language: English words while it
// speaks English, else capital numerals.
CString AmountInWords(const CString& strAmount);

// A non-negative integer digit by digit: 2008 gives 贰零零捌.
CString DigitsToCapital(int n);

// A month or day: 1 gives 零壹, 10 gives 零壹拾, 25 gives 贰拾伍.
CString NumberToCapital(int n);
