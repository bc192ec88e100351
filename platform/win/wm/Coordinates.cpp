// Rectangles, mapping and hit-finding.
#include "platform/win/wm/Coordinates.h"

#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

namespace
{

// Tells where windows lie and which one lies under a point, working from the window records. The
// conversions add or subtract the screen position of a client area's corner, which is (0, 0) for
// the desktop and for a handle without a record. The search from the screen goes down the tree of
// children and asks windows by WM_NCHITTEST, so it runs window procedures; the search among one
// parent's children compares rectangles and styles and sends nothing.
POINT ClientOrigin(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || hWnd == winsys::DesktopHandle()) return POINT{0, 0};
    RECT rc = winsys::ScreenClientRect(*rec);
    return POINT{rc.left, rc.top};
}

struct Found
{
    HWND hwnd = nullptr;
    bool parentTakes = false; // the point is over a disabled child
    int hit = HTNOWHERE;
};

Found Search(const winsys::WindowRecord& parent, POINT pt)
{
    // A copy, because the window procedures called by WM_NCHITTEST may create, destroy or reorder
    // children during the loop.
    const std::vector<HWND> kids = parent.children;
    for (HWND h : kids)
    {
        winsys::WindowRecord* c = winsys::Lookup(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT wr = winsys::ScreenWindowRect(*c);
        if (!PtInRect(&wr, pt)) continue;
        // A disabled child ends the search, so siblings after it are not tried. The caller one
        // level up then reports its own window with HTCLIENT, without sending it WM_NCHITTEST.
        if ((c->style & WS_DISABLED) && (c->style & WS_CHILD)) return Found{nullptr, true};
        RECT cr = winsys::ScreenClientRect(*c);
        if (PtInRect(&cr, pt) && !(c->style & WS_DISABLED))
        {
            Found inner = Search(*c, pt);
            if (inner.hwnd) return inner;
            if (inner.parentTakes) return Found{h, false, HTCLIENT};
        }
        // The inner search may have sent messages that destroyed this window, so the handle is
        // checked again before it gets one itself.
        if (!(c = winsys::Lookup(h))) continue;
        const int hit = static_cast<int>(
            static_cast<LONG>(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))));
        if (hit == HTTRANSPARENT) continue;
        return Found{h, false, hit};
    }
    return Found{};
}

} // namespace

namespace winsys
{

HWND WindowAtPoint(POINT screen, int* hit)
{
    Found f = Search(*Lookup(DesktopHandle()), screen);
    if (hit) *hit = f.hit;
    return f.hwnd;
}

} // namespace winsys

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !lpRect) return FALSE;
    *lpRect = hWnd == winsys::DesktopHandle() ? rec->window : winsys::ScreenWindowRect(*rec);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !lpRect) return FALSE;
    *lpRect =
        RECT{0, 0, rec->client.right - rec->client.left, rec->client.bottom - rec->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint || !IsWindow(hWnd)) return FALSE;
    POINT o = ClientOrigin(hWnd);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    if (!lpPoint || !IsWindow(hWnd)) return FALSE;
    POINT o = ClientOrigin(hWnd);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    POINT from = ClientOrigin(hWndFrom);
    POINT to = ClientOrigin(hWndTo);
    // With origins (100, 50) and (30, 20) the offset is (70, 30), and the point (5, 5) becomes
    // (75, 35).
    const int dx = from.x - to.x;
    const int dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i)
    {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

HWND WindowFromPoint(POINT Point)
{
    return winsys::WindowAtPoint(Point, nullptr);
}

HWND ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT flags)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWndParent);
    if (!rec) return nullptr;
    RECT client{0, 0, rec->client.right - rec->client.left, rec->client.bottom - rec->client.top};
    if (!PtInRect(&client, pt)) return nullptr;
    for (HWND h : rec->children)
    {
        winsys::WindowRecord* c = winsys::Lookup(h);
        // A child's rectangle is held in its parent's client coordinates, so pt is compared
        // without conversion. The first child that passes the filters wins.
        if (!c || !PtInRect(&c->window, pt)) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        return h;
    }
    return hWndParent;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}
