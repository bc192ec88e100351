// Shared by the grid test fixtures: runs every waiting message the way the
// program's loop does (pre-translation first, so accelerators and dialog keys
// behave as in the program), and stops at WM_QUIT.
#pragma once

#include "platform/win/framework/AppLoop.h"

inline void PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT) break;
        if (AfxPreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
