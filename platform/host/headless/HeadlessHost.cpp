// The headless host.
#include "platform/host/headless/HeadlessHost.h"

#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/Timer.h"
#include "platform/win/wm/WindowManager.h"

namespace
{

// The drawing layer renders a window to PNG; a test may install its own.
WindowImageWriter g_imageWriter = &WriteWindowImage;

} // namespace

HeadlessHost::HeadlessHost(SIZE screen, ClockMode clock) : m_screen(screen), m_mode(clock)
{
    // Windows left from before go first, while the previous host is still installed.
    ShutdownWindows();
    m_previousHost = SetWindowHost(this);
    if (m_mode == ClockMode::Fake) m_previousClock = SetTickSource(&m_clock);
}

// Undoes the constructor in reverse. The windows must go while this host and its clock are still
// installed.
HeadlessHost::~HeadlessHost()
{
    ShutdownWindows();
    if (m_mode == ClockMode::Fake) SetTickSource(m_previousClock);
    SetWindowHost(m_previousHost);
}

void HeadlessHost::WaitForEvents(DWORD timeoutMs)
{
    // An INFINITE wait has no due time to jump to, so even with the fake clock it blocks until a
    // message is posted.
    if (m_mode == ClockMode::Fake && timeoutMs != INFINITE)
    {
        // Nobody else moves this clock: jump to the timer, unless a worker
        // thread posts something first.
        if (!WaitForPostedMessage(0)) m_clock.Advance(timeoutMs);
        return;
    }
    WaitForPostedMessage(timeoutMs);
}

void HeadlessHost::CaretChanged(HWND hWnd, const RECT* rcScreen)
{
    m_caretWindow = rcScreen ? hWnd : nullptr;
    m_caret = rcScreen ? *rcScreen : RECT{0, 0, 0, 0};
}

// With a 100 ms timer set at 1000, a call with 250 stops at 1100 and 1200, finds 1300 beyond the
// target and ends at 1250.
void HeadlessHost::AdvanceTime(DWORD ms)
{
    const ULONGLONG target = m_clock.Now() + ms;
    RunUntilIdle();
    for (;;)
    {
        DWORD delay = GetNextTimerDelay();
        if (delay == INFINITE || m_clock.Now() + delay > target) break;
        // A delay of 0 still moves the clock by 1 ms, so the loop cannot stand still on a timer
        // that stays due.
        m_clock.Advance(delay == 0 ? 1 : delay);
        RunUntilIdle();
    }
    m_clock.Set(target);
    RunUntilIdle();
}

// Returns the writer replaced, so a test can put it back.
WindowImageWriter SetWindowImageWriter(WindowImageWriter writer)
{
    WindowImageWriter old = g_imageWriter;
    g_imageWriter = writer;
    return old;
}

BOOL SaveWindowImage(HWND hWnd, const char* pszPath)
{
    if (!g_imageWriter || !IsWindow(hWnd) || !pszPath) return FALSE;
    return g_imageWriter(hWnd, pszPath);
}
