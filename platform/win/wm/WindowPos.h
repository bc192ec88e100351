// Moving, sizing, stacking, showing and hiding windows.
//
// SetWindowPos sends WM_WINDOWPOSCHANGING (the window may still change the
// position), WM_NCCALCSIZE when the window moves, changes size or its frame
// changed (SWP_FRAMECHANGED), and WM_WINDOWPOSCHANGED, whose default
// handling sends WM_SIZE when the client size changed and WM_MOVE when the
// client area moved. Unless SWP_NOREDRAW is given, the area the window left
// and the area it now covers are invalidated in its parent and siblings.
#pragma once

#include "platform/win/wm/WinTypes.h"

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);
// Grows a client rectangle into the window rectangle a window of the styles
// needs: frame, caption, client edges and (bMenu) a menu bar; scroll bars
// are not counted.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);

// Deferred positioning: the moves are collected and applied one after the
// other, in the order given, by EndDeferWindowPos. A window given twice
// gets the later values for what the later call changes.
HDWP BeginDeferWindowPos(int nNumWindows);
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                    UINT uFlags);
BOOL EndDeferWindowPos(HDWP hWinPosInfo);

// Returns whether the window was visible before. Showing a top-level window
// activates it unless the command says otherwise (SW_SHOWNA,
// SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE). Maximising fills the parent's
// client area (the screen for top-level windows).
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsIconic(HWND hWnd);
// Minimises a top-level window (without destroying it); a child window
// stays as it is. FALSE when the handle is no window or is a child.
BOOL CloseWindow(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
