// Update areas, the paint order of the loop, BeginPaint/EndPaint, and the
// default painter.
#include "platform/win/wm/Paint.h"

#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPainter.h"

#include <atomic>

namespace
{

// Records which parts of each window need drawing and turns them into paint messages. Apply
// changes a window's update region and its frame, erase and internal-paint flags, then carries the
// area down to the children. PaintNow sends the messages at once, while FindWindowToPaint picks
// the next window that has work. BeginPaint takes over the pending state and clears it, so a
// window stays pending until that or a validation happens. Handlers may destroy windows, so
// records are looked up again after a message is sent. DummyPainter serves while no painter is
// set.
class DummyPainter : public IWindowPainter
{
public:
    HDC CreatePaintDC(HWND, const Region&) override { return reinterpret_cast<HDC>(&m_dummy); }
    void ReleasePaintDC(HWND, HDC) override {}
    BOOL FillBackground(HWND, HDC, HBRUSH) override { return TRUE; }
    void DrawNonClient(HWND, const Region&) override {}

private:
    int m_dummy = 0;
};

DummyPainter g_dummyPainter;
IWindowPainter* g_painter = nullptr;
RegionResolver g_resolver = nullptr;

// rec.client is kept in the parent's client coordinates; this is the same size moved to 0,0, the
// space in which update regions are kept.
RECT ClientBox(const winsys::WindowRecord& rec)
{
    return RECT{0, 0, rec.client.right - rec.client.left, rec.client.bottom - rec.client.top};
}

bool IncludesChildren(const winsys::WindowRecord& rec, UINT flags)
{
    // RDW_ALLCHILDREN wins if both child flags are given.
    if (flags & RDW_ALLCHILDREN) return true;
    if (flags & RDW_NOCHILDREN) return false;
    return !(rec.style & WS_CLIPCHILDREN);
}

void TellHost(const winsys::WindowRecord& rec)
{
    IWindowHost* host = GetWindowHost();
    if (!host) return;
    HWND top = GetAncestor(rec.hwnd, GA_ROOT);
    if (top) host->TopLevelNeedsPaint(top);
}

// Applies invalidation or validation to a window, then to its children
// that the area touches. area is in client coordinates; null means all.
void Apply(winsys::WindowRecord& rec, const Region* area, UINT flags, bool root)
{
    const RECT box = ClientBox(rec);
    Region a = area ? *area : Region(box);
    a.Intersect(box);
    if (flags & RDW_INVALIDATE)
    {
        // The host is told only when a window goes from nothing pending to something pending, so
        // repeated invalidations do not call it again.
        const bool hadWork = !rec.update.IsEmpty() || rec.frame || rec.internalPaint;
        rec.update.Union(a);
        if ((flags & RDW_ERASE) && !a.IsEmpty()) rec.erase = true;
        // Only the window the call named takes RDW_FRAME directly; for children the loop below
        // decides by whether the area touches their frame.
        if ((flags & RDW_FRAME) && root) rec.frame = true;
        if (flags & RDW_INTERNALPAINT) rec.internalPaint = true;
        if (!hadWork && (!rec.update.IsEmpty() || rec.frame || rec.internalPaint)) TellHost(rec);
    }
    if (flags & RDW_VALIDATE)
    {
        // An area was cut to the client box above, whereas null clears the entire update region.
        if (area)
            rec.update.Subtract(a);
        else
            rec.update.Clear();
        // Erasing applies to the update region, so the flag must not outlive it.
        if (rec.update.IsEmpty() || (flags & RDW_NOERASE)) rec.erase = false;
        if (flags & RDW_NOFRAME) rec.frame = false;
        if (flags & RDW_NOINTERNALPAINT) rec.internalPaint = false;
    }
    if (!IncludesChildren(rec, flags)) return;
    // The area in this window's client coordinates is the children's
    // parent-client space, where their rectangles are kept.
    const Region whole(box);
    const Region& space = area ? a : whole;
    const std::vector<HWND> kids = rec.children;
    for (HWND h : kids)
    {
        winsys::WindowRecord* c = winsys::Lookup(h);
        if (!c || !(c->style & WS_VISIBLE) || !space.Intersects(c->window)) continue;
        Region childArea(space);
        childArea.Intersect(c->window);
        if ((flags & RDW_INVALIDATE) && !childArea.IsEmpty())
        {
            // The part of the area over the child's window but outside its client area marks its
            // frame. For a child window 10,10,60,60 with client 12,30,58,58, the area 0,0,100,20
            // touches only the frame: moved to the child's coordinates it is -2,-20,48,-10, which
            // the nested Apply cuts to nothing.
            Region nonClient(childArea);
            nonClient.Subtract(c->client);
            if (!nonClient.IsEmpty()) c->frame = true;
        }
        childArea.Offset(-c->client.left, -c->client.top);
        Apply(*c, &childArea, flags & ~RDW_FRAME, false);
    }
}

bool NeedsPaint(const winsys::WindowRecord& rec)
{
    return !rec.update.IsEmpty() || rec.frame || rec.internalPaint;
}

// Walks up through the parents, since a hidden window or one with drawing turned off also stops
// everything below it. An unknown handle gives true, so callers look the window up first.
bool CanPaint(HWND h)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    for (; rec; rec = winsys::Lookup(rec->parent))
        if (!(rec->style & WS_VISIBLE) || rec->redrawOff) return false;
    return true;
}

