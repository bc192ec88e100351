// The rectangle helpers and the out-of-line members of CPoint and CRect.
#include "platform/win/wm/Geometry.h"

#include <algorithm>
#include <utility>

// Does the arithmetic on rectangles, with free functions on plain RECTs and the CPoint and CRect
// members built on top of them. Intersection, union and subtraction finish their result before
// writing the destination, so the destination may also be a source, as in CRect's &= and |=. The
// binary operators work on a copy and leave their operands alone.
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc)
{
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc)
{
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc)
{
    // A null pointer counts as empty and gives TRUE. So does a rectangle with swapped edges.
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2)
{
    if (!lprc1 || !lprc2) return FALSE;
    // Compares edges, so two empty rectangles at different places are not equal.
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

BOOL PtInRect(const RECT* lprc, POINT pt)
{
    if (!lprc) return FALSE;
    // With left 0 and right 10, x = 0 is inside and x = 10 is not, so adjoining rectangles do not
    // share a point.
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) return FALSE;
    // Each side moves, so the width grows by twice dx: {10,10,30,30} by 5, 5 becomes {5,5,35,35}.
    // Negative amounts shrink and can cross the edges: {0,0,4,4} by -3, -3 becomes {3,3,1,1},
    // which counts as empty.
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Without overlap the edges cross or meet, as in
    // {0,0,4,4} and {6,0,9,4} with left 6 and right 4, and the test below catches it.
    RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
           std::min(lprcSrc1->right, lprcSrc2->right),
           std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(&r))
    {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // Empty sources are set aside because their coordinates would stretch the result: {0,0,0,0}
    // with {50,50,60,60} would otherwise give {0,0,60,60}.
    const bool empty1 = IsRectEmpty(lprcSrc1);
    const bool empty2 = IsRectEmpty(lprcSrc2);
    if (empty1 && empty2)
    {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    if (empty1)
    {
        *lprcDst = *lprcSrc2;
        return TRUE;
    }
    if (empty2)
    {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    *lprcDst = RECT{
        std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
        std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    RECT r = *lprcSrc1;
    RECT cut;
    if (IntersectRect(&cut, lprcSrc1, lprcSrc2))
    {
        // Only a cut that spans the full width or height and touches an edge leaves a single
        // rectangle. {0,0,100,50} less {0,0,20,60} has the cut {0,0,20,50}, so left becomes 20. A
        // strip from x = 40 to 60 would leave two pieces, so r stays unchanged.
        const bool fullWidth = cut.left == r.left && cut.right == r.right;
        const bool fullHeight = cut.top == r.top && cut.bottom == r.bottom;
        if (fullWidth && fullHeight)
            SetRectEmpty(&r);
        else if (fullWidth && cut.top == r.top)
            r.top = cut.bottom;
        else if (fullWidth && cut.bottom == r.bottom)
            r.bottom = cut.top;
        else if (fullHeight && cut.left == r.left)
            r.left = cut.right;
        else if (fullHeight && cut.right == r.right)
            r.right = cut.left;
    }
    *lprcDst = r;
    return !IsRectEmpty(&r);
}

CRect CPoint::operator+(const RECT* lpRect) const
{
    // A null rectangle becomes {0,0,0,0} and is then moved like any other.
    CRect r(lpRect);
    r.OffsetRect(x, y);
    return r;
}

CRect CPoint::operator-(const RECT* lpRect) const
{
    CRect r(lpRect);
    // The rectangle is moved back by the point; the point is not what gets reduced.
    r.OffsetRect(-x, -y);
    return r;
}

void CRect::InflateRect(const RECT* lpRect)
{
    // The four fields are read as amounts for the four sides, not as a position. Null changes
    // nothing.
    if (lpRect) InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::DeflateRect(const RECT* lpRect)
{
    if (lpRect) DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::DeflateRect(int l, int t, int r, int b)
{
    left += l;
    top += t;
    right -= r;
    bottom -= b;
}

void CRect::MoveToY(int y)
{
    // The height must be read before top changes. With top 10, bottom 30 and y = 5, bottom becomes
    // 25 and then top 5; the other way round bottom would stay 30.
    bottom = Height() + y;
    top = y;
}

void CRect::MoveToX(int x)
{
    // As in MoveToY, right is worked out while left still has its old value.
    right = Width() + x;
    left = x;
}

void CRect::MoveToXY(int x, int y)
{
    MoveToX(x);
    MoveToY(y);
}

void CRect::NormalizeRect()
{
    // The helpers treat swapped edges as empty, so {30,0,10,20} only counts as an area once it has
    // become {10,0,30,20}.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

CRect CRect::operator+(POINT point) const
{
    CRect r(*this);
    r.OffsetRect(point);
    return r;
}

CRect CRect::operator-(POINT point) const
{
    CRect r(*this);
    r.OffsetRect(-point.x, -point.y);
    return r;
}

CRect CRect::operator+(SIZE size) const
{
    CRect r(*this);
    r.OffsetRect(size);
    return r;
}

CRect CRect::operator-(SIZE size) const
{
    CRect r(*this);
    r.OffsetRect(-size.cx, -size.cy);
    return r;
}

CRect CRect::operator+(const RECT* lpRect) const
{
    CRect r(*this);
    // Adding a rectangle grows the sides by its fields, whereas adding a POINT or SIZE moves the
    // whole rectangle.
    r.InflateRect(lpRect);
    return r;
}

CRect CRect::operator-(const RECT* lpRect) const
{
    CRect r(*this);
    r.DeflateRect(lpRect);
    return r;
}

CRect CRect::operator&(const RECT& rect2) const
{
    // Comes back as {0,0,0,0} when the two do not overlap.
    CRect r;
    ::IntersectRect(&r, this, &rect2);
    return r;
}

CRect CRect::operator|(const RECT& rect2) const
{
    CRect r;
    ::UnionRect(&r, this, &rect2);
    return r;
}
