// The "ScrollBar" window procedure: a scroll-bar control (SBS_HORZ or
// SBS_VERT) whose state is the window system's SB_CTL bar. Presses track
// the bar there; while it has the focus the arrow keys, Page Up/Down, Home
// and End scroll it. Its scroll codes go to the parent with lParam the
// control.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ControlProcs.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

namespace ctrl
{

namespace
{

// Three paths meet in the window procedure: painting draws from the system's bar state, mouse
// presses go to the system's tracking, and keys become scroll codes for the parent. A key does not
// move the thumb here; the position changes only when somebody sets it, for instance with the SBM_
// messages, which act on the same SB_CTL state.
bool IsVertical(HWND hWnd)
{
    return (GetWindowLong(hWnd, GWL_STYLE) & SBS_VERT) != 0;
}

void Notify(HWND hWnd, UINT code, int pos = 0)
{
    // Without a parent the code is dropped. The position travels in the high word, so it is cut to
    // 16 bits; the key handlers leave it 0.
    HWND parent = GetParent(hWnd);
    if (!parent) return;
    SendMessage(parent, IsVertical(hWnd) ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hWnd));
}

// The scroll code of a key; false for a key the bar does not use.
bool CodeOfKey(UINT vk, UINT& code)
{
    switch (vk)
    {
    // Both arrow pairs work whatever the bar's direction, because the left and right codes have
    // the same values as SB_LINEUP and SB_LINEDOWN. Notify picks the message that tells the
    // direction.
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        return true;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        return true;
    case VK_PRIOR:
        code = SB_PAGEUP;
        return true;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        return true;
    case VK_HOME:
        code = SB_TOP;
        return true;
    case VK_END:
        code = SB_BOTTOM;
        return true;
    default:
        return false;
    }
}

void Paint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (!hdc) return;
    HBRUSH brush = AskColors(hWnd, hdc, WM_CTLCOLORSCROLLBAR);
    // The theme's own answer draws the theme's track.
    if (brush == GetSysColorBrush(COLOR_SCROLLBAR)) brush = nullptr;
    ScrollBarLook look;
    if (GetScrollBarLook(hWnd, SB_CTL, &look)) DrawScrollBar(hdc, look, brush);
    if (GetFocus() == hWnd && !IsRectEmpty(&look.thumb)) DrawFocusRing(hdc, look.thumb);
    EndPaint(hWnd, &ps);
}

LRESULT ScrollMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case SBM_SETPOS:
        return SetScrollPos(hWnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
        return GetScrollPos(hWnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    {
        // Read before the range changes, since a new range can clamp the position and the sender
        // is owed the previous one.
        const int old = GetScrollPos(hWnd, SB_CTL);
        SetScrollRange(hWnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam),
                       msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        return GetScrollRange(hWnd, SB_CTL, reinterpret_cast<int*>(wParam),
                              reinterpret_cast<int*>(lParam));
    case SBM_ENABLE_ARROWS:
        return EnableScrollBar(hWnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        // The redraw flag comes in wParam and the structure in lParam, the reverse of the argument
        // order here.
        return SetScrollInfo(hWnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam),
                             static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(hWnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
        Paint(hWnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, so that no fill flashes before WM_PAINT draws the bar.
        return 1;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
    case WM_STYLECHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus to another control.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treating it as a press keeps
    // fast clicking from losing steps.
    case WM_LBUTTONDBLCLK:
    {
        if ((GetWindowLong(hWnd, GWL_STYLE) & WS_TABSTOP) && GetFocus() != hWnd) SetFocus(hWnd);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hWnd, &pt);
        // Tracking takes screen coordinates, hence the conversion above. The focus is taken first,
        // and only by a bar with WS_TABSTOP.
        TrackScrollBar(hWnd, SB_CTL, pt);
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hWnd, &pt);
        SetScrollBarHot(hWnd, SB_CTL, pt);
        // A leave request is used up once WM_MOUSELEAVE is sent, so each move asks again.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hWnd, 0};
        TrackMouseEvent(&tme);
        return 0;
    }
    case WM_MOUSELEAVE:
        // A point far outside any part, so nothing stays highlighted.
        SetScrollBarHot(hWnd, SB_CTL, POINT{-32768, -32768});
        return 0;
    case WM_KEYDOWN:
    {
        UINT code = 0;
        // Auto-repeat sends WM_KEYDOWN again, so a held Page Down sends one SB_PAGEDOWN per repeat
        // and a single SB_ENDSCROLL on release.
        if (CodeOfKey(static_cast<UINT>(wParam), code)) Notify(hWnd, code);
        return 0;
    }
    case WM_KEYUP:
    {
        UINT code = 0;
        // The code itself is not used; the lookup only tells whether the released key is one that
        // scrolls.
        if (CodeOfKey(static_cast<UINT>(wParam), code)) Notify(hWnd, SB_ENDSCROLL);
        return 0;
    }
    case SBM_SETPOS:
    case SBM_GETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_GETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO:
        return ScrollMessage(hWnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

} // namespace ctrl