void SendNcPaint(HWND h)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    if (!rec) return;
    // Cleared before sending, so that a frame invalidated by the handler stays pending. The same
    // order is used for the erase flag in SendErase.
    rec->frame = false;
    SendMessage(h, WM_NCPAINT, 1, 0);
}

void SendErase(HWND h)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    if (!rec || !rec->erase) return;
    rec->erase = false;
    // The drawing is limited to what is both visible and pending. The update region itself is left
    // alone, so WM_PAINT is still due.
    Region clip = GetVisibleRegion(h, VisibleArea::Client);
    clip.Intersect(rec->update);
    IWindowPainter* painter = GetWindowPainter();
    HDC dc = painter->CreatePaintDC(h, clip);
    SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    painter->ReleasePaintDC(h, dc);
}

void PaintNow(HWND h, UINT flags, bool eraseOnly)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    if (!rec || !CanPaint(h)) return;
    if (NeedsPaint(*rec))
    {
        if (rec->frame) SendNcPaint(h);
        // With eraseOnly the update area stays pending and a later WM_PAINT draws it.
        if (eraseOnly)
            SendErase(h);
        else if ((rec = winsys::Lookup(h)) && (!rec->update.IsEmpty() || rec->internalPaint))
            SendMessage(h, WM_PAINT, 0, 0);
    }
    if (!(rec = winsys::Lookup(h)) || !IncludesChildren(*rec, flags)) return;
    // A copy, because handlers may create or destroy children during the loop; a destroyed one
    // fails the lookup in its own call.
    const std::vector<HWND> kids = rec->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        PaintNow(*it, flags, eraseOnly);
}

HWND FindIn(HWND h, HWND filter)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    // A hidden window or one with drawing turned off ends the search for its whole subtree, and
    // its pending work is kept.
    if (!rec || !(rec->style & WS_VISIBLE) || rec->redrawOff) return nullptr;
    if ((!filter || filter == h) && NeedsPaint(*rec))
    {
        // The search itself sends WM_NCPAINT here and goes on to the children, so it can run
        // window procedures even when it returns null.
        if (rec->update.IsEmpty() && !rec->internalPaint)
            SendNcPaint(h); // only the frame: no WM_PAINT needed
        else
            return h;
        if (!(rec = winsys::Lookup(h))) return nullptr;
    }
    // Lower siblings first, so that higher ones paint over them.
    const std::vector<HWND> kids = rec->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (HWND found = FindIn(*it, filter)) return found;
    return nullptr;
}

