// TrackMouseEvent: a window asks to be told when the pointer leaves it
// (WM_MOUSELEAVE, or WM_NCMOUSELEAVE for its non-client area with
// TME_NONCLIENT) or rests over it (WM_MOUSEHOVER with the key flags and the
// client point, WM_NCMOUSEHOVER with the hit code and the screen point).
// Each request is answered once. A window that holds the capture is not
// left. Asking for the leave while the pointer is already elsewhere posts
// it at once.
#pragma once

#include "platform/win/wm/WinTypes.h"

#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

struct tagTRACKMOUSEEVENT
{
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime; // milliseconds; HOVER_DEFAULT for the system's time
};
using TRACKMOUSEEVENT = tagTRACKMOUSEEVENT;
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// FALSE when the structure is missing or names no window.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
// The time the pointer must rest for WM_MOUSEHOVER with HOVER_DEFAULT.
UINT GetMouseHoverTime();
