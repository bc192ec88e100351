// Mouse events as messages: the target window, hit test, cursor, mouse
// activation and double clicks; and the cursor itself.
#include "platform/win/wm/Input.h"

#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/ScrollBarInternal.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <cstdlib>

namespace
{

// The last press that may become the first half of a double click. A null window matches no
// target, so the default value means there is none.
struct LastClick
{
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{};
};

LastClick g_lastClick;
HCURSOR g_cursor = nullptr;

// Both tables are indexed by the button number of the raw event and must keep the same order.
constexpr UINT kButtonDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kButtonKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// Turns a press into a double click when it repeats the last press on the
// same window soon enough and close enough.
UINT CheckDoubleClick(HWND target, UINT message, bool client, DWORD time, POINT pt)
{
    const LastClick last = g_lastClick;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The metrics give the full width and height of the area, so half is allowed on either
    // side.
    const bool repeat = last.hwnd == target && last.message == message &&
                        time - last.time <= GetDoubleClickTime() &&
                        std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    winsys::WindowRecord* rec = winsys::Lookup(target);
    // Outside the client area a double click needs no class style; inside it the class must have
    // CS_DBLCLKS.
    const bool classWants = !client || (rec && rec->cls && (rec->cls->style & CS_DBLCLKS));
    if (repeat && classWants)
    {
        // Forgetting the pair makes a third quick press a plain press again, not a second double
        // click.
        g_lastClick = LastClick{};
        return message + 2; // xBUTTONDOWN -> xBUTTONDBLCLK
    }
    g_lastClick = LastClick{target, message, time, pt};
    return message;
}

} // namespace

namespace winsys
{

bool TranslateMouseInput(const RawInput& raw, DWORD time, MSG& msg)
{
    // An unknown button number counts as the left button, which keeps the table lookups in bounds.
    const int button = raw.button < 0 || raw.button > 2 ? 0 : raw.button;
    UINT clientMsg = WM_MOUSEMOVE;
    switch (raw.kind)
    {
    case RawKind::MouseDown:
        // The state changes before any message is sent or the event can be dropped. Handlers
        // therefore see the new state, and MK_LBUTTON is set in the left button's own press but
        // not in its release.
        SetButtonState(kButtonKey[button], true);
        clientMsg = kButtonDown[button];
        break;
    case RawKind::MouseUp:
        SetButtonState(kButtonKey[button], false);
        clientMsg = kButtonDown[button] + 1;
        break;
    case RawKind::MouseWheel:
    {
        // The wheel follows the focus, not the pointer, and skips capture, hit test and
        // activation. Its position stays in screen coordinates.
        HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
        if (!target) return false;
        // The delta goes into the high word as a signed 16-bit value: -120 is stored as 0xFF88.
        msg =
            MSG{target,
                WM_MOUSEWHEEL,
                MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<SHORT>(raw.wheelDelta))),
                MAKELPARAM(raw.pt.x, raw.pt.y),
                time,
                raw.pt};
        return true;
    }
    default:
        break;
    }

    // A pressed scroll bar takes the mouse until the button is released.
    if (ScrollTrackingInput(raw)) return false;
    CheckMouseTracking(raw.pt);

    // A captured mouse skips the hit test, WM_SETCURSOR and activation. The hit stays HTCLIENT, so
    // the capture window gets client messages even when the pointer is outside it.
    HWND target = GetCapture();
    int hit = HTCLIENT;
    if (!target)
    {
        target = WindowAtPoint(raw.pt, &hit);
        if (!target) return false;
        WindowRecord* rec = Lookup(target);
        // A disabled window still hears of the event through WM_SETCURSOR with HTERROR, but gets
        // no mouse message. The high word names the event, so a handler can tell a press from a
        // move.
        if (hit == HTERROR || (rec->style & WS_DISABLED))
        {
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                        MAKELPARAM(HTERROR, clientMsg));
            return false;
        }
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(hit, clientMsg));
        // The handler may have destroyed the window, so it is checked again before further use.
        if (!IsWindow(target)) return false;
        if (raw.kind == RawKind::MouseDown)
        {
            HWND top = GetAncestor(target, GA_ROOT);
            const LRESULT answer =
                SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                            MAKELPARAM(hit, clientMsg));
            // An answer of 0 counts as MA_ACTIVATE. A window that is already active is not
            // activated again.
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) &&
                top != GetActiveWindow() && IsWindow(top))
                ActivateWindow(top, WA_CLICKACTIVE);
            // The two EAT answers drop the press after any activation, though the button still
            // counts as down. Activation runs handlers too, hence another check of the target.
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT || !IsWindow(target))
                return false;
        }
    }

    const bool client = hit == HTCLIENT;
    // Client and non-client mouse messages run in the same order, so shifting by the distance
    // between the two ranges is enough: WM_LBUTTONDOWN, 0x201, becomes 0x201 - 0x200 + 0xA0 =
    // 0xA1, WM_NCLBUTTONDOWN.
    UINT message = client ? clientMsg : clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    if (raw.kind == RawKind::MouseDown)
        message = CheckDoubleClick(target, message, client, time, raw.pt);
    // Client messages carry the key flags and client coordinates; the others carry the hit code
    // and screen coordinates.
    if (client)
    {
        POINT p = raw.pt;
        ScreenToClient(target, &p);
        msg = MSG{target, message, MouseKeyFlags(), MAKELPARAM(p.x, p.y), time, raw.pt};
    }
    else
    {
        msg = MSG{target, message, static_cast<WPARAM>(hit), MAKELPARAM(raw.pt.x, raw.pt.y),
                  time,   raw.pt};
    }
    return true;
}

// GetKeyState is negative while a key is down. The flags follow the events translated so far, not
// those still queued.
WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    if (GetKeyState(VK_LBUTTON) < 0) flags |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) flags |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0) flags |= MK_MBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
    return flags;
}

void ResetMouseState()
{
    g_lastClick = LastClick{};
    g_cursor = nullptr;
}

} // namespace winsys

// This is the position of the newest queued mouse input, which may be ahead of the message being
// handled; GetMessagePos gives that one.
BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) return FALSE;
    *lpPoint = winsys::CursorPos();
    return TRUE;
}

// Only the stored position changes: no mouse move is queued, and entries already queued keep their
// own.
BOOL SetCursorPos(int X, int Y)
{
    winsys::SetCursorPosValue(POINT{X, Y});
    return TRUE;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_cursor;
    // The new shape is stored before the host is told, so GetCursor already returns it during
    // CursorChanged. The host hears only of real changes.
    g_cursor = hCursor;
    if (old != hCursor)
        if (IWindowHost* host = GetWindowHost()) host->CursorChanged(hCursor);
    return old;
}

HCURSOR GetCursor()
{
    return g_cursor;
}
