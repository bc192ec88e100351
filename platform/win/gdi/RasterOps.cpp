// Raster operations between device contexts, and DrawState.
#include "platform/win/gdi/RasterOps.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/SysColors.h"

#include <cmath>
#include <cstring>

using namespace gdi;

namespace
{

// Combines source, pattern and destination pixels for the blit calls, and draws pictures in
// normal, disabled or one-colour form. BitBlt and PatBlt lead to StretchBlt, which like
// TransparentBlt and MaskBlt has MakeBlit turn logical corners into device corners and flush
// pending lines, then has RunBlit call a function for the destination pixels. RunBlit reads the
// source where it lies when it can and otherwise copies it first, with colours converted for the
// destination. StretchBlt sends a plain copy onto a surface without pixel access through Cairo
// instead. DrawState renders on a white canvas when it needs a silhouette.
bool UsesSource(DWORD rop)
{
    // Bits 16 to 23 are a truth table indexed by pattern * 4 + source * 2 + destination. Shifting
    // by 2 lines up entries that differ only in the source; if any pair differs, the source
    // matters. SRCCOPY has CC: 33 ^ CC = FF, masked 33, so yes. PATCOPY has F0: 3C ^ F0 = CC,
    // masked 0, so no.
    return (((rop >> 2) ^ rop) & 0x00330000) != 0;
}

bool UsesPattern(DWORD rop)
{
    // The same test with entries four apart, which differ only in the pattern. PATCOPY's F0 gives
    // 0F ^ F0 = FF, masked 0F, so yes; SRCCOPY's CC gives 0C ^ CC = C0, masked 0, so no.
    return (((rop >> 4) ^ rop) & 0x000F0000) != 0;
}

// A copy of a rectangle of a context's pixels (device coordinates),
// already turned into the colours the destination sees.
struct SourcePixels
{
    std::vector<uint32_t> px;
    RECT rc{0, 0, 0, 0};
    bool Contains(int x, int y) const
    {
        return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
    }
    // No bounds check: call only where Contains is true.
    uint32_t At(int x, int y) const
    {
        return px[static_cast<size_t>(y - rc.top) * (rc.right - rc.left) + (x - rc.left)];
    }
};

// Copies rc, which must be normalised, out of an image surface; fails for other surfaces and for a
// context without a target. Since the pixels are copied, a blit within one surface can't read what
// it has already overwritten.
bool ReadSource(DeviceContext& src, const DeviceContext& dst, RECT rc, SourcePixels& out)
{
    if (!src.target || cairo_surface_get_type(src.target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    if (src.bitmap) src.bitmap->LoadDib();
    cairo_surface_flush(src.target);
    const uint32_t* data =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src.target));
    // Cairo gives the stride in bytes, the pointer steps in 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(src.target) / 4;
    const int w = cairo_image_surface_get_width(src.target);
    const int h = cairo_image_surface_get_height(src.target);
    out.rc = rc;
    out.px.assign(static_cast<size_t>(rc.right - rc.left) * (rc.bottom - rc.top), 0xFF000000u);
    const bool fromMono = src.IsMono(), toMono = dst.IsMono();
    const uint32_t srcBk = ToPixel(src.st.bkColor) & 0xFFFFFF;
    const uint32_t dstText = ToPixel(dst.st.textColor), dstBk = ToPixel(dst.st.bkColor);
    size_t i = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x, ++i)
        {
            const int sx = x + src.offset.x, sy = y + src.offset.y;
            // Positions beyond the surface keep the opaque black filled in above and take no
            // colour conversion.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            uint32_t p = data[static_cast<ptrdiff_t>(sy) * stride + sx] | 0xFF000000u;
            // From monochrome to colour, black pixels take the destination's text colour and the
            // others its background colour. From colour to monochrome, pixels of the source's
            // background colour turn white and the rest black.
            if (fromMono && !toMono)
                p = (p & 0xFFFFFF) ? dstBk : dstText;
            else if (!fromMono && toMono)
                p = (p & 0xFFFFFF) == srcBk ? 0xFFFFFFFFu : 0xFF000000u;
            out.px[i] = p;
        }
    }
    return true;
}

