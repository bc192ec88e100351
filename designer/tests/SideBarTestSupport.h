// The setting of the side-bar tests: a frame with a view pane and dock bars
// on every side, and a resizable bar docked on its right as the designer
// docks its side bar.
#pragma once

#include "designer/VQCoolBar.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/FrameWnd.h"

#include <gtest/gtest.h>

#include <memory>

class SideBarTest : public ::testing::Test
{
protected:
    static constexpr UINT kBarId = 0xE801;

    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Tablovex", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(40, 40, 840, 640)));
        ASSERT_TRUE(m_view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 1, 1), m_pFrame,
                                  AFX_IDW_PANE_FIRST));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(CreateBar(m_bar, kBarId, "MenuLeft"));
        m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_RIGHT);
        Layout();
    }
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }

    // A bar made as the designer makes its side bar: 240 x 60 in every state.
    BOOL CreateBar(VQCoolBar& bar, UINT nID, LPCTSTR lpszTitle)
    {
        if (!bar.Create(lpszTitle, m_pFrame, CSize(240, 60), TRUE, nID,
                        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY))
            return FALSE;
        bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        bar.EnableDocking(CBRS_ALIGN_ANY);
        return TRUE;
    }
    // A layout and the idle passes that the delayed layouts ask for.
    void Layout()
    {
        m_pFrame->RecalcLayout();
        for (int i = 0; i < 4; ++i)
            Idle();
    }
    void Idle()
    {
        RunUntilIdle();
        m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
    }
    CDockBar* Dock(UINT nID) { return dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(nID)); }
    static CRect WindowRect(const CWnd& wnd)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        return rc;
    }
    // Presses the left button at a screen point, moves to the others in turn
    // and releases at the last.
    static void Drag(CPoint from, std::initializer_list<CPoint> path)
    {
        MouseMove(from);
        MouseDown(from);
        RunUntilIdle();
        CPoint last = from;
        for (CPoint pt : path)
        {
            MouseMove(pt);
            RunUntilIdle();
            last = pt;
        }
        MouseUp(last);
        RunUntilIdle();
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CFrameWnd* m_pFrame = nullptr;
    CWnd m_view;
    VQCoolBar m_bar;
};
