// The date picker: its value, keys by field, the check box and the
// drop-down calendar, as a user drives them.
#include "CommonControlTest.h"

#include "platform/win/gdi/SysColors.h"

#include <cstdlib>
#include <string>

class DatePicker : public CommonControlTest
{
protected:
    HWND MakePicker(DWORD style = DTS_SHOWNONE, int id = 301, int x = 10)
    {
        return Make(DATETIMEPICK_CLASS, "", WS_TABSTOP | style, x, 10, 180, 26, id);
    }
    static std::string Value(HWND h)
    {
        SYSTEMTIME st{};
        const LRESULT r = SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        return r == GDT_NONE ? "none" : r == GDT_VALID ? IsoOf(st) : "error";
    }
    static void Set(HWND h, const SYSTEMTIME& st)
    {
        SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    }
    static HWND Calendar(HWND h)
    {
        return reinterpret_cast<HWND>(SendMessage(h, DTM_GETMONTHCAL, 0, 0));
    }
    // The centre of a day's cell in the open calendar: seven columns from
    // Monday under a heading, a row of weekdays.
    static POINT CellOf(HWND cal, int row, int col)
    {
        RECT rc;
        GetClientRect(cal, &rc);
        const int cellW = (rc.right - 8) / 7;
        const int rows = 10; // heading, weekdays, six weeks, gap, today
        const int cellH = (rc.bottom - 8) / rows;
        return POINT{4 + col * cellW + cellW / 2, 4 + (row + 2) * cellH + cellH / 2 + 2};
    }
};

