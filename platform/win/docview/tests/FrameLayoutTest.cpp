// A frame's layout: bars docked on every side and a status bar take their
// room in creation order and the view gets the rest; bars hidden at once
// or at the next idle pass, shown again through the ID_VIEW_* commands
// with their check marks; a bar floated into its own frame and docked
// back; bars dragged to another side, off the frame, and a drag cancelled.
#include "TestBars.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/MiniFrameWnd.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kStatus = 18, kTop = 20, kLeft = 30, kRight = 25, kBottom = 22;

class CCheckUI : public CCmdUI
{
public:
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    int m_nCheck = -1;
};

class FrameLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Layout", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(100, 100, 700, 500)));
        ASSERT_TRUE(m_status.Create(m_pFrame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        ASSERT_TRUE(m_view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 1, 1), m_pFrame,
                                  AFX_IDW_PANE_FIRST));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        const struct
        {
            CTestBar* bar;
            UINT nID, nDock;
        } bars[] = {{&m_top, AFX_IDW_TOOLBAR, AFX_IDW_DOCKBAR_TOP},
                    {&m_left, 0xE810, AFX_IDW_DOCKBAR_LEFT},
                    {&m_right, 0xE811, AFX_IDW_DOCKBAR_RIGHT},
                    {&m_bottom, 0xE812, AFX_IDW_DOCKBAR_BOTTOM}};
        for (const auto& b : bars)
        {
            ASSERT_TRUE(b.bar->Create(m_pFrame, WS_VISIBLE | CBRS_TOP, b.nID, "bar"));
            b.bar->EnableDocking(CBRS_ALIGN_ANY);
            m_pFrame->DockControlBar(b.bar, b.nDock);
        }
        m_pFrame->RecalcLayout();
        m_pFrame->GetClientRect(&m_client);
    }
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }
    CDockBar* Dock(UINT nID) { return dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(nID)); }
    // What the application's idle pass sends.
    void Idle()
    {
        m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }

    HeadlessHost m_host;
    CFrameWnd* m_pFrame = nullptr;
    CTestBar m_status{kStatus};
    CTestBar m_top{kTop}, m_left{kLeft}, m_right{kRight}, m_bottom{kBottom};
    CWnd m_view;
    CRect m_client;
};

