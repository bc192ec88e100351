// The "SysDateTimePick32" window procedure: the date and its fields, the
// check box, keys, the drop button and the calendar it opens.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/DateTimeInternal.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <string>

namespace
{

using namespace ctrl;

enum Field
{
    Year,
    Month,
    Day
};

struct PickerState
{
    SYSTEMTIME date{};
    bool none = false; // DTS_SHOWNONE with the box cleared
    int field = Year;
    std::string typed; // digits typed into the field so far
    // While a date is typed (from its first digit until a key or click that
    // is not typing): the date it started from, to go back to when the
    // typing makes no date.
    bool typing = false;
    SYSTEMTIME typedFrom{};
    bool typedFromNone = false;
    // The field was filled and moved on by itself: the separator the user
    // types next is that move, not another.
    bool movedOn = false;
    // The digits typed one after another since the last separator, the
    // field the first of them went into and the date before it: four of
    // them begun on the month or the day are a year, which starts the date
    // over (a date typed as it is shown, wherever the caret stood).
    std::string run;
    int runField = Year;
    SYSTEMTIME runFrom{};
    HWND calendar = nullptr;
    bool closing = false;
    HFONT font = nullptr;
};

struct PickerLayout
{
    RECT check{}; // empty without DTS_SHOWNONE
    RECT fields[3]{};
    RECT button{};
};

DWORD StyleOf(HWND h)
{
    return WindowStyle(h);
}

PickerLayout LayoutOf(HWND h, const PickerState& s)
{
    PickerLayout l;
    RECT rc;
    GetClientRect(h, &rc);
    const int pad = GetThemeMetric(FAB_METRIC_PADDING) + 2;
    int x = rc.left + pad;
    if (StyleOf(h) & DTS_SHOWNONE)
    {
        const int side = GetThemeMetric(FAB_METRIC_CHECKSIZE);
        const int top = (rc.top + rc.bottom - side) / 2;
        l.check = RECT{x, top, x + side, top + side};
        x += side + GetThemeMetric(FAB_METRIC_CHECKGAP);
    }
    const int buttonW = GetSystemMetrics(SM_CXVSCROLL);
    l.button = RECT{std::max<int>(x, rc.right - buttonW), rc.top, rc.right, rc.bottom};
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, FontOrDefault(s.font));
    SIZE digit{}, dash{};
    GetTextExtentPoint32(hdc, "0", 1, &digit);
    GetTextExtentPoint32(hdc, "-", 1, &dash);
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    const int widths[3] = {digit.cx * 4 + 2, digit.cx * 2 + 2, digit.cx * 2 + 2};
    for (int f = Year; f <= Day; ++f)
    {
        l.fields[f] = RECT{x, rc.top + 2, x + widths[f], rc.bottom - 2};
        x += widths[f] + dash.cx;
    }
    return l;
}

void Notify(HWND h, UINT code, const NMHDR* extra = nullptr)
{
    HWND parent = GetParent(h);
    if (!parent) return;
    NMHDR hdr{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), code};
    SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(extra ? extra : &hdr));
}

void NotifyChange(HWND h, const PickerState& s)
{
    NMDATETIMECHANGE nm{};
    nm.nmhdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), DTN_DATETIMECHANGE};
    nm.dwFlags = s.none ? GDT_NONE : GDT_VALID;
    if (!s.none) nm.st = s.date;
    Notify(h, DTN_DATETIMECHANGE, &nm.nmhdr);
}

void Redraw(HWND h)
{
    InvalidateRect(h, nullptr, FALSE);
}

// A date the user made: kept (its day fitted to the month), the box
// checked, the parent told when anything changed.
void UserSets(HWND h, PickerState& s, SYSTEMTIME date)
{
    date.wDay = static_cast<WORD>(std::min<int>(date.wDay, DaysInMonth(date.wYear, date.wMonth)));
    date.wDayOfWeek = static_cast<WORD>(DayOfWeek(date.wYear, date.wMonth, date.wDay));
    const bool changed = s.none || !SameDay(date, s.date);
    s.date = date;
    s.none = false;
    Redraw(h);
    if (changed) NotifyChange(h, s);
}

// Any key or click that is not typing ends the date being typed.
void StopTyping(PickerState& s)
{
    s.typed.clear();
    s.typing = false;
    s.movedOn = false;
    s.run.clear();
}

void ToggleNone(HWND h, PickerState& s)
{
    if (!(StyleOf(h) & DTS_SHOWNONE)) return;
    s.none = !s.none;
    StopTyping(s);
    Redraw(h);
    NotifyChange(h, s);
}

