// Lines, rectangles and other shapes land on exactly the pixels the classic
// system drew.
#include "GdiTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/win/gdi/SysColors.h"

using namespace gditest;

namespace
{

// Gives each test a fresh 20 by 20 canvas. Tests that need another size, or a second clean
// surface, create their own Canvas beside it.
class Shapes : public ::testing::Test
{
protected:
    Shapes() : canvas(20, 20) {}

    // Drops the handles that were selected before. A test that passes in a brush of its own must
    // therefore select another one before deleting it, as the first test does with its red brush.
    void Select(HPEN pen, HBRUSH brush)
    {
        SelectObject(canvas.hdc, pen);
        SelectObject(canvas.hdc, brush);
    }

    Canvas canvas;
};

TEST_F(Shapes, RectangleOutlineCoversItsBoxButTheRightAndBottomEdgesAreOutside)
{
    HBRUSH red = CreateSolidBrush(kRed);
    Select(static_cast<HPEN>(GetStockObject(BLACK_PEN)), red);
    // The box is half-open: the outline runs along columns 2 and 7 and rows 3 and 6, and column 8
    // and row 7 stay white.
    Rectangle(canvas.hdc, 2, 3, 8, 7);
    EXPECT_EQ(canvas.At(2, 3), kBlack);
    EXPECT_EQ(canvas.At(7, 3), kBlack);
    EXPECT_EQ(canvas.At(7, 6), kBlack);
    EXPECT_EQ(canvas.At(2, 6), kBlack);
    EXPECT_EQ(canvas.At(3, 4), kRed);
    EXPECT_EQ(canvas.At(6, 5), kRed);
    EXPECT_EQ(canvas.At(8, 3), kWhite);
    EXPECT_EQ(canvas.At(2, 7), kWhite);
    EXPECT_EQ(canvas.Ink(), CRect(2, 3, 8, 7));
    SelectObject(canvas.hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(Shapes, RectangleWithoutPenAndFillRectLeaveOutTheirLastRowAndColumn)
{
    Select(static_cast<HPEN>(GetStockObject(NULL_PEN)),
           static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Rectangle(canvas.hdc, 2, 2, 8, 6);
    // With no pen to draw the border, the fill loses one more column and row: right 8 becomes 7
    // and bottom 6 becomes 5. FillRect below uses no pen and fills its whole half-open rectangle,
    // 6 by 6 = 36 pixels.
    EXPECT_EQ(canvas.Ink(), CRect(2, 2, 7, 5));

    Canvas fill(20, 20);
    RECT rc{3, 4, 9, 10};
    FillRect(fill.hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(fill.Ink(), CRect(rc));
    EXPECT_EQ(fill.Count(kBlack), 36);
}

TEST_F(Shapes, LinesLeaveOutTheirLastPoint)
{
    struct Case
    {
        POINT from, to;
        // The expected pixels as a half-open box. Going left from x = 10 to 3 inks 10 down to 4,
        // so the box is 4 to 11: the start is drawn and the end is not, whatever the direction.
        CRect ink;
    } cases[] = {
        {{2, 5}, {10, 5}, CRect(2, 5, 10, 6)}, // horizontal
        {{4, 1}, {4, 9}, CRect(4, 1, 5, 9)},   // vertical
        {{10, 8}, {3, 8}, CRect(4, 8, 11, 9)}, // leftwards
        {{1, 1}, {6, 6}, CRect(1, 1, 6, 6)},   // diagonal
    };
    for (const Case& c : cases)
    {
        Canvas line(20, 20);
        MoveToEx(line.hdc, c.from.x, c.from.y, nullptr);
        LineTo(line.hdc, c.to.x, c.to.y);
        EXPECT_EQ(line.Ink(), c.ink) << c.from.x << "," << c.from.y;
        POINT pos;
        GetCurrentPositionEx(line.hdc, &pos);
        // The current position moves to the end point even though that pixel is not drawn, so a
        // following LineTo would start by drawing it.
        EXPECT_EQ(pos.x, c.to.x);
    }
    // A polyline draws each corner once and leaves out only its end.
    Canvas poly(20, 20);
    const POINT pts[] = {{2, 2}, {8, 2}, {8, 8}};
    Polyline(poly.hdc, pts, 3);
    // Six pixels along the top (x 2 to 7) and six down the side (y 2 to 7). The corner (8, 2)
    // belongs to the second segment only.
    EXPECT_EQ(poly.Count(kBlack), 12);
    EXPECT_EQ(poly.At(8, 8), kWhite);
}

// A line reaching far past the surface, however far, draws its part on
// the surface at once, and a styled one keeps its pattern's place there.
TEST_F(Shapes, ALineFarPastTheSurfaceDrawsItsPartOnIt)
{
    Canvas far(20, 20);
    MoveToEx(far.hdc, 0, 5, nullptr);
    LineTo(far.hdc, 2000000000, 5);
    EXPECT_EQ(far.Ink(), CRect(0, 5, 20, 6));
    EXPECT_EQ(far.Count(kBlack), 20);

    Canvas slanted(20, 20);
    MoveToEx(slanted.hdc, -2000000000, -2000000000, nullptr);
    // The ends are 4,000,000,000 apart on each axis, more than a 32-bit int can hold, so the
    // clipping arithmetic has to be wider than the coordinates.
    LineTo(slanted.hdc, 2000000000, 2000000000);
    MoveToEx(slanted.hdc, 10, 2000000000, nullptr);
    LineTo(slanted.hdc, 10, -2000000000);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(slanted.At(i, i), kBlack) << i;
        EXPECT_EQ(slanted.At(10, i), kBlack) << i;
    }
    // 20 on the diagonal and 20 on the vertical, less the shared pixel at (10, 10).
    EXPECT_EQ(slanted.Count(kBlack), 39);

    // A dash of 18 on, 6 off, from a million pixels to the left.
    Canvas dashed(40, 4);
    HPEN dash = CreatePen(PS_DASH, 1, kBlack);
    SelectObject(dashed.hdc, dash);
    // In this mode the gaps are left unpainted, so the white read there is the canvas itself.
    SetBkMode(dashed.hdc, TRANSPARENT);
    MoveToEx(dashed.hdc, -1000000, 1, nullptr);
    LineTo(dashed.hdc, 40, 1);
    // The pattern is counted from the line's start, not from the canvas edge. 1,000,000 % 24 is
    // 16, so x = 0 and 1 finish a dash, 2 to 7 are a gap and the next dash starts at 8.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(dashed.At(x, 1), (x + 1000000) % 24 < 18 ? kBlack : kWhite) << x;
    SelectObject(dashed.hdc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);
}

TEST_F(Shapes, DashedPenAlternatesRunsAndWidePenIsThick)
{
    Canvas dashed(40, 4);
    HPEN dash = CreatePen(PS_DASH, 1, kBlack);
    SelectObject(dashed.hdc, dash);
    SetBkMode(dashed.hdc, TRANSPARENT);
    MoveToEx(dashed.hdc, 0, 1, nullptr);
    LineTo(dashed.hdc, 40, 1);
    for (int x = 0; x < 18; ++x)
        EXPECT_EQ(dashed.At(x, 1), kBlack) << x;
    for (int x = 18; x < 24; ++x)
        EXPECT_EQ(dashed.At(x, 1), kWhite) << x;
    EXPECT_EQ(dashed.At(24, 1), kBlack);
    SelectObject(dashed.hdc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);

    HPEN wide = CreatePen(PS_SOLID, 3, kBlack);
    SelectObject(canvas.hdc, wide);
    MoveToEx(canvas.hdc, 5, 10, nullptr);
    LineTo(canvas.hdc, 15, 10);
    // A width of 3 puts one row on either side of the line's own row 10. The sample column lies
    // midway, clear of the shape of the line's ends.
    for (int y = 9; y <= 11; ++y)
        EXPECT_EQ(canvas.At(10, y), kBlack) << y;
    EXPECT_EQ(canvas.At(10, 8), kWhite);
    EXPECT_EQ(canvas.At(10, 12), kWhite);
    SelectObject(canvas.hdc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

TEST_F(Shapes, EllipseAndPolygonFillInsideTheirOutline)
{
    Select(static_cast<HPEN>(GetStockObject(BLACK_PEN)),
           static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    Ellipse(canvas.hdc, 2, 2, 18, 12);
    EXPECT_EQ(canvas.At(10, 7), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(2, 2), kWhite);
    EXPECT_EQ(canvas.At(17, 11), kWhite);
    EXPECT_EQ(canvas.Ink(), CRect(2, 2, 18, 12));

    Canvas tri(20, 20);
    SelectObject(tri.hdc, GetStockObject(BLACK_BRUSH));
    // The sloping side follows x + y = 19: (4, 4) is inside it, (15, 15) outside. The outline
    // includes the vertices at 17, so the ink reaches 18 as an exclusive edge.
    const POINT pts[] = {{2, 2}, {17, 2}, {2, 17}};
    Polygon(tri.hdc, pts, 3);
    EXPECT_EQ(tri.At(4, 4), kBlack);
    EXPECT_EQ(tri.At(15, 15), kWhite);
    EXPECT_EQ(tri.Ink(), CRect(2, 2, 18, 18));
}

TEST_F(Shapes, HatchedBrushLeavesGapsTransparentOrFillsThemWithTheBackground)
{
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlack);
    // The hatch repeats every 8 rows, so a height of 16 shows the lines at rows 0 and 8, and row 4
    // falls in a gap.
    RECT rc{0, 0, 8, 16};
    SetBkMode(canvas.hdc, TRANSPARENT);
    FillRect(canvas.hdc, &rc, hatch);
    EXPECT_EQ(canvas.At(3, 0), kBlack);
    EXPECT_EQ(canvas.At(3, 8), kBlack);
    EXPECT_EQ(canvas.At(3, 4), kWhite);
    SetBkMode(canvas.hdc, OPAQUE);
    SetBkColor(canvas.hdc, kRed);
    FillRect(canvas.hdc, &rc, hatch);
    EXPECT_EQ(canvas.At(3, 4), kRed);
    DeleteObject(hatch);
}

TEST_F(Shapes, FramesEdgesAndPixels)
{
    RECT rc{2, 2, 10, 10};
    FrameRect(canvas.hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A one-pixel ring around 8 by 8: 4 * 8 - 4 = 28, each corner counted once.
    EXPECT_EQ(canvas.Count(kBlack), 28);
    EXPECT_EQ(canvas.At(5, 5), kWhite);

    Canvas edge(20, 20);
    RECT box{0, 0, 10, 10};
    // BF_ADJUST shrinks the caller's rectangle to what is left inside the edge. The edge is two
    // pixels thick on each side, so 0 to 10 becomes 2 to 8.
    DrawEdge(edge.hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(CRect(box), CRect(2, 2, 8, 8));
    EXPECT_EQ(edge.At(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(edge.At(9, 9), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(edge.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));

    CDC* dc = CDC::FromHandle(edge.hdc);
    // The arguments are position and size, not corners, so the last column and row are 14. The
    // top-right and bottom-left corners take the second colour.
    dc->Draw3dRect(10, 10, 5, 5, kRed, kBlue);
    EXPECT_EQ(edge.At(10, 10), kRed);
    EXPECT_EQ(edge.At(14, 10), kBlue);
    EXPECT_EQ(edge.At(10, 14), kBlue);
    EXPECT_EQ(edge.At(12, 12), kWhite);

    EXPECT_EQ(SetPixel(canvas.hdc, 15, 15, kBlue), kBlue);
    EXPECT_EQ(GetPixel(canvas.hdc, 15, 15), kBlue);
    EXPECT_EQ(GetPixel(canvas.hdc, 20, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.hdc, -1, 0), CLR_INVALID);
}

TEST_F(Shapes, InvertingTwiceRestores)
{
    SetPixel(canvas.hdc, 4, 4, kRed);
    const std::vector<COLORREF> before = canvas.Pixels();
    RECT rc{1, 1, 12, 9};
    InvertRect(canvas.hdc, &rc);
    EXPECT_EQ(canvas.At(4, 4), RGB(0, 255, 255));
    InvertRect(canvas.hdc, &rc);
    DrawFocusRect(canvas.hdc, &rc);
    // Shows that the first focus rectangle really changed pixels. Without this, a DrawFocusRect
    // that did nothing would pass the final comparison.
    EXPECT_NE(canvas.Pixels(), before);
    DrawFocusRect(canvas.hdc, &rc);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST(GdiObjects, StockObjectsSurviveDeletionAndDeletedHandlesAreDead)
{
    HGDIOBJ black = GetStockObject(BLACK_PEN);
    // Deleting a stock object reports success but has no effect, and the handle still answers as a
    // pen.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), static_cast<DWORD>(OBJ_PEN));
    HPEN pen = CreatePen(PS_DOT, 2, kRed);
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lp.lopnColor, kRed);
    EXPECT_TRUE(DeleteObject(pen));
    // The first delete ended the handle, so a second one fails and the type reads 0.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);

    // A pen deleted while selected keeps drawing until it is replaced.
    Canvas canvas(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(canvas.hdc, red);
    DeleteObject(red);
    MoveToEx(canvas.hdc, 0, 0, nullptr);
    LineTo(canvas.hdc, 5, 0);
    EXPECT_EQ(canvas.At(2, 0), kRed);

    // A bitmap selected into a context cannot be deleted.
    EXPECT_FALSE(DeleteObject(canvas.bitmap));
}

TEST(GdiObjects, WrappersOwnTheirHandlesAndFromHandleFindsThem)
{
    HGDIOBJ handle = nullptr;
    {
        CPen pen(PS_SOLID, 1, kBlue);
        handle = pen.m_hObject;
        EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(handle)), &pen);
        Canvas canvas(4, 4);
        CDC* dc = CDC::FromHandle(canvas.hdc);
        CPen* old = dc->SelectObject(&pen);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
        // The pen has to leave the context before the block ends, because its destructor deletes
        // the handle. The check after the block sees that it is gone.
        dc->SelectObject(old);
    }
    EXPECT_EQ(GetObjectType(handle), 0u);
    // A hatch style out of range gives no handle, and the wrapper's constructor reports that by
    // throwing.
    EXPECT_THROW(CBrush(HS_DIAGCROSS + 10, kRed), CResourceException);
}

} // namespace
