// CScrollView: logical sizes to device sizes, the bars, the viewport
// origin and scrolling by bar, keyboard and wheel.
#include "platform/win/docview/ScrollView.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/ScrollBar.h"
#include "platform/win/wm/SystemMetrics.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{

// Logical to device units of a mapping mode on the screen, as magnitudes.
CSize ToDevice(int nMapMode, SIZE size)
{
    // MM_TEXT is one pixel a unit, so no DC is needed.
    if (nMapMode == MM_TEXT) return CSize(std::abs(size.cx), std::abs(size.cy));
    CWindowDC dc(nullptr);
    dc.SetMapMode(nMapMode);
    // LPtoDP maps points, not lengths, so both ends are mapped and subtracted. In a y-up mode the
    // difference comes out negative; only its magnitude is kept.
    POINT pts[2] = {{0, 0}, {size.cx, size.cy}};
    ::LPtoDP(dc.GetSafeHdc(), pts, 2);
    return CSize(std::abs(pts[1].x - pts[0].x), std::abs(pts[1].y - pts[0].y));
}

// Maps a position in place and keeps its sign: in MM_TWIPS, where y grows upwards, a device y of
// 50 becomes a negative logical y. Mode 0 (no sizes set yet) leaves the point alone.
void PointMap(int nMapMode, POINT& pt, bool bToDevice)
{
    if (nMapMode == MM_TEXT || nMapMode == 0) return;
    CWindowDC dc(nullptr);
    dc.SetMapMode(nMapMode);
    if (bToDevice)
        ::LPtoDP(dc.GetSafeHdc(), &pt, 1);
    else
        ::DPtoLP(dc.GetSafeHdc(), &pt, 1);
}

} // namespace

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    // The page must be settled before the line, whose default comes from it: a total of 2000
    // pixels gives a page of 200 and a line of 20.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd)
    {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage,
                                       SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    // The scroll bars themselves hold the position; no member keeps a copy. Whatever changes a
    // bar's position therefore changes the origin OnPrepareDC sets.
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    POINT pt = GetDeviceScrollPosition();
    PointMap(m_nMapMode, pt, false);
    return CPoint(pt.x, pt.y);
}