// A region handle takes precedence over a rectangle. A handle that cannot be resolved, as when no
// resolver is set, is a failure and not the whole window.
bool ResolveArea(HWND, const RECT* lprc, HRGN hrgn, Region& out, bool& whole)
{
    whole = false;
    if (hrgn)
    {
        Region* r = g_resolver ? g_resolver(hrgn) : nullptr;
        if (!r) return false;
        out = *r;
        return true;
    }
    if (lprc)
    {
        out = Region(*lprc);
        return true;
    }
    whole = true;
    return true;
}

} // namespace

namespace winsys
{

void InvalidateWindowArea(HWND hWnd, const RECT* lprcClient, UINT rdwFlags)
{
    WindowRecord* rec = Lookup(hWnd);
    if (!rec) return;
    if (lprcClient)
    {
        Region area(*lprcClient);
        Apply(*rec, &area, rdwFlags, true);
    }
    else
    {
        Apply(*rec, nullptr, rdwFlags, true);
    }
}

void InvalidateParentArea(HWND hParent, const Region& area)
{
    WindowRecord* rec = Lookup(hParent);
    if (!rec || hParent == DesktopHandle() || !IsWindowVisible(hParent)) return;
    // RDW_ALLCHILDREN is needed to reach the children of a parent with WS_CLIPCHILDREN, which
    // would otherwise be passed over.
    Apply(*rec, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, true);
}

HWND FindWindowToPaint(HWND hFilter)
{
    WindowRecord* desktop = Lookup(DesktopHandle());
    const std::vector<HWND> tops = desktop->children;
    for (HWND top : tops)
        if (HWND found = FindIn(top, hFilter)) return found;
    return nullptr;
}

} // namespace winsys

IWindowPainter* SetWindowPainter(IWindowPainter* pPainter)
{
    IWindowPainter* old = g_painter;
    g_painter = pPainter;
    return old;
}

IWindowPainter* GetWindowPainter()
{
    return g_painter ? g_painter : &g_dummyPainter;
}

namespace winsys
{

Region* RegionOfHandle(HRGN hrgn)
{
    return hrgn && g_resolver ? g_resolver(hrgn) : nullptr;
}

} // namespace winsys

RegionResolver SetRegionResolver(RegionResolver resolver)
{
    RegionResolver old = g_resolver;
    g_resolver = resolver;
    return old;
}

// Works in screen coordinates and moves the result to the chosen area's own origin at the end. It
// starts from the full rectangle and takes away children, whatever lies outside the ancestors'
// client areas, and covering siblings. A hidden window gives an empty region.
Region GetVisibleRegion(HWND hWnd, VisibleArea area)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !IsWindowVisible(hWnd)) return Region();
    const RECT own = area == VisibleArea::Client ? winsys::ScreenClientRect(*rec)
                                                 : winsys::ScreenWindowRect(*rec);
    Region vis(own);
    if (rec->style & WS_CLIPCHILDREN)
    {
        // A child shows only inside this window's client area: the part of
        // it that lies over this window's frame (a maximised MDI child's
        // borders over the client edge) is not shown, so the frame is.
        const RECT client = winsys::ScreenClientRect(*rec);
        for (HWND h : rec->children)
        {
            winsys::WindowRecord* c = winsys::Lookup(h);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            RECT shown{};
            const RECT childRect = winsys::ScreenWindowRect(*c);
            if (IntersectRect(&shown, &childRect, &client)) vis.Subtract(shown);
        }
    }
    // Climbs one level at a time, so a sibling covering an ancestor with WS_CLIPSIBLINGS also cuts
    // this window. It stops at the top level: other top-level windows are not subtracted.
    for (winsys::WindowRecord* w = rec; w && !winsys::IsTopLevel(*w);)
    {
        winsys::WindowRecord* parent = winsys::Lookup(w->parent);
        if (!parent) break;
        vis.Intersect(winsys::ScreenClientRect(*parent));
        if (w->style & WS_CLIPSIBLINGS)
        {
            for (HWND h : parent->children)
            {
                // Children are listed from the top of the stacking order down, so those before
                // this window cover it and those after it do not.
                if (h == w->hwnd) break;
                winsys::WindowRecord* s = winsys::Lookup(h);
                if (s && (s->style & WS_VISIBLE)) vis.Subtract(winsys::ScreenWindowRect(*s));
            }
        }
        w = parent;
    }
    vis.Offset(-own.left, -own.top);
    return vis;
}

