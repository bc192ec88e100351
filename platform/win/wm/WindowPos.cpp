// SetWindowPos and the calls built on it.
#include "platform/win/wm/WindowPos.h"

#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <algorithm>
#include <vector>

namespace
{

bool IsTopMostWindow(HWND h)
{
    // A handle that no longer resolves to a record counts as not topmost, so a stale entry in a
    // child list ends the topmost run in Restack.
    winsys::WindowRecord* rec = winsys::Lookup(h);
    return rec && (rec->exStyle & WS_EX_TOPMOST);
}

// Moves the window in its parent's z-order; true when its place changed.
bool Restack(winsys::WindowRecord& rec, HWND after)
{
    // The z-order is the order of the parent's children vector, front first. A window whose parent
    // does not resolve has no list to be placed in and counts as unmoved.
    winsys::WindowRecord* parent = winsys::Lookup(rec.parent);
    if (!parent) return false;
    auto& kids = parent->children;
    const std::vector<HWND> before = kids;
    // The window leaves the list before a position is computed, so its own entry can neither stop
    // the topmost scan nor be found as the window to go behind.
    std::erase(kids, rec.hwnd);
    const bool topLevel = winsys::IsTopLevel(rec);
    // The style bit is settled before the insertion below reads it. HWND_TOPMOST sets it for
    // top-level windows alone; a child given HWND_TOPMOST keeps its style and is placed by it.
    if (after == HWND_TOPMOST && topLevel)
        rec.exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM)
        rec.exStyle &= ~WS_EX_TOPMOST;

