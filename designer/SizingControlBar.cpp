// CSizingControlBar: row fitting, edge drags and the non-client frame of a
// resizable docking bar; and its docking drag.
#include "designer/SizingControlBar.h"

#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MiniFrameWnd.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cstdint>

namespace
{

// A dock bar's list holds bars and, for bars that float elsewhere, small
// placeholder ids; only pointers above the id range are bars.
CControlBar* RealBar(const CDockBar* pDock, int nPos)
{
    CControlBar* pBar = pDock->GetDockedControlBar(nPos);
    // The null entries that separate rows fail this test as well, so callers get nullptr for both
    // a separator and a placeholder.
    return reinterpret_cast<std::uintptr_t>(pBar) > 0xFFFF ? pBar : nullptr;
}

// The length of a bar that is not a sizing bar: its window's extent along the row.
int WindowLength(CControlBar* pBar, BOOL bHorz)
{
    CRect rc;
    pBar->GetWindowRect(&rc);
    return bHorz ? rc.Width() : rc.Height();
}

// True for an edge that faces a neighbour in the same row: left or right in a horizontal row, top
// or bottom in a vertical one. The other two edges change the depth of the row.
BOOL IsSideEdge(UINT nHit, BOOL bHorzRow)
{
    return bHorzRow ? (nHit == HTLEFT || nHit == HTRIGHT) : (nHit == HTTOP || nHit == HTBOTTOM);
}

} // namespace

// CSizingControlBar

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CSizingControlBar, CControlBar)
ON_WM_CREATE()
ON_WM_SETTINGCHANGE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CSizingControlBar::CSizingControlBar() = default;

BOOL CSizingControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL,
                               UINT nID, DWORD dwStyle)
{
    // One default serves all three layouts until a drag or a row fit changes one of them. The
    // unnamed BOOL has no effect.
    m_sizeHorz = m_sizeVert = m_sizeFloat = sizeDefault;
    return Create(lpszWindowName, pParentWnd, nID, dwStyle);
}

BOOL CSizingControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
    // The CBRS_ bits stay in m_dwStyle and are masked out here, because the same bit values mean
    // something else as window styles.
    const DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN;
    // The window starts empty; its real size comes from the layout functions below.
    return CWnd::Create(lpszClass, lpszWindowName, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CSizingControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    // A repeated call changes the allowed sides but keeps the existing dock context and owner.
    if (!m_pDockContext) m_pDockContext = new CSizingDockContext(this);
    if (!m_hWndOwner) SetOwner(GetParent());
}

void CSizingControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

BOOL CSizingControlBar::IsDocked() const
{
    // False both for a bar without a dock bar and for one whose dock bar belongs to a floating
    // frame.
    return m_pDockBar && !m_pDockBar->m_bFloating;
}

BOOL CSizingControlBar::IsHorzDocked() const
{
    // Relies on m_nDockSide, which OnWindowPosChanging refreshes from the parent's control id, so
    // the answer is up to date once the bar has been positioned in its new parent. A floating bar
    // gives false.
    return m_nDockSide == AFX_IDW_DOCKBAR_TOP || m_nDockSide == AFX_IDW_DOCKBAR_BOTTOM;
}

int CSizingControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &m_bFullDrag, 0);
    return 0;
}

void CSizingControlBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CControlBar::OnSettingChange(uFlags, lpszSection);
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &m_bFullDrag, 0);
}

void CSizingControlBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // The edges depend on the bar's place in its row: lay the frame out
    // again at every move.
    lpwndpos->flags |= SWP_FRAMECHANGED;
    CControlBar::OnWindowPosChanging(lpwndpos);
    // A dock bar's control id names its side of the frame, so the parent's id can be compared with
    // the AFX_IDW_DOCKBAR_ values.
    if (CWnd* pParent = GetParent()) m_nDockSide = pParent->GetDlgCtrlID();
    // A docked bar being shown asks FitRow to leave its length alone and take the difference from
    // its neighbours first.
    if (!IsFloating() && (lpwndpos->flags & SWP_SHOWWINDOW)) m_bKeepLength = TRUE;
}

void CSizingControlBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (!(m_dwEdgeStyle & kSizingFillChild)) return;
    // GW_CHILD gives the topmost child, so with several children just that one is stretched over
    // the client area.
    if (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD)) ::MoveWindow(hChild, 0, 0, cx, cy, TRUE);
}

void CSizingControlBar::OnPaint()
{
    // The child covers the client area; the frame is drawn by OnNcPaint.
    CPaintDC dc(this);
}

// Swallowing WM_CLOSE matters: the default handling would destroy the window while the dock bar
// and the frame still refer to it.
void CSizingControlBar::OnClose() {}

// Rows

void CSizingControlBar::GetRowRange(int& nFirst, int& nLast) const
{
    // The empty range 0..-1 stands for "no row", so callers can loop from nFirst to nLast without
    // a test of their own.
    nFirst = 0;
    nLast = -1;
    if (!m_pDockBar) return;
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    const int nThis = m_pDockBar->FindBar(const_cast<CSizingControlBar*>(this));
    if (nThis < 0) return;
    nFirst = nThis;
    // Null entries separate the rows. With the list {0, A, B, 0, C, 0} and this bar being B, the
    // range becomes 1..2. Placeholders of bars that float are not null, so they count as part of
    // the row.
    while (nFirst > 0 && arr[nFirst - 1])
        --nFirst;
    nLast = nThis;
    while (nLast + 1 < static_cast<int>(arr.GetSize()) && arr[nLast + 1])
        ++nLast;
}

// Collects the visible sizing bars of this bar's row in list order. *pnThis is an index into the
// returned vector, not into the dock bar's list, and stays -1 when this bar is hidden or in no
// row.
std::vector<CSizingControlBar*> CSizingControlBar::GetRowSizingBars(int* pnThis) const
{
    std::vector<CSizingControlBar*> bars;
    if (pnThis) *pnThis = -1;
    int nFirst = 0, nLast = -1;
    GetRowRange(nFirst, nLast);
    for (int i = nFirst; i <= nLast; ++i)
    {
        CControlBar* pBar = RealBar(m_pDockBar, i);
        if (!pBar || !pBar->IsVisible()) continue;
        auto* pSizing = dynamic_cast<CSizingControlBar*>(pBar);
        if (!pSizing) continue;
        if (pSizing == this && pnThis) *pnThis = static_cast<int>(bars.size());
        bars.push_back(pSizing);
    }
    return bars;
}

CSize CSizingControlBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK))
    {
        // The dock bar asks for the docked size: fit the row when it asks
        // for the fixed layout.
        if (nLength == -1) m_bRowFitPending = TRUE;
        // The pending flag has to be set before this call, since CalcFixedLayout is where it is
        // used and cleared.
        return CControlBar::CalcDynamicLayout(nLength, dwMode);
    }
    // In the remaining modes nLength is a proposed extent of the floating bar: its height with
    // LM_LENGTHY, otherwise its width. LM_MRUWIDTH and LM_COMMIT return the size already stored.
    if (!(dwMode & (LM_MRUWIDTH | LM_COMMIT)))
    {
        if (dwMode & LM_LENGTHY)
            m_sizeFloat.cy = nLength;
        else
            m_sizeFloat.cx = nLength;
    }
    m_sizeFloat.cx = std::max(m_sizeFloat.cx, m_sizeMinFloat.cx);
    m_sizeFloat.cy = std::max(m_sizeFloat.cy, m_sizeMinFloat.cy);
    return m_sizeFloat;
}

