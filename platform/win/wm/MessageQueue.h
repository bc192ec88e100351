// Messages: SendMessage calls the window procedure at once; PostMessage
// queues. The loop takes, in this order, posted messages and input (in the
// order they arrived), the quit request, WM_PAINT for windows with an
// invalid area, and WM_TIMER for timers that are due.
//
// PostMessage and PostQuitMessage may be called from any thread; everything
// else runs on the user-interface thread. Messages posted to a window that
// is destroyed before they are taken are dropped.
#pragma once

#include "platform/win/wm/WinTypes.h"

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// FALSE when hWnd is neither null nor a window. A null hWnd posts a message
// for the loop itself (DispatchMessage ignores it).
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Takes (PM_REMOVE) or looks at the next message for hWnd (null: any) in
// the range (0, 0: any). FALSE when there is none.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits for the next message; FALSE when it is WM_QUIT.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Waits until something is queued or a timer is due.
BOOL WaitMessage();
// Adds WM_CHAR (WM_SYSCHAR) for a key that types a character, so that it is
// the next message taken. Characters are Unicode code points; keys type the
// US layout. Text from an input method arrives as WM_CHAR directly.
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
// Time and cursor position of the last message taken.
LONG GetMessageTime();
DWORD GetMessagePos();

// For hosts: waits up to timeoutMs for a posted message or input (thread
// wake-ups included); true when something is queued.
bool WaitForPostedMessage(DWORD timeoutMs);
