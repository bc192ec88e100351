// Drawing lines and shapes: the pixel writer, mix modes, inks, and the
// shape calls. Pixels are written directly so that geometry is exact and
// every mix mode works; curves and wide lines are rasterised by Cairo into
// a coverage mask first, without smoothing.
#include "platform/win/gdi/DCInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gdi
{

namespace
{

// Tells whether a hatch line passes through a pixel of the 8x8 cell; x and y must already be
// within 0 to 7. x == y runs down to the right, and x + y == 7 runs up to the right from corner to
// corner, so neighbouring cells join without a gap.
bool HatchBit(int hatch, int x, int y)
{
    switch (hatch)
    {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 0 || y == 0;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

// Remainder that is never negative for a positive m. The % operator follows the sign of a: -3 % 8
// is -3, which becomes 5 here. Without it, pixels left of or above the brush origin would index
// outside the pattern.
int Mod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst)
{
    // The mode less one is a truth table of four bits, one for each combination of pen and
    // destination bit. R2_COPYPEN is 13, so the table is 12: bits 4 and 8 are set and the result
    // is the pen alone. R2_XORPEN is 7, the table 6, which keeps the bits where exactly one of the
    // two is set.
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
    uint32_t r = 0;
    if (t & 1) r |= ~pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 8) r |= pen & dst;
    // The inversions also touch the top byte, so it is set again to opaque.
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

uint32_t ApplyRop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst)
{
    // The third byte of the code is a truth table with eight entries: bit i stands for pattern
    // (4), source (2) and destination (1). SRCCOPY carries 0xCC there, so entries 2, 3, 6 and 7
    // are set; these are the ones with the source bit on, and the result is the source.
    const unsigned t = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i)
    {
        if (!(t & (1u << i))) continue;
        const uint32_t p = (i & 4) ? pat : ~pat;
        const uint32_t s = (i & 2) ? src : ~src;
        const uint32_t d = (i & 1) ? dst : ~dst;
        r |= p & s & d;
    }
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

Ink SolidInk(COLORREF c)
{
    Ink ink;
    ink.type = Ink::Type::Solid;
    ink.color = c & 0xFFFFFF;
    return ink;
}

// Turns a brush into what InkAt needs, with the context's colours and background mode copied in at
// this moment. Callers draw nothing for an ink of type None, which is also what a pattern brush
// without its bitmap becomes.
Ink BrushInk(const DeviceContext& dc, const BrushObj* brush)
{
    Ink ink;
    if (!brush || brush->style == BS_NULL) return ink;
    ink.color = brush->Color();
    ink.bkColor = dc.st.bkColor;
    ink.textColor = dc.st.textColor;
    ink.opaque = dc.st.bkMode == OPAQUE;
    // Ink is looked up by surface coordinates, so the brush origin is moved by the context's
    // offset too. This keeps a pattern in place relative to the context wherever it lies on the
    // surface.
    ink.origin = POINT{dc.st.brushOrg.x + dc.offset.x, dc.st.brushOrg.y + dc.offset.y};
    switch (brush->style)
    {
    case BS_HATCHED:
        ink.type = Ink::Type::Hatch;
        ink.hatch = brush->hatch;
        break;
    case BS_PATTERN:
        ink.type = brush->pattern ? Ink::Type::Pattern : Ink::Type::None;
        ink.pattern = brush->pattern;
        break;
    default:
        ink.type = Ink::Type::Solid;
        break;
    }
    return ink;
}

// Sets up one of two ways of drawing: a Cairo context for a vector target, or direct access to the
// pixels of an image. If neither can be had, both pointers stay null and the drawing methods do
// nothing. Coordinates given to the writer are surface coordinates.
PixelWriter::PixelWriter(DeviceContext& dc, int rop2) : m_dc(dc), m_rop2(rop2)
{
    if (!dc.target) return;
    // Lines held back were drawn earlier and must be on the surface before anything this writer
    // adds.
    FlushLines(dc);
    if (IsVectorTarget(dc))
    {
        // A printed page: paper takes ink, it cannot be read back or mixed,
        // so every mix mode but "nothing" paints the pen's colour.
        if (rop2 == R2_NOP) return;
        m_cr = cairo_create(dc.target);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        // The clip area is in device units and has to be moved by the offset to match the surface.
        // An empty area leaves an empty path, and clipping to that lets nothing through.
        Region area = dc.ClipArea();
        area.Offset(dc.offset.x, dc.offset.y);
        for (const RECT& r : area.Rects())
            cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(m_cr);
        m_offset = dc.offset;
        m_bounds = area.GetBounds();
        return;
    }
    if (dc.bitmap) dc.bitmap->LoadDib();
    // Cairo must finish its pending drawing before its pixels are read or written directly; the
    // destructor's mark_dirty is the other half of this.
    cairo_surface_flush(dc.target);
    m_data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(dc.target));
    if (!m_data) return;
    // Cairo gives the stride in bytes; here it is counted in 32-bit pixels.
    m_stride = cairo_image_surface_get_stride(dc.target) / 4;
    m_bounds = RECT{0, 0, cairo_image_surface_get_width(dc.target),
                    cairo_image_surface_get_height(dc.target)};
    m_mono = dc.IsMono();
    m_offset = dc.offset;
    Region area = dc.ClipArea();
    area.Offset(dc.offset.x, dc.offset.y);
    // Cutting the clip to the surface here is what lets the loops below index pixels without
    // checking bounds again.
    area.Intersect(m_bounds);
    m_clip = area.Rects();
}

// Ends the access begun in the constructor: Cairo is told that the pixels changed behind its back,
// and the bitmap gets StoreDib to match the earlier LoadDib. Callers that draw in several steps
// therefore end one writer before the next begins.
PixelWriter::~PixelWriter()
{
    if (m_cr) cairo_destroy(m_cr);
    if (!m_data) return;
    cairo_surface_mark_dirty(m_dc.target);
    if (m_dc.bitmap) m_dc.bitmap->StoreDib();
}

// Gives the pixel value of the ink at a surface position, or sets paint to false where the
// destination must stay as it is. Gaps of a hatch take the background colour only in opaque mode.
// On a monochrome surface the colour is reduced at the end, after hatch and pattern have been
// resolved.
uint32_t PixelWriter::InkAt(const Ink& ink, int x, int y, bool& paint) const
{
    paint = true;
    COLORREF c = ink.color;
    switch (ink.type)
    {
    case Ink::Type::None:
        paint = false;
        return 0;
    case Ink::Type::Solid:
        break;
    case Ink::Type::Hatch:
        if (!HatchBit(ink.hatch, Mod(x - ink.origin.x, 8), Mod(y - ink.origin.y, 8)))
        {
            if (!ink.opaque)
            {
                paint = false;
                return 0;
            }
            c = ink.bkColor;
        }
        break;
    case Ink::Type::Pattern:
    {
        const BitmapObj& p = *ink.pattern;
        const uint32_t px = p.Pixels()[Mod(y - ink.origin.y, p.height) * p.Stride() +
                                       Mod(x - ink.origin.x, p.width)];
        // A monochrome pattern carries no colours of its own: its zero pixels take the text colour
        // and the others the background colour of the context.
        if (p.IsMono())
            c = (px & 0xFFFFFF) ? ink.bkColor : ink.textColor;
        else
            c = ToColor(px);
        break;
    }
    }
    return ToPixel(m_mono ? ToMono(c) : c);
}

void PixelWriter::Put(uint32_t& d, uint32_t p) const
{
    // The shortcut gives the same colour as the full formula and avoids it for the commonest mode.
    d = m_rop2 == R2_COPYPEN ? p : ApplyRop2(m_rop2, p, d);
}

// Fills the path the caller has just put on m_cr and leaves none behind. cairo_fill clears the
// path itself; an ink that paints nothing has to drop it by hand, or the next fill would include
// it.
void PixelWriter::VectorFill(const Ink& ink)
{
    // Hatches and patterns print in their ink's colour.
    COLORREF c = ink.color;
    // A coloured pattern is reduced to the colour of its first pixel.
    if (ink.type == Ink::Type::Pattern && ink.pattern && !ink.pattern->IsMono())
        c = ToColor(ink.pattern->Pixels()[0]);
    if (ink.type == Ink::Type::None)
    {
        cairo_new_path(m_cr);
        return;
    }
    cairo_set_source_rgb(m_cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_fill(m_cr);
}

// Paints one row from x1 up to but not including x2, so an empty or reversed range does nothing.
// The row address is formed only after y is known to lie in a clip rectangle, and therefore on the
// surface.
void PixelWriter::Span(int y, int x1, int x2, const Ink& ink)
{
    if (m_cr && x1 < x2)
    {
        cairo_rectangle(m_cr, x1, y, x2 - x1, 1);
        VectorFill(ink);
        return;
    }
    if (!m_data || x1 >= x2) return;
    for (const RECT& r : m_clip)
    {
        if (y < r.top || y >= r.bottom) continue;
        const int a = std::max(x1, static_cast<int>(r.left));
        const int b = std::min(x2, static_cast<int>(r.right));
        uint32_t* row = m_data + static_cast<ptrdiff_t>(y) * m_stride;
        if (ink.type == Ink::Type::Solid && m_rop2 == R2_COPYPEN)
        {
            bool paint;
            // A solid ink is the same everywhere, so it is worked out once and x does not matter.
            // This holds only for a plain copy; with another mix mode each pixel depends on what
            // is there already.
            const uint32_t p = InkAt(ink, 0, y, paint);
            for (int x = a; x < b; ++x)
                row[x] = p;
            continue;
        }
        for (int x = a; x < b; ++x)
        {
            bool paint;
            const uint32_t p = InkAt(ink, x, y, paint);
            if (paint) Put(row[x], p);
        }
    }
}

void PixelWriter::Plot(int x, int y, COLORREF c)
{
    if (m_cr)
    {
        cairo_rectangle(m_cr, x, y, 1, 1);
        VectorFill(SolidInk(c));
        return;
    }
    if (!m_data) return;
    for (const RECT& r : m_clip)
    {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
        {
            Put(m_data[static_cast<ptrdiff_t>(y) * m_stride + x], ToPixel(m_mono ? ToMono(c) : c));
            // Stops at the first rectangle that holds the point, so a pixel is mixed once per
            // call. In a mode such as XOR a second write would undo the first.
            return;
        }
    }
}

void PixelWriter::FillRect(const RECT& rc, const Ink& ink)
{
    if (m_cr)
    {
        if (rc.right <= rc.left || rc.bottom <= rc.top) return;
        cairo_rectangle(m_cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        VectorFill(ink);
        return;
    }
    if (!m_data) return;
    // Rows off the surface are cut here rather than in Span, so a rectangle of enormous height
    // does not cost a call for each of its rows.
    const int top = std::max(rc.top, m_bounds.top), bottom = std::min(rc.bottom, m_bounds.bottom);
    for (int y = top; y < bottom; ++y)
        Span(y, rc.left, rc.right, ink);
}

// Hands each clipped pixel to the callback by reference. The callback writes it directly: neither
// the mix mode nor an ink is applied here. On a vector target there are no pixels and the callback
// is never called.
void PixelWriter::ForEach(const RECT& rc, const std::function<void(int, int, uint32_t&)>& fn)
{
    if (!m_data) return;
    for (const RECT& r : m_clip)
    {
        RECT part;
        if (!IntersectRect(&part, &r, &rc)) continue;
        for (int y = part.top; y < part.bottom; ++y)
        {
            uint32_t* row = m_data + static_cast<ptrdiff_t>(y) * m_stride;
            for (int x = part.left; x < part.right; ++x)
                fn(x, y, row[x]);
        }
    }
}

// As ForEach, but with one call per row of each clip rectangle. The pointer is to x = 0 of the
// surface row, not to the first pixel of the part, so the callback indexes it with the x values it
// is given. A row crossed by several clip rectangles is reported once for each.
void PixelWriter::ForEachRow(const RECT& rc,
                             const std::function<void(int, int, int, uint32_t*)>& fn)
{
    if (!m_data) return;
    for (const RECT& r : m_clip)
    {
        RECT part;
        if (!IntersectRect(&part, &r, &rc)) continue;
        for (int y = part.top; y < part.bottom; ++y)
            fn(y, part.left, part.right, m_data + static_cast<ptrdiff_t>(y) * m_stride);
    }
}

// Paints the ink wherever the 8-bit mask is at least half covered. The mask's top left corner lies
// at origin on the surface, while the ink is still looked up by surface position, so patterns do
// not shift with the mask.
void PixelWriter::Mask(cairo_surface_t* mask, POINT origin, const Ink& ink)
{
    if (m_cr)
    {
        if (ink.type == Ink::Type::None) return;
        const COLORREF c = ink.color;
        cairo_set_source_rgb(m_cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0,
                             GetBValue(c) / 255.0);
        // On a vector target the mask is applied by Cairo in the ink's single colour; hatches and
        // patterns are not resolved here.
        cairo_mask_surface(m_cr, mask, origin.x, origin.y);
        return;
    }
    if (!m_data) return;
    cairo_surface_flush(mask);
    const unsigned char* bits = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const RECT area{origin.x, origin.y, origin.x + cairo_image_surface_get_width(mask),
                    origin.y + cairo_image_surface_get_height(mask)};
    ForEach(area,
            [&](int x, int y, uint32_t& d)
            {
                // The mask has its own stride in bytes, which may be wider than its row. Coverage
                // of 127 leaves the pixel alone and 128 paints it; nothing is blended in between.
                if (bits[(y - origin.y) * stride + (x - origin.x)] < 128) return;
                bool paint;
                const uint32_t p = InkAt(ink, x, y, paint);
                if (paint) Put(d, p);
            });
}

namespace
{

void SetupPath(cairo_t* cr, cairo_fill_rule_t rule, double strokeWidth,
               const std::vector<double>& dashes)
{
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, rule);
    // A width of zero stands for filling, and the stroke settings are then left alone.
    if (strokeWidth > 0)
    {
        cairo_set_line_width(cr, strokeWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (!dashes.empty())
        {
            // Round ends reach half the width into a gap on both sides. With a pen 6 pixels wide,
            // dots have gaps of 6, and two ends of 3 would close them, so dashed lines get flat
            // ends.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
        }
    }
}

} // namespace

// Fills the path, or strokes it when strokeWidth is above zero. The path is built in surface
// coordinates. On an image it is first drawn into a mask, and the writer then applies ink and mix
// mode per pixel, which Cairo's own fill would not do. The path function runs twice in that case,
// once to measure and once to draw, so it must give the same path each time and have no other
// effect.
void PaintPath(DeviceContext& dc, const PathBuilder& path, const Ink& ink, int rop2,
               cairo_fill_rule_t rule, double strokeWidth, const std::vector<double>& dashes)
{
    if (ink.type == Ink::Type::None || !dc.target) return;
    if (IsVectorTarget(dc))
    {
        // A surface without pixel access (a printed page): draw with Cairo.
        // Paper cannot be read back or mixed: every mix mode but "nothing"
        // paints the ink's colour.
        if (rop2 == R2_NOP) return;
        // This way does not go through a PixelWriter, so the lines held back have to be flushed
        // here.
        FlushLines(dc);
        cairo_t* cr = cairo_create(dc.target);
        Region area = dc.ClipArea();
        area.Offset(dc.offset.x, dc.offset.y);
        for (const RECT& r : area.Rects())
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
        SetupPath(cr, rule, strokeWidth, dashes);
        cairo_set_source_rgb(cr, GetRValue(ink.color) / 255.0, GetGValue(ink.color) / 255.0,
                             GetBValue(ink.color) / 255.0);
        path(cr);
        strokeWidth > 0 ? cairo_stroke(cr) : cairo_fill(cr);
        cairo_destroy(cr);
        return;
    }
    PixelWriter w(dc, rop2);
    if (!w.Ok()) return;
    // The area the path touches, on a scratch context.
    cairo_surface_t* scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* scratch = cairo_create(scratchSurface);
    SetupPath(scratch, rule, strokeWidth, dashes);
    path(scratch);
    double x1, y1, x2, y2;
    if (strokeWidth > 0)
        cairo_stroke_extents(scratch, &x1, &y1, &x2, &y2);
    else
        cairo_fill_extents(scratch, &x1, &y1, &x2, &y2);
    cairo_destroy(scratch);
    cairo_surface_destroy(scratchSurface);
    // Rounded outward with one pixel to spare, then cut to the surface. The mask is thus never
    // larger than the surface, however far the shape reaches, and a shape wholly outside returns
    // before a mask is made.
    RECT box{static_cast<LONG>(std::floor(x1)) - 1, static_cast<LONG>(std::floor(y1)) - 1,
             static_cast<LONG>(std::ceil(x2)) + 1, static_cast<LONG>(std::ceil(y2)) + 1};
    if (!IntersectRect(&box, &box, &w.Bounds())) return;
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, box.right - box.left, box.bottom - box.top);
    cairo_t* cr = cairo_create(mask);
    // Shifts the path so that the box's corner falls on the mask's first pixel; Mask is given the
    // same corner to shift it back.
    cairo_translate(cr, -box.left, -box.top);
    SetupPath(cr, rule, strokeWidth, dashes);
    path(cr);
    strokeWidth > 0 ? cairo_stroke(cr) : cairo_fill(cr);
    cairo_destroy(cr);
    w.Mask(mask, POINT{box.left, box.top}, ink);
    cairo_surface_destroy(mask);
}

} // namespace gdi

using namespace gdi;

namespace
{

// On and off runs of the styled one-pixel pens.
std::vector<int> StylePattern(int style)
{
    // Runs are in pixels and alternate, starting with an on run, so an even index means drawn.
    // Each list has an even length, so wrapping from the last run to the first keeps that order.
    // Solid and other styles give an empty list, which the callers take as an unbroken line.
    switch (style)
    {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Draws one-pixel lines pixel by pixel, keeping the place in the style
// pattern from one segment to the next.
class CosmeticPen
{
public:
    CosmeticPen(DeviceContext& dc, PixelWriter& w, const PenObj& pen)
        : m_w(w), m_color(pen.color), m_bk(dc.st.bkColor), m_opaque(dc.st.bkMode == OPAQUE),
          m_pattern(StylePattern(pen.Style()))
    {
    }

    // Surface coordinates; the end point is left out unless asked for. A
    // line reaching far past the surface is cut to it first, so that no
    // coordinate however large is stepped through pixel by pixel or
    // overflows; the style pattern keeps its place over the part cut off.
    void Line(POINT a, POINT b, bool withLast)
    {
        // Widened to 64 bits because the difference of two 32-bit coordinates may not fit in 32.
        const long long ax = a.x, ay = a.y, bx = b.x, by = b.y;
        const long long steps = std::max(std::llabs(bx - ax), std::llabs(by - ay));
        const RECT& bounds = m_w.Bounds();
        // Near the surface the line is stepped as it always was; the margin
        // is the surface's own size, so a line that starts or ends close by
        // keeps every pixel it had.
        const long long marginX = bounds.right - bounds.left + 2;
        const long long marginY = bounds.bottom - bounds.top + 2;
        const long long left = bounds.left - marginX, right = bounds.right + marginX;
        const long long top = bounds.top - marginY, bottom = bounds.bottom + marginY;
        const auto inside = [&](long long x, long long y)
        { return x >= left && x <= right && y >= top && y <= bottom; };
        // For a surface of 100 by 50 the margins are 102 and 52, so lines with both ends within x
        // -102 to 202 and y -52 to 102 take this plain route.
        if (inside(ax, ay) && inside(bx, by)) return Stepped(a, b, withLast);
        // Number of pattern steps the whole line is worth. Each way out of this function moves the
        // pattern on by exactly this many, drawn or not, so the next segment continues at the
        // right place.
        const long long count = steps + (withLast ? 1 : 0);
        // The steps (0 .. steps along the longer axis) whose point lies in
        // the widened surface: t in [t0, t1] of a + t * (b - a).
        double t0 = 0, t1 = 1;
        // Narrows [t0, t1] by one edge of the widened surface. A negative p means the line comes
        // in across that edge, a positive one that it leaves. With p zero the line runs parallel
        // to the edge and is in or out as a whole, which the sign of q tells.
        const auto clip = [&](double p, double q)
        {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            return t0 <= t1;
        };
        const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
        if (steps == 0 || !clip(-dx, static_cast<double>(ax - left)) ||
            !clip(dx, static_cast<double>(right - ax)) ||
            !clip(-dy, static_cast<double>(ay - top)) ||
            !clip(dy, static_cast<double>(bottom - ay)))
        {
            Skip(count);
            return;
        }
        // On a 100 pixel wide surface, a level line from x = -1000 to 1000 has 2000 steps. The
        // left limit of -102 gives t0 = 0.449 and the right limit of 202 gives t1 = 0.601, so only
        // about steps 898 to 1202 are visited.
        const long long first =
            std::clamp(static_cast<long long>(std::ceil(t0 * steps)), 0LL, steps);
        // count - 1 leaves out the end point when it was not asked for, even if it lies inside.
        const long long last = std::min(
            std::clamp(static_cast<long long>(std::floor(t1 * steps)), 0LL, steps), count - 1);
        Skip(first);
        for (long long k = first; k <= last; ++k)
        {
            const double t = static_cast<double>(k) / static_cast<double>(steps);
            Pixel(static_cast<int>(std::llround(static_cast<double>(ax) + t * dx)),
                  static_cast<int>(std::llround(static_cast<double>(ay) + t * dy)));
        }
        // Taking the larger value keeps the sum right when no step falls in the range: first has
        // then been skipped already, and only the rest is left.
        Skip(count - std::max(first, last + 1));
    }

private:
    // The line as it was always stepped, one pixel after another; its
    // points lie near the surface, so the error term stays small.
    void Stepped(POINT a, POINT b, bool withLast)
    {
        long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
        long long dy = -std::llabs(static_cast<long long>(b.y) - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        long long err = dx + dy;
        int x = a.x, y = a.y;
        for (;;)
        {
            const bool atEnd = x == b.x && y == b.y;
            if (atEnd && !withLast) break;
            Pixel(x, y);
            if (atEnd) break;
            const long long e2 = 2 * err;
            if (e2 >= dy)
            {
                err += dy;
                x += sx;
            }
            if (e2 <= dx)
            {
                err += dx;
                y += sy;
            }
        }
    }

    // Moves the style pattern on by n pixels not drawn.
    void Skip(long long n)
    {
        if (m_pattern.empty() || n <= 0) return;
        long long period = 0;
        for (int run : m_pattern)
            period += run;
        // Whole periods change nothing, so only the remainder is stepped. For a dashed pen the
        // period is 18 + 6 = 24, and skipping 898 pixels moves the pattern by 10.
        for (n %= period; n > 0; --n)
            if (++m_run >= m_pattern[m_index])
            {
                m_run = 0;
                m_index = (m_index + 1) % m_pattern.size();
            }
    }

    void Pixel(int x, int y)
    {
        bool on = true;
        if (!m_pattern.empty())
        {
            // The state is read before the pattern moves on, so a new pen starts with the first
            // pixel of an on run.
            on = m_index % 2 == 0;
            if (++m_run >= m_pattern[m_index])
            {
                m_run = 0;
                m_index = (m_index + 1) % m_pattern.size();
            }
        }
        // In a gap the background colour is drawn in opaque mode, through the same mix mode as the
        // line; otherwise the pixel is left alone.
        if (on)
            m_w.Plot(x, y, m_color);
        else if (m_opaque)
            m_w.Plot(x, y, m_bk);
    }

    PixelWriter& m_w;
    COLORREF m_color;
    COLORREF m_bk;
    bool m_opaque;
    std::vector<int> m_pattern;
    size_t m_index = 0;
    int m_run = 0;
};

// Logical point to surface pixel: the mapping mode first, then the context's place on its surface.
// Everything that draws has to add this offset, as ToDevice does not.
POINT Surface(const DeviceContext& dc, int x, int y)
{
    const POINT p = ToDevice(dc.st, x, y);
    return POINT{p.x + dc.offset.x, p.y + dc.offset.y};
}

// The rectangle comes back with left <= right and top <= bottom whatever the mapping mode, so
// callers only need to test for an empty one.
RECT SurfaceRect(const DeviceContext& dc, int l, int t, int r, int b)
{
    RECT rc = ToDeviceRect(dc.st, RECT{l, t, r, b});
    OffsetRect(&rc, dc.offset.x, dc.offset.y);
    return rc;
}

bool HasPen(const DeviceContext& dc)
{
    return dc.st.pen && dc.st.pen->Style() != PS_NULL;
}

std::vector<double> WideDashes(const PenObj& pen, int width)
{
    std::vector<double> d;
    // One-pixel pens keep the classic run lengths; wider ones scale them.
    for (int run : StylePattern(pen.Style()))
        d.push_back(width == 1 ? run : run * width / 3.0);
    return d;
}

// Draws an open or closed line through surface points with the pen.
void StrokePoints(DeviceContext& dc, const std::vector<POINT>& pts, bool closed)
{
    // Without a surface (a printer context outside a document, as when a
    // report counts its pages) there is nothing to draw on.
    if (!HasPen(dc) || pts.size() < 2 || !dc.target) return;
    const PenObj& pen = *dc.st.pen;
    const int width = PenPixels(dc, pen);
    const bool straight =
        pts.size() == 2 && !closed && (pts[0].x == pts[1].x || pts[0].y == pts[1].y);
    if (width == 1 && straight && IsVectorTarget(dc) && pen.Style() == PS_SOLID &&
        dc.st.rop2 != R2_NOP)
    {
        // A printed page: the solid one-pixel rule (horizontal or vertical)
        // is kept back and stroked with the rules of the same colour and
        // clipping drawn after it. Slanted lines and polylines go alone: a
        // viewer sets a path of rules alone on its pixel grid as it does a
        // single line, but not one with a slanted segment in it. Nor does a
        // rule join the path of one it touches (the sides of a frame): one
        // path paints a shared pixel once, two strokes twice.
        Region clip = dc.ClipArea();
        clip.Offset(dc.offset.x, dc.offset.y);
        std::vector<RECT> area = clip.Rects();
        PendingLines& kept = dc.lines;
        // The clip is compared rectangle by rectangle, because all kept lines are later drawn
        // under the one clip stored with them.
        auto sameRects = [](const std::vector<RECT>& a, const std::vector<RECT>& b)
        {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](const RECT& p, const RECT& q) { return EqualRect(&p, &q); });
        };
        auto near = [](const POINT& a1, const POINT& a2, const POINT& b1, const POINT& b2)
        {
            constexpr LONG kSpare = 2; // the pen's pixel, its round ends and smoothing
            // Two segments count as touching when their boxes, with two pixels to spare, overlap
            // on both axes. Level rules at y = 0 and y = 2 touch, as 2 - 2 <= 0; at y = 0 and y =
            // 3 they do not, as 3 - 2 > 0.
            return std::max(std::min(a1.x, a2.x), std::min(b1.x, b2.x)) - kSpare <=
                       std::min(std::max(a1.x, a2.x), std::max(b1.x, b2.x)) &&
                   std::max(std::min(a1.y, a2.y), std::min(b1.y, b2.y)) - kSpare <=
                       std::min(std::max(a1.y, a2.y), std::max(b1.y, b2.y));
        };
        bool touches = false;
        for (size_t i = 0; i + 1 < kept.ends.size() && !touches; i += 2)
            touches = near(kept.ends[i], kept.ends[i + 1], pts[0], pts[1]);
        if (!kept.Empty() && (touches || kept.color != pen.color || !sameRects(kept.area, area)))
            FlushLines(dc);
        // Colour and clip are stored with the first line of a batch only. The later ones were just
        // found equal, or the batch was flushed and is empty again.
        if (kept.Empty())
        {
            kept.color = pen.color;
            kept.area = std::move(area);
        }
        kept.ends.push_back(pts[0]);
        kept.ends.push_back(pts[1]);
        return;
    }
    if (width == 1 && IsVectorTarget(dc))
    {
        // A printed page: the one-pixel line as one stroke of the path, its
        // style as dashes, never pixel by pixel.
        std::vector<double> dashes;
        for (int run : StylePattern(pen.Style()))
            dashes.push_back(run);
        PaintPath(
            dc,
            [&](cairo_t* cr)
            {
                // Half a pixel is added because Cairo's whole coordinates lie between pixels; a
                // stroke one pixel wide then covers exactly one row or column.
                cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
                for (size_t i = 1; i < pts.size(); ++i)
                    cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
                if (closed) cairo_close_path(cr);
            },
            SolidInk(pen.color), dc.st.rop2, CAIRO_FILL_RULE_WINDING, 1, dashes);
        return;
    }
    if (width == 1)
    {
        PixelWriter w(dc, dc.st.rop2);
        CosmeticPen cp(dc, w, pen);
        // Each segment leaves out its end, which the next one draws as its start, so a joint is
        // mixed once and does not cancel itself in XOR. The last point of an open line stays
        // undrawn; a closed one ends with a segment back to the front. One pen serves all
        // segments, so the style runs on around corners.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            cp.Line(pts[i], pts[i + 1], false);
        if (closed) cp.Line(pts.back(), pts.front(), false);
        return;
    }
    PaintPath(dc,
              [&](cairo_t* cr)
              {
                  cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
                  for (size_t i = 1; i < pts.size(); ++i)
                      cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
                  if (closed) cairo_close_path(cr);
              },
              SolidInk(pen.color), dc.st.rop2, CAIRO_FILL_RULE_WINDING, width, {});
}

} // namespace

// Draws the rules kept back by StrokePoints as one stroke and empties the list. It makes its own
// Cairo context, since a PixelWriter and PaintPath would both call back into this function. Code
// that draws on the target or replaces it must call this first to keep the order of drawing.
void gdi::FlushLines(DeviceContext& dc)
{
    PendingLines& kept = dc.lines;
    if (kept.Empty()) return;
    if (dc.target)
    {
        cairo_t* cr = cairo_create(dc.target);
        // The clip is the one stored when the lines were drawn, already in surface coordinates;
        // the context's clip may have changed since.
        for (const RECT& r : kept.area)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
        SetupPath(cr, CAIRO_FILL_RULE_WINDING, 1, {});
        cairo_set_source_rgb(cr, GetRValue(kept.color) / 255.0, GetGValue(kept.color) / 255.0,
                             GetBValue(kept.color) / 255.0);
        for (size_t i = 0; i + 1 < kept.ends.size(); i += 2)
        {
            cairo_move_to(cr, kept.ends[i].x + 0.5, kept.ends[i].y + 0.5);
            cairo_line_to(cr, kept.ends[i + 1].x + 0.5, kept.ends[i + 1].y + 0.5);
        }
        cairo_stroke(cr);
        cairo_destroy(cr);
    }
    // Emptied even without a target, so lines that have nowhere to go do not turn up on a later
    // surface.
    kept.ends.clear();
}

namespace
{

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // Nothing is added for an empty radius, which can arise when the inset is larger than half the
    // shape. Scaling by zero would also put the Cairo context into its error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The scale is undone before the caller strokes; otherwise the pen would be stretched along
    // with the circle.
    cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double rx, double ry)
{
    // Radii are held to half the sides, so opposite corners meet but do not cross: on a rectangle
    // 20 wide a radius of 30 becomes 10. If either radius is zero the corners are square.
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    if (rx <= 0 || ry <= 0)
    {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    auto corner = [&](double cx, double cy, double a1, double a2)
    {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a1, a2);
        cairo_restore(cr);
    };
    // Starts without a current point, so that the first arc is not joined to whatever was drawn
    // before. After that, cairo_arc itself draws the straight side from the end of one corner to
    // the start of the next.
    cairo_new_sub_path(cr);
    corner(r - rx, t + ry, -M_PI / 2, 0);
    corner(r - rx, b - ry, 0, M_PI / 2);
    corner(l + rx, b - ry, M_PI / 2, M_PI);
    corner(l + rx, t + ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A closed curve given as a path through pixel centres, and the box of the
// shape (surface coordinates): the brush fills inside, the pen draws on it.
void DrawClosedShape(DeviceContext& dc, const RECT& /*box*/,
                     const std::function<void(cairo_t*, double inset)>& shape)
{
    const Ink brush = BrushInk(dc, dc.st.brush.get());
    if (brush.type != Ink::Type::None)
        PaintPath(
            dc, [&](cairo_t* cr) { shape(cr, 0.5); }, brush, dc.st.rop2, CAIRO_FILL_RULE_WINDING);
    if (!HasPen(dc)) return;
    const PenObj& pen = *dc.st.pen;
    const int width = PenPixels(dc, pen);
    // A PS_INSIDEFRAME pen is moved in by half its width so that its outer edge stays on the box:
    // a width of 6 is drawn 3 pixels in. Other pens are centred on the edge pixels and may reach
    // outside.
    const double inset = pen.Style() == PS_INSIDEFRAME ? width / 2.0 : 0.5;
    PaintPath(
        dc, [&](cairo_t* cr) { shape(cr, inset); }, SolidInk(pen.color), dc.st.rop2,
        CAIRO_FILL_RULE_WINDING, width, WideDashes(pen, width));
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->st.curPos;
    dc->st.curPos = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->st.curPos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    // The current position is kept in logical units and converted at each use, so a change of
    // mapping mode between two calls moves the start as well. It moves on even if there is no pen
    // or surface.
    StrokePoints(*dc, {Surface(*dc, dc->st.curPos.x, dc->st.curPos.y), Surface(*dc, x, y)}, false);
    dc->st.curPos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !apt || cpt < 2) return FALSE;
    std::vector<POINT> pts;
    for (int i = 0; i < cpt; ++i)
        pts.push_back(Surface(*dc, apt[i].x, apt[i].y));
    StrokePoints(*dc, pts, false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* apt, int cpt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !apt || cpt < 1) return FALSE;
    // Starts from the current position, so a single point is enough here while Polyline needs two.
    // Polyline neither reads nor moves the position.
    std::vector<POINT> pts{Surface(*dc, dc->st.curPos.x, dc->st.curPos.y)};
    for (int i = 0; i < cpt; ++i)
        pts.push_back(Surface(*dc, apt[i].x, apt[i].y));
    StrokePoints(*dc, pts, false);
    dc->st.curPos = apt[cpt - 1];
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !apt || cpt < 2) return FALSE;
    std::vector<POINT> pts;
    for (int i = 0; i < cpt; ++i)
        pts.push_back(Surface(*dc, apt[i].x, apt[i].y));
    // The inside is painted first and the outline afterwards, so the pen covers the edge pixels of
    // the fill. The fill mode matters only where the outline crosses itself: in a five-pointed
    // star drawn in one go, WINDING fills the middle and the other mode leaves it open.
    const Ink brush = BrushInk(*dc, dc->st.brush.get());
    if (brush.type != Ink::Type::None)
        PaintPath(
            *dc,
            [&](cairo_t* cr)
            {
                cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
                for (size_t i = 1; i < pts.size(); ++i)
                    cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
                cairo_close_path(cr);
            },
            brush, dc->st.rop2,
            dc->st.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    StrokePoints(*dc, pts, true);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const RECT rc = SurfaceRect(*dc, left, top, right, bottom);
    if (rc.right <= rc.left || rc.bottom <= rc.top) return TRUE;
    const Ink brush = BrushInk(*dc, dc->st.brush.get());
    if (!HasPen(*dc))
    {
        // Without a pen the rectangle loses its right and bottom edges.
        PixelWriter w(*dc, dc->st.rop2);
        w.FillRect(RECT{rc.left, rc.top, rc.right - 1, rc.bottom - 1}, brush);
        return TRUE;
    }
    const PenObj& pen = *dc->st.pen;
    const int width = PenPixels(*dc, pen);
    {
        // The fill stays one pixel inside, so with a thin pen no pixel gets both brush and pen,
        // which would show in mix modes such as XOR. The block ends this writer, and so stores its
        // pixels, before the outline is drawn.
        PixelWriter w(*dc, dc->st.rop2);
        w.FillRect(RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, brush);
    }
    if (width == 1)
    {
        // A rectangle one pixel thin would have its outline run there and back over the same
        // pixels, which XOR would cancel. It is filled once with the pen's colour instead.
        if (rc.right - rc.left == 1 || rc.bottom - rc.top == 1)
        {
            PixelWriter w(*dc, dc->st.rop2);
            w.FillRect(rc, SolidInk(pen.color));
            return TRUE;
        }
        // Right and bottom are not part of the shape, so the outline runs through the last pixels
        // inside: a box of 0,0 to 10,5 has its far corner at 9,4.
        StrokePoints(*dc,
                     {POINT{rc.left, rc.top}, POINT{rc.right - 1, rc.top},
                      POINT{rc.right - 1, rc.bottom - 1}, POINT{rc.left, rc.bottom - 1}},
                     true);
        return TRUE;
    }
    const double inset = pen.Style() == PS_INSIDEFRAME ? width / 2.0 : 0.5;
    PaintPath(
        *dc,
        [&](cairo_t* cr)
        {
            cairo_rectangle(cr, rc.left + inset, rc.top + inset, rc.right - rc.left - 2 * inset,
                            rc.bottom - rc.top - 2 * inset);
        },
        SolidInk(pen.color), dc->st.rop2, CAIRO_FILL_RULE_WINDING, width, WideDashes(pen, width));
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const RECT rc = SurfaceRect(*dc, left, top, right, bottom);
    if (rc.right <= rc.left || rc.bottom <= rc.top) return TRUE;
    // Width and height are those of the whole corner ellipse, hence the halves. The absolute value
    // is needed where y grows upward and the scale is negative.
    const double rx = std::fabs(width * ScaleX(dc->st)) / 2;
    const double ry = std::fabs(height * ScaleY(dc->st)) / 2;
    DrawClosedShape(*dc, rc,
                    [&](cairo_t* cr, double inset)
                    {
                        RoundRectPath(cr, rc.left + inset, rc.top + inset, rc.right - inset,
                                      rc.bottom - inset, rx, ry);
                    });
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const RECT rc = SurfaceRect(*dc, left, top, right, bottom);
    if (rc.right <= rc.left || rc.bottom <= rc.top) return TRUE;
    DrawClosedShape(*dc, rc,
                    [&](cairo_t* cr, double inset)
                    {
                        // The inset places the curve on pixel centres: for a box from 0 to 10 the
                        // centre is 5 and the radius 4.5, so it runs from 0.5 to 9.5, the middles
                        // of pixels 0 and 9.
                        EllipsePath(cr, (rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0,
                                    (rc.right - rc.left) / 2.0 - inset,
                                    (rc.bottom - rc.top) / 2.0 - inset);
                    });
    return TRUE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = LookupDC(hDC);
    auto brush = ResolveBrush(hbr);
    if (!dc || !lprc || !brush) return 0;
    const RECT rc = SurfaceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    // Filling with a given brush is a plain copy; the context's own mix mode is not used. The same
    // holds for the frame and region calls below.
    PixelWriter w(*dc, R2_COPYPEN);
    if (w.Ok())
        w.FillRect(rc, BrushInk(*dc, brush.get()));
    else
        PaintPath(
            *dc,
            [&](cairo_t* cr)
            { cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); },
            BrushInk(*dc, brush.get()), R2_COPYPEN, CAIRO_FILL_RULE_WINDING);
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = LookupDC(hDC);
    auto brush = ResolveBrush(hbr);
    if (!dc || !lprc || !brush) return 0;
    const RECT rc = SurfaceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    if (rc.right <= rc.left || rc.bottom <= rc.top) return 1;
    const Ink ink = BrushInk(*dc, brush.get());
    PixelWriter w(*dc, R2_COPYPEN);
    // The side strips leave out the top and bottom rows, so the four never overlap. The frame is
    // one surface pixel thick in any mapping mode.
    w.FillRect(RECT{rc.left, rc.top, rc.right, rc.top + 1}, ink);
    w.FillRect(RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, ink);
    w.FillRect(RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1}, ink);
    w.FillRect(RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1}, ink);
    return 1;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* dc = LookupDC(hDC);
    if (!dc || !lprc) return FALSE;
    PixelWriter w(*dc, R2_COPYPEN);
    // Flips the three colour bytes and leaves the top one as it is, so a second call on the same
    // area restores it.
    w.ForEach(SurfaceRect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom),
              [](int, int, uint32_t& p) { p ^= 0x00FFFFFFu; });
    return TRUE;
}