Region GetUpdateRegion(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    return rec ? rec->update : Region();
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    if (!hWnd)
    {
        // The rectangle and region are not passed on; each top-level window is handled whole. The
        // list is copied because painting may change it.
        const std::vector<HWND> tops = winsys::Lookup(winsys::DesktopHandle())->children;
        for (HWND top : tops)
            RedrawWindow(top, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return FALSE;
    Region area;
    bool whole = false;
    if (!ResolveArea(hWnd, lprcUpdate, hrgnUpdate, area, whole)) return FALSE;
    // A hidden window records nothing, yet the call still succeeds.
    if ((flags & (RDW_INVALIDATE | RDW_VALIDATE)) && IsWindowVisible(hWnd))
        Apply(*rec, whole ? nullptr : &area, flags, true);
    // With both flags given, RDW_UPDATENOW wins; its WM_PAINT normally includes the erase through
    // BeginPaint.
    if (flags & RDW_UPDATENOW)
        PaintNow(hWnd, flags, false);
    else if (flags & RDW_ERASENOW)
        PaintNow(hWnd, flags, true);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    // Children keep their own pending areas and are still painted.
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) return FALSE;
    // Goes into the children even under WS_CLIPCHILDREN, where a plain RDW_UPDATENOW would stop at
    // the window itself.
    PaintNow(hWnd, RDW_ALLCHILDREN, false);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return FALSE;
    // The frame is drawn before the background, and the bounds are read only after both messages,
    // so they include what the handlers invalidated or validated.
    if (bErase && rec->erase && CanPaint(hWnd))
    {
        if (rec->frame) SendNcPaint(hWnd);
        SendErase(hWnd);
        if (!(rec = winsys::Lookup(hWnd))) return FALSE;
    }
    RECT bounds = rec->update.GetBounds();
    if (lpRect) *lpRect = bounds;
    return !IsRectEmpty(&bounds);
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || !lpPaint) return nullptr;
    if (rec->frame)
    {
        SendNcPaint(hWnd);
        if (!(rec = winsys::Lookup(hWnd))) return nullptr;
    }
    // The pending state is copied and cleared before WM_ERASEBKGND goes out. Anything the erase
    // handler invalidates therefore waits for the next WM_PAINT instead of being lost.
    Region area = rec->update;
    area.Intersect(ClientBox(*rec));
    const bool erase = rec->erase;
    rec->update.Clear();
    rec->erase = false;
    rec->internalPaint = false;

    Region clip = GetVisibleRegion(hWnd, VisibleArea::Client);
    clip.Intersect(area);
    *lpPaint = PAINTSTRUCT{};
    // The bounds come from the update area, not from the clip. If a sibling covers the left 40 of
    // a pending 0,0,100,50, rcPaint is still 0,0,100,50, while the clip passed to the painter
    // starts at 40.
    lpPaint->rcPaint = area.GetBounds();
    HDC dc = GetWindowPainter()->CreatePaintDC(hWnd, clip);
    lpPaint->hdc = dc;
    lpPaint->fErase = FALSE;
    // fErase ends up TRUE only when an erase was due and the handler returned 0, which leaves the
    // background to the caller.
    if (erase)
        lpPaint->fErase =
            SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint) return FALSE;
    // The DC comes from the structure, so it must be the one BeginPaint filled. The update region
    // is not touched: BeginPaint has cleared it, and what was invalidated since then stays
    // pending.
    GetWindowPainter()->ReleasePaintDC(hWnd, lpPaint->hdc);
    winsys::CaretWindowPainted(hWnd);
    return TRUE;
}
