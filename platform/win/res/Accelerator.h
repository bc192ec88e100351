// Accelerator tables: keys that stand for commands. A table comes from an
// ACCELERATORS resource (LoadAccelerators) or from entries in memory
// (CreateAcceleratorTable); TranslateAccelerator turns a key message that
// matches an entry into WM_COMMAND with the entry's command and code 1.
//
// A virtual-key entry (FVIRTKEY) matches WM_KEYDOWN and WM_SYSKEYDOWN of
// its key while exactly its Shift, Ctrl and Alt keys are held. A character
// entry matches WM_CHAR and WM_SYSCHAR of its character while Alt is held
// exactly when it has FALT.
#pragma once

#include "platform/win/wm/WinTypes.h"

class CWnd;

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

DECLARE_FAB_HANDLE(HACCEL);

// A new table with copies of the entries; null for no entries. The caller
// destroys it.
HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel);
// Destroys a created table. A loaded table belongs to the program and
// stays; the call still succeeds. FALSE for a handle that is not a table.
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// The table of an ACCELERATORS resource: the same handle for the same
// resource every time. Null when there is no such resource.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
// Copies up to cAccelEntries entries; with a null destination returns the
// number of entries. 0 for a handle that is not a table.
int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);

// When the key message matches an entry, sends WM_COMMAND (command, code 1)
// to hWnd and returns TRUE; otherwise FALSE and nothing is sent.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

// The command of the entry the key message matches, or 0.
WORD AfxFindAcceleratorCommand(HACCEL hAccTable, const MSG* pMsg);

// A frame's accelerators: TranslateAccelerator to pWnd, except that a key
// the focus window wants for itself is left to it when no command target
// enables the command the key stands for. The keys an edit keeps are Ctrl+C,
// Ctrl+V, Ctrl+X, Ctrl+Z, Shift+Insert, Ctrl+Insert and Shift+Delete; the
// key's window wants them when it answers WM_GETDLGCODE with DLGC_HASSETSEL,
// as every edit does. Otherwise a matching key is taken, and a command its
// update handler disables does not run (CWnd::OnCommand).
BOOL AfxTranslateAccelerator(CWnd* pWnd, HACCEL hAccTable, MSG* pMsg);