void CScrollView::ScrollToPosition(POINT pt)
{
    // The target becomes a distance from the current position, so that OnScrollBy does the
    // clamping: at device y 100, a target of 250 asks for 150.
    PointMap(m_nMapMode, pt, true);
    const CPoint current = GetDeviceScrollPosition();
    OnScrollBy(CSize(pt.x - current.x, pt.y - current.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Mode 0 is no mode SetMapMode takes, so a view without sizes draws in MM_TEXT.
    pDC->SetMapMode(m_nMapMode ? m_nMapMode : MM_TEXT);
    CPoint ptOrg(0, 0);
    // On the screen a position of 120 sets the origin to -120, which puts document pixel 120 at
    // the top of the client area. A printed page does not follow the bars.
    if (!pDC->IsPrinting())
    {
        const CPoint pos = GetDeviceScrollPosition();
        ptOrg = CPoint(-pos.x, -pos.y);
    }
    pDC->SetViewportOrg(ptOrg);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars()
{
    // Showing or hiding a bar resizes the client area and so sends WM_SIZE, which comes back here
    // through OnSize; the flag ends that nested call.
    if (m_bInsideUpdate || !m_hWnd) return;
    m_bInsideUpdate = TRUE;

    // The client size without bars, then with the bars that are needed.
    CRect rcClient;
    GetClientRect(&rcClient);
    const DWORD dwStyle = GetStyle();
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    // The room of the bars now shown is added back, so the choice below does not depend on the
    // last one.
    CSize sizeFree(rcClient.Width() + ((dwStyle & WS_VSCROLL) ? cxBar : 0),
                   rcClient.Height() + ((dwStyle & WS_HSCROLL) ? cyBar : 0));
    BOOL bNeedH = m_totalDev.cx > sizeFree.cx;
    BOOL bNeedV = m_totalDev.cy > sizeFree.cy;
    // A bar takes room from the other direction and may make the second bar necessary. With 300 by
    // 200 free, bars of 17 and a total of 400 by 190, the horizontal bar leaves 183 rows, so the
    // vertical one is needed too.
    if (bNeedH && !bNeedV) bNeedV = m_totalDev.cy > sizeFree.cy - cyBar;
    if (bNeedV && !bNeedH) bNeedH = m_totalDev.cx > sizeFree.cx - cxBar;
    const CSize sizeView(sizeFree.cx - (bNeedV ? cxBar : 0), sizeFree.cy - (bNeedH ? cyBar : 0));

    // Read before SetScrollInfo overwrites it; the contents are moved by the difference at the
    // end.
    const CPoint oldPos = GetDeviceScrollPosition();

    // Positions beyond the new range move back; the contents follow.
    const CPoint newPos(bNeedH ? std::clamp<LONG>(oldPos.x, 0, m_totalDev.cx - sizeView.cx) : 0,
                        bNeedV ? std::clamp<LONG>(oldPos.y, 0, m_totalDev.cy - sizeView.cy) : 0);
    // A bar that is not needed keeps an empty range at 0, so the position
    // it reports is 0.
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    // nMax is inclusive, and a bar with a page stops at nMax - nPage + 1. A total of 1000 in a
    // view of 300 gives 999 - 300 + 1 = 700, the same limit as the clamp above.
    si.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    si.nPage = bNeedH ? static_cast<UINT>(sizeView.cx) : 0;
    si.nPos = newPos.x;
    SetScrollInfo(SB_HORZ, &si, bNeedH);
    si.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    si.nPage = bNeedV ? static_cast<UINT>(sizeView.cy) : 0;
    si.nPos = newPos.y;
    SetScrollInfo(SB_VERT, &si, bNeedV);
    ShowScrollBar(SB_HORZ, bNeedH);
    ShowScrollBar(SB_VERT, bNeedV);
    if (newPos != oldPos) ScrollWindow(oldPos.x - newPos.x, oldPos.y - newPos.y);
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before SetScrollSizes, when there is no total to compare with.
    if (m_nMapMode) UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar) return; // a scroll-bar control of the view's own
    // 0xFF matches no case in OnScroll, so the other direction stays where it is.
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar) return;
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const CPoint orig = GetDeviceScrollPosition();
    CPoint pos = orig;
    // Works out the wanted position of one direction without limits; OnScrollBy clamps it.
    auto apply = [&](BYTE code, int nBar, LONG& value, LONG line, LONG page)
    {
        switch (code)
        {
        case SB_TOP:
            value = 0;
            break;
        case SB_BOTTOM:
            // Far past the end, to be clamped; half of INT_MAX leaves headroom for the sums that
            // follow.
            value = INT_MAX / 2;
            break;
        case SB_LINEUP:
            value -= line;
            break;
        case SB_LINEDOWN:
            value += line;
            break;
        case SB_PAGEUP:
            value -= page;
            break;
        case SB_PAGEDOWN:
            value += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
        {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            // The message carries only 16 bits of the thumb position, so the bar is asked for the
            // full value and nPos is the fallback.
            value = GetScrollInfo(nBar, &si, SIF_TRACKPOS) ? si.nTrackPos : static_cast<LONG>(nPos);
            break;
        }
        default:
            break;
        }
    };
    apply(LOBYTE(nScrollCode), SB_HORZ, pos.x, m_lineDev.cx, m_pageDev.cx);
    apply(HIBYTE(nScrollCode), SB_VERT, pos.y, m_lineDev.cy, m_pageDev.cy);
    return OnScrollBy(CSize(pos.x - orig.x, pos.y - orig.y), bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD dwStyle = GetStyle();
    const CPoint orig = GetDeviceScrollPosition();
    CPoint pos = orig;
    // A direction without a bar keeps its position.
    if (dwStyle & WS_HSCROLL)
        pos.x = std::clamp<LONG>(orig.x + sizeScroll.cx, 0, GetScrollLimit(SB_HORZ));
    if (dwStyle & WS_VSCROLL)
        pos.y = std::clamp<LONG>(orig.y + sizeScroll.cy, 0, GetScrollLimit(SB_VERT));
    if (pos == orig) return FALSE;
    // With bDoScroll FALSE the result only tells whether the view could move.
    if (bDoScroll)
    {
        // The uncovered strip is painted later, when OnPrepareDC already reads the position set
        // below.
        ScrollWindow(orig.x - pos.x, orig.y - pos.y);
        if (pos.x != orig.x) SetScrollPos(SB_HORZ, pos.x);
        if (pos.y != orig.y) SetScrollPos(SB_VERT, pos.y);
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const DWORD dwStyle = GetStyle();
    if (!(dwStyle & (WS_VSCROLL | WS_HSCROLL))) return FALSE;
    UINT nLines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    // The wheel scrolls sideways only when there is no vertical bar.
    const bool bVert = (dwStyle & WS_VSCROLL) != 0;
    const LONG line = bVert ? m_lineDev.cy : m_lineDev.cx;
    const LONG page = bVert ? m_pageDev.cy : m_pageDev.cx;
    LONG nDisplacement = ::MulDiv(-zDelta, static_cast<int>(nLines), WHEEL_DELTA) * line;
    // With a line of 20 and a page of 50, one notch of three lines asks for 60 and gets 50.
    nDisplacement = std::clamp<LONG>(nDisplacement, -page, page);
    const BOOL bResult =
        OnScrollBy(bVert ? CSize(0, nDisplacement) : CSize(nDisplacement, 0), TRUE);
    // Paints the uncovered strip at once instead of waiting for the next WM_PAINT.
    if (bResult) UpdateWindow();
    return bResult;
}
