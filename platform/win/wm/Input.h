// Keyboard focus, activation, mouse capture, the key state and the cursor.
//
// Focus moves send WM_KILLFOCUS to the window losing it (wParam: the new
// focus) and then WM_SETFOCUS to the window getting it (wParam: the old
// focus). Focusing a window of an inactive top-level window activates that
// window first. Activation sends WM_NCACTIVATE and WM_ACTIVATE to the
// window losing it, then to the window getting it; the default handling of
// WM_ACTIVATE gives the activated window the focus. Capture changes send
// WM_CAPTURECHANGED (lParam: the new capture window) to the window losing it.
#pragma once

#include "platform/win/wm/WinTypes.h"

// Returns the previous focus window; null (and nothing changes) when hWnd is
// neither null nor a window.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Activates the top-level window of hWnd; returns the previously active one.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();

// While a window holds the capture, all mouse input goes to it as client
// messages, wherever the pointer is.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The key state as of the last input message taken from the queue: the
// high bit (negative result) while the key is down, bit 0 when a toggle
// key (Caps Lock) is on. Buttons have their keys (VK_LBUTTON, ...).
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
BOOL GetKeyboardState(BYTE* lpKeyState);

// A key as a program synthesises it: queued as input, like a key of the
// host (KEYEVENTF_KEYUP in dwFlags for the release). The scan code and the
// extra information are not used.
#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo);

BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
// The cursor shape shown over the windows; the host draws it.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
