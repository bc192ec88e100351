// CDBAppView: the tiled background picture.
#include "shell/DBAppView.h"

#include "platform/win/gdi/DC.h"

IMPLEMENT_DYNCREATE(CDBAppView, CView)

CDBAppView::CDBAppView() = default;

BOOL CDBAppView::SetPicture(LPCTSTR pszPath)
{
    // The old picture goes before the new one is read, so after a failed load the next paint is
    // plain white.
    m_picture.Free();
    if (!m_picture.Load(pszPath)) return FALSE;
    // Without a window there is nothing to redraw yet.
    if (m_hWnd) Invalidate(TRUE);
    return TRUE;
}

void CDBAppView::DrawBackground(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_picture.IsLoaded())
        m_picture.DrawTiled(pDC, rc.left, rc.top, rc.right, rc.bottom);
    else
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
}

void CDBAppView::OnDraw(CDC* pDC)
{
    DrawBackground(pDC);
}
