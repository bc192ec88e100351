// Hooks: procedures a program installs to see messages before the windows
// do. Each kind keeps a chain; the newest hook is called first and hands
// the call on with CallNextHookEx. A hook may be removed at any time, also
// from inside its own call.
//
//   WH_MSGFILTER  messages taken by a modal loop of the system (the menu
//                 loop, MSGF_MENU) or of a program (CallMsgFilter, e.g.
//                 MSGF_DIALOGBOX); lParam is the MSG; a non-zero answer
//                 means the hook dealt with the message and the loop skips it.
//   WH_KEYBOARD   each key press or release as it is taken from the queue;
//                 wParam the virtual key, lParam the key message's flags; a
//                 non-zero answer drops the key.
//   WH_CBT        HCBT_CREATEWND before a window gets its first message
//                 (wParam the window, lParam a CBT_CREATEWND) and
//                 HCBT_DESTROYWND before a window is destroyed (wParam the
//                 window); a non-zero answer stops the creation or the
//                 destruction.
//
// Everything runs on the one user-interface thread: the thread id given to
// SetWindowsHookEx is accepted and not otherwise used.
#pragma once

#include "platform/win/wm/WinTypes.h"

DECLARE_FAB_HANDLE(HHOOK);
using HOOKPROC = LRESULT (*)(int nCode, WPARAM wParam, LPARAM lParam);

#define WH_MSGFILTER (-1)
#define WH_KEYBOARD 2
#define WH_CBT 5

#define HC_ACTION 0

#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_USER 4096

// lParam of HCBT_CREATEWND; the hook may change the creation values.
struct tagCBT_CREATEWNDA
{
    CREATESTRUCT* lpcs;
    HWND hwndInsertAfter;
};
using CBT_CREATEWND = tagCBT_CREATEWNDA;
using LPCBT_CREATEWND = CBT_CREATEWND*;

// Null for an unknown kind or a null procedure.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
// FALSE when hhk is not an installed hook.
BOOL UnhookWindowsHookEx(HHOOK hhk);
// Calls the hook installed before hhk in its chain; 0 when there is none.
// Called from inside a hook with a null or unknown hhk, it goes on from
// the hook being called.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
// Offers a message of a program's modal loop to the WH_MSGFILTER hooks;
// TRUE when one of them dealt with it.
BOOL CallMsgFilter(LPMSG lpMsg, int nCode);

// The user-interface thread's id, for SetWindowsHookEx.
DWORD GetCurrentThreadId();

namespace winsys
{

// Calls the newest hook of the kind (0 without hooks).
LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam);
// Removes every hook (between tests).
void ResetHooks();

} // namespace winsys
