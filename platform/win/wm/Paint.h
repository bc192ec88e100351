// Invalidation and painting. Invalidated areas collect in each window's
// update area; the loop hands out WM_PAINT for windows that have one
// (parents before their children, lower siblings before higher ones), and
// BeginPaint validates it, sends WM_NCPAINT for a pending frame and
// WM_ERASEBKGND when erasing was asked for.
//
// Invalidating a window also invalidates its children unless it has
// WS_CLIPCHILDREN (RDW_ALLCHILDREN and RDW_NOCHILDREN decide explicitly).
// While WM_SETREDRAW has turned drawing off, invalidations collect but no
// painting happens; they are painted once drawing is turned on again.
#pragma once

#include "platform/win/wm/WinTypes.h"

// A null lpRect means the whole client area; a null hWnd every window.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
// Paints the window and its children now if they have pending updates.
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// The bounds of the update area; FALSE when it is empty. With bErase a
// pending erase is done now.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
