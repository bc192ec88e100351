// Raster operations on known pixels, masks, colour keys and the disabled
// look of images.
#include "GdiTestSupport.h"

#include "platform/win/gdi/SysColors.h"

#include <cstring>

using namespace gditest;

namespace
{

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Inverts the three colour bytes only. The mask keeps the top byte zero, as it is in the RGB
// values the results are compared with.
COLORREF Not(COLORREF c)
{
    return ~c & 0xFFFFFF;
}

TEST(RasterOps, EveryOperationCombinesPatternSourceAndDestination)
{
    // The bits overlap in part, so the operations give different results. In the red byte (P 5A, S
    // 0F, D 33) SRCAND gives 03, SRCPAINT 3F, SRCINVERT 3C, PATINVERT 69, MERGECOPY 0A, and
    // 0xB8074A gives 03 | 50 = 53.
    const COLORREF P = RGB(0x5A, 0xC3, 0x0F), S = RGB(0x0F, 0x0F, 0xF0), D = RGB(0x33, 0x55, 0xAA);
    struct Case
    {
        const char* name;
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, S},
        {"SRCAND", SRCAND, S & D},
        {"SRCPAINT", SRCPAINT, S | D},
        {"SRCINVERT", SRCINVERT, S ^ D},
        {"NOTSRCCOPY", NOTSRCCOPY, Not(S)},
        {"PATCOPY", PATCOPY, P},
        {"PATINVERT", PATINVERT, P ^ D},
        {"DSTINVERT", DSTINVERT, Not(D)},
        {"MERGECOPY", MERGECOPY, P & S},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        // Brush where the source is black, destination where it is white.
        {"0xB8074A", 0x00B8074A, (S & D) | (Not(S) & P)},
    };
    for (const Case& c : cases)
    {
        // New canvases for each case, so no result feeds the next one. Only one pixel is blitted,
        // and (1, 1) must still hold D afterwards.
        Canvas dst(2, 2, D), src(2, 2, S);
        HBRUSH brush = CreateSolidBrush(P);
        HGDIOBJ old = SelectObject(dst.hdc, brush);
        EXPECT_TRUE(BitBlt(dst.hdc, 0, 0, 1, 1, src.hdc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.At(0, 0), c.expected) << c.name;
        EXPECT_EQ(dst.At(1, 1), D) << c.name;
        SelectObject(dst.hdc, old);
        DeleteObject(brush);
    }
    Canvas pat(3, 3, D);
    SelectObject(pat.hdc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(PatBlt(pat.hdc, 0, 0, 2, 2, PATINVERT));
    // The black brush is all zero bits, and XOR with zero changes nothing.
    EXPECT_EQ(pat.At(1, 1), D);
    EXPECT_TRUE(PatBlt(pat.hdc, 0, 0, 2, 2, DSTINVERT));
    EXPECT_EQ(pat.At(1, 1), Not(D));
    // PatBlt has no source bitmap, so it refuses an operation that needs one.
    EXPECT_FALSE(PatBlt(pat.hdc, 0, 0, 2, 2, SRCCOPY));
}

TEST(RasterOps, XorRubberBandDrawnTwiceLeavesNoTrace)
{
    Canvas canvas(30, 30);
    RECT half{0, 0, 15, 30};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(canvas.hdc, &half, blue);
    const std::vector<COLORREF> before = canvas.Pixels();
    // R2_NOT ignores the pen's colour and inverts what lies under it, so a second pass undoes the
    // first. The null brush keeps the interior out of it.
    SetROP2(canvas.hdc, R2_NOT);
    SelectObject(canvas.hdc, GetStockObject(NULL_BRUSH));
    Rectangle(canvas.hdc, 5, 5, 25, 25);
    EXPECT_EQ(canvas.At(5, 10), Not(kBlue));
    // The right edge lies on the white half, and white inverted is black. The left edge crosses
    // the blue half.
    EXPECT_EQ(canvas.At(24, 10), kBlack);
    EXPECT_EQ(canvas.At(10, 10), kBlue); // the hollow inside is untouched
    Rectangle(canvas.hdc, 5, 5, 25, 25);
    EXPECT_EQ(canvas.Pixels(), before);

    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(canvas.hdc, red);
    // XOR with the pen colour also cancels itself when repeated. Over the blue half the red line
    // shows as red ^ blue, which is magenta.
    SetROP2(canvas.hdc, R2_XORPEN);
    MoveToEx(canvas.hdc, 0, 12, nullptr);
    LineTo(canvas.hdc, 30, 12);
    EXPECT_EQ(canvas.At(3, 12), kRed ^ kBlue);
    MoveToEx(canvas.hdc, 0, 12, nullptr);
    LineTo(canvas.hdc, 30, 12);
    EXPECT_EQ(canvas.Pixels(), before);
    SelectObject(canvas.hdc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
    DeleteObject(blue);
}

TEST(RasterOps, ColourKeyedBlitSkipsTheKey)
{
    Canvas image(4, 4, kMagenta);
    SetPixel(image.hdc, 1, 1, kRed);
    SetPixel(image.hdc, 2, 2, kBlue);
    Canvas dst(8, 8, kWhite);
    EXPECT_TRUE(TransparentBlt(dst.hdc, 2, 2, 4, 4, image.hdc, 0, 0, 4, 4, kMagenta));
    EXPECT_EQ(dst.At(3, 3), kRed);
    EXPECT_EQ(dst.At(4, 4), kBlue);
    EXPECT_EQ(dst.Count(kMagenta), 0);
    // 64 pixels less the red and the blue one: the 14 key-coloured pixels left the white below
    // them alone.
    EXPECT_EQ(dst.Count(kWhite), 62);
    // Stretched to twice the size, each pixel covers four.
    Canvas big(8, 8, kWhite);
    TransparentBlt(big.hdc, 0, 0, 8, 8, image.hdc, 0, 0, 4, 4, kMagenta);
    // Source pixel (1, 1) lands on columns and rows 2 to 3.
    EXPECT_EQ(big.Count(kRed), 4);
    EXPECT_EQ(big.At(2, 2), kRed);
    EXPECT_EQ(big.At(3, 3), kRed);
}

TEST(RasterOps, MonochromeMasksMakeAPictureTransparent)
{
    Canvas image(4, 4, kMagenta);
    SetPixel(image.hdc, 1, 1, kRed);
    // Colour to monochrome: the source's background colour becomes white.
    HDC maskDC = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    // Must be set on the source context before the blit, since it decides which colour turns white
    // in the mask. Everything else turns black.
    SetBkColor(image.hdc, kMagenta);
    BitBlt(maskDC, 0, 0, 4, 4, image.hdc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDC, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(maskDC, 1, 1), kBlack);
    // The classic three-step draw: invert, mask, invert.
    Canvas dst(4, 4, kBlue);
    // The mask is expanded through these two colours. White must become all ones and black all
    // zeros, or the SRCAND step would tint the picture instead of keeping or clearing pixels.
    SetBkColor(dst.hdc, kWhite);
    SetTextColor(dst.hdc, kBlack);
    // At a key pixel: blue ^ magenta, kept by the white mask, ^ magenta gives blue again. At (1,
    // 1): blue ^ red is cleared to 0 by the black mask, and 0 ^ red gives red.
    BitBlt(dst.hdc, 0, 0, 4, 4, image.hdc, 0, 0, SRCINVERT);
    BitBlt(dst.hdc, 0, 0, 4, 4, maskDC, 0, 0, SRCAND);
    BitBlt(dst.hdc, 0, 0, 4, 4, image.hdc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.At(1, 1), kRed);
    EXPECT_EQ(dst.At(0, 0), kBlue);
    EXPECT_EQ(dst.At(3, 3), kBlue);
    // Monochrome to colour: black takes the text colour, white the background.
    Canvas tinted(4, 4);
    SetTextColor(tinted.hdc, kRed);
    SetBkColor(tinted.hdc, kBlue);
    BitBlt(tinted.hdc, 0, 0, 4, 4, maskDC, 0, 0, SRCCOPY);
    EXPECT_EQ(tinted.At(1, 1), kRed);
    EXPECT_EQ(tinted.At(2, 2), kBlue);
    // The mask bitmap has to leave the context before it is deleted, because a selected bitmap
    // cannot be.
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
}

TEST(RasterOps, GreyMenuImageIsASilhouetteInTheBrushColour)
{
    // The image drawn on white; 0xB8074A paints the brush where it is dark.
    Canvas image(16, 16, kWhite);
    RECT square{4, 4, 8, 8};
    FillRect(image.hdc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Canvas menu(20, 20, GetSysColor(COLOR_MENU));
    SelectObject(menu.hdc, GetSysColorBrush(COLOR_BTNTEXT));
    BitBlt(menu.hdc, 2, 2, 16, 16, image.hdc, 0, 0, 0x00B8074A);
    // The square at 4 to 8 moves by the blit offset of 2, to 6 to 10. The white around it keeps
    // the menu colour.
    EXPECT_EQ(menu.Ink(GetSysColor(COLOR_MENU)), CRect(6, 6, 10, 10));
    EXPECT_EQ(menu.At(7, 7), GetSysColor(COLOR_BTNTEXT));
}

TEST(RasterOps, StretchBltScalesAndMirrors)
{
    Canvas src(2, 1);
    SetPixel(src.hdc, 0, 0, kRed);
    SetPixel(src.hdc, 1, 0, kBlue);
    Canvas dst(8, 2);
    // Two source columns stretched over four: red covers 0 and 1, blue 2 and 3, and column 4 is
    // left alone.
    StretchBlt(dst.hdc, 0, 0, 4, 2, src.hdc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.At(1, 1), kRed);
    EXPECT_EQ(dst.At(2, 0), kBlue);
    EXPECT_EQ(dst.At(4, 0), kWhite);
    // A negative width draws the picture mirrored.
    StretchBlt(dst.hdc, 8, 0, -4, 1, src.hdc, 0, 0, 2, 1, SRCCOPY);
    // Drawing leftwards from x = 8 covers columns 7 to 4, so the first source pixel ends up
    // rightmost.
    EXPECT_EQ(dst.At(7, 0), kRed);
    EXPECT_EQ(dst.At(4, 0), kBlue);
}

TEST(RasterOps, DisabledLookEmbossesTheDarkPixels)
{
    HBITMAP picture = CreateBitmap(8, 8, 1, 32, nullptr);
    {
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, picture);
        RECT all{0, 0, 8, 8}, dark{2, 2, 5, 5};
        FillRect(mem, &all, GetSysColorBrush(COLOR_3DFACE));
        FillRect(mem, &dark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // A bitmap can be selected into only one context at a time, so it is released here before
        // DrawState uses it.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    Canvas dst(12, 12, face);
    CDC* dc = CDC::FromHandle(dst.hdc);
    // A size of 0, 0 means the picture's own size. The dark square at 2 to 5 moves by the offset
    // to 3 to 6 in the shadow colour, with its highlight one pixel further at 4 to 7. Where they
    // overlap, as at (5, 5), the shadow wins. Together they ink 3 to 7.
    EXPECT_TRUE(dc->DrawState(CPoint(1, 1), CSize(0, 0), picture, DSS_DISABLED));
    EXPECT_EQ(dst.At(3, 3), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(dst.At(5, 5), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(dst.At(6, 6), GetSysColor(COLOR_3DHILIGHT)); // the highlight below and right
    EXPECT_EQ(dst.At(2, 2), face);
    EXPECT_EQ(dst.Ink(face), CRect(3, 3, 7, 7));

    Canvas mono(12, 12, kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    CDC::FromHandle(mono.hdc)->DrawState(CPoint(0, 0), CSize(8, 8), picture, DSS_MONO, red);
    EXPECT_EQ(mono.Ink(), CRect(2, 2, 5, 5));
    EXPECT_EQ(mono.At(3, 3), kRed);
    DeleteObject(red);
    DeleteObject(picture);
}

TEST(Bitmaps, DeviceIndependentPixelsRoundTripAtEachDepth)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 3, 2);
    // 24 bits, bottom-up: the first row in memory is the bottom row.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    // Each pixel is stored blue, green, red, and rows are padded to a multiple of four bytes: 3 *
    // 3 = 9 becomes 12.
    const BYTE rows[2][12] = {{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0},     // blue green red
                              {0, 0, 0, 255, 255, 255, 10, 20, 30, 0, 0, 0}}; // black white
    EXPECT_EQ(SetDIBits(screen, bmp, 0, 2, rows, &bi, DIB_RGB_COLORS), 2);
    // 32 bits, top-down.
    BITMAPINFO top = bi;
    top.bmiHeader.biBitCount = 32;
    top.bmiHeader.biHeight = -2;
    uint32_t px[6] = {};
    EXPECT_EQ(GetDIBits(screen, bmp, 0, 2, px, &top, DIB_RGB_COLORS), 2);
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(px[1] & 0xFFFFFF, 0xFFFFFFu);
    // The bytes 10, 20, 30 are blue, green, red, so the value reads 0x1E140A. DIB pixels have blue
    // in the low byte, whereas a COLORREF has red there.
    EXPECT_EQ(px[2] & 0xFFFFFF, 0x1E140Au);
    EXPECT_EQ(px[3] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(px[5] & 0xFFFFFF, 0xFF0000u);
    // 1 bit: white pixels set their bit.
    struct
    {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } mono{};
    mono.h = bi.bmiHeader;
    mono.h.biBitCount = 1;
    // Three 1-bit pixels still take a four-byte row, so two rows need 8 bytes and the second
    // begins at bits[4]. The leftmost pixel is the highest bit, which makes the middle one 0x40.
    BYTE bits[8] = {};
    EXPECT_EQ(
        GetDIBits(screen, bmp, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(bits[4], 0x40); // top row (last in a bottom-up DIB): black, white, dark
    EXPECT_EQ(mono.colors[1].rgbRed, 255);
    // Without a buffer the header is filled in.
    BITMAPINFO ask{};
    // The size must be set before the call. The bit count left at zero asks for a description of
    // the bitmap instead of its pixels.
    ask.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(GetDIBits(screen, bmp, 0, 0, nullptr, &ask, DIB_RGB_COLORS), 2);
    EXPECT_EQ(ask.bmiHeader.biWidth, 3);
    EXPECT_EQ(ask.bmiHeader.biBitCount, 32);
    DeleteObject(bmp);
    ReleaseDC(nullptr, screen);
}

// 4 and 8 bits take the nearest colour of a fixed table, copied after the
// header; 16 bits are 5-5-5.
TEST(Bitmaps, PalettedAndSixteenBitOutput)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 3, 1);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    const BYTE row[12] = {0,  0,   250, 255, 255, 255,
                          10, 130, 0,   0,   0,   0}; // red-ish, white, green-ish
    ASSERT_EQ(SetDIBits(screen, bmp, 0, 1, row, &bi, DIB_RGB_COLORS), 1);
    // The colour table is written straight after the header. BITMAPINFO has room for one entry
    // only, so this struct provides the 256 that 8 bits can need.
    struct
    {
        BITMAPINFOHEADER h;
        RGBQUAD colors[256];
    } pal{};
    for (int bits : {4, 8})
    {
        SCOPED_TRACE(bits);
        pal.h = bi.bmiHeader;
        pal.h.biBitCount = static_cast<WORD>(bits);
        BYTE out[4] = {};
        ASSERT_EQ(
            GetDIBits(screen, bmp, 0, 1, out, reinterpret_cast<BITMAPINFO*>(&pal), DIB_RGB_COLORS),
            1);
        // At 4 bits two pixels share a byte with the left one in the high half, so the third pixel
        // is the high half of out[1]. At 8 bits each pixel has its own byte.
        const int idx[3] = {bits == 4 ? out[0] >> 4 : out[0], bits == 4 ? out[0] & 0xF : out[1],
                            bits == 4 ? out[1] >> 4 : out[2]};
        EXPECT_EQ(pal.colors[idx[0]].rgbRed, 255);
        EXPECT_EQ(pal.colors[idx[0]].rgbGreen, 0);
        EXPECT_EQ(pal.colors[idx[1]].rgbBlue, 255);
        EXPECT_EQ(pal.colors[idx[1]].rgbGreen, 255);
        // Ranges rather than exact values, because the nearest entry to green 130 depends on the
        // table.
        EXPECT_LT(pal.colors[idx[2]].rgbRed, 60);
        EXPECT_GT(pal.colors[idx[2]].rgbGreen, 100);
    }
    BITMAPINFO sixteen = bi;
    sixteen.bmiHeader.biBitCount = 16;
    BYTE out16[8] = {};
    ASSERT_EQ(GetDIBits(screen, bmp, 0, 1, out16, &sixteen, DIB_RGB_COLORS), 1);
    // Each channel keeps its top five bits, with red highest: 250 >> 3 = 31. For the third pixel
    // green is 130 >> 3 = 16 and blue 10 >> 3 = 1.
    EXPECT_EQ(out16[0] | (out16[1] << 8), (31 << 10) | 0);
    EXPECT_EQ(out16[2] | (out16[3] << 8), 0x7FFF);
    EXPECT_EQ(out16[4] | (out16[5] << 8), (16 << 5) | 1);
    // The palette calls: the default palette comes back, nothing is mapped.
    HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(SelectPalette(screen, def, FALSE), def);
    EXPECT_EQ(RealizePalette(screen), 0u);
    EXPECT_EQ(SelectPalette(screen, nullptr, FALSE), nullptr);
    DeleteObject(bmp);
    ReleaseDC(nullptr, screen);
}

TEST(Bitmaps, SectionBitsAndDrawingSeeEachOther)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    // A negative height puts the top row first, so pixel (x, y) is px[y * 4 + x]: (1, 1) is index
    // 5 and (2, 3) is index 14.
    bi.bmiHeader.biHeight = -4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    auto* px = static_cast<uint32_t*>(bits);
    px[5] = 0x00FF0000; // (1, 1) red
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    EXPECT_EQ(GetPixel(mem, 1, 1), kRed);
    SetPixel(mem, 2, 3, kBlue);
    EXPECT_EQ(px[14] & 0xFFFFFF, 0x0000FFu);
    BITMAP bm{};
    GetObject(dib, sizeof(bm), &bm);
    // GetObject reports the very memory the section handed out, not a copy. Four pixels of four
    // bytes make the row width of 16.
    EXPECT_EQ(bm.bmBits, bits);
    EXPECT_EQ(bm.bmWidthBytes, 16);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
}

} // namespace
