// Small picture files for the picture tests, made by the tests themselves:
// BMP and icon files byte by byte, PNG, GIF and TIFF through their libraries
// and JPEG through the program's own writer.
#pragma once

#include "platform/base/tests/TempFolder.h"

#include "platform/win/image/ImageCodec.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;
using Pixels = std::vector<std::uint32_t>; // 0xAARRGGBB, premultiplied, top row first

// Straight colour, as the files store it, to a premultiplied pixel.
inline std::uint32_t Argb(BYTE a, BYTE r, BYTE g, BYTE b)
{
    return MakePremultipliedPixel(a, r, g, b);
}
inline std::uint32_t Rgb(DWORD rrggbb)
{
    return 0xFF000000u | rrggbb;
}

// A Windows bitmap file. `rows` holds one value per pixel, top row first:
// a colour-table index up to 8 bits, else the raw pixel (0xRRGGBB for 24
// bits). cy < 0 writes the rows top-down. `masks` (red, green, blue[,
// alpha]) go after a 40-byte header when given.
Bytes MakeBmp(int cx, int cy, int bitCount, const std::vector<DWORD>& rows,
              const std::vector<DWORD>& palette = {}, DWORD compression = 0,
              const std::vector<DWORD>& masks = {});
// A bitmap file around already coded pixel bytes (for run-length coding).
Bytes MakeBmpRaw(int cx, int cy, int bitCount, DWORD compression, const std::vector<DWORD>& palette,
                 const Bytes& bits);

// One image of an icon file: a device-independent bitmap with its mask, or
// a whole PNG file.
struct IconImage
{
    int cx = 0;
    int cy = 0;
    int bitCount = 0;
    Bytes data;
};
// The device-independent bitmap of an icon: 32-bit colour with alpha (or
// `bitCount` 4 with `palette`), `mask` 1 marks transparent pixels.
IconImage MakeIconDib(int cx, int cy, int bitCount, const std::vector<DWORD>& rows,
                      const std::vector<int>& mask, const std::vector<DWORD>& palette = {});
Bytes MakeIco(const std::vector<IconImage>& images);

// An RGBA PNG file of straight (not premultiplied) 0xAARRGGBB pixels.
Bytes MakePng(int cx, int cy, const std::vector<DWORD>& argb);
// A GIF file: a cx x cy screen with one frame at (left, top) of fx x fy
// colour indexes (top row first), an optional transparent index and
// interlacing.
Bytes MakeGif(int cx, int cy, int left, int top, int fx, int fy, const std::vector<BYTE>& indexes,
              const std::vector<DWORD>& palette, int transparent = -1, bool interlaced = false);
// One frame of an animated GIF file: colour indexes of the whole frame at
// (left, top), its delay in hundredths of a second, its disposal and an
// optional transparent index.
struct GifMovieFrame
{
    int left = 0;
    int top = 0;
    int cx = 0;
    int cy = 0;
    std::vector<BYTE> indexes;
    int delay = 10;
    int disposal = 0;
    int transparent = -1;
};
// An animated GIF file over a cx x cy screen with one colour table; a loop
// count of -1 writes no looping block.
Bytes MakeGifMovie(int cx, int cy, const std::vector<DWORD>& palette,
                   const std::vector<GifMovieFrame>& frames, int loopCount = 0);
// A TIFF file of straight 0xAARRGGBB pixels: RGB, or RGB with unassociated
// alpha, LZW-compressed.
Bytes MakeTiff(int cx, int cy, const std::vector<DWORD>& argb, bool withAlpha);

// A fresh folder for files a test writes; removed with its content when the
// object goes.

Bytes ReadAll(const std::string& path);
bool FileExists(const std::string& path);
