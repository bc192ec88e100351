// Region: an area made of non-overlapping rectangles. The window system keeps
// each window's update area and computes paint clipping with it; the drawing
// layer may use it behind its region handles.
#pragma once

#include "platform/win/wm/Geometry.h"

#include <vector>

class Region
{
public:
    Region() = default;
    explicit Region(const RECT& rc) { Union(rc); }

    bool IsEmpty() const { return m_rects.empty(); }
    void Clear() { m_rects.clear(); }
    // The rectangles of the area; they never overlap and none is empty.
    const std::vector<RECT>& Rects() const { return m_rects; }
    // The smallest rectangle holding the area; empty for an empty area.
    RECT GetBounds() const;
    // The number of pixels covered.
    long long Area() const;

    bool Contains(POINT pt) const;
    bool Intersects(const RECT& rc) const;
    // Whether both regions cover exactly the same pixels.
    bool SameArea(const Region& other) const;

    void Union(const RECT& rc);
    void Union(const Region& other);
    void Subtract(const RECT& rc);
    void Subtract(const Region& other);
    void Intersect(const RECT& rc);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);

private:
    // Joins neighbours that share a whole edge, so that repeated unions of
    // the same strips stay a short list.
    void Coalesce();

    std::vector<RECT> m_rects;
};
