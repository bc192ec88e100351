// Colours as pixels: a COLORREF holds red in its low byte, an image surface
// pixel is 0xAARRGGBB. Shared by the drawing files and the pictures.
#pragma once

#include "platform/win/wm/Color.h"

#include <cstdint>

namespace gdi
{

inline uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ToColor(uint32_t p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
// Black or white, whichever is nearer, for monochrome targets.
inline COLORREF ToMono(COLORREF c)
{
    const int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    return lum >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

} // namespace gdi