namespace
{

// A region given in logical units, as surface rectangles.
std::vector<RECT> RegionRects(const DeviceContext& dc, const Region& area)
{
    // Regions passed to the drawing calls are in logical units, while those used for clipping are
    // in device units. Each rectangle is converted on its own and comes back sorted, even where y
    // grows upward.
    std::vector<RECT> out;
    for (const RECT& r : area.Rects())
    {
        RECT d = ToDeviceRect(dc.st, r);
        OffsetRect(&d, dc.offset.x, dc.offset.y);
        out.push_back(d);
    }
    return out;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    DeviceContext* dc = LookupDC(hdc);
    Region* area = GetRegionArea(hrgn);
    auto brush = ResolveBrush(hbr);
    if (!dc || !area || !brush) return FALSE;
    PixelWriter w(*dc, R2_COPYPEN);
    for (const RECT& r : RegionRects(*dc, *area))
        w.FillRect(r, BrushInk(*dc, brush.get()));
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    // Passes the selected brush by its handle, so FillRgn resolves it like one given by the
    // caller.
    return FillRgn(hdc, hrgn, dc->st.hBrush);
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h)
{
    DeviceContext* dc = LookupDC(hdc);
    Region* area = GetRegionArea(hrgn);
    auto brush = ResolveBrush(hbr);
    if (!dc || !area || !brush || w <= 0 || h <= 0) return FALSE;
    // The border is what the region loses when shrunk by w and h.
    Region inner = *area;
    // What is common to the region and its four shifted copies lies at least w from the sides and
    // h from top and bottom. A square from 0 to 10 with w = 2 and h = 1 keeps 2 to 8 across and 1
    // to 9 down. The shifts are made in logical units, before the conversion to the surface.
    for (POINT d : {POINT{w, 0}, POINT{-w, 0}, POINT{0, h}, POINT{0, -h}})
    {
        Region moved = *area;
        moved.Offset(d.x, d.y);
        inner.Intersect(moved);
    }
    Region border = *area;
    border.Subtract(inner);
    PixelWriter pw(*dc, R2_COPYPEN);
    for (const RECT& r : RegionRects(*dc, border))
        pw.FillRect(r, BrushInk(*dc, brush.get()));
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = LookupDC(hdc);
    Region* area = GetRegionArea(hrgn);
    if (!dc || !area) return FALSE;
    PixelWriter w(*dc, R2_COPYPEN);
    for (const RECT& r : RegionRects(*dc, *area))
        w.ForEach(r, [](int, int, uint32_t& p) { p ^= 0x00FFFFFFu; });
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    const POINT p = Surface(*dc, x, y);
    PixelWriter w(*dc, R2_COPYPEN);
    w.Plot(p.x, p.y, color);
    return dc->IsMono() ? ToMono(color) : (color & 0xFFFFFF);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    // SetPixel keeps only the low 24 bits of a colour, so on a colour surface CLR_INVALID cannot
    // be mistaken for a drawn one: even white comes back as 0xFFFFFF.
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    // Stays the answer if the point is clipped away or the target has no pixels to read, because
    // the callback below is then never called.
    COLORREF result = CLR_INVALID;
    const POINT p = Surface(*dc, x, y);
    // R2_NOP keeps the writer from opening a Cairo context on a printed page, where nothing could
    // be read. On an image it makes no difference, as ForEach does not apply the mix mode.
    PixelWriter w(*dc, R2_NOP);
    w.ForEach(RECT{p.x, p.y, p.x + 1, p.y + 1},
              [&](int, int, uint32_t& px) { result = ToColor(px); });
    return result;
}
