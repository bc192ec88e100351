// CControlBar: the bar's share of the frame's layout, its borders and
// gripper, idle command state, delayed show and hide, docking state; and
// CDialogBar.
#include "platform/win/docview/ControlBar.h"

#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/DockContext.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Resource.h"

#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MouseTracking.h"

#include <algorithm>
#include <cstdlib>

// Gives a control bar its place in a frame window: the bar registers with the frame, takes its
// strip of the free area, paints its own edges and passes its controls' messages to its owner. A
// layout pass arrives as WM_SIZEPARENT, where OnSizeParent first settles a pending show or hide
// and then asks CalcDynamicLayout for a size. The CBRS bits in m_dwStyle steer sizing, insets and
// painting, and are held apart from the window's own style. Idle passes reach OnUpdateCmdUI while
// the bar is visible. CDialogBar builds on this with controls from a dialog template, whose size
// becomes its fixed size.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // The dock bar and the frame have the bar registered, so both must drop it before its memory
    // goes.
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    // The bar owns the context made in EnableDocking; for a bar that was not made dockable this is
    // null and the delete does nothing.
    delete m_pDockContext;
    m_pDockContext = nullptr;
    if (m_hWnd) DestroyWindow();
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class chosen by the caller is kept. The default one needs CS_DBLCLKS, without which
    // Windows sends no WM_LBUTTONDBLCLK and a double click could not toggle docking.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           ::GetSysColorBrush(COLOR_BTNFACE));
    // The CBRS_* bits are the bar's, not the window's.
    m_dwStyle |= cs.style & CBRS_ALL;
    // Left in, these bits would reach the window's creation and be read there as window styles.
    cs.style &= ~CBRS_ALL;
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

