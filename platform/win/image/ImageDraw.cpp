// Drawing decoded pictures with alpha. Bitmaps and contexts keep no alpha,
// so a picture is composed in device pixels: the covered part of the
// target is copied into a work bitmap, the picture is blended over it, and
// the result is copied back, all through the public raster calls, so
// clipping and every kind of context behave as for any other copy.
#include "platform/win/image/ImageDraw.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/RasterOps.h"

#include <algorithm>

namespace
{

// Puts two opposite corners in order, as a mapping mode with a rising y axis or a mirrored x axis
// hands them over swapped: (10, 50) and (30, 20) become {10, 20, 30, 50}.
RECT Normalized(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

BITMAPINFO TopDown32(int cx, int cy)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    // A negative height makes GDI store the top row first, so callers can index the buffer as y *
    // cx + x. With a positive height the picture would come out upside down.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Blends a premultiplied source pixel, weighted by nAlpha, over an opaque
// destination pixel.
std::uint32_t Blend(std::uint32_t s, std::uint32_t d, unsigned nAlpha)
{
    unsigned a = s >> 24;
    // Adding 127 before dividing by 255 rounds to nearest: alpha 255 at nAlpha 128 gives 128.
    if (nAlpha != 255) a = (a * nAlpha + 127) / 255;
    if (a == 0) return d;
    // Weighting by an nAlpha below 255 brings the alpha under 255, so this case is reached with
    // unweighted pixels and the source can replace the target as it stands.
    if (a == 255) return s | 0xFF000000u;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        unsigned sc = (s >> shift) & 0xFF;
        if (nAlpha != 255) sc = (sc * nAlpha + 127) / 255;
        const unsigned dc = (d >> shift) & 0xFF;
        // The source colour already contains its alpha, so just the target is scaled. Half red
        // 0x80800000 over white gives 128 + 127 = 255 for red and 0 + 127 for green and blue,
        // hence 0xFFFF7F7F. The cap at 255 keeps a colour larger than its alpha from carrying into
        // the next channel.
        out |= std::min(255u, sc + (dc * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

} // namespace

BOOL DrawImagePixels(HDC hdc, const RECT& rcDest, const ImagePixels& image, const RECT& rcSrc,
                     BYTE nAlpha)
{
    if (!hdc || image.IsEmpty()) return FALSE;
    // The part is cut to the picture so that later pixel reads stay inside it. The target is not
    // cut to match: what remains is stretched over the whole of rcDest. A caller that wants no
    // stretching must cut both rectangles itself, as ImageList_DrawIndirect does.
    RECT src = {std::max<LONG>(rcSrc.left, 0), std::max<LONG>(rcSrc.top, 0),
                std::min<LONG>(rcSrc.right, image.width),
                std::min<LONG>(rcSrc.bottom, image.height)};
    // Nothing to show counts as success, unlike a missing context or picture.
    if (src.right <= src.left || src.bottom <= src.top || nAlpha == 0) return TRUE;

    POINT corners[2] = {{rcDest.left, rcDest.top}, {rcDest.right, rcDest.bottom}};
    // The corners must be converted while the caller's mapping mode is still in force, before it
    // is replaced by MM_TEXT below.
    if (!LPtoDP(hdc, corners, 2)) return FALSE;
    const RECT dev = Normalized(corners[0], corners[1]);
    if (dev.right <= dev.left || dev.bottom <= dev.top) return TRUE;
    const long long devW = dev.right - dev.left;
    const long long devH = dev.bottom - dev.top;
    const long long srcW = src.right - src.left;
    const long long srcH = src.bottom - src.top;

    // Work in device pixels from here on.
    const int nSaved = SaveDC(hdc);
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    RECT clip = {};
    // GetClipBox answers in logical units, which match dev now that the mapping is MM_TEXT with
    // both origins at zero. Asked earlier, it could not be intersected with dev.
    GetClipBox(hdc, &clip);
    RECT area = {};
    BOOL bOk = TRUE;
    if (IntersectRect(&area, &dev, &clip))
    {
        const int cx = area.right - area.left;
        const int cy = area.bottom - area.top;
        // When no pixel can let the target show through, reading the target back is skipped. The
        // opaque black fill is enough then, since the loop overwrites each pixel.
        const bool bBlend = nAlpha != 255 || image.HasTransparency();
        HDC hMem = CreateCompatibleDC(hdc);
        HBITMAP hWork = CreateBitmap(cx, cy, 1, 32, nullptr);
        std::vector<std::uint32_t> pixels;
        bOk = hMem && hWork;
        if (bOk)
        {
            pixels.assign(static_cast<size_t>(cx) * cy, 0xFF000000u);
            BITMAPINFO bi = TopDown32(cx, cy);
            if (bBlend)
            {
                HGDIOBJ hOld = SelectObject(hMem, hWork);
                BitBlt(hMem, 0, 0, cx, cy, hdc, area.left, area.top, SRCCOPY);
                // GetDIBits and SetDIBits require a bitmap that is not selected into a context, so
                // the work bitmap is taken out again before its pixels are read.
                SelectObject(hMem, hOld);
                GetDIBits(hMem, hWork, 0, cy, pixels.data(), &bi, DIB_RGB_COLORS);
            }
            for (int y = 0; y < cy; ++y)
            {
                // The source pixel under the centre of each target pixel.
                const long long ty = area.top + y - dev.top;
                // Example: 2 source rows over 4 target rows take rows 0, 0, 1, 1. The largest ty
                // is devH - 1, which keeps the quotient below srcH. Because ty counts from dev.top
                // and not from area.top, clipping does not shift the picture, and the 64-bit
                // products do not overflow for large stretches.
                const int sy = static_cast<int>(src.top + (2 * ty + 1) * srcH / (2 * devH));
                std::uint32_t* pRow = pixels.data() + static_cast<size_t>(y) * cx;
                for (int x = 0; x < cx; ++x)
                {
                    const long long tx = area.left + x - dev.left;
                    const int sx = static_cast<int>(src.left + (2 * tx + 1) * srcW / (2 * devW));
                    // The fourth byte of a pixel read through GDI carries no usable alpha, so the
                    // target is made opaque before blending.
                    pRow[x] = Blend(image.At(sx, sy), pRow[x] | 0xFF000000u, nAlpha);
                }
            }
            SetDIBits(hMem, hWork, 0, cy, pixels.data(), &bi, DIB_RGB_COLORS);
            HGDIOBJ hOld = SelectObject(hMem, hWork);
            bOk = BitBlt(hdc, area.left, area.top, cx, cy, hMem, 0, 0, SRCCOPY);
            SelectObject(hMem, hOld);
        }
        if (hWork) DeleteObject(hWork);
        if (hMem) DeleteDC(hMem);
    }
    // Gives the caller back its mapping mode and origins, also when the work bitmap could not be
    // made.
    RestoreDC(hdc, nSaved);
    return bOk;
}

BOOL DrawImagePixels(HDC hdc, const RECT& rcDest, const ImagePixels& image, BYTE nAlpha)
{
    return DrawImagePixels(hdc, rcDest, image, RECT{0, 0, image.width, image.height}, nAlpha);
}

HBITMAP CreateBitmapFromPixels(const ImagePixels& image)
{
    if (image.IsEmpty()) return nullptr;
    HBITMAP hBitmap = CreateBitmap(image.width, image.height, 1, 32, nullptr);
    if (!hBitmap) return nullptr;
    BITMAPINFO bi = TopDown32(image.width, image.height);
    HDC hdc = CreateCompatibleDC(nullptr);
    // SetDIBits returns the number of rows it stored. Anything short of the full height is treated
    // as failure and the half-filled bitmap is deleted; on success the caller owns the bitmap.
    const int nLines =
        SetDIBits(hdc, hBitmap, 0, image.height, image.pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(hdc);
    if (nLines != image.height)
    {
        DeleteObject(hBitmap);
        return nullptr;
    }
    return hBitmap;
}

BOOL ReadBitmapPixels(HBITMAP hBitmap, ImagePixels& out)
{
    // Clearing first means that a failure does not leave the caller with the pixels of an earlier
    // picture.
    out.Clear();
    BITMAP bm = {};
    // The size check turns down handles for which GetObject does not fill a whole BITMAP.
    if (!hBitmap || GetObject(hBitmap, sizeof bm, &bm) != sizeof bm) return FALSE;
    if (!out.Allocate(bm.bmWidth, bm.bmHeight)) return FALSE;
    BITMAPINFO bi = TopDown32(bm.bmWidth, bm.bmHeight);
    HDC hdc = CreateCompatibleDC(nullptr);
    const int nLines =
        GetDIBits(hdc, hBitmap, 0, bm.bmHeight, out.pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(hdc);
    if (nLines != bm.bmHeight)
    {
        out.Clear();
        return FALSE;
    }
    // Opaque alpha is needed by later steps: with a fourth byte of 0, Blend would treat the pixel
    // as invisible. Image lists punch their transparent pixels into this opaque result.
    for (std::uint32_t& px : out.pixels)
        px |= 0xFF000000u;
    return TRUE;
}

ImagePixels ScaleImagePixels(const ImagePixels& image, int cx, int cy)
{
    ImagePixels out;
    if (image.IsEmpty() || !out.Allocate(cx, cy)) return out;
    for (int y = 0; y < cy; ++y)
    {
        // Samples at pixel centres, as DrawImagePixels does. Going from 32 to 16 pixels reads
        // source positions 1, 3, up to 31, so the index stays inside the picture.
        const int sy = static_cast<int>((2LL * y + 1) * image.height / (2LL * cy));
        for (int x = 0; x < cx; ++x)
            out.At(x, y) = image.At(static_cast<int>((2LL * x + 1) * image.width / (2LL * cx)), sy);
    }
    return out;
}
