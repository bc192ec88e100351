// Timers: a due timer makes the loop hand out WM_TIMER when nothing else is
// queued. A timer that fell behind gives one WM_TIMER, not one per missed
// period; its next period starts when the message is taken. The clock is
// the tick source of Clock.h, so a test can advance time by hand.
#pragma once

#include "platform/win/wm/WinTypes.h"

// Starts or restarts timer nIDEvent of hWnd. With a null hWnd a new id is
// chosen and returned. Returns 0 when hWnd is not a window. Periods below
// 10 ms are raised to 10 ms. With lpTimerFunc the loop's DispatchMessage
// calls it instead of the window procedure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// FALSE when there is no such timer.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// Milliseconds until the next timer is due (0 when one is due now);
// INFINITE without timers. Hosts use it to bound their waits.
DWORD GetNextTimerDelay();
