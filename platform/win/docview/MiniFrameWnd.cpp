// CMiniFrameWnd and CMiniDockFrameWnd: the small frame a floating bar lives in.
#include "platform/win/docview/MiniFrameWnd.h"

#include "platform/win/docview/DockContext.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
ON_WM_CLOSE()
ON_WM_NCACTIVATE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT)
{
    m_strTitle = lpWindowName ? lpWindowName : "";
    return CreateEx(WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    if (!CMiniFrameWnd::Create(nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                               CRect(0, 0, 0, 0), pParent))
        return FALSE;
    m_wndDockBar.m_pDockSite = dynamic_cast<CFrameWnd*>(pParent);
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY),
                             AFX_IDW_DOCKBAR_FLOAT))
    {
        DestroyWindow();
        return FALSE;
    }
    // The dock bar belongs to the main frame, not to this one; so do the
    // commands of the bars floating in it.
    RemoveControlBar(&m_wndDockBar);
    m_wndDockBar.SetOwner(pParent);
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd || m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    const bool bHorz = (m_wndDockBar.GetBarStyle() & CBRS_ORIENT_VERT) == 0;
    const CSize size = m_wndDockBar.CalcFixedLayout(FALSE, bHorz);
    // The frame is the size of its bars plus its caption and borders.
    CRect rc(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The bar's text is the frame's caption.
    for (int i = 0; i < static_cast<int>(m_wndDockBar.m_arrBars.GetSize()); ++i)
        if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i))
        {
            CString strText;
            pBar->GetWindowText(strText);
            SetWindowText(strText);
            break;
        }
    const BOOL bShow = m_wndDockBar.GetDockedVisibleCount() > 0;
    if (bShow != IsWindowVisible())
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bars; they can be shown again.
    for (int i = 0; i < static_cast<int>(m_wndDockBar.m_arrBars.GetSize()); ++i)
        if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i))
            if (CFrameWnd* pSite = pBar->GetDockingFrame())
                pSite->ShowControlBar(pBar, FALSE, FALSE);
    RecalcLayout();
}

BOOL CMiniDockFrameWnd::OnNcActivate(BOOL bActive)
{
    // The owner frame keeps its active look while its floating bar is
    // active, and the floating frame looks as its owner does.
    CFrameWnd* pOwner = m_wndDockBar.m_pDockSite;
    if (pOwner && pOwner->m_hWnd && !m_bInNcActivate)
    {
        // The owner's answer may come back here: once is enough.
        m_bInNcActivate = TRUE;
        if (bActive) pOwner->m_nFlags |= WF_STAYACTIVE;
        pOwner->SendMessage(WM_NCACTIVATE, bActive || ::GetActiveWindow() == pOwner->m_hWnd);
        m_bInNcActivate = FALSE;
    }
    return static_cast<BOOL>(CWnd::DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Dragging the caption drags the bar (it may dock again).
    if (nHitTest == HTCAPTION)
        for (int i = 0; i < static_cast<int>(m_wndDockBar.m_arrBars.GetSize()); ++i)
            if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
                pBar && pBar->m_pDockContext)
            {
                ::SetActiveWindow(m_hWnd);
                pBar->m_pDockContext->StartDrag(point);
                return;
            }
    CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCAPTION)
        for (int i = 0; i < static_cast<int>(m_wndDockBar.m_arrBars.GetSize()); ++i)
            if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
                pBar && pBar->m_pDockContext)
            {
                pBar->m_pDockContext->ToggleDocking();
                return;
            }
    CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}