// One destination pixel's source position along an axis: destination run
// d0..d0+dn (dn may be negative) mapped onto source run s0..s0+sn.
int MapAxis(int d, int d0, int dn, int s0, int sn)
{
    // Maps the pixel's centre, so shrinking samples evenly: 2 pixels over a run of 4 give
    // positions 1 and 3. A negative sn runs down from the corner s0, which lies one past its first
    // pixel: with s0 = 4, sn = -4, dn = 4, pixel 0 gives -0.5, and ceil minus 1 gives -1, so
    // source pixel 3. dn must not be 0; RunBlit returns early for an empty destination.
    const double pos = (d + 0.5 - d0) / dn * sn;
    return sn > 0 ? s0 + static_cast<int>(std::floor(pos))
                  : s0 + static_cast<int>(std::ceil(pos)) - 1;
}

// One blit after mapping. Corners are in device coordinates without the contexts' surface offsets,
// and B may lie left of or above A, which is how mirroring is carried. src stays null when the
// operation needs no source.
struct Blit
{
    DeviceContext* dst = nullptr;
    POINT dA{0, 0}, dB{0, 0}; // device corners of the destination, unnormalised
    DeviceContext* src = nullptr;
    POINT sA{0, 0}, sB{0, 0};
};

RECT Normal(POINT a, POINT b)
{
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether the source can be read where it lies: a copy of the same size
// (no pixel scaled or mirrored) between two colour image surfaces, so no
// colour is converted and no destination pixel written can be a source
// pixel not yet read.
bool ReadsInPlace(const Blit& b)
{
    const DeviceContext& src = *b.src;
    const DeviceContext& dst = *b.dst;
    if (!src.target || cairo_surface_get_type(src.target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    // Within one surface a written pixel might be read later, and a monochrome side would need
    // ReadSource's conversion.
    if (src.target == dst.target || src.IsMono() || dst.IsMono()) return false;
    const int dnx = b.dB.x - b.dA.x, dny = b.dB.y - b.dA.y;
    // Positive and equal extents rule out scaling and mirroring on both sides. Runs of -10 and -10
    // don't qualify either and take the general path.
    return dnx > 0 && dny > 0 && dnx == b.sB.x - b.sA.x && dny == b.sB.y - b.sA.y;
}

// RunBlit for a source read in place: the same pixels as the general path
// (opaque source colours, black beyond the source surface) without copying
// the source or mapping each pixel.
template <class Fn> BOOL RunBlitInPlace(const Blit& b, int rop2Writer, Fn& fn)
{
    DeviceContext& src = *b.src;
    if (src.bitmap) src.bitmap->LoadDib();
    cairo_surface_flush(src.target);
    const uint32_t* data =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src.target));
    const int stride = cairo_image_surface_get_stride(src.target) / 4;
    const int w = cairo_image_surface_get_width(src.target);
    const int h = cairo_image_surface_get_height(src.target);
    PixelWriter writer(*b.dst, rop2Writer);
    if (!writer.Ok()) return FALSE;
    RECT drc = Normal(b.dA, b.dB);
    OffsetRect(&drc, b.dst->offset.x, b.dst->offset.y);
    // Destination surface pixel (x, y) takes source surface pixel
    // (x + dx, y + dy).
    const int dx = b.sA.x + src.offset.x - b.dA.x - b.dst->offset.x;
    const int dy = b.sA.y + src.offset.y - b.dA.y - b.dst->offset.y;
    writer.ForEachRow(drc,
                      [&](int y, int x1, int x2, uint32_t* row)
                      {
                          const int sy = y + dy;
                          // The row pointer is formed only for a row inside the source; a null
                          // line makes the whole row black below.
                          const uint32_t* line = sy >= 0 && sy < h
                                                     ? data + static_cast<ptrdiff_t>(sy) * stride
                                                     : nullptr;
                          for (int x = x1; x < x2; ++x)
                          {
                              const int sx = x + dx;
                              const uint32_t s =
                                  line && sx >= 0 && sx < w ? line[sx] | 0xFF000000u : 0xFF000000u;
                              fn(x, y, row[x], &s);
                          }
                      });
    return TRUE;
}

// Runs fn(dst pixel, source pixel or null) over every destination pixel.
template <class Fn> BOOL RunBlit(const Blit& b, int rop2Writer, Fn fn)
{
    RECT drc = Normal(b.dA, b.dB);
    if (drc.right <= drc.left || drc.bottom <= drc.top) return TRUE;
    SourcePixels source;
    const bool haveSource = b.src != nullptr;
    if (haveSource && ReadsInPlace(b)) return RunBlitInPlace(b, rop2Writer, fn);
    // The copy is complete before the first destination pixel changes, which is what makes
    // overlapping blits within one surface come out right.
    if (haveSource && !ReadSource(*b.src, *b.dst, Normal(b.sA, b.sB), source)) return FALSE;
    PixelWriter w(*b.dst, rop2Writer);
    if (!w.Ok()) return FALSE;
    OffsetRect(&drc, b.dst->offset.x, b.dst->offset.y);
    const int dnx = b.dB.x - b.dA.x, dny = b.dB.y - b.dA.y;
    const int snx = b.sB.x - b.sA.x, sny = b.sB.y - b.sA.y;
    const POINT off = b.dst->offset;
    // Row by row, so that the per-pixel work inlines.
    w.ForEachRow(drc,
                 [&](int y, int x1, int x2, uint32_t* row)
                 {
                     if (!haveSource)
                     {
                         for (int x = x1; x < x2; ++x)
                             fn(x, y, row[x], nullptr);
                         return;
                     }
                     // MapAxis works on device coordinates, so the surface offset is taken off
                     // again.
                     const int sy = MapAxis(y - off.y, b.dA.y, dny, b.sA.y, sny);
                     for (int x = x1; x < x2; ++x)
                     {
                         const int sx = MapAxis(x - off.x, b.dA.x, dnx, b.sA.x, snx);
                         // A sample outside the copied rectangle leaves the destination pixel as
                         // it was.
                         if (!source.Contains(sx, sy)) continue;
                         const uint32_t s = source.At(sx, sy);
                         fn(x, y, row[x], &s);
                     }
                 });
    return TRUE;
}

// The pattern at a surface pixel: the destination's brush.
struct Pattern
{
    Pattern(DeviceContext& dc) : ink(BrushInk(dc, dc.st.brush.get())), mono(dc.IsMono()) {}
    uint32_t At(int x, int y) const
    {
        COLORREF c = ink.color;
        switch (ink.type)
        {
        case Ink::Type::None:
            return 0xFF000000u;
        case Ink::Type::Hatch:
        {
            // The second modulo keeps positions left of or above the origin in range: -3 % 8 is
            // -3, plus 8 is 5, so the 8 by 8 cell repeats without a seam.
            const int px = ((x - ink.origin.x) % 8 + 8) % 8, py = ((y - ink.origin.y) % 8 + 8) % 8;
            const bool bit = ink.hatch == HS_HORIZONTAL  ? py == 0
                             : ink.hatch == HS_VERTICAL  ? px == 0
                             : ink.hatch == HS_FDIAGONAL ? px == py
                             : ink.hatch == HS_BDIAGONAL ? px + py == 7
                             : ink.hatch == HS_CROSS     ? (px == 0 || py == 0)
                                                         : (px == py || px + py == 7);
            // Gaps between hatch lines are painted in the background colour, since a raster
            // operation needs a pattern value at each pixel.
            if (!bit) c = ink.bkColor;
            break;
        }
        case Ink::Type::Pattern:
        {
            const BitmapObj& p = *ink.pattern;
            const int px = ((x - ink.origin.x) % p.width + p.width) % p.width;
            const int py = ((y - ink.origin.y) % p.height + p.height) % p.height;
            const uint32_t v = p.Pixels()[py * p.Stride() + px];
            // A monochrome pattern follows the same rule as a monochrome source: black takes the
            // text colour, anything else the background colour.
            c = p.IsMono() ? ((v & 0xFFFFFF) ? ink.bkColor : ink.textColor) : ToColor(v);
            break;
        }
        default:
            break;
        }
        return ToPixel(mono ? ToMono(c) : c);
    }
    Ink ink;
    bool mono;
};

// Keeps a monochrome target to pure black and white: grey 128 has luminance 128 and becomes white,
// grey 127 becomes black. Other targets get the pixel unchanged.
uint32_t StoreFor(const DeviceContext& dc, uint32_t p)
{
    if (!dc.IsMono()) return p;
    return ToPixel(ToMono(ToColor(p)));
}

// Fills b and flushes pending lines on both contexts, so that they are in the pixels before a blit
// touches them. Without needSource the source handle isn't looked at and may be null.
bool MakeBlit(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
              int ySrc, int wSrc, int hSrc, bool needSource, Blit& b)
{
    b.dst = LookupDC(hdcDest);
    if (!b.dst) return false;
    FlushLines(*b.dst);
    b.dA = ToDevice(b.dst->st, xDest, yDest);
    // The far corner is mapped as a point, not the size as a length, so an axis that runs the
    // other way yields a B before A.
    b.dB = ToDevice(b.dst->st, xDest + wDest, yDest + hDest);
    if (!needSource) return true;
    b.src = LookupDC(hdcSrc);
    if (!b.src) return false;
    FlushLines(*b.src);
    b.sA = ToDevice(b.src->st, xSrc, ySrc);
    b.sB = ToDevice(b.src->st, xSrc + wSrc, ySrc + hSrc);
    return true;
}

// Copies with Cairo onto a surface without pixel access (a printed page).
BOOL CairoCopy(const Blit& b)
{
    // The source extents must not be 0, as they are divisors below; StretchBlt returns before
    // that.
    if (!b.src || !b.src->target || !b.dst->target) return FALSE;
    cairo_t* cr = cairo_create(b.dst->target);
    Region area = b.dst->ClipArea();
    area.Offset(b.dst->offset.x, b.dst->offset.y);
    for (const RECT& r : area.Rects())
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    const double sx = static_cast<double>(b.dB.x - b.dA.x) / (b.sB.x - b.sA.x);
    const double sy = static_cast<double>(b.dB.y - b.dA.y) / (b.sB.y - b.sA.y);
    cairo_translate(cr, b.dA.x + b.dst->offset.x, b.dA.y + b.dst->offset.y);
    cairo_scale(cr, sx, sy);
    // Puts the source's corner A at the origin, which the translation has moved to the
    // destination's corner A. With A at 50, source corner 10, and extents 300 over 100, surface 50
    // shows source pixel 10 and 350 marks the end at 110.
    cairo_set_source_surface(cr, b.src->target, -(b.sA.x + b.src->offset.x),
                             -(b.sA.y + b.src->offset.y));
    // Nearest keeps enlarged pixels as hard-edged blocks, in line with MapAxis picking one source
    // pixel.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, b.sB.x - b.sA.x, b.sB.y - b.sA.y);
    cairo_fill(cr);
    cairo_destroy(cr);
    return TRUE;
}

bool IsImage(const DeviceContext& dc)
{
    return dc.target && cairo_surface_get_type(dc.target) == CAIRO_SURFACE_TYPE_IMAGE;
}

} // namespace

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop)
{
    const bool needSource = UsesSource(rop);
    Blit b;
    if (!MakeBlit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, needSource,
                  b))
        return FALSE;
    // An empty source counts as success and draws nothing. The check also guards CairoCopy's
    // divisions.
    if (needSource && (b.sA.x == b.sB.x || b.sA.y == b.sB.y)) return TRUE;
    // Only a plain copy works without pixel access, because other operations would have to read
    // the destination back.
    if (!IsImage(*b.dst)) return needSource && rop == SRCCOPY ? CairoCopy(b) : FALSE;
    const bool needPattern = UsesPattern(rop);
    Pattern pattern(*b.dst);
    DeviceContext& dst = *b.dst;
    // A plain copy takes the source's colour as it stands (what the raster
    // operation gives for SRCCOPY) without going through the operation.
    if (rop == SRCCOPY)
        return RunBlit(b, R2_COPYPEN,
                       [&](int, int, uint32_t& d, const uint32_t* s)
                       { d = StoreFor(dst, ((s ? *s : 0) & 0x00FFFFFFu) | 0xFF000000u); });
    return RunBlit(b, R2_COPYPEN,
                   [&](int x, int y, uint32_t& d, const uint32_t* s)
                   {
                       // Operands the operation doesn't use are passed as 0; d still holds the old
                       // pixel when ApplyRop3 reads it.
                       const uint32_t p = needPattern ? pattern.At(x, y) : 0;
                       d = StoreFor(dst, ApplyRop3(rop, p, s ? *s : 0, d));
                   });
}

