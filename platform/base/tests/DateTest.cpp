/*
 * Checks a calendar type built on a day number and a clock type built on time_t: how numbers and
 * fields map to each other, which input is rejected, and how text, spans and months behave. Many
 * tests run a table of cases under SCOPED_TRACE and compare through Iso, so a failure reads as a
 * date. Tests that depend on local time use the InTimeZone fixture, and those that check month and
 * day names create a WithGermanTimeNames object. Both change state of the whole process and
 * restore or reset it afterwards, so such tests must not run in parallel threads.
 */
#include "platform/base/OleDateTime.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{

// Runs a test in a fixed time zone with daylight saving, and puts the
// previous zone back afterwards.
class InTimeZone : public ::testing::Test
{
protected:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // survive the change. tzset makes the C library read TZ again.
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) m_savedTz = tz;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    // A variable that was not set before is removed again, so the system's default zone applies
    // once more. googletest calls this even after a failed ASSERT in the test body.
    void TearDown() override
    {
        if (m_savedTz)
            setenv("TZ", m_savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from being set to an empty string.
    std::optional<std::string> m_savedTz;
};

// Sets LC_TIME to a locale with other month and day names, when one is
// installed, so a test can show that formatting ignores it.
class WithGermanTimeNames
{
public:
    // setlocale returns null for a locale that is not installed, so the loop goes on to the next
    // name. If none is installed, LC_TIME stays as it was and the tests still run, but prove less.
    WithGermanTimeNames()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"})
            if (std::setlocale(LC_TIME, name)) break;
    }
    // Goes to "C", the locale a program starts in, not to a remembered one.
    ~WithGermanTimeNames() { std::setlocale(LC_TIME, "C"); }
};

// Prints date and time in full, while Format without a pattern leaves out a midnight time or the
// zero date.
std::string Iso(const COleDateTime& dt)
{
    return dt.Format("%Y-%m-%d %H:%M:%S").GetString();
}

} // namespace

