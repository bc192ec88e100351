// CWnd: laying out child bars through WM_SIZEPARENT, centring a window,
// and the one window whose updates are locked.
#include "platform/win/framework/Wnd.h"

#include "platform/win/wm/WindowHost.h"

#include <algorithm>

namespace
{

HWND g_hWndLocked = nullptr; // the window LockWindowUpdate holds

} // namespace

BOOL CWnd::LockWindowUpdate()
{
    // One window at a time holds the lock. A holder that has since been destroyed no longer
    // counts, and the holder itself may lock again; locks are not counted, so a single unlock ends
    // them.
    if (g_hWndLocked && ::IsWindow(g_hWndLocked) && g_hWndLocked != m_hWnd) return FALSE;
    g_hWndLocked = m_hWnd;
    SetRedraw(FALSE);
    return TRUE;
}

void CWnd::UnlockWindowUpdate()
{
    // Only the holder can release, so an unlock from another window leaves the lock as it is.
    if (g_hWndLocked != m_hWnd) return;
    // Painting was switched off in the meantime, so after it is switched on again the whole
    // window, its frame and its children are invalidated.
    g_hWndLocked = nullptr;
    SetRedraw(TRUE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Takes lpRect in the parent's client coordinates. With an open batch in lpLayout the move is only
// queued and happens at EndDeferWindowPos; otherwise it takes place at once.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    HWND hWndParent = ::GetParent(hWnd);
    RECT rcOld{};
    ::GetWindowRect(hWnd, &rcOld);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rcOld), 2);
    // The old rectangle was mapped from screen to parent coordinates to make this comparison
    // valid. A window already in place is left alone, which spares it needless size messages and
    // repainting.
    if (::EqualRect(&rcOld, lpRect)) return;
    const int cx = lpRect->right - lpRect->left, cy = lpRect->bottom - lpRect->top;
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    // Deferring may return a different batch handle, so the result must replace the one in
    // lpLayout before the next window is queued.
    if (lpLayout && lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                          cx, cy, flags);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
}

// Passes one layout record from bar to bar through WM_SIZEPARENT; what remains of its rectangle
// then goes to the nIDLeftOver child. In query mode it only reports the result.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag,
                          LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    const UINT nMode = nFlag & ~reposNoPosLeftOver;
    // A query opens no batch, so hDWP stays null. The 8 is just a starting size, which the batch
    // can outgrow.
    if (nMode != reposQuery) layout.hDWP = ::BeginDeferWindowPos(8);

    // Bars take their room in the order they were made: new children go
    // below their siblings, so the oldest is at the top.
    HWND hWndLeftOver = nullptr;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        // This test comes first, so the left-over child is not treated as a bar even if its id
        // lies within the bar range.
        if (nID == nIDLeftOver)
            hWndLeftOver = hChild;
        else if (nID >= nIDFirst && nID <= nIDLast && FromHandlePermanent(hChild))
            ::SendMessage(hChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (nMode == reposQuery)
    {
        if (!lpRectParam) return;
        // With stretching the caller gets the rectangle that remains, without it the total size
        // the bars asked for, placed at 0,0.
        if (bStretch)
            *lpRectParam = layout.rect;
        else
            *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        return;
    }
    if (nIDLeftOver && hWndLeftOver && !(nFlag & reposNoPosLeftOver))
    {
        if (nMode == reposExtra && lpRectParam)
        {
            // Here lpRectParam holds four margins, not a rectangle: 0,30,400,300 with margins of 2
            // becomes 2,32,398,298.
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        // Bars and margins may use up more than there is; the rectangle then shrinks to zero size
        // instead of turning inside out.
        if (layout.rect.right < layout.rect.left) layout.rect.right = layout.rect.left;
        if (layout.rect.bottom < layout.rect.top) layout.rect.bottom = layout.rect.top;
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hOwner = pAlternateOwner ? pAlternateOwner->GetSafeHwnd() : ::GetWindow(m_hWnd, GW_OWNER);
    const SIZE screen = GetScreenSize();
    RECT area{0, 0, screen.cx, screen.cy};
    // A hidden or minimized owner gives no useful place, so the screen area set above stays in
    // force.
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner)) ::GetWindowRect(hOwner, &area);
    RECT rc;
    GetWindowRect(&rc);
    const LONG cx = rc.right - rc.left;
    const LONG cy = rc.bottom - rc.top;
    // The midpoint formula works on edges: an owner from 100 to 500 and a window 200 wide give
    // (100 + 500 - 200) / 2 = 200.
    LONG x = (area.left + area.right - cx) / 2;
    LONG y = (area.top + area.bottom - cy) / 2;
    // The inner maximum keeps the upper bound from falling below 0, which clamp requires. A window
    // wider than the screen therefore starts at 0 and runs off the right side.
    x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screen.cx - cx));
    y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screen.cy - cy));
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
