// The colour rule, the bottom line and the ancestor repaint of the form
// field controls.
#include "ui/controls/FieldLook.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiObject.h"

// Form fields get their colours, bottom line and ancestor repaint from these helpers.
// FieldCtlColor replaces the caller's brush on each call, so the handle of a solid brush lasts
// only until the next call or the brush's destruction; CLR_NONE gives a stock brush instead.
// InvalidateInAncestors marks the control's area in its parents up to the top level.
HBRUSH FieldCtlColor(CDC* pDC, CBrush& brush, COLORREF crText, COLORREF crBack)
{
    brush.DeleteObject();
    HBRUSH hbr = nullptr;
    if (crBack == CLR_NONE)
    {
        hbr = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        if (pDC) pDC->SetBkMode(TRANSPARENT);
    }
    else
    {
        brush.CreateSolidBrush(crBack);
        hbr = brush;
        if (pDC) pDC->SetBkColor(crBack);
    }
    if (pDC) pDC->SetTextColor(crText);
    return hbr;
}

void DrawFieldBottomLine(CWnd* pWnd, CDC* pDC)
{
    if (!pWnd || !pDC) return;
    CRect rc;
    pWnd->GetClientRect(&rc);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOld = pDC->SelectObject(&pen);
    // The bottom edge is exclusive: in a client area 20 high the last row is 19.
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.right, rc.bottom - 1);
    pDC->SelectObject(pOld);
}

void RedrawFieldBottomLine(CWnd* pWnd)
{
    if (!pWnd || !::IsWindow(pWnd->m_hWnd)) return;
    CClientDC dc(pWnd);
    DrawFieldBottomLine(pWnd, &dc);
}

void InvalidateInAncestors(CWnd* pWnd)
{
    if (!pWnd || !::IsWindow(pWnd->m_hWnd)) return;
    CRect rcScreen;
    pWnd->GetWindowRect(&rcScreen);
    HWND hWnd = pWnd->m_hWnd;
    // Up the chain of parents; a window without WS_CHILD is the top level.
    while (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)
    {
        hWnd = ::GetParent(hWnd);
        if (!hWnd) break;
        // ScreenToClient converts in place, so each level starts from a fresh copy.
        CRect rc = rcScreen;
        ::ScreenToClient(hWnd, reinterpret_cast<LPPOINT>(&rc.left));
        ::ScreenToClient(hWnd, reinterpret_cast<LPPOINT>(&rc.right));
        ::InvalidateRect(hWnd, &rc, FALSE);
    }
}
