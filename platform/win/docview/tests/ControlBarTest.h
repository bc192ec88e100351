// The setting of the control-bar tests: a frame of class TFrame (640 x 420)
// with a plain window as its first pane, the sample resources and the
// frame test strings; and the application's loop, whose messages go
// through PreTranslateMessage (tips, fly-by prompts) before dispatch.
#pragma once

#include "TestBars.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/framework/AppLoop.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!AfxPreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
}

template <class TFrame> class FrameWithBarsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleResources();
        RegisterFrameTestStrings();
        m_pFrame = new TFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 640, 420)));
        m_pView = new CWnd;
        ASSERT_TRUE(m_pView->Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), m_pFrame,
                                    AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        delete m_pView;
    }

    HeadlessHost m_host;
    TFrame* m_pFrame = nullptr; // deleted with its window
    CWnd* m_pView = nullptr;
};