TEST_F(DatePicker, SettingKeepsTheTimeFitsTheDayAndSaysNothing)
{
    HWND h = MakePicker();
    struct Case
    {
        SYSTEMTIME in;
        BOOL ok;
        std::string want;
    } const cases[] = {
        {Date(2024, 3, 15), TRUE, "2024-03-15"},
        {Date(2023, 4, 31), TRUE, "2023-04-30"}, // no 31 April: the month's last day
        {Date(2024, 2, 30), TRUE, "2024-02-29"}, // a leap year
        {Date(2023, 2, 29), TRUE, "2023-02-28"},
        {Date(2023, 13, 1), FALSE, "2023-02-28"}, // refused, unchanged
        {Date(1600, 1, 1), FALSE, "2023-02-28"},
        {Date(2023, 1, 0), FALSE, "2023-02-28"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(IsoOf(c.in));
        EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&c.in)),
                  c.ok);
        EXPECT_EQ(Value(h), c.want);
    }
    SYSTEMTIME withTime = Date(2024, 5, 6);
    withTime.wHour = 13;
    withTime.wMinute = 45;
    Set(h, withTime);
    SYSTEMTIME back{};
    EXPECT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back)), GDT_VALID);
    EXPECT_EQ(back.wHour, 13);
    EXPECT_EQ(back.wMinute, 45);
    EXPECT_EQ(back.wDayOfWeek, 1); // a Monday
    EXPECT_TRUE(SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    EXPECT_EQ(Value(h), "none");
    EXPECT_EQ(Notes(), Log{});

    // Without DTS_SHOWNONE there is always a date.
    HWND plain = MakePicker(0, 302);
    EXPECT_FALSE(SendMessage(plain, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    EXPECT_NE(Value(plain), "none");
}

TEST_F(DatePicker, KeysEditFieldByField)
{
    HWND h = MakePicker();
    Set(h, Date(2024, 1, 31));
    SetFocus(h);
    Notes();
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_UP); // the day field: 31 wraps to 1
    Press(VK_LEFT);
    Press(VK_UP); // month 2; the day stays inside February
    Press(VK_LEFT);
    Press(VK_DOWN); // year
    EXPECT_EQ(Notes(),
              (Log{"DTN_DATETIMECHANGE 301 2024-01-01", "DTN_DATETIMECHANGE 301 2024-02-01",
                   "DTN_DATETIMECHANGE 301 2023-02-01"}));

    Set(h, Date(2024, 1, 31));
    Press(VK_RIGHT);
    Press(VK_END); // December
    Press(VK_UP);  // wraps to January
    EXPECT_EQ(Notes(),
              (Log{"DTN_DATETIMECHANGE 301 2024-12-31", "DTN_DATETIMECHANGE 301 2024-01-31"}));

    // Typing: four digits of a year, then the month ("3" cannot start a
    // two-digit month), then the day; "-" skips a field.
    Press(VK_LEFT);
    Type("2025");
    Type("3");
    Type("07");
    EXPECT_EQ(Value(h), "2025-03-07");
    Press(VK_LEFT);
    Press(VK_LEFT);
    Type("-");
    Type("11");
    EXPECT_EQ(Value(h), "2025-11-07");
    Type("9");  // day 9 after the month
    Type("99"); // no day 99: nothing changes
    EXPECT_EQ(Value(h), "2025-11-09");

    // A month digit that could start a longer number is taken at once:
    // "1" makes January, and leaving the field keeps it.
    Press(VK_LEFT);
    Notes();
    Type("1");
    EXPECT_EQ(Value(h), "2025-01-09");
    Press(VK_RIGHT);
    Type("2"); // the day field takes 2 at once
    EXPECT_EQ(Value(h), "2025-01-02");
    EXPECT_EQ(Notes(),
              (Log{"DTN_DATETIMECHANGE 301 2025-01-09", "DTN_DATETIMECHANGE 301 2025-01-02"}));
    Set(h, Date(2025, 11, 9));
    Notes();

    // Space toggles the box; editing without a date checks it again.
    Press(VK_SPACE);
    EXPECT_EQ(Value(h), "none");
    Press(VK_UP);
    EXPECT_EQ(Value(h), "2025-11-10");
    EXPECT_EQ(Notes(), (Log{"DTN_DATETIMECHANGE 301 none", "DTN_DATETIMECHANGE 301 2025-11-10"}));
}

// A date typed as the picker shows it, from the first field the picker
// stands on when it is entered: the separators after a year or a month the
// picker moved on from by itself are that move. A date the calendar does not
// have is refused with a beep: the picker goes back to the date the typing
// started from, never fits the day into the month or carries it into the
// next; what is typed after the refusal starts anew on the field refused.
TEST_F(DatePicker, ADateTypedAsItIsShownReadsBackAsTyped)
{
    HWND h = MakePicker();
    HWND other = MakePicker(DTS_SHOWNONE, 302, 200);
    struct Case
    {
        const char* typed;
        std::string want;
        int beeps;
    } const cases[] = {
        {"2026-11-20", "2026-11-20", 0},
        {"2026/02/28", "2026-02-28", 0},
        {"2024-02-29", "2024-02-29", 0}, // a leap day
        {"2026-3-7", "2026-03-07", 0},   // one-digit month and day
        {"2026-1-5", "2026-01-05", 0},   // "1" could start 10 to 12
        {"2027-12-31", "2027-12-31", 0},
        {"2026-02-30", "2026-06-15", 1}, // no 30 February: the date stays
        {"2026-04-31", "2026-06-15", 1},
        {"2025-02-29", "2026-06-15", 1},
        {"2026-11-00", "2026-06-15", 1},
        {"2026-13-01", "2026-06-01", 1}, // no month 13: then the day 1
        {"2026-00-10", "2026-06-10", 1},
        {"1500-11-20", "2026-11-20", 1}, // before the calendar's years
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Set(h, Date(2026, 6, 15));
        SetFocus(other); // entered anew, as Tab or a click into it does
        SetFocus(h);
        const int beeps = m_host.BeepCount();
        Type(c.typed);
        EXPECT_EQ(Value(h), c.want);
        EXPECT_EQ(m_host.BeepCount() - beeps, c.beeps);
    }
}

// A date typed in full as it is shown reads back as typed whichever field
// the caret stood on (four year digits start the date over); a month or a
// day typed alone changes that field only.
TEST_F(DatePicker, ADateTypedInFullReadsBackAsTypedFromAnyField)
{
    HWND h = MakePicker();
    HWND other = MakePicker(DTS_SHOWNONE, 302, 200);
    struct Case
    {
        int rights; // fields moved right from the year before typing
        const char* typed;
        std::string want;
    } const cases[] = {
        {1, "2026-11-20", "2026-11-20"}, {2, "2026-11-20", "2026-11-20"},
        {0, "2026-11-20", "2026-11-20"}, {1, "2027/01/31", "2027-01-31"},
        {2, "2024-02-29", "2024-02-29"}, {2, "2026-3-7", "2026-03-07"},
        {1, "11", "2026-11-05"},         {2, "20", "2026-12-20"},
        {1, "1120", "2026-11-20"},       {1, "3-9", "2026-03-09"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rights) + " " + c.typed);
        Set(h, Date(2026, 12, 5));
        SetFocus(other);
        SetFocus(h);
        for (int n = 0; n < c.rights; ++n)
            Press(VK_RIGHT);
        const int beeps = m_host.BeepCount();
        Type(c.typed);
        EXPECT_EQ(Value(h), c.want);
        EXPECT_EQ(m_host.BeepCount(), beeps);
    }
}

