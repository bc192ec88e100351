// A fixture for the common controls: the standard controls' fixture with a
// parent that also records WM_NOTIFY and the scroll messages of up-down
// controls, as "DTN_DATETIMECHANGE 301 2024-02-29", "UDN_DELTAPOS 401 9 +1",
// "VSCROLL SB_THUMBPOSITION 10", "TTN_SHOW 7", and can answer them.
#pragma once

#include "ControlTest.h"

#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/ProgressCtrl.h"
#include "platform/win/ctrl/SpinButtonCtrl.h"
#include "platform/win/ctrl/ToolTipCtrl.h"

class CommonControlTest : public ControlTest
{
protected:
    CommonControlTest();
    ~CommonControlTest() override;

    // What the parent was told since the last call.
    Log Notes();
    // Lets the clock run (timers due on the way fire) and the loop settle.
    void Wait(DWORD ms);

    // Answers WM_NOTIFY before it is recorded; 0 when unset.
    std::function<LRESULT(NMHDR*)> m_answer;
    Log m_notes;

private:
    static LRESULT CALLBACK ParentProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
    WNDPROC m_previous = nullptr;
};

std::string IsoOf(const SYSTEMTIME& st);
SYSTEMTIME Date(int year, int month, int day);
