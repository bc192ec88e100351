// CResizableView: arranging on the initial update and on every size change.
#include "ui/graphics/ResizableView.h"

IMPLEMENT_DYNAMIC(CResizableView, CView)

BEGIN_MESSAGE_MAP(CResizableView, CView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CResizableView::CResizableView()
{
    m_nMinWidth = 640;
    m_nMinHeight = 420;
    m_bArranged = FALSE;
    m_bReady = FALSE;
}

void CResizableView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Raised before the first arrangement, so that from here on OnSize arranges as well.
    m_bReady = TRUE;
    ArrangeLayout();
}

void CResizableView::GetLayoutArea(CRect& rc)
{
    GetClientRect(&rc);
}

void CResizableView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // WM_SIZE already arrives while the window is being created, when anchors may still be
    // missing; such early sizes are left to OnInitialUpdate.
    if (m_bReady) ArrangeLayout();
}

BOOL CResizableView::OnEraseBkgnd(CDC*)
{
    return FALSE;
}
