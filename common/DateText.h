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

// The windows of the due lists, by day from today T0: before T0 (overdue),
// on T0 (today), or on one of the N days after T0 (next days).
enum class DueWindow
{
    Overdue,
    Today,
    NextDays
};

// The condition that puts a date column into one window, as half-open day
// ranges so that a value with a time of day falls into exactly one window:
// overdue "col<T0", today "col>=T0 And col<T0+1", next N days
// "col>=T0+1 And col<T0+N+1" (no day for N <= 0). strToday is T0 as
// "%Y-%m-%d"; the literals are FormatSQLDate's. The column name is the
// caller's own SQL, not input. An unreadable strToday gives "1=0".
CString DueDateCondition(const CString& strColumn, DueWindow window, const CString& strToday,
                         int nDays = 0);
