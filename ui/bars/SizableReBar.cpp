/*
 * Wraps an inner rebar in a control bar and adds a strip along one edge that the user drags to
 * resize it. The strip lies outside the client area: OnNcCalcSize reserves it, OnNcHitTest reports
 * it as a sizing border, and the button press that follows starts a drag which OnMouseMove feeds
 * to the rebar. New sizes reach the screen through a delayed layout of the parent frame, which
 * calls back into CalcFixedLayout. AddBar gives each band its child's control id, and the context
 * menu uses that id to show or hide bands. Notifications of the inner rebar are turned into
 * messages for the band's child and then passed to the parent.
 */
#include "ui/bars/SizableReBar.h"

#include "common/app/WinAppEx.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Cursor.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSizableReBar, CControlBar)

BEGIN_MESSAGE_MAP(CSizableReBar, CControlBar)
ON_WM_CREATE()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_NCHITTEST()
ON_WM_CAPTURECHANGED()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_NCLBUTTONDOWN()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace
{

// Whether the window's class or one of its bases has the name: the bars
// that get a chevron live above this library.
bool IsKindOfName(CWnd* pWnd, const char* pszClass)
{
    // The walk goes from the window's own class up through its bases, so a class derived from a
    // named one matches too.
    for (const CRuntimeClass* p = pWnd->GetRuntimeClass(); p; p = p->m_pBaseClass)
        if (std::strcmp(p->m_lpszClassName, pszClass) == 0) return true;
    return false;
}

} // namespace

BOOL CSizableReBar::Create(CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    // The CBRS bits are stored before the window exists because OnCreate and GetSizingEdge, which
    // run during creation, read them from m_dwStyle. They are masked out of the style passed to
    // CWnd::Create.
    m_dwStyle = dwStyle & CBRS_ALL;
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           ::GetSysColorBrush(COLOR_BTNFACE));
    return CWnd::Create(pszClass, nullptr,
                        (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | WS_CLIPCHILDREN,
                        CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CSizableReBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    const DWORD dwStyle = m_dwStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                          WS_BORDER | CBRS_BORDER_ANY | CBRS_BORDER_3D;
    if (!m_wndReBar.Create(this, RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_DBLCLKTOGGLE, dwStyle,
                           AFX_IDW_INNERREBAR))
        return -1;
    // Commands and notifications of the bands go where this bar's go; the
    // rebar's own notifications still come here, to its parent.
    CWnd* pOwner = GetOwner();
    m_wndReBar.SetOwner(pOwner ? pOwner : GetParent());
    return 0;
}

BOOL CSizableReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pBitmap, DWORD dwStyle,
                           LPCTSTR pszName, BOOL bCannotHide)
{
    if (!pBar || !m_wndReBar.AddBar(pBar, pszText, pBitmap, dwStyle)) return FALSE;
    CReBarCtrl& ctrl = m_wndReBar.GetReBarCtrl();
    const UINT nBands = ctrl.GetBandCount();
    // The new band is found by its child window, since its index is needed to set the id and
    // background.
    for (UINT i = 0; i < nBands; ++i)
    {
        REBARBANDINFO rbbi{};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_CHILD | RBBIM_STYLE;
        if (!ctrl.GetBandInfo(i, &rbbi) || rbbi.hwndChild != pBar->m_hWnd) continue;

        BandRecord record{};
        record.nID = static_cast<UINT>(pBar->GetDlgCtrlID());
        // The record starts zeroed and the copy stops one character short of the buffer, so a long
        // name is cut but still terminated.
        if (pszName) std::strncpy(record.szName, pszName, sizeof(record.szName) - 1);
        record.bCannotHide = bCannotHide;
        m_records.push_back(record);

        REBARBANDINFO set{};
        set.cbSize = sizeof(set);
        set.fMask = RBBIM_BACKGROUND | RBBIM_ID;
        set.hbmBack = m_hbmBandBack;
        // Band indexes change when the user drags bands around, so later lookups go through this
        // id and IDToIndex. Two bars with the same control id could not be told apart.
        set.wID = record.nID;
        if (IsKindOfName(pBar, "CMenuBar") || IsKindOfName(pBar, "CToolBarEx") ||
            IsKindOfName(pBar, "CToolBarEx24"))
        {
            // SetBandInfo replaces the whole style, so the chevron bit is added to the style just
            // read; for other bars the style is left out of the mask.
            set.fMask |= RBBIM_STYLE;
            set.fStyle = rbbi.fStyle | RBBS_USECHEVRON;
        }
        ctrl.SetBandInfo(i, &set);
        return TRUE;
    }
    return FALSE;
}