int FieldValue(const SYSTEMTIME& d, int field)
{
    return field == Year ? d.wYear : field == Month ? d.wMonth : d.wDay;
}

void SetField(SYSTEMTIME& d, int field, int value)
{
    if (field == Year)
        d.wYear = static_cast<WORD>(value);
    else if (field == Month)
        d.wMonth = static_cast<WORD>(value);
    else
        d.wDay = static_cast<WORD>(value);
}

void FieldRange(const SYSTEMTIME& d, int field, int& lo, int& hi)
{
    lo = field == Year ? 1601 : 1;
    hi = field == Year ? 9999 : field == Month ? 12 : DaysInMonth(d.wYear, d.wMonth);
}

void StepField(HWND h, PickerState& s, int delta)
{
    int lo = 0, hi = 0;
    FieldRange(s.date, s.field, lo, hi);
    int v = FieldValue(s.date, s.field) + delta;
    if (v > hi) v = lo;
    if (v < lo) v = hi;
    SYSTEMTIME d = s.date;
    SetField(d, s.field, v);
    UserSets(h, s, d);
}

void EdgeField(HWND h, PickerState& s, bool last)
{
    int lo = 0, hi = 0;
    FieldRange(s.date, s.field, lo, hi);
    SYSTEMTIME d = s.date;
    SetField(d, s.field, last ? hi : lo);
    UserSets(h, s, d);
}

void ChooseField(HWND h, PickerState& s, int field)
{
    s.typed.clear();
    s.movedOn = false;
    s.field = std::clamp(field, static_cast<int>(Year), static_cast<int>(Day));
    Redraw(h);
}

// A number the field cannot hold makes no date: the picker goes back to the
// date the typing started from, stays on the field, and the user hears the
// refusal. Digits typed next start another date.
void RefuseTyped(HWND h, PickerState& s)
{
    const bool wasNone = s.typedFromNone;
    const SYSTEMTIME from = s.typedFrom;
    StopTyping(s);
    if (wasNone && !s.none)
    {
        s.date = from;
        s.none = true;
        NotifyChange(h, s);
    }
    else if (!wasNone)
        UserSets(h, s, from);
    Redraw(h);
    MessageBeep(0xFFFFFFFF);
}

// A digit typed into the current field: the field takes the number once it
// is complete (four digits of a year; two of a month or day, or one that
// cannot start a longer number) and the next field is chosen. A month or
// day digit that may still start a longer number is taken at once too, so
// that "1" then Tab makes January, and a second digit replaces it ("1",
// "2": December). A day the month does not have ("30" in February) is
// refused, never fitted into the month or carried into the next.
// A month and a day typed without a separator ("1120") never read as a
// year of the calendar (1601 on): months begin with 0 or 1.
bool RestartWithYear(HWND h, PickerState& s)
{
    if (s.runField == Year || s.run.size() != 4) return false;
    const int year = std::stoi(s.run);
    if (year < 1601 || year > 9999) return false;
    // What the run's digits did to the month and the day is undone; the
    // date goes on from its month.
    SYSTEMTIME d = s.runFrom;
    d.wYear = static_cast<WORD>(year);
    UserSets(h, s, d);
    ChooseField(h, s, Month);
    s.movedOn = true;
    return true;
}

void TypeDigit(HWND h, PickerState& s, int digit)
{
    s.movedOn = false;
    if (!s.typing)
    {
        s.typing = true;
        s.typedFrom = s.date;
        s.typedFromNone = s.none;
    }
    if (s.run.empty())
    {
        s.runField = s.field;
        s.runFrom = s.date;
    }
    s.run.push_back(static_cast<char>('0' + digit));
    if (RestartWithYear(h, s)) return;
    s.typed.push_back(static_cast<char>('0' + digit));
    const int value = std::stoi(s.typed);
    int lo = 0, hi = 0;
    FieldRange(s.date, s.field, lo, hi);
    // A day's digits are read as a day of any month ("3" may start 30 in
    // February too); the day is held to the month once it is complete.
    const int widest = s.field == Day ? 31 : hi;
    const size_t full = s.field == Year ? 4 : 2;
    const bool complete = s.typed.size() >= full || value * 10 > widest;
    if (!complete)
    {
        if (s.field != Year && value >= lo && value <= hi)
        {
            SYSTEMTIME d = s.date;
            SetField(d, s.field, value);
            UserSets(h, s, d);
            return;
        }
        Redraw(h);
        return;
    }
    if (value < lo || value > hi) return RefuseTyped(h, s);
    s.typed.clear();
    SYSTEMTIME d = s.date;
    SetField(d, s.field, value);
    const int field = s.field;
    UserSets(h, s, d);
    if (field < Day)
    {
        ChooseField(h, s, field + 1);
        s.movedOn = true;
    }
}

