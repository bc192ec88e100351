// Window and client rectangles, coordinate mapping between windows and the
// screen, and finding the window under a point.
#pragma once

#include "platform/win/wm/WinTypes.h"

// The window's rectangle in screen coordinates, non-client area included.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// The client area with its origin at (0, 0).
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Converts points from one window's client coordinates to another's (null:
// the screen). Returns the horizontal offset in the low word and the
// vertical one in the high word.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);

// The deepest visible window under a screen point. A window that answers
// WM_NCHITTEST with HTTRANSPARENT lets the point through to the windows
// beneath it; over a disabled child window the parent is found.
HWND WindowFromPoint(POINT Point);
// The direct child of hWndParent under a point in its client coordinates
// (hidden and disabled children included), hWndParent itself when no child
// is there, null when the point is outside its client area.
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT flags);