CSize CSizingControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A stretched bar takes all the room along the row. This returns before the row is fitted, so
    // a pending fit stays pending.
    if (bStretch) return bHorz ? CSize(32767, m_sizeHorz.cy) : CSize(m_sizeVert.cx, 32767);

    if (m_pDockBar)
    {
        // Shows and hides waiting in the row happen now, so the row is fitted
        // to the bars that will be seen.
        int nFirst = 0, nLast = -1;
        GetRowRange(nFirst, nLast);
        // A null handle is passed on for a floating dock bar, and then there is no batch to finish
        // below.
        HDWP hDWP = m_pDockBar->m_bFloating ? nullptr : ::BeginDeferWindowPos(nLast - nFirst + 1);
        for (int i = nFirst; i <= nLast; ++i)
            if (CControlBar* pBar = RealBar(m_pDockBar, i)) pBar->ApplyDelayShow(&hDWP);
        if (hDWP) ::EndDeferWindowPos(hDWP);

        CRect rcLayout = m_pDockBar->m_rectLayout;
        // Before the dock bar has a layout rectangle, the frame's client area stands in for the
        // available room.
        if (rcLayout.IsRectEmpty())
            if (CFrameWnd* pFrame = GetDockingFrame()) pFrame->GetClientRect(&rcLayout);
        // Neighbours overlap by 2 pixels, and a horizontal row begins at -2 and ends 2 pixels past
        // the dock bar. For a width of 800 nTotal is 802, which two bars of 403 fill exactly:
        // -2..401 and 399..802.
        const int nTotal = bHorz ? rcLayout.Width() + 2 : rcLayout.Height() - 2;
        if (IsVisible() && IsDocked() && m_bRowFitPending)
        {
            const auto bars = GetRowSizingBars();
            // The first visible sizing bar fits the row on behalf of the others, so the work is
            // done once per row. When FitRow returns FALSE the row has just been split and there
            // is nothing to align yet.
            if (!bars.empty() && bars.front() == this && FitRow(nTotal, bHorz)) AlignRowBars();
        }
        m_bRowFitPending = FALSE;
    }

    // The minimum is applied to the returned size alone; the stored size is left as it is.
    if (bHorz)
        return CSize(std::max(m_sizeHorz.cx, m_sizeMinHorz.cx),
                     std::max(m_sizeHorz.cy, m_sizeMinHorz.cy));
    return CSize(std::max(m_sizeVert.cx, m_sizeMinVert.cx),
                 std::max(m_sizeVert.cy, m_sizeMinVert.cy));
}