TEST_F(DatePicker, TheCheckBoxByMouse)
{
    HWND h = MakePicker();
    Set(h, Date(2024, 6, 1));
    ClickAt(h, 4 + GetThemeMetric(FAB_METRIC_CHECKSIZE) / 2, 13);
    EXPECT_EQ(Value(h), "none");
    ClickAt(h, 4 + GetThemeMetric(FAB_METRIC_CHECKSIZE) / 2, 13);
    EXPECT_EQ(Value(h), "2024-06-01");
    EXPECT_EQ(Notes(), (Log{"DTN_DATETIMECHANGE 301 none", "DTN_DATETIMECHANGE 301 2024-06-01"}));
    EXPECT_EQ(GetFocus(), h);
}

TEST_F(DatePicker, TheCalendarByKeys)
{
    HWND h = MakePicker();
    Set(h, Date(2024, 1, 30));
    SetFocus(h);
    Notes();
    Press(VK_F4);
    HWND cal = Calendar(h);
    ASSERT_TRUE(cal);
    EXPECT_TRUE(IsWindowVisible(cal));
    EXPECT_EQ(GetFocus(), h);
    Press(VK_RIGHT);
    Press(VK_RIGHT);         // 1 February
    Press(VK_NEXT);          // 1 March
    Press(VK_NEXT, ModCtrl); // 1 March 2025
    Press(VK_UP);            // a week back
    Press(VK_RETURN);
    EXPECT_EQ(Calendar(h), nullptr);
    EXPECT_FALSE(IsWindow(cal));
    EXPECT_EQ(Value(h), "2025-02-22");
    EXPECT_EQ(Notes(),
              (Log{"DTN_DROPDOWN 301", "DTN_DATETIMECHANGE 301 2025-02-22", "DTN_CLOSEUP 301"}));

    // Alt+Down opens, Escape closes without a change; Alt+Up takes the date.
    Press(VK_DOWN, ModAlt);
    ASSERT_TRUE(Calendar(h));
    Press(VK_END);
    Press(VK_ESCAPE);
    EXPECT_EQ(Value(h), "2025-02-22");
    Press(VK_DOWN, ModAlt);
    Press(VK_END);
    Press(VK_UP, ModAlt);
    EXPECT_EQ(Value(h), "2025-02-28");
    EXPECT_EQ(Notes(), (Log{"DTN_DROPDOWN 301", "DTN_CLOSEUP 301", "DTN_DROPDOWN 301",
                            "DTN_DATETIMECHANGE 301 2025-02-28", "DTN_CLOSEUP 301"}));

    // Taking the date it already has changes nothing.
    Press(VK_F4);
    Press(VK_F4);
    EXPECT_EQ(Notes(), (Log{"DTN_DROPDOWN 301", "DTN_CLOSEUP 301"}));
}

