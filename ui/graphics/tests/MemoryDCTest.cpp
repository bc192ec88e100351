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

// A memory context holding a colour bitmap of the given size: the target.
class MemoryDCTest : public GraphicsTest
{
protected:
    HDC MakeTarget(int cx, int cy)
    {
        HDC screen = ::GetDC(nullptr);
        m_target = ::CreateCompatibleDC(screen);
        m_bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_target, m_bitmap);
        return m_target;
    }
    ~MemoryDCTest() override
    {
        if (!m_target) return;
        ::SelectObject(m_target, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_target);
    }

    HDC m_target = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(MemoryDCTest, CopiesBackExactlyItsArea)
{
    HDC target = MakeTarget(200, 100);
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
}

TEST_F(MemoryDCTest, EmptyRectangleTakesTheTargetsClipBox)
{
    HDC target = MakeTarget(40, 30);
    {
        CMemoryDC mem(target, CRect(0, 0, 0, 0));
        EXPECT_EQ(CRect(0, 0, 40, 30), mem.GetArea());
        CBrush blue(RGB(0, 0, 255));
        CRect rc(0, 0, 40, 30);
        mem.FillRect(&rc, &blue);
    }
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(target, 39, 29));
}

// A kept bitmap serves the next paint that fits it, cleared as a new one
// is, and grows only when an area reaches beyond it.
TEST_F(MemoryDCTest, AKeptBitmapStartsEachPaintAsANewOneAndGrowsOnlyWhenTooSmall)
{
    HDC target = MakeTarget(200, 100);
    CBitmap kept;
    {
        CMemoryDC mem(target, CRect(0, 0, 100, 50), kept);
        CBrush red(RGB(255, 0, 0));
        CRect all(0, 0, 100, 50);
        mem.FillRect(&all, &red);
    }
    const HGDIOBJ first = kept.GetSafeHandle();
    ASSERT_NE(nullptr, first);
    {
        CMemoryDC mem(target, CRect(10, 10, 60, 40), kept);
        EXPECT_EQ(first, kept.GetSafeHandle());
        EXPECT_EQ(RGB(0, 0, 0), mem.GetPixel(30, 20));
        EXPECT_EQ(RGB(0, 0, 0), mem.GetPixel(99, 49));
    }
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(target, 30, 20));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(target, 70, 20));
    {
        CMemoryDC mem(target, CRect(0, 0, 150, 30), kept);
        EXPECT_EQ(RGB(0, 0, 0), mem.GetPixel(149, 29));
    }
    BITMAP bm{};
    kept.GetBitmap(&bm);
    EXPECT_EQ(150, bm.bmWidth);
    EXPECT_EQ(50, bm.bmHeight);
}

} // namespace
