// Cursor shapes: the system's standard cursors by their IDC_ ids, and the
// program's own cursor pictures from its resources. The window system only
// passes cursor handles around (SetCursor, the class cursor, WM_SETCURSOR);
// the host turns a standard cursor into the desktop's cursor of that shape.
#pragma once

#include "platform/win/wm/WinTypes.h"

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// With a null instance and one of the IDC_ ids: the standard cursor, the
// same handle every time. Otherwise the program's cursor resource, through
// the program-cursor loader. Null when there is no such cursor.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);

// Loads the program's own cursors (a resource id or name to a shared cursor
// handle, null when there is none). The picture layer installs it, as it
// holds the program's cursor pictures; until then only the standard
// cursors load. Returns the previous loader.
using ProgramCursorLoader = HCURSOR (*)(HINSTANCE hInstance, LPCSTR lpCursorName);
ProgramCursorLoader SetProgramCursorLoader(ProgramCursorLoader pfnLoader);

// The IDC_ number (32512, ...) of a standard cursor handle; 0 for any other
// handle, null included.
UINT GetStandardCursorId(HCURSOR hCursor);

// The cursor the desktop should show: the wait cursor while a wait is
// counted (see AfxDoWaitCursor), else the cursor last set with SetCursor.
HCURSOR GetShownCursor();
