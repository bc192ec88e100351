// VQCoolBar: grip, close button and their states.
#include "designer/VQCoolBar.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Input.h"

BEGIN_MESSAGE_MAP(VQCoolBar, CSizingControlBar)
ON_WM_NCLBUTTONUP()
ON_WM_NCHITTEST()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

void CBarCloseButton::Paint(CDC* pDC) const
{
    const CRect rc = GetRect();
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_bPushed)
        pDC->Draw3dRect(&rc, shadow, light);
    else if (m_bRaised)
        pDC->Draw3dRect(&rc, light, shadow);
    // The close glyph: an x of two 2-pixel strokes over 7 x 7 pixels at
    // (3, 3), where the symbol font would draw its close sign.
    CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    CPen* pOld = pDC->SelectObject(&pen);
    const int x = m_x + 3, y = m_y + 3;
    // LineTo leaves out its end point, so each stroke covers the 7 rows y to y + 6; the second
    // pass repeats both one pixel to the right.
    for (int dx = 0; dx < 2; ++dx)
    {
        pDC->MoveTo(x + dx, y);
        pDC->LineTo(x + dx + 7, y + 7);
        pDC->MoveTo(x + 6 + dx, y);
        pDC->LineTo(x - 1 + dx, y + 7);
    }
    pDC->SelectObject(pOld);
}

VQCoolBar::VQCoolBar()
{
    m_dwEdgeStyle = kSizingFillChild;
}

// Takes the grip strip off the client area, on the left for a bar docked at top or bottom and at
// the top otherwise, and places the close button by it. DrawGrip and OnNcHitTest rely on the
// position stored here.
void VQCoolBar::CalcClientArea(CRect& rect, int nDockSide)
{
    // Kept before the base class changes rect, as the button position is made relative to the
    // window's corner at the end. If the window starts at x = 100 and the base class leaves left
    // at 105, a top-docked bar gets left 117 and m_x 117 - 14 - 100 = 3.
    const CPoint ptWindow = rect.TopLeft();
    CSizingControlBar::CalcClientArea(rect, nDockSide);
    if (nDockSide == AFX_IDW_DOCKBAR_TOP || nDockSide == AFX_IDW_DOCKBAR_BOTTOM)
    {
        rect.left += m_nGripWidth;
        m_btnClose.m_x = rect.left - 14;
        m_btnClose.m_y = rect.top;
    }
    else
    {
        rect.top += m_nGripWidth;
        m_btnClose.m_x = rect.right - 12;
        m_btnClose.m_y = rect.top - 14;
    }
    m_btnClose.m_x -= ptWindow.x;
    m_btnClose.m_y -= ptWindow.y;
}

void VQCoolBar::DrawGrip(CDC* pDC, const CRect& rcClient)
{
    CRect r = rcClient;
    r.DeflateRect(1, 1);
    const BOOL bHorz = m_nDockSide == AFX_IDW_DOCKBAR_TOP || m_nDockSide == AFX_IDW_DOCKBAR_BOTTOM;
    if (bHorz)
    {
        r.left -= m_nGripWidth;
        r.right = r.left + 3;
        // Leaves 3 pixels free below the 13-pixel button.
        r.top = m_btnClose.m_y + 16;
    }
    else
    {
        r.top -= m_nGripWidth;
        r.bottom = r.top + 3;
        r.right = m_btnClose.m_x - 3;
    }
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(&r, light, shadow);
    r.OffsetRect(bHorz ? 3 : 0, bHorz ? 0 : 3);
    pDC->Draw3dRect(&r, light, shadow);
    m_btnClose.Paint(pDC);
}

LRESULT VQCoolBar::OnNcHitTest(CPoint point)
{
    const LRESULT nHit = CSizingControlBar::OnNcHitTest(point);
    // Other results of the base class stand, so only a point it reports as client can become the
    // close button.
    if (nHit != HTCLIENT) return nHit;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CRect rcButton = m_btnClose.GetRect();
    // The button is stored in window coordinates, while the point comes in screen coordinates.
    rcButton.OffsetRect(rcWnd.left, rcWnd.top);
    return rcButton.PtInRect(point) ? HTCLOSE : nHit;
}

void VQCoolBar::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCLOSE)
        if (CFrameWnd* pFrame = GetDockingFrame()) pFrame->ShowControlBar(this, FALSE, FALSE);
    CSizingControlBar::OnNcLButtonUp(nHitTest, point);
}

// Works out the button's look by polling the pointer and the left mouse button, so no mouse-move
// handler is needed for it. Pushed and raised exclude each other.
void VQCoolBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    if (!IsWindowVisible()) return;
    CPoint pt;
    ::GetCursorPos(&pt);
    const bool bOver = OnNcHitTest(pt) == HTCLOSE;
    const bool bDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    const BOOL bPushed = bOver && bDown;
    const BOOL bRaised = bOver && !bDown;
    HWND hFocus = ::GetFocus();
    const BOOL bFocusInside = hFocus && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    // Without this test every update pass would redraw the frame, even with nothing changed.
    if (bPushed == m_btnClose.m_bPushed && bRaised == m_btnClose.m_bRaised &&
        bFocusInside == m_bFocusInside)
        return;
    m_btnClose.m_bPushed = bPushed;
    m_btnClose.m_bRaised = bRaised;
    m_bFocusInside = bFocusInside;
    RedrawNonClient();
}

LRESULT VQCoolBar::OnSetText(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CSizingControlBar::OnSetText(wParam, lParam);
    // Comes after the base class has handled the new text, so the redraw does not run ahead of it.
    RedrawNonClient();
    return lResult;
}
