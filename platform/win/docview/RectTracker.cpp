// CRectTracker: handles, hit testing, drawing and the tracking loop.
#include "platform/win/docview/RectTracker.h"

#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"

#include <cstdlib>

namespace
{

// The edges a handle moves: -1 none, else 0 left/top, 1 right/bottom.
struct HandleEdges
{
    int x;
    int y;
};
// Indexed by handle number: 0 to 3 are the corners clockwise from the top left, 4 to 7 the top,
// right, bottom and left sides, 8 the inside. The bits of GetHandleMask and the cursors in
// SetCursor follow the same order, so all three must change together.
constexpr HandleEdges kEdges[9] = {{0, 0},  {1, 0},  {1, 1},  {0, 1},  {-1, 0},
                                   {1, -1}, {-1, 1}, {0, -1}, {-1, -1}};

LONG* EdgeX(CRect& rc, int nEdge)
{
    return nEdge < 0 ? nullptr : nEdge == 0 ? &rc.left : &rc.right;
}
LONG* EdgeY(CRect& rc, int nEdge)
{
    return nEdge < 0 ? nullptr : nEdge == 0 ? &rc.top : &rc.bottom;
}

} // namespace

CRectTracker::CRectTracker() : m_sizeMin(12, 12) {}

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle)
    : m_nStyle(nStyle), m_rect(*lpSrcRect), m_sizeMin(12, 12)
{
}

int CRectTracker::GetHandleSize(LPCRECT lpRect) const
{
    const CRect rc = lpRect ? CRect(*lpRect) : m_rect;
    int nSize = m_nHandleSize;
    if (!(m_nStyle & resizeOutside))
    {
        // Inside handles never take more than half the rectangle.
        const int nMax = std::min(std::abs(rc.Width()), std::abs(rc.Height())) / 2;
        // The lower bound of 1 keeps a handle on an empty rectangle. With a handle size of 8, a
        // rectangle 10 wide and 40 high gets handles of 5.
        nSize = std::min(nSize, std::max(nMax, 1));
    }
    return nSize;
}

UINT CRectTracker::GetHandleMask() const
{
    UINT mask = 0x0F;
    // A side's middle handle appears only when the side holds three handles and more than 4 pixels
    // besides: at a handle size of 8, from 29 pixels on. The corner bits are always set.
    const int nSize = m_nHandleSize * 3;
    if (std::abs(m_rect.Width()) - nSize > 4) mask |= 0x50;  // top and bottom
    if (std::abs(m_rect.Height()) - nSize > 4) mask |= 0xA0; // right and left
    return mask;
}

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const
{
    CRect rc = m_rect;
    rc.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) rc.InflateRect(1, 1);
    const int nSize = GetHandleSize();
    if (m_nStyle & resizeOutside) rc.InflateRect(nSize - 1, nSize - 1);
    // rc is normalised, so a handle of an inverted rectangle must be renamed to match the place it
    // now shows at.
    nHandle = NormalizeHit(nHandle);
    const HandleEdges e = kEdges[nHandle];
    const int x = e.x < 0    ? rc.left + (rc.Width() - nSize) / 2
                  : e.x == 0 ? rc.left
                             : rc.right - nSize;
    const int y = e.y < 0    ? rc.top + (rc.Height() - nSize) / 2
                  : e.y == 0 ? rc.top
                             : rc.bottom - nSize;
    pHandleRect->SetRect(x, y, x + nSize, y + nSize);
}

int CRectTracker::NormalizeHit(int nHandle) const
{
    if (nHandle < 0 || nHandle == hitMiddle) return nHandle;
    HandleEdges e = kEdges[nHandle];
    // Handle numbers refer to m_rect's own left and right, which change places when the width is
    // negative. Top left (0) then becomes top right (1), or bottom right (2) if the height is
    // negative too; a handle in the middle of an axis stays there.
    if (m_rect.Width() < 0 && e.x >= 0) e.x = 1 - e.x;
    if (m_rect.Height() < 0 && e.y >= 0) e.y = 1 - e.y;
    for (int i = 0; i < 8; ++i)
        if (kEdges[i].x == e.x && kEdges[i].y == e.y) return i;
    return nHandle;
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    CRect rc = m_rect;
    rc.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) rc.InflateRect(1, 1);
    // Adds to the line's one pixel: with 8-pixel outside handles and a line, the area reaches 8
    // pixels beyond the rectangle.
    const int nInflate = (m_nStyle & (resizeOutside | hatchedBorder)) ? GetHandleSize() - 1 : 0;
    rc.InflateRect(nInflate, nInflate);
    *lpTrueRect = rc;
}

int CRectTracker::HitTestHandles(CPoint point) const
{
    const UINT mask = GetHandleMask();
    // Corners come first and win where handles overlap; handles the mask hides cannot be hit.
    for (int i = 0; i < 8; ++i)
    {
        if (!(mask & (1u << i))) continue;
        CRect rcHandle;
        GetHandleRect(i, &rcHandle);
        if (rcHandle.PtInRect(point)) return i;
    }
    // Between the handles outside the rectangle is no hit, unless the
    // hatched border is there to grab.
    if (!(m_nStyle & hatchedBorder))
    {
        CRect rc = m_rect;
        rc.NormalizeRect();
        if (m_nStyle & (solidLine | dottedLine)) rc.InflateRect(1, 1);
        if (!rc.PtInRect(point)) return hitNothing;
    }
    return hitMiddle;
}