// A separator moves to the next field, unless the field just filled has
// moved there already: "2026-11-20" typed as it is shown fills the three
// fields in turn.
void TypeSeparator(HWND h, PickerState& s)
{
    s.run.clear();
    if (s.movedOn)
    {
        s.movedOn = false;
        return;
    }
    ChooseField(h, s, s.field + 1);
}

void CloseCalendar(HWND h, PickerState& s)
{
    if (!s.calendar || s.closing) return;
    s.closing = true;
    HWND cal = s.calendar;
    s.calendar = nullptr;
    if (GetCapture() == cal) ReleaseCapture();
    DestroyWindow(cal);
    s.closing = false;
    Redraw(h);
    Notify(h, DTN_CLOSEUP);
}

void OpenCalendar(HWND h, PickerState& s)
{
    if (s.calendar) return;
    if (GetFocus() != h) SetFocus(h);
    StopTyping(s);
    SYSTEMTIME marked = s.date;
    if (s.none) GetLocalTime(&marked);
    s.calendar = CreateMonthCalPopup(h, marked, s.font);
    if (!s.calendar) return;
    Notify(h, DTN_DROPDOWN);
    if (!s.calendar) return; // the parent closed it again
    ShowWindow(s.calendar, SW_SHOWNA);
    SetCapture(s.calendar);
    Redraw(h);
}

void CalendarDone(HWND h, PickerState& s, bool taken, const SYSTEMTIME* date)
{
    if (taken && date)
    {
        SYSTEMTIME d = s.date;
        d.wYear = date->wYear;
        d.wMonth = date->wMonth;
        d.wDay = date->wDay;
        UserSets(h, s, d);
    }
    CloseCalendar(h, s);
}

void KeyDown(HWND h, PickerState& s, UINT vk)
{
    if (s.calendar)
    {
        SendMessage(s.calendar, WM_KEYDOWN, vk, 0);
        return;
    }
    switch (vk)
    {
    case VK_LEFT:
    case VK_RIGHT:
        StopTyping(s);
        return ChooseField(h, s, s.field + (vk == VK_RIGHT ? 1 : -1));
    case VK_UP:
    case VK_DOWN:
        StopTyping(s);
        return StepField(h, s, vk == VK_UP ? 1 : -1);
    case VK_HOME:
    case VK_END:
        StopTyping(s);
        return EdgeField(h, s, vk == VK_END);
    case VK_F4:
        return OpenCalendar(h, s);
    default:
        return;
    }
}

void Char(HWND h, PickerState& s, UINT ch)
{
    if (s.calendar) return;
    if (ch == ' ') return ToggleNone(h, s);
    if (ch >= '0' && ch <= '9') return TypeDigit(h, s, static_cast<int>(ch - '0'));
    if (ch == '-' || ch == '/' || ch == '.') return TypeSeparator(h, s);
}

void Click(HWND h, PickerState& s, POINT pt)
{
    if (GetFocus() != h) SetFocus(h);
    StopTyping(s);
    if (s.calendar)
    {
        CloseCalendar(h, s);
        return;
    }
    const PickerLayout l = LayoutOf(h, s);
    if (PtInRect(&l.button, pt)) return OpenCalendar(h, s);
    if (!IsRectEmpty(&l.check))
    {
        RECT box = l.check;
        InflateRect(&box, 2, 2);
        if (PtInRect(&box, pt)) return ToggleNone(h, s);
    }
    for (int f = Year; f <= Day; ++f)
        if (pt.x >= l.fields[f].left && pt.x < l.fields[f].right) return ChooseField(h, s, f);
}

