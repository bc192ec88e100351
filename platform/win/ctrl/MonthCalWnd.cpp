// The "SysMonthCal32" window procedure: the month calendar the date picker
// drops down. It holds the shown month, the marked day and today; it takes
// the mouse while open so that a click outside closes it.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/DateTimeInternal.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>

namespace ctrl
{

// Does the calendar's date arithmetic on a plain day count, then draws a month grid and turns
// clicks and keys into a chosen date. Paint and Click both derive their rectangles from LayoutOf
// and their days from FirstCell, so what is drawn is what is hit. The shown month and the marked
// day are separate: StepView moves only the view, while Show moves both. A take or a cancel ends
// in Finish, which reports once to the owner window. CreateMonthCalPopup builds the window, then
// sends the font and the marked date.
long long DayNumber(int year, int month, int day)
{
    // Days from 1970-01-01 in the proleptic Gregorian calendar.
    const int y = month <= 2 ? year - 1 : year;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // The year is counted from March, which puts the leap day last. March gives 0 and April (153 +
    // 2) / 5 = 31, the days before each month.
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the count from 0000-03-01 to 1970-01-01. For 1970-01-01, y is 1969, era 4, yoe
    // 369, doy 306 and doe 135080, and the result is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber. It writes only the date fields and the weekday, so a time of day
// already in st survives.
void DateOfDayNumber(long long n, SYSTEMTIME& st)
{
    n += 719468;
    const long long era = (n >= 0 ? n : n - 146096) / 146097;
    const long long doe = n - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, doe 146096, the terms
    // give 145999 / 365 = 399; without the last one it would be 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February, which belong to the next
    // calendar year; the year line adds that 1.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(year, month, day));
}

int DayOfWeek(int year, int month, int day)
{
    const long long n = DayNumber(year, month, day); // 1970-01-01 was a Thursday
    // 0 is Sunday. The added 7 keeps the sum positive before 1970: n = -1 gives (-1 + 7 + 4) % 7 =
    // 3, a Wednesday.
    return static_cast<int>(((n % 7) + 7 + 4) % 7);
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// The month is tested before DaysInMonth is asked about it. AddMonths clamps to the same years,
// 1601 to 9999, so the two ranges must change together.
bool IsValidDate(const SYSTEMTIME& st)
{
    return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 &&
           st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth);
}

// Counts in whole months and stops at the ends of the range: a year back from May 1601 gives
// January 1601. The day is cut to the new month's length, so 2024-01-31 plus 1 gives 2024-02-29,
// and stepping back then gives the 29th, not the 31st.
void AddMonths(SYSTEMTIME& st, int months)
{
    int index = st.wYear * 12 + (st.wMonth - 1) + months;
    index = std::clamp(index, 1601 * 12, 9999 * 12 + 11);
    st.wYear = static_cast<WORD>(index / 12);
    st.wMonth = static_cast<WORD>(index % 12 + 1);
    st.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysInMonth(st.wYear, st.wMonth)));
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
}

UINT MonthCalDoneMessage()
{
    // The system gives the same number for the same string, so sender and receiver agree by both
    // calling this function.
    static const UINT message = RegisterWindowMessage("FabrikonMonthCalDone");
    return message;
}

} // namespace ctrl

