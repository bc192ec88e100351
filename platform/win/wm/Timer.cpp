// The timer list.
#include "platform/win/wm/Timer.h"

#include "platform/win/wm/Clock.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <algorithm>
#include <vector>

namespace
{

// Keeps the timers in one unsorted list and turns due ones into WM_TIMER messages. SetTimer adds
// or restarts an entry, TakeDueTimer scans for the earliest due one, and TimeToNextTimer tells a
// waiting loop how long it may sleep. An entry is identified by window and id together.
struct Timer
{
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    ULONGLONG due;
    unsigned long long order; // ties on the due time go in the order of setting
};

std::vector<Timer> g_timers;
unsigned long long g_order = 0;
// ResetTimers leaves this running, so ids handed out earlier do not come back.
UINT_PTR g_nextThreadTimerId = 0x7F00;

constexpr UINT kMinimumElapse = 10;

} // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd && !IsWindow(hWnd)) return 0;
    if (!hWnd) nIDEvent = g_nextThreadTimerId++;
    const UINT elapse = std::max(uElapse, kMinimumElapse);
    // A 3 ms timer set at tick 1000 is due at 1010.
    const ULONGLONG due = GetTickCount64() + elapse;
    for (Timer& t : g_timers)
    {
        if (t.hwnd == hWnd && t.id == nIDEvent)
        {
            t.elapse = elapse;
            t.proc = lpTimerFunc;
            t.due = due;
            t.order = g_order++;
            // A window's timer id may be 0, which would read as failure, so 1 is returned instead.
            return hWnd ? 1 : nIDEvent;
        }
    }
    g_timers.push_back(Timer{hWnd, nIDEvent, elapse, lpTimerFunc, due, g_order++});
    return hWnd ? 1 : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    auto removed =
        std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    return removed ? TRUE : FALSE;
}

namespace winsys
{

void KillWindowTimers(HWND hWnd)
{
    std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hWnd; });
}

void ResetTimers()
{
    g_timers.clear();
}

bool TakeDueTimer(HWND hFilter, MSG& msg, bool remove)
{
    const ULONGLONG now = GetTickCount64();
    Timer* best = nullptr;
    for (Timer& t : g_timers)
    {
        // A filter also leaves out timers that have no window.
        if (t.due > now || (hFilter && t.hwnd != hFilter)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
    }
    if (!best) return false;
    msg = MSG{best->hwnd,
              WM_TIMER,
              best->id,
              reinterpret_cast<LPARAM>(best->proc),
              static_cast<DWORD>(now),
              POINT{0, 0}};
    if (remove)
    {
        // Counts from now, not from the old due time: a 100 ms timer due at 1000 and taken at 1350
        // is next due at 1450.
        best->due = now + best->elapse;
        best->order = g_order++;
    }
    return true;
}

DWORD TimeToNextTimer()
{
    if (g_timers.empty()) return INFINITE;
    const ULONGLONG now = GetTickCount64();
    ULONGLONG next = g_timers.front().due;
    for (const Timer& t : g_timers)
        next = std::min(next, t.due);
    // The cap keeps a very long wait from being read as INFINITE, which means no timers.
    return next <= now ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(next - now, INFINITE - 1));
}

bool IsTimerProc(HWND hWnd, UINT_PTR id, TIMERPROC proc)
{
    return std::any_of(g_timers.begin(), g_timers.end(),
                       [&](const Timer& t)
                       { return t.hwnd == hWnd && t.id == id && t.proc == proc; });
}

} // namespace winsys

DWORD GetNextTimerDelay()
{
    return winsys::TimeToNextTimer();
}
