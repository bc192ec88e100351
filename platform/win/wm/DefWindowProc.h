// The default window procedure: what a window does with a message its own
// procedure passes on. Callers rely on these defaults:
// - WM_NCCREATE keeps the creation text; WM_SETTEXT, WM_GETTEXT and
//   WM_GETTEXTLENGTH keep and read it (UTF-8, never cut inside a character).
// - WM_NCCALCSIZE takes the borders (WS_BORDER, WS_DLGFRAME, WS_THICKFRAME,
//   WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, WS_EX_DLGMODALFRAME), the caption
//   and the scroll bars (WS_VSCROLL, WS_HSCROLL) off the window rectangle,
//   for child windows as for top-level ones.
// - WM_NCHITTEST names the part under the point: HTCLIENT, HTCAPTION and
//   its buttons, HTVSCROLL/HTHSCROLL, sizing edges and corners with
//   WS_THICKFRAME, HTBORDER on a border, HTNOWHERE elsewhere.
// - WM_NCPAINT and WM_ERASEBKGND draw through the painter (the class brush).
// - WM_PAINT validates (BeginPaint/EndPaint).
// - WM_CLOSE destroys the window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE,
//   SC_MINIMIZE/SC_MAXIMIZE/SC_RESTORE show the window so.
// - WM_WINDOWPOSCHANGED sends WM_SIZE and WM_MOVE when those changed.
// - WM_SETREDRAW turns painting off and on.
// - WM_ACTIVATE gives the activated window the focus.
// - WM_SETCURSOR and WM_MOUSEACTIVATE ask the parent first; then the class
//   cursor is set over the client area, and a click activates.
// - WM_MOUSEWHEEL and WM_CONTEXTMENU go on to the parent of a child window;
//   WM_RBUTTONUP sends WM_CONTEXTMENU, and so do Shift+F10 and the
//   application key (with the point -1, -1).
// - WM_CANCELMODE ends a scroll-bar press and releases the capture held by
//   the window.
// - WM_NCLBUTTONDOWN on HTHSCROLL/HTVSCROLL tracks the window's scroll bar
//   (ScrollBar.h); WM_NCMOUSEMOVE lights the bar's part under the pointer
//   until WM_NCMOUSELEAVE.
// - WM_CTLCOLOR* set the theme's colours of the control's kind and return
//   its background brush (through the painter).
// - WM_SYSCOLORCHANGE repaints the frame.
// - WM_SYSKEYDOWN Alt+F4 closes the top-level window.
#pragma once

#include "platform/win/wm/WinTypes.h"

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
