// Date texts and ranges that lists and report parameters use.
//
// The user's date form is ISO ("YYYY-MM-DD"). Month and year ranges are
// built from calendar fields, never by subtracting 86,400 seconds, so a
// daylight-saving change cannot move a boundary off midnight.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Time.h"

// Puts leading zeros into the parts of a date text: "2007-4-5" becomes
// "2007-04-05" and "7/4/5" becomes "07/04/05". The separators are the first
// and last '-', else the first and last '/', else the first and last '.'.
// An empty text, or one with none of these, stays as it is.
void PadDateText(CString& str);

// Midnight of the first and of the last day of the current month.
void GetThisMonthRange(CTime& first, CTime& last);
// Midnight of 1 January and of 31 December of the current year.
void GetThisYearRange(CTime& first, CTime& last);
// The same ranges around the given day instead of the clock's.
void GetThisMonthRange(const CTime& today, CTime& first, CTime& last);
void GetThisYearRange(const CTime& today, CTime& first, CTime& last);

// From a year-month text of six digits ("200702"): the first and the last
// day of that month as date texts ("2007-02-01", "2007-02-28"). Any other
// text gives the empty text.
CString YearMonthBeginText(const CString& strYearMonth);
CString YearMonthEndText(const CString& strYearMonth);

// From a year text of four digits: 1 January and 31 December of that year
// as date texts; the empty text for any other text.
CString YearBeginText(const CString& strYear);
CString YearEndText(const CString& strYear);

// Today plus nDays days (negative: earlier) as "%Y-%m-%d".
CString DateTextFromToday(int nDays);
