// COleDateTime and COleDateTimeSpan: dates as OLE day numbers, and the
// calendar helpers that build month and year ranges.
//
// A DATE counts days from 1899-12-30 00:00; the fraction is the time of day.
// Before that day the integer part is negative and the fraction still counts
// forwards from midnight: -1.25 is 1899-12-29 06:00. Arithmetic and
// comparisons therefore work on the continuous time line, never on m_dt
// directly. Valid dates run from 100-01-01 to 9999-12-31.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"

#include <concepts>
#include <ctime>

// Flags of Format and ParseDateTime.
#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#endif
#ifndef VAR_DATEVALUEONLY
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif

// What GetYear and the other readers return for a date that is not valid.
#define AFX_OLE_DATETIME_ERROR (-1)

class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // Whole parts, rounded to the nearest second first; they carry the sign of
    // the span (a span of -1.5 days has -1 days and -12 hours).
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;
    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24.0; }
    double GetTotalMinutes() const { return m_span * 24.0 * 60.0; }
    double GetTotalSeconds() const { return m_span * 24.0 * 60.0 * 60.0; }
    operator double() const { return m_span; }

    // A sum or difference with a span that is not valid is not valid (null
    // when either side is null).
    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other);
    COleDateTimeSpan operator-() const;

    bool operator==(const COleDateTimeSpan& other) const;
    bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
    bool operator<(const COleDateTimeSpan& other) const { return m_span < other.m_span; }
    bool operator>(const COleDateTimeSpan& other) const { return m_span > other.m_span; }
    bool operator<=(const COleDateTimeSpan& other) const { return m_span <= other.m_span; }
    bool operator>=(const COleDateTimeSpan& other) const { return m_span >= other.m_span; }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime
{
public:
    enum DateTimeStatus
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    // The zero date, 1899-12-30 00:00, valid.
    COleDateTime() = default;
    COleDateTime(double dtSrc) : m_dt(dtSrc) {}
    // Out-of-range fields make the value invalid.
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime(const SYSTEMTIME& st);
    // The local date and time of a moment. Only an exact time_t chooses this
    // form, so COleDateTime(0) stays the day number 0.
    template <typename T>
    requires std::same_as<T, time_t> COleDateTime(T timeSrc) { SetFromTimeT(timeSrc); }

    COleDateTime& operator=(double dtSrc);
    COleDateTime& operator=(const SYSTEMTIME& st);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Each returns 0 on success; out-of-range fields give 1 and status invalid.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    // Sets the time of day on the zero date.
    int SetTime(int nHour, int nMin, int nSec);

    // The fields, rounded to the nearest second; AFX_OLE_DATETIME_ERROR when
    // the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday … 7 = Saturday
    int GetDayOfYear() const; // 1 = 1 January

    // FALSE (st unchanged) when the value is not valid.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    // The current local date and time, to the second.
    static COleDateTime GetCurrentTime();

    // The user's date form, which is ISO: "YYYY-MM-DD HH:MM:SS". Without flags
    // a value at midnight gives the date alone and a value on the zero date
    // with a time of day gives the time alone. VAR_DATEVALUEONLY gives
    // "YYYY-MM-DD", VAR_TIMEVALUEONLY "HH:MM:SS"; other flag bits and the
    // language are accepted and change nothing. A null value gives the empty
    // text, an invalid one "Invalid DateTime".
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime codes, C locale; same texts as above for null and invalid values.
    CString Format(const char* pszFormat) const;
    CString Format(const CString& strFormat) const { return Format(strFormat.GetString()); }

    // Reads "YYYY-MM-DD", "YYYY/MM/DD" (month and day may have one digit), each
    // optionally followed by " HH:MM" or " HH:MM:SS" (fractions of a second
    // are dropped), or a time alone "HH:MM[:SS]" on the zero date. Blanks
    // around the text are ignored. VAR_DATEVALUEONLY drops the time and
    // refuses a time alone; VAR_TIMEVALUEONLY drops the date. Anything else
    // gives FALSE and status invalid; nothing throws.
    bool ParseDateTime(const char* lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    operator DATE() const { return m_dt; }

    // Arithmetic on the time line. A result outside the valid range, or any
    // operand that is not valid, gives a value that is not valid.
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    // Comparisons on the time line (-0.5 and 0.5 are the same moment).
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    void SetFromTimeT(time_t timeSrc);
};

// Calendar helpers. Month and year ranges are built from calendar fields, so
// a daylight-saving change inside the range cannot move a boundary to another
// day.
bool IsLeapYear(int nYear);
// 28 to 31; 0 when the month is not 1 to 12.
int DaysInMonth(int nYear, int nMonth);
// Midnight of the first and of the last day of the month; invalid when the
// year or month is out of range.
COleDateTime FirstDayOfMonth(int nYear, int nMonth);
COleDateTime LastDayOfMonth(int nYear, int nMonth);
// The same day and time n months later (earlier when n < 0); a day that the
// target month lacks becomes its last day (31 January + 1 month = 28 or 29
// February). An invalid value, or a result out of range, gives invalid.
COleDateTime AddMonths(const COleDateTime& dt, int nMonths);