TEST_F(FrameLayout, BarsOnEverySideLeaveTheRestToTheView)
{
    const int W = m_client.Width(), H = m_client.Height();
    // The status bar was made first: it takes the bottom edge; then the
    // dock bars top, bottom, left, right.
    EXPECT_EQ(ChildRect(m_status), CRect(0, H - kStatus, W, H));
    EXPECT_EQ(ChildRect(*Dock(AFX_IDW_DOCKBAR_TOP)), CRect(0, 0, W, kTop));
    EXPECT_EQ(ChildRect(*Dock(AFX_IDW_DOCKBAR_BOTTOM)),
              CRect(0, H - kStatus - kBottom, W, H - kStatus));
    EXPECT_EQ(ChildRect(*Dock(AFX_IDW_DOCKBAR_LEFT)), CRect(0, kTop, kLeft, H - kStatus - kBottom));
    EXPECT_EQ(ChildRect(*Dock(AFX_IDW_DOCKBAR_RIGHT)),
              CRect(W - kRight, kTop, W, H - kStatus - kBottom));
    EXPECT_EQ(ChildRect(m_view), CRect(kLeft, kTop, W - kRight, H - kStatus - kBottom));
    // Docked bars keep their own length inside their dock bar.
    EXPECT_EQ(ChildRect(m_top), CRect(0, 0, 3 * kTop, kTop));
    EXPECT_EQ(ChildRect(m_left), CRect(0, 0, kLeft, 3 * kLeft));
    EXPECT_EQ(m_left.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    // The query form moves nothing and answers the view's room.
    CRect rcLeft;
    m_pFrame->GetClientRectLeft(&rcLeft);
    EXPECT_EQ(rcLeft, ChildRect(m_view));
}

TEST_F(FrameLayout, SizeParentTakesTheBarsRoomAndMovesNothingOnAQuery)
{
    const CRect before = ChildRect(m_status);
    AFX_SIZEPARENTPARAMS layout{};
    layout.rect = CRect(0, 0, 100, 100);
    layout.bStretch = TRUE;
    m_status.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(CRect(layout.rect), CRect(0, 0, 100, 100 - kStatus));
    EXPECT_EQ(layout.sizeTotal.cy, kStatus);
    EXPECT_EQ(ChildRect(m_status), before);
    // A hidden bar takes nothing.
    m_status.ShowWindow(SW_HIDE);
    layout.rect = CRect(0, 0, 100, 100);
    m_status.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(CRect(layout.rect), CRect(0, 0, 100, 100));
}

TEST_F(FrameLayout, DelayedHideWaitsForIdleAndViewCommandsShowWithCheckMarks)
{
    const int W = m_client.Width(), H = m_client.Height();
    m_pFrame->ShowControlBar(&m_top, FALSE, TRUE);
    EXPECT_FALSE(m_top.IsVisible());
    EXPECT_TRUE(m_top.IsWindowVisible()); // not yet
    Idle();
    EXPECT_FALSE(m_top.IsWindowVisible());
    EXPECT_EQ(ChildRect(m_view), CRect(kLeft, 0, W - kRight, H - kStatus - kBottom));

    CCheckUI ui;
    ui.m_nID = ID_VIEW_TOOLBAR;
    ui.DoUpdate(m_pFrame, TRUE);
    EXPECT_EQ(ui.m_nCheck, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(m_top.IsWindowVisible());
    EXPECT_EQ(ChildRect(m_view).top, kTop);
    ui.DoUpdate(m_pFrame, TRUE);
    EXPECT_EQ(ui.m_nCheck, 1);

    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_status.IsWindowVisible());
    EXPECT_EQ(ChildRect(m_view).bottom, H - kBottom);
    ui.m_nID = ID_VIEW_STATUS_BAR;
    ui.DoUpdate(m_pFrame, TRUE);
    EXPECT_EQ(ui.m_nCheck, 0);
    // No bar with the id: the command is not the frame's.
    ui.m_nID = ID_VIEW_REBAR;
    ui.m_nCheck = -1;
    EXPECT_FALSE(ui.DoUpdate(m_pFrame, TRUE));
    EXPECT_EQ(ui.m_nCheck, -1);
}

TEST_F(FrameLayout, IdleUpdatesVisibleBarsThroughTheFrame)
{
    Idle();
    EXPECT_EQ(m_top.m_nUpdates, 1);
    EXPECT_EQ(m_top.m_pLastTarget, m_pFrame);
    m_pFrame->ShowControlBar(&m_top, FALSE, FALSE);
    Idle();
    EXPECT_EQ(m_top.m_nUpdates, 1); // hidden bars keep their state
}

TEST_F(FrameLayout, GetControlBarFindsTheFirstBarWithTheId)
{
    CTestBar second;
    ASSERT_TRUE(second.Create(m_pFrame, WS_VISIBLE | CBRS_RIGHT, AFX_IDW_STATUS_BAR));
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR), &m_status);
    // The view has a child id in the bar range of nobody: no bar.
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_PANE_FIRST), nullptr);
    second.DestroyWindow();
}

