// Cursors made from AND and XOR bit planes.
#include "platform/win/image/Icon.h"

namespace
{

// Turns a pair of one-bit planes into a premultiplied colour image, pixel by pixel, and hands it
// on with the hot spot to become a cursor.
bool Bit(const BYTE* plane, int rowBytes, int x, int y)
{
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
    return (plane[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int nWidth, int nHeight,
                     const void* pvANDPlane, const void* pvXORPlane)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 256 || nHeight > 256 || !pvANDPlane || !pvXORPlane)
        return nullptr;
    const auto* andPlane = static_cast<const BYTE*>(pvANDPlane);
    const auto* xorPlane = static_cast<const BYTE*>(pvXORPlane);
    // Rows are padded to 16 bits: a width of 17 takes 4 bytes.
    const int rowBytes = (nWidth + 15) / 16 * 2;
    ImagePixels image;
    if (!image.Allocate(nWidth, nHeight)) return nullptr;
    const std::uint32_t black = MakePremultipliedPixel(255, 0, 0, 0);
    const std::uint32_t white = MakePremultipliedPixel(255, 255, 255, 255);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            const bool a = Bit(andPlane, rowBytes, x, y);
            const bool xo = Bit(xorPlane, rowBytes, x, y);
            // AND alone is transparent and XOR alone white; both set, which Windows shows as
            // inverted screen, becomes black.
            image.At(x, y) = a && !xo ? 0 : (!a && xo ? white : black);
        }
    return CreateCursorFromPixels(image, POINT{xHotSpot, yHotSpot});
}
