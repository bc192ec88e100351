// A fixture for the standard controls: the headless host and a parent
// window that records what its controls tell it, as "Edit 101 EN_CHANGE",
// "Button 7 BN_CLICKED", "VSCROLL 5 ctl", "CTLCOLOREDIT 101", ...
#pragma once

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/wm/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

class ControlTest : public ::testing::Test
{
protected:
    ControlTest();
    ~ControlTest() override;

    // A control of a standard class in the parent (visible).
    HWND Make(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id);
    // The parent's log since the last call.
    Log Take();
    static CString TextOf(HWND hWnd);
    static std::pair<int, int> Sel(HWND hWnd);
    // Clicks at a client point of a window and lets the loop run.
    void ClickAt(HWND hWnd, int x, int y);
    void Type(const char* utf8);
    void Press(UINT vk, UINT modifiers = ModNone);
    // The colour of a client pixel of a window as it is on the screen.
    static COLORREF PixelAt(HWND hWnd, int x, int y);

    HeadlessHost m_host;
    HWND m_parent = nullptr;
    // Also recorded: WM_CTLCOLOR* (off by default), WM_DRAWITEM, WM_MOUSELEAVE.
    bool m_logColors = false;
    // Answers for the parent's WM_CTLCOLOR*; null leaves them to the default.
    HBRUSH m_colorAnswer = nullptr;
    // Runs for each notification before it is logged.
    std::function<void(UINT code, HWND from)> m_onCommand;
};

// The open list of a drop-down combo box (the visible "ComboLBox" popup);
// null while none is open.
HWND OpenComboList();

// The name of a notification code for a control class.
std::string NotificationName(const char* cls, UINT code);
