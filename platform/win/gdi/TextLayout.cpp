// Fonts resolved through Pango and fontconfig, text layouts, and drawing
// them on a context's surface.
#include "platform/win/gdi/FontInternal.h"

#include "platform/base/CodePage.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace gdi
{

namespace
{

const LOGFONT& DefaultLogFont()
{
    static LOGFONT lf = []
    {
        LOGFONT f{};
        f.lfHeight = 16;
        f.lfWeight = FW_BOLD;
        f.lfCharSet = GB2312_CHARSET;
        std::strcpy(f.lfFaceName, "System");
        return f;
    }();
    return lf;
}

PangoFontDescription* Describe(const LOGFONT& lf, double em)
{
    bool narrow = false;
    const std::string family = MapFaceName(lf.lfFaceName, &narrow);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    if (narrow) pango_font_description_set_stretch(d, PANGO_STRETCH_CONDENSED);
    pango_font_description_set_absolute_size(d, std::max(1.0, em) * PANGO_SCALE);
    return d;
}

struct Metrics
{
    double ascent;
    double descent;
};

Metrics MetricsOf(PangoFontDescription* d)
{
    PangoFontMetrics* m =
        pango_context_get_metrics(TextContext(), d, pango_language_from_string("zh-cn"));
    Metrics r{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
              pango_font_metrics_get_descent(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    return r;
}

int WidthOf(PangoFontDescription* d, const char* text)
{
    PangoLayout* l = pango_layout_new(TextContext());
    pango_layout_set_font_description(l, d);
    pango_layout_set_text(l, text, -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(l, nullptr, &logical);
    g_object_unref(l);
    return logical.width;
}

std::unordered_map<std::string, DeviceFont>& FontCache()
{
    static std::unordered_map<std::string, DeviceFont> cache;
    return cache;
}

// The cache key of a font description: every field of the LOGFONT, the face
// name only up to its terminator, so that two records naming the same face
// share one entry whatever bytes follow the name.
std::string FontKey(const LOGFONT& lf)
{
    constexpr size_t kFieldBytes = offsetof(LOGFONT, lfFaceName);
    std::string key(reinterpret_cast<const char*>(&lf), kFieldBytes);
    key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    key += '\0';
    return key;
}

PangoContext* g_context = nullptr;

// Empties the cache of laid-out texts.
void ClearLayouts();

// Gives our own font cache and context back at exit. The text libraries'
// process-wide caches (fontconfig, the Pango font map, Cairo's static data)
// are left alone: tearing them down races with the font map's loader thread
// and trips Cairo's own assertions; the leak checker is told about them in
// its suppression file instead.
void ReleaseText()
{
    ClearLayouts();
    for (auto& entry : FontCache())
        pango_font_description_free(entry.second.desc);
    FontCache().clear();
    if (g_context) g_object_unref(g_context);
    g_context = nullptr;
}

} // namespace

int FontObj::Describe(int c, LPVOID pv) const
{
    if (!pv) return static_cast<int>(sizeof(LOGFONT));
    const int n = std::min(c, static_cast<int>(sizeof(LOGFONT)));
    std::memcpy(pv, &lf, static_cast<size_t>(n));
    return n;
}

PangoContext* TextContext()
{
    if (g_context) return g_context;
    FontCache();
    {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        pango_context_set_language(c, pango_language_from_string("zh-cn"));
        g_context = c;
    }
    std::atexit(ReleaseText);
    return g_context;
}

const LOGFONT& SelectedLogFont(const DeviceContext& dc)
{
    if (dc.st.font && dc.st.font->kind == Kind::Font)
        return static_cast<const FontObj&>(*dc.st.font).lf;
    return DefaultLogFont();
}

const DeviceFont& FontForDC(const DeviceContext& dc)
{
    std::unordered_map<std::string, DeviceFont>& cache = FontCache();
    const LOGFONT& lf = SelectedLogFont(dc);
    // The height in device pixels; the em for negative heights, the cell for
    // positive ones.
    const double scale = std::fabs(ScaleY(dc.st));
    const double px = lf.lfHeight == 0 ? 16.0 * dc.dpiY / 96 : std::fabs(lf.lfHeight * scale);
    std::string key = FontKey(lf);
    key += std::to_string(std::lround(px * 64)) + (lf.lfHeight > 0 ? "c" : "e");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    double em = px;
    if (lf.lfHeight > 0)
    {
        PangoFontDescription* probe = Describe(lf, px);
        const Metrics m = MetricsOf(probe);
        pango_font_description_free(probe);
        if (m.ascent + m.descent > 0) em = px * px / (m.ascent + m.descent);
    }
    DeviceFont f;
    f.desc = Describe(lf, em);
    f.em = em;
    const Metrics m = MetricsOf(f.desc);
    f.ascent = static_cast<int>(std::ceil(m.ascent - 0.01));
    f.descent = static_cast<int>(std::ceil(m.descent - 0.01));
    f.internalLeading = std::max(0, f.ascent + f.descent - static_cast<int>(std::lround(em)));
    f.aveWidth = WidthOf(f.desc, "x");
    f.maxWidth = std::max(WidthOf(f.desc, "W"), WidthOf(f.desc, "中"));
    f.underline = lf.lfUnderline != 0;
    f.strikeOut = lf.lfStrikeOut != 0;
    f.escapement = lf.lfEscapement;
    return cache.emplace(key, f).first->second;
}

namespace
{

// Laid-out texts kept for reuse. Laying out a text (itemizing, shaping,
// breaking) is the dear part of drawing and measuring it, and windows and
// printed reports draw the same strings over and over (captions, column
// headings, dates, quantities, a measuring call and the drawing call after
// it). A layout depends on nothing but its font, its text and its settings,
// all of which make up the key, so a kept layout draws exactly as a new one.
// The least recently used ones go when the cache is full; long texts, which
// seldom come again and take much room, are not kept.
class LayoutCache
{
public:
    static constexpr size_t kCapacity = 4096;
    static constexpr size_t kLongestText = 256; // bytes

    PangoLayout* Find(const std::string& key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->second;
    }

    void Add(const std::string& key, PangoLayout* layout)
    {
        g_object_ref(layout);
        m_order.emplace_front(key, layout);
        m_index.emplace(m_order.front().first, m_order.begin());
        if (m_order.size() <= kCapacity) return;
        m_index.erase(m_order.back().first);
        g_object_unref(m_order.back().second);
        m_order.pop_back();
    }

    void Clear()
    {
        for (auto& entry : m_order)
            g_object_unref(entry.second);
        m_index.clear();
        m_order.clear();
    }

private:
    using Entry = std::pair<std::string, PangoLayout*>;
    std::list<Entry> m_order; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> m_index;
};

// Never destroyed: ReleaseText empties it at exit, whenever that runs
// among the static destructors.
LayoutCache& Layouts()
{
    static LayoutCache* cache = new LayoutCache;
    return *cache;
}

void ClearLayouts()
{
    Layouts().Clear();
}

template <typename T> void AppendBytes(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

PangoLayout* NewLayout(const DeviceFont& font, const std::string& text, double extraPx)
{
    LayoutSettings settings;
    settings.extraPx = extraPx;
    return NewLayout(font, text, settings);
}

PangoLayout* NewLayout(const DeviceFont& font, const std::string& text,
                       const LayoutSettings& settings)
{
    const int spacing = static_cast<int>(settings.extraPx * PANGO_SCALE);
    // The font is its description's address: descriptions live as long as
    // the font cache, and the layout cache is emptied with it.
    std::string key;
    key.reserve(64 + text.size());
    AppendBytes(key, font.desc);
    AppendBytes(key, font.underline);
    AppendBytes(key, font.strikeOut);
    AppendBytes(key, spacing);
    AppendBytes(key, settings.underlineStart);
    AppendBytes(key, settings.underlineEnd);
    AppendBytes(key, settings.width);
    AppendBytes(key, settings.height);
    AppendBytes(key, settings.wrap);
    AppendBytes(key, settings.ellipsize);
    AppendBytes(key, settings.alignment);
    key += text;
    LayoutCache& cache = Layouts();
    if (PangoLayout* kept = cache.Find(key))
    {
        g_object_ref(kept);
        return kept;
    }

    PangoLayout* l = pango_layout_new(TextContext());
    pango_layout_set_font_description(l, font.desc);
    pango_layout_set_text(l, text.c_str(), static_cast<int>(text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.underline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    if (spacing != 0) pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(spacing));
    if (settings.underlineStart >= 0)
    {
        PangoAttribute* ul = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        ul->start_index = static_cast<guint>(settings.underlineStart);
        ul->end_index = static_cast<guint>(settings.underlineEnd);
        pango_attr_list_insert(attrs, ul);
    }
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);
    if (settings.width >= 0)
    {
        pango_layout_set_width(l, settings.width * PANGO_SCALE);
        if (settings.wrap) pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        if (settings.ellipsize)
        {
            pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
            pango_layout_set_height(l, settings.height >= 0 ? settings.height * PANGO_SCALE : -1);
        }
        pango_layout_set_alignment(l, settings.alignment);
    }
    // Laid out now, once, rather than by whoever asks first.
    pango_layout_get_extents(l, nullptr, nullptr);
    if (text.size() <= LayoutCache::kLongestText) cache.Add(key, l);
    return l;
}

bool FitsLeftToRight(PangoLayout* layout, int width)
{
    if (pango_layout_get_width(layout) != -1) return false;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
    {
        PangoLayoutLine* line = static_cast<PangoLayoutLine*>(l->data);
        if (line->resolved_dir != PANGO_DIRECTION_LTR) return false;
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        if (logical.x < 0 || logical.x + logical.width >= width * PANGO_SCALE) return false;
    }
    return true;
}

SIZE LayoutSize(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return SIZE{logical.width, logical.height};
}

std::string TextPiece(const char* text, int len)
{
    if (!text) return {};
    const size_t full = std::strlen(text);
    if (len < 0 || static_cast<size_t>(len) >= full) return std::string(text, full);
    return Utf8CutBytes(CString(text, len), len).GetString();
}

namespace
{

// Whether everything a layout paints at (x, y) (surface coordinates, the
// text not turned) lies inside one rectangle of area, a pixel to spare: the
// clipping would cut nothing. A printed page then gets no clipping path for
// the text, which keeps the page's operations free of clip changes: Cairo
// writes the texts of a page into one text object instead of a clipped
// group each.
bool InsideArea(PangoLayout* layout, const Region& area, double x, double y, int escapement,
                bool opaque)
{
    if (escapement % 3600) return false;
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    if (opaque && logical.width > 0 && logical.height > 0)
    {
        if (ink.width <= 0 || ink.height <= 0)
        {
            ink = logical;
        }
        else
        {
            const int right = std::max(ink.x + ink.width, logical.x + logical.width);
            const int bottom = std::max(ink.y + ink.height, logical.y + logical.height);
            ink.x = std::min(ink.x, logical.x);
            ink.y = std::min(ink.y, logical.y);
            ink.width = right - ink.x;
            ink.height = bottom - ink.y;
        }
    }
    if (ink.width <= 0 || ink.height <= 0) return true;
    const double left = x + ink.x - 1, top = y + ink.y - 1;
    const double right = x + ink.x + ink.width + 1, bottom = y + ink.y + ink.height + 1;
    for (const RECT& r : area.Rects())
        if (left >= r.left && top >= r.top && right <= r.right && bottom <= r.bottom) return true;
    return false;
}

} // namespace

void ShowLayout(DeviceContext& dc, PangoLayout* layout, double refX, double refY, double offX,
                double offY, int escapement, const RECT* clip, bool opaque)
{
    if (!dc.target) return;
    const bool mono = dc.IsMono();
    const COLORREF fg = mono ? ToMono(dc.st.textColor) : dc.st.textColor;
    // Text in the colour of the lines kept back, without a background, may
    // go before them: where both paint one pixel, either order gives the
    // same colour.
    if (opaque || fg != dc.lines.color) FlushLines(dc);
    if (dc.bitmap) dc.bitmap->LoadDib();
    cairo_t* cr = cairo_create(dc.target);
    Region area = dc.ClipArea();
    area.Offset(dc.offset.x, dc.offset.y);
    if (clip) area.Intersect(*clip);
    if (!IsVectorTarget(dc) ||
        !InsideArea(layout, area, refX + offX, refY + offY, escapement, opaque))
    {
        for (const RECT& r : area.Rects())
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    }
    cairo_translate(cr, refX, refY);
    if (escapement % 3600) cairo_rotate(cr, -escapement * M_PI / 1800.0);
    cairo_translate(cr, offX, offY);
    if (opaque)
    {
        const SIZE s = LayoutSize(layout);
        const COLORREF bk = mono ? ToMono(dc.st.bkColor) : dc.st.bkColor;
        cairo_set_source_rgb(cr, GetRValue(bk) / 255.0, GetGValue(bk) / 255.0,
                             GetBValue(bk) / 255.0);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, 0, 0, s.cx, s.cy);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, GetRValue(fg) / 255.0, GetGValue(fg) / 255.0, GetBValue(fg) / 255.0);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(dc.target);
    if (mono && cairo_surface_get_type(dc.target) == CAIRO_SURFACE_TYPE_IMAGE)
    {
        // A monochrome bitmap keeps only black and white.
        PixelWriter w(dc, R2_COPYPEN);
        w.ForEach(w.Bounds(), [](int, int, uint32_t& p)
                  { p = ToMono(ToColor(p)) ? 0xFFFFFFFFu : 0xFF000000u; });
    }
    else if (dc.bitmap)
    {
        dc.bitmap->StoreDib();
    }
}

} // namespace gdi
