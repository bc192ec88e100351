// The off-screen context copies back exactly its area, at the target's
// coordinates.
#include "GraphicsTest.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/RasterOps.h"
#include "ui/graphics/MemoryDC.h"

namespace
{

class MemoryDCTest : public GraphicsTest
{
};

TEST_F(MemoryDCTest, CopiesBackExactlyItsArea)
{
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 200, 100);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(target, bmp);
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 200, 100};
    ::FillRect(target, &all, white);
    {
        CMemoryDC mem(target, CRect(10, 20, 110, 70));
        // Red over everything: only the area may reach the target.
        CBrush red(RGB(255, 0, 0));
        CRect big(0, 0, 200, 100);
        mem.FillRect(&big, &red);
        // Drawn above and left of the area: clipped away off-screen too.
        EXPECT_EQ(RGB(255, 0, 0), mem.GetPixel(10, 20));
        EXPECT_NE(RGB(255, 0, 0), mem.GetPixel(5, 5));
        EXPECT_NE(RGB(255, 0, 0), mem.GetPixel(5, 30));
        // Nothing reaches the target before the object goes away.
        EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(target, 50, 40));
    }
    struct Probe
    {
        int x, y;
        bool inside;
    };
    const Probe probes[] = {{10, 20, true},  {109, 69, true},  {60, 45, true},
                            {9, 20, false},  {10, 19, false},  {110, 40, false},
                            {60, 70, false}, {150, 90, false}, {0, 0, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(p.inside ? RGB(255, 0, 0) : RGB(255, 255, 255), ::GetPixel(target, p.x, p.y))
            << p.x << "," << p.y;
    ::SelectObject(target, old);
    ::DeleteObject(bmp);
    ::DeleteDC(target);
}

TEST_F(MemoryDCTest, EmptyRectangleTakesTheTargetsClipBox)
{
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 40, 30);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(target, bmp);
    {
        CMemoryDC mem(target, CRect(0, 0, 0, 0));
        EXPECT_EQ(CRect(0, 0, 40, 30), mem.GetArea());
        CBrush blue(RGB(0, 0, 255));
        CRect rc(0, 0, 40, 30);
        mem.FillRect(&rc, &blue);
    }
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(target, 39, 29));
    ::SelectObject(target, old);
    ::DeleteObject(bmp);
    ::DeleteDC(target);
}

} // namespace