// Keeps device pixels one to one even when the mappings differ: if the destination maps 10 units
// to 20 pixels and the source maps one to one, the source width becomes 20 units. StretchBlt maps
// that back to 20 pixels, so nothing is scaled.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    // The source covers as many device pixels as the destination: convert
    // the destination's size through both mappings.
    DeviceContext* dst = LookupDC(hdc);
    DeviceContext* src = UsesSource(rop) ? LookupDC(hdcSrc) : nullptr;
    if (!dst || (UsesSource(rop) && !src)) return FALSE;
    // Without a source the size needs no conversion, and hdcSrc and its coordinates go unused.
    if (!src) return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
    const POINT a = ToDevice(dst->st, x, y), b = ToDevice(dst->st, x + cx, y + cy);
    const POINT sa = ToDevice(src->st, x1, y1);
    const POINT sb{sa.x + (b.x - a.x), sa.y + (b.y - a.y)};
    const POINT la = ToLogical(src->st, sa.x, sa.y), lb = ToLogical(src->st, sb.x, sb.y);
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, la.x, la.y, lb.x - la.x, lb.y - la.y, rop);
}

// Refuses operations that read a source, so the null handle passed on is never looked up.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    if (UsesSource(rop)) return FALSE;
    return StretchBlt(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                    int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent)
{
    Blit b;
    if (!MakeBlit(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc,
                  wSrc, hSrc, true, b))
        return FALSE;
    // Source extents must be positive, while a destination extent of 0 passes and RunBlit answers
    // TRUE for it.
    if (wDest < 0 || hDest < 0 || wSrc <= 0 || hSrc <= 0) return FALSE;
    // The key is compared with the source's own colours, before any
    // conversion for the destination.
    DeviceContext& src = *b.src;
    const COLORREF savedText = b.dst->st.textColor, savedBk = b.dst->st.bkColor;
    const bool monoSource = src.IsMono() && !b.dst->IsMono();
    const uint32_t keyPixel = ToPixel(crTransparent);
    // ReadSource has already recoloured a monochrome source, so the key goes through the same
    // change. With a white key and a yellow destination background, white source pixels arrive
    // yellow and are compared with yellow.
    const uint32_t keyAsSeen =
        monoSource ? (keyPixel & 0xFFFFFF ? ToPixel(savedBk) : ToPixel(savedText)) : keyPixel;
    DeviceContext& dst = *b.dst;
    return RunBlit(b, R2_COPYPEN,
                   [&](int, int, uint32_t& d, const uint32_t* s)
                   {
                       // Alpha is left out of the comparison, and a match leaves the destination
                       // pixel alone.
                       if (!s || (*s & 0xFFFFFF) == (keyAsSeen & 0xFFFFFF)) return;
                       d = StoreFor(dst, *s);
                   });
}

BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc,
             int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop)
{
    const DWORD fore = rop & 0x00FFFFFF;
    // The top byte holds the operation for black mask pixels and is moved to where a three-operand
    // code keeps it. For 0xAACC0020, fore is 0x00CC0020, a source copy, and back is 0x00AA0020,
    // whose AA keeps the destination.
    const DWORD back = ((rop >> 8) & 0x00FF0000) | (rop & 0x0000FFFF);
    auto mask = FindBitmap(hbmMask);
    // Without a mask the foreground operation applies to the whole rectangle.
    if (!mask) return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, fore);
    Blit b;
    if (!MakeBlit(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, width, height,
                  UsesSource(fore) || UsesSource(back), b))
        return FALSE;
    mask->LoadDib();
    cairo_surface_flush(mask->surface);
    Pattern pattern(*b.dst);
    DeviceContext& dst = *b.dst;
    // Corner A in surface pixels, to match the x and y that RunBlit passes. The mask advances one
    // pixel per surface pixel and isn't scaled: with xMask 2 and origin 100, pixel 105 tests mask
    // column 7.
    const POINT origin{b.dA.x + dst.offset.x, b.dA.y + dst.offset.y};
    return RunBlit(b, R2_COPYPEN,
                   [&](int x, int y, uint32_t& d, const uint32_t* s)
                   {
                       const int mx = xMask + (x - origin.x), my = yMask + (y - origin.y);
                       // Pixels beyond the mask's edges count as black and get the background
                       // operation.
                       bool white = false;
                       if (mx >= 0 && my >= 0 && mx < mask->width && my < mask->height)
                           white = (mask->Pixels()[my * mask->Stride() + mx] & 0xFFFFFF) != 0;
                       d = StoreFor(
                           dst, ApplyRop3(white ? fore : back, pattern.At(x, y), s ? *s : 0, d));
                   });
}

