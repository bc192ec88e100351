/*
 * Checks the rectangle functions, the CRect and CPoint wrappers and the Region class on small
 * integer shapes whose results can be worked out by hand. Right and bottom edges are exclusive
 * throughout, which decides the results for touching and empty rectangles. The Region tests build
 * shapes by union, subtraction and intersection, then compare area, bounds and point membership.
 * No window or message loop is involved.
 */
#include "platform/win/wm/Geometry.h"
#include "platform/win/wm/Region.h"

#include <gtest/gtest.h>

TEST(RectHelpers, EmptyRectanglesFollowTheHalfOpenRules)
{
    RECT a{0, 0, 10, 10}, empty{5, 5, 5, 20}, out;
    EXPECT_TRUE(IsRectEmpty(&empty));
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(EqualRect(&out, &a)); // an empty source does not stretch the union
    EXPECT_FALSE(UnionRect(&out, &empty, &empty));
    RECT touching{10, 0, 20, 10};
    EXPECT_FALSE(IntersectRect(&out, &a, &touching)); // edges that only touch do not overlap
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
}

TEST(RectHelpers, SubtractRectOnlyCutsWholeSides)
{
    RECT a{0, 0, 10, 10}, out;
    // This covers the full width of a and reaches down to y = 4, so what remains is still one
    // rectangle, starting at 4.
    RECT top{-5, -5, 15, 4};
    SubtractRect(&out, &a, &top);
    EXPECT_EQ(CRect(out), CRect(0, 4, 10, 10));
    RECT middle{3, 3, 6, 6}; // a hole cannot be expressed: unchanged
    SubtractRect(&out, &a, &middle);
    EXPECT_EQ(CRect(out), CRect(a));
}

TEST(CRectTest, MembersReadAndChangeTheEdges)
{
    CRect rc(10, 20, 110, 70);
    EXPECT_EQ(rc.Width(), 100);
    EXPECT_EQ(rc.Height(), 50);
    EXPECT_EQ(rc.CenterPoint(), CPoint(60, 45));
    // The amounts are left, top, right, bottom, each moved inwards: 10 + 1, 20 + 2, 110 - 3 and 70
    // - 4.
    rc.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(rc, CRect(11, 22, 107, 66));
    rc.TopLeft() = CPoint(0, 0); // the corner is the rectangle's own storage
    EXPECT_EQ(rc.left, 0);
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), CRect(0, 0, 20, 20));
    EXPECT_EQ(CPoint(MAKELONG(-3, 7)), CPoint(-3, 7)); // signed words from a message
}

TEST(RegionTest, UnionKeepsPiecesDisjointAndCountsEachPixelOnce)
{
    Region r;
    r.Union(RECT{0, 0, 10, 10});
    r.Union(RECT{5, 5, 15, 15});
    // Two squares of 100 pixels share a 5 by 5 corner: 100 + 100 - 25.
    EXPECT_EQ(r.Area(), 175);
    EXPECT_EQ(CRect(r.GetBounds()), CRect(0, 0, 15, 15));
    EXPECT_TRUE(r.Contains(POINT{12, 12}));
    // Inside the bounding box but in neither square.
    EXPECT_FALSE(r.Contains(POINT{12, 2}));
    r.Union(RECT{0, 0, 15, 15});
    EXPECT_EQ(r.Rects().size(), 1u); // coalesced back into one rectangle
}

TEST(RegionTest, SubtractAndIntersect)
{
    Region r(RECT{0, 0, 10, 10});
    r.Subtract(RECT{3, 3, 6, 6});
    // The hole is 3 by 3, which leaves 100 - 9.
    EXPECT_EQ(r.Area(), 91);
    EXPECT_FALSE(r.Contains(POINT{4, 4}));
    Region clip(RECT{0, 0, 5, 10});
    r.Intersect(clip);
    // The clip ends at x = 5, so it keeps just columns 3 and 4 of the hole, over 3 rows: 6 pixels.
    EXPECT_EQ(r.Area(), 50 - 6);
    Region same(RECT{0, 0, 5, 10});
    same.Subtract(RECT{3, 3, 6, 6});
    EXPECT_TRUE(r.SameArea(same));
    // The other way round: one rectangle cut by a region of several pieces.
    Region holed(RECT{0, 0, 10, 10});
    holed.Subtract(RECT{3, 3, 6, 6});
    Region one(RECT{0, 0, 5, 10});
    one.Intersect(holed);
    EXPECT_EQ(one.Area(), 50 - 6);
    EXPECT_TRUE(one.SameArea(same));
    r.Offset(100, 0);
    EXPECT_EQ(CRect(r.GetBounds()), CRect(100, 0, 105, 10));
}