namespace
{

using namespace ctrl;

// Weeks start on Monday, as in ISO dates.
const char* const kWeekdays[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

struct CalState
{
    HWND owner = nullptr;
    HFONT font = nullptr;
    SYSTEMTIME marked{};
    SYSTEMTIME today{};
    int year = 2000; // the month shown
    int month = 1;
    // Set by Finish and not cleared again: one window reports one result.
    bool done = false;
};

struct CalLayout
{
    int cellW = 0;
    int cellH = 0;
    RECT prevYear{}, prevMonth{}, title{}, nextMonth{}, nextYear{};
    RECT weekdays{};
    RECT grid{};
    RECT today{};
};

CalLayout LayoutOf(HFONT font)
{
    const FontMetrics fm = MetricsOf(FontOrDefault(font));
    CalLayout l;
    l.cellW = std::max(fm.aveWidth * 2, fm.height) + 12;
    l.cellH = fm.height + 6;
    const int margin = 4;
    const int width = 7 * l.cellW;
    const int headerH = fm.height + 10;
    int y = margin;
    l.prevYear = RECT{margin, y, margin + l.cellW, y + headerH};
    l.prevMonth = RECT{margin + l.cellW, y, margin + 2 * l.cellW, y + headerH};
    l.title = RECT{margin + 2 * l.cellW, y, margin + width - 2 * l.cellW, y + headerH};
    l.nextMonth = RECT{margin + width - 2 * l.cellW, y, margin + width - l.cellW, y + headerH};
    l.nextYear = RECT{margin + width - l.cellW, y, margin + width, y + headerH};
    y += headerH;
    l.weekdays = RECT{margin, y, margin + width, y + l.cellH};
    y += l.cellH;
    // Six rows are needed: a 31-day month starting on Sunday has 6 days before it and fills 37
    // cells, more than five rows hold.
    l.grid = RECT{margin, y, margin + width, y + 6 * l.cellH};
    y += 6 * l.cellH + 2;
    l.today = RECT{margin, y, margin + width, y + l.cellH};
    return l;
}

SIZE CalendarSize(HFONT font)
{
    const CalLayout l = LayoutOf(font);
    return SIZE{l.grid.right + 4, l.today.bottom + 4};
}

// The day in the grid's first cell: the Monday on or before the 1st.
long long FirstCell(const CalState& s)
{
    const int dow = DayOfWeek(s.year, s.month, 1); // 0 = Sunday
    // Steps back 0 days from a Monday and 6 from a Sunday. September 2024 starts on a Sunday, so
    // its first cell is August 26.
    return DayNumber(s.year, s.month, 1) - ((dow + 6) % 7);
}

RECT CellRect(const CalLayout& l, int index)
{
    const int col = index % 7, row = index / 7;
    return RECT{l.grid.left + col * l.cellW, l.grid.top + row * l.cellH,
                l.grid.left + (col + 1) * l.cellW, l.grid.top + (row + 1) * l.cellH};
}

CString IsoDate(const SYSTEMTIME& st)
{
    CString text;
    text.Format("%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
}

// DT_NOPREFIX keeps an ampersand in the text from becoming an underline. The rectangle is a copy
// because DrawText takes a writable one.
void DrawTextIn(HDC hdc, const CString& text, RECT rc, UINT format = DT_CENTER)
{
    ::DrawText(hdc, text, text.GetLength(), &rc, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void Paint(HWND h, const CalState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(h, &client);
    // Covers the whole client area, since WM_ERASEBKGND is answered without erasing.
    FillSolid(hdc, client, GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    const CalLayout l = LayoutOf(s.font);

    RECT header{l.prevYear.left, l.prevYear.top, l.nextYear.right, l.prevYear.bottom};
    FillSolid(hdc, header, GetSysColor(COLOR_BTNFACE));
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawTextIn(hdc, "\xC2\xAB", l.prevYear);      // «
    DrawTextIn(hdc, "\xE2\x80\xB9", l.prevMonth); // ‹
    DrawTextIn(hdc, "\xE2\x80\xBA", l.nextMonth); // ›
    DrawTextIn(hdc, "\xC2\xBB", l.nextYear);      // »
    CString title;
    title.Format("%04d-%02d", s.year, s.month);
    DrawTextIn(hdc, title, l.title);

    SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    for (int i = 0; i < 7; ++i)
    {
        RECT rc = CellRect(l, i);
        // Reuses the first grid row's cells, moved up to the weekday line so that the headings
        // stay over their columns.
        OffsetRect(&rc, 0, l.weekdays.top - l.grid.top);
        DrawTextIn(hdc, AfxTranslateFrameworkText(kWeekdays[i]), rc);
    }

    const long long first = FirstCell(s);
    for (int i = 0; i < 42; ++i)
    {
        SYSTEMTIME day{};
        DateOfDayNumber(first + i, day);
        RECT rc = CellRect(l, i);
        const bool marked = SameDay(day, s.marked);
        const bool inMonth = day.wMonth == s.month;
        // The mark wins over today's frame when both fall on the same day.
        if (marked)
            FillSolid(hdc, rc, GetSysColor(COLOR_HIGHLIGHT));
        else if (SameDay(day, s.today))
            FrameSolid(hdc, rc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, marked    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                          : inMonth ? GetSysColor(COLOR_WINDOWTEXT)
                                    : GetSysColor(COLOR_GRAYTEXT));
        CString number;
        number.Format("%d", day.wDay);
        DrawTextIn(hdc, number, rc);
    }

    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    const CString today = AfxTranslateFrameworkText("Today:") + " " + IsoDate(s.today);
    DrawTextIn(hdc, today, l.today);
    // The font must not stay selected in the device context, as it belongs to someone else.
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

// Also brings the view back to the marked day's month after the arrows have moved it away.
void Show(HWND h, CalState& s, const SYSTEMTIME& marked)
{
    s.marked = marked;
    s.year = marked.wYear;
    s.month = marked.wMonth;
    InvalidateRect(h, nullptr, FALSE);
}

void MoveMarked(HWND h, CalState& s, long long days)
{
    SYSTEMTIME next = s.marked;
    DateOfDayNumber(DayNumber(s.marked.wYear, s.marked.wMonth, s.marked.wDay) + days, next);
    // A step past either end of the range leaves the mark where it is, unlike a step by months,
    // which stops at the limit.
    if (IsValidDate(next)) Show(h, s, next);
}

void MoveMarkedByMonths(HWND h, CalState& s, int months)
{
    SYSTEMTIME next = s.marked;
    AddMonths(next, months);
    Show(h, s, next);
}

// Tells the picker; the calendar may be gone when this returns.
void Finish(CalState& s, bool taken, const SYSTEMTIME& date)
{
    if (s.done) return;
    // Set before sending, because the owner may release the mouse or close the window while
    // handling the message, and the resulting WM_CAPTURECHANGED would come back here as a cancel.
    s.done = true;
    // The date passed in may be a reference into the state, which can go away during the call. The
    // receiver gets a pointer to this local, valid only until SendMessage returns.
    SYSTEMTIME st = date;
    SendMessage(s.owner, MonthCalDoneMessage(), taken ? TRUE : FALSE,
                reinterpret_cast<LPARAM>(&st));
}

void StepView(HWND h, CalState& s, int months)
{
    SYSTEMTIME first{};
    first.wYear = static_cast<WORD>(s.year);
    first.wMonth = static_cast<WORD>(s.month);
    // Day 1 exists in every month, so only the year and month matter here. The marked day stays,
    // and Return still takes it even when it is out of view.
    first.wDay = 1;
    AddMonths(first, months);
    s.year = first.wYear;
    s.month = first.wMonth;
    InvalidateRect(h, nullptr, FALSE);
}

void Click(HWND h, CalState& s, POINT pt)
{
    RECT client;
    GetClientRect(h, &client);
    // With the mouse captured, presses outside the window arrive here too, with coordinates beyond
    // the client area or negative.
    if (!PtInRect(&client, pt))
    {
        Finish(s, false, s.marked);
        return;
    }
    const CalLayout l = LayoutOf(s.font);
    if (PtInRect(&l.prevYear, pt)) return StepView(h, s, -12);
    if (PtInRect(&l.prevMonth, pt)) return StepView(h, s, -1);
    if (PtInRect(&l.nextMonth, pt)) return StepView(h, s, 1);
    if (PtInRect(&l.nextYear, pt)) return StepView(h, s, 12);
    if (PtInRect(&l.today, pt)) return Finish(s, true, s.today);
    if (!PtInRect(&l.grid, pt)) return;
    // The divisions must come before the multiplication by 7. With 28 by 22 cells and the grid at
    // (4, 52), the point (70, 80) gives row 1, column 2, index 9. The grid test above keeps the
    // index within 0 to 41.
    const int index = (pt.y - l.grid.top) / l.cellH * 7 + (pt.x - l.grid.left) / l.cellW;
    SYSTEMTIME day{};
    DateOfDayNumber(FirstCell(s) + index, day);
    // Grey days of the neighbouring months can be taken as well, but not those of year 10000 shown
    // after December 9999.
    if (IsValidDate(day)) Finish(s, true, day);
}

void Key(HWND h, CalState& s, UINT vk, bool alt)
{
    const bool ctrlDown = GetKeyState(VK_CONTROL) < 0;
    // With Alt held, only Up acts, taking the marked day. Other keys are swallowed, so Alt+F4 does
    // not reach the F4 case below.
    if (alt)
    {
        if (vk == VK_UP) Finish(s, true, s.marked);
        return;
    }
    switch (vk)
    {
    case VK_LEFT:
        return MoveMarked(h, s, -1);
    case VK_RIGHT:
        return MoveMarked(h, s, 1);
    case VK_UP:
        return MoveMarked(h, s, -7);
    case VK_DOWN:
        return MoveMarked(h, s, 7);
    case VK_PRIOR:
        return MoveMarkedByMonths(h, s, ctrlDown ? -12 : -1);
    case VK_NEXT:
        return MoveMarkedByMonths(h, s, ctrlDown ? 12 : 1);
    case VK_HOME:
        // From the 17th this moves by 1 - 17 = -16 days, to the 1st.
        return MoveMarked(h, s, 1 - s.marked.wDay);
    case VK_END:
        return MoveMarked(h, s, DaysInMonth(s.marked.wYear, s.marked.wMonth) - s.marked.wDay);
    case VK_RETURN:
    case VK_F4:
        return Finish(s, true, s.marked);
    case VK_ESCAPE:
        return Finish(s, false, s.marked);
    default:
        return;
    }
}

// target is the marked day or today, both inside s. A null or invalid date changes nothing and
// gives FALSE. The weekday is worked out anew, whatever the caller put there.
LRESULT SetDate(HWND h, SYSTEMTIME& target, LPARAM lParam, bool show, CalState& s)
{
    const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
    if (!st || !IsValidDate(*st)) return FALSE;
    target = *st;
    target.wDayOfWeek = static_cast<WORD>(DayOfWeek(st->wYear, st->wMonth, st->wDay));
    if (show) Show(h, s, target);
    InvalidateRect(h, nullptr, FALSE);
    return TRUE;
}

LRESULT Handle(HWND h, CalState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // The click is still delivered, but activation stays with the window that has it.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses comes as this message; without
    // the case, fast clicks on an arrow would lose steps.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        Click(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CANCELMODE:
        Finish(s, false, s.marked);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; losing it to another window, or to none,
        // cancels.
        if (reinterpret_cast<HWND>(lParam) != h) Finish(s, false, s.marked);
        return 0;
    case WM_KEYDOWN:
        Key(h, s, static_cast<UINT>(wParam), false);
        return 0;
    case WM_SYSKEYDOWN:
        Key(h, s, static_cast<UINT>(wParam), true);
        return 0;
    case MCM_GETCURSEL:
        if (lParam) *reinterpret_cast<SYSTEMTIME*>(lParam) = s.marked;
        return TRUE;
    case MCM_SETCURSEL:
        return SetDate(h, s.marked, lParam, true, s);
    case MCM_GETTODAY:
        if (lParam) *reinterpret_cast<SYSTEMTIME*>(lParam) = s.today;
        return TRUE;
    case MCM_SETTODAY:
        return SetDate(h, s.today, lParam, false, s);
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

CalState* MakeState(HWND, const CREATESTRUCT* cs)
{
    auto* s = new CalState;
    s->owner = cs ? cs->hwndParent : nullptr;
    GetLocalTime(&s->today);
    s->marked = s->today;
    s->year = s->today.wYear;
    s->month = s->today.wMonth;
    return s;
}

LRESULT CALLBACK MonthCalWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<CalState>(hWnd, msg, wParam, lParam, MakeState, Handle);
}

} // namespace

namespace ctrl
{

void RegisterMonthCalClass()
{
    RegisterControlClass(MONTHCAL_CLASS, MonthCalWndProc, CS_DBLCLKS);
}

// Returns the calendar hidden, as WS_VISIBLE is not given, or null when creation fails. The added
// 2 pixels in each direction hold the border.
HWND CreateMonthCalPopup(HWND picker, const SYSTEMTIME& marked, HFONT font)
{
    RegisterMonthCalClass();
    const SIZE size = CalendarSize(font);
    RECT pr;
    GetWindowRect(picker, &pr);
    const SIZE screen = GetScreenSize();
    int x = (GetWindowLong(picker, GWL_STYLE) & DTS_RIGHTALIGN) ? pr.right - size.cx - 2 : pr.left;
    int y = pr.bottom;
    // Goes above the picker only if it fits there. With a height of 212, a 768-pixel screen and a
    // picker from 600 to 624, 838 is too low, so y becomes 386.
    if (y + size.cy + 2 > screen.cy && pr.top - size.cy - 2 >= 0) y = pr.top - size.cy - 2;
    // The inner max keeps the upper bound from dropping below 0 on a narrow screen, which
    // std::clamp does not allow.
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.cx - size.cx - 2));
    HWND cal = CreateWindowEx(WS_EX_TOPMOST, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, x, y,
                              size.cx + 2, size.cy + 2, picker, nullptr, nullptr, nullptr);
    if (!cal) return nullptr;
    SendMessage(cal, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // An invalid date is refused, and the calendar then opens on today, as MakeState set it.
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&marked));
    return cal;
}

} // namespace ctrl