void CSizableReBar::SetContextMenuFlags(BOOL bBandList, BOOL bChildItems)
{
    m_bBandList = bBandList != FALSE;
    m_bChildItems = bChildItems != FALSE;
}

int CSizableReBar::GetSizingEdge() const
{
    // The edge that can be dragged is the one facing away from the docked side: a bar at the top
    // is sized by its bottom. The values are hit-test codes, so OnNcHitTest can return them
    // directly, and 0 means no sizing edge.
    if (m_dwStyle & CBRS_ALIGN_LEFT) return HTRIGHT;
    if (m_dwStyle & CBRS_ALIGN_TOP) return HTBOTTOM;
    if (m_dwStyle & CBRS_ALIGN_RIGHT) return HTLEFT;
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) return HTTOP;
    return 0;
}

CRect CSizableReBar::SizingStrip(const CRect& rc) const
{
    // The rectangle returned is in the coordinates of rc; OnNcHitTest passes screen coordinates.
    switch (GetSizingEdge())
    {
    case HTLEFT:
        return CRect(rc.left, rc.top, rc.left + m_cxBorder, rc.bottom);
    case HTRIGHT:
        return CRect(rc.right - m_cxBorder, rc.top, rc.right, rc.bottom);
    case HTTOP:
        return CRect(rc.left, rc.top, rc.right, rc.top + m_cyBorder);
    case HTBOTTOM:
        return CRect(rc.left, rc.bottom - m_cyBorder, rc.right, rc.bottom);
    default:
        return CRect(0, 0, 0, 0);
    }
}

CSize CSizableReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    m_nSizingEdge = GetSizingEdge();
    m_size = m_wndReBar.CalcFixedLayout(bStretch, bHorz);
    // The strip is added only to a size above 0, so a rebar that needs no room does not leave a
    // bare strip behind. OnNcCalcSize takes the same amount off again, which gives the rebar the
    // size it asked for.
    if ((m_nSizingEdge == HTLEFT || m_nSizingEdge == HTRIGHT) && m_size.cx > 0)
        m_size.cx += m_cxBorder;
    if ((m_nSizingEdge == HTTOP || m_nSizingEdge == HTBOTTOM) && m_size.cy > 0)
        m_size.cy += m_cyBorder;
    return m_size;
}

CSize CSizableReBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CSizableReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

BOOL CSizableReBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // Only the inner rebar's own notifications are handled here; others take the normal route.
    if (!pNMHDR || !m_wndReBar.m_hWnd || pNMHDR->hwndFrom != m_wndReBar.m_hWnd ||
        pNMHDR->idFrom != AFX_IDW_INNERREBAR)
        return CControlBar::OnNotify(wParam, lParam, pResult);

    // The rebar's own handlers first: a height change lays the frame out again.
    LRESULT lReflected = 0;
    CWnd::ReflectLastMsg(m_wndReBar.m_hWnd, &lReflected);

    CReBarCtrl& ctrl = m_wndReBar.GetReBarCtrl();
    auto BandChild = [&ctrl](UINT uBand) -> HWND
    {
        REBARBANDINFO rbbi{};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_CHILD;
        return ctrl.GetBandInfo(uBand, &rbbi) ? rbbi.hwndChild : nullptr;
    };
    if (pNMHDR->code == RBN_CHEVRONPUSHED)
    {
        auto* pChevron = reinterpret_cast<NMREBARCHEVRON*>(pNMHDR);
        if (HWND hChild = BandChild(pChevron->uBand))
        {
            // The rebar gives the chevron rectangle in its own client coordinates, while the child
            // receives it in screen coordinates. It is a local, so the child must not keep the
            // pointer after the message returns.
            CRect rc(pChevron->rc);
            m_wndReBar.ClientToScreen(&rc);
            ::SendMessage(hChild, WM_REBAR_CHEVRONPUSHED, reinterpret_cast<WPARAM>(&rc),
                          pChevron->lParamNM);
        }
    }
    else if (pNMHDR->code == RBN_CHILDSIZE)
    {
        auto* pSize = reinterpret_cast<NMREBARCHILDSIZE*>(pNMHDR);
        // Both rectangles are passed by address within the rebar's own structure, so a child that
        // changes rcChild changes the placement the rebar goes on to use.
        if (HWND hChild = BandChild(pSize->uBand))
            ::SendMessage(hChild, WM_REBAR_CHILDSIZE, reinterpret_cast<WPARAM>(&pSize->rcBand),
                          reinterpret_cast<LPARAM>(&pSize->rcChild));
    }
    LRESULT lResult = 0;
    // The parent sees the notification after the child has handled it, and its answer is the one
    // returned to the rebar; the result of the reflection is not used.
    if (HWND hParent = ::GetParent(m_hWnd))
        lResult = ::SendMessage(hParent, WM_NOTIFY, AFX_IDW_INNERREBAR, lParam);
    if (pResult) *pResult = lResult;
    return TRUE;
}

