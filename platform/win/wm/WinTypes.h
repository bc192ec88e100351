// Handles and structures of the window system: HWND and the other handle
// types, window procedures, MSG, window classes and the records that travel
// with creation, positioning and painting messages.
//
// A handle is an opaque value. Window handles are never reused, so a handle
// kept after its window was destroyed is simply no longer a window
// (IsWindow is FALSE, messages to it are dropped).
#pragma once

#include "platform/base/Types.h"
#include "platform/win/wm/Geometry.h"

#define CALLBACK
#define WINAPI
#define APIENTRY

#define DECLARE_FAB_HANDLE(name)                                                                   \
    struct name##__;                                                                               \
    using name = name##__*

DECLARE_FAB_HANDLE(HWND);
DECLARE_FAB_HANDLE(HDC);
DECLARE_FAB_HANDLE(HBRUSH);
DECLARE_FAB_HANDLE(HRGN);
DECLARE_FAB_HANDLE(HCURSOR);
DECLARE_FAB_HANDLE(HICON);
DECLARE_FAB_HANDLE(HMENU);
DECLARE_FAB_HANDLE(HINSTANCE);
DECLARE_FAB_HANDLE(HDWP);
using HMODULE = HINSTANCE;
using ULONG_PTR = std::uintptr_t;
using ATOM = WORD;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))

// A resource named by number: the id travels in the name pointer's value.
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA MAKEINTRESOURCE
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

// One message as the queue hands it out.
struct tagMSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; // tick count when the message was posted or the input happened
    POINT pt;   // cursor position in screen coordinates at that time
};
using MSG = tagMSG;
using LPMSG = MSG*;

struct tagWNDCLASSA
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASS = tagWNDCLASSA;
using LPWNDCLASS = WNDCLASS*;

struct tagWNDCLASSEXA
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
using WNDCLASSEX = tagWNDCLASSEXA;
using LPWNDCLASSEX = WNDCLASSEX*;

// lParam of WM_NCCREATE and WM_CREATE.
struct tagCREATESTRUCTA
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = tagCREATESTRUCTA;
using LPCREATESTRUCT = CREATESTRUCT*;

// lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. Coordinates are in
// the parent's client area (screen coordinates for top-level windows).
struct tagWINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using WINDOWPOS = tagWINDOWPOS;
using LPWINDOWPOS = WINDOWPOS*;

// lParam of WM_NCCALCSIZE when wParam is TRUE. On entry rgrc[0] is the new
// window rectangle, rgrc[1] the old window rectangle and rgrc[2] the old
// client rectangle; on return rgrc[0] is the new client rectangle. All are in
// the parent's client coordinates.
struct tagNCCALCSIZE_PARAMS
{
    RECT rgrc[3];
    WINDOWPOS* lppos;
};
using NCCALCSIZE_PARAMS = tagNCCALCSIZE_PARAMS;
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// lParam of WM_STYLECHANGING and WM_STYLECHANGED.
struct tagSTYLESTRUCT
{
    DWORD styleOld;
    DWORD styleNew;
};
using STYLESTRUCT = tagSTYLESTRUCT;
using LPSTYLESTRUCT = STYLESTRUCT*;

struct tagPAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;  // the window must erase its background itself
    RECT rcPaint; // bounds of the area to paint, client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using PAINTSTRUCT = tagPAINTSTRUCT;
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct tagWINDOWPLACEMENT
{
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
using WINDOWPLACEMENT = tagWINDOWPLACEMENT;
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;

struct tagMINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using MINMAXINFO = tagMINMAXINFO;
using LPMINMAXINFO = MINMAXINFO*;

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif
