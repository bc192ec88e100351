// The rectangle tracker: which part a point hits, the handles it shows,
// and moving, resizing and rubber-banding with the mouse, Esc cancelling.
#include "DocViewTestSupport.h"

#include "platform/win/docview/RectTracker.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"

namespace
{

class CCountingTracker : public CRectTracker
{
public:
    using CRectTracker::CRectTracker;
    int m_nChanges = 0;
    void OnChangedRect(const CRect&) override { ++m_nChanges; }
};

// A window whose left button tracks (or rubber-bands outside the tracker)
// and whose cursor the tracker sets.
class CTrackerWnd : public CWnd
{
public:
    CCountingTracker m_tracker{CRect(50, 50, 150, 130),
                               CRectTracker::resizeInside | CRectTracker::solidLine};
    BOOL m_bRubberBand = FALSE;
    BOOL m_bResult = FALSE;
    BOOL m_bAllowInvert = FALSE;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        m_bResult = m_bRubberBand ? m_tracker.TrackRubberBand(this, point, m_bAllowInvert)
                                  : m_tracker.Track(this, point, m_bAllowInvert);
    }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        if (pWnd == this && m_tracker.SetCursor(this, nHitTest)) return TRUE;
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrackerWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

class Tracker : public DialogTest
{
protected:
    Tracker()
    {
        m_wnd.CreateEx(0, AfxWndClassName(), "Tracker", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300,
                       nullptr, nullptr);
    }
    ~Tracker() override { m_wnd.DestroyWindow(); }
    POINT At(int x, int y) const { return ClientToScreenPoint(m_wnd.m_hWnd, POINT{x, y}); }
    // Presses at from, moves through the points and releases at the last.
    void Drag(POINT from, std::initializer_list<POINT> through)
    {
        m_host.Clock().Advance(2000); // no double click with the drag before
        MouseMove(At(from.x, from.y));
        MouseDown(At(from.x, from.y));
        POINT last = from;
        for (POINT pt : through)
        {
            MouseMove(At(pt.x, pt.y));
            last = pt;
        }
        MouseUp(At(last.x, last.y));
        Pump();
    }

    CTrackerWnd m_wnd;
};

TEST_F(Tracker, HitTestFindsHandlesInsideAndOutside)
{
    const CRectTracker& t = m_wnd.m_tracker;
    const struct
    {
        POINT pt;
        int nHit;
    } cases[] = {
        {{51, 51}, CRectTracker::hitTopLeft},       {{148, 51}, CRectTracker::hitTopRight},
        {{148, 128}, CRectTracker::hitBottomRight}, {{51, 128}, CRectTracker::hitBottomLeft},
        {{100, 51}, CRectTracker::hitTop},          {{148, 90}, CRectTracker::hitRight},
        {{100, 128}, CRectTracker::hitBottom},      {{51, 90}, CRectTracker::hitLeft},
        {{100, 90}, CRectTracker::hitMiddle},       {{20, 20}, CRectTracker::hitNothing},
        {{152, 90}, CRectTracker::hitNothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.HitTest(CPoint(c.pt.x, c.pt.y)), c.nHit) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(t.GetHandleMask(), 0xFFu);

    // A small rectangle keeps only its corners.
    CRectTracker small(CRect(10, 10, 30, 30), CRectTracker::resizeOutside);
    EXPECT_EQ(small.GetHandleMask(), 0x0Fu);
    CRect rcTrue;
    small.GetTrueRect(&rcTrue);
    EXPECT_EQ(rcTrue, CRect(5, 5, 35, 35));
    EXPECT_EQ(small.HitTest(CPoint(6, 6)), CRectTracker::hitTopLeft);
    EXPECT_EQ(small.HitTest(CPoint(20, 7)), CRectTracker::hitNothing); // between handles

    // Without resize styles the whole rectangle is the inside.
    CRectTracker plain(CRect(10, 10, 30, 30), CRectTracker::dottedLine);
    EXPECT_EQ(plain.HitTest(CPoint(11, 11)), CRectTracker::hitMiddle);

    // An inverted rectangle: its right/bottom handle is at the top left.
    CRectTracker inverted(CRect(150, 130, 50, 50), CRectTracker::resizeInside);
    EXPECT_EQ(inverted.HitTest(CPoint(51, 51)), CRectTracker::hitBottomRight);
    EXPECT_EQ(inverted.NormalizeHit(CRectTracker::hitBottomRight), CRectTracker::hitTopLeft);
}

TEST_F(Tracker, TrackMovesAndResizesWithTheMouse)
{
    Drag({100, 90}, {{110, 95}, {120, 100}});
    EXPECT_TRUE(m_wnd.m_bResult);
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(70, 60, 170, 140));
    EXPECT_EQ(m_wnd.m_tracker.m_nChanges, 3); // two moves and the release
    EXPECT_EQ(::GetCapture(), nullptr);

    // The bottom-right handle resizes; the top-left corner stays.
    Drag({168, 138}, {{200, 190}});
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(70, 60, 202, 192));

    // Past the opposite corner: stopped at the smallest size.
    Drag({200, 190}, {{10, 10}});
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(70, 60, 82, 72));

    // A press without a move changes nothing.
    Drag({76, 66}, {});
    EXPECT_FALSE(m_wnd.m_bResult);
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(70, 60, 82, 72));
}

TEST_F(Tracker, EscapeCancelsAndTheCursorFollowsTheHandle)
{
    MouseMove(At(100, 90));
    MouseDown(At(100, 90));
    MouseMove(At(140, 120));
    PressKey(VK_ESCAPE);
    MouseUp(At(140, 120));
    Pump();
    EXPECT_FALSE(m_wnd.m_bResult);
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(50, 50, 150, 130));
    EXPECT_EQ(::GetCapture(), nullptr);

    const struct
    {
        POINT pt;
        LPCTSTR cursor;
    } cases[] = {{{51, 51}, IDC_SIZENWSE}, {{148, 51}, IDC_SIZENESW}, {{100, 51}, IDC_SIZENS},
                 {{51, 90}, IDC_SIZEWE},   {{100, 90}, IDC_SIZEALL},  {{10, 10}, IDC_ARROW}};
    for (const auto& c : cases)
    {
        MouseMove(At(c.pt.x, c.pt.y));
        Pump();
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, c.cursor)) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(Tracker, RubberBandDrawsANewRectangleEitherWay)
{
    m_wnd.m_bRubberBand = TRUE;
    Drag({100, 100}, {{150, 120}, {180, 160}});
    EXPECT_TRUE(m_wnd.m_bResult);
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(100, 100, 180, 160));

    // With inversion allowed the band may go up and left of the press.
    m_wnd.m_bAllowInvert = TRUE;
    Drag({100, 100}, {{60, 40}});
    CRect rc = m_wnd.m_tracker.m_rect;
    EXPECT_EQ(rc, CRect(100, 100, 60, 40));
    rc.NormalizeRect();
    EXPECT_EQ(rc, CRect(60, 40, 100, 100));

    // Without it the band stays right and below, at least the minimum.
    m_wnd.m_bAllowInvert = FALSE;
    Drag({100, 100}, {{60, 40}});
    EXPECT_EQ(m_wnd.m_tracker.m_rect, CRect(100, 100, 112, 112));
}

} // namespace
