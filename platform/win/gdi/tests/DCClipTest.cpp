// Clipping and regions: what a context may draw on, saved and restored.
#include "GdiTestSupport.h"

#include "platform/win/wm/Region.h"

using namespace gditest;

namespace
{

// Paints black from -100 to 100 on both axes, far beyond the 20 by 20 canvases passed in, so the
// clip region alone decides which pixels change.
void FillAll(HDC hdc)
{
    RECT all{-100, -100, 100, 100};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

TEST(Clipping, IntersectAndExcludeNarrowTheArea)
{
    Canvas canvas(20, 20);
    EXPECT_EQ(IntersectClipRect(canvas.hdc, 2, 2, 12, 10), SIMPLEREGION);
    // Cutting a hole leaves more than one rectangle, so the kind becomes COMPLEXREGION while the
    // bounding box stays the same.
    EXPECT_EQ(ExcludeClipRect(canvas.hdc, 4, 4, 6, 6), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.hdc, &box), COMPLEXREGION);
    EXPECT_EQ(CRect(box), CRect(2, 2, 12, 10));
    EXPECT_TRUE(PtVisible(canvas.hdc, 3, 3));
    EXPECT_FALSE(PtVisible(canvas.hdc, 4, 4));
    FillAll(canvas.hdc);
    EXPECT_EQ(canvas.Ink(), CRect(2, 2, 12, 10));
    // 10 columns by 8 rows, less the 2 by 2 hole: 76 pixels.
    EXPECT_EQ(canvas.Count(kBlack), 10 * 8 - 4);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

TEST(Clipping, SelectedRegionIsCopiedAndNullRemovesIt)
{
    Canvas canvas(20, 20);
    HRGN a = CreateRectRgn(0, 0, 5, 5);
    HRGN b = CreateRectRgn(10, 10, 15, 15);
    // The destination may also be a source. The two 5 by 5 squares don't touch, which gives the 50
    // pixels counted below.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(canvas.hdc, a), COMPLEXREGION);
    // The context keeps its own copy.
    SetRectRgn(a, 0, 0, 20, 20);
    FillAll(canvas.hdc);
    EXPECT_EQ(canvas.Count(kBlack), 50);
    EXPECT_EQ(canvas.At(7, 7), kWhite);
    EXPECT_EQ(SelectClipRgn(canvas.hdc, nullptr), SIMPLEREGION);
    FillAll(canvas.hdc);
    EXPECT_EQ(canvas.Count(kBlack), 400);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Clipping, SaveAndRestoreBringBackClippingMappingAndAttributes)
{
    Canvas canvas(20, 20);
    SetTextColor(canvas.hdc, kRed);
    const int level = SaveDC(canvas.hdc);
    EXPECT_EQ(level, 1);
    IntersectClipRect(canvas.hdc, 0, 0, 2, 2);
    SetMapMode(canvas.hdc, MM_TWIPS);
    SetTextColor(canvas.hdc, kBlue);
    EXPECT_EQ(SaveDC(canvas.hdc), 2);
    EXPECT_TRUE(RestoreDC(canvas.hdc, 1)); // drops level 2 too
    // The restore to level 1 emptied the stack, so a relative restore finds nothing to pop.
    EXPECT_FALSE(RestoreDC(canvas.hdc, -1));
    EXPECT_EQ(GetMapMode(canvas.hdc), MM_TEXT);
    EXPECT_EQ(GetTextColor(canvas.hdc), kRed);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.hdc, &box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 20, 20));
}

TEST(Regions, CombineGivesTheKindOfTheResult)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    // Each square covers 100 and they share 5 by 5 = 25: OR is 200 - 25 = 175, XOR 175 - 25 = 150,
    // DIFF 100 - 25 = 75.
    struct Case
    {
        int mode;
        int kind;
        long long area;
    } cases[] = {{RGN_AND, SIMPLEREGION, 25},
                 {RGN_OR, COMPLEXREGION, 175},
                 {RGN_XOR, COMPLEXREGION, 150},
                 {RGN_DIFF, COMPLEXREGION, 75},
                 {RGN_COPY, SIMPLEREGION, 100}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.kind) << c.mode;
        EXPECT_EQ(GetRegionArea(r)->Area(), c.area) << c.mode;
    }
    // An empty result is NULLREGION, a success that differs from the ERROR checked further down.
    EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
    EXPECT_TRUE(PtInRegion(a, 9, 9));
    // The right edge is exclusive: x = 10 is already outside a region that spans 0 to 10.
    EXPECT_FALSE(PtInRegion(a, 10, 9));
    RECT box;
    EXPECT_EQ(OffsetRgn(b, -5, -5), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(a, b));
    EXPECT_EQ(GetRgnBox(b, &box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 10, 10));
    // RGN_AND needs two sources, so a null second one is an error.
    EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_AND), ERROR);
    for (HRGN h : {a, b, r})
        DeleteObject(h);
}

TEST(Clipping, MemoryContextDrawsOnlyOnItsBitmap)
{
    // Drawing past the bitmap's edge is cut, never written elsewhere.
    Canvas canvas(8, 8);
    HPEN wide = CreatePen(PS_SOLID, 5, kBlack);
    SelectObject(canvas.hdc, wide);
    // The centre is (5, 5) and the radius 25, so the outline misses the 8 by 8 bitmap altogether
    // and only the white fill lands on it. The black pixel checked below must come from the line.
    Ellipse(canvas.hdc, -20, -20, 30, 30);
    MoveToEx(canvas.hdc, -50, 4, nullptr);
    LineTo(canvas.hdc, 50, 4);
    EXPECT_EQ(canvas.At(4, 4), kBlack);
    SelectObject(canvas.hdc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

} // namespace
