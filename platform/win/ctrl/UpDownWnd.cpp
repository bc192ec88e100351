// The "msctls_updown32" window procedure: range, position, buddy, arrow
// presses with repeat, arrow keys and the parent's notifications.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/SpinButtonCtrl.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>

namespace
{

// Identifies the one timer a window of this class uses; reusing the id in SetTimer replaces the
// running timer, which is how the repeat changes from the first delay to the faster rate.
constexpr UINT_PTR kRepeatTimer = 1;
// With the arrow held still, steps come at 0, 500, 600, 700 ms and so on, subject to timer
// delivery.
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 100;

enum class Arrow
{
    None,
    Up, // towards the maximum (right with UDS_HORZ)
    Down
};

// State of one control. The position stays between the two limits whichever is larger, and the two
// Arrow fields are separate so that a mouse press and a held key end independently.
struct UpDownState
{
    int lower = 100; // the standard default range runs backwards
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    Arrow pressed = Arrow::None; // held with the mouse
    Arrow keyHeld = Arrow::None; // held with a key
};

// Buddies subclassed for UDS_ARROWKEYS: the up-down and the buddy's
// previous procedure.
struct BuddyLink
{
    HWND upDown = nullptr;
    WNDPROC previous = nullptr;
};

// Keyed by the buddy's window, so a buddy has one link at a time and a later up-down takes over
// the entry. The local static is built on first use, whatever the order of static initialization.
std::map<HWND, BuddyLink>& Buddies()
{
    static std::map<HWND, BuddyLink> links;
    return links;
}

DWORD StyleOf(HWND h)
{
    return ctrl::WindowStyle(h);
}

UpDownState* StateOfUpDown(HWND h)
{
    return static_cast<UpDownState*>(ctrl::StateOf(h));
}

// The limits may be in either order, while std::clamp needs low before high, so they are sorted
// first. With the default 100 to 0, a position of 150 becomes 100.
int Clamp(const UpDownState& s, int pos)
{
    return std::clamp(pos, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

// The number in a buddy's text; false when it does not read as one.
bool ReadBuddy(HWND buddy, int& value)
{
    const CString text = ctrl::WindowText(buddy);
    const char* p = text.GetString();
    // Skipping blanks here lets text made only of spaces be rejected before strtol sees it.
    while (*p == ' ')
        ++p;
    if (!*p) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno, and a stale value would look like a failure.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    while (end && *end == ' ')
        ++end;
    // Text left after the number and its trailing spaces fails the read: " 42 " gives 42, while
    // "1,000" stops at the comma and is refused. Text without digits leaves end at the start and
    // fails the same way.
    if (errno != 0 || !end || *end || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Does nothing unless UDS_SETBUDDYINT is set, so the text of a buddy attached for placement or
// keys alone is left as it is.
void WriteBuddy(HWND h, const UpDownState& s)
{
    if (!s.buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return;
    CString text;
    text.Format("%d", s.pos);
    SetWindowText(s.buddy, text);
}

// Takes the buddy's number as the position when it reads and lies in the
// range; returns false when it does not.
bool SyncFromBuddy(HWND h, UpDownState& s)
{
    // With no buddy text to consult, the stored position is the right one and counts as success.
    if (!s.buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return true;
    int value = 0;
    if (!ReadBuddy(s.buddy, value) || Clamp(s, value) != value) return false;
    s.pos = value;
    return true;
}

// Tells the parent through the scroll message of the control's orientation. The position travels
// in a 16-bit word, so 70000 arrives as 4464; the control's own state keeps the full value.
void Scroll(HWND h, UINT code, int pos)
{
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(h));
}

// One step towards the maximum (Up) or the minimum (Down).
void Step(HWND h, UpDownState& s, Arrow arrow)
{
    // The user may have typed in the buddy, so the step starts from its number. The result is
    // ignored: with a range of 0 to 100, a position of 40 and "250" typed, the step up goes from
    // 40 to 41 and overwrites the text.
    SyncFromBuddy(h, s);
    // The sign follows the order of the limits. In the default range of 100 to 0, Up lowers the
    // number, from 5 to 4 for example.
    const int towardsUpper = s.upper >= s.lower ? 1 : -1;
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = h;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = s.pos;
    nm.iDelta = arrow == Arrow::Up ? towardsUpper : -towardsUpper;
    // The parent is asked before anything changes. A nonzero reply cancels the step, and a changed
    // iDelta is honoured because the delta is read back from the structure afterwards.
    if (HWND parent = GetParent(h))
        if (SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0)
            return;
    // Added in 64 bits because a position near INT_MAX, or a large delta from the parent, would
    // overflow an int.
    long long next = static_cast<long long>(s.pos) + nm.iDelta;
    const int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
    if (next < lo || next > hi)
    {
        if (!(StyleOf(h) & UDS_WRAP))
            next = std::clamp<long long>(next, lo, hi);
        else
            next = next < lo ? hi : lo;
    }
    // A step that is held at the end of the range neither rewrites the buddy nor sends a scroll
    // message.
    if (next == s.pos) return;
    s.pos = static_cast<int>(next);
    WriteBuddy(h, s);
    Scroll(h, SB_THUMBPOSITION, s.pos);
}

// The two halves of the control.
RECT HalfRect(HWND h, Arrow arrow)
{
    // Both halves are cut at the same midpoint, so they cover the client area without a gap. At a
    // height of 17, Up gets rows 0 to 7 and Down rows 8 to 16, since PtInRect leaves out the
    // bottom edge.
    RECT rc;
    GetClientRect(h, &rc);
    if (StyleOf(h) & UDS_HORZ)
    {
        const int mid = (rc.left + rc.right) / 2;
        if (arrow == Arrow::Up)
            rc.left = mid;
        else
            rc.right = mid;
    }
    else
    {
        const int mid = (rc.top + rc.bottom) / 2;
        if (arrow == Arrow::Up)
            rc.bottom = mid;
        else
            rc.top = mid;
    }
    return rc;
}

// None means the point is outside the client area, which happens while the mouse is captured and
// dragged away.
Arrow ArrowAt(HWND h, POINT pt)
{
    for (Arrow a : {Arrow::Up, Arrow::Down})
    {
        const RECT rc = HalfRect(h, a);
        if (PtInRect(&rc, pt)) return a;
    }
    return Arrow::None;
}

void Paint(HWND h, const UpDownState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(h, &client);
    const bool enabled = IsWindowEnabled(h);
    const bool horz = (StyleOf(h) & UDS_HORZ) != 0;
    for (Arrow a : {Arrow::Up, Arrow::Down})
    {
        const RECT rc = HalfRect(h, a);
        // A disabled control draws neither half as pressed, even if a press is still recorded.
        const bool down = enabled && (s.pressed == a || s.keyHeld == a);
        FillSolid(hdc, rc, GetSysColor(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        FrameSolid(hdc, rc, GetSysColor(COLOR_BTNSHADOW));
        const COLORREF glyph = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                               : down   ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                        : GetSysColor(COLOR_BTNTEXT);
        const ArrowDirection dir =
            horz ? (a == Arrow::Up ? ArrowDirection::Right : ArrowDirection::Left)
                 : (a == Arrow::Up ? ArrowDirection::Up : ArrowDirection::Down);
        DrawArrowGlyph(hdc, rc, dir, glyph);
    }
    EndPaint(h, &ps);
}

LRESULT CALLBACK BuddyProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Call this before dropping a buddy, so that its keys no longer reach this control.
void Unlink(HWND buddy)
{
    auto it = Buddies().find(buddy);
    if (it == Buddies().end()) return;
    // Only a procedure still ours can be put back; otherwise the link stays
    // and passes everything through.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy, GWLP_WNDPROC)) == BuddyProc)
    {
        SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        Buddies().erase(it);
    }
    else
        it->second.upDown = nullptr;
}

void Link(HWND h, HWND buddy)
{
    auto it = Buddies().find(buddy);
    if (it != Buddies().end())
    {
        // Only the target changes here. Installing BuddyProc again could store a previous
        // procedure that leads back to BuddyProc, and messages would then loop without end.
        it->second.upDown = h;
        return;
    }
    BuddyLink link;
    link.upDown = h;
    link.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc)));
    Buddies()[buddy] = link;
}

// Keyboard repeat needs no timer, as each repeated WM_KEYDOWN makes one more step. Arrow keys
// across the control's orientation are ignored.
void KeyDown(HWND h, UpDownState& s, UINT vk)
{
    const bool horz = (StyleOf(h) & UDS_HORZ) != 0;
    Arrow a = Arrow::None;
    if (vk == (horz ? VK_RIGHT : VK_UP)) a = Arrow::Up;
    if (vk == (horz ? VK_LEFT : VK_DOWN)) a = Arrow::Down;
    if (a == Arrow::None) return;
    s.keyHeld = a;
    InvalidateRect(h, nullptr, FALSE);
    Step(h, s, a);
}

void KeyUp(HWND h, UpDownState& s)
{
    // Without a held key there is nothing to end, so a stray key release sends no SB_ENDSCROLL.
    if (s.keyHeld == Arrow::None) return;
    s.keyHeld = Arrow::None;
    InvalidateRect(h, nullptr, FALSE);
    Scroll(h, SB_ENDSCROLL, s.pos);
}

bool IsArrowKey(WPARAM vk)
{
    return vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
}

LRESULT CALLBACK BuddyProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = Buddies().find(hWnd);
    if (it == Buddies().end()) return DefWindowProc(hWnd, msg, wParam, lParam);
    // Copied because a step notifies the parent, whose handler may change the buddy and erase the
    // map entry during the call.
    const BuddyLink link = it->second;
    if (msg == WM_NCDESTROY)
    {
        // The entry goes before the last message is passed on, since Windows may reuse the handle
        // for another window.
        Buddies().erase(it);
        return CallWindowProc(link.previous, hWnd, msg, wParam, lParam);
    }
    HWND h = link.upDown;
    UpDownState* s = h ? StateOfUpDown(h) : nullptr;
    const bool horz = h && (StyleOf(h) & UDS_HORZ);
    // Only the two arrows along the control's orientation are taken; with a vertical control, Left
    // and Right still reach the buddy, to move a caret for example.
    const bool ours = s && (StyleOf(h) & UDS_ARROWKEYS) &&
                      (wParam == static_cast<WPARAM>(horz ? VK_LEFT : VK_UP) ||
                       wParam == static_cast<WPARAM>(horz ? VK_RIGHT : VK_DOWN));
    if (s && msg == WM_KEYDOWN && ours)
    {
        KeyDown(h, *s, static_cast<UINT>(wParam));
        return 0;
    }
    if (s && msg == WM_KEYUP && ours)
    {
        KeyUp(h, *s);
        return 0;
    }
    if (s && msg == WM_GETDLGCODE && (StyleOf(h) & UDS_ARROWKEYS))
        return CallWindowProc(link.previous, hWnd, msg, wParam, lParam) | DLGC_WANTARROWS;
    return CallWindowProc(link.previous, hWnd, msg, wParam, lParam);
}

// Places the control on the buddy's edge and narrows the buddy.
void Align(HWND h)
{
    UpDownState* s = StateOfUpDown(h);
    const DWORD style = StyleOf(h);
    if (!s || !s->buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    HWND parent = GetParent(h);
    RECT br;
    GetWindowRect(s->buddy, &br);
    // Window rectangles are in screen coordinates, but SetWindowPos places a child in its parent's
    // client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
    RECT own;
    GetWindowRect(h, &own);
    int width = own.right - own.left;
    if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
    width = std::min<int>(width, br.right - br.left);
    const int height = br.bottom - br.top;
    // Right alignment wins if both styles are set. For a buddy from x 10 to 110 and a control 17
    // wide, the buddy shrinks to 83 and the control starts at 93.
    if (style & UDS_ALIGNRIGHT)
    {
        SetWindowPos(s->buddy, nullptr, 0, 0, br.right - br.left - width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, br.right - width, br.top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else
    {
        SetWindowPos(s->buddy, nullptr, br.left + width, br.top, br.right - br.left - width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(h, nullptr, br.left, br.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Detaches the old buddy before attaching the new one and returns the old handle, the result of
// UDM_SETBUDDY. A null or dead handle just detaches. The new buddy's text is replaced by the
// current position if UDS_SETBUDDYINT is set.
HWND SetBuddy(HWND h, UpDownState& s, HWND buddy)
{
    HWND old = s.buddy;
    if (old) Unlink(old);
    s.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (s.buddy)
    {
        if (StyleOf(h) & UDS_ARROWKEYS) Link(h, s.buddy);
        Align(h);
        WriteBuddy(h, s);
    }
    return old;
}

// The sibling made just before the control, which UDS_AUTOBUDDY takes: new
// children go below their siblings, so it is the one right above.
HWND CreatedBefore(HWND h)
{
    return GetWindow(h, GW_HWNDPREV);
}

void EndPress(HWND h, UpDownState& s)
{
    if (s.pressed == Arrow::None) return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, which comes
    // back here and must find nothing to end, or SB_ENDSCROLL would go out twice.
    s.pressed = Arrow::None;
    KillTimer(h, kRepeatTimer);
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, FALSE);
    Scroll(h, SB_ENDSCROLL, s.pos);
}

LRESULT Handle(HWND h, UpDownState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        if (StyleOf(h) & UDS_AUTOBUDDY) SetBuddy(h, s, CreatedBefore(h));
        return 0;
    case WM_DESTROY:
        if (s.buddy) Unlink(s.buddy);
        s.buddy = nullptr;
        return 0;
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done because Paint fills both halves, which avoids flicker.
        return 1;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return (StyleOf(h) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click and
    // has to step like the first.
    case WM_LBUTTONDBLCLK:
    {
        const Arrow a = ArrowAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (a == Arrow::None || !IsWindowEnabled(h)) return 0;
        s.pressed = a;
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
        Step(h, s, a);
        SetTimer(h, kRepeatTimer, kFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer && s.pressed != Arrow::None)
        {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(h, &pt);
            // Dragging off the pressed half pauses the stepping, but the timer keeps running, so
            // coming back resumes it.
            if (ArrowAt(h, pt) == s.pressed) Step(h, s, s.pressed);
            SetTimer(h, kRepeatTimer, kRepeatMs, nullptr);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        EndPress(h, s);
        return 0;
    case WM_KEYDOWN:
        if ((StyleOf(h) & UDS_ARROWKEYS) && IsArrowKey(wParam))
            KeyDown(h, s, static_cast<UINT>(wParam));
        return 0;
    case WM_KEYUP:
        if ((StyleOf(h) & UDS_ARROWKEYS) && IsArrowKey(wParam)) KeyUp(h, s);
        return 0;
    case UDM_SETRANGE:
        // The low word is the upper limit and the high word the lower. The casts through short
        // keep negative limits: 0xFFFB is read as -5.
        s.upper = static_cast<short>(LOWORD(lParam));
        s.lower = static_cast<short>(HIWORD(lParam));
        s.pos = Clamp(s, s.pos);
        return 0;
    case UDM_SETRANGE32:
        s.lower = static_cast<int>(wParam);
        s.upper = static_cast<int>(lParam);
        s.pos = Clamp(s, s.pos);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower));
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = s.lower;
        if (lParam) *reinterpret_cast<int*>(lParam) = s.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32:
    {
        // Both messages return the position before the change. Setting it from code sends the
        // parent no scroll message, unlike a step.
        const int old = s.pos;
        const int want =
            msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        s.pos = Clamp(s, want);
        WriteBuddy(h, s);
        InvalidateRect(h, nullptr, FALSE);
        return msg == UDM_SETPOS ? static_cast<short>(old) : old;
    }
    case UDM_GETPOS:
    {
        const bool ok = SyncFromBuddy(h, s);
        // The high word is 1 when the buddy's text is unreadable or out of range, and the low word
        // still holds the last good position: 7 then comes back as 0x00010007.
        return MAKELONG(static_cast<WORD>(s.pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32:
    {
        const bool ok = SyncFromBuddy(h, s);
        // The flag reports an error, so it is the inverse of the sync result.
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return s.pos;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(h, s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s.buddy);
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK UpDownWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<UpDownState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new UpDownState; },
        Handle);
}

// The comma expression registers the window class while this file's globals are initialized,
// before any code needs to call the function itself.
const bool g_registered = (AfxRegisterUpDownClass(), true);

} // namespace

void AfxRegisterUpDownClass()
{
    ctrl::RegisterControlClass(UPDOWN_CLASS, UpDownWndProc, CS_DBLCLKS);
}