// Makes the lengths of the row's visible bars add up to nTotal and gives its sizing bars one
// common depth. Bars that cannot fit even at their minimum are split off by inserting a null into
// the dock bar's list. Returns FALSE when that moved this bar to a later row, whose lengths are
// then still unfitted.
BOOL CSizingControlBar::FitRow(int nTotal, BOOL bHorz)
{
    CPtrArray& arr = m_pDockBar->m_arrBars;
    int nFirst = 0, nLast = -1;
    GetRowRange(nFirst, nLast);
    const int nThis = m_pDockBar->FindBar(this);

    // Each bar adds its minimum less the 2 pixel overlap, and the initial 2 makes up for the first
    // bar, which overlaps nothing: two bars with a minimum of 40 need 2 + 38 + 38 = 78 pixels.
    int nMinTotal = 2;
    int nActual = 0, nAvail = nTotal, nMaxDepth = 0;
    std::vector<CSizingControlBar*> bars;
    for (int i = nFirst; i <= nLast; ++i)
    {
        CControlBar* pBar = RealBar(m_pDockBar, i);
        if (!pBar || !pBar->IsVisible()) continue;
        auto* pSizing = dynamic_cast<CSizingControlBar*>(pBar);
        // A bar of another kind cannot be resized here, so its present length is also its minimum.
        const int nMinLength = pSizing ? pSizing->MinLength(bHorz) : WindowLength(pBar, bHorz);
        nMinTotal += nMinLength - 2;
        if (nMinTotal > nTotal)
        {
            if (i < nThis)
            {
                // The bars up to i fill the row: this bar starts a new one.
                arr.InsertAt(i + 1, static_cast<void*>(nullptr));
                return FALSE;
            }
            if (i > nThis)
            {
                // Bar i and those after it go to a row of their own.
                arr.InsertAt(i, static_cast<void*>(nullptr));
                break;
            }
            // This bar is itself the one that does not fit. Splitting before it would not help a
            // bar that is too long alone, so it gets its minimum length and the row is left
            // unbalanced.
            Length(bHorz) = nMinLength;
            return TRUE;
        }
        if (pSizing)
        {
            nActual += pSizing->Length(bHorz) - 2;
            nMaxDepth = std::max(nMaxDepth, pSizing->Depth(bHorz));
            bars.push_back(pSizing);
        }
        else
            nAvail -= WindowLength(pBar, bHorz) - 2;
    }

    // Positive when there is room to hand out, negative when the bars are too long. Two bars of
    // 300 in a total of 802 give 802 - 2 * 298 = 206, so each grows by 103 to 403.
    int nDelta = nAvail - nActual;
    // The caller is the first sizing bar of the row, so a single entry is this bar and it takes
    // the whole difference at once.
    if (bars.size() == 1)
    {
        if (nDelta != 0)
        {
            m_bKeepLength = FALSE;
            Length(bHorz) += nDelta;
        }
        return TRUE;
    }

    for (CSizingControlBar* pBar : bars)
        pBar->Depth(bHorz) = nMaxDepth;
    // Spread the difference a pixel at a time over the bars that may change,
    // so they keep their proportions; bars just shown keep their length
    // while others can take it.
    bool bStuck = false;
    // Each pass moves one pixel per eligible bar, so the bars change by equal amounts: a
    // difference of 5 over two bars becomes 3 and 2. A bar at its minimum drops out of shrinking
    // while the others go on.
    while (nDelta != 0)
    {
        bool bChanged = false;
        for (CSizingControlBar* pBar : bars)
        {
            if (pBar->m_bKeepLength) continue;
            if (nDelta < 0 && pBar->Length(bHorz) <= pBar->MinLength(bHorz)) continue;
            const int nStep = nDelta > 0 ? 1 : -1;
            pBar->Length(bHorz) += nStep;
            nDelta -= nStep;
            bChanged = true;
            if (nDelta == 0) break;
        }
        // A pass that moves nothing first releases the bars that were keeping their length, so the
        // next pass may change them too. The flags are also cleared once the difference is used
        // up, so they last for one fit.
        if (!bChanged || nDelta == 0)
        {
            for (CSizingControlBar* pBar : bars)
                pBar->m_bKeepLength = FALSE;
            // Two passes in a row that move nothing: no bar can give more.
            if (!bChanged && bStuck) break;
            bStuck = !bChanged;
        }
    }
    return TRUE;
}

// Places the row's visible bars one after another, each starting on the last 2 pixels of the one
// before. It works from the stored sizes, so FitRow must have set them first.
void CSizingControlBar::AlignRowBars()
{
    if (!m_pDockBar) return;
    const BOOL bHorz = IsHorzDocked();
    int nFirst = 0, nLast = -1;
    GetRowRange(nFirst, nLast);
    CRect rcDock;
    m_pDockBar->GetWindowRect(&rcDock);
    int nPos = bHorz ? -2 : 0;
    bool bMoved = false;
    for (int i = nFirst; i <= nLast; ++i)
    {
        CControlBar* pBar = RealBar(m_pDockBar, i);
        if (!pBar || !pBar->IsVisible()) continue;
        CRect rc;
        pBar->GetWindowRect(&rc);
        rc.OffsetRect(-rcDock.left, -rcDock.top);
        // The window of a sizing bar may still have its old size at this point, so the stored size
        // is used. Other bars keep their window size.
        if (auto* pSizing = dynamic_cast<CSizingControlBar*>(pBar))
            rc = CRect(rc.TopLeft(), bHorz ? pSizing->m_sizeHorz : pSizing->m_sizeVert);
        if ((bHorz ? rc.left : rc.top) != nPos)
        {
            if (bHorz)
            {
                rc.OffsetRect(nPos - rc.left, 0);
                if (m_nDockSide == AFX_IDW_DOCKBAR_TOP) rc.OffsetRect(0, -2);
            }
            else
                rc.OffsetRect(0, nPos - rc.top - 2);
            pBar->MoveWindow(&rc);
            bMoved = true;
        }
        nPos += (bHorz ? rc.Width() : rc.Height()) - 2;
    }
    // This runs inside a layout pass, so another layout is requested for later instead of being
    // started here.
    if (bMoved)
        if (CFrameWnd* pFrame = GetDockingFrame()) pFrame->DelayRecalcLayout();
}