int CRectTracker::HitTest(CPoint point) const
{
    CRect rcTrue;
    GetTrueRect(&rcTrue);
    if (!rcTrue.PtInRect(point)) return hitNothing;
    if (m_nStyle & (resizeInside | resizeOutside)) return HitTestHandles(point);
    return hitMiddle;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    if (nHitTest != HTCLIENT) return FALSE;
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(pWnd->m_hWnd, &pt);
    const int nHit = HitTest(CPoint(pt.x, pt.y));
    if (nHit < 0) return FALSE;
    static const LPCTSTR kCursors[9] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE,
                                        IDC_SIZENESW, IDC_SIZENS,   IDC_SIZEWE,
                                        IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
    ::SetCursor(::LoadCursor(nullptr, kCursors[NormalizeHit(nHit)]));
    return TRUE;
}

void CRectTracker::Draw(CDC* pDC) const
{
    // Brackets the changes to mapping and modes; m_rect is taken as device pixels, so the view's
    // own mapping is switched off first.
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    CRect rc = m_rect;
    rc.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine))
    {
        CPen pen;
        pen.CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
        CGdiObject* pOldPen = pDC->SelectObject(&pen);
        CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        pDC->SetBkMode(OPAQUE);
        CRect rcLine = rc;
        rcLine.InflateRect(1, 1);
        pDC->Rectangle(&rcLine);
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    if (m_nStyle & (hatchInside | hatchedBorder))
    {
        CBrush hatch;
        hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        if (m_nStyle & hatchInside) pDC->FillRect(&rc, &hatch);
        if (m_nStyle & hatchedBorder)
        {
            CRect rcOuter;
            GetTrueRect(&rcOuter);
            pDC->FillRect(CRect(rcOuter.left, rcOuter.top, rcOuter.right, rc.top), &hatch);
            pDC->FillRect(CRect(rcOuter.left, rc.bottom, rcOuter.right, rcOuter.bottom), &hatch);
            pDC->FillRect(CRect(rcOuter.left, rc.top, rc.left, rc.bottom), &hatch);
            pDC->FillRect(CRect(rc.right, rc.top, rcOuter.right, rc.bottom), &hatch);
        }
    }
    if (m_nStyle & (resizeInside | resizeOutside))
    {
        const UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i)
            if (mask & (1u << i))
            {
                CRect rcHandle;
                GetHandleRect(i, &rcHandle);
                pDC->FillSolidRect(&rcHandle, RGB(0, 0, 0));
            }
    }
    pDC->RestoreDC(nSaved);
}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd*, CDC* pDC, CWnd*)
{
    CRect rc = *lpRect;
    rc.NormalizeRect();
    // An inverted frame shows on any background and goes away when drawn again.
    const int nWidth = 2;
    // With no room left inside the frame, the strips would meet or overlap, and pixels inverted
    // twice would show nothing. One block is inverted instead, at least 1 pixel each way so that
    // an empty rectangle is still seen.
    if (rc.Width() <= 2 * nWidth || rc.Height() <= 2 * nWidth)
    {
        pDC->PatBlt(rc.left, rc.top, std::max<int>(rc.Width(), 1), std::max<int>(rc.Height(), 1),
                    DSTINVERT);
        return;
    }
    pDC->PatBlt(rc.left, rc.top, rc.Width(), nWidth, DSTINVERT);
    pDC->PatBlt(rc.left, rc.bottom - nWidth, rc.Width(), nWidth, DSTINVERT);
    pDC->PatBlt(rc.left, rc.top + nWidth, nWidth, rc.Height() - 2 * nWidth, DSTINVERT);
    pDC->PatBlt(rc.right - nWidth, rc.top + nWidth, nWidth, rc.Height() - 2 * nWidth, DSTINVERT);
}

void CRectTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
    if (nHandle == hitMiddle) return;
    CRect& rc = *static_cast<CRect*>(lpRect);
    const HandleEdges e = kEdges[nHandle];
    // Holds the moved edge at least nMin from the fixed one. With nMin 12 and the left edge at
    // 100, a right edge dragged to 95 goes to 88 if inverting is allowed and to 112 if not; at 105
    // it goes to 112 either way.
    auto keep = [this](LONG* pMoved, LONG fixed, bool bMovedIsFar, int nMin)
    {
        const int nSpan = bMovedIsFar ? *pMoved - fixed : fixed - *pMoved; // >0 the right way round
        if (m_bAllowInvert && nSpan < 0)
        {
            if (-nSpan < nMin) *pMoved = bMovedIsFar ? fixed - nMin : fixed + nMin;
        }
        else if (nSpan < nMin)
        {
            *pMoved = bMovedIsFar ? fixed + nMin : fixed - nMin;
        }
    };
    if (e.x == 0) keep(&rc.left, rc.right, false, m_sizeMin.cx);
    if (e.x == 1) keep(&rc.right, rc.left, true, m_sizeMin.cx);
    if (e.y == 0) keep(&rc.top, rc.bottom, false, m_sizeMin.cy);
    if (e.y == 1) keep(&rc.bottom, rc.top, true, m_sizeMin.cy);
}

