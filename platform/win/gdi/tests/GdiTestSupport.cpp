// Drawing test helpers.
#include "GdiTestSupport.h"

#include <vector>

namespace gditest
{

// Sets up a 32-bit memory bitmap for tests to draw on and reads it back as colours. Pixels() does
// the one readback; At, Ink and Count each call it afresh, so a loop over many points should keep
// one Pixels() result.
Canvas::Canvas(int w, int h, COLORREF fill) : cx(w), cy(h)
{
    hdc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(cx, cy, 1, 32, nullptr);
    m_old = SelectObject(hdc, bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, cx, cy};
    FillRect(hdc, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas()
{
    // A bitmap cannot be deleted while selected into a context, so the original one goes back
    // first.
    SelectObject(hdc, m_old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
}

std::vector<COLORREF> Canvas::Pixels() const
{
    std::vector<uint32_t> px(static_cast<size_t>(cx) * cy);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    // A negative height asks for top-down rows, so index y * cx + x counts from the top left.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    GetDIBits(hdc, bitmap, 0, static_cast<UINT>(cy), px.data(), &bi, DIB_RGB_COLORS);
    std::vector<COLORREF> out;
    out.reserve(px.size());
    // DIB pixels hold red in bits 16 to 23, COLORREF in the lowest byte: 0x00FF0000 becomes
    // 0x000000FF.
    for (uint32_t p : px)
        out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return out;
}

COLORREF Canvas::At(int x, int y) const
{
    return Pixels()[static_cast<size_t>(y) * cx + x];
}

CRect Canvas::Ink(COLORREF background) const
{
    const std::vector<COLORREF> px = Pixels();
    // Starts inside out so that the first inked pixel sets all four sides; a lone pixel at (3, 4)
    // gives {3, 4, 4, 5}.
    RECT box{cx, cy, 0, 0};
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
        {
            if (px[static_cast<size_t>(y) * cx + x] == background) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    if (box.right <= box.left) return RECT{0, 0, 0, 0};
    return box;
}

int Canvas::Count(COLORREF c) const
{
    int n = 0;
    for (COLORREF p : Pixels())
        if (p == c) ++n;
    return n;
}

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + name;
}

} // namespace gditest