// Non-client area

void CSizingControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // The edge bits are rebuilt from the bar's present place in its row; other style bits are
    // kept. CalcClientArea adds the outer edge afterwards, so clearing must come first.
    m_dwEdgeStyle &= ~kSizingEdgeAny;
    if (IsDocked())
    {
        int nThis = -1;
        const auto bars = GetRowSizingBars(&nThis);
        const BOOL bHorz = IsHorzDocked();
        // An edge along the row can be dragged only where another visible sizing bar lies on that
        // side to exchange length with.
        if (nThis > 0) m_dwEdgeStyle |= bHorz ? kSizingEdgeLeft : kSizingEdgeTop;
        if (nThis >= 0 && nThis < static_cast<int>(bars.size()) - 1)
            m_dwEdgeStyle |= bHorz ? kSizingEdgeRight : kSizingEdgeBottom;
    }
    CRect rc(lpncsp->rgrc[0]);
    CalcClientArea(rc, m_nDockSide);
    lpncsp->rgrc[0] = rc;
}

void CSizingControlBar::CalcClientArea(CRect& rect, int nDockSide)
{
    // A floating bar loses 3 pixels on each side and 5 at the top. Docked, the next line brings
    // all four sides to 5, so a 200 x 100 window keeps a client area of 190 x 90.
    rect.DeflateRect(3, 5, 3, 3);
    if (!IsFloating()) rect.DeflateRect(2, 0, 2, 2);
    // The edge that faces the middle of the frame changes the depth, so a bar docked at the top is
    // dragged by its bottom edge. A floating bar gets no such edge.
    switch (nDockSide)
    {
    case AFX_IDW_DOCKBAR_TOP:
        m_dwEdgeStyle |= kSizingEdgeBottom;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        m_dwEdgeStyle |= kSizingEdgeRight;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        m_dwEdgeStyle |= kSizingEdgeLeft;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        m_dwEdgeStyle |= kSizingEdgeTop;
        break;
    default:
        break;
    }
}

// Returns the strip, in screen coordinates, that can be grabbed for the edge. It is empty for an
// edge that is not enabled and for any corner code.
CRect CSizingControlBar::GetEdgeRect(UINT nHitTest) const
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const BOOL bHorzRow = IsHorzDocked();
    const int w = m_nEdgeWidth;
    CRect rc;
    switch (nHitTest)
    {
    case HTLEFT:
        if (!(m_dwEdgeStyle & kSizingEdgeLeft)) return CRect();
        rc = CRect(rcWnd.left, rcWnd.top, rcWnd.left + w, rcWnd.bottom);
        // Edges between neighbours are shortened by the strip width at both ends, so near a corner
        // the depth edge wins and the strips do not overlap.
        if (bHorzRow) rc.DeflateRect(0, w);
        break;
    case HTRIGHT:
        if (!(m_dwEdgeStyle & kSizingEdgeRight)) return CRect();
        rc = CRect(rcWnd.right - w, rcWnd.top, rcWnd.right, rcWnd.bottom);
        if (bHorzRow) rc.DeflateRect(0, w);
        break;
    case HTTOP:
        if (!(m_dwEdgeStyle & kSizingEdgeTop)) return CRect();
        rc = CRect(rcWnd.left, rcWnd.top, rcWnd.right, rcWnd.top + w);
        if (!bHorzRow) rc.DeflateRect(w, 0);
        break;
    case HTBOTTOM:
        if (!(m_dwEdgeStyle & kSizingEdgeBottom)) return CRect();
        rc = CRect(rcWnd.left, rcWnd.bottom - w, rcWnd.right, rcWnd.bottom);
        if (!bHorzRow) rc.DeflateRect(w, 0);
        break;
    default:
        return CRect();
    }
    return rc;
}

