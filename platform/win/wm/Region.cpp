// Region arithmetic on lists of non-overlapping rectangles.
#include "platform/win/wm/Region.h"

#include <algorithm>

namespace
{

// Appends the parts of `r` outside `cut` (at most four) to `out`.
void AppendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out)
{
    RECT overlap;
    if (!IntersectRect(&overlap, &r, &cut))
    {
        out.push_back(r);
        return;
    }
    if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left)
        out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
        out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}

} // namespace

RECT Region::GetBounds() const
{
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : m_rects)
        UnionRect(&bounds, &bounds, &r);
    return bounds;
}

long long Region::Area() const
{
    long long area = 0;
    for (const RECT& r : m_rects)
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

bool Region::Contains(POINT pt) const
{
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& r) { return PtInRect(&r, pt) != FALSE; });
}

bool Region::Intersects(const RECT& rc) const
{
    RECT tmp;
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& r) { return IntersectRect(&tmp, &r, &rc) != FALSE; });
}

bool Region::SameArea(const Region& other) const
{
    Region a(*this);
    a.Subtract(other);
    Region b(other);
    b.Subtract(*this);
    return a.IsEmpty() && b.IsEmpty();
}

void Region::Union(const RECT& rc)
{
    if (IsRectEmpty(&rc)) return;
    // Add only the parts of rc that no rectangle covers yet.
    std::vector<RECT> pieces{rc};
    for (const RECT& existing : m_rects)
    {
        std::vector<RECT> rest;
        for (const RECT& piece : pieces)
            AppendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    Coalesce();
}

void Region::Union(const Region& other)
{
    for (const RECT& r : other.m_rects)
        Union(r);
}

void Region::Subtract(const RECT& rc)
{
    if (IsRectEmpty(&rc) || m_rects.empty()) return;
    if (!Intersects(rc))
    {
        // Nothing to cut: the pieces stay as they are, joined as after a cut.
        Coalesce();
        return;
    }
    std::vector<RECT> rest;
    for (const RECT& r : m_rects)
        AppendDifference(r, rc, rest);
    m_rects.swap(rest);
    Coalesce();
}

void Region::Subtract(const Region& other)
{
    for (const RECT& r : other.m_rects)
        Subtract(r);
}

void Region::Intersect(const RECT& rc)
{
    // In place: each piece is cut to at most one piece, in the same order.
    size_t nKept = 0;
    RECT overlap;
    for (const RECT& r : m_rects)
        if (IntersectRect(&overlap, &r, &rc)) m_rects[nKept++] = overlap;
    m_rects.resize(nKept);
}

void Region::Intersect(const Region& other)
{
    if (other.m_rects.size() == 1)
    {
        // The pairs of a single rectangle, without a second list.
        Intersect(other.m_rects.front());
        Coalesce();
        return;
    }
    if (m_rects.size() == 1)
    {
        // The same pairs the other way round, into this region's own list:
        // a context's clipping worked out for every text drawn allocates
        // nothing once its list has grown.
        const RECT rc = m_rects.front();
        m_rects.assign(other.m_rects.begin(), other.m_rects.end());
        Intersect(rc);
        Coalesce();
        return;
    }
    // Pieces of two non-overlapping sets intersected pairwise do not overlap.
    std::vector<RECT> kept;
    RECT overlap;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects)
            if (IntersectRect(&overlap, &a, &b)) kept.push_back(overlap);
    m_rects.swap(kept);
    Coalesce();
}

void Region::Offset(int dx, int dy)
{
    for (RECT& r : m_rects)
        OffsetRect(&r, dx, dy);
}

void Region::Coalesce()
{
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < m_rects.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < m_rects.size(); ++j)
            {
                RECT& a = m_rects[i];
                const RECT& b = m_rects[j];
                const bool sameColumn = a.left == b.left && a.right == b.right &&
                                        (a.bottom == b.top || b.bottom == a.top);
                const bool sameRow = a.top == b.top && a.bottom == b.bottom &&
                                     (a.right == b.left || b.right == a.left);
                if (sameColumn || sameRow)
                {
                    UnionRect(&a, &a, &b);
                    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}
