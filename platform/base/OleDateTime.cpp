// COleDateTime, COleDateTimeSpan and the calendar helpers.
#include "platform/base/OleDateTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{

constexpr LONGLONG kSecondsPerDay = 86400;
// Day number of 1970-01-01, the origin of the civil-day arithmetic below.
constexpr LONGLONG kUnixEpochDay = 25569;
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
// Beyond this magnitude a DATE is far outside the valid years; checked before
// any conversion to integers so nothing overflows.
constexpr double kDateMagnitudeLimit = 3.0e6;

// Division rounding towards minus infinity, where the built-in operator rounds towards zero.
// FloorDiv(-1, 86400) is -1, not 0, so a second before midnight of day zero falls in day -1.
// Callers pass a positive b.
LONGLONG FloorDiv(LONGLONG a, LONGLONG b)
{
    LONGLONG q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
LONGLONG DaysFromCivil(LONGLONG y, int m, int d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last in its year.
    y -= m <= 2 ? 1 : 0;
    const LONGLONG era = FloorDiv(y, 400);
    const LONGLONG yoe = y - era * 400;
    // Days before the month within the March-based year: April has index 1, and (153 * 1 + 2) / 5
    // = 31, the length of March.
    const LONGLONG doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days; 719468 moves the origin from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 itself, era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate
{
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras; negative day
// numbers work because the era comes from FloorDiv.
CivilDate CivilFromDays(LONGLONG z)
{
    z += 719468;
    const LONGLONG era = FloorDiv(z, 146097);
    const LONGLONG doe = z - era * 146097;
    // The corrections take the leap days out before dividing by 365. On the last day of an era,
    // 146096 - 100 + 4 - 1 = 145999 gives year 399; without them the result would be 400.
    const LONGLONG yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const LONGLONG doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const LONGLONG mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month index 0 is March, so 10 and 11 are January and February, which get back the year that
    // DaysFromCivil took off.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// OLE day number of a date.
LONGLONG DayNumber(int y, int m, int d)
{
    return DaysFromCivil(y, m, d) + kUnixEpochDay;
}

LONGLONG MinLinearSecond()
{
    return DayNumber(kMinYear, 1, 1) * kSecondsPerDay;
}

// The last second that counts as valid, 9999-12-31 23:59:59: the start of the following day less
// one.
LONGLONG MaxLinearSecond()
{
    return (DayNumber(kMaxYear, 12, 31) + 1) * kSecondsPerDay - 1;
}

// The continuous time line in days: the OLE value with its negative-day
// fraction turned around (-1.25 becomes -0.75).
double ToLinearDays(double dt)
{
    const double whole = std::trunc(dt);
    return whole + std::fabs(dt - whole);
}

// The inverse of ToLinearDays: -0.75 has floor -1 and fraction 0.25, which gives the OLE value
// -1.25.
double FromLinearDays(double linear)
{
    const double whole = std::floor(linear);
    const double frac = linear - whole;
    return whole >= 0 ? whole + frac : whole - frac;
}

// Seconds on the time line, rounded to the nearest second; false when the
// value lies outside the valid years.
bool ToLinearSeconds(double dt, LONGLONG& seconds)
{
    if (!std::isfinite(dt) || std::fabs(dt) > kDateMagnitudeLimit) return false;
    const double whole = std::trunc(dt);
    const double frac = std::fabs(dt - whole);
    // The fraction is added even for negative days: -1.25 gives -86400 + 21600 = -64800. A
    // fraction just below 1 may round to 86400 and so carries into the next day.
    seconds = static_cast<LONGLONG>(whole) * kSecondsPerDay + std::llround(frac * kSecondsPerDay);
    // An out-of-range value has already been stored in seconds at this point, so callers must go
    // by the return value.
    return seconds >= MinLinearSecond() && seconds <= MaxLinearSecond();
}

// Splits with FloorDiv so the time of day is never negative: -64800 is day -1 plus 21600 seconds,
// which gives -1.25.
double FromLinearSeconds(LONGLONG seconds)
{
    const LONGLONG days = FloorDiv(seconds, kSecondsPerDay);
    const double time = static_cast<double>(seconds - days * kSecondsPerDay) / kSecondsPerDay;
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

// The parts of one date, filled by SplitDate; they hold nothing usable after it returns false.
struct DateFields
{
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int dayOfWeek; // 0 = Sunday
    int dayOfYear; // 1-based
    LONGLONG dayNumber;
    int secondOfDay;
};

// The common route from a stored value to calendar fields, used by the getters, both Format
// functions and AddMonths. All fields come from one rounded second count, so they roll over
// together: 23:59:59.9 reads as 00:00:00 of the next day.
bool SplitDate(const COleDateTime& dt, DateFields& f)
{
    LONGLONG seconds = 0;
    if (dt.GetStatus() != COleDateTime::valid || !ToLinearSeconds(dt.m_dt, seconds)) return false;
    f.dayNumber = FloorDiv(seconds, kSecondsPerDay);
    f.secondOfDay = static_cast<int>(seconds - f.dayNumber * kSecondsPerDay);
    // Negative for days before 1970, which is why the weekday formula below uses FloorDiv. Day 3,
    // a Sunday, gives 3 - 1 * 7 + 4 = 0.
    const LONGLONG unixDay = f.dayNumber - kUnixEpochDay;
    const CivilDate c = CivilFromDays(unixDay);
    f.year = c.year;
    f.month = c.month;
    f.day = c.day;
    f.hour = f.secondOfDay / 3600;
    f.minute = f.secondOfDay / 60 % 60;
    f.second = f.secondOfDay % 60;
    // 1970-01-01 was a Thursday.
    f.dayOfWeek = static_cast<int>(unixDay - FloorDiv(unixDay + 4, 7) * 7 + 4);
    f.dayOfYear = static_cast<int>(f.dayNumber - DayNumber(c.year, 1, 1)) + 1;
    return true;
}

// The day limit depends on the year: 29 February passes for 2000 but not for 1900.
bool ValidDateFields(int y, int m, int d)
{
    return y >= kMinYear && y <= kMaxYear && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Neither hour 24 nor second 60 is accepted.
bool ValidTimeFields(int h, int mi, int s)
{
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Status of a result from two operand statuses (both enums number valid 0,
// invalid 1, null 2): invalid wins over null.
int CombineStatus(int a, int b)
{
    if (a == COleDateTime::invalid || b == COleDateTime::invalid) return COleDateTime::invalid;
    if (a == COleDateTime::null || b == COleDateTime::null) return COleDateTime::null;
    return COleDateTime::valid;
}

const char kInvalidDateTimeText[] = "Invalid DateTime";

// A small cursor over the text that ParseDateTime reads.
class DateScanner
{
public:
    // Keeps the pointer without copying the text, which must be non-null, zero-terminated and
    // outlive the scanner.
    explicit DateScanner(const char* psz) : m_p(psz) {}

    void SkipBlanks()
    {
        while (*m_p == ' ' || *m_p == '\t')
            ++m_p;
    }
    bool AtEnd() const { return *m_p == '\0'; }
    char Peek() const { return *m_p; }
    // On a mismatch the cursor stays put, so this also serves to test for optional separators.
    bool Accept(char ch)
    {
        if (*m_p != ch) return false;
        ++m_p;
        return true;
    }
    // Reads between nMin and nMax decimal digits.
    bool Number(int nMin, int nMax, int& value)
    {
        int count = 0;
        value = 0;
        // isdigit needs a value in the unsigned char range, hence the cast for bytes that a signed
        // char would make negative.
        while (count < nMax && std::isdigit(static_cast<unsigned char>(*m_p)))
        {
            value = value * 10 + (*m_p - '0');
            ++m_p;
            ++count;
        }
        // Also fails when another digit follows, so "123" is not read as 12 with nMax 2. The
        // digits read stay consumed on failure; callers give up rather than retry.
        return count >= nMin && !std::isdigit(static_cast<unsigned char>(*m_p));
    }
    void SkipDigits()
    {
        while (std::isdigit(static_cast<unsigned char>(*m_p)))
            ++m_p;
    }
    // Length of the run of digits at the cursor.
    int DigitRun() const
    {
        // Only looks ahead, which lets ParseDateTime choose a form before consuming anything.
        int n = 0;
        while (std::isdigit(static_cast<unsigned char>(m_p[n])))
            ++n;
        return n;
    }

private:
    const char* m_p;
};

// "H:MM" or "HH:MM[:SS[.fff]]"
bool ScanTime(DateScanner& in, int& h, int& mi, int& s)
{
    // Seconds are optional, so they start at zero. Only the layout is checked here; "99:99" passes
    // and is left to ValidTimeFields.
    s = 0;
    if (!in.Number(1, 2, h) || !in.Accept(':') || !in.Number(2, 2, mi)) return false;
    if (in.Accept(':'))
    {
        if (!in.Number(2, 2, s)) return false;
        if (in.Accept('.'))
        {
            // A point must be followed by a digit. The fraction is then skipped, not rounded, so
            // "12:30:15.9" has 15 seconds.
            if (in.DigitRun() == 0) return false;
            in.SkipDigits();
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// COleDateTimeSpan

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // The parts have no range check and simply add up, so 36 hours make 1.5 days and negative
    // parts subtract. Working in double keeps large hour counts from overflowing an int.
    const double seconds = static_cast<double>(nHours) * 3600.0 +
                           static_cast<double>(nMins) * 60.0 + static_cast<double>(nSecs);
    m_span = static_cast<double>(lDays) + seconds / static_cast<double>(kSecondsPerDay);
    m_status = valid;
}

namespace
{

// Whole seconds of a span, rounded; bounded so that the parts fit a LONG.
LONGLONG SpanSeconds(double span)
{
    // Keeps the day count within a 32-bit LONG, and the product with 86400 within a LONGLONG.
    constexpr double kLimitDays = 2.0e9;
    // Infinity and NaN have no rounded integer value, so they count as zero seconds.
    if (!std::isfinite(span)) return 0;
    span = std::clamp(span, -kLimitDays, kLimitDays);
    return std::llround(span * static_cast<double>(kSecondsPerDay));
}

} // namespace

LONG COleDateTimeSpan::GetDays() const
{
    return static_cast<LONG>(SpanSeconds(m_span) / kSecondsPerDay);
}

LONG COleDateTimeSpan::GetHours() const
{
    // Built-in division and remainder keep the sign, unlike FloorDiv: -1.5 days is -129600
    // seconds, or -36 hours, and -36 % 24 is -12.
    return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24);
}

LONG COleDateTimeSpan::GetMinutes() const
{
    return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60);
}

LONG COleDateTimeSpan::GetSeconds() const
{
    return static_cast<LONG>(SpanSeconds(m_span) % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    // The number is computed whatever the operands' status; the combined status tells whether it
    // means anything.
    COleDateTimeSpan result(m_span + other.m_span);
    result.m_status = static_cast<DateTimeSpanStatus>(CombineStatus(m_status, other.m_status));
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan result(m_span - other.m_span);
    result.m_status = static_cast<DateTimeSpanStatus>(CombineStatus(m_status, other.m_status));
    return result;
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& other)
{
    *this = *this + other;
    return *this;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& other)
{
    *this = *this - other;
    return *this;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(-m_span);
    result.m_status = m_status;
    return result;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const
{
    // Compares the doubles exactly, without rounding to seconds, so spans that display the same
    // can differ.
    return m_status == other.m_status && m_span == other.m_span;
}

// ---------------------------------------------------------------------------
// COleDateTime

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st)
{
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime& COleDateTime::operator=(double dtSrc)
{
    // Any number is stored as valid here. The range is tested on reading, so 1e9 has status valid
    // but GetYear returns the error value.
    m_dt = dtSrc;
    m_status = valid;
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st)
{
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

void COleDateTime::SetFromTimeT(time_t timeSrc)
{
    struct tm local = {};
    // localtime_r returns null when the moment cannot be expressed as calendar fields.
    if (!localtime_r(&timeSrc, &local))
    {
        m_dt = 0.0;
        m_status = invalid;
        return;
    }
    // struct tm counts years from 1900 and months from 0.
    SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (!ValidDateFields(nYear, nMonth, nDay) || !ValidTimeFields(nHour, nMin, nSec))
    {
        // Only the status changes on failure; m_dt keeps its earlier number.
        m_status = invalid;
        return 1;
    }
    // Summed in 64 bits on the time line, then turned into the OLE form: 1899-12-29 06:00 is
    // -86400 + 21600 = -64800 seconds, stored as -1.25.
    const LONGLONG seconds =
        DayNumber(nYear, nMonth, nDay) * kSecondsPerDay + nHour * 3600LL + nMin * 60LL + nSec;
    m_dt = FromLinearSeconds(seconds);
    m_status = valid;
    return 0;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

int COleDateTime::SetTime(int nHour, int nMin, int nSec)
{
    if (!ValidTimeFields(nHour, nMin, nSec))
    {
        m_status = invalid;
        return 1;
    }
    // Replaces any date held before, since the day part becomes zero: 18:00 gives 0.75.
    m_dt = static_cast<double>(nHour * 3600 + nMin * 60 + nSec) / kSecondsPerDay;
    m_status = valid;
    return 0;
}

// Each getter decodes the value afresh and reads f only when SplitDate succeeds. The error value
// -1 cannot be mistaken for a real field, as none is negative.
int COleDateTime::GetYear() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.year : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMonth() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.month : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDay() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.day : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetHour() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.hour : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMinute() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.minute : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetSecond() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.second : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfWeek() const
{
    DateFields f;
    // DateFields counts Sunday as 0, while this method counts it as 1. GetAsSystemTime passes the
    // zero-based number on, as SYSTEMTIME expects.
    return SplitDate(*this, f) ? f.dayOfWeek + 1 : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfYear() const
{
    DateFields f;
    return SplitDate(*this, f) ? f.dayOfYear : AFX_OLE_DATETIME_ERROR;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    DateFields f;
    if (!SplitDate(*this, f)) return false;
    st.wYear = static_cast<WORD>(f.year);
    st.wMonth = static_cast<WORD>(f.month);
    st.wDayOfWeek = static_cast<WORD>(f.dayOfWeek);
    st.wDay = static_cast<WORD>(f.day);
    st.wHour = static_cast<WORD>(f.hour);
    st.wMinute = static_cast<WORD>(f.minute);
    st.wSecond = static_cast<WORD>(f.second);
    st.wMilliseconds = 0;
    return true;
}

COleDateTime COleDateTime::GetCurrentTime()
{
    COleDateTime now;
    now.SetFromTimeT(time(nullptr));
    return now;
}

CString COleDateTime::Format(DWORD dwFlags, LCID /*lcid*/) const
{
    // Null is tested first because SplitDate refuses it as well, which would give the text for an
    // invalid date.
    if (m_status == null) return CString();
    DateFields f;
    if (!SplitDate(*this, f)) return CString(kInvalidDateTimeText);

    // The order of the tests matters: the date flag wins if both are set, and without flags
    // midnight on the zero date shows as "1899-12-30", not as a time.
    bool showDate = true;
    bool showTime = true;
    if (dwFlags & VAR_DATEVALUEONLY)
        showTime = false;
    else if (dwFlags & VAR_TIMEVALUEONLY)
        showDate = false;
    else if (f.secondOfDay == 0)
        showTime = false;
    else if (f.dayNumber == 0)
        showDate = false;

    CString text;
    if (showDate && showTime)
        text.Format("%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                    f.second);
    else if (showDate)
        text.Format("%04d-%02d-%02d", f.year, f.month, f.day);
    else
        text.Format("%02d:%02d:%02d", f.hour, f.minute, f.second);
    return text;
}

CString COleDateTime::Format(const char* pszFormat) const
{
    if (m_status == null) return CString();
    DateFields f;
    if (!SplitDate(*this, f)) return CString(kInvalidDateTimeText);
    struct tm t = {};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_wday = f.dayOfWeek;
    t.tm_yday = f.dayOfYear - 1;
    // Negative means that it is unknown whether daylight saving applies; the stored value does not
    // record it.
    t.tm_isdst = -1;
    return FormatTmCLocale(t, pszFormat);
}

bool COleDateTime::ParseDateTime(const char* lpszDate, DWORD dwFlags, LCID /*lcid*/)
{
    // Set first so that every early return leaves the value invalid; only SetDateTime at the end
    // makes it valid again.
    m_status = invalid;
    if (!lpszDate) return false;

    DateScanner in(lpszDate);
    in.SkipBlanks();
    // The defaults are the zero date at midnight, so a time alone gives a value from 0 up to but
    // not including 1.
    int y = 1899, mo = 12, d = 30;
    int h = 0, mi = 0, s = 0;
    bool haveDate = false;

    // The first run of digits decides the form: four begin a year, one or two an hour, and any
    // other length is refused.
    const int lead = in.DigitRun();
    if (lead == 4)
    {
        in.Number(4, 4, y);
        // The separator found here must also stand before the day, so "2024-05/01" is refused.
        const char sep = in.Peek();
        if (sep != '-' && sep != '/') return false;
        in.Accept(sep);
        if (!in.Number(1, 2, mo) || !in.Accept(sep) || !in.Number(1, 2, d)) return false;
        haveDate = true;
        // A time needs a blank before it. With any other character, such as the T in
        // "2024-05-01T10:00", the end-of-text check below fails.
        if (in.Peek() == ' ' || in.Peek() == '\t')
        {
            in.SkipBlanks();
            if (!in.AtEnd() && !ScanTime(in, h, mi, s)) return false;
        }
    }
    else if (lead == 1 || lead == 2)
    {
        if (!ScanTime(in, h, mi, s)) return false;
    }
    else
    {
        return false;
    }
    in.SkipBlanks();
    if (!in.AtEnd()) return false;

    if (dwFlags & VAR_DATEVALUEONLY)
    {
        if (!haveDate) return false;
        // Cleared before the range check, so the dropped time needs only the right layout. The
        // time-only branch likewise replaces the date before it is checked.
        h = mi = s = 0;
    }
    else if (dwFlags & VAR_TIMEVALUEONLY)
    {
        y = 1899;
        mo = 12;
        d = 30;
    }
    if (!ValidDateFields(y, mo, d) || !ValidTimeFields(h, mi, s)) return false;
    return SetDateTime(y, mo, d, h, mi, s) == 0;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime result;
    const int status = CombineStatus(m_status, span.m_status);
    if (status != valid)
    {
        result.m_status = static_cast<DateTimeStatus>(status);
        return result;
    }
    // Added on the time line because the OLE fraction runs the other way below zero: -1.25 plus
    // half a day is -0.75 + 0.5 = -0.25, stored as -1.75, which is 1899-12-29 18:00.
    result.m_dt = FromLinearDays(ToLinearDays(m_dt) + span.m_span);
    LONGLONG seconds = 0;
    // Called for its range check alone; the sum keeps its unrounded fraction.
    if (!ToLinearSeconds(result.m_dt, seconds)) result.m_status = invalid;
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return *this + -span;
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span)
{
    *this = *this + span;
    return *this;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span)
{
    *this = *this - span;
    return *this;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // Both sides are converted first: 0.25 minus -1.25 is 0.25 + 0.75, exactly one day.
    COleDateTimeSpan result(ToLinearDays(m_dt) - ToLinearDays(other.m_dt));
    const int status = CombineStatus(m_status, other.m_status);
    result.m_status = static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status);
    return result;
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    return m_status == other.m_status && ToLinearDays(m_dt) == ToLinearDays(other.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    // The order looks at the numbers only, while equality also compares the status.
    return ToLinearDays(m_dt) < ToLinearDays(other.m_dt);
}

// ---------------------------------------------------------------------------
// Calendar helpers

bool IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int DaysInMonth(int nYear, int nMonth)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12) return 0;
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : kDays[nMonth - 1];
}

COleDateTime FirstDayOfMonth(int nYear, int nMonth)
{
    COleDateTime dt;
    // The return value is not needed, as a year or month out of range shows in the status of dt.
    dt.SetDate(nYear, nMonth, 1);
    return dt;
}

COleDateTime LastDayOfMonth(int nYear, int nMonth)
{
    COleDateTime dt;
    dt.SetDate(nYear, nMonth, std::max(DaysInMonth(nYear, nMonth), 1));
    return dt;
}

COleDateTime AddMonths(const COleDateTime& dt, int nMonths)
{
    DateFields f;
    COleDateTime result;
    if (!SplitDate(dt, f))
    {
        // A valid status with a number outside the supported years also ends here and gives
        // invalid.
        result.SetStatus(dt.GetStatus() == COleDateTime::null ? COleDateTime::null
                                                              : COleDateTime::invalid);
        return result;
    }
    // Counts months from year 0, in 64 bits so that no nMonths overflows. January 2024 less one
    // month is 24288 - 1 = 24287, which splits into year 2023 and remainder 11, December.
    const LONGLONG monthIndex = static_cast<LONGLONG>(f.year) * 12 + (f.month - 1) + nMonths;
    const LONGLONG year = FloorDiv(monthIndex, 12);
    if (year < kMinYear || year > kMaxYear)
    {
        result.SetStatus(COleDateTime::invalid);
        return result;
    }
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    // Shortening the day cannot be undone: 2024-01-31 plus one month is 29 February, and one month
    // back from there is 29 January.
    const int day = std::min(f.day, DaysInMonth(static_cast<int>(year), month));
    result.SetDateTime(static_cast<int>(year), month, day, f.hour, f.minute, f.second);
    return result;
}