void CSizableReBar::OnNcPaint()
{
    EraseNonClient();
}

void CSizableReBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    CRect rc(lpncsp->rgrc[0]);
    switch (GetSizingEdge())
    {
    case HTLEFT:
        rc.left += m_cxBorder;
        break;
    case HTRIGHT:
        rc.right -= m_cxBorder;
        break;
    case HTTOP:
        rc.top += m_cyBorder;
        break;
    case HTBOTTOM:
        rc.bottom -= m_cyBorder;
        break;
    default:
        break;
    }
    // A bar laid out with no height would otherwise get an inverted client area: with top and
    // bottom both 0 and a strip of 4, the bottom becomes -4 and is set back to 0.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    lpncsp->rgrc[0] = rc;
}

LRESULT CSizableReBar::OnNcHitTest(CPoint point)
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    const int nEdge = GetSizingEdge();
    // Reporting a border code makes Windows show the sizing cursor and send the button press as
    // WM_NCLBUTTONDOWN with that code. The rest of the window counts as client area.
    if (nEdge && SizingStrip(rcWindow).PtInRect(point)) return nEdge;
    return HTCLIENT;
}

void CSizableReBar::DelayFrameLayout()
{
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        // The layout is only marked as due here. The message is posted, not sent, so the frame
        // handles it after the current mouse message has returned.
        pFrame->DelayRecalcLayout(TRUE);
        pFrame->PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
}

void CSizableReBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // The codes from HTLEFT to HTBOTTOMRIGHT are the sizing borders; a press elsewhere, or during
    // a drag, gets default handling.
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT && !m_bTracking)
    {
        SetCapture();
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        m_nSizingEdge = static_cast<int>(nHitTest);
        m_sizeTrack = CSize(m_size.cx - m_cxBorder, m_size.cy - m_cyBorder);
        // This point is in screen coordinates, as non-client messages deliver it; OnMouseMove
        // converts its client point to match. Client coordinates would shift under the mouse when
        // the bar itself moves.
        m_ptTrack = point;
        m_bTracking = TRUE;
        return;
    }
    Default();
}

void CSizableReBar::OnMouseMove(UINT, CPoint point)
{
    if (m_bTracking)
    {
        ClientToScreen(&point);
        const int dx = point.x - m_ptTrack.x;
        const int dy = point.y - m_ptTrack.y;
        CSize size = m_sizeTrack;
        // Dragging away from the docked side enlarges the bar. From 300 x 40, moving the bottom
        // edge 10 down gives a height of 50; for a top edge, moving 10 up makes dy -10 and also
        // gives 50.
        switch (m_nSizingEdge)
        {
        case HTLEFT:
            size.cx -= dx;
            break;
        case HTRIGHT:
            size.cx += dx;
            break;
        case HTTOP:
            size.cy -= dy;
            break;
        case HTBOTTOM:
            size.cy += dy;
            break;
        default:
            break;
        }
        if (size != m_sizeTrack)
        {
            // The tracked size follows the mouse even when the rebar keeps its present rows. Small
            // steps therefore add up until SizeToRect finds another arrangement and reports a
            // change, and only then is a layout requested.
            m_ptTrack = point;
            m_sizeTrack = size;
            CRect rc(0, 0, size.cx, size.cy);
            if (m_wndReBar.GetReBarCtrl().SizeToRect(rc)) DelayFrameLayout();
        }
    }
    Default();
}

void CSizableReBar::OnLButtonUp(UINT, CPoint)
{
    if (m_bTracking)
    {
        // The flag is cleared before the capture is released, because ReleaseCapture sends
        // WM_CAPTURECHANGED and OnCaptureChanged would otherwise end the same drag a second time.
        m_bTracking = FALSE;
        ReleaseCapture();
        DelayFrameLayout();
    }
    Default();
}

