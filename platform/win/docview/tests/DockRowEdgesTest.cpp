// Rows of a dock bar whose bars share their edges: such a row starts 2
// pixels before a horizontal dock bar's edge and its bars overlap by 2; a
// row of ordinary bars in the same dock bar keeps them apart. A pending
// show or hide is carried out deferred or at once.
#include "TestBars.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/docview/DockBar.h"

#include <gtest/gtest.h>

namespace
{

class CEdgeSharingBar : public CTestBar
{
public:
    using CTestBar::CTestBar;
    BOOL OverlapsRowNeighbours() const override { return TRUE; }
};

class DockRowEdges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Rows", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 640, 480)));
        ASSERT_TRUE(m_view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 1, 1), m_pFrame,
                                  AFX_IDW_PANE_FIRST));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }
    // Docks the bars in one row of the dock bar, in order.
    void DockInOneRow(UINT nDockID, std::initializer_list<CTestBar*> bars, UINT nFirstID)
    {
        UINT nID = nFirstID;
        for (CTestBar* pBar : bars)
        {
            ASSERT_TRUE(pBar->Create(m_pFrame, WS_VISIBLE | CBRS_TOP, nID++, "bar"));
            pBar->EnableDocking(CBRS_ALIGN_ANY);
            m_pFrame->DockControlBar(pBar, nDockID);
        }
        auto* pDock = dynamic_cast<CDockBar*>(m_pFrame->GetControlBar(nDockID));
        ASSERT_NE(pDock, nullptr);
        // One row: drop the breaks between the bars.
        for (int i = pDock->m_arrBars.GetSize() - 2; i > 1; --i)
            if (!pDock->m_arrBars[i]) pDock->m_arrBars.RemoveAt(i);
        m_pFrame->RecalcLayout();
    }

    HeadlessHost m_host;
    CFrameWnd* m_pFrame = nullptr;
    CWnd m_view;
};

TEST_F(DockRowEdges, EdgeSharingBarsOverlapByTwoPixels)
{
    CEdgeSharingBar top1(20), top2(20), left1(30), left2(30);
    DockInOneRow(AFX_IDW_DOCKBAR_TOP, {&top1, &top2}, 0xE810);
    DockInOneRow(AFX_IDW_DOCKBAR_LEFT, {&left1, &left2}, 0xE820);
    // Horizontal: from -2, each bar 60 long, the next 2 pixels back.
    EXPECT_EQ(ChildRect(top1), CRect(-2, 0, 58, 20));
    EXPECT_EQ(ChildRect(top2), CRect(56, 0, 116, 20));
    // Vertical: from 0, each bar 90 long.
    EXPECT_EQ(ChildRect(left1), CRect(0, 0, 30, 90));
    EXPECT_EQ(ChildRect(left2), CRect(0, 88, 30, 178));
}

TEST_F(DockRowEdges, OrdinaryBarsKeepTheirFullSizeApart)
{
    CTestBar top1(20), top2(20);
    DockInOneRow(AFX_IDW_DOCKBAR_TOP, {&top1, &top2}, 0xE810);
    EXPECT_EQ(ChildRect(top1), CRect(0, 0, 60, 20));
    EXPECT_EQ(ChildRect(top2), CRect(60, 0, 120, 20));
}

TEST_F(DockRowEdges, APendingShowIsCarriedOutDeferredOrAtOnce)
{
    CTestBar bar(20);
    ASSERT_TRUE(bar.Create(m_pFrame, CBRS_TOP, 0xE810, "bar"));
    bar.DelayShow(TRUE);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_FALSE(bar.IsWindowVisible());
    HDWP hDWP = ::BeginDeferWindowPos(1);
    bar.ApplyDelayShow(&hDWP);
    EXPECT_FALSE(bar.IsWindowVisible());
    ::EndDeferWindowPos(hDWP);
    EXPECT_TRUE(bar.IsWindowVisible());

    bar.DelayShow(FALSE);
    HDWP hNone = nullptr;
    bar.ApplyDelayShow(&hNone);
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.m_nStateFlags & (CControlBar::delayShow | CControlBar::delayHide), 0u);
}

} // namespace
