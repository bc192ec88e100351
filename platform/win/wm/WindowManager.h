// Windows: creating and destroying them, and walking the tree of parents,
// children, owners and the z-order.
//
// Message order at creation: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
// WM_MOVE, then (with WS_VISIBLE) what ShowWindow sends. At destruction the
// window gets WM_DESTROY before its children do, and WM_NCDESTROY after
// them; owned windows are destroyed before their owner.
//
// All of this runs on the one user-interface thread.
#pragma once

#include "platform/win/wm/WinTypes.h"

// Creates a window of a registered class. For a WS_CHILD window hWndParent
// is the parent and hMenu the control id; for any other window hWndParent
// is the owner (its top-level ancestor is taken) and hMenu its menu. Null
// when the class is unknown, a child has no parent, WM_NCCREATE answers
// FALSE or WM_CREATE answers -1. A new child goes below its siblings, so
// that the z-order from the top is the order they were made in (the tab
// order of a dialog's controls); a new top-level window goes on top.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                    int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, LPVOID lpParam);
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// FALSE when hWnd is not a window, is the desktop, or is already being destroyed.
BOOL DestroyWindow(HWND hWnd);

// Called for every new window before it gets its first message, so that
// the class library can attach its object and subclass the window. The
// previous hook is returned; null removes the hook.
using WindowCreationHook = void (*)(HWND hWnd, CREATESTRUCT* pcs);
WindowCreationHook SetWindowCreationHook(WindowCreationHook hook);

// Destroys every window and forgets all queued messages, timers, focus,
// capture and activation. Registered classes stay. Used at exit and
// between tests.
void ShutdownWindows();

BOOL IsWindow(HWND hWnd);
// Whether hWndChild is a descendant of hWndParent through child windows.
BOOL IsChild(HWND hWndParent, HWND hWndChild);
HWND GetDesktopWindow();
// The parent of a child window, the owner of a WS_POPUP window, else null.
HWND GetParent(HWND hWnd);
// Moves hWndChild under a new parent (null: the desktop) at the top of its
// children, keeping its coordinates relative to the parent. Returns the
// previous parent, or null on failure.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetAncestor(HWND hWnd, UINT gaFlags);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetNextWindow(HWND hWnd, UINT wCmd);
// Calls lpEnumFunc for every descendant (depth first, z-order) until it
// answers FALSE.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// The same for the top-level windows.
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
// The first direct child with the control id; null if none.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
