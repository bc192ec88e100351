// CTime and CTimeSpan: a moment as seconds since 1970 (time_t) read in local
// time, and a difference of moments in seconds. SYSTEMTIME is the broken-down
// time structure that date pickers and the clock exchange.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <ctime>

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Fills *pst with the current local date and time, to the millisecond.
void GetLocalTime(SYSTEMTIME* pst);

// Formats the broken-down time with strftime codes in the C locale, so month
// and day names never depend on the user's locale. An empty or null format
// gives the empty text.
CString FormatTmCLocale(const struct tm& tmValue, const char* pszFormat);

class CTimeSpan
{
public:
    CTimeSpan() = default;
    CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_timeSpan / 86400; }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() % 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() % 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(m_timeSpan % 60); }
    time_t GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span);
    CTimeSpan& operator-=(CTimeSpan span);
    auto operator<=>(const CTimeSpan&) const = default;

private:
    time_t m_timeSpan = 0;
};

class CTime
{
public:
    CTime() = default;
    CTime(time_t t) : m_time(t) {}
    // Local date and time; nDST < 0 lets the time zone decide whether daylight
    // saving applies. Fields out of range are carried over as mktime does
    // (31 April is 1 May); a moment that cannot be represented gives -1.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday … 7 = Saturday

    // The local broken-down time; null when the moment cannot be converted.
    struct tm* GetLocalTm(struct tm* ptm) const;
    // FALSE (and st unchanged) when the moment cannot be converted.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    // strftime codes in the C locale, local time.
    CString Format(const char* pszFormat) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span);
    CTime& operator-=(CTimeSpan span);
    auto operator<=>(const CTime&) const = default;

private:
    time_t m_time = 0;
};