TEST_F(DatePicker, TheCalendarByMouse)
{
    HWND h = MakePicker(DTS_SHOWNONE | DTS_RIGHTALIGN, 301, 300);
    SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    RECT pr;
    GetClientRect(h, &pr);
    ClickAt(h, pr.right - 5, 13); // the drop button
    HWND cal = Calendar(h);
    ASSERT_TRUE(cal);
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetWindowRect(cal, &cr);
    EXPECT_EQ(cr.top, wr.bottom);
    EXPECT_LE(std::abs(cr.right - wr.right), 2); // DTS_RIGHTALIGN

    // Its today, then the next month's arrow and a day of the second week.
    const SYSTEMTIME today = Date(2026, 12, 13);
    SendMessage(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&today));
    RECT client;
    GetClientRect(cal, &client);
    const int cellW = (client.right - 8) / 7;
    ClickAt(cal, 4 + 5 * cellW + cellW / 2, 10); // ›: January 2027
    ASSERT_TRUE(IsWindow(cal));
    const POINT day = CellOf(cal, 1, 2); // the week after the one of 1 January, Wednesday
    ClickAt(cal, day.x, day.y);
    EXPECT_FALSE(IsWindow(cal));
    EXPECT_EQ(Value(h), "2027-01-06");
    EXPECT_EQ(Notes(),
              (Log{"DTN_DROPDOWN 301", "DTN_DATETIMECHANGE 301 2027-01-06", "DTN_CLOSEUP 301"}));

    // « steps a year back; the today line takes today.
    ClickAt(h, pr.right - 5, 13);
    cal = Calendar(h);
    ASSERT_TRUE(cal);
    SendMessage(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    ClickAt(cal, 4 + cellW / 2, 10);
    SYSTEMTIME marked{};
    SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&marked));
    EXPECT_EQ(IsoOf(marked), "2027-01-06"); // the view moved, the mark did not
    GetClientRect(cal, &client);
    ClickAt(cal, client.right / 2, client.bottom - 10);
    EXPECT_EQ(Value(h), "2026-12-13");

    // A click outside closes it without a change.
    ClickAt(h, pr.right - 5, 13);
    ASSERT_TRUE(Calendar(h));
    Notes();
    ClickAt(m_parent, 400, 400);
    EXPECT_EQ(Calendar(h), nullptr);
    EXPECT_EQ(Value(h), "2026-12-13");
    EXPECT_EQ(Notes(), (Log{"DTN_CLOSEUP 301"}));
}

TEST_F(DatePicker, TheObjectReadsAndSetsDates)
{
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(10, 10, 190, 36),
                              CWnd::FromHandle(m_parent), 310));
    COleDateTime value(2024, 2, 29, 0, 0, 0);
    EXPECT_TRUE(picker.SetTime(value));
    COleDateTime back;
    EXPECT_TRUE(picker.GetTime(back));
    EXPECT_EQ(back.Format(VAR_DATEVALUEONLY), "2024-02-29");
    COleDateTime nothing;
    nothing.SetStatus(COleDateTime::null);
    picker.SetTime(nothing);
    EXPECT_TRUE(picker.GetTime(back));
    EXPECT_EQ(back.GetStatus(), COleDateTime::null);
    SYSTEMTIME st = Date(2023, 4, 31);
    EXPECT_TRUE(picker.SetTime(&st));
    EXPECT_EQ(picker.GetTime(&st), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(IsoOf(st), "2023-04-30");
    EXPECT_TRUE(picker.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));
    EXPECT_EQ(picker.GetTime(&st), static_cast<DWORD>(GDT_NONE));
}
