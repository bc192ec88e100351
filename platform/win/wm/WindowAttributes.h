// Per-window values: styles, procedure, id, user data, extra bytes, text,
// the enabled state and visibility.
#pragma once

#include "platform/win/wm/WinTypes.h"

// GWL_/GWLP_ indexes, or a byte offset into the class's per-window bytes.
// 0 for an unknown index or a handle that is not a window. Changing
// GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and WM_STYLECHANGED;
// the new style takes effect on the frame only after SetWindowPos with
// SWP_FRAMECHANGED.
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);

// Text goes through WM_SETTEXT and WM_GETTEXT, so a window class may keep
// its own. GetWindowText copies at most nMaxCount - 1 bytes and never cuts
// a character in two; it returns the number of bytes copied.
BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);

// Returns whether the window was disabled before. Disabling sends
// WM_CANCELMODE (which releases the capture) and takes the focus away from
// the window and its children; a change sends WM_ENABLE.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
// Whether the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);