TEST(COleDateTimeDayNumbers, MapBothWaysToCalendarFields)
{
    struct Case
    {
        double dt;
        int y, mo, d, h, mi, s;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, also for
    // negative numbers: -2.75 is day -2, 1899-12-28, plus three quarters of a day, 18:00. The last
    // two rows are the first and last days that are valid.
    const Case cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0},    {1.0, 1899, 12, 31, 0, 0, 0},
        {-1.0, 1899, 12, 29, 0, 0, 0},   {2.5, 1900, 1, 1, 12, 0, 0},
        {-1.25, 1899, 12, 29, 6, 0, 0}, // the fraction counts forwards from midnight
        {-2.75, 1899, 12, 28, 18, 0, 0}, {60.0, 1900, 2, 28, 0, 0, 0},
        {61.0, 1900, 3, 1, 0, 0, 0}, // 1900 has no 29 February
        {36526.0, 2000, 1, 1, 0, 0, 0},  {36585.0, 2000, 2, 29, 0, 0, 0},
        {36586.0, 2000, 3, 1, 0, 0, 0},  {45382.75, 2024, 3, 31, 18, 0, 0},
        {-657434.0, 100, 1, 1, 0, 0, 0}, {2958465.0, 9999, 12, 31, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dt);
        COleDateTime fromNumber(c.dt);
        EXPECT_EQ(fromNumber.GetYear(), c.y);
        EXPECT_EQ(fromNumber.GetMonth(), c.mo);
        EXPECT_EQ(fromNumber.GetDay(), c.d);
        EXPECT_EQ(fromNumber.GetHour(), c.h);
        EXPECT_EQ(fromNumber.GetMinute(), c.mi);
        EXPECT_EQ(fromNumber.GetSecond(), c.s);

        // The way back must give the same number: 1899-12-29 06:00 becomes -1.25, not the -0.75
        // that plain addition of -1 and 0.25 would give.
        COleDateTime fromFields(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(fromFields.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(fromFields.m_dt, c.dt);
        EXPECT_DOUBLE_EQ(static_cast<DATE>(fromFields), c.dt);
    }
}

TEST(COleDateTimeDayNumbers, RoundToTheNearestSecond)
{
    const double second = 1.0 / 86400.0;
    // 0.4 of a second past noon rounds down and 0.6 rounds up.
    EXPECT_EQ(Iso(COleDateTime(0.5 + 0.4 * second)), "1899-12-30 12:00:00");
    EXPECT_EQ(Iso(COleDateTime(0.5 + 0.6 * second)), "1899-12-30 12:00:01");
    // Rounding must carry through every field: 0.2 seconds before midnight moves the day, month
    // and year on to 2000-01-01, and must not give 24:00:00 or second 60.
    EXPECT_EQ(Iso(COleDateTime(36526.0 - 0.2 * second)), "2000-01-01 00:00:00");
    EXPECT_EQ(Iso(COleDateTime(1.0 - 0.1 * second)), "1899-12-31 00:00:00");
    // 1/3 day is not exact in binary; the fields must still come out whole.
    EXPECT_EQ(Iso(COleDateTime(36526.0 + 1.0 / 3.0)), "2000-01-01 08:00:00");
    EXPECT_EQ(Iso(COleDateTime(2000, 1, 1, 23, 59, 59)), "2000-01-01 23:59:59");
}

TEST(COleDateTimeDayNumbers, DefaultIsTheValidZeroDate)
{
    COleDateTime dt;
    EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(dt.m_dt, 0.0);
    EXPECT_EQ(Iso(dt), "1899-12-30 00:00:00");
    // A plain integer is a day number, not a time_t.
    EXPECT_EQ(COleDateTime(0).m_dt, 0.0);
    // Read as seconds since 1970, the same number would give the year 1970.
    EXPECT_EQ(COleDateTime(36526).GetYear(), 2000);
}

TEST(COleDateTimeDayNumbers, OutOfRangeFieldsAndNumbersAreInvalid)
{
    struct Case
    {
        int y, mo, d, h, mi, s;
    };
    // Fields are not carried over into the next unit: hour 24 is not the next day, and month 13 is
    // not January. Years outside 100 to 9999 fail as well.
    const Case cases[] = {
        {1900, 2, 29, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":"
                                        << c.mi << ":" << c.s);
        COleDateTime dt;
        // 1 reports failure and 0 success. A failed call also marks the object invalid, after
        // which the field getters return the error value.
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
        EXPECT_EQ(dt.GetDayOfWeek(), AFX_OLE_DATETIME_ERROR);
        EXPECT_EQ(COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s).GetStatus(), COleDateTime::invalid);
    }
    COleDateTime dt;
    EXPECT_EQ(dt.SetDate(2024, 2, 29), 0);
    // SetTime replaces the date set just before with the zero day, so the result is 12:30 as a
    // bare fraction, 0.5 + 30/1440.
    EXPECT_EQ(dt.SetTime(12, 30, 0), 0);
    EXPECT_DOUBLE_EQ(dt.m_dt, 0.5 + 30.0 / 1440.0);
    EXPECT_EQ(dt.SetTime(12, 61, 0), 1);
    EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);

    // Numbers beyond the year 9999 or before the year 100 read as no date.
    for (double bad : {2958466.0, -657435.0, 1.0e300, std::nan("")})
    {
        SCOPED_TRACE(bad);
        // The first two numbers lie one day outside the valid range at either end. NaN compares
        // false with any bound, so a range check has to be written to reject it.
        COleDateTime far(bad);
        EXPECT_EQ(far.GetYear(), AFX_OLE_DATETIME_ERROR);
        EXPECT_EQ(far.Format(), "Invalid DateTime");
        SYSTEMTIME st = {};
        EXPECT_FALSE(far.GetAsSystemTime(st));
    }
}

