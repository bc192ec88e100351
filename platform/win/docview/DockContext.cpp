// CDockContext: dragging a bar to dock or float it.
#include "platform/win/docview/DockContext.h"

#include "platform/base/WinApp.h"
#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MiniFrameWnd.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"

#include <cstdlib>

// Runs a bar's drag in a message loop of its own, then docks or floats the bar. StartDrag sets up
// three candidate rectangles in screen coordinates, and TrackLoop feeds mouse and key messages to
// Move, EndDrag and CancelLoop until m_bDragging is cleared. Move shifts all three rectangles
// together and stores the side CanDock finds in m_dwOverDockStyle; that side selects the outline
// drawn and, on release, the rectangle docked with. ToggleDocking works without a drag, from the
// places remembered by the last docking or floating.
void CDockContext::MoveToHold(CRect& rect, CPoint pt)
{
    if (pt.x < rect.left) rect.OffsetRect(pt.x - rect.left, 0);
    // The right and bottom edges are exclusive, hence the extra 1: a rectangle from 0 to 100 moved
    // to hold 120 shifts by 21, to 21 to 121.
    if (pt.x >= rect.right) rect.OffsetRect(pt.x - rect.right + 1, 0);
    if (pt.y < rect.top) rect.OffsetRect(0, pt.y - rect.top);
    if (pt.y >= rect.bottom) rect.OffsetRect(0, pt.y - rect.bottom + 1);
}

HBRUSH AfxGetHalftoneBrush()
{
    static HBRUSH hBrush = nullptr;
    if (!hBrush)
    {
        const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        HBITMAP hbm = ::CreateBitmap(8, 8, 1, 1, pattern);
        // The brush keeps its own copy of the pattern, so the bitmap can be deleted at once.
        hBrush = ::CreatePatternBrush(hbm);
        ::DeleteObject(hbm);
    }
    return hBrush;
}

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->GetDockingFrame())
{
}

// Returns the alignment bits of the dock bar that would take the bar, or 0 to float. The
// horizontal shape is tried first, so it wins where both would fit.
DWORD CDockContext::CanDock()
{
    if (m_bForceFrame || !m_pDockSite) return 0;
    // Docked shapes first for the sides they suit.
    if (CDockBar* pDock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & CBRS_ORIENT_HORZ))
        return pDock->GetBarStyle() & CBRS_ALIGN_ANY;
    if (CDockBar* pDock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & CBRS_ORIENT_VERT))
        return pDock->GetBarStyle() & CBRS_ALIGN_ANY;
    return 0;
}

// Looks the dock bar up again from the side stored by the last test, using the same shape that
// test used.
CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) const
{
    if (!dwOverDockStyle || !m_pDockSite) return nullptr;
    const CRect& rect = (dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
    return m_pDockSite->CanDock(rect, dwOverDockStyle);
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect)
{
    if (!m_pDockSite) return;
    CRect rect;
    if (!bRemoveRect)
        rect = m_dwOverDockStyle
                   ? ((m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert)
                   : m_rectFrameDragHorz;
    // Inverting twice restores the screen: erase the shown one, then draw.
    CWindowDC dc(m_pDockSite);
    // The window DC's origin is the frame's top left corner, while the drag rectangles are in
    // screen coordinates. For a frame at (200, 100), a rectangle at (250, 130) is drawn at (50,
    // 30).
    CRect rcFrame;
    m_pDockSite->GetWindowRect(&rcFrame);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, AfxGetHalftoneBrush());
    const int edge = 3;
    auto invert = [&](const CRect& rc)
    {
        CRect r = rc;
        r.OffsetRect(-rcFrame.left, -rcFrame.top);
        dc.PatBlt(r.left, r.top, r.Width(), edge, PATINVERT);
        dc.PatBlt(r.left, r.bottom - edge, r.Width(), edge, PATINVERT);
        // The side strips leave out the corners, which the top and bottom strips cover already;
        // inverted twice, they would vanish. For a rectangle 60 high the sides start 3 down and
        // are 54 long.
        dc.PatBlt(r.left, r.top + edge, edge, r.Height() - 2 * edge, PATINVERT);
        dc.PatBlt(r.right - edge, r.top + edge, edge, r.Height() - 2 * edge, PATINVERT);
    };
    // Erases m_rectLast rather than the current rectangles, which have usually moved since it was
    // drawn. The flag keeps an erase with nothing shown from drawing an outline.
    if (m_bRectShown) invert(m_rectLast);
    m_bRectShown = FALSE;
    if (!bRemoveRect)
    {
        invert(rect);
        m_rectLast = rect;
        m_bRectShown = TRUE;
    }
    ::SelectObject(dc.m_hDC, hOld);
}

void CDockContext::InitLoop()
{
    m_pDockSite = m_pBar->GetDockingFrame();
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    BOOL bFull = FALSE;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &bFull, 0);
    m_bFullDrag = bFull;
    // Without a docking frame no drag starts, and StartDrag returns before it captures or locks
    // anything.
    m_bDragging = m_pDockSite != nullptr;
    m_bForceFrame = FALSE;
}

