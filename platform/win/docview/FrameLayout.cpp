// CFrameWnd: its bars, the layout through WM_SIZEPARENT, docking and
// floating, the ID_VIEW_* bar commands and the idle work.
#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MiniFrameWnd.h"

namespace
{

// The dock bars in the order the layout meets them: top and bottom span
// the frame, left and right fill the height between.
constexpr struct
{
    UINT nID;
    DWORD dwStyle;
} kDockBars[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};

} // namespace

// Runs one layout pass. A call that arrives while a pass is running returns at once and is not
// queued, so code that needs another pass from inside a layout has to use DelayRecalcLayout.
void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    if (m_bInRecalcLayout || !m_hWnd) return;
    m_bInRecalcLayout = TRUE;
    // The marks go before the bars move: a DelayRecalcLayout made during the pass then stays set
    // for the next idle pass instead of being wiped at the end.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    (void)bNotify;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Marks only add up. A call with FALSE does not take back an earlier idleNotify, and several
    // calls before the idle pass cost one layout.
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::GetClientRectLeft(LPRECT lpRect)
{
    // reposQuery makes this a dry run: the same walk over the bars as in RecalcLayout, but no
    // window moves and the remaining rectangle lands in lpRect.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRect);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, so the bars keep their last places; restoring
    // it sends another WM_SIZE, which lays it out.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The view covers the client area; with no view the frame paints it.
    if (m_pViewActive || GetDlgItem(AFX_IDW_PANE_FIRST)) return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

// Bars

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Docking and floating add a bar again each time it moves. The check keeps it in the list once
    // and at its first position, which the lookup by id depends on.
    if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (!nID) return nullptr;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // A bar can be listed while it has no window; it has no control id to compare then and is
        // passed over.
        if (pBar->m_hWnd && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID) return pBar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    CFrameWnd* pParentFrame = pBar->GetDockingFrame();
    if (bDelay)
    {
        pBar->DelayShow(bShow);
        if (pParentFrame) pParentFrame->DelayRecalcLayout();
    }
    else
    {
        // An immediate change cancels a pending delayed one, which would otherwise undo it at a
        // later layout.
        pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        if (pParentFrame) pParentFrame->RecalcLayout();
    }
    // A floating bar's own frame follows.
    if (pBar->IsFloating())
        if (CFrameWnd* pMini = pBar->GetParentFrame(); pMini && pMini != pParentFrame)
        {
            if (bDelay)
                pMini->DelayRecalcLayout();
            else
                pMini->RecalcLayout();
        }
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    // The command id doubles as the bar id. Returning FALSE when this frame has no such bar lets
    // the command route on to other targets.
    CControlBar* pBar = GetControlBar(nID);
    if (!pBar) return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    if (CControlBar* pBar = GetControlBar(pCmdUI->m_nID))
    {
        pCmdUI->SetCheck(pBar->IsVisible() ? 1 : 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

// Docking

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    for (const auto& side : kDockBars)
    {
        // Sides that already have their dock bar are skipped, so a second call only adds what is
        // missing: CBRS_ALIGN_TOP first and CBRS_ALIGN_ANY later creates just bottom, left and
        // right.
        if (!(dwDockStyle & side.dwStyle) || GetControlBar(side.nID)) continue;
        auto* pDock = new CDockBar;
        if (!pDock->Create(this,
                           WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side.dwStyle,
                           side.nID))
        {
            delete pDock;
            continue;
        }
        m_listOwnBars.AddTail(pDock);
    }
}

// With id 0 the sides are tried in table order. A bar that accepts left and right goes left, or
// right if the frame has no left dock bar. When no dock bar is found, the bar stays where it is.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    CDockBar* pDockBar = nullptr;
    if (nDockBarID)
        pDockBar = dynamic_cast<CDockBar*>(GetControlBar(nDockBarID));
    else
        for (const auto& side : kDockBars)
            if (pBar->m_dwDockStyle & side.dwStyle)
                if ((pDockBar = dynamic_cast<CDockBar*>(GetControlBar(side.nID)))) break;
    if (pDockBar) DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    CMiniDockFrameWnd* pOldMini = nullptr;
    // The floating frame has to be looked up before the move; afterwards the bar's parent frame is
    // a different one.
    if (pBar->IsFloating()) pOldMini = dynamic_cast<CMiniDockFrameWnd*>(pBar->GetParentFrame());
    pBar->m_pDockSite = this;
    AddControlBar(pBar);
    pDockBar->DockControlBar(pBar, lpRect);
    // Counted after the bar has left: an emptied floating frame is destroyed, one with bars
    // remaining closes the gap.
    if (pOldMini && pOldMini->m_wndDockBar.GetDockedCount() == 0)
        pOldMini->DestroyWindow();
    else if (pOldMini)
        pOldMini->RecalcLayout();
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle)
{
    const CRuntimeClass* pClass =
        m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    auto* pFrame = dynamic_cast<CMiniDockFrameWnd*>(pClass->CreateObject());
    if (!pFrame) return nullptr;
    if (!pFrame->Create(this, dwStyle)) return nullptr; // deleted with its window
    return pFrame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    // A bar alone in its floating frame just moves.
    if (pBar->IsFloating())
        if (auto* pMini = dynamic_cast<CMiniDockFrameWnd*>(pBar->GetParentFrame());
            pMini && pMini->m_wndDockBar.GetDockedCount() == 1)
        {
            pMini->SetWindowPos(nullptr, point.x, point.y, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    CMiniDockFrameWnd* pMini = CreateFloatingFrame(dwStyle & CBRS_ALIGN_ANY);
    // Nothing about the bar has changed yet, so a failure here leaves it docked or floating as
    // before.
    if (!pMini) return;
    pMini->SetWindowPos(nullptr, point.x, point.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CDockBar* pOldDock = pBar->m_pDockBar;
    CFrameWnd* pOldMini = pOldDock && pOldDock->m_bFloating ? pBar->GetParentFrame() : nullptr;
    pBar->m_pDockSite = this;
    AddControlBar(pBar);
    pMini->m_wndDockBar.DockControlBar(pBar);
    // The alignment bits are replaced and the other style bits kept, before the new frame's layout
    // runs with them.
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY) |
                      CBRS_FLOATING);
    pMini->RecalcLayout();
    // The old floating frame may go only once the bar has been moved out, because destroying a
    // window destroys its children too.
    if (auto* pOld = dynamic_cast<CMiniDockFrameWnd*>(pOldMini);
        pOld && pOld->m_wndDockBar.GetDockedCount() == 0)
        pOld->DestroyWindow();
    RecalcLayout();
}

// The first match in table order wins: a rectangle over the corner of the top and left dock bars
// gets the top one.
CDockBar* CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle)
{
    for (const auto& side : kDockBars)
    {
        if (!(dwDockStyle & side.dwStyle)) continue;
        auto* pDock = dynamic_cast<CDockBar*>(GetControlBar(side.nID));
        if (!pDock || !pDock->IsWindowVisible()) continue;
        CRect rcDock;
        pDock->GetWindowRect(&rcDock);
        // An empty dock bar still takes bars dropped on the frame's edge.
        const int kGrab = 8;
        switch (side.dwStyle)
        {
        case CBRS_ALIGN_TOP:
            // An empty bar at y 100 has top and bottom 100 and could never intersect anything; it
            // is tested as 100 to 108. A bar 30 high keeps its real size.
            rcDock.bottom = std::max<int>(rcDock.bottom, rcDock.top + kGrab);
            break;
        case CBRS_ALIGN_BOTTOM:
            rcDock.top = std::min<int>(rcDock.top, rcDock.bottom - kGrab);
            break;
        case CBRS_ALIGN_LEFT:
            rcDock.right = std::max<int>(rcDock.right, rcDock.left + kGrab);
            break;
        default:
            rcDock.left = std::min<int>(rcDock.left, rcDock.right - kGrab);
            break;
        }
        CRect rcHit;
        // IntersectRect needs a shared area; rectangles that merely meet at an edge do not count.
        if (rcHit.IntersectRect(&rcDock, &rect)) return pDock;
    }
    return nullptr;
}

// Idle work

void CFrameWnd::DoIdleWork()
{
    if (m_nIdleFlags & idleMenu)
    {
        m_nIdleFlags &= ~idleMenu;
        // A null m_hMenuAlt lets OnUpdateFrameMenu choose the document's menu or the frame's own.
        // The handle serves one request and is then reset.
        OnUpdateFrameMenu(m_hMenuAlt);
        m_hMenuAlt = nullptr;
    }
    if (m_nIdleFlags & idleTitle)
    {
        m_nIdleFlags &= ~idleTitle;
        OnUpdateFrameTitle(TRUE);
    }
    // Layout follows the menu step because a changed menu can alter the height of the client area.
    // The idleNotify bit is read here before RecalcLayout clears it.
    if (m_nIdleFlags & idleLayout) RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden frame keeps its marks, and the work is done at the first idle pass after it is
    // shown.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    DoIdleWork();
    // Floating bars live in frames of their own outside this window.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar->IsFloating() || pBar->IsDockBar()) continue;
        CFrameWnd* pMini = pBar->GetParentFrame();
        if (!pMini || pMini == this) continue;
        // The floating frame does its own DoIdleWork on this message. With two bars in one frame
        // it arrives twice, and the second finds the marks already cleared.
        pMini->SendMessage(WM_IDLEUPDATECMDUI, wParam);
        pBar->SendMessage(WM_IDLEUPDATECMDUI, wParam);
    }
    return 0;
}

LRESULT CFrameWnd::OnKickIdle(WPARAM, LPARAM lCount)
{
    // A modal loop run by the frame: its idle pass updates the frame and
    // its bars as the application's would.
    if (lCount == 0)
    {
        SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // Zero tells the modal loop that no further idle calls are needed until more messages have
    // come.
    return 0;
}
