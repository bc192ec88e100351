// Window set-up shared by the control benchmarks: a registered top-level
// parent on the headless host. A benchmark whose window cannot be made
// stops with an error instead of timing messages sent to no window.
#pragma once

#include "platform/win/wm/WinApi.h"

#include <benchmark/benchmark.h>

// A visible top-level window of a class this program registers itself
// (the built-in control classes are not all registered in a benchmark).
inline HWND MakeBenchParent(int nWidth, int nHeight)
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "BenchParent", &wc))
    {
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchParent";
        RegisterClass(&wc);
    }
    return CreateWindowEx(0, "BenchParent", "", WS_POPUP | WS_VISIBLE, 0, 0, nWidth, nHeight,
                          nullptr, nullptr, nullptr, nullptr);
}

// True when the window exists; otherwise stops the benchmark with an error
// naming what could not be made.
inline bool BenchWindowMade(benchmark::State& state, HWND hWnd, const char* pszWhat)
{
    if (hWnd && IsWindow(hWnd)) return true;
    state.SkipWithError((std::string("could not create the ") + pszWhat).c_str());
    return false;
}
