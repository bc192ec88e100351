// What the date picker and its drop-down calendar tell each other. Not for
// use outside platform/win/ctrl.
#pragma once

#include "platform/base/Time.h"
#include "platform/win/wm/WinTypes.h"

namespace ctrl
{

// A day as a count of days (any fixed origin) and back.
long long DayNumber(int year, int month, int day);
void DateOfDayNumber(long long n, SYSTEMTIME& st);
bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Year 1601 to 9999, month 1 to 12, day 1 to the month's last day.
bool IsValidDate(const SYSTEMTIME& st);
// Moves by whole months, a missing day becoming the month's last; stays
// inside the years 1601 to 9999.
void AddMonths(SYSTEMTIME& st, int months);

// Sent by the calendar to the picker that opened it when it closes:
// wParam TRUE with lParam the SYSTEMTIME taken, or FALSE without a date.
// The picker destroys the calendar when it gets it.
UINT MonthCalDoneMessage();

void RegisterMonthCalClass();

// A hidden popup calendar owned by picker, showing marked's month with
// marked marked, in the picker's font.
HWND CreateMonthCalPopup(HWND picker, const SYSTEMTIME& marked, HFONT font);

} // namespace ctrl
