// The resizable side bar in a frame: it fills its row, its edges drag
// within their limits, bars sharing a row trade length and keep their
// minimum, a row that no longer fits breaks, and the close square hides
// the bar only when the click ends on it.
#include "SideBarTestSupport.h"

#include "platform/win/gdi/DC.h"

#include <utility>

namespace
{

TEST_F(SideBarTest, ABarAloneFillsTheHeightOfItsRow)
{
    CDockBar* pDock = Dock(AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_NE(pDock, nullptr);
    EXPECT_EQ(m_bar.m_nDockSide, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(m_bar.m_sizeVert.cy, pDock->m_rectLayout.Height());
    EXPECT_EQ(WindowRect(m_bar).Height(), pDock->m_rectLayout.Height());
    EXPECT_EQ(WindowRect(m_bar).Width(), 240);
    // Docked right: the one edge is the left one, facing the frame's centre.
    EXPECT_EQ(m_bar.m_dwEdgeStyle & kSizingEdgeAny, kSizingEdgeLeft);

    // The frame grows: the bar follows.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 700, SWP_NOMOVE | SWP_NOZORDER);
    Layout();
    EXPECT_EQ(m_bar.m_sizeVert.cy, pDock->m_rectLayout.Height());
    EXPECT_EQ(WindowRect(m_bar).bottom, WindowRect(*pDock).bottom);
}

TEST_F(SideBarTest, TheLeftEdgeWidensUpToTheFreeAreaAndNarrowsToTheMinimum)
{
    CRect rcFree;
    m_pFrame->GetClientRectLeft(&rcFree);
    const int nFree = rcFree.Width();
    ASSERT_GT(nFree, 100);
    const CRect rcEdge = m_bar.GetEdgeRect(HTLEFT);
    ASSERT_FALSE(rcEdge.IsRectEmpty());
    const CPoint start = rcEdge.CenterPoint();

    // Far to the left: the bar takes all the free width but 2 pixels.
    Drag(start, {CPoint(start.x - 40, start.y), CPoint(0, start.y)});
    EXPECT_FALSE(m_bar.m_bDragging);
    EXPECT_EQ(m_bar.m_sizeVert.cx, 240 + nFree - 2);
    Layout();
    m_pFrame->GetClientRectLeft(&rcFree);
    EXPECT_EQ(rcFree.Width(), 2);

    // Far to the right: down to the minimum width.
    const CPoint again = m_bar.GetEdgeRect(HTLEFT).CenterPoint();
    Drag(again, {CPoint(again.x + 30, again.y), CPoint(1000, again.y)});
    EXPECT_EQ(m_bar.m_sizeVert.cx, m_bar.m_sizeMinVert.cx);
    Layout();
    EXPECT_EQ(WindowRect(m_bar).Width(), 33);
}

TEST_F(SideBarTest, TheRightButtonEndsAnEdgeDrag)
{
    const CPoint start = m_bar.GetEdgeRect(HTLEFT).CenterPoint();
    MouseMove(start);
    MouseDown(start);
    RunUntilIdle();
    EXPECT_TRUE(m_bar.m_bDragging);
    EXPECT_EQ(CWnd::GetCapture(), &m_bar);
    MouseMove(CPoint(start.x - 20, start.y));
    RunUntilIdle();
    EXPECT_EQ(m_bar.m_sizeVert.cx, 260);
    MouseDown(CPoint(start.x - 20, start.y), MouseButton::Right);
    RunUntilIdle();
    EXPECT_FALSE(m_bar.m_bDragging);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    MouseUp(CPoint(start.x - 20, start.y));
    MouseUp(CPoint(start.x - 20, start.y), MouseButton::Right);
    RunUntilIdle();
}

class TwoBarsInARow : public SideBarTest
{
protected:
    void SetUp() override
    {
        SideBarTest::SetUp();
        ASSERT_TRUE(CreateBar(m_second, kBarId + 1, "Second"));
        // Dropped on the lower half of the first bar: the same row, after it.
        const CRect rcFirst = WindowRect(m_bar);
        const CRect rcDrop(rcFirst.left, rcFirst.top + 300, rcFirst.right, rcFirst.top + 360);
        m_pFrame->DockControlBar(&m_second, AFX_IDW_DOCKBAR_RIGHT, &rcDrop);
        Layout();
    }
    CDockBar* Right() { return Dock(AFX_IDW_DOCKBAR_RIGHT); }

    VQCoolBar m_second;
};

TEST_F(TwoBarsInARow, TheBarsShareTheRowEdgeToEdge)
{
    CDockBar* pDock = Right();
    ASSERT_EQ(pDock->FindBar(&m_second), pDock->FindBar(&m_bar) + 1);
    const int H = pDock->m_rectLayout.Height();
    // Their 2-pixel edges overlap: together they are 2 pixels longer than the row.
    EXPECT_EQ(m_bar.m_sizeVert.cy + m_second.m_sizeVert.cy, H + 2);
    EXPECT_EQ(WindowRect(m_second).top, WindowRect(m_bar).bottom - 2);
    EXPECT_EQ(WindowRect(m_second).bottom, WindowRect(*pDock).bottom);
    EXPECT_EQ(m_bar.m_dwEdgeStyle & kSizingEdgeAny, kSizingEdgeLeft | kSizingEdgeBottom);
    EXPECT_EQ(m_second.m_dwEdgeStyle & kSizingEdgeAny, kSizingEdgeLeft | kSizingEdgeTop);
    // A second layout moves nothing.
    const CRect rcBefore = WindowRect(m_second);
    Layout();
    EXPECT_EQ(WindowRect(m_second), rcBefore);
    EXPECT_EQ(m_pFrame->m_nIdleFlags & CFrameWnd::idleLayout, 0u);
}

TEST_F(TwoBarsInARow, TheBorderMovesLengthAndStopsAt32)
{
    const int nSum = m_bar.m_sizeVert.cy + m_second.m_sizeVert.cy;
    const CPoint start = m_bar.GetEdgeRect(HTBOTTOM).CenterPoint();
    Drag(start, {CPoint(start.x, start.y + 10)});
    EXPECT_EQ(m_second.m_sizeVert.cy, nSum - m_bar.m_sizeVert.cy);
    Layout();
    EXPECT_EQ(m_bar.m_sizeVert.cy + m_second.m_sizeVert.cy, nSum);

    // Far down: the second bar keeps 32 pixels.
    const CPoint down = m_bar.GetEdgeRect(HTBOTTOM).CenterPoint();
    Drag(down, {CPoint(down.x, down.y + 50), CPoint(down.x, 760)});
    Layout();
    EXPECT_EQ(m_second.m_sizeVert.cy, 32);
    EXPECT_EQ(m_bar.m_sizeVert.cy, nSum - 32);

    // Far up, from the second bar's top edge: the first keeps 32.
    const CPoint up = m_second.GetEdgeRect(HTTOP).CenterPoint();
    Drag(up, {CPoint(up.x, up.y - 50), CPoint(up.x, 0)});
    Layout();
    EXPECT_EQ(m_bar.m_sizeVert.cy, 32);
    EXPECT_EQ(m_second.m_sizeVert.cy, nSum - 32);
    EXPECT_EQ(WindowRect(m_bar).Height(), 32);
}

TEST_F(TwoBarsInARow, TheDepthEdgeWidensTheWholeRow)
{
    const CPoint start = m_second.GetEdgeRect(HTLEFT).CenterPoint();
    Drag(start, {CPoint(start.x - 60, start.y)});
    Layout();
    EXPECT_EQ(m_bar.m_sizeVert.cx, 300);
    EXPECT_EQ(m_second.m_sizeVert.cx, 300);
    EXPECT_EQ(WindowRect(m_bar).Width(), 300);
}

TEST_F(TwoBarsInARow, ABarThatNoLongerFitsMovesToANewRow)
{
    m_bar.m_sizeMinVert.cy = 200;
    m_second.m_sizeMinVert.cy = 200;
    Layout();
    CDockBar* pDock = Right();
    ASSERT_EQ(pDock->FindBar(&m_second), pDock->FindBar(&m_bar) + 1);

    // 2 + 198 + 198 pixels no longer fit: the second bar starts a row of
    // its own beside the first.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 380, SWP_NOMOVE | SWP_NOZORDER);
    Layout();
    ASSERT_EQ(pDock->FindBar(&m_second), pDock->FindBar(&m_bar) + 2);
    EXPECT_EQ(pDock->m_arrBars[pDock->FindBar(&m_bar) + 1], nullptr);
    EXPECT_EQ(m_bar.m_sizeVert.cy, pDock->m_rectLayout.Height());
    EXPECT_EQ(m_second.m_sizeVert.cy, pDock->m_rectLayout.Height());
    EXPECT_NE(WindowRect(m_second).left, WindowRect(m_bar).left);
}

TEST_F(SideBarTest, ClickingTheCloseSquareHidesTheBar)
{
    const CRect rcWnd = WindowRect(m_bar);
    CRect rcButton = m_bar.m_btnClose.GetRect();
    rcButton.OffsetRect(rcWnd.left, rcWnd.top);
    const CPoint pt = rcButton.CenterPoint();
    EXPECT_EQ(m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTCLOSE);

    // Pressed on it and released over the view: the bar stays.
    MouseMove(pt);
    MouseDown(pt);
    RunUntilIdle();
    Idle();
    EXPECT_TRUE(m_bar.m_btnClose.m_bPushed);
    const CPoint away = ClientToScreenPoint(m_view.m_hWnd, POINT{20, 20});
    MouseMove(away);
    MouseUp(away);
    RunUntilIdle();
    Idle();
    EXPECT_TRUE(m_bar.IsWindowVisible());
    EXPECT_FALSE(m_bar.m_btnClose.m_bPushed);

    // Over it: raised; clicked: hidden, and the view takes the room.
    MouseMove(pt);
    RunUntilIdle();
    Idle();
    EXPECT_TRUE(m_bar.m_btnClose.m_bRaised);
    Click(pt);
    RunUntilIdle();
    EXPECT_FALSE(m_bar.IsWindowVisible());
    CRect rcFree;
    m_pFrame->GetClientRectLeft(&rcFree);
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    EXPECT_EQ(rcFree.right, rcClient.right);
}

TEST_F(SideBarTest, TheGripAndTheCloseSquareSitAboveTheClientArea)
{
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    m_bar.ClientToScreen(&rcClient);
    const CRect rcWnd = WindowRect(m_bar);
    // Docked right: 3 + 2 at the sides, 5 + 12 at the top, 3 + 2 below.
    EXPECT_EQ(rcClient.left - rcWnd.left, 5);
    EXPECT_EQ(rcClient.top - rcWnd.top, 17);
    EXPECT_EQ(rcWnd.right - rcClient.right, 5);
    EXPECT_EQ(rcWnd.bottom - rcClient.bottom, 5);
    EXPECT_EQ(m_bar.m_btnClose.m_x, rcClient.right - 12 - rcWnd.left);
    EXPECT_EQ(m_bar.m_btnClose.m_y, 3);
}

} // namespace

namespace
{

TEST_F(SideBarTest, DraggedOffTheFrameTheBarFloatsAtItsFloatingSize)
{
    CRect rcView;
    m_view.GetWindowRect(&rcView);
    const CPoint start = WindowRect(m_bar).CenterPoint();
    const CPoint drop = rcView.CenterPoint();
    MouseMove(CPoint(start.x - 50, start.y));
    MouseMove(drop);
    MouseUp(drop);
    m_bar.m_pDockContext->StartDrag(start);
    RunUntilIdle();

    // The floating outline: the floating size in a tool frame's borders,
    // less the 2 pixels the bar's frame takes on each side, holding the point.
    CRect rcFrame(0, 0, 240, 60);
    ::AdjustWindowRectEx(&rcFrame, WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(m_bar.m_pDockContext->m_rectFrameDragHorz.Width(), rcFrame.Width() - 4);
    EXPECT_EQ(m_bar.m_pDockContext->m_rectFrameDragHorz.Height(), rcFrame.Height() - 4);
    ASSERT_TRUE(m_bar.IsFloating());
    EXPECT_EQ(m_bar.m_nDockSide, AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_EQ(WindowRect(m_bar).Size(), CSize(240, 60));

    // Its text is its floating frame's caption.
    m_bar.SetWindowText("对象属性表");
    CString strCaption;
    m_bar.GetParentFrame()->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "对象属性表");

    // A floating bar has no sizing edges; its floating size keeps its minimum.
    EXPECT_EQ(m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(start.x, start.y)), HTCLIENT);
    EXPECT_EQ(m_bar.CalcDynamicLayout(10, LM_HORZ), CSize(37, 60));
    EXPECT_EQ(m_bar.CalcDynamicLayout(90, LM_HORZ | LM_LENGTHY), CSize(37, 90));
    EXPECT_EQ(m_bar.CalcDynamicLayout(500, LM_HORZ | LM_MRUWIDTH), CSize(37, 90));
}

} // namespace

namespace
{

TEST_F(TwoBarsInARow, ABarShownAgainKeepsItsLengthAndTheOtherGivesWay)
{
    const int nSecond = m_second.m_sizeVert.cy;
    const int H = Right()->m_rectLayout.Height();
    m_pFrame->ShowControlBar(&m_second, FALSE, FALSE);
    Layout();
    EXPECT_EQ(m_bar.m_sizeVert.cy, H);
    m_pFrame->ShowControlBar(&m_second, TRUE, FALSE);
    Layout();
    EXPECT_EQ(m_second.m_sizeVert.cy, nSecond);
    EXPECT_EQ(m_bar.m_sizeVert.cy, H + 2 - nSecond);
    EXPECT_FALSE(m_second.m_bKeepLength);
}

TEST_F(SideBarTest, WithoutFullWindowDragAHalftoneLineShowsTheEdgeUntilRelease)
{
    m_bar.m_bFullDrag = FALSE;
    const CPoint start = m_bar.GetEdgeRect(HTLEFT).CenterPoint();
    const CPoint to(start.x - 100, start.y);
    CRect rcFrame = WindowRect(*m_pFrame);
    auto framePixels = [&](CPoint screen)
    {
        HDC hdc = ::GetWindowDC(m_pFrame->m_hWnd);
        const COLORREF a = ::GetPixel(hdc, screen.x - rcFrame.left, screen.y - rcFrame.top);
        const COLORREF b = ::GetPixel(hdc, screen.x - rcFrame.left + 1, screen.y - rcFrame.top);
        ::ReleaseDC(m_pFrame->m_hWnd, hdc);
        return std::make_pair(a, b);
    };
    const auto before = framePixels(to);

    MouseMove(start);
    MouseDown(start);
    RunUntilIdle();
    MouseMove(to);
    RunUntilIdle();
    // The size is taken, the window waits; the line is drawn where the edge goes.
    EXPECT_EQ(m_bar.m_sizeVert.cx, 340);
    EXPECT_EQ(WindowRect(m_bar).Width(), 240);
    EXPECT_NE(framePixels(to), before);

    MouseUp(to);
    RunUntilIdle();
    EXPECT_EQ(framePixels(to), before);
    EXPECT_TRUE(m_pFrame->m_nIdleFlags & CFrameWnd::idleLayout);
    Layout();
    EXPECT_EQ(WindowRect(m_bar).Width(), 340);
}

} // namespace