TEST(COleDateTimeCalendar, LeapYearsAndMonthLengths)
{
    // A century year is a leap year only when 400 divides it: 2000 is, 1900 and 2100 are not.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2007, 2), 28);
    EXPECT_EQ(DaysInMonth(2007, 4), 30);
    EXPECT_EQ(DaysInMonth(2007, 12), 31);
    // A month outside 1 to 12 has 0 days, so no day in it can pass as valid.
    EXPECT_EQ(DaysInMonth(2007, 0), 0);
    EXPECT_EQ(DaysInMonth(2007, 13), 0);

    // Days run from 1 for Sunday to 7 for Saturday. The day before the zero date must give 6, so a
    // negative day number must not leave a negative remainder.
    EXPECT_EQ(COleDateTime(0.0).GetDayOfWeek(), 7); // 1899-12-30 was a Saturday
    EXPECT_EQ(COleDateTime(-1.0).GetDayOfWeek(), 6);
    EXPECT_EQ(COleDateTime(2024, 3, 31, 0, 0, 0).GetDayOfWeek(), 1);
    // Counting starts at 1, so 31 December gives the length of the year.
    EXPECT_EQ(COleDateTime(2000, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    EXPECT_EQ(COleDateTime(1900, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
    EXPECT_EQ(COleDateTime(2000, 1, 1, 0, 0, 0).GetDayOfYear(), 1);
}

TEST(COleDateTimeCalendar, MonthAndYearRanges)
{
    struct Case
    {
        int y, mo;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {2007, 2, "2007-02-01", "2007-02-28"}, {2000, 2, "2000-02-01", "2000-02-29"},
        {1900, 2, "1900-02-01", "1900-02-28"}, {2007, 12, "2007-12-01", "2007-12-31"},
        {2024, 3, "2024-03-01", "2024-03-31"}, {2021, 10, "2021-10-01", "2021-10-31"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(FirstDayOfMonth(c.y, c.mo).Format(VAR_DATEVALUEONLY), c.first);
        EXPECT_EQ(LastDayOfMonth(c.y, c.mo).Format(VAR_DATEVALUEONLY), c.last);
        // The last day is returned as its opening midnight, not its final second, so a range that
        // should hold the whole day needs the next midnight as its upper end.
        EXPECT_EQ(LastDayOfMonth(c.y, c.mo).GetHour(), 0);
    }
    // A month out of range is refused and not rolled over: 2007 with month 13 does not become
    // January 2008.
    EXPECT_EQ(FirstDayOfMonth(2007, 13).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(LastDayOfMonth(2007, 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(FirstDayOfMonth(2003, 1).Format(VAR_DATEVALUEONLY), "2003-01-01");
    EXPECT_EQ(LastDayOfMonth(2003, 12).Format(VAR_DATEVALUEONLY), "2003-12-31");
}

TEST(COleDateTimeCalendar, AddMonthsClampsTheDay)
{
    struct Case
    {
        COleDateTime from;
        int months;
        const char* expected;
    };
    // The day is cut to the length of the target month and the time is kept: 31 January 2024 10:30
    // plus one month is 29 February 10:30. Months carry across years, so January 2004 minus 13 is
    // December 2002. The last row starts at 1899-12-29 06:00 and checks the negative form.
    const Case cases[] = {
        {COleDateTime(2024, 1, 31, 10, 30, 0), 1, "2024-02-29 10:30:00"},
        {COleDateTime(2023, 1, 31, 0, 0, 0), 1, "2023-02-28 00:00:00"},
        {COleDateTime(2024, 3, 31, 0, 0, 0), -1, "2024-02-29 00:00:00"},
        {COleDateTime(2003, 12, 15, 0, 0, 0), 1, "2004-01-15 00:00:00"},
        {COleDateTime(2004, 1, 25, 0, 0, 0), -1, "2003-12-25 00:00:00"},
        {COleDateTime(2004, 1, 25, 0, 0, 0), -13, "2002-12-25 00:00:00"},
        {COleDateTime(2004, 1, 25, 0, 0, 0), 24, "2006-01-25 00:00:00"},
        {COleDateTime(-1.25), 1, "1900-01-29 06:00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Iso(AddMonths(c.from, c.months)), c.expected);
    }
    // A result outside the years 100 to 9999 becomes invalid and is not clamped to the limit.
    EXPECT_EQ(AddMonths(COleDateTime(9999, 12, 1, 0, 0, 0), 1).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(AddMonths(COleDateTime(100, 1, 1, 0, 0, 0), -1).GetStatus(), COleDateTime::invalid);
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    // The null status passes through unchanged, so "no value" stays distinct from "bad value".
    EXPECT_EQ(AddMonths(none, 1).GetStatus(), COleDateTime::null);

    // An accounting month that ends on the 25th starts the day after the 25th
    // of the month before.
    COleDateTime start =
        AddMonths(COleDateTime(2004, 1, 25, 0, 0, 0), -1) + COleDateTimeSpan(1, 0, 0, 0);
    // 25 January goes back to 25 December, and one day more gives the 26th.
    EXPECT_EQ(start.Format(VAR_DATEVALUEONLY), "2003-12-26");
}

TEST(COleDateTimeFormat, UserFormIsIso)
{
    struct Case
    {
        COleDateTime dt;
        DWORD flags;
        const char* expected;
    };
    // With no flags, a midnight time is left out, and so is the date when it is the zero day: 0.75
    // gives only "18:00:00". When both apply, the date is printed, so 0.0 gives "1899-12-30". The
    // year is padded to four digits.
    const Case cases[] = {
        {COleDateTime(2024, 3, 5, 14, 7, 9), 0, "2024-03-05 14:07:09"},
        {COleDateTime(2024, 3, 5, 0, 0, 0), 0, "2024-03-05"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), VAR_DATEVALUEONLY, "2024-03-05"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), VAR_TIMEVALUEONLY, "14:07:09"},
        {COleDateTime(2024, 3, 5, 14, 7, 9), VAR_DATEVALUEONLY | LOCALE_NOUSEROVERRIDE,
         "2024-03-05"},
        {COleDateTime(0.0), 0, "1899-12-30"},
        {COleDateTime(0.75), 0, "18:00:00"},
        {COleDateTime(-1.25), 0, "1899-12-29 06:00:00"},
        {COleDateTime(100, 1, 1, 0, 0, 0), 0, "0100-01-01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.dt.Format(c.flags, LANG_USER_DEFAULT), c.expected);
    }
    // Status decides before any pattern is looked at: null gives empty text and invalid gives a
    // fixed message, with or without a format string.
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ(none.Format(), "");
    EXPECT_EQ(none.Format("%Y"), "");
    COleDateTime bad(2024, 2, 30, 0, 0, 0);
    EXPECT_EQ(bad.Format(VAR_DATEVALUEONLY), "Invalid DateTime");
    EXPECT_EQ(bad.Format("%Y-%m-%d"), "Invalid DateTime");
}

TEST(COleDateTimeFormat, StrftimeCodesIgnoreTheUserLocale)
{
    WithGermanTimeNames german;
    COleDateTime dt(2000, 1, 1, 9, 5, 3);
    EXPECT_EQ(dt.Format("%A %d %B %Y, %a %b, %H:%M:%S"),
              "Saturday 01 January 2000, Sat Jan, 09:05:03");
    EXPECT_EQ(dt.Format("%Y%m"), "200001");
    EXPECT_EQ(dt.Format(CString("%m/%d/%Y")), "01/01/2000");
    // %w counts from 0 for Sunday, so Saturday is 6 here although GetDayOfWeek would return 7.
    EXPECT_EQ(dt.Format("%j %w"), "001 6");
    EXPECT_EQ(dt.Format(""), "");
    EXPECT_EQ(dt.Format(static_cast<const char*>(nullptr)), "");
}

TEST(COleDateTimeParse, AcceptsIsoFormsAndTimes)
{
    struct Case
    {
        const char* text;
        DWORD flags;
        const char* expected;
    };
    // Month, day and hour may have one digit. Fractions of a second are cut, not rounded, so
    // 09.997 stays 09. A time alone lands on the zero day, and the flags drop one half of the
    // text: a plain date read as time only gives midnight of the zero day.
    const Case cases[] = {
        {"2024-03-05", 0, "2024-03-05 00:00:00"},
        {"2024-3-5", 0, "2024-03-05 00:00:00"},
        {"2024/03/05", 0, "2024-03-05 00:00:00"},
        {"2024-03-05 14:07", 0, "2024-03-05 14:07:00"},
        {"2024-03-05 14:07:09", 0, "2024-03-05 14:07:09"},
        {"2024-03-05 14:07:09.997", 0, "2024-03-05 14:07:09"},
        {"  2024-03-05  9:07:09 ", 0, "2024-03-05 09:07:09"},
        {"2000-02-29", 0, "2000-02-29 00:00:00"},
        {"14:07", 0, "1899-12-30 14:07:00"},
        {"14:07:09", 0, "1899-12-30 14:07:09"},
        {"2024-03-05 14:07:09", VAR_DATEVALUEONLY, "2024-03-05 00:00:00"},
        {"2024-03-05 14:07:09", VAR_TIMEVALUEONLY, "1899-12-30 14:07:09"},
        {"2024-03-05", VAR_TIMEVALUEONLY, "1899-12-30 00:00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        COleDateTime dt;
        EXPECT_TRUE(dt.ParseDateTime(c.text, c.flags));
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Iso(dt), c.expected);
    }
}

TEST(COleDateTimeParse, RejectsBadTextWithoutThrowing)
{
    // The calendar is checked as well as the shape. The rows also pin down a year of exactly four
    // digits, the same separator twice, two-digit minutes, a blank between date and time, and
    // nothing left over at the end.
    const char* bad[] = {
        "",
        "   ",
        "abc",
        "2024-02-30",
        "1900-02-29",
        "2024-13-01",
        "2024-00-10",
        "2024-01-01x",
        "2024-01/01",
        "24-01-01",
        "20240101",
        "2024-01-",
        "2024--01",
        "2024-001-01",
        "2024-01-01 25:00",
        "12:60",
        "12:5",
        "12:30:61",
        "12:30:",
        "2024-01-01 12",
        "0000-01-01",
        "12:30:00.",
        "2024-01-01T12:00",
        "-2024-01-01",
        "2024-01-01 12:30 pm",
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        // Starts as a valid date, so the checks below prove that a failed parse does not leave the
        // old value readable.
        COleDateTime dt(2000, 1, 1, 0, 0, 0);
        EXPECT_FALSE(dt.ParseDateTime(text));
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
    }
    COleDateTime dt;
    EXPECT_FALSE(dt.ParseDateTime(nullptr));
    EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
    // A date field that gets a time alone is no date.
    EXPECT_FALSE(dt.ParseDateTime("14:07", VAR_DATEVALUEONLY));
    EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTimeParse, FormatAndParseRoundTripToTheSecond)
{
    for (double v : {0.0, 1.0, -1.0, 2.5, -1.25, -2.75, 36526.0, 36526.0 + 1.0 / 3.0, 45382.999988,
                     2958465.5, -657434.0})
    {
        SCOPED_TRACE(v);
        COleDateTime original(v);
        COleDateTime back;
        // Format may leave out the date or the time, so the parser has to fill in the same
        // defaults: 0.0 prints as "1899-12-30" and reads back as 0.0.
        ASSERT_TRUE(back.ParseDateTime(original.Format()));
        EXPECT_EQ(back.Format(), original.Format());
        // The text holds whole seconds, so the number may move by up to half a second:
        // 45382.999988 is about 23:59:58.96 and comes back as 23:59:59.
        EXPECT_NEAR(back.m_dt, v, 0.5 / 86400.0);
    }
}

TEST(COleDateTimeSpanTest, PartsAndTotals)
{
    COleDateTimeSpan span(1, 12, 30, 15);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 12);
    EXPECT_EQ(span.GetMinutes(), 30);
    EXPECT_EQ(span.GetSeconds(), 15);
    // The totals express the whole span in one unit, unlike the parts above: 1 day 12:30:15 is
    // 36.5 hours and 15 seconds, or 131415 seconds.
    EXPECT_NEAR(span.GetTotalHours(), 36.5 + 15.0 / 3600.0, 1e-9);
    EXPECT_NEAR(span.GetTotalMinutes(), 36.5 * 60 + 0.25, 1e-7);
    EXPECT_NEAR(span.GetTotalSeconds(), 131415.0, 1e-5);

    COleDateTimeSpan negative(-1.5);
    // Each part carries the sign: -1.5 is -1 day and -12 hours. A date number of -1.5 would
    // instead mean day -1 plus 12 hours.
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -12);
    EXPECT_EQ(negative.GetMinutes(), 0);

    // A hair under a whole day counts as the whole day.
    COleDateTimeSpan almost(1.0 - 0.2 / 86400.0);
    // The span is rounded to whole seconds before it is split; cutting first would give 0 days and
    // 23 hours.
    EXPECT_EQ(almost.GetDays(), 1);
    EXPECT_EQ(almost.GetHours(), 0);

    // 12:30:15 and 11:29:45 add up to exactly 24 hours, which makes the second day.
    COleDateTimeSpan sum = span + COleDateTimeSpan(0, 11, 29, 45);
    EXPECT_DOUBLE_EQ(sum.GetTotalDays(), 2.0);
    sum -= COleDateTimeSpan(2, 0, 0, 0);
    EXPECT_NEAR(sum.GetTotalDays(), 0.0, 1e-12);
    EXPECT_TRUE(COleDateTimeSpan(1.0) < COleDateTimeSpan(2.0));
}

TEST(COleDateTimeSpanTest, DateArithmeticFollowsTheTimeLine)
{
    // Stepping back across the zero date must land in the negative-day form.
    COleDateTime six(1899, 12, 30, 6, 0, 0);
    COleDateTime before = six - COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(Iso(before), "1899-12-29 18:00:00");
    // Subtracting the raw numbers gives 0.25 - 0.5 = -0.25, which as a date reads 1899-12-30
    // 06:00, the starting point again. The sum has to be made on a continuous time line and then
    // turned back into day -1 plus 0.75.
    EXPECT_DOUBLE_EQ(before.m_dt, -1.75);
    EXPECT_EQ(Iso(before + COleDateTimeSpan(0, 12, 0, 0)), "1899-12-30 06:00:00");

    // -1.25 (06:00) is earlier than -1.75 (18:00) on the same day.
    EXPECT_TRUE(COleDateTime(-1.25) < COleDateTime(-1.75));
    // The raw numbers differ by -0.5, which would give -12 hours.
    EXPECT_DOUBLE_EQ((COleDateTime(-1.75) - COleDateTime(-1.25)).GetTotalHours(), 12.0);
    // With a whole part of zero the sign has no meaning: both numbers are noon on 1899-12-30, so
    // equality must compare moments and not raw values.
    EXPECT_TRUE(COleDateTime(-0.5) == COleDateTime(0.5));

    // 2024 is a leap year, so nine of the thirty days reach 29 February and the other 21 end on 21
    // March.
    COleDateTime due = COleDateTime(2024, 2, 20, 0, 0, 0) + COleDateTimeSpan(30, 0, 0, 0);
    EXPECT_EQ(due.Format(VAR_DATEVALUEONLY), "2024-03-21");
    due -= COleDateTimeSpan(0, 0, 0, 1);
    EXPECT_EQ(Iso(due), "2024-03-20 23:59:59");
    due += COleDateTimeSpan(0, 0, 0, 1);
    // Taking off a second and adding it back can leave a tiny rounding error, which must not turn
    // 30 days into 29.
    EXPECT_EQ((due - COleDateTime(2024, 2, 20, 0, 0, 0)).GetDays(), 30);
    EXPECT_TRUE(COleDateTime(2024, 1, 1, 0, 0, 0) < COleDateTime(2024, 1, 1, 0, 0, 1));
    EXPECT_TRUE(COleDateTime(2024, 1, 1, 0, 0, 0) >= COleDateTime(2024, 1, 1, 0, 0, 0));

    // Leaving the valid years, or starting from a bad value, gives no date.
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(1.0)).GetStatus(),
              COleDateTime::invalid);
    // A bad operand on either side makes the result invalid, while a null one makes it null, for
    // sums and for differences.
    COleDateTime bad(2024, 2, 30, 0, 0, 0);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    COleDateTimeSpan badSpan(1.0);
    badSpan.SetStatus(COleDateTimeSpan::invalid);
    EXPECT_EQ((COleDateTime(2024, 1, 1, 0, 0, 0) + badSpan).GetStatus(), COleDateTime::invalid);
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ((none + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::null);
    EXPECT_EQ((none - COleDateTime(2024, 1, 1, 0, 0, 0)).GetStatus(), COleDateTimeSpan::null);
}

TEST_F(InTimeZone, MonthRangesStayOnTheirDaysAcrossDaylightSaving)
{
    // Summer time in Berlin began on 2024-03-31 and ended on 2021-10-31:
    // subtracting 86,400 seconds from the next month's first midnight misses.
    CTime naiveMarch = CTime(2024, 4, 1, 0, 0, 0) - CTimeSpan(86400);
    // 31 March has only 23 hours, so going back 24 overshoots into the 30th. The ASSERT also shows
    // that the zone rules are in force, without which the rest of the test would prove little.
    ASSERT_EQ(naiveMarch.Format("%Y-%m-%d %H:%M"), "2024-03-30 23:00");
    CTime naiveOctober = CTime(2021, 11, 1, 0, 0, 0) - CTimeSpan(86400);
    // 31 October has 25 hours, so going back 24 stops an hour after its midnight.
    ASSERT_EQ(naiveOctober.Format("%Y-%m-%d %H:%M"), "2021-10-31 01:00");

    struct Case
    {
        int y, mo;
        const char* last;
        // Hours that really pass between the two midnights, not clock hours.
        LONGLONG hoursOfLastDay;
    };
    const Case cases[] = {{2024, 3, "2024-03-31 00:00:00", 23},
                          {2021, 10, "2021-10-31 00:00:00", 25}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.last);
        // The calendar step works on day numbers, which know no zone; only the finished fields are
        // turned into a local midnight. Keeping that order is what puts the result on the right
        // day.
        COleDateTime last = LastDayOfMonth(c.y, c.mo);
        CTime lastMidnight(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0);
        EXPECT_EQ(lastMidnight.Format("%Y-%m-%d %H:%M:%S"), c.last);
        COleDateTime next = AddMonths(FirstDayOfMonth(c.y, c.mo), 1);
        CTime nextMidnight(next.GetYear(), next.GetMonth(), next.GetDay(), 0, 0, 0);
        EXPECT_EQ((nextMidnight - lastMidnight).GetTotalHours(), c.hoursOfLastDay);
        EXPECT_EQ(Iso(last), c.last);
    }
}

TEST_F(InTimeZone, CTimeReadsLocalTime)
{
    CTime t(2024, 7, 1, 12, 0, 0); // summer time, UTC+2
    // Noon at UTC+2 is 10:00 UTC; the winter date below is an hour closer, at 11:00 UTC.
    EXPECT_EQ(t.GetTime(), 1719828000);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 7);
    EXPECT_EQ(t.GetDay(), 1);
    EXPECT_EQ(t.GetHour(), 12);
    EXPECT_EQ(t.GetDayOfWeek(), 2);     // a Monday
    CTime winter(2024, 1, 1, 12, 0, 0); // UTC+1
    EXPECT_EQ(winter.GetTime(), 1704106800);

    SYSTEMTIME st = {};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 7);
    // SYSTEMTIME counts days from 0 for Sunday, so the same Monday is 1 here and 2 in
    // GetDayOfWeek.
    EXPECT_EQ(st.wDayOfWeek, 1);
    EXPECT_EQ(st.wHour, 12);
    EXPECT_EQ(CTime(st).GetTime(), t.GetTime());
    COleDateTime ole(st);
    EXPECT_EQ(Iso(ole), "2024-07-01 12:00:00");
    SYSTEMTIME back = {};
    ASSERT_TRUE(ole.GetAsSystemTime(back));
    EXPECT_EQ(back.wDayOfWeek, 1);
    EXPECT_EQ(back.wDay, 1);

    // A time_t converts through local time.
    EXPECT_EQ(Iso(COleDateTime(t.GetTime())), "2024-07-01 12:00:00");
    // The cast selects the time_t constructor, since a plain 0 would be a day number. Midnight UTC
    // is 01:00 in Berlin.
    EXPECT_EQ(Iso(COleDateTime(static_cast<time_t>(0))), "1970-01-01 01:00:00");
}

TEST_F(InTimeZone, CTimeFormatAndSpans)
{
    WithGermanTimeNames german;
    CTime t(2024, 3, 31, 1, 30, 0);
    EXPECT_EQ(t.Format("%a %d %b %Y %H:%M %Z"), "Sun 31 Mar 2024 01:30 CET");
    CTime later = t + CTimeSpan(0, 1, 0, 0); // the clock jumps from 02:00 to 03:00
    EXPECT_EQ(later.Format("%H:%M %Z"), "03:30 CEST");
    // The clock face moved by two hours, but a span counts elapsed seconds, so the difference is
    // 3600.
    EXPECT_EQ(later - t, CTimeSpan(3600));
    EXPECT_TRUE(t < later);

    CTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetSeconds(), 5);
    // 2 * 24 + 3 = 51; the remaining minutes and seconds are dropped, as this total is a whole
    // number.
    EXPECT_EQ(span.GetTotalHours(), 51);
    EXPECT_EQ(span.GetTotalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    // The span is a fixed number of seconds, so taking it off and adding it back restores the same
    // moment despite the zone change in between.
    later -= span;
    later += span;
    EXPECT_EQ(later - t, CTimeSpan(3600));
}

TEST(CurrentTime, AllClocksAgree)
{
    // The two time() calls enclose the clock reads, so each result must lie between them however
    // slowly the test runs.
    const time_t before = time(nullptr);
    CTime ct = CTime::GetCurrentTime();
    COleDateTime ole = COleDateTime::GetCurrentTime();
    SYSTEMTIME st = {};
    GetLocalTime(&st);
    const time_t after = time(nullptr);

    EXPECT_GE(ct.GetTime(), before);
    EXPECT_LE(ct.GetTime(), after);
    EXPECT_EQ(ole.GetStatus(), COleDateTime::valid);
    EXPECT_TRUE(COleDateTime(before) <= ole);
    EXPECT_TRUE(ole <= COleDateTime(after));
    EXPECT_LT(st.wMilliseconds, 1000);
    // SYSTEMTIME gets a second of slack on both sides, so a small difference between clock sources
    // does not fail the test.
    EXPECT_GE(CTime(st).GetTime(), before - 1);
    EXPECT_LE(CTime(st).GetTime(), after + 1);
}