LRESULT CSizingControlBar::OnNcHitTest(CPoint point)
{
    if (!IsDocked()) return HTCLIENT;
    for (UINT nHit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM})
    {
        const CRect rc = GetEdgeRect(nHit);
        // Returning an edge code also makes the default cursor handling show the matching sizing
        // arrow.
        if (!rc.IsRectEmpty() && rc.PtInRect(point)) return nHit;
    }
    return HTCLIENT;
}

void CSizingControlBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // A window DC has its origin at the window's top left corner. The client rectangle must be
    // shifted before rcWnd is moved to zero, as it needs the old screen position.
    rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);

    // Drawn off-screen first, so the frame never flickers through its layers.
    CDC mdc;
    mdc.CreateCompatibleDC(&dc);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&dc, rcWnd.Width(), rcWnd.Height());
    CBitmap* pOld = mdc.SelectObject(&bm);
    CRect rcDraw = rcWnd;
    DrawBorders(&mdc, rcDraw);
    ::FillRect(mdc.m_hDC, &rcDraw, ::GetSysColorBrush(COLOR_BTNFACE));
    DrawGrip(&mdc, rcClient);

    // Without the clip the copy would paint over the child window.
    dc.ExcludeClipRect(&rcClient);
    dc.BitBlt(0, 0, rcWnd.Width(), rcWnd.Height(), &mdc, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, and bm is destroyed before mdc.
    mdc.SelectObject(pOld);
}

void CSizingControlBar::DrawGrip(CDC*, const CRect&) {}

void CSizingControlBar::RedrawNonClient()
{
    // A wParam of 1 means the whole frame needs painting. The message is sent, so the frame is
    // drawn before this returns.
    if (m_hWnd) SendMessage(WM_NCPAINT, 1);
}

// Edge drags

void CSizingControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT && IsDocked() && !m_bDragging)
    {
        BeginEdgeDrag(nHitTest, point);
        return;
    }
    CControlBar::OnNcLButtonDown(nHitTest, point);
}

BOOL CSizingControlBar::IsSideDrag() const
{
    return IsSideEdge(static_cast<UINT>(m_nDragEdge), IsHorzDocked());
}

// Starts an edge drag and works out once how far the edge may travel. The positions, limits and
// offset are screen coordinates along the drag axis and stay fixed until the drag ends, except
// m_nDragPos, which follows the mouse.
void CSizingControlBar::BeginEdgeDrag(UINT nHitTest, CPoint ptScreen)
{
    SetCapture();
    // The drag line is drawn over the frame: the bar must be painted first.
    if (!m_bFullDrag)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_nDragEdge = static_cast<int>(nHitTest);
    m_bDragging = TRUE;
    const bool bAxisX = nHitTest == HTLEFT || nHitTest == HTRIGHT;
    m_nDragPos = bAxisX ? ptScreen.x : ptScreen.y;
    const CRect rcEdge = GetEdgeRect(nHitTest);
    // The distance from the strip's centre to the press point keeps the line from jumping under
    // the mouse. With a strip of 400..406 pressed at 405, the centre is 403 and the offset 2.
    m_nDragOffset =
        m_nDragPos - (bAxisX ? (rcEdge.left + rcEdge.right) / 2 : (rcEdge.top + rcEdge.bottom) / 2);
    m_nDragMin = m_nDragMax = m_nDragPos;

    const BOOL bHorzRow = IsHorzDocked();
    int nThis = -1;
    const auto bars = GetRowSizingBars(&nThis);
    if (IsSideDrag())
    {
        // The border between the bars before n and the bars from n on.
        const int n = nThis + ((nHitTest == HTRIGHT || nHitTest == HTBOTTOM) ? 1 : 0);
        // The border can move back as far as the bars before it can shrink, and forward as far as
        // those after it can. With spare lengths of 20, 50 and 30 and the right edge of the middle
        // bar dragged, the range is 70 back and 30 forward.
        for (int k = 0; k < static_cast<int>(bars.size()); ++k)
        {
            const int nSpare = bars[k]->Length(bHorzRow) - bars[k]->MinLength(bHorzRow);
            if (k < n)
                m_nDragMin -= nSpare;
            else
                m_nDragMax += nSpare;
        }
    }
    else
    {
        // The whole row shares one depth, so the largest minimum in the row decides how far it can
        // shrink.
        int nMinDepth = MinDepth(bHorzRow);
        for (CSizingControlBar* pBar : bars)
            nMinDepth = std::max(nMinDepth, pBar->MinDepth(bHorzRow));
        const int nSpare = Depth(bHorzRow) - nMinDepth;
        int nAvail = 0;
        if (CFrameWnd* pFrame = GetDockingFrame())
        {
            CRect rcFree;
            pFrame->GetClientRectLeft(&rcFree);
            nAvail = (bHorzRow ? rcFree.Height() : rcFree.Width()) - 2;
        }
        // Moving a left or top edge to smaller coordinates makes the bar deeper, so growth counts
        // towards the minimum here and towards the maximum for the other two edges.
        if (nHitTest == HTLEFT || nHitTest == HTTOP)
        {
            m_nDragMin -= nAvail;
            m_nDragMax += nSpare;
        }
        else
        {
            m_nDragMin -= nSpare;
            m_nDragMax += nAvail;
        }
    }
    InvertDragLine();
}

void CSizingControlBar::DragEdgeTo(CPoint ptScreen)
{
    const bool bAxisX = m_nDragEdge == HTLEFT || m_nDragEdge == HTRIGHT;
    // std::clamp needs a lower bound no greater than the upper one; the inner max ensures this
    // when there is no room to move.
    const int nPos =
        std::clamp(bAxisX ? static_cast<int>(ptScreen.x) : static_cast<int>(ptScreen.y), m_nDragMin,
                   std::max(m_nDragMin, m_nDragMax));
    const int nDelta = nPos - m_nDragPos;
    if (nDelta == 0) return;
    // The line is drawn by inversion, so it must be erased at its old place before m_nDragPos or
    // any size changes.
    InvertDragLine();
    m_nDragPos = nPos;

    const BOOL bHorzRow = IsHorzDocked();
    CSize size = bHorzRow ? m_sizeHorz : m_sizeVert;
    switch (m_nDragEdge)
    {
    case HTLEFT:
        size.cx -= nDelta;
        break;
    case HTRIGHT:
        size.cx += nDelta;
        break;
    case HTTOP:
        size.cy -= nDelta;
        break;
    case HTBOTTOM:
        size.cy += nDelta;
        break;
    default:
        break;
    }

    int nThis = -1;
    const auto bars = GetRowSizingBars(&nThis);
    if (!IsSideDrag())
    {
        const int nDepth = bHorzRow ? size.cy : size.cx;
        // Every sizing bar of the row gets the new depth, otherwise the row would end up uneven.
        for (CSizingControlBar* pBar : bars)
            pBar->Depth(bHorzRow) = nDepth;
    }
    else if (nThis >= 0)
    {
        const bool bLeading = m_nDragEdge == HTLEFT || m_nDragEdge == HTTOP;
        // g is the bar that grows. Moving this bar's leading edge forward enlarges the bar before
        // it, moving its trailing edge back enlarges the one after it, and in the other two cases
        // this bar itself grows.
        int g = nThis;
        if (bLeading && nDelta > 0) g = nThis - 1;
        if (!bLeading && nDelta < 0) g = nThis + 1;
        if (g >= 0 && g < static_cast<int>(bars.size()))
        {
            int nLeft = std::abs(nDelta);
            bars[g]->Length(bHorzRow) += nLeft;
            // The same length comes from the bars across the border, nearest first.
            const bool bBackward = bLeading != (g != nThis);
            // What g gains is taken from the bars on the other side of the border, so the row's
            // total stays the same. If the right edge of bar 1 moves 40 back and bar 1 can spare
            // 25, bar 2 gains 40, bar 1 gives 25 and bar 0 gives 15. The limits set in
            // BeginEdgeDrag ensure that enough can be found.
            for (int k = bBackward ? g - 1 : g + 1;
                 nLeft > 0 && k >= 0 && k < static_cast<int>(bars.size()); k += bBackward ? -1 : 1)
            {
                const int nTake = std::min(
                    nLeft, std::max(0, bars[k]->Length(bHorzRow) - bars[k]->MinLength(bHorzRow)));
                bars[k]->Length(bHorzRow) -= nTake;
                nLeft -= nTake;
            }
        }
    }

    InvertDragLine();
    // With full-window dragging the frame is laid out at each step; otherwise only the line moves
    // and the layout waits for EndEdgeDrag.
    if (m_bFullDrag)
        if (CFrameWnd* pFrame = GetDockingFrame()) pFrame->RecalcLayout();
}

