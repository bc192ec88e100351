// CDockBar: rows of docked bars, their layout, and docking and removing.
#include "platform/win/docview/DockBar.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MiniFrameWnd.h"

#include <algorithm>

// Keeps docked bars in one flat list, with null entries as row breaks, and turns that list into
// window positions. DockControlBar and RemoveControlBar only edit the list and the bar's links and
// style; CalcFixedLayout later walks it, sizes the rows and moves the bars in one deferred batch.
// OnSizeParent decides beforehand whether that walk may move windows or only measure. Both the
// drop search and the layout rely on entry 0 being a break and on each row ending with one.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    // The leading break is never removed: the first row starts at entry 1, and the layout works
    // out that row's overlap when it passes this entry.
    m_arrBars.Add(nullptr);
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS_ bits are kept here and stripped from the window style below. DockControlBar reads
    // them back for the orientation and copies the side to each bar it takes.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (m_bFloating) m_dwStyle |= CBRS_FLOATING;
    const DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return CWnd::Create(nullptr, nullptr, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CControlBar* CDockBar::GetDockedControlBar(int nPos) const
{
    return static_cast<CControlBar*>(m_arrBars[nPos]);
}

// The index counts row breaks too, so it can be handed straight to RemoveAt.
int CDockBar::FindBar(CControlBar* pBar) const
{
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (m_arrBars[i] == pBar) return i;
    return -1;
}

// Hidden bars count here, so a floating dock bar whose bars are all hidden is not taken for empty
// in RemoveControlBar.
int CDockBar::GetDockedCount() const
{
    int n = 0;
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (m_arrBars[i]) ++n;
    return n;
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        if (CControlBar* pBar = GetDockedControlBar(i); pBar && pBar->IsVisible()) ++n;
    return n;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    // The bar leaves its old place before a new one is sought, even within this dock bar: removal
    // shifts the entries, and a position found earlier would be stale. If it was alone in its row,
    // that row is gone by the time of the search.
    if (pBar->m_pDockBar && pBar->m_pDockBar != this)
        pBar->m_pDockBar->RemoveControlBar(pBar);
    else if (pBar->m_pDockBar == this)
        RemoveControlBar(pBar);

    const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    int nPos = -1;
    if (lpRect && !m_bFloating)
    {
        // The row the rectangle's leading edge falls in, at the place of
        // its start along the row; past the rows: a new last row.
        CRect rcDrop(*lpRect);
        ScreenToClient(&rcDrop);
        // The middle of the dropped rectangle picks the row. With a row from 0 to 26, a bar 26
        // high dropped at top 10 has its middle at 23 and joins it; dropped at top 20 the middle
        // is 33, which is past it.
        const int across =
            bHorz ? rcDrop.top + rcDrop.Height() / 2 : rcDrop.left + rcDrop.Width() / 2;
        const int along = bHorz ? rcDrop.left : rcDrop.top;
        int rowStart = 1;
        for (int i = 1; i < static_cast<int>(m_arrBars.GetSize()); ++i)
        {
            CControlBar* pOther = GetDockedControlBar(i);
            if (!pOther)
            {
                rowStart = i + 1;
                continue;
            }
            // A hidden bar can't identify a row by its rectangle, but it keeps its entry and still
            // counts in the search along the row below.
            if (!pOther->IsVisible()) continue;
            CRect rc;
            pOther->GetWindowRect(&rc);
            ScreenToClient(&rc);
            const int lo = bHorz ? rc.top : rc.left, hi = bHorz ? rc.bottom : rc.right;
            // The far edge is exclusive, so a middle exactly on the line between two rows belongs
            // to the later one.
            if (across < lo || across >= hi) continue;
            // In this row: before the first bar that starts after the drop.
            nPos = i;
            for (int j = rowStart; j < static_cast<int>(m_arrBars.GetSize()) && m_arrBars[j]; ++j)
            {
                CRect rcj;
                GetDockedControlBar(j)->GetWindowRect(&rcj);
                ScreenToClient(&rcj);
                // Unless a later bar stops the search, the place is after this one. With bars
                // starting at 0 and 100 in entries 1 and 2, a drop at 60 passes the first and
                // stops at the second, so it is inserted at 2, between them.
                nPos = j + 1;
                if ((bHorz ? rcj.left : rcj.top) > along)
                {
                    nPos = j;
                    break;
                }
            }
            break;
        }
    }
    if (nPos < 0)
    {
        // A new row at the end: the list ends with a row break already.
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
    }
    else
        m_arrBars.InsertAt(nPos, pBar);

    if (pBar->GetParent() != this) pBar->SetParent(this);
    pBar->m_pDockBar = this;
    // The bar takes over this dock bar's side and loses any floating flag from its former place;
    // its other style bits stay.
    DWORD dwStyle =
        (pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (m_dwStyle & CBRS_ALIGN_ANY);
    if (m_bFloating) dwStyle |= CBRS_FLOATING;
    pBar->SetBarStyle(dwStyle);
    // A provisional position: the next layout places the bar by its order in the list. Until then,
    // another drop compares itself with this window position.
    if (lpRect && !m_bFloating)
    {
        CRect rc(*lpRect);
        ScreenToClient(&rc);
        pBar->SetWindowPos(nullptr, rc.left, rc.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar)
{
    const int nPos = FindBar(pBar);
    if (nPos < 0) return FALSE;
    // Taking A from [null, A, null, B, null] leaves two breaks at 0 and 1, and the second one
    // goes, giving [null, B, null]. In a row with other bars no two breaks meet, and nothing more
    // is removed.
    m_arrBars.RemoveAt(nPos);
    // Two row breaks in a row: the row is gone.
    if (nPos > 0 && nPos < static_cast<int>(m_arrBars.GetSize()) && !m_arrBars[nPos - 1] &&
        !m_arrBars[nPos])
        m_arrBars.RemoveAt(nPos);
    // Cleared only while it still points here, so a link to another dock bar survives.
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    if (m_bFloating && GetDockedCount() == 0)
        if (CFrameWnd* pFrame = GetParentFrame()) pFrame->DelayRecalcLayout();
    return TRUE;
}

// Measures and, unless this is a query, also places the bars. Rows without a visible bar have no
// depth and take no room.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const CSize sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // With a null handle the walk below computes the same sizes but moves, shows and hides
    // nothing.
    HDWP hDWP =
        m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
    AFX_SIZEPARENTPARAMS layout{};
    layout.hDWP = hDWP;

    // Bars follow each other along a row; a row is as deep as its deepest
    // bar, and rows follow each other across.
    CPoint pt(0, 0);
    CSize sizeMax(0, 0);
    int nDepth = 0;
    int nOverlap = 0; // what the bars of the current row share with their neighbours
    for (int i = 0; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        CControlBar* pBar = GetDockedControlBar(i);
        // Hidden bars add nothing to the row, but one with a pending hide must still join the
        // batch.
        if (pBar && pBar->IsVisible())
        {
            const DWORD dwMode = m_bFloating ? (bHorz ? LM_HORZ | LM_MRUWIDTH : LM_MRUWIDTH)
                                             : (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
            const CSize sizeBar = pBar->CalcDynamicLayout(-1, dwMode);
            const CRect rect(pt, sizeBar);
            if (layout.hDWP)
            {
                // Pending shows and hides of the row's bars come with the move.
                pBar->ApplyDelayShow(&layout.hDWP);
                AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
            }
            if (bHorz)
            {
                // Each bar advances by its width less the shared edge. Two bars 100 wide with an
                // overlap of 2 start at -2 and 96 and leave pt.x at 194; adding the overlap back
                // at the row's end gives 196, the right edge of the last bar.
                pt.x += sizeBar.cx - nOverlap;
                nDepth = std::max<int>(nDepth, sizeBar.cy);
            }
            else
            {
                pt.y += sizeBar.cy - nOverlap;
                nDepth = std::max<int>(nDepth, sizeBar.cx);
            }
        }
        else if (pBar && layout.hDWP && (pBar->m_nStateFlags & delayHide))
            pBar->ApplyDelayShow(&layout.hDWP);
        // Must come before nOverlap is set for the next row, since the length still needs the
        // overlap of the row that ends here.
        if (!pBar && nDepth)
        {
            // The row ends.
            if (bHorz)
            {
                sizeMax.cx = std::max<int>(sizeMax.cx, pt.x + nOverlap);
                pt.x = 0;
                pt.y += nDepth;
            }
            else
            {
                sizeMax.cy = std::max<int>(sizeMax.cy, pt.y + nOverlap);
                pt.y = 0;
                pt.x += nDepth;
            }
            nDepth = 0;
        }
        if (!pBar && !m_bFloating)
        {
            // A row starts: does it share its bars' edges?
            nOverlap = RowOverlaps(i + 1) ? 2 : 0;
            // The first bar of a horizontal row starts outside the strip by the overlap, which
            // hides its leading edge.
            if (bHorz) pt.x = -nOverlap;
        }
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);

    // The last break has already added the last row's depth, so pt holds the sum of all the rows.
    if (bHorz)
        sizeMax.cy = pt.y;
    else
        sizeMax.cx = pt.x;
    if (m_bFloating) return sizeMax;
    // Docked: as long as the frame side, as deep as the rows.
    return bHorz ? CSize(bStretch ? sizeFixed.cx : sizeMax.cx, sizeMax.cy)
                 : CSize(sizeMax.cx, bStretch ? sizeFixed.cy : sizeMax.cy);
}

BOOL CDockBar::RowOverlaps(int nFirst) const
{
    for (int i = nFirst; i < static_cast<int>(m_arrBars.GetSize()); ++i)
    {
        CControlBar* pBar = GetDockedControlBar(i);
        if (!pBar) break;
        if (pBar->IsVisible() && pBar->OverlapsRowNeighbours()) return TRUE;
    }
    return FALSE;
}

// A null hDWP marks a query. The flag holds only while the base handler runs, and the offered
// rectangle is copied first, before that handler can take its share of it.
LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    m_bLayoutQuery = lpLayout->hDWP == nullptr;
    m_rectLayout = lpLayout->rect;
    const LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
    m_bLayoutQuery = FALSE;
    return lResult;
}

void CDockBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    // No borders: the bars draw their own.
}

void CDockBar::OnNcPaint() {}
