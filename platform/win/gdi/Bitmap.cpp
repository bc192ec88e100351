// Bitmaps as Cairo image surfaces, and moving pixels in and out of them in
// the device-independent formats.
#include "platform/win/gdi/Bitmap.h"

#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/RasterOps.h"

#include <cstring>
#include <vector>

namespace gdi
{

namespace
{

// Large enough for any page a printer or a screen needs, small enough that
// a wrong size cannot ask for gigabytes.
constexpr long long kMaxPixels = 1LL << 27;

// DIB rows are padded to a multiple of 4 bytes. At 24 bits a width of 5 needs 15 bytes: (120 + 31)
// / 32 is 4, giving a stride of 16.
int DibStride(int width, int bpp)
{
    return ((width * bpp + 31) / 32) * 4;
}

// The depths ReadRow can decode. 16 is absent although WriteRow can produce it, because ReadRow's
// default branch would take such pixels for 32-bit ones.
bool SupportedDepth(int bpp)
{
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
}

// One row of DIB pixels to surface pixels.
void ReadRow(const BYTE* row, int bpp, int width, const RGBQUAD* colors, int nColors, uint32_t* out)
{
    auto fromTable = [&](int index) -> uint32_t
    {
        // With no table, or an index past its end, index 0 becomes black and any other white, so a
        // short table is not read beyond nColors.
        if (!colors || index >= nColors) return index ? 0xFFFFFFFFu : 0xFF000000u;
        const RGBQUAD& q = colors[index];
        return 0xFF000000u | (static_cast<uint32_t>(q.rgbRed) << 16) |
               (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
    };
    for (int x = 0; x < width; ++x)
    {
        switch (bpp)
        {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
            out[x] = fromTable((row[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            // An even x is the high half of its byte, an odd x the low half.
            out[x] = fromTable((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
            break;
        case 8:
            out[x] = fromTable(row[x]);
            break;
        case 24:
            // DIB bytes run blue, green, red. Alpha is forced to opaque, as the surface is ARGB.
            out[x] = 0xFF000000u | (static_cast<uint32_t>(row[x * 3 + 2]) << 16) |
                     (static_cast<uint32_t>(row[x * 3 + 1]) << 8) | row[x * 3];
            break;
        default:
            // The fourth byte of a 32-bit pixel is ignored, so a source that leaves it at zero
            // still comes out opaque.
            out[x] = 0xFF000000u | (static_cast<uint32_t>(row[x * 4 + 2]) << 16) |
                     (static_cast<uint32_t>(row[x * 4 + 1]) << 8) | row[x * 4];
            break;
        }
    }
}

bool IsWhite(uint32_t p)
{
    // The split between black and white is left to ToMono, so 1-bit output and Threshold agree on
    // every pixel.
    return ToMono(ToColor(p)) == RGB(255, 255, 255);
}

// The fixed colour tables GetDIBits gives 4- and 8-bit pixels: the 16
// colours of the classic palette, and for 256 those 16, a 6 x 6 x 6 colour
// cube and 24 greys.
const RGBQUAD* FixedColorTable(int bpp)
{
    // Both tables are built once and live until the program ends, so the returned pointer stays
    // valid. GetDIBits copies the same table that WriteRow indexed, which keeps indexes and
    // colours in step.
    static const std::vector<RGBQUAD> table16 = []
    {
        static const BYTE v[16][3] = {
            {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        std::vector<RGBQUAD> t;
        // RGBQUAD starts with blue, so the red, green, blue triples are turned round.
        for (const auto& c : v)
            t.push_back(RGBQUAD{c[2], c[1], c[0], 0});
        return t;
    }();
    static const std::vector<RGBQUAD> table256 = []
    {
        std::vector<RGBQUAD> t = table16;
        // Cube entry (r, g, b) sits at 16 + 36r + 6g + b, in steps of 51 from 0 to 255; (1, 0, 0)
        // is index 52. The total is 16 + 216 + 24 = 256.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    t.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                        static_cast<BYTE>(r * 51), 0});
        for (int i = 1; i <= 24; ++i)
        {
            // The greys run from 10 (i = 1) to 244 (i = 24), leaving out black and white, which
            // the table already has.
            const BYTE g = static_cast<BYTE>(i * 255 / 25);
            t.push_back(RGBQUAD{g, g, g, 0});
        }
        return t;
    }();
    return bpp == 4 ? table16.data() : table256.data();
}

// The index of the table colour nearest to a surface pixel.
BYTE NearestIndex(uint32_t p, const RGBQUAD* table, int n)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    int best = 0;
    // Negative means no candidate yet, so the first entry is always taken.
    long bestDist = -1;
    for (int i = 0; i < n; ++i)
    {
        const long dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = b - table[i].rgbBlue;
        const long dist = dr * dr + dg * dg + db * db;
        // Only a strictly smaller distance wins, so the first of equal entries is kept: pure red
        // gives 9, not its duplicate at 196 in the cube.
        if (bestDist < 0 || dist < bestDist)
        {
            best = i;
            bestDist = dist;
            if (dist == 0) break;
        }
    }
    return static_cast<BYTE>(best);
}

// One row of surface pixels to DIB pixels (1, 4, 8, 16, 24 or 32 bits);
// 4 and 8 bits index the fixed colour tables, 16 bits are 5-5-5.
void WriteRow(const uint32_t* in, int bpp, int width, BYTE* row)
{
    // The 1- and 4-bit branches OR into the row, so old bits must be cleared first. This clears
    // the full padded stride, so the buffer must hold DibStride bytes even if the caller needs
    // fewer.
    if (bpp <= 8) std::memset(row, 0, static_cast<size_t>(DibStride(width, bpp)));
    const RGBQUAD* table = bpp == 4 || bpp == 8 ? FixedColorTable(bpp) : nullptr;
    for (int x = 0; x < width; ++x)
    {
        const uint32_t p = in[x];
        if (bpp == 1)
        {
            if (IsWhite(p)) row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
        }
        else if (bpp == 4)
        {
            const BYTE index = NearestIndex(p, table, 16);
            row[x >> 1] |= static_cast<BYTE>((x & 1) ? index : index << 4);
        }
        else if (bpp == 8)
        {
            row[x] = NearestIndex(p, table, 256);
        }
        else if (bpp == 16)
        {
            // Each channel keeps its top five bits. Red 255, green 128, blue 0 become 31, 16 and
            // 0, which pack to 0x7E00 and are stored low byte first.
            const unsigned v =
                (((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F);
            row[x * 2] = static_cast<BYTE>(v);
            row[x * 2 + 1] = static_cast<BYTE>(v >> 8);
        }
        else if (bpp == 24)
        {
            row[x * 3] = static_cast<BYTE>(p);
            row[x * 3 + 1] = static_cast<BYTE>(p >> 8);
            row[x * 3 + 2] = static_cast<BYTE>(p >> 16);
        }
        else
        {
            row[x * 4] = static_cast<BYTE>(p);
            row[x * 4 + 1] = static_cast<BYTE>(p >> 8);
            row[x * 4 + 2] = static_cast<BYTE>(p >> 16);
            row[x * 4 + 3] = 0;
        }
    }
}

int ColorTableSize(const BITMAPINFOHEADER& h)
{
    if (h.biBitCount > 8) return 0;
    // A biClrUsed of zero means a full table, for example 256 entries at 8 bits.
    return h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
}

// Makes a monochrome bitmap's pixels exactly black or white.
void Threshold(BitmapObj& bmp)
{
    // Monochrome bitmaps also keep 32-bit surface pixels, so a colour DIB copied into one leaves
    // colours behind until this runs.
    if (!bmp.IsMono()) return;
    for (int y = 0; y < bmp.height; ++y)
    {
        uint32_t* row = bmp.Pixels() + y * bmp.Stride();
        for (int x = 0; x < bmp.width; ++x)
            row[x] = IsWhite(row[x]) ? 0xFFFFFFFFu : 0xFF000000u;
    }
}

std::shared_ptr<BitmapObj> BitmapFromHeader(const BITMAPINFOHEADER& h)
{
    // A negative height marks a top-down DIB; the bitmap's size is its absolute value.
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    return NewBitmap(h.biWidth, height, h.biBitCount == 1 ? 1 : 32);
}

} // namespace

BitmapObj::~BitmapObj()
{
    if (surface) cairo_surface_destroy(surface);
}

int BitmapObj::Stride() const
{
    // Cairo gives bytes; dividing by 4 gives a step in pixels that can be added to Pixels().
    return cairo_image_surface_get_stride(surface) / 4;
}

// The pointer goes straight into Cairo's memory. Flush the surface before using it, and mark the
// surface dirty after writing.
uint32_t* BitmapObj::Pixels() const
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
}

// Without a buffer this returns the size needed; with one it copies at most c bytes and returns
// how many.
int BitmapObj::Describe(int c, LPVOID pv) const
{
    BITMAP bm{};
    bm.bmWidth = width;
    bm.bmHeight = height;
    const int depth = dibBpp ? dibBpp : bpp;
    bm.bmBitsPixel = static_cast<WORD>(depth);
    bm.bmPlanes = 1;
    // Sections report 4-byte row padding, other bitmaps 2-byte padding: a monochrome width of 10
    // gives 4 or 2 bytes.
    bm.bmWidthBytes = dibBpp ? DibStride(width, dibBpp) : ((width * bpp + 15) / 16) * 2;
    // Points into the bitmap's own buffer, so it is valid only as long as the bitmap.
    bm.bmBits = dibBits.empty() ? nullptr : const_cast<BYTE*>(dibBits.data());
    if (!pv) return static_cast<int>(sizeof(BITMAP));
    const int n = std::min(c, static_cast<int>(sizeof(BITMAP)));
    std::memcpy(pv, &bm, static_cast<size_t>(n));
    return n;
}

// A DIB section holds its pixels twice: dibBits, which the program writes through its pointer, and
// the surface. This brings the surface up to date and must come before reading or changing it, or
// direct writes are missed. Other bitmaps have no dibBits and are left alone.
void BitmapObj::LoadDib()
{
    if (dibBits.empty()) return;
    cairo_surface_flush(surface);
    const int stride = DibStride(width, dibBpp);
    static const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    for (int y = 0; y < height; ++y)
    {
        // Bottom-up bits store the last row first: with a height of 10, surface row 0 comes from
        // stored row 9.
        const int srcRow = dibTopDown ? y : height - 1 - y;
        ReadRow(dibBits.data() + static_cast<size_t>(srcRow) * stride, dibBpp, width, mono, 2,
                Pixels() + y * Stride());
    }
    cairo_surface_mark_dirty(surface);
}

// The way back, needed after the surface changes: without it the program would not see the change
// through its pointer, and the next LoadDib would overwrite it with the old bits. At 32 bits the
// fourth byte comes out as zero.
void BitmapObj::StoreDib()
{
    if (dibBits.empty()) return;
    cairo_surface_flush(surface);
    const int stride = DibStride(width, dibBpp);
    for (int y = 0; y < height; ++y)
    {
        const int dstRow = dibTopDown ? y : height - 1 - y;
        WriteRow(Pixels() + y * Stride(), dibBpp, width,
                 dibBits.data() + static_cast<size_t>(dstRow) * stride);
    }
}

std::shared_ptr<BitmapObj> NewBitmap(int cx, int cy, int bpp, uint32_t fill)
{
    // The product is formed in long long, so large sides cannot overflow int before the
    // comparison. 16384 x 8192 is exactly the limit and still passes.
    if (cx <= 0 || cy <= 0 || static_cast<long long>(cx) * cy > kMaxPixels) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    // Cairo reports failure through an error surface rather than a null pointer, and that surface
    // is released too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto bmp = std::make_shared<BitmapObj>();
    bmp->surface = s;
    bmp->width = cx;
    bmp->height = cy;
    // Depths other than 1 are all held as 32 bits; a section's own depth is kept apart in dibBpp.
    bmp->bpp = bpp == 1 ? 1 : 32;
    uint32_t* px = bmp->Pixels();
    const int stride = bmp->Stride();
    for (int y = 0; y < cy; ++y)
        std::fill(px + y * stride, px + y * stride + cx, fill);
    cairo_surface_mark_dirty(s);
    return bmp;
}

HBITMAP DefaultBitmap()
{
    // One 1 x 1 monochrome bitmap is made on the first call and its handle shared by all later
    // ones.
    static HBITMAP h = nullptr;
    if (!h)
    {
        auto bmp = NewBitmap(1, 1, 1);
        bmp->stock = true;
        h = static_cast<HBITMAP>(AddObject(bmp));
    }
    return h;
}

} // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    if (nPlanes != 1) return nullptr;
    auto bmp = NewBitmap(nWidth, nHeight, nBitCount == 1 ? 1 : 32);
    if (!bmp) return nullptr;
    HBITMAP h = static_cast<HBITMAP>(AddObject(bmp));
    if (lpBits)
    {
        // The size of the rows SetBitmapBits will take, padded to 2 bytes when monochrome: a width
        // of 10 needs 2 bytes per row, not a DIB's 4.
        const int rowBytes = bmp->IsMono() ? ((nWidth + 15) / 16) * 2 : nWidth * 4;
        SetBitmapBits(h, static_cast<DWORD>(rowBytes * nHeight), lpBits);
    }
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* pbm)
{
    if (!pbm) return nullptr;
    return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return nullptr;
    // The depth follows the context: monochrome gives a 1-bit bitmap, anything else 32 bits.
    auto bmp = NewBitmap(cx, cy, dc->IsMono() ? 1 : 32);
    return bmp ? static_cast<HBITMAP>(AddObject(bmp)) : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT, void** ppvBits, void*, DWORD)
{
    // Cleared first, so the caller gets a null pointer on every failing return below.
    if (ppvBits) *ppvBits = nullptr;
    if (!pbmi) return nullptr;
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    if (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32) return nullptr;
    if (h.biCompression != BI_RGB) return nullptr;
    auto bmp = BitmapFromHeader(h);
    if (!bmp) return nullptr;
    bmp->dibBpp = h.biBitCount;
    bmp->dibTopDown = h.biHeight < 0;
    // The buffer gets its final size here. The caller keeps a raw pointer into it, so dibBits must
    // not be resized while the bitmap lives.
    bmp->dibBits.assign(static_cast<size_t>(DibStride(bmp->width, h.biBitCount)) * bmp->height, 0);
    if (ppvBits) *ppvBits = bmp->dibBits.data();
    return static_cast<HBITMAP>(AddObject(bmp));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage)
{
    if (!pbmih) return nullptr;
    const int height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    // The result is a 32-bit bitmap whatever depth the header names. Without CBM_INIT it keeps
    // NewBitmap's default fill.
    auto bmp = NewBitmap(pbmih->biWidth, height, 32);
    if (!bmp) return nullptr;
    HBITMAP h = static_cast<HBITMAP>(AddObject(bmp));
    if ((flInit & CBM_INIT) && pjBits && pbmi)
        SetDIBits(hdc, h, 0, static_cast<UINT>(height), pjBits, pbmi, iUsage);
    return h;
}

int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT)
{
    auto bmp = FindBitmap(hbm);
    if (!bmp || !lpbmi) return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    // A null buffer makes this a query: only the header is filled in and no pixels are copied.
    if (!lpvBits)
    {
        // Describe the bitmap: its size and depth.
        h.biWidth = bmp->width;
        h.biHeight = bmp->height;
        h.biPlanes = 1;
        // A depth the caller already chose is kept, so that biSizeImage below fits the buffer for
        // that depth.
        if (h.biBitCount == 0) h.biBitCount = static_cast<WORD>(bmp->IsMono() ? 1 : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DibStride(bmp->width, h.biBitCount) * bmp->height);
        return bmp->height;
    }
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 16 &&
        h.biBitCount != 24 && h.biBitCount != 32)
        return 0;
    // Rows are neither cropped nor stretched, so the widths must match.
    if (h.biWidth != bmp->width) return 0;
    const bool topDown = h.biHeight < 0;
    const int height = topDown ? -h.biHeight : h.biHeight;
    if (height <= 0) return 0;
    bmp->LoadDib();
    cairo_surface_flush(bmp->surface);
    const int stride = DibStride(bmp->width, h.biBitCount);
    int copied = 0;
    // Scan line n of the DIB counts from the bottom for bottom-up DIBs.
    for (UINT line = start; line < start + cLines && static_cast<int>(line) < height; ++line)
    {
        const int bmpRow =
            topDown ? static_cast<int>(line) : bmp->height - 1 - static_cast<int>(line);
        // The header's height may exceed the bitmap's; lines without a matching row are skipped
        // and not counted.
        if (bmpRow < 0 || bmpRow >= bmp->height) continue;
        BYTE* out = static_cast<BYTE*>(lpvBits) + static_cast<size_t>(line - start) * stride;
        WriteRow(bmp->Pixels() + bmpRow * bmp->Stride(), h.biBitCount, bmp->width, out);
        ++copied;
    }
    // The colour table is written behind the header, so the caller's BITMAPINFO needs room for 2,
    // 16 or 256 entries at 1, 4 or 8 bits.
    if (h.biBitCount == 1)
    {
        lpbmi->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        (&lpbmi->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
    }
    else if (h.biBitCount == 4 || h.biBitCount == 8)
    {
        std::memcpy(lpbmi->bmiColors, FixedColorTable(h.biBitCount),
                    sizeof(RGBQUAD) * (static_cast<size_t>(1) << h.biBitCount));
    }
    // The size of the whole DIB, even if only some of its lines were asked for.
    h.biSizeImage = static_cast<DWORD>(stride * height);
    return copied;
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
              const BITMAPINFO* lpbmi, UINT)
{
    auto bmp = FindBitmap(hbm);
    if (!bmp || !lpbmi || !lpBits) return 0;
    const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (!SupportedDepth(h.biBitCount) || h.biCompression != BI_RGB) return 0;
    const bool topDown = h.biHeight < 0;
    const int height = topDown ? -h.biHeight : h.biHeight;
    // A wider DIB is cut off at the bitmap's right edge; a narrower one leaves the pixels beyond
    // it as they were.
    const int width = std::min<int>(h.biWidth, bmp->width);
    if (h.biWidth <= 0 || height <= 0) return 0;
    // StoreDib at the end rewrites every row, so the rows not set here must first hold the
    // section's current bits.
    bmp->LoadDib();
    cairo_surface_flush(bmp->surface);
    const int stride = DibStride(h.biWidth, h.biBitCount);
    // Sized by the DIB's width, since ReadRow decodes the full source row before the copy crops
    // it.
    std::vector<uint32_t> row(static_cast<size_t>(h.biWidth));
    int set = 0;
    for (UINT line = start; line < start + cLines && static_cast<int>(line) < height; ++line)
    {
        const int bmpRow = topDown ? static_cast<int>(line) : height - 1 - static_cast<int>(line);
        if (bmpRow < 0 || bmpRow >= bmp->height) continue;
        const BYTE* in =
            static_cast<const BYTE*>(lpBits) + static_cast<size_t>(line - start) * stride;
        ReadRow(in, h.biBitCount, h.biWidth, lpbmi->bmiColors, ColorTableSize(h), row.data());
        std::memcpy(bmp->Pixels() + bmpRow * bmp->Stride(), row.data(),
                    static_cast<size_t>(width) * 4);
        ++set;
    }
    // Must come before StoreDib, so that the surface and a section's bits hold the same black and
    // white.
    Threshold(*bmp);
    cairo_surface_mark_dirty(bmp->surface);
    bmp->StoreDib();
    return set;
}

// Unpacks the DIB into a temporary bitmap and lets StretchBlt do the scaling and the raster
// operation. On success it returns the DIB's full height, not SrcHeight.
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop)
{
    if (!lpbmi || !lpBits || !LookupDC(hdc)) return 0;
    const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto bmp = NewBitmap(h.biWidth, height, h.biBitCount == 1 ? 1 : 32);
    if (!bmp) return 0;
    HBITMAP hbm = static_cast<HBITMAP>(AddObject(bmp));
    SetDIBits(hdc, hbm, 0, static_cast<UINT>(height), lpBits, lpbmi, iUsage);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, hbm);
    // Source rows count from the bottom of a bottom-up DIB.
    const int sy = h.biHeight < 0 ? ySrc : height - ySrc - SrcHeight;
    // For a bottom-up DIB 100 lines high, ySrc 10 with SrcHeight 20 makes sy 70.
    const BOOL ok = StretchBlt(hdc, xDest, yDest, DestWidth, DestHeight, mem, xSrc, sy, SrcWidth,
                               SrcHeight, rop);
    // The bitmap is taken out of the context before either is deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(hbm);
    return ok ? height : 0;
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    auto bmp = FindBitmap(hbit);
    if (!bmp || !lpvBits || cb <= 0) return 0;
    bmp->LoadDib();
    cairo_surface_flush(bmp->surface);
    // Device rows: 32-bit pixels, or 1 bit padded to 2 bytes.
    const int rowBytes = bmp->IsMono() ? ((bmp->width + 15) / 16) * 2 : bmp->width * 4;
    LONG done = 0;
    // Longer than rowBytes on purpose: WriteRow clears a row padded to 4 bytes, while a monochrome
    // row here may be only 2 bytes long. Writing straight to the caller's buffer could run past
    // its end.
    std::vector<BYTE> row(static_cast<size_t>(DibStride(bmp->width, bmp->IsMono() ? 1 : 32)));
    for (int y = 0; y < bmp->height && done < cb; ++y)
    {
        WriteRow(bmp->Pixels() + y * bmp->Stride(), bmp->IsMono() ? 1 : 32, bmp->width, row.data());
        // The last row may be cut short, so exactly cb bytes are filled if the bitmap has that
        // many.
        const LONG n = std::min<LONG>(rowBytes, cb - done);
        std::memcpy(static_cast<BYTE*>(lpvBits) + done, row.data(), static_cast<size_t>(n));
        done += n;
    }
    return done;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    auto bmp = FindBitmap(hbm);
    if (!bmp || !pvBits) return 0;
    bmp->LoadDib();
    cairo_surface_flush(bmp->surface);
    const int bpp = bmp->IsMono() ? 1 : 32;
    const int rowBytes = bmp->IsMono() ? ((bmp->width + 15) / 16) * 2 : bmp->width * 4;
    const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    LONG done = 0;
    std::vector<BYTE> row(static_cast<size_t>(DibStride(bmp->width, bpp)), 0);
    // Only whole rows are taken, unlike in GetBitmapBits: with 40-byte rows and cb = 100, two rows
    // are set and 80 is returned. The remaining rows keep their pixels.
    for (int y = 0; y < bmp->height && done + rowBytes <= static_cast<LONG>(cb); ++y)
    {
        std::memcpy(row.data(), static_cast<const BYTE*>(pvBits) + done,
                    static_cast<size_t>(rowBytes));
        ReadRow(row.data(), bpp, bmp->width, mono, 2, bmp->Pixels() + y * bmp->Stride());
        done += rowBytes;
    }
    cairo_surface_mark_dirty(bmp->surface);
    bmp->StoreDib();
    return done;
}

BOOL GdiFlush()
{
    return TRUE;
}

// The bitmap still owns the returned surface, so callers must not destroy it. A section's direct
// writes are loaded first.
_cairo_surface* GetBitmapSurface(HBITMAP hbm)
{
    auto bmp = FindBitmap(hbm);
    if (!bmp) return nullptr;
    bmp->LoadDib();
    return bmp->surface;
}

BOOL WriteBitmapImage(HBITMAP hbm, const char* pszPath)
{
    cairo_surface_t* s = GetBitmapSurface(hbm);
    if (!s || !pszPath) return FALSE;
    cairo_surface_flush(s);
    return cairo_surface_write_to_png(s, pszPath) == CAIRO_STATUS_SUCCESS;
}

BOOL WriteDCImage(HDC hdc, const char* pszPath)
{
    DeviceContext* dc = LookupDC(hdc);
    // Only a memory context is written, through the bitmap selected into it; other kinds are
    // refused.
    if (!dc || dc->kind != DeviceKind::Memory) return FALSE;
    return WriteBitmapImage(dc->hBitmap, pszPath);
}