TEST_F(FrameLayout, RowsOfADockBarAreSeparatedByNullEntries)
{
    CTestBar second(16);
    ASSERT_TRUE(second.Create(m_pFrame, WS_VISIBLE | CBRS_TOP, 0xE813));
    second.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP);
    CDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
    ASSERT_EQ(top->m_arrBars.GetSize(), 5);
    EXPECT_EQ(top->m_arrBars[0], nullptr);
    EXPECT_EQ(top->m_arrBars[1], &m_top);
    EXPECT_EQ(top->m_arrBars[2], nullptr);
    EXPECT_EQ(top->m_arrBars[3], &second);
    EXPECT_EQ(top->m_arrBars[4], nullptr);
    EXPECT_EQ(ChildRect(*top).Height(), kTop + 16);
    EXPECT_EQ(ChildRect(second), CRect(0, kTop, 48, kTop + 16));
    // Dropped beside the first bar, it joins that row.
    CRect rcFirst;
    m_top.GetWindowRect(&rcFirst);
    const CRect rcDrop(rcFirst.right + 5, rcFirst.top, rcFirst.right + 53, rcFirst.top + 16);
    m_pFrame->DockControlBar(&second, top, &rcDrop);
    ASSERT_EQ(top->m_arrBars.GetSize(), 4);
    EXPECT_EQ(top->m_arrBars[2], &second);
    EXPECT_EQ(ChildRect(*top).Height(), kTop);
    EXPECT_EQ(ChildRect(second).left, 3 * kTop);
    second.DestroyWindow();
    EXPECT_EQ(top->FindBar(&second), -1);
}

TEST_F(FrameLayout, AFloatingBarLivesInItsOwnFrameAndDocksBack)
{
    m_pFrame->FloatControlBar(&m_left, CPoint(800, 120));
    ASSERT_TRUE(m_left.IsFloating());
    auto* pMini = dynamic_cast<CMiniDockFrameWnd*>(m_left.GetParentFrame());
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_EQ(::GetParent(pMini->m_hWnd), m_pFrame->m_hWnd); // owned by the frame
    EXPECT_EQ(m_left.GetDockingFrame(), m_pFrame);
    CRect rcClient;
    pMini->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Size(), CSize(3 * kLeft, kLeft)); // lying flat
    CRect rcMini;
    pMini->GetWindowRect(&rcMini);
    EXPECT_EQ(rcMini.TopLeft(), CPoint(800, 120));
    // The frame no longer gives it room.
    EXPECT_EQ(ChildRect(m_view).left, 0);
    // Idle updates reach the floating bar through its frame.
    const int nBefore = m_left.m_nUpdates;
    Idle();
    EXPECT_GT(m_left.m_nUpdates, nBefore);
    // Hidden, its frame hides; shown, it comes back.
    m_pFrame->ShowControlBar(&m_left, FALSE, FALSE);
    EXPECT_FALSE(pMini->IsWindowVisible());
    m_pFrame->ShowControlBar(&m_left, TRUE, FALSE);
    EXPECT_TRUE(pMini->IsWindowVisible());

    const HWND hMini = pMini->m_hWnd;
    m_pFrame->DockControlBar(&m_left, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(m_left.IsFloating());
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_EQ(ChildRect(m_view).left, kLeft);
}

TEST_F(FrameLayout, DraggingDocksFloatsOrCancels)
{
    // The top bar dragged onto the left edge docks there.
    CRect rcBar;
    m_top.GetWindowRect(&rcBar);
    CRect rcLeft;
    Dock(AFX_IDW_DOCKBAR_LEFT)->GetWindowRect(&rcLeft);
    const CPoint grab(rcBar.left + 5, rcBar.top + 5);
    MouseDown(grab);
    MouseMove(CPoint(rcLeft.left + 10, rcLeft.top + 120));
    MouseUp(CPoint(rcLeft.left + 10, rcLeft.top + 120));
    RunUntilIdle();
    EXPECT_EQ(m_top.m_pDockBar, Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(m_top.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Esc leaves it where it was.
    m_top.GetWindowRect(&rcBar);
    MouseDown(CPoint(rcBar.left + 5, rcBar.top + 5));
    MouseMove(CPoint(1000, 700));
    PressKey(VK_ESCAPE);
    MouseUp(CPoint(1000, 700));
    RunUntilIdle();
    EXPECT_EQ(m_top.m_pDockBar, Dock(AFX_IDW_DOCKBAR_LEFT));

    // Far from every dock bar it floats.
    MouseDown(CPoint(rcBar.left + 5, rcBar.top + 5));
    MouseMove(CPoint(1000, 700));
    MouseUp(CPoint(1000, 700));
    RunUntilIdle();
    EXPECT_TRUE(m_top.IsFloating());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace
