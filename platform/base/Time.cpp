// CTime, CTimeSpan and the local clock.
#include "platform/base/Time.h"

#include <locale.h>

#include <cstring>
#include <sys/time.h>

namespace
{

// The C locale for strftime_l, made once: the global locale may be anything
// the user has set.
locale_t TimeCLocale()
{
    // C++ lets only one thread initialise a function-local static, so concurrent first calls still
    // make a single locale. It is kept for the life of the program and not freed here.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

void GetLocalTime(SYSTEMTIME* pst)
{
    if (!pst) return;
    struct timeval tv = {};
    gettimeofday(&tv, nullptr);
    time_t now = tv.tv_sec;
    struct tm local = {};
    localtime_r(&now, &local);
    // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    pst->wYear = static_cast<WORD>(local.tm_year + 1900);
    pst->wMonth = static_cast<WORD>(local.tm_mon + 1);
    pst->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    pst->wDay = static_cast<WORD>(local.tm_mday);
    pst->wHour = static_cast<WORD>(local.tm_hour);
    pst->wMinute = static_cast<WORD>(local.tm_min);
    pst->wSecond = static_cast<WORD>(local.tm_sec);
    // tv_usec stays below 1,000,000, so 123,456 microseconds become 123. Both parts come from one
    // clock reading, so the milliseconds belong to the second stored above.
    pst->wMilliseconds = static_cast<WORD>(tv.tv_usec / 1000);
}

CString FormatTmCLocale(const struct tm& tmValue, const char* pszFormat)
{
    if (!pszFormat || !*pszFormat) return CString();
    // strftime gives 0 both for "too small" and for an empty result, so grow
    // the buffer a few times and give up on a format that stays empty.
    size_t cap = 128 + std::strlen(pszFormat) * 4;
    // A two-character format starts with 136 bytes and ends, after six tries, with 136 * 1024.
    for (int attempt = 0; attempt < 6; ++attempt, cap *= 4)
    {
        std::string buf(cap, '\0');
        size_t n = strftime_l(buf.data(), buf.size(), pszFormat, &tmValue, TimeCLocale());
        if (n > 0)
        {
            // n leaves out the terminating 0, so the cut keeps the text alone.
            buf.resize(n);
            return CString(std::move(buf));
        }
    }
    return CString();
}

// The casts widen the factors before they are multiplied: 30,000 days are 2,592,000,000 seconds,
// more than a 32-bit int holds. Parts may be negative or exceed their usual range, as they are
// simply added up.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(static_cast<time_t>(lDays) * 86400 + static_cast<time_t>(nHours) * 3600 +
                 static_cast<time_t>(nMins) * 60 + nSecs)
{
}

CTimeSpan& CTimeSpan::operator+=(CTimeSpan span)
{
    m_timeSpan += span.m_timeSpan;
    return *this;
}

CTimeSpan& CTimeSpan::operator-=(CTimeSpan span)
{
    m_timeSpan -= span.m_timeSpan;
    return *this;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    // Any positive nDST counts as 1 and any negative one as -1, which leaves the choice to mktime.
    t.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    m_time = mktime(&t);
}

// wDayOfWeek and wMilliseconds are ignored; the weekday follows from the date.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime CTime::GetCurrentTime()
{
    return CTime(time(nullptr));
}

// The caller owns the buffer, and the result is that same pointer on success. The getters below
// turn a null result into -1.
struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (!ptm) return nullptr;
    return localtime_r(&m_time, ptm);
}

int CTime::GetYear() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_year + 1900 : -1;
}

int CTime::GetMonth() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_mon + 1 : -1;
}

int CTime::GetDay() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_mday : -1;
}

int CTime::GetHour() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_hour : -1;
}

int CTime::GetMinute() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_min : -1;
}

int CTime::GetSecond() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_sec : -1;
}

// Counts from 1, whereas wDayOfWeek in GetAsSystemTime counts from 0: a Sunday is 1 here and 0
// there.
int CTime::GetDayOfWeek() const
{
    struct tm t = {};
    return GetLocalTm(&t) ? t.tm_wday + 1 : -1;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t = {};
    // Years outside 1601 to 30827 are refused as well. The test comes before the first assignment,
    // so st keeps its old content on failure.
    if (!GetLocalTm(&t) || t.tm_year + 1900 < 1601 || t.tm_year + 1900 > 30827) return false;
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    st.wMilliseconds = 0;
    return true;
}

CString CTime::Format(const char* pszFormat) const
{
    struct tm t = {};
    if (!GetLocalTm(&t)) return CString();
    return FormatTmCLocale(t, pszFormat);
}

// Adds plain seconds, not calendar days: a one-day span is 86,400 seconds, so the local hour
// shifts when daylight saving changes in between.
CTime& CTime::operator+=(CTimeSpan span)
{
    m_time += span.GetTimeSpan();
    return *this;
}

CTime& CTime::operator-=(CTimeSpan span)
{
    m_time -= span.GetTimeSpan();
    return *this;
}
