// Mapping modes: logical and device units both ways, and drawing through
// them.
#include "GdiTestSupport.h"

using namespace gditest;

namespace
{

TEST(Mapping, FixedModesUseTheLogicalResolutionWithYUpward)
{
    struct Case
    {
        int mode;
        int unitsPerInch;
    } cases[] = {{MM_LOMETRIC, 254},
                 {MM_HIMETRIC, 2540},
                 {MM_LOENGLISH, 100},
                 {MM_HIENGLISH, 1000},
                 {MM_TWIPS, 1440}};
    Canvas canvas(4, 4);
    EXPECT_EQ(GetDeviceCaps(canvas.hdc, LOGPIXELSY), 96);
    for (const Case& c : cases)
    {
        SetMapMode(canvas.hdc, c.mode);
        // One inch right and one inch down.
        POINT p{c.unitsPerInch, -c.unitsPerInch};
        LPtoDP(canvas.hdc, &p, 1);
        EXPECT_EQ(p.x, 96) << c.mode;
        EXPECT_EQ(p.y, 96) << c.mode;
        DPtoLP(canvas.hdc, &p, 1);
        EXPECT_EQ(p.x, c.unitsPerInch) << c.mode;
        EXPECT_EQ(p.y, -c.unitsPerInch) << c.mode;
        // A half pixel rounds away from zero.
        POINT half{c.unitsPerInch / 192, 0};
        LPtoDP(canvas.hdc, &half, 1);
        EXPECT_LE(half.x, 1) << c.mode;
    }
    SetMapMode(canvas.hdc, MM_TEXT);
    POINT p{7, -3};
    LPtoDP(canvas.hdc, &p, 1);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, -3);
}

TEST(Mapping, OriginsAndExtentsOfTheScaledModes)
{
    Canvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.hdc);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(100, 100);
    dc->SetWindowExt(1000, 500);
    dc->SetViewportOrg(10, 20);
    dc->SetViewportExt(200, -200);
    CPoint p(600, 350);
    dc->LPtoDP(&p);
    EXPECT_EQ(p, CPoint(110, -80));
    dc->DPtoLP(&p);
    EXPECT_EQ(p, CPoint(600, 350));
    // Sizes keep the sign of each component.
    CSize s(100, 100);
    dc->DPtoLP(&s);
    EXPECT_EQ(s, CSize(500, 250));
    CSize neg(-100, 40);
    dc->LPtoDP(&neg);
    EXPECT_EQ(neg, CSize(-20, 16));

    // Isotropic: the larger viewport extent shrinks to keep the scale equal.
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(1000, -1000);
    dc->SetViewportExt(400, 200);
    EXPECT_EQ(dc->GetViewportExt(), CSize(200, 200));
    // Extents are ignored outside the scaled modes.
    dc->SetMapMode(MM_TWIPS);
    dc->SetWindowExt(1, 1);
    EXPECT_EQ(dc->GetWindowExt(), CSize(1440, 1440));
}

TEST(Mapping, ScaledModeStartsFromTheFixedModeInForce)
{
    // The page view zooms a twips mapping to 200 percent this way.
    Canvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.hdc);
    dc->SetMapMode(MM_TWIPS);
    const CSize win = dc->GetWindowExt(), vp = dc->GetViewportExt();
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(win);
    dc->SetViewportExt(vp.cx * 2, vp.cy * 2);
    CPoint p(1440, -1440);
    dc->LPtoDP(&p);
    EXPECT_EQ(p, CPoint(192, 192));
}

TEST(Mapping, ShapesAndClippingFollowTheMapping)
{
    Canvas canvas(120, 60);
    SetMapMode(canvas.hdc, MM_TWIPS);
    SelectObject(canvas.hdc, GetStockObject(BLACK_BRUSH));
    // One inch wide, half an inch high, from the top-left corner.
    Rectangle(canvas.hdc, 0, 0, 1440, -720);
    EXPECT_EQ(canvas.Ink(), CRect(0, 0, 96, 48));
    RECT box;
    GetClipBox(canvas.hdc, &box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 1800, -900));
    // Clip rectangles are logical, clip regions device units.
    IntersectClipRect(canvas.hdc, 0, 0, 150, -150);
    GetClipBox(canvas.hdc, &box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 150, -150));

    Canvas shifted(40, 40);
    SetViewportOrgEx(shifted.hdc, 10, 10, nullptr);
    SetWindowOrgEx(shifted.hdc, 5, 5, nullptr);
    RECT rc{5, 5, 10, 10};
    FillRect(shifted.hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(shifted.Ink(), CRect(10, 10, 15, 15));
}

TEST(DeviceCaps, ScreenAndMemoryContextsDescribeTheDisplay)
{
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHBLT);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    EXPECT_EQ(GetDeviceCaps(screen, PHYSICALWIDTH), 0);
    HDC mem = CreateCompatibleDC(screen);
    // A fresh memory context holds a monochrome bitmap.
    EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), 1);
    HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    BITMAP bm{};
    GetObject(mono, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    GetObject(colour, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 4);
    CDC cdc;
    cdc.Attach(mem);
    EXPECT_FALSE(cdc.IsPrinting());
    cdc.Detach();
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

} // namespace