void CControlBar::PostNcDestroy()
{
    // A bar with m_bAutoDelete set must have been made with new, and nothing may touch the object
    // after this call.
    if (m_bAutoDelete) delete this;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What the bar's controls tell their parent is meant for the frame.
    switch (message)
    {
    case WM_COMMAND:
    case WM_NOTIFY:
    {
        LRESULT lResult = 0;
        // The bar's own handlers come first; what they leave unhandled goes to the owner, whose
        // result is returned as the bar's.
        if (OnWndMsg(message, wParam, lParam, &lResult)) return lResult;
        CWnd* pOwner = GetOwner();
        // A bar that is its own owner would send the message to itself without end, so that case
        // answers 0, as does having no owner.
        return pOwner && pOwner != this ? pOwner->SendMessage(message, wParam, lParam) : 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // A bar made directly in a frame belongs to it; a bar made inside a
    // dock bar belongs to the dock bar's frame.
    CWnd* pParent = GetParent();
    if (pParent && pParent->IsFrameWnd())
        m_pDockSite = reinterpret_cast<CFrameWnd*>(pParent);
    else if (auto* pDock = dynamic_cast<CDockBar*>(pParent); pDock && pDock->m_pDockSite)
        m_pDockSite = pDock->m_pDockSite;
    // The counterpart of the RemoveControlBar call in OnDestroy.
    if (m_pDockSite) m_pDockSite->AddControlBar(this);
    if (m_dwStyle & CBRS_TOOLTIPS)
    {
        AfxRegisterToolTipClass(); // the thread's tooltip is made on demand
        EnableToolTips();
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    // Each pointer is cleared after the removal, so the destructor, which makes the same calls,
    // does not remove the bar a second time.
    if (m_pDockBar)
    {
        m_pDockBar->RemoveControlBar(this);
        m_pDockBar = nullptr;
    }
    if (m_pDockSite)
    {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg)
{
    // Messages for child windows are watched too, since a move over a control goes to that control
    // and not to the bar. The message itself travels on unchanged.
    if ((m_dwStyle & CBRS_FLYBY) && pMsg && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
    {
        if (pMsg->message == WM_MOUSEMOVE)
        {
            // MSG.pt is in screen coordinates, but the hit test works in the bar's client
            // coordinates.
            CPoint point(pMsg->pt);
            ScreenToClient(&point);
            TOOLINFO ti{};
            ti.cbSize = sizeof(ti);
            INT_PTR nHit = OnToolHitTest(point, &ti);
            // The hit test may hand over allocated text that is not needed here.
            // LPSTR_TEXTCALLBACK and resource ids are not pointers to memory, so they must not be
            // freed.
            if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti.lpszText))
                std::free(ti.lpszText);
            // Zero and values above 0xFFFF, such as 0x10000, cannot serve as a command id for the
            // message line and count as no hit.
            if (nHit != -1 && (nHit == 0 || nHit > 0xFFFF)) nHit = -1;
            UpdateFlyBy(nHit);
            // Told when the pointer leaves, to bring the idle text back.
            TRACKMOUSEEVENT tme{};
            tme.cbSize = sizeof(tme);
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = pMsg->hwnd;
            ::TrackMouseEvent(&tme);
        }
        else if (pMsg->message == WM_MOUSELEAVE)
        {
            // Leaving for one of the bar's own windows is not leaving the bar.
            POINT pt{};
            ::GetCursorPos(&pt);
            HWND hUnder = ::WindowFromPoint(pt);
            if (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder)) UpdateFlyBy(-1);
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CControlBar::UpdateFlyBy(INT_PTR nHit)
{
    // Mouse moves come in streams; without this test each move over the same button would send the
    // frame its text again.
    if (nHit == m_nFlyByHit) return;
    m_nFlyByHit = nHit;
    CFrameWnd* pFrame = GetDockingFrame();
    if (!pFrame) return;
    if (nHit != -1)
        pFrame->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nHit));
    else
        pFrame->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle) return;
    // XOR leaves the bits that differ between the old and the new style.
    const DWORD changed = m_dwStyle ^ dwStyle;
    m_dwStyle = dwStyle;
    // These bits decide the bar's edges, gripper or placement, so SWP_FRAMECHANGED makes Windows
    // ask for WM_NCCALCSIZE again. A change of CBRS_TOOLTIPS alone, for example, skips this.
    if (m_hWnd && (changed & (CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_GRIPPER | CBRS_ALIGN_ANY |
                              CBRS_FLOATING)))
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    // A negative value keeps the present border: (4, -1, -1, -1) changes the left one and nothing
    // else. The bar is not laid out again here.
    if (cxLeft >= 0) m_cxLeftBorder = cxLeft;
    if (cyTop >= 0) m_cyTopBorder = cyTop;
    if (cxRight >= 0) m_cxRightBorder = cxRight;
    if (cyBottom >= 0) m_cyBottomBorder = cyBottom;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // 32767 means as long as there is room; OnSizeParent cuts it down to the space available. The
    // other direction is 0, so a bar with any thickness has to override this.
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // The length is ignored here; of the mode, just the stretch and the direction matter.
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// The width of the bar's own edge on each side. OnNcCalcSize reserves it and EraseNonClient paints
// it, so both must use this result. With four 3D borders and a gripper, a horizontal bar has 2 +
// kGripper on the left and 2 on the other sides.
CRect CControlBar::NonClientInsets() const
{
    const int edge = (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    CRect insets(0, 0, 0, 0);
    if (m_dwStyle & CBRS_BORDER_LEFT) insets.left = edge;
    if (m_dwStyle & CBRS_BORDER_TOP) insets.top = edge;
    if (m_dwStyle & CBRS_BORDER_RIGHT) insets.right = edge;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) insets.bottom = edge;
    // DrawGripper tests the same two bits; if the tests drifted apart, dots would be drawn where
    // no room was reserved, or room left blank.
    if ((m_dwStyle & CBRS_GRIPPER) && !(m_dwStyle & CBRS_FLOATING))
    {
        if (m_dwStyle & CBRS_ORIENT_HORZ)
            insets.left += kGripper;
        else
            insets.top += kGripper;
    }
    return insets;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    const CRect insets = NonClientInsets();
    rect.left += insets.left;
    rect.top += insets.top;
    rect.right -= insets.right;
    rect.bottom -= insets.bottom;
    // The bar's own room lies across its length: left and right for a
    // horizontal bar, top and bottom for a vertical one.
    if (bHorz)
    {
        rect.left += m_cxLeftBorder;
        rect.right -= m_cxRightBorder;
        rect.top += m_cyTopBorder;
        rect.bottom -= m_cyBottomBorder;
    }
    else
    {
        // The borders turn with the bar: the top border of a horizontal bar becomes the left one
        // of a vertical bar, and the left border becomes the top.
        rect.left += m_cyTopBorder;
        rect.right -= m_cyBottomBorder;
        rect.top += m_cxLeftBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    const CRect insets = NonClientInsets();
    // On entry rgrc[0] is the window's rectangle and on return the client's.
    RECT& rc = lpncsp->rgrc[0];
    rc.left += insets.left;
    rc.top += insets.top;
    // Stops at the left edge, so a bar narrower than its insets gets an empty client area, not an
    // inverted one.
    rc.right = std::max(rc.left, rc.right - insets.right);
    rc.bottom = std::max(rc.top, rc.bottom - insets.bottom);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool b3d = (m_dwStyle & CBRS_BORDER_3D) != 0;
    // A flat line in the shadow colour; with 3D a highlight line inside it.
    auto line = [&](int x, int y, int cx, int cy, COLORREF c)
    { pDC->FillSolidRect(x, y, cx, cy, c); };
    if (m_dwStyle & CBRS_BORDER_TOP)
    {
        line(rect.left, rect.top, rect.Width(), 1, shadow);
        if (b3d) line(rect.left, rect.top + 1, rect.Width(), 1, light);
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
    {
        line(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
        if (b3d) line(rect.left, rect.bottom - 2, rect.Width(), 1, light);
    }
    if (m_dwStyle & CBRS_BORDER_LEFT)
    {
        line(rect.left, rect.top, 1, rect.Height(), shadow);
        if (b3d) line(rect.left + 1, rect.top, 1, rect.Height(), light);
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT)
    {
        line(rect.right - 1, rect.top, 1, rect.Height(), shadow);
        if (b3d) line(rect.right - 2, rect.top, 1, rect.Height(), light);
    }
    const CRect insets = NonClientInsets();
    // On return rect is the area inside the lines. Left and top shrink by the line width alone,
    // not by the inset with the gripper in it, so that DrawGripper still finds its strip inside
    // rect.
    rect.left += (m_dwStyle & CBRS_BORDER_LEFT) ? (b3d ? 2 : 1) : 0;
    rect.top += (m_dwStyle & CBRS_BORDER_TOP) ? (b3d ? 2 : 1) : 0;
    rect.right -= insets.right;
    rect.bottom -= insets.bottom;
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if (!(m_dwStyle & CBRS_GRIPPER) || (m_dwStyle & CBRS_FLOATING)) return;
    const COLORREF dots = ::GetSysColor(COLOR_BTNSHADOW);
    // A column (or row) of dots on the leading edge, the flat theme's grip.
    if (m_dwStyle & CBRS_ORIENT_HORZ)
    {
        // Dots of 2 x 2 pixels, one every 4, with 3 pixels free at both ends: a height of 20 gives
        // y = 3, 7, 11 and 15, and a height under 8 gives none.
        for (int y = rect.top + 3; y + 2 <= rect.bottom - 3; y += 4)
            pDC->FillSolidRect(rect.left + 3, y, 2, 2, dots);
    }
    else
    {
        for (int x = rect.left + 3; x + 2 <= rect.right - 3; x += 4)
            pDC->FillSolidRect(x, rect.top + 3, 2, 2, dots);
    }
}

void CControlBar::EraseNonClient()
{
    CWindowDC dc(this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // A window DC has its origin at the window's corner, so the screen rectangle is moved to 0, 0.
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    const CRect insets = NonClientInsets();
    CRect rcClient(insets.left, insets.top, rcWindow.right - insets.right,
                   rcWindow.bottom - insets.bottom);
    // Fill the frame of the bar only: the client area paints itself.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(0, 0, rcWindow.Width(), rcClient.top, face);
    dc.FillSolidRect(0, rcClient.bottom, rcWindow.Width(), rcWindow.bottom - rcClient.bottom, face);
    dc.FillSolidRect(0, 0, rcClient.left, rcWindow.Height(), face);
    dc.FillSolidRect(rcClient.right, 0, rcWindow.right - rcClient.right, rcWindow.Height(), face);
    // A copy, because DrawBorders shrinks its argument. DrawGripper needs that smaller rectangle,
    // so the order of the two calls matters, and both must follow the fills.
    CRect rect = rcWindow;
    DrawBorders(&dc, rect);
    DrawGripper(&dc, rect);
}

void CControlBar::OnNcPaint()
{
    EraseNonClient();
}

void CControlBar::DoPaint(CDC*) {}

void CControlBar::OnPaint()
{
    // CPaintDC validates the window even when DoPaint draws nothing; without it WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    DoPaint(&dc);
}

LRESULT CControlBar::OnEraseBkgnd(WPARAM wParam, LPARAM)
{
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    // Tells Windows that the background is done.
    return TRUE;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on a dockable bar starts dragging it.
    if (m_pDockBar && m_pDockContext)
    {
        // A drag leaves the client area, so the dock context is given screen coordinates.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Both are needed: a bar that is not in a dock bar, or was not made dockable, gets the default
    // handling.
    if (m_pDockBar && m_pDockContext)
    {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

// Notes a wanted change and leaves the window alone until the next layout. Asking for the present
// state cancels an earlier request: on a visible bar FALSE and then TRUE leaves no flag set.
void CControlBar::DelayShow(BOOL bShow)
{
    m_nStateFlags &= ~(delayHide | delayShow);
    const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        m_nStateFlags |= delayShow;
    else if (!bShow && bVisible)
        m_nStateFlags |= delayHide;
}

BOOL CControlBar::IsVisible() const
{
    // Answers for the state to come: a bar waiting to be hidden counts as hidden although its
    // window still shows.
    if (m_nStateFlags & delayHide) return FALSE;
    return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

BOOL CControlBar::IsFloating() const
{
    // A dock bar answers from its own flag, another bar from the dock bar that holds it; a bar in
    // no dock bar is not floating.
    if (IsDockBar()) return static_cast<const CDockBar*>(this)->m_bFloating;
    return m_pDockBar && m_pDockBar->m_bFloating;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    // A second call changes the dock style but keeps the context. The owner is fixed to the
    // present parent unless one was set, so it stays the same if the bar later gets another
    // parent.
    if (!m_pDockContext) m_pDockContext = new CDockContext(this);
    if (!m_hWndOwner) SetOwner(GetParent());
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite) return m_pDockSite;
    return GetParentFrame();
}

// Returns the window style as it will be once the pending change is through, so the layout can
// reserve or give up the room in the same pass.
DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout)
{
    DWORD dwStyle = GetStyle();
    const UINT pending = m_nStateFlags & (delayHide | delayShow);
    if (!pending) return dwStyle;
    // A query lays nothing out, so the change waits for the real layout.
    if (!lpLayout || !lpLayout->hDWP)
        return (m_nStateFlags & delayShow) ? (dwStyle | WS_VISIBLE) : (dwStyle & ~WS_VISIBLE);
    ApplyDelayShow(&lpLayout->hDWP);
    // The change may be queued and not yet done, and its flags are already cleared, so the answer
    // comes from the saved bits and not from GetStyle.
    return (pending & delayShow) ? (dwStyle | WS_VISIBLE) : (dwStyle & ~WS_VISIBLE);
}

void CControlBar::ApplyDelayShow(HDWP* phDWP)
{
    const UINT pending = m_nStateFlags & (delayHide | delayShow);
    // Without a window the flags stay set, so the request is kept for later.
    if (!pending || !m_hWnd) return;
    m_nStateFlags &= ~(delayHide | delayShow);
    const UINT swp = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                     ((pending & delayShow) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // Within a layout the change joins the batch. DeferWindowPos may return a different handle,
    // which has to replace the old one; outside a layout the change takes place at once.
    if (phDWP && *phDWP)
        *phDWP = ::DeferWindowPos(*phDWP, m_hWnd, nullptr, 0, 0, 0, 0, swp);
    else
        SetWindowPos(nullptr, 0, 0, 0, 0, swp);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD dwStyle = RecalcDelayShow(lpLayout);
    // A hidden bar, or one aligned to no side, takes no room and leaves the free rectangle
    // untouched.
    if (!(dwStyle & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;

    CRect rect(lpLayout->rect);
    const CSize sizeAvail = rect.Size();
    DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
        dwMode |= LM_HORZ | LM_MRUWIDTH;
    else if (m_dwStyle & CBRS_ORIENT_HORZ)
        dwMode |= LM_HORZ | LM_HORZDOCK;
    else
        dwMode |= LM_VERTDOCK;
    CSize size = CalcDynamicLayout(-1, dwMode);
    // This is where a stretched size meets the real room: 32767 x 26 in a free area of 800 x 600
    // becomes 800 x 26.
    size.cx = std::min(size.cx, sizeAvail.cx);
    size.cy = std::min(size.cy, sizeAvail.cy);

    if (m_dwStyle & CBRS_ORIENT_HORZ)
    {
        // Horizontal bars stack, so their heights add up while the widest one sets the total
        // width; vertical bars do it the other way round.
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        // The free rectangle shrinks on the side the bar takes. With 0 to 600 free and a height of
        // 26, a top bar gets 0 to 26 and a bottom bar 574 to 600.
        if (m_dwStyle & CBRS_ALIGN_TOP)
            lpLayout->rect.top += size.cy;
        else
        {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    }
    else
    {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT)
            lpLayout->rect.left += size.cx;
        else
        {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without hDWP this is a query: the totals and the free rectangle are updated as in a real
    // layout, but no window moves.
    if (lpLayout->hDWP) AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden bar, or a bar in a hidden dock bar, keeps its state.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    if (m_pDockBar && !(m_pDockBar->GetStyle() & WS_VISIBLE)) return 0;
    CWnd* pOwner = GetOwner();
    // An owner that is a frame is the target for the commands; otherwise it is the frame above the
    // bar.
    CFrameWnd* pTarget =
        pOwner && pOwner->IsFrameWnd() ? reinterpret_cast<CFrameWnd*>(pOwner) : GetParentFrame();
    if (pTarget) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

// CDialogBar

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    HRSRC hRes = ::FindResource(AfxGetResourceHandle(), lpszTemplateName, RT_DIALOG);
    const void* pData =
        hRes ? ::LockResource(::LoadResource(AfxGetResourceHandle(), hRes)) : nullptr;
    AfxDialogTemplate tmpl;
    // A missing or unreadable template ends here, before a window exists. The resource's size is
    // passed along with the data as the limit for reading.
    if (!pData ||
        !AfxReadDialogTemplate(pData, tmpl, ::SizeofResource(AfxGetResourceHandle(), hRes)))
        return FALSE;
    // Set before the window is made, as OnCreate reads m_dwStyle, and this class's PreCreateWindow
    // does not pick the bits out of cs.style.
    m_dwStyle = nStyle & CBRS_ALL;
    // The bar is a child dialog of the frame with the bar's id, visible as
    // the caller asks, without a caption or frame of its own.
    tmpl.style = (tmpl.style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE |
                                 DS_MODALFRAME)) |
                 WS_CHILD | DS_CONTROL | (nStyle & WS_VISIBLE);
    if (!AfxCreateDialogWindow(tmpl, pParentWnd->GetSafeHwnd(), this)) return FALSE;
    CRect rc;
    GetWindowRect(&rc);
    // The new window's size in pixels is kept, because CalcFixedLayout returns it however the
    // window is stretched later.
    m_sizeDefault = rc.Size();
    SetDlgCtrlID(static_cast<int>(nID));
    if (!AfxInitDialogWindow(m_hWnd, 0, (nStyle & WS_VISIBLE) != 0)) return FALSE;
    // An owner set earlier is kept; otherwise messages from the controls go to the parent given
    // here.
    if (!m_hWndOwner) SetOwner(pParentWnd);
    return TRUE;
}

BOOL CDialogBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // The dialog's own style bits share the low word with the bar styles:
    // they stay as the template has them.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Unstretched, the bar has its template size in both directions. Stretched, it keeps its
    // thickness: 300 x 40 becomes 32767 x 40 when horizontal, and OnSizeParent cuts the length.
    if (!bStretch) return m_sizeDefault;
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Runs the command update for the dialog's controls with the frame as target; the flag from
    // the idle message says whether controls without a handler are disabled.
    UpdateDialogControls(reinterpret_cast<CCmdTarget*>(pTarget), bDisableIfNoHndler);
}
