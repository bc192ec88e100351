// The window class a control test reads off a window.
#pragma once

#include "platform/win/wm/WindowClass.h"

#include <string>

// The window's class name ("Button", "msctls_statusbar32", ...).
inline std::string ClassOf(HWND h)
{
    char cls[32] = {};
    GetClassName(h, cls, sizeof(cls));
    return cls;
}
