// Date texts and ranges.
#include "common/DateText.h"

#include "common/SqlText.h"
#include "platform/base/OleDateTime.h"

namespace
{

// The number of the text when it is exactly nDigits ASCII digits, else -1.
int ReadDigits(const CString& str, int nDigits)
{
    // The exact length refuses signs and blanks along with the digit test below, and keeps n
    // small: six digits reach at most 999999, so it cannot overflow.
    if (str.GetLength() != nDigits) return -1;
    int n = 0;
    for (int i = 0; i < nDigits; ++i)
    {
        char c = str[i];
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool ReadYearMonth(const CString& str, int& nYear, int& nMonth)
{
    int n = ReadDigits(str, 6);
    if (n < 0) return false;
    // "200702" is read as 200702, giving year 2007 and month 2. "200713" fails the month test
    // below.
    nYear = n / 100;
    nMonth = n % 100;
    return nYear >= 100 && nMonth >= 1 && nMonth <= 12;
}

bool ReadYear(const CString& str, int& nYear)
{
    nYear = ReadDigits(str, 4);
    // One comparison covers both refusals: the -1 of an unreadable text and the years below 100.
    return nYear >= 100;
}

CString DateText(int nYear, int nMonth, int nDay)
{
    CString str;
    str.Format("%04d-%02d-%02d", nYear, nMonth, nDay);
    return str;
}

} // namespace

void PadDateText(CString& str)
{
    if (str.IsEmpty()) return;
    int a = str.Find('-');
    int b = str.ReverseFind('-');
    // A separator pair counts when it stands twice with text before the first one. "2007-4" has a
    // single '-', so '/' and '.' are tried as well, neither is found, and the text stays as it is.
    if (!(a > 0 && b > a))
    {
        a = str.Find('/');
        b = str.ReverseFind('/');
        if (!(a > 0 && b > a))
        {
            a = str.Find('.');
            b = str.ReverseFind('.');
        }
    }
    if (a < 0) return; // no separator at all: nothing to pad
    // The parts are padded from right to left, because an insertion would shift the positions
    // behind it. For "2007-4-5", a = 4 and b = 6: first "2007-4-05", then "2007-04-05". The year
    // is left alone as a is neither 0 nor 1.
    if (str.GetLength() - b - 1 <= 1) str.Insert(b + 1, '0');
    if (b - a - 1 <= 1) str.Insert(a + 1, '0');
    if (a == 0 || a == 1) str.Insert(0, '0');
}

void GetThisMonthRange(CTime& first, CTime& last)
{
    GetThisMonthRange(CTime::GetCurrentTime(), first, last);
}

void GetThisMonthRange(const CTime& today, CTime& first, CTime& last)
{
    int nYear = today.GetYear();
    int nMonth = today.GetMonth();
    first = CTime(nYear, nMonth, 1, 0, 0, 0);
    // This is the start of the last day, so a time later on that day already lies after it.
    last = CTime(nYear, nMonth, DaysInMonth(nYear, nMonth), 0, 0, 0);
}

void GetThisYearRange(CTime& first, CTime& last)
{
    GetThisYearRange(CTime::GetCurrentTime(), first, last);
}

void GetThisYearRange(const CTime& today, CTime& first, CTime& last)
{
    int nYear = today.GetYear();
    first = CTime(nYear, 1, 1, 0, 0, 0);
    last = CTime(nYear, 12, 31, 0, 0, 0);
}

CString YearMonthBeginText(const CString& strYearMonth)
{
    int nYear = 0, nMonth = 0;
    if (!ReadYearMonth(strYearMonth, nYear, nMonth)) return CString();
    return DateText(nYear, nMonth, 1);
}

CString YearMonthEndText(const CString& strYearMonth)
{
    int nYear = 0, nMonth = 0;
    if (!ReadYearMonth(strYearMonth, nYear, nMonth)) return CString();
    // The month's length depends on the year: "200802" ends on "2008-02-29".
    return DateText(nYear, nMonth, DaysInMonth(nYear, nMonth));
}

CString YearBeginText(const CString& strYear)
{
    int nYear = 0;
    return ReadYear(strYear, nYear) ? DateText(nYear, 1, 1) : CString();
}

CString YearEndText(const CString& strYear)
{
    int nYear = 0;
    return ReadYear(strYear, nYear) ? DateText(nYear, 12, 31) : CString();
}

CString DateTextFromToday(int nDays)
{
    COleDateTime now = COleDateTime::GetCurrentTime();
    // Rebuilding the value from its date fields drops the time of day before whole days are added.
    COleDateTime day(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    day += COleDateTimeSpan(nDays, 0, 0, 0);
    return day.Format("%Y-%m-%d");
}

CString DueDateCondition(const CString& strColumn, DueWindow window, const CString& strToday,
                         int nDays)
{
    COleDateTime today;
    // The answer is still a valid condition, one that no row meets, so the caller can join it to
    // others unchanged.
    if (!today.ParseDateTime(strToday.GetString()) || today.GetStatus() != COleDateTime::valid) return "1=0";
    // Gives the SQL literal for the day nAfter days from today, counted from midnight even if
    // strToday carried a time.
    auto dayText = [&today](int nAfter)
    {
        COleDateTime day(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
        day += COleDateTimeSpan(nAfter, 0, 0, 0);
        return FormatSQLDate(day.Format("%Y-%m-%d"));
    };
    // The lower day is included and the upper one is not, so neighbouring windows meet without
    // overlapping.
    auto range = [&](int nFrom, int nTo)
    { return strColumn + ">=" + dayText(nFrom) + " And " + strColumn + "<" + dayText(nTo); };
    switch (window)
    {
    case DueWindow::Overdue:
        return strColumn + "<" + dayText(0);
    case DueWindow::Today:
        return range(0, 1);
    case DueWindow::NextDays:
        // With T0 = 2024-05-10 and nDays = 7 the range runs from 2024-05-11 up to, but not
        // including, 2024-05-18. Zero or a negative number gives range(1, 1), which no value can
        // meet.
        return range(1, 1 + (nDays > 0 ? nDays : 0));
    }
    // Reached just for a value outside the enumeration.
    return "1=0";
}
