// ScrollWindow and ScrollWindowEx: moving children with the contents and
// invalidating the scrolled area.
#include "platform/win/wm/ScrollBar.h"

#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <vector>

namespace
{

// Region kinds, as the drawing layer numbers them.
constexpr int kNullRegion = 1;
constexpr int kSimpleRegion = 2;

} // namespace

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return 0;
    RECT area{0, 0, rec->client.right - rec->client.left, rec->client.bottom - rec->client.top};
    if (prcScroll) IntersectRect(&area, &area, prcScroll);
    if (prcClip) IntersectRect(&area, &area, prcClip);

    if ((flags & SW_SCROLLCHILDREN) && (dx || dy))
    {
        const std::vector<HWND> kids = rec->children;
        for (HWND child : kids)
        {
            winsys::WindowRecord* c = winsys::Lookup(child);
            if (!c) continue;
            // A scroll rectangle moves only the children that start in it.
            if (prcScroll && !PtInRect(prcScroll, POINT{c->window.left, c->window.top})) continue;
            SetWindowPos(child, nullptr, c->window.left + dx, c->window.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // Nothing is copied: all of the scrolled area is painted again.
    const bool empty = IsRectEmpty(&area) || (!dx && !dy);
    if (!empty && (flags & SW_INVALIDATE))
        winsys::InvalidateWindowArea(hWnd, &area,
                                     RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0));
    if (prcUpdate) *prcUpdate = empty ? RECT{0, 0, 0, 0} : area;
    if (hrgnUpdate)
        if (Region* r = winsys::RegionOfHandle(hrgnUpdate)) *r = empty ? Region() : Region(area);
    return empty ? kNullRegion : kSimpleRegion;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    const UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != 0;
}
