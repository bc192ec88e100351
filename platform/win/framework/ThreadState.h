// The class library's state of the user-interface thread that callers read
// and write directly: which window and popup menu are being tracked. The
// menus set both while a CMenu tracks a popup, and code that tracks popups
// its own way saves, sets and restores them around the call.
#pragma once

#include "platform/win/wm/WinTypes.h"

struct AFX_THREAD_STATE
{
    HWND m_hTrackingWindow = nullptr; // the owner of the popup menu being tracked
    HMENU m_hTrackingMenu = nullptr;  // the popup menu being tracked
};

// The calling thread's state.
AFX_THREAD_STATE* AfxGetThreadState();