void Paint(HWND h, const PickerState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(h, &rc);
    const bool enabled = IsWindowEnabled(h);
    const bool focused = GetFocus() == h;
    FillSolid(hdc, rc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const PickerLayout l = LayoutOf(h, s);
    if (!IsRectEmpty(&l.check))
    {
        FaceState face;
        face.disabled = !enabled;
        DrawCheckBox(hdc, l.check, s.none ? 0 : 1, face);
    }
    HGDIOBJ old = SelectObject(hdc, FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    const COLORREF text = GetSysColor(enabled && !s.none ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (int f = Year; f <= Day; ++f)
    {
        CString value;
        if (f == s.field && !s.typed.empty())
            value = s.typed.c_str();
        else
            value.Format(f == Year ? "%04d" : "%02d", FieldValue(s.date, f));
        RECT fr = l.fields[f];
        const bool current = focused && f == s.field && !s.calendar;
        if (current)
        {
            FillSolid(hdc, fr, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
            SetTextColor(hdc, text);
        ::DrawText(hdc, value, value.GetLength(), &fr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (f < Day)
        {
            SetTextColor(hdc, text);
            RECT dash{fr.right, fr.top, l.fields[f + 1].left, fr.bottom};
            ::DrawText(hdc, "-", 1, &dash, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    SelectObject(hdc, old);
    const bool open = s.calendar != nullptr;
    FillSolid(hdc, l.button, GetSysColor(open ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    RECT line{l.button.left, l.button.top, l.button.left + 1, l.button.bottom};
    FillSolid(hdc, line, GetSysColor(COLOR_BTNSHADOW));
    DrawArrowGlyph(hdc, l.button, ArrowDirection::Down,
                   GetSysColor(!enabled ? COLOR_GRAYTEXT
                               : open   ? COLOR_HIGHLIGHTTEXT
                                        : COLOR_BTNTEXT));
    // A window without a border of its own gets the flat frame; the focus
    // shows in the accent colour.
    if (focused)
        DrawFocusRing(hdc, rc);
    else if (!(StyleOf(h) & WS_BORDER))
        FrameSolid(hdc, rc, GetSysColor(COLOR_BTNSHADOW));
    EndPaint(h, &ps);
}

LRESULT SetSystemTime(HWND h, PickerState& s, WPARAM flag, LPARAM lParam)
{
    if (static_cast<int>(flag) == GDT_NONE)
    {
        if (!(StyleOf(h) & DTS_SHOWNONE)) return FALSE;
        s.none = true;
        StopTyping(s);
        Redraw(h);
        return TRUE;
    }
    const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
    if (static_cast<int>(flag) != GDT_VALID || !st) return FALSE;
    if (st->wYear < 1601 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1)
        return FALSE;
    s.date = *st;
    s.date.wDay = static_cast<WORD>(std::min<int>(st->wDay, DaysInMonth(st->wYear, st->wMonth)));
    s.date.wDayOfWeek = static_cast<WORD>(DayOfWeek(s.date.wYear, s.date.wMonth, s.date.wDay));
    s.none = false;
    StopTyping(s);
    Redraw(h);
    return TRUE;
}

LRESULT Handle(HWND h, PickerState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MonthCalDoneMessage())
    {
        CalendarDone(h, s, wParam != 0, reinterpret_cast<const SYSTEMTIME*>(lParam));
        return 0;
    }
    switch (msg)
    {
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
        // Entered, the picker stands on its first field, so that a date
        // typed as it is shown fills it from the year on (a click then
        // chooses the field it hit).
        StopTyping(s);
        ChooseField(h, s, Year);
        return 0;
    case WM_KILLFOCUS:
        StopTyping(s);
        CloseCalendar(h, s);
        Redraw(h);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
    case WM_STYLECHANGED:
        Redraw(h);
        return 0;
    case WM_DESTROY:
        if (s.calendar)
        {
            s.closing = true;
            DestroyWindow(s.calendar);
            s.calendar = nullptr;
        }
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Redraw(h);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        // While the calendar is open Enter and Escape are its keys, not the
        // dialog's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.calendar ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Click(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN:
        KeyDown(h, s, static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN && !s.calendar)
        {
            OpenCalendar(h, s);
            return 0;
        }
        if (wParam == VK_UP && s.calendar)
        {
            SendMessage(s.calendar, WM_SYSKEYDOWN, wParam, lParam);
            return 0;
        }
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CHAR:
        Char(h, s, static_cast<UINT>(wParam));
        return 0;
    case DTM_GETSYSTEMTIME:
        if (s.none) return GDT_NONE;
        if (!lParam) return GDT_ERROR;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = s.date;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        return SetSystemTime(h, s, wParam, lParam);
    case DTM_GETMONTHCAL:
        return reinterpret_cast<LRESULT>(s.calendar);
    case DTM_CLOSEMONTHCAL:
        CloseCalendar(h, s);
        return 0;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

PickerState* MakeState(HWND, const CREATESTRUCT*)
{
    auto* s = new PickerState;
    GetLocalTime(&s->date);
    return s;
}

LRESULT CALLBACK DateTimeWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<PickerState>(hWnd, msg, wParam, lParam, MakeState, Handle);
}

const bool g_registered = (AfxRegisterDateTimeClasses(), true);

} // namespace

void AfxRegisterDateTimeClasses()
{
    RegisterMonthCalClass();
    RegisterControlClass(DATETIMEPICK_CLASS, DateTimeWndProc, CS_DBLCLKS);
}
