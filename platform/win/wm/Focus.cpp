// Focus, activation and capture, and what happens to them when windows are
// hidden or destroyed.
#include "platform/win/wm/Input.h"

#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/ScrollBarInternal.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

namespace
{

// Tracks which window has the focus, which is active and which holds the capture, and sends the
// messages that go with a change. SetFocus first activates the window's root through
// ActivateWindow, which in turn clears a focus left outside the newly active tree. Each setter
// stores the new state before it sends messages, so handlers see it and may change it again; that
// is why handles and globals are checked anew after a send. Hiding a window passes its focus and
// activation on, while destroying it just clears them.
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;

bool InTree(HWND root, HWND h)
{
    return h && (h == root || IsChild(root, h));
}

// The window to activate when hWnd stops being active: its owner when that
// can take it, else the topmost other visible, enabled top-level window.
HWND NextToActivate(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (rec && rec->owner && IsWindowVisible(rec->owner) && IsWindowEnabled(rec->owner))
        return rec->owner;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        winsys::WindowRecord* c = winsys::Lookup(h);
        // Skips windows already being destroyed. When none qualifies the result is null, and
        // ActivateWindow then leaves no window active.
        if (h != hWnd && c && !c->destroying && (c->style & WS_VISIBLE) &&
            !(c->style & WS_DISABLED) && !(c->exStyle & WS_EX_NOACTIVATE))
            return h;
    }
    return nullptr;
}

// Whether the window and every window it lies inside are enabled.
bool CanTakeFocus(HWND hWnd)
{
    // Climbs from child to parent and stops at the first window without WS_CHILD, so a disabled
    // owner does not count.
    for (winsys::WindowRecord* rec = winsys::Lookup(hWnd); rec;)
    {
        if (rec->style & WS_DISABLED) return false;
        if (!(rec->style & WS_CHILD)) break;
        rec = winsys::Lookup(rec->parent);
    }
    return true;
}

} // namespace

namespace winsys
{

void ActivateWindow(HWND hWnd, int how)
{
    if (hWnd == g_active) return;
    HWND old = g_active;
    // Set before the old window is told, so that a handler that activates another window is
    // noticed by the check below.
    g_active = hWnd;
    if (old && IsWindow(old))
    {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)),
                    reinterpret_cast<LPARAM>(hWnd));
    }
    if (g_active != hWnd) return; // a handler activated another window meanwhile
    // The handlers of the old window may have destroyed hWnd, so it is checked again.
    if (hWnd && IsWindow(hWnd))
    {
        // Raised without SWP_NOACTIVATE, the window would ask for activation again in the middle
        // of this one.
        SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessage(hWnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hWnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hWnd)),
                    reinterpret_cast<LPARAM>(old));
        // The host hears of the activation last, and only if the window outlived its own
        // WM_ACTIVATE.
        if (IWindowHost* host = GetWindowHost(); host && IsWindow(hWnd))
            host->TopLevelChanged(hWnd, HostChangeActivated);
    }
    // The focus does not stay in a window that is no longer active.
    if (g_focus && g_active == hWnd && !InTree(hWnd, g_focus)) SetFocus(nullptr);
}

void InputWindowHidden(HWND hWnd)
{
    if (g_capture && InTree(hWnd, g_capture)) ReleaseCapture();
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return;
    if (InTree(hWnd, g_focus))
    {
        // A hidden child hands the focus to its parent. For a top-level window that is active, the
        // focus is left to the activation change below.
        if (rec->style & WS_CHILD)
            SetFocus(rec->parent);
        else if (g_active != hWnd)
            SetFocus(nullptr);
    }
    if (g_active == hWnd)
    {
        ActivateWindow(NextToActivate(hWnd), WA_ACTIVE);
        // Clears the focus if the activation change still left it in the hidden tree.
        if (InTree(hWnd, g_focus)) SetFocus(nullptr);
    }
}

void InputWindowDestroyed(HWND hWnd)
{
    CaretWindowDestroyed(hWnd);
    MouseTrackingWindowDestroyed(hWnd);
    CancelScrollTracking(hWnd);
    ForgetScrollBars(hWnd);
    // These compare with hWnd itself, not its tree, so a child holding the focus is not covered by
    // its parent's call. No focus, activation or capture message is sent from here.
    if (g_focus == hWnd) g_focus = nullptr;
    if (g_active == hWnd) g_active = nullptr;
    if (g_capture == hWnd)
    {
        g_capture = nullptr;
        if (IWindowHost* host = GetWindowHost()) host->CaptureChanged(nullptr);
    }
}

void ResetInput()
{
    g_focus = g_active = g_capture = nullptr;
    ResetKeyState();
    ResetMouseState();
    ResetCaret();
    ResetMouseTracking();
    ResetScrollBars();
}

} // namespace winsys

HWND SetFocus(HWND hWnd)
{
    // Null is returned on refusal as well as when no window had the focus before.
    if (hWnd && !IsWindow(hWnd)) return nullptr;
    // A disabled window, or one inside a disabled window, takes no focus
    // and so no keys; the focus stays where it is.
    if (hWnd && !CanTakeFocus(hWnd)) return nullptr;
    HWND old = g_focus;
    if (hWnd == old) return old;
    if (hWnd)
    {
        HWND top = GetAncestor(hWnd, GA_ROOT);
        // Activation comes first, and its handlers may destroy hWnd or move the focus. Hence the
        // window is checked again and old is read again, so that WM_KILLFOCUS goes to the window
        // that has the focus now.
        if (top != g_active)
        {
            winsys::ActivateWindow(top, WA_ACTIVE);
            if (!IsWindow(hWnd)) return nullptr;
            old = g_focus;
            if (old == hWnd) return old;
        }
    }
    g_focus = hWnd;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // A WM_KILLFOCUS handler may have moved the focus elsewhere; WM_SETFOCUS is then not sent to
    // hWnd.
    if (hWnd && g_focus == hWnd && IsWindow(hWnd))
        SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    return g_focus;
}

HWND SetActiveWindow(HWND hWnd)
{
    if (hWnd && !IsWindow(hWnd)) return nullptr;
    HWND old = g_active;
    // A child stands for its top-level window; null deactivates the current window without
    // choosing another.
    winsys::ActivateWindow(hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    return g_active;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) return FALSE;
    SetActiveWindow(hWnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    // Foreground and active window are one and the same state here.
    return g_active;
}

HWND SetCapture(HWND hWnd)
{
    if (hWnd && !IsWindow(hWnd)) return nullptr;
    HWND old = g_capture;
    // Capturing again for the same window tells neither the host nor the window.
    if (old == hWnd) return old;
    g_capture = hWnd;
    if (IWindowHost* host = GetWindowHost()) host->CaptureChanged(hWnd);
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = g_capture;
    if (!old) return TRUE;
    // Cleared before the message goes out, so a WM_CAPTURECHANGED handler that calls
    // ReleaseCapture again returns at once.
    g_capture = nullptr;
    if (IWindowHost* host = GetWindowHost()) host->CaptureChanged(nullptr);
    if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return g_capture;
}
