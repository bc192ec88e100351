// Region handles over the rectangle-list Region.
#include "platform/win/gdi/GdiRegion.h"

#include "platform/win/gdi/GdiInternal.h"

#include <cmath>

using namespace gdi;

namespace
{

// Builds region handles around rectangle-list areas and runs set operations, moves and hit tests
// on them. The creation calls put their corners in order, build a Region and store it through
// AddObject in the shared object table. The other calls turn the handle back into a pointer to
// that stored area with GetRegionArea and then read or change it in place. Where the result is a
// region kind, RegionKind works it out from the area as it stands after the change.
HRGN NewRegion(const Region& area)
{
    auto r = std::make_shared<RegionObj>();
    r->area = area;
    return static_cast<HRGN>(AddObject(r));
}

RECT Normalized(int x1, int y1, int x2, int y2)
{
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

// The pointer leads into the object behind the handle and holds no share of it, so it must not be
// kept past DeleteObject of that handle.
Region* GetRegionArea(HRGN hrgn)
{
    auto r = FindRegion(hrgn);
    return r ? &r->area : nullptr;
}

int RegionKind(const Region& area)
{
    if (area.IsEmpty()) return NULLREGION;
    return area.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return NewRegion(Region(Normalized(x1, y1, x2, y2)));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    if (!lprect) return nullptr;
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    const RECT box = Normalized(x1, y1, x2, y2);
    Region area;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (rx > 0 && ry > 0)
    {
        // One span per row, through the row's centre line.
        for (int y = box.top; y < box.bottom; ++y)
        {
            // For a box from 0,0 to 4,4 the row y = 0 gives dy = -0.75 and half = 1.32, so the
            // span runs from 1 to 3; row 1 gives dy = -0.25 and the full span 0 to 4.
            const double dy = (y + 0.5 - cy) / ry;
            if (dy * dy > 1.0) continue;
            const double half = rx * std::sqrt(1.0 - dy * dy);
            const int l = static_cast<int>(std::lround(cx - half));
            const int r = static_cast<int>(std::lround(cx + half));
            if (r > l) area.Union(RECT{l, y, r, y + 1});
        }
    }
    return NewRegion(area);
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect)
{
    if (!lprect) return nullptr;
    return CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    Region* dst = GetRegionArea(hrgnDst);
    Region* a = GetRegionArea(hrgnSrc1);
    if (!dst || !a) return ERROR;
    // The copy is done before hrgnSrc2 is looked up, so that handle may be null in this mode.
    if (iMode == RGN_COPY)
    {
        *dst = *a;
        return RegionKind(*dst);
    }
    Region* b = GetRegionArea(hrgnSrc2);
    if (!b) return ERROR;
    // The work is done on a copy because hrgnDst may be one of the sources; an unknown mode also
    // leaves the destination as it was.
    Region result = *a;
    switch (iMode)
    {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Union(*b);
        break;
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    case RGN_XOR:
    {
        // The overlap is taken from the untouched first source before the union. Spans 0 to 10 and
        // 5 to 15 join to 0 to 15, and losing 5 to 10 leaves 0 to 5 and 10 to 15.
        Region both = *a;
        both.Intersect(*b);
        result.Union(*b);
        result.Subtract(both);
        break;
    }
    default:
        return ERROR;
    }
    *dst = result;
    return RegionKind(*dst);
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    Region* r = GetRegionArea(hrgn);
    if (!r) return ERROR;
    r->Offset(x, y);
    return RegionKind(*r);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    Region* r = GetRegionArea(hrgn);
    if (!r) return FALSE;
    *r = Region(Normalized(left, top, right, bottom));
    return TRUE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    Region* r = GetRegionArea(hrgn);
    if (!r || !lprc) return ERROR;
    *lprc = r->GetBounds();
    return RegionKind(*r);
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    Region* r = GetRegionArea(hrgn);
    return r && r->Contains(POINT{x, y}) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect)
{
    Region* r = GetRegionArea(hrgn);
    if (!r || !lprect) return FALSE;
    return r->Intersects(Normalized(lprect->left, lprect->top, lprect->right, lprect->bottom))
               ? TRUE
               : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    Region* a = GetRegionArea(hrgn1);
    Region* b = GetRegionArea(hrgn2);
    if (!a || !b) return ERROR;
    return a->SameArea(*b) ? TRUE : FALSE;
}
