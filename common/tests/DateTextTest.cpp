/*
 * Checks the helpers that turn digits, today's date or a due window into date texts, CTime ranges
 * and SQL conditions. The text helpers run through tables of input and expected output, where
 * input that is no date must give an empty text or a condition that no row meets. The range
 * helpers read the clock, so their results are compared with the current date. The month test also
 * replaces the process's time zone, which a scoped object puts back when the test ends.
 */
#include "common/DateText.h"

#include "platform/base/OleDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{

// Sets the time zone for the lifetime of the object.
class CScopedTimeZone
{
public:
    explicit CScopedTimeZone(const std::string& tz)
    {
        // The text is copied at once because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", tz.c_str(), 1);
        // The C library takes up a changed TZ for local time once tzset has run.
        tzset();
    }
    ~CScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from set to an empty text; the destructor
    // then removes the variable.
    std::optional<std::string> m_old;
};

// Day of a non-leap year (1..365) of the first day of the month.
int FirstDayOfMonthJulian(int nMonth)
{
    // Days before each month: March gives 59 + 1 = 60. The J form of a TZ rule never counts 29
    // February, so 60 means 1 March in leap years too. The month must be 1 to 12.
    static const int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kBefore[nMonth - 1] + 1;
}

} // namespace

TEST(DateText, PadDateText)
{
    const char* cases[][2] = {
        {"2007-4-5", "2007-04-05"},
        {"7/4/5", "07/04/05"},
        {"2007-04-05", "2007-04-05"},
        {"2007.4.5", "2007.04.05"},
        {"", ""},
        {"-4-5", "-4-5"},
        {"20070405", "20070405"},
        {"2007-12-5", "2007-12-05"},
    };
    for (const auto& c : cases)
    {
        // PadDateText changes its argument in place, so it works on a copy and the failure message
        // can still show the input.
        CString s = c[0];
        PadDateText(s);
        EXPECT_EQ(s, c[1]) << c[0];
    }
}

TEST(DateText, YearAndMonthTexts)
{
    EXPECT_EQ(YearMonthBeginText("200702"), "2007-02-01");
    EXPECT_EQ(YearMonthEndText("200702"), "2007-02-28");
    EXPECT_EQ(YearMonthEndText("200802"), "2008-02-29");
    EXPECT_EQ(YearMonthEndText("200712"), "2007-12-31");
    EXPECT_EQ(YearBeginText("2007"), "2007-01-01");
    EXPECT_EQ(YearEndText("2007"), "2007-12-31");
    // Anything but the exact digit forms gives no date.
    for (const char* bad : {"", "2007", "200713", "200700", "2007-02", "20070a", "2007021"})
    {
        EXPECT_EQ(YearMonthBeginText(bad), "") << bad;
        EXPECT_EQ(YearMonthEndText(bad), "") << bad;
    }
    for (const char* bad : {"", "07", "200a", "20071"})
        EXPECT_EQ(YearEndText(bad), "") << bad;
}

TEST(DateText, MonthRangeEndsAtMidnightWhenSummerTimeEndsAtMidnight)
{
    // A zone whose summer time, in force now, ends at 00:00 on the first day
    // of next month: the last day of this month lasts 25 hours, so "first of
    // next month less 86,400 seconds" would fall at 01:00, not at midnight.
    CTime now = CTime::GetCurrentTime();
    int nNext = now.GetMonth() % 12 + 1;
    int nEnd = FirstDayOfMonthJulian(nNext);
    // Summer time must already be in force this month. It normally starts on day 1, but in
    // December the end is day 1 of the next year, so it starts on day 300, 27 October, and runs
    // over the year's end.
    int nStart = nEnd == 1 ? 300 : 1;
    // In July this gives "XST3XDT,J1/2,J213/0": summer time ends on day 213, 1 August, at 00:00.
    CScopedTimeZone tz("XST3XDT,J" + std::to_string(nStart) + "/2,J" + std::to_string(nEnd) + "/0");

    CTime first, last;
    GetThisMonthRange(first, last);
    CTime today = CTime::GetCurrentTime();
    EXPECT_EQ(first.GetYear(), today.GetYear());
    EXPECT_EQ(first.GetMonth(), today.GetMonth());
    EXPECT_EQ(first.GetDay(), 1);
    EXPECT_EQ(first.GetHour(), 0);
    // The range ends at the start of the month's last day, not at its last second.
    EXPECT_EQ(last.GetMonth(), today.GetMonth());
    EXPECT_EQ(last.GetDay(), DaysInMonth(today.GetYear(), today.GetMonth()));
    EXPECT_EQ(last.GetHour(), 0);
    EXPECT_EQ(last.GetMinute(), 0);
}

TEST(DateText, YearRange)
{
    CTime first, last;
    GetThisYearRange(first, last);
    int nYear = CTime::GetCurrentTime().GetYear();
    EXPECT_EQ(first.Format("%m-%d %H:%M:%S"), "01-01 00:00:00");
    EXPECT_EQ(first.GetYear(), nYear);
    EXPECT_EQ(last.Format("%m-%d %H:%M:%S"), "12-31 00:00:00");
    EXPECT_EQ(last.GetYear(), nYear);
}

TEST(DateText, DateTextFromToday)
{
    COleDateTime today;
    ASSERT_TRUE(today.ParseDateTime(DateTextFromToday(0)));
    EXPECT_EQ(DateTextFromToday(0), CTime::GetCurrentTime().Format("%Y-%m-%d"));
    COleDateTime later, earlier;
    // 40 days always cross a month's end and 400 days back always cross a year's end, whatever day
    // the test runs on.
    ASSERT_TRUE(later.ParseDateTime(DateTextFromToday(40)));
    ASSERT_TRUE(earlier.ParseDateTime(DateTextFromToday(-400)));
    EXPECT_DOUBLE_EQ((later - today).GetTotalDays(), 40.0);
    EXPECT_DOUBLE_EQ((today - earlier).GetTotalDays(), 400.0);
}

TEST(DueDateConditionTest, DayWindowsAreHalfOpenAndCrossMonthAndYearEnds)
{
    // NextDays starts tomorrow and leaves out its upper bound: from 2026-12-31 with N 2 it covers
    // 1 and 2 January, so the bound is 2027-01-03. A shipment late on the last day still counts.
    // Without a valid today the condition is 1=0, which matches no row.
    struct Case
    {
        DueWindow window;
        const char* pszToday;
        int nDays;
        const char* pszExpected;
    } cases[] = {
        {DueWindow::Overdue, "2026-12-31", 0, "ShipDate<'2026-12-31'"},
        {DueWindow::Today, "2026-12-31", 0, "ShipDate>='2026-12-31' And ShipDate<'2027-01-01'"},
        {DueWindow::NextDays, "2026-12-31", 2,
         "ShipDate>='2027-01-01' And ShipDate<'2027-01-03'"},
        {DueWindow::NextDays, "2024-02-28", 1,
         "ShipDate>='2024-02-29' And ShipDate<'2024-03-01'"},
        // No day at all for N 0 or less.
        {DueWindow::NextDays, "2026-12-14", 0,
         "ShipDate>='2026-12-15' And ShipDate<'2026-12-15'"},
        {DueWindow::NextDays, "2026-12-14", -3,
         "ShipDate>='2026-12-15' And ShipDate<'2026-12-15'"},
        {DueWindow::Today, "not a date", 0, "1=0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DueDateCondition("ShipDate", c.window, c.pszToday, c.nDays), c.pszExpected)
            << c.pszToday << " " << c.nDays;
}
