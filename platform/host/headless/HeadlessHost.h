// The headless host: top-level windows live off-screen on a screen of a
// given size, time comes from a clock the test moves by hand, and waiting
// for events moves that clock to the next due timer, so loops that wait
// still run deterministically. Any window can be written to an image file
// once the drawing layer supplies the writer.
//
// One host at a time. Its destructor destroys every window and restores
// the previous host and clock.
#pragma once

#include "platform/win/wm/Clock.h"
#include "platform/win/wm/WindowHost.h"

#include <atomic>

class FakeClock : public ITickSource
{
public:
    ULONGLONG Now() const override { return m_now.load(); }
    void Advance(DWORD ms) { m_now += ms; }
    void Set(ULONGLONG now) { m_now = now; }

private:
    std::atomic<ULONGLONG> m_now{1000};
};

enum class ClockMode
{
    Fake,  // time moves only when the test (or a wait) moves it
    System // the real steady clock
};

class HeadlessHost : public IWindowHost
{
public:
    explicit HeadlessHost(SIZE screen = SIZE{1280, 1024}, ClockMode clock = ClockMode::Fake);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    SIZE GetScreenSize() const override { return m_screen; }
    void WaitForEvents(DWORD timeoutMs) override;
    void Beep(UINT) override { ++m_beeps; }
    void CaretChanged(HWND hWnd, const RECT* rcScreen) override;

    FakeClock& Clock() { return m_clock; }
    // Moves the fake clock forward by ms, stopping at every timer that falls
    // due on the way and running the loop there, so each period of a timer
    // gives its WM_TIMER.
    void AdvanceTime(DWORD ms);

    // MessageBeep calls so far.
    int BeepCount() const { return m_beeps; }
    // Where the host was last told the caret is (screen coordinates); an
    // empty rectangle and no window when there is none.
    RECT CaretRect() const { return m_caret; }
    HWND CaretWindow() const { return m_caretWindow; }

private:
    SIZE m_screen;
    ClockMode m_mode;
    FakeClock m_clock;
    IWindowHost* m_previousHost = nullptr;
    ITickSource* m_previousClock = nullptr;
    int m_beeps = 0;
    RECT m_caret{0, 0, 0, 0};
    HWND m_caretWindow = nullptr;
};

// Writes an image of a window (non-client area included) to a PNG file.
// The drawing layer installs the writer; until then SaveWindowImage fails.
using WindowImageWriter = BOOL (*)(HWND hWnd, const char* pszPath);
WindowImageWriter SetWindowImageWriter(WindowImageWriter writer);
BOOL SaveWindowImage(HWND hWnd, const char* pszPath);
