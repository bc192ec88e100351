// The default handling of each message.
#include "platform/win/wm/DefWindowProc.h"

#include "platform/base/CodePage.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/MouseTracking.h"
#include "platform/win/wm/ScrollBarInternal.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowMenu.h"
#include "platform/win/wm/WindowPainter.h"
#include "platform/win/wm/WindowPos.h"

#include <cstring>

namespace
{

// Gives a window its behaviour for the messages its own procedure passes on. DefWindowProc finds
// the window's record, and its switch answers from it or calls one of the helpers. Many cases work
// by sending a further message: a key or a press on the menu bar becomes WM_SYSCOMMAND, a right
// click WM_CONTEXTMENU, a changed position WM_SIZE and WM_MOVE. These go to the window's own
// procedure first, which may act on them instead. Cursor, mouse activation, wheel and context menu
// messages are also passed from a child to its parent.
void StoreText(winsys::WindowRecord& rec, LPCSTR text)
{
    rec.text = text ? text : "";
    if (winsys::IsTopLevel(rec))
        if (IWindowHost* host = GetWindowHost()) host->TopLevelChanged(rec.hwnd, HostChangeText);
}

LRESULT CopyText(const winsys::WindowRecord& rec, WPARAM cchMax, LPSTR buffer)
{
    if (!buffer || cchMax == 0) return 0;
    // cchMax counts the terminating zero: with 5, at most 4 bytes of text are kept, and the copy
    // below adds the zero. The length returned leaves it out.
    CString cut = Utf8CutBytes(rec.text, static_cast<int>(cchMax) - 1);
    std::memcpy(buffer, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
    return cut.GetLength();
}

// Marks the non-client area for repainting, leaving the client alone.
void InvalidateFrame(HWND hWnd)
{
    RECT none{0, 0, 0, 0};
    winsys::InvalidateWindowArea(hWnd, &none, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

HWND ChildParent(const winsys::WindowRecord& rec)
{
    // Null without WS_CHILD, even if the record has a parent, so messages passed upwards stop at
    // the top-level window.
    return (rec.style & WS_CHILD) ? rec.parent : nullptr;
}

// The cursor of a non-client part: the sizing arrows on sizing borders,
// else the arrow.
LPCSTR NonClientCursor(int hit)
{
    switch (hit)
    {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

// The parent may set the cursor first; otherwise the window under the
// pointer (wParam) shows its class cursor over its client area and the
// standard cursors over its frame. A parent asked about a child leaves the
// child its own cursor.
LRESULT OnSetCursor(winsys::WindowRecord& rec, WPARAM wParam, LPARAM lParam)
{
    if (HWND parent = ChildParent(rec))
        if (SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (reinterpret_cast<HWND>(wParam) != rec.hwnd) return FALSE;
    // Read as a signed 16-bit value because some hit codes are negative: a low word of 0xFFFF
    // becomes -1, HTTRANSPARENT.
    const int hit = static_cast<SHORT>(LOWORD(lParam));
    if (hit == HTCLIENT)
    {
        // Without a class cursor nothing is set, so a cursor the window chose itself stays.
        if (!rec.cls || !rec.cls->hCursor) return FALSE;
        SetCursor(rec.cls->hCursor);
        return TRUE;
    }
    if (hit == HTERROR || hit == HTNOWHERE || hit == HTTRANSPARENT) return FALSE;
    SetCursor(LoadCursor(nullptr, NonClientCursor(hit)));
    return TRUE;
}

LRESULT OnMouseActivate(winsys::WindowRecord& rec, WPARAM wParam, LPARAM lParam)
{
    // The parent's non-zero answer is final; 0 counts as no answer and leaves the default below.
    if (HWND parent = ChildParent(rec))
        if (LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
    return MA_ACTIVATE;
}

// Alt, F10 and Alt with a character enter the menu of the window's
// top-level window; Alt's presses repaint the bar so that its access keys
// show while Alt is held.
void SendKeyMenu(HWND hWnd, UINT ch)
{
    SendMessage(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
}

void RedrawMenuBarOf(HWND hWnd)
{
    HWND top = GetAncestor(hWnd, GA_ROOT);
    if (GetMenu(top)) InvalidateFrame(top);
}

LRESULT OnSysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    // The low four bits may carry a hit code. A press on the menu bar sends SC_MOUSEMENU | HTMENU,
    // 0xF090 | 5 = 0xF095, and the mask gives 0xF090 again. The menu system gets the unmasked
    // value.
    switch (wParam & 0xFFF0)
    {
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        if (IMenuSystem* menus = GetMenuSystem()) menus->SysCommand(hWnd, wParam, lParam);
        break;
    case SC_CLOSE:
        // Sent as a message, not destroyed here, so that the window's procedure can refuse to
        // close.
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hWnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hWnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hWnd, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

void SendContextMenu(HWND hWnd, int x, int y)
{
    SendMessage(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(x, y));
}

// The window's own scroll bars under the pointer: a press tracks the bar,
// a move lights the part under the pointer until the pointer leaves.
void OnNcMouse(HWND hWnd, UINT msg, WPARAM hit, POINT pt)
{
    const int bar = hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
    if (msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK)
    {
        if (bar >= 0) TrackScrollBar(hWnd, bar, pt);
        return;
    }
    if (bar < 0)
    {
        winsys::ClearScrollBarHot(hWnd);
        return;
    }
    SetScrollBarHot(hWnd, bar, pt);
    // The pointer may cross straight from one bar to the other. A point far off the screen lies on
    // no part of the other bar, so its highlight goes out.
    SetScrollBarHot(hWnd, bar == SB_VERT ? SB_HORZ : SB_VERT, POINT{-32768, -32768});
    // Asks for WM_NCMOUSELEAVE, which clears the highlight. One request brings one such message,
    // so it is renewed with each move over a bar.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_NONCLIENT, hWnd, 0};
    TrackMouseEvent(&tme);
}

void OnWindowPosChanged(HWND hWnd, const WINDOWPOS* wp)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !wp) return;
    // Copied before WM_SIZE is sent: its handler may move or destroy the window, and rec must not
    // be used after that. WM_MOVE then still reports the position of this change.
    const RECT client = rec->client;
    if (!(wp->flags & winsys::kSwpNoClientSize))
    {
        UINT kind = SIZE_RESTORED;
        if (rec->style & WS_MINIMIZE)
            kind = SIZE_MINIMIZED;
        else if (rec->style & WS_MAXIMIZE)
            kind = SIZE_MAXIMIZED;
        SendMessage(hWnd, WM_SIZE, kind,
                    MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
    if (!(wp->flags & winsys::kSwpNoClientMove) && IsWindow(hWnd))
        SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

} // namespace

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return 0;
    switch (Msg)
    {
    case WM_NCCREATE:
    {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) rec->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
    {
        // In both forms the window rectangle comes in and the client rectangle goes out through
        // the same RECT, the first of the three when wParam is set.
        RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                          : reinterpret_cast<RECT*>(lParam);
        if (rc)
        {
            // Kept because the next step overwrites *rc, while laying out the menu bar needs both
            // rectangles.
            const RECT window = *rc;
            *rc = winsys::DefaultClientRect(rec->style, rec->exStyle, window);
            winsys::LayOutMenuBar(*rec, window, *rc);
        }
        return 0;
    }
    case WM_NCHITTEST:
        return winsys::DefaultHitTest(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        GetWindowPainter()->DrawNonClient(hWnd, GetVisibleRegion(hWnd, VisibleArea::Window));
        // The record is looked up again after the frame is drawn, as the window may be gone by
        // then. The bar comes second so that the frame does not cover it.
        if (IMenuSystem* menus = GetMenuSystem(); menus && (rec = winsys::Lookup(hWnd)))
            if (rec->menuBar) menus->DrawBar(hWnd, GetMenu(hWnd), winsys::MenuBarRect(hWnd));
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU || wParam == HTSYSMENU)
            SendMessage(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | wParam, lParam);
        else
            OnNcMouse(hWnd, Msg, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MENUCHAR:
        return 0;
    case WM_NCACTIVATE:
        InvalidateFrame(hWnd);
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // The empty pair validates the update region; without it WM_PAINT would keep coming back.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // 0 tells the sender that the background has not been erased.
        if (!rec->cls || !rec->cls->hbrBackground || !wParam) return 0;
        return GetWindowPainter()->FillBackground(hWnd, reinterpret_cast<HDC>(wParam),
                                                  rec->cls->hbrBackground);
    case WM_SETTEXT:
        StoreText(*rec, reinterpret_cast<LPCSTR>(lParam));
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain border
        // has no title to repaint.
        if ((rec->style & WS_CAPTION) == WS_CAPTION) InvalidateFrame(hWnd);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(*rec, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        // Counts bytes of UTF-8 without the terminating zero, so a buffer for WM_GETTEXT needs one
        // more.
        return rec->text.GetLength();
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(hWnd, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_SETREDRAW:
        rec->redrawOff = !wParam;
        // When drawing is switched on again, the host is asked to paint only if client or frame
        // areas are still waiting.
        if (wParam && (!rec->update.IsEmpty() || rec->frame))
            if (IWindowHost* host = GetWindowHost())
                host->TopLevelNeedsPaint(GetAncestor(hWnd, GA_ROOT));
        return 0;
    case WM_ACTIVATE:
        // The high word is non-zero for a minimized window, which must not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(*rec, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(*rec, wParam, lParam);
    case WM_MOUSEWHEEL:
        if (HWND parent = ChildParent(*rec)) return SendMessage(parent, Msg, wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        if (HWND parent = ChildParent(*rec)) SendMessage(parent, Msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
    {
        // WM_RBUTTONUP brings client coordinates and WM_CONTEXTMENU takes screen ones. The
        // non-client message below already has screen coordinates.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hWnd, &pt);
        SendContextMenu(hWnd, pt.x, pt.y);
        return 0;
    }
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            SendContextMenu(hWnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Shift+F10 must be tested before F10 alone, or it would enter the menu bar. GetKeyState
        // is negative while a key is down, and the position (-1, -1) marks a context menu asked
        // for by keyboard.
        if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0))
            SendContextMenu(hWnd, -1, -1);
        else if (wParam == VK_F10 && GetKeyState(VK_CONTROL) >= 0)
            SendKeyMenu(hWnd, 0);
        else if (wParam == VK_MENU)
        {
            RedrawMenuBarOf(hWnd);
            // After Alt with another key, releasing Alt must not enter the menu as well.
            if (winsys::MenuKeyPressedAlone()) SendKeyMenu(hWnd, 0);
        }
        return 0;
    case WM_SYSCHAR:
        if (wParam != VK_ESCAPE && wParam != '\t' && wParam != '\r')
            SendKeyMenu(hWnd, static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat does not repaint the bar.
        // Bit 29, tested next, is set while Alt is held.
        if (wParam == VK_MENU && !(lParam & (1 << 30))) RedrawMenuBarOf(hWnd);
        if (wParam == VK_F4 && (lParam & (1 << 29)))
        {
            HWND top = GetAncestor(hWnd, GA_ROOT);
            // Posted, so that closing starts after this key message has been handled and not
            // inside it.
            PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_CANCELMODE:
        winsys::CancelScrollTracking(hWnd);
        if (IMenuSystem* menus = GetMenuSystem()) menus->CancelMode(hWnd);
        // Another window's capture is left alone.
        if (GetCapture() == hWnd) ReleaseCapture();
        return 0;
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
        OnNcMouse(hWnd, Msg, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NCMOUSELEAVE:
        winsys::ClearScrollBarHot(hWnd);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The result is the brush for the control's background; lParam names the control and
        // wParam the context it draws in.
        return reinterpret_cast<LRESULT>(GetWindowPainter()->ControlColors(
            reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), Msg));
    case WM_SYSCOLORCHANGE:
        InvalidateFrame(hWnd);
        return 0;
    case WM_CHILDACTIVATE:
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    case WM_PARENTNOTIFY:
    case WM_GETDLGCODE:
    default:
        return 0;
    }
}