// Called by TrackHandle when m_rect already has the new value, after the old frame was erased and
// before the new one is drawn.
void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo)
{
    const int nHandle = HitTest(point);
    if (nHandle < 0) return FALSE;
    m_bAllowInvert = bAllowInvert;
    return TrackHandle(nHandle, pWnd, point, pWndClipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    m_bAllowInvert = bAllowInvert;
    // Starts from an empty rectangle at the press, so the former m_rect is lost even when nothing
    // is dragged.
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, pWnd, point, nullptr);
}

// Runs its own message loop until release, cancel, quit or loss of the capture, so it returns only
// when the drag is over. It does not start while a window of the thread already holds the capture.
BOOL CRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo)
{
    if (::GetCapture()) return FALSE;
    pWnd->SetCapture();
    // Pending painting is done now, since painting under an inverted frame would leave traces when
    // it is inverted back.
    pWnd->UpdateWindow();

    const CRect rectSave = m_rect;
    // The handle moves the edges it stands for (once normalised); the
    // inside moves the whole rectangle.
    const int nEdgeHandle = nHandle == hitMiddle ? hitTopLeft : NormalizeHit(nHandle);
    if (nHandle != hitMiddle) nHandle = nEdgeHandle;
    const HandleEdges e = kEdges[nEdgeHandle];
    LONG* px = EdgeX(m_rect, e.x);
    LONG* py = EdgeY(m_rect, e.y);
    // The distance from edge to pointer is kept during the drag, so the edge does not jump.
    // Pressing at 97 with the edge at 100 gives -3; the pointer at 120 then puts the edge at 123.
    const int xDiff = point.x - (px ? *px : 0);
    const int yDiff = point.y - (py ? *py : 0);
    const int nWidth = m_rect.Width();
    const int nHeight = m_rect.Height();

    const HDC hDC = ::GetDC(pWndClipTo ? pWndClipTo->m_hWnd : pWnd->m_hWnd);
    CDC dc;
    dc.Attach(hDC);
    BOOL bMoved = FALSE;
    BOOL bCancelled = FALSE;
    for (;;)
    {
        MSG msg;
        // WM_QUIT is posted again so that the outer message loop ends too.
        if (!::GetMessage(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (::GetCapture() != pWnd->m_hWnd) break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE)
        {
            const CRect rectOld = m_rect;
            if (px) *px = GET_X_LPARAM(msg.lParam) - xDiff;
            if (py) *py = GET_Y_LPARAM(msg.lParam) - yDiff;
            if (nHandle == hitMiddle)
            {
                // Only left and top followed the pointer; the saved size carries the other two
                // edges along.
                m_rect.right = m_rect.left + nWidth;
                m_rect.bottom = m_rect.top + nHeight;
            }
            AdjustRect(nHandle, &m_rect);
            m_bFinalErase = msg.message == WM_LBUTTONUP;
            if (!rectOld.EqualRect(&m_rect) || m_bFinalErase)
            {
                // bMoved also tells that a frame is on the screen: before the first change there
                // is none to erase, and a release without an earlier change counts as a plain
                // click.
                if (bMoved)
                {
                    m_bErase = TRUE;
                    DrawTrackerRect(&rectOld, pWndClipTo, &dc, pWnd);
                }
                OnChangedRect(rectOld);
                if (!m_bFinalErase) bMoved = TRUE;
            }
            if (m_bFinalErase) break;
            if (!rectOld.EqualRect(&m_rect))
            {
                m_bErase = FALSE;
                DrawTrackerRect(&m_rect, pWndClipTo, &dc, pWnd);
            }
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN)
        {
            if (bMoved)
            {
                m_bErase = m_bFinalErase = TRUE;
                DrawTrackerRect(&m_rect, pWndClipTo, &dc, pWnd);
            }
            bCancelled = TRUE;
            break;
        }
        ::DispatchMessage(&msg);
    }
    // Detached first, so that the CDC's destructor does not delete a context that belongs to the
    // window and has to be released.
    dc.Detach();
    ::ReleaseDC(pWndClipTo ? pWndClipTo->m_hWnd : pWnd->m_hWnd, hDC);
    if (::GetCapture() == pWnd->m_hWnd) ::ReleaseCapture();
    // A press without a move, and a cancel, leave the rectangle as it was.
    if (!bMoved || bCancelled) m_rect = rectSave;
    m_bFinalErase = FALSE;
    m_bErase = FALSE;
    // Compares with the start, so dragging away and back to the same place answers FALSE.
    return !rectSave.EqualRect(&m_rect);
}