void CDockContext::StartDrag(CPoint pt)
{
    InitLoop();
    if (!m_bDragging) return;
    m_ptLast = pt;

    // The three shapes the bar can take, at the bar's place.
    CRect rcBar;
    m_pBar->GetWindowRect(&rcBar);
    const CSize sizeHorz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
    const CSize sizeVert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
    const CSize sizeFloat = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    m_rectDragHorz = CRect(rcBar.TopLeft(), sizeHorz);
    m_rectDragVert = CRect(rcBar.TopLeft(), sizeVert);
    // The floating size is the client area, so the caption and borders are added. That moves the
    // origin too, so only the size is used for the rectangle.
    CRect rcFloat(0, 0, sizeFloat.cx, sizeFloat.cy);
    ::AdjustWindowRectEx(&rcFloat, WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    rcFloat.DeflateRect(FloatingFrameInset(), FloatingFrameInset());
    m_rectFrameDragHorz = CRect(rcBar.TopLeft(), rcFloat.Size());
    // A shape set at the bar's corner may miss the mouse. For a bar at 0 grabbed at x = 300, a
    // vertical shape 26 wide moves to 275 to 301. Move then shifts all the shapes by the mouse's
    // own steps, so they go on holding it.
    MoveToHold(m_rectDragHorz, pt);
    MoveToHold(m_rectDragVert, pt);
    MoveToHold(m_rectFrameDragHorz, pt);
    TrackLoop();
}

void CDockContext::TrackLoop()
{
    if (!m_pDockSite) return;
    // A floating bar starts as floating even over a dock bar; docking is first considered when the
    // mouse moves or Ctrl changes.
    m_dwOverDockStyle = m_pBar->IsFloating() ? 0 : CanDock();
    m_pBar->SetCapture();
    // Keeps the frame from repainting under the outline, which would spoil the erase by inversion.
    // EndDrag and CancelLoop both undo it.
    m_pDockSite->LockWindowUpdate();
    if (!FollowsMouse()) DrawFocusRect();

    // The drag's own loop: it ends with the button, Esc or the capture.
    while (m_bDragging)
    {
        MSG msg;
        // WM_QUIT is posted again so that the outer message loop sees it too.
        if (!::GetMessage(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            CancelLoop();
            break;
        }
        // Checked for each message, since another window may take the capture at any time. The
        // message in hand is already off the queue, so it is still dispatched.
        if (CWnd::GetCapture() != m_pBar)
        {
            CancelLoop();
            ::DispatchMessage(&msg);
            break;
        }
        switch (msg.message)
        {
        case WM_MOUSEMOVE:
        {
            // The coordinates are signed: with the mouse captured they go negative left of or
            // above the window.
            CPoint ptNow(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            ::ClientToScreen(msg.hwnd, &ptNow);
            Move(ptNow);
            break;
        }
        case WM_LBUTTONUP:
            EndDrag();
            break;
        case WM_RBUTTONDOWN:
            CancelLoop();
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (msg.wParam == VK_ESCAPE && msg.message == WM_KEYDOWN)
                CancelLoop();
            else if (msg.wParam == VK_CONTROL)
            {
                // Ctrl changes the outcome without a mouse move, so the dock test and the outline
                // are redone here.
                m_bForceFrame = msg.message == WM_KEYDOWN;
                m_dwOverDockStyle = CanDock();
                DrawFocusRect();
            }
            break;
        default:
            ::DispatchMessage(&msg);
            break;
        }
    }
}

BOOL CDockContext::FollowsMouse() const
{
    // Only a floating frame can move whole; a docked bar shows its outline.
    return m_bFullDrag && m_pBar->IsFloating() && !m_dwOverDockStyle;
}

void CDockContext::Move(CPoint pt)
{
    const CPoint delta(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    // Windows can send WM_MOUSEMOVE without any movement; redrawing for it would only flicker.
    if (!delta.x && !delta.y) return;
    m_ptLast = pt;
    m_rectDragHorz.OffsetRect(delta.x, delta.y);
    m_rectDragVert.OffsetRect(delta.x, delta.y);
    m_rectFrameDragHorz.OffsetRect(delta.x, delta.y);
    // Must precede FollowsMouse and DrawFocusRect, which both read the side found here.
    m_dwOverDockStyle = CanDock();
    if (FollowsMouse())
    {
        // The floating frame itself follows the mouse.
        DrawFocusRect(TRUE);
        if (CFrameWnd* pMini = m_pBar->GetParentFrame())
            pMini->SetWindowPos(nullptr, m_rectFrameDragHorz.left, m_rectFrameDragHorz.top, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    DrawFocusRect();
}

void CDockContext::EndDrag()
{
    // The outline goes first, while the pixels under it are unchanged; the lock and the capture
    // end before docking changes the layout.
    DrawFocusRect(TRUE);
    m_bDragging = FALSE;
    if (m_pDockSite) m_pDockSite->UnlockWindowUpdate();
    ::ReleaseCapture();
    if (CDockBar* pDock = GetDockBar(m_dwOverDockStyle))
    {
        const CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
        // Remembered for ToggleDocking, which can then put the bar back on this dock bar at this
        // place.
        m_uMRUDockID = static_cast<UINT>(pDock->GetDlgCtrlID());
        m_rectMRUDockPos = rect;
        m_pDockSite->DockControlBar(m_pBar, pDock, &rect);
    }
    else
    {
        m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
        // The bar floats upright only if it is vertical now and accepts no horizontal side. One
        // docked left that also accepts the top floats horizontally.
        m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos,
                                     (m_pBar->GetBarStyle() & CBRS_ORIENT_VERT) &&
                                             !(m_dwDockStyle & CBRS_ORIENT_HORZ)
                                         ? CBRS_ALIGN_LEFT
                                         : CBRS_ALIGN_TOP);
    }
}

void CDockContext::CancelLoop()
{
    DrawFocusRect(TRUE);
    m_bDragging = FALSE;
    if (m_pDockSite) m_pDockSite->UnlockWindowUpdate();
    // The loop may be ending because another window took the capture, and that window must keep
    // it.
    if (CWnd::GetCapture() == m_pBar) ::ReleaseCapture();
}

void CDockContext::ToggleDocking()
{
    m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite) return;
    if (m_pBar->IsFloating())
    {
        CRect rc;
        m_pBar->GetWindowRect(&rc);
        m_ptMRUFloatPos = rc.TopLeft();
        // An id of 0 means no dock bar has been remembered yet, and the frame chooses the place.
        if (m_uMRUDockID)
            m_pDockSite->DockControlBar(
                m_pBar, m_uMRUDockID, m_rectMRUDockPos.IsRectEmpty() ? nullptr : &m_rectMRUDockPos);
        else
            m_pDockSite->DockControlBar(m_pBar);
    }
    else
    {
        CRect rc;
        m_pBar->GetWindowRect(&rc);
        // Read before floating, which takes the bar off this dock bar.
        if (m_pBar->m_pDockBar)
            m_uMRUDockID = static_cast<UINT>(m_pBar->m_pDockBar->GetDlgCtrlID());
        m_rectMRUDockPos = rc;
        // A remembered point of (0, 0) counts as none, and the bar then floats where it is docked
        // now.
        const CPoint pt = m_ptMRUFloatPos.x || m_ptMRUFloatPos.y ? m_ptMRUFloatPos : rc.TopLeft();
        m_pDockSite->FloatControlBar(m_pBar, pt);
    }
}