namespace
{

// Whether a pixel of a picture counts as drawn for the silhouette and
// disabled looks: the light colours a picture is drawn on do not.
bool IsInk(uint32_t p)
{
    const COLORREF c = ToColor(p);
    return c != RGB(255, 255, 255) && c != GetSysColor(COLOR_3DFACE) &&
           c != GetSysColor(COLOR_3DHILIGHT);
}

// Paints the picture's ink in one colour and leaves the other pixels alone. at is in surface
// pixels, so callers add the context's offset first, and the picture is laid down pixel for pixel
// without scaling.
void PaintSilhouette(DeviceContext& dst, const BitmapObj& picture, POINT at, COLORREF color)
{
    PixelWriter w(dst, R2_COPYPEN);
    const uint32_t ink = ToPixel(dst.IsMono() ? ToMono(color) : color);
    w.ForEach(RECT{at.x, at.y, at.x + picture.width, at.y + picture.height},
              [&](int x, int y, uint32_t& d)
              {
                  if (IsInk(picture.Pixels()[(y - at.y) * picture.Stride() + (x - at.x)])) d = ink;
              });
}

} // namespace

// Text goes to DrawStateText, a normal callback draws straight on hdc, and other cases are
// rendered to a canvas first. DSS_DISABLED wins when DSS_MONO is set too.
BOOL DrawState(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData,
               int x, int y, int cx, int cy, UINT uFlags)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const UINT type = uFlags & 0x000F;
    std::shared_ptr<BitmapObj> source;
    if (type == DST_BITMAP)
    {
        source = FindBitmap(reinterpret_cast<HGDIOBJ>(lData));
        if (!source) return FALSE;
        // Only a bitmap can supply its own size; a callback picture of size 0 is refused below.
        if (cx == 0) cx = source->width;
        if (cy == 0) cy = source->height;
    }
    else if (type == DST_TEXT || type == DST_PREFIXTEXT)
    {
        return DrawStateText(hdc, hbrFore, reinterpret_cast<LPCSTR>(lData), static_cast<int>(wData),
                             x, y, cx, cy, uFlags);
    }
    else if (type != DST_COMPLEX || !qfnCallBack)
    {
        return FALSE;
    }
    if (cx <= 0 || cy <= 0) return FALSE;

    const bool plain = !(uFlags & (DSS_DISABLED | DSS_MONO));
    if (plain && type == DST_COMPLEX)
    {
        const int saved = SaveDC(hdc);
        // Must be worked out before the mapping mode changes. The callback then draws from (0, 0)
        // in device pixels, and RestoreDC undoes whatever it leaves selected or mapped.
        const POINT at = ToDevice(dc->st, x, y);
        SetMapMode(hdc, MM_TEXT);
        SetViewportOrgEx(hdc, at.x, at.y, nullptr);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        const BOOL ok = qfnCallBack(hdc, lData, wData, cx, cy);
        RestoreDC(hdc, saved);
        return ok;
    }

    // Render the picture on white, then draw it or its silhouette.
    HDC mem = CreateCompatibleDC(hdc);
    // 32 bits whatever hdc's format, so the picture keeps its colours for the ink test even when
    // the target is monochrome.
    HBITMAP canvas = CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, canvas);
    RECT all{0, 0, cx, cy};
    // White is one of the colours IsInk ignores, so untouched canvas stays out of the silhouette.
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    BOOL ok = TRUE;
    if (type == DST_BITMAP)
    {
        HDC src = CreateCompatibleDC(hdc);
        HGDIOBJ oldSrc = SelectObject(src, reinterpret_cast<HGDIOBJ>(lData));
        BitBlt(mem, 0, 0, cx, cy, src, 0, 0, SRCCOPY);
        SelectObject(src, oldSrc);
        DeleteDC(src);
    }
    else
    {
        ok = qfnCallBack(mem, lData, wData, cx, cy);
    }
    const POINT dev = ToDevice(dc->st, x, y);
    // PaintSilhouette writes surface pixels, hence the offset; the BitBlt below takes logical x
    // and y and maps them itself.
    const POINT at{dev.x + dc->offset.x, dev.y + dc->offset.y};
    auto picture = FindBitmap(canvas);
    if (plain)
    {
        BitBlt(hdc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
    }
    else if (uFlags & DSS_DISABLED)
    {
        // The highlight goes first, one pixel down and right, so the shadow covers it where they
        // overlap. Ink at 5,5 and 6,6 ends with shadow on both and highlight showing only at 7,7.
        PaintSilhouette(*dc, *picture, POINT{at.x + 1, at.y + 1}, GetSysColor(COLOR_3DHILIGHT));
        PaintSilhouette(*dc, *picture, at, GetSysColor(COLOR_3DSHADOW));
    }
    else
    {
        auto brush = hbrFore ? ResolveBrush(hbrFore) : nullptr;
        // Without a usable brush the silhouette takes the context's text colour.
        PaintSilhouette(*dc, *picture, at, brush ? brush->Color() : dc->st.textColor);
    }
    // The canvas is deselected before it is deleted, as GDI doesn't delete a bitmap still selected
    // into a context.
    SelectObject(mem, old);
    DeleteObject(canvas);
    DeleteDC(mem);
    // For a callback picture this is the callback's own answer; what it drew has been painted
    // either way.
    return ok;
}