void CSizingControlBar::EndEdgeDrag()
{
    // The line must be erased while m_bDragging is still set, because InvertDragLine does nothing
    // without it.
    InvertDragLine();
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged would otherwise end the drag a second time.
    m_bDragging = FALSE;
    if (CWnd::GetCapture() == this) ::ReleaseCapture();
    if (CFrameWnd* pFrame = GetDockingFrame()) pFrame->DelayRecalcLayout();
}

// Draws the drag line, or erases it when called again with the same state, since inverting twice
// restores the pixels. Calls must therefore stay in pairs around each change of position.
void CSizingControlBar::InvertDragLine()
{
    if (m_bFullDrag || !m_bDragging) return;
    CFrameWnd* pFrame = GetDockingFrame();
    if (!pFrame) return;
    const UINT nEdge = static_cast<UINT>(m_nDragEdge);
    const bool bAxisX = nEdge == HTLEFT || nEdge == HTRIGHT;
    CRect rc = GetEdgeRect(nEdge);
    const int nCentre = bAxisX ? (rc.left + rc.right) / 2 : (rc.top + rc.bottom) / 2;
    if (!IsSideDrag() && m_pDockBar)
    {
        // A depth line runs the whole length of the dock bar.
        CRect rcDock;
        m_pDockBar->GetWindowRect(&rcDock);
        if (bAxisX)
        {
            rc.top = rcDock.top + 1;
            rc.bottom = rcDock.bottom - 1;
        }
        else
        {
            rc.left = rcDock.left + 1;
            rc.right = rcDock.right - 1;
        }
    }
    // Moves the strip from the edge's present place to the dragged one. With an offset of 2 and
    // the mouse at 450 the centre should be 448, so a strip centred on 403 shifts by 45.
    const int nShift = m_nDragPos - m_nDragOffset - nCentre;
    rc.OffsetRect(bAxisX ? nShift : 0, bAxisX ? 0 : nShift);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    rc.OffsetRect(-rcFrame.left, -rcFrame.top);

    pFrame->LockWindowUpdate();
    {
        CWindowDC dc(pFrame);
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, AfxGetHalftoneBrush());
        dc.PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
        ::SelectObject(dc.m_hDC, hOld);
    }
    pFrame->UnlockWindowUpdate();
}

void CSizingControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        // The drag works in screen coordinates, because the client origin may move as the bar is
        // resized.
        ClientToScreen(&point);
        DragEdgeTo(point);
        return;
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CSizingControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        EndEdgeDrag();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CSizingControlBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        // The right button ends the drag as the left one does; the sizes reached so far are kept,
        // not restored.
        EndEdgeDrag();
        return;
    }
    CControlBar::OnRButtonDown(nFlags, point);
}

void CSizingControlBar::OnCaptureChanged(CWnd* pWnd)
{
    // Another window has taken the capture, so no button-up would arrive to finish the drag.
    if (m_bDragging && pWnd != this) EndEdgeDrag();
    CControlBar::OnCaptureChanged(pWnd);
}

LRESULT CSizingControlBar::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The default handling stores the text in the bar's own window first; its result is what the
    // sender gets back.
    const LRESULT lResult = Default();
    // A floating bar's frame shows the bar's text as its caption.
    if (IsFloating())
        if (auto* pMini = dynamic_cast<CMiniDockFrameWnd*>(GetParentFrame()))
        {
            pMini->m_wndDockBar.SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
            pMini->RecalcLayout();
        }
    (void)wParam;
    return lResult;
}
