// VQPanelCtrl: page layout, captions and the hot caption.
#include "designer/VQPanelCtrl.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/wm/MouseTracking.h"

#include <cstring>

IMPLEMENT_DYNCREATE(VQPanelCtrl, CWnd)

BEGIN_MESSAGE_MAP(VQPanelCtrl, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

BOOL VQPanelCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

// Stacks the captions up to the active page from the top and the later ones against the bottom
// edge. With a client height of 300, captions of 20, four pages and page 1 active, the tops are 0,
// 20, 260 and 280.
CRect VQPanelCtrl::GetCaptionRect(int nPage) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int n = GetPageCount();
    const int nTop = nPage <= m_nActivePage ? kCaptionHeight * nPage
                                            : rcClient.Height() + kCaptionHeight * (nPage - n);
    return CRect(0, nTop, rcClient.Width(), nTop + kCaptionHeight);
}

// Gives the place a page has when it is active, whichever page is active now, so SetActivePage
// need not move windows. In a client 300 high with four captions of 20, page 1 runs from 40 to
// 260, where caption 2 begins.
CRect VQPanelCtrl::GetPageRect(int nPage) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nTop = kCaptionHeight * (nPage + 1);
    return CRect(0, nTop, rcClient.Width(),
                 nTop + rcClient.Height() - kCaptionHeight * GetPageCount());
}

int VQPanelCtrl::AddPage(PANELPAGE page)
{
    // The caption is a fixed buffer: keep it terminated whatever was passed.
    page.szCaption[sizeof(page.szCaption) - 1] = '\0';
    m_arrPages.push_back(page);
    const int nPage = GetPageCount() - 1;
    // -1 stands for no active page, so the first page added is shown and later ones start hidden.
    if (m_nActivePage == -1) m_nActivePage = nPage;
    if (page.pWnd && page.pWnd->m_hWnd)
        page.pWnd->ShowWindow(nPage == m_nActivePage ? SW_SHOW : SW_HIDE);
    RecalcLayout();
    return nPage;
}

void VQPanelCtrl::RecalcLayout()
{
    // Pages may be added before the window exists; OnSize lays them out later.
    if (!m_hWnd) return;
    Invalidate();
    for (int i = 0; i < GetPageCount(); ++i)
        if (CWnd* pWnd = m_arrPages[i].pWnd; pWnd && pWnd->m_hWnd) pWnd->MoveWindow(GetPageRect(i));
}

void VQPanelCtrl::SetActivePage(int nPage)
{
    // Also turns away the -1 that OnLButtonDown passes on for a click beside the captions.
    if (nPage < 0 || nPage >= GetPageCount() || nPage == m_nActivePage) return;
    const int nOld = m_nActivePage;
    if (nOld >= 0)
        if (CWnd* pWnd = m_arrPages[nOld].pWnd; pWnd && pWnd->m_hWnd) pWnd->ShowWindow(SW_HIDE);
    if (CWnd* pWnd = m_arrPages[nPage].pWnd; pWnd && pWnd->m_hWnd) pWnd->ShowWindow(SW_SHOW);
    // Set before the redraw, since GetCaptionRect and DrawCaption both read it.
    m_nActivePage = nPage;
    // The captions between the two pages changed sides.
    const int nFrom = nOld < 0 ? nPage : nOld;
    const int nStep = nPage >= nFrom ? 1 : -1;
    // Going from page 1 to page 3 redraws captions 1, 2 and 3: the last two move to the top stack
    // and 1 loses its blue text.
    for (int i = nFrom;; i += nStep)
    {
        RedrawCaption(i, FALSE);
        if (i == nPage) break;
    }
}

int VQPanelCtrl::HitTestCaption(CPoint point)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetCaptionRect(i).PtInRect(point)) return i;
    return -1;
}

void VQPanelCtrl::DrawCaption(CDC* pDC, const CRect& rect, int nPage, BOOL bHot)
{
    CBrush brush(bHot ? RGB(230, 230, 200) : RGB(200, 200, 200));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&rect);
    pDC->SelectObject(pOldBrush);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(nPage == m_nActivePage ? RGB(0, 0, 255) : RGB(0, 0, 0));
    const PANELPAGE& page = m_arrPages[nPage];
    CString strText;
    // The page window's own title wins; szCaption serves when that is empty or there is no window.
    if (page.pWnd && page.pWnd->m_hWnd) page.pWnd->GetWindowText(strText);
    if (strText.IsEmpty()) strText = page.szCaption;
    CRect rcText = rect;
    pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void VQPanelCtrl::RedrawCaption(int nPage, BOOL bHot)
{
    // Lets the mouse handlers pass -1 for no hot caption.
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CClientDC dc(this);
    DrawCaption(&dc, GetCaptionRect(nPage), nPage, bHot);
}

void VQPanelCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void VQPanelCtrl::OnPaint()
{
    CPaintDC dc(this);
    for (int i = 0; i < GetPageCount(); ++i)
        DrawCaption(&dc, GetCaptionRect(i), i, FALSE);
}

void VQPanelCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetActivePage(HitTestCaption(point));
    CWnd::OnLButtonDown(nFlags, point);
}

void VQPanelCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // A tracking request ends once its message has been sent, so each move asks again. A caption
    // lights up only on a move after the hover message, which sets m_bHoverArmed.
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    ::TrackMouseEvent(&tme);
    if (m_bHoverArmed)
    {
        const int nHit = HitTestCaption(point);
        if (nHit != m_nHotPage)
        {
            RedrawCaption(m_nHotPage, FALSE);
            m_nHotPage = nHit;
            RedrawCaption(m_nHotPage, TRUE);
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

void VQPanelCtrl::OnMouseHover(UINT, CPoint)
{
    m_bHoverArmed = TRUE;
}

void VQPanelCtrl::OnMouseLeave()
{
    RedrawCaption(m_nHotPage, FALSE);
    m_nHotPage = -1;
    // After coming back, the mouse has to hover again before a caption lights up.
    m_bHoverArmed = FALSE;
}