    // Finds the end of the leading run of topmost windows, the highest place a normal window may
    // take. It must be evaluated after the erase, since the iterator points into the changed list.
    auto belowTopMost = [&]
    {
        auto pos = kids.begin();
        while (pos != kids.end() && IsTopMostWindow(*pos))
            ++pos;
        return pos;
    };
    // With children T, A, B, where T alone is topmost, HWND_TOP for B gives T, B, A: the normal
    // window stops below T. A topmost window goes to the very front instead.
    if (after == HWND_TOP || after == HWND_TOPMOST)
        kids.insert((rec.exStyle & WS_EX_TOPMOST) ? kids.begin() : belowTopMost(), rec.hwnd);
    else if (after == HWND_NOTOPMOST)
        kids.insert(belowTopMost(), rec.hwnd);
    else if (after == HWND_BOTTOM)
        kids.push_back(rec.hwnd);
    else
    {
        // Any other value is a sibling to go directly behind. When it is not in this parent's
        // list, the window lands at the top of the normal ones.
        auto pos = std::find(kids.begin(), kids.end(), after);
        if (pos == kids.end())
            kids.insert(belowTopMost(), rec.hwnd);
        else
            kids.insert(std::next(pos), rec.hwnd);
    }
    return kids != before;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

// Remembers the rectangle to restore to. A window already minimised or maximised is skipped,
// because its current rectangle is not the normal one: maximising and then minimising still keeps
// the first rectangle.
void SaveNormal(winsys::WindowRecord& rec)
{
    if (!(rec.style & (WS_MINIMIZE | WS_MAXIMIZE))) rec.normal = rec.window;
}

} // namespace

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || hWnd == winsys::DesktopHandle()) return FALSE;
    // A show or hide request that matches the current style is dropped here, so further down
    // either flag means that the style bit really flips.
    if (rec->style & WS_VISIBLE)
        uFlags &= ~SWP_SHOWWINDOW;
    else
        uFlags &= ~SWP_HIDEWINDOW;

    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    // Ignored coordinates are replaced by the current ones, so the message handler and all the
    // comparisons below work with a complete rectangle.
    if (uFlags & SWP_NOMOVE)
    {
        wp.x = rec->window.left;
        wp.y = rec->window.top;
    }
    if (uFlags & SWP_NOSIZE)
    {
        wp.cx = rec->window.right - rec->window.left;
        wp.cy = rec->window.bottom - rec->window.top;
    }
    if (!(uFlags & SWP_NOSENDCHANGING))
    {
        // The handler may edit wp in place, which is why the code reads wp.flags and the wp fields
        // from here on, not the parameters. It may also destroy the window, so the record is
        // looked up again before use.
        SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(rec = winsys::Lookup(hWnd))) return FALSE;
    }
    // Done after the handler has had its say, so a negative size from either source becomes zero:
    // a cx of -5 gives a window with right equal to left.
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);

    // The old state is copied before anything changes; redrawing, the host's change bits and the
    // client flags are all worked out by comparing against these copies.
    const RECT oldWindow = rec->window;
    const RECT oldClient = rec->client;
    const bool wasVisible = IsWindowVisible(hWnd) != FALSE;
    const RECT newWindow{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    const bool geometryChanged = !SameRect(newWindow, oldWindow);

    RECT newClient = oldClient;
    if (geometryChanged || (wp.flags & SWP_FRAMECHANGED))
    {
        // On the way in the three rectangles are the new window, the old window and the old client
        // area; on return the first one holds the new client area. The record already carries the
        // new window rectangle while the message runs, so a handler that asks for it sees the new
        // place.
        NCCALCSIZE_PARAMS params{{newWindow, oldWindow, oldClient}, &wp};
        rec->window = newWindow;
        SendMessage(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!(rec = winsys::Lookup(hWnd))) return FALSE;
        newClient = params.rgrc[0];
    }
    // Written again after the message, so a nested call made by its handler does not leave another
    // rectangle behind.
    rec->window = newWindow;
    rec->client = newClient;

    // With SWP_NOZORDER the short circuit keeps Restack from running at all, so neither the order
    // nor the topmost bit changes.
    const bool restacked = !(wp.flags & SWP_NOZORDER) && Restack(*rec, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) rec->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW)
    {
        rec->style &= ~WS_VISIBLE;
        // Runs once the style bit is cleared, so the input code meets a window that is already
        // hidden. The record is looked up afresh afterwards, as the window may be gone.
        winsys::InputWindowHidden(hWnd);
        if (!(rec = winsys::Lookup(hWnd))) return FALSE;
    }
    const bool nowVisible = IsWindowVisible(hWnd) != FALSE;
    const bool shownOrHidden = wasVisible != nowVisible;
    const bool topLevel = winsys::IsTopLevel(*rec);

    if (!(wp.flags & SWP_NOREDRAW) && (wasVisible || nowVisible))
    {
        if (topLevel)
        {
            // A top-level window is its own surface: only its size or its
            // appearing makes it repaint.
            const bool resized =
                (newWindow.right - newWindow.left != oldWindow.right - oldWindow.left) ||
                (newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top);
            if (nowVisible && (resized || shownOrHidden || (wp.flags & SWP_FRAMECHANGED)))
                winsys::InvalidateWindowArea(
                    hWnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        else if (geometryChanged || shownOrHidden || restacked)
        {
            // A child's old and new places are both repainted through the parent. Moving from
            // 0..10 to 5..15 across invalidates 0..15, which covers the strip laid bare and the
            // new place. A mere restack adds the same rectangle twice, which is still one area.
            Region area;
            if (wasVisible) area.Union(oldWindow);
            if (nowVisible) area.Union(newWindow);
            winsys::InvalidateParentArea(rec->parent, area);
        }
        else if ((wp.flags & SWP_FRAMECHANGED) && nowVisible)
        {
            // Only the frame changed here, so nothing of the parent or the siblings was uncovered
            // and the window alone is invalidated.
            winsys::InvalidateWindowArea(hWnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    }

    if (topLevel)
    {
        // The changes are gathered into one set of bits, so the host hears of a move with a resize
        // in a single call, and of nothing when no bit is set.
        UINT what = 0;
        if (newWindow.left != oldWindow.left || newWindow.top != oldWindow.top)
            what |= HostChangeMoved;
        if (newWindow.right - newWindow.left != oldWindow.right - oldWindow.left ||
            newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top)
            what |= HostChangeSized;
        if (shownOrHidden) what |= nowVisible ? HostChangeShown : HostChangeHidden;
        if (restacked) what |= HostChangeZOrder;
        if (what)
            if (IWindowHost* host = GetWindowHost()) host->TopLevelChanged(hWnd, what);
    }

    if (!(wp.flags & SWP_NOACTIVATE) && topLevel && nowVisible &&
        !(rec->exStyle & WS_EX_NOACTIVATE))
        winsys::ActivateWindow(hWnd, WA_ACTIVE);
    // Activation can run handlers that destroy the window. The new position had been applied by
    // then, so the result is still TRUE.
    if (!(rec = winsys::Lookup(hWnd))) return TRUE;

    // The client rectangles are compared, not the window ones, because a frame change can alter
    // the client area while the window stays where it is. The added bits tell the receiver of
    // WM_WINDOWPOSCHANGED which part stayed the same.
    if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
        newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
        wp.flags |= winsys::kSwpNoClientSize;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        wp.flags |= winsys::kSwpNoClientMove;
    SendMessage(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not passed, so a visible top-level window is also activated unless its style
// forbids it; a child is only restacked.
BOOL BringWindowToTop(HWND hWnd)
{
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A batch of pending moves with at most one entry per window. BeginDeferWindowPos allocates it and
// EndDeferWindowPos deletes it, after which the handle must not be used.
struct HDWP__
{
    std::vector<WINDOWPOS> moves;
};

HDWP BeginDeferWindowPos(int nNumWindows)
{
    // The count only reserves space; more windows than announced can be added.
    if (nNumWindows < 0) return nullptr;
    auto* info = new HDWP__;
    info->moves.reserve(static_cast<size_t>(nNumWindows));
    return info;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                    UINT uFlags)
{
    // A handle that is no window is left out and the batch goes on unchanged. A null batch is
    // handed back as null.
    if (!hWinPosInfo || !IsWindow(hWnd)) return hWinPosInfo;
    for (WINDOWPOS& wp : hWinPosInfo->moves)
    {
        if (wp.hwnd != hWnd) continue;
        // A repeated window updates its existing entry and keeps its place in the order. For
        // example, a move with SWP_NOSIZE followed by a resize with SWP_NOMOVE leaves one entry
        // with both values and neither flag.
        if (!(uFlags & SWP_NOMOVE))
        {
            wp.x = x;
            wp.y = y;
            wp.flags &= ~SWP_NOMOVE;
        }
        if (!(uFlags & SWP_NOSIZE))
        {
            wp.cx = cx;
            wp.cy = cy;
            wp.flags &= ~SWP_NOSIZE;
        }
        if (!(uFlags & SWP_NOZORDER))
        {
            wp.hwndInsertAfter = hWndInsertAfter;
            wp.flags &= ~SWP_NOZORDER;
        }
        // The remaining flags add up: SWP_NOREDRAW or SWP_NOACTIVATE given in one call stays set
        // for the merged entry.
        wp.flags |= uFlags & ~(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return hWinPosInfo;
    }
    hWinPosInfo->moves.push_back(WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    if (!hWinPosInfo) return FALSE;
    // The list is taken out and the batch freed first, so the handlers that run during the moves
    // cannot affect the loop.
    std::vector<WINDOWPOS> moves = std::move(hWinPosInfo->moves);
    delete hWinPosInfo;
    BOOL ok = TRUE;
    // A failed move, such as one for a window destroyed meanwhile, does not stop the others; it
    // only turns the result to FALSE.
    for (const WINDOWPOS& wp : moves)
        if (!SetWindowPos(wp.hwnd, wp.hwndInsertAfter, wp.x, wp.y, wp.cx, wp.cy, wp.flags))
            ok = FALSE;
    return ok;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || hWnd == winsys::DesktopHandle()) return FALSE;
    const BOOL wasVisible = (rec->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool child = (rec->style & WS_CHILD) != 0;

    if (nCmdShow == SW_HIDE)
    {
        if (!wasVisible) return FALSE;
        SendMessage(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    }

    // The switch picks a target rectangle, the wanted state bits and whether to activate; the
    // single SetWindowPos at the end applies them. A command with no case of its own keeps state
    // and place, since the move and size flags stay off.
    bool activate = !child;
    UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
    RECT target = rec->window;
    UINT stateBits = rec->style & (WS_MINIMIZE | WS_MAXIMIZE);
    switch (nCmdShow)
    {
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        activate = false;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        activate = false;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        // Must come before the style changes, as SaveNormal decides by the current state bits.
        SaveNormal(*rec);
        stateBits = WS_MINIMIZE;
        // The minimised window keeps the top-left corner of its normal rectangle: a normal left
        // edge of 50 gives 50 to 210 across.
        target = RECT{rec->normal.left, rec->normal.top, rec->normal.left + 160,
                      rec->normal.top + GetSystemMetrics(SM_CYMIN)};
        break;
    case SW_SHOWMAXIMIZED:
    {
        SaveNormal(*rec);
        stateBits = WS_MAXIMIZE;
        winsys::WindowRecord* parent = winsys::Lookup(rec->parent);
        target = parent ? RECT{0, 0, parent->client.right - parent->client.left,
                               parent->client.bottom - parent->client.top}
                        : rec->window;
        break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        if (stateBits)
        {
            stateBits = 0;
            target = rec->normal;
        }
        break;
    default:
        break;
    }
    if (!wasVisible)
    {
        SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(rec = winsys::Lookup(hWnd))) return wasVisible;
    }
    // Compared with the style as it is after WM_SHOWWINDOW, whose handler may have changed it. The
    // style is set before SetWindowPos so that the messages sent there see the new state, and
    // SWP_FRAMECHANGED has the client area computed again even if the rectangle stays equal.
    if (stateBits != (rec->style & (WS_MINIMIZE | WS_MAXIMIZE)))
    {
        rec->style = (rec->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | stateBits;
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        flags |= SWP_FRAMECHANGED;
    }
    else if (stateBits == WS_MAXIMIZE && nCmdShow == SW_SHOWMAXIMIZED &&
             !::EqualRect(&target, &rec->window))
    {
        // Maximised again after its parent changed size: it fills the parent
        // as it is now.
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    }
    if (!activate) flags |= SWP_NOACTIVATE;
    // Children and windows shown without activation keep their z-order; HWND_TOP below is then
    // ignored.
    if (child || !activate) flags |= SWP_NOZORDER;
    SetWindowPos(hWnd, HWND_TOP, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, flags);
    return wasVisible;
}

BOOL IsIconic(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    return rec && (rec->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL CloseWindow(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || (rec->style & WS_CHILD)) return FALSE;
    ShowWindow(hWnd, SW_MINIMIZE);
    return TRUE;
}

BOOL IsZoomed(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    return rec && (rec->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !lpwndpl) return FALSE;
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = 0;
    if (rec->style & WS_MINIMIZE)
        lpwndpl->showCmd = SW_SHOWMINIMIZED;
    else if (rec->style & WS_MAXIMIZE)
        lpwndpl->showCmd = SW_SHOWMAXIMIZED;
    else
        lpwndpl->showCmd = (rec->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    // The saved rectangle counts only while the window is minimised or maximised; otherwise the
    // current one is the normal one.
    lpwndpl->rcNormalPosition =
        (rec->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? rec->normal : rec->window;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !lpwndpl) return FALSE;
    const RECT& rc = lpwndpl->rcNormalPosition;
    // Stored first, so a minimised or maximised window is not moved now but takes this rectangle
    // when ShowWindow restores it.
    rec->normal = rc;
    if (!(rec->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}
