// Registered window classes: the procedure, class styles, background brush,
// cursor and icons that windows of a class share. Class names compare
// without regard to case. A class stays registered until UnregisterClass
// or ShutdownWindows; re-registering an existing name fails.
#pragma once

#include "platform/win/wm/WinTypes.h"

// Register a class; the result is a nonzero atom, or 0 when the name is
// missing or already registered.
ATOM RegisterClass(const WNDCLASS* lpWndClass);
ATOM RegisterClassEx(const WNDCLASSEX* lpWndClass);
// Fails (FALSE) while a window of the class exists.
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass);
BOOL GetClassInfoEx(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSEX lpWndClass);

// The class name of a window, cut to nMaxCount - 1 bytes; 0 when hWnd is
// not a window.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
// Class values of a window's class (GCL_/GCLP_ indexes); 0 for an unknown
// index or a handle that is not a window.
ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex);
ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
DWORD GetClassLong(HWND hWnd, int nIndex);
DWORD SetClassLong(HWND hWnd, int nIndex, LONG dwNewLong);