void CSizableReBar::OnCaptureChanged(CWnd* pWnd)
{
    // This ends a drag that is cut short without a button release, such as when another window
    // takes the capture.
    if (m_bTracking && (!pWnd || pWnd->m_hWnd != m_hWnd))
    {
        m_bTracking = FALSE;
        ReleaseCapture();
        DelayFrameLayout();
    }
    Default();
}

void CSizableReBar::OnSize(UINT, int cx, int cy)
{
    Default();
    if (m_wndReBar.m_hWnd)
    {
        // The client size already excludes the strip, so the rebar can fill all of it.
        m_wndReBar.MoveWindow(0, 0, cx, cy, FALSE);
        m_wndReBar.Invalidate();
    }
}

void CSizableReBar::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_bBandList && !m_bChildItems) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    CReBarCtrl& ctrl = m_wndReBar.GetReBarCtrl();

    if (m_bBandList)
    {
        for (const BandRecord& record : m_records)
        {
            // Bands added without a name are not offered in the menu.
            if (!record.szName[0]) continue;
            const int nBand = ctrl.IDToIndex(record.nID);
            if (nBand < 0) continue;
            REBARBANDINFO rbbi{};
            rbbi.cbSize = sizeof(rbbi);
            rbbi.fMask = RBBIM_STYLE;
            ctrl.GetBandInfo(static_cast<UINT>(nBand), &rbbi);
            UINT nFlags = MF_STRING;
            if (record.bCannotHide) nFlags |= MF_GRAYED;
            // A check mark means the band is visible; a band that cannot be hidden is listed but
            // greyed.
            if (!(rbbi.fStyle & RBBS_HIDDEN)) nFlags |= MF_CHECKED;
            menu.AppendMenu(nFlags, record.nID, record.szName);
        }
    }

    HWND hChild = nullptr;
    if (m_bChildItems)
    {
        RBHITTESTINFO hit{};
        hit.pt = point;
        m_wndReBar.ScreenToClient(&hit.pt);
        const int nBand = ctrl.HitTest(&hit);
        if (nBand >= 0)
        {
            REBARBANDINFO rbbi{};
            rbbi.cbSize = sizeof(rbbi);
            rbbi.fMask = RBBIM_CHILD;
            if (ctrl.GetBandInfo(static_cast<UINT>(nBand), &rbbi)) hChild = rbbi.hwndChild;
        }
        if (hChild)
        {
            // The child adds its items to this same menu, and the count before the call marks
            // where they begin. With 3 band items and 2 from the child, the separator goes in at
            // position 3; if either group is empty there is none.
            const UINT nBefore = menu.GetMenuItemCount();
            ::SendMessage(hChild, WM_REBAR_CONTEXTMENU, reinterpret_cast<WPARAM>(&menu), 0);
            if (menu.GetMenuItemCount() > nBefore && nBefore > 0)
                menu.InsertMenu(nBefore, MF_BYPOSITION | MF_SEPARATOR);
        }
    }

    if (CWinAppEx* pApp = AfxGetAppEx()) pApp->PrepareMenu(&menu, TRUE);
    // With TPM_RETURNCMD the chosen id comes back as the result instead of being sent as a
    // command; 0 means nothing was chosen.
    const UINT nCmd = static_cast<UINT>(menu.TrackPopupMenu(
        TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, GetParentFrame()));
    if (nCmd != 0)
    {
        // Band ids are tried first, so a child's item must not use the id of a band, or choosing
        // it would toggle that band instead of reaching the child.
        const int nBand = ctrl.IDToIndex(nCmd);
        if (nBand >= 0)
        {
            REBARBANDINFO rbbi{};
            rbbi.cbSize = sizeof(rbbi);
            rbbi.fMask = RBBIM_STYLE;
            ctrl.GetBandInfo(static_cast<UINT>(nBand), &rbbi);
            // The current hidden state is passed as the show flag, which flips it: a hidden band
            // is shown and a visible one hidden.
            ctrl.ShowBand(static_cast<UINT>(nBand), (rbbi.fStyle & RBBS_HIDDEN) != 0);
        }
        else if (hChild)
        {
            ::SendMessage(hChild, WM_COMMAND, nCmd, 0);
        }
    }
    menu.DestroyMenu();
}
