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
#include <iterator>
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
    const std::string family = MapFaceName(lf.lfFaceName, lf.lfCharSet, &narrow);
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

// Whether two font records have the same cache key: every field, and the
// face name up to its terminator.
bool SameLogFont(const LOGFONT& a, const LOGFONT& b)
{
    return std::memcmp(&a, &b, offsetof(LOGFONT, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// The font the last lookup found, by its record and its size in 1/64
// pixels; the font cache keeps its entries where they are until it is
// emptied, and the entry is forgotten with it.
struct LastFont
{
    LOGFONT lf{};
    long size = 0;
    const DeviceFont* font = nullptr;

    const DeviceFont& Remember(const LOGFONT& record, long nSize, const DeviceFont& found)
    {
        lf = record;
        size = nSize;
        font = &found;
        return found;
    }
};

LastFont& LastFontFound()
{
    static LastFont last;
    return last;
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
    LastFontFound() = LastFont{};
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
    const long size = std::lround(px * 64);
    // Text is mostly drawn in runs of one font (a report's fields, a list's
    // rows, each made afresh from the same record): the font found last is
    // checked first, without making the key.
    LastFont& last = LastFontFound();
    if (last.font && last.size == size && SameLogFont(last.lf, lf)) return *last.font;
    std::string key = FontKey(lf);
    key += std::to_string(size) + (lf.lfHeight > 0 ? "c" : "e");
    auto it = cache.find(key);
    if (it != cache.end()) return last.Remember(lf, size, it->second);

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
    return last.Remember(lf, size, cache.emplace(key, f).first->second);
}

namespace
{

// Laid-out texts kept for reuse. Laying out a text (itemizing, shaping,
// breaking) is the dear part of drawing and measuring it, and windows and
// printed reports draw the same strings over and over (captions, column
// headings, dates, quantities, a measuring call and the drawing call after
// it). A layout depends on nothing but its font, its text and its settings,
// all of which make up the key, so a kept layout draws exactly as a new one.
//
// Most texts of a printed page are row values seen once. Keeping each of
// them would push the repeating ones out and free a cold layout for every
// new one, so a text seen for the first time only goes into a short ring of
// recent layouts (the measuring call and the drawing call after it meet
// there, and what the ring drops is still warm). A text laid out again
// after the ring dropped it, remembered by its hash, is kept in the main
// cache, whose least recently used entries go when it is full. Long texts,
// which seldom come again and take much room, are not kept at all.
class LayoutCache
{
public:
    static constexpr size_t kCapacity = 4096;
    static constexpr size_t kRecent = 16;
    static constexpr size_t kSeen = 8192;       // hashes of texts met once
    static constexpr size_t kLongestText = 256; // bytes

    // The layout kept under key, with a reference for the caller; null when
    // there is none. A layout found in the recent ring stays there: the
    // drawing call after a measuring one finds it, and a text printed once
    // (a row's number or code) must not push a repeating one out of the main
    // cache for that.
    PangoLayout* Find(const std::string& key, size_t hash)
    {
        auto it = m_index.find(KeyRef{key, hash});
        if (it != m_index.end())
        {
            m_order.splice(m_order.begin(), m_order, it->second);
            g_object_ref(it->second->layout);
            return it->second->layout;
        }
        for (Recent& r : m_recent)
        {
            if (!r.layout || r.hash != hash || r.key != key) continue;
            g_object_ref(r.layout);
            return r.layout;
        }
        return nullptr;
    }

    // Takes a new layout of key: kept in the main cache when its text was
    // met before, otherwise remembered in the recent ring.
    void Add(const std::string& key, size_t hash, PangoLayout* layout)
    {
        g_object_ref(layout);
        size_t& seen = m_seen[hash % kSeen];
        if (seen == hash)
        {
            Keep(std::string(key), hash, layout);
            return;
        }
        seen = hash;
        Recent& r = m_recent[m_next];
        m_next = (m_next + 1) % kRecent;
        if (r.layout) Release(r.layout);
        r.key = key; // into the slot's own buffer
        r.hash = hash;
        r.layout = layout;
    }

    // A layout the cache let go of and nobody else holds, to be laid out
    // anew (with a reference for the caller); null when there is none.
    PangoLayout* TakeSpare()
    {
        PangoLayout* spare = m_spare;
        m_spare = nullptr;
        return spare;
    }

    void Clear()
    {
        if (m_spare) g_object_unref(m_spare);
        m_spare = nullptr;
        for (Entry& entry : m_order)
            g_object_unref(entry.layout);
        m_index.clear();
        m_order.clear();
        for (Recent& r : m_recent)
        {
            if (r.layout) g_object_unref(r.layout);
            r = Recent{};
        }
        std::fill(std::begin(m_seen), std::end(m_seen), 0);
    }

private:
    struct Entry
    {
        std::string key;
        size_t hash;
        PangoLayout* layout;
    };
    struct Recent
    {
        std::string key;
        size_t hash = 0;
        PangoLayout* layout = nullptr;
    };
    // A key and its hash, worked out once per lookup.
    struct KeyRef
    {
        std::string_view key;
        size_t hash;
        bool operator==(const KeyRef& o) const { return hash == o.hash && key == o.key; }
    };
    struct KeyHash
    {
        size_t operator()(const KeyRef& k) const { return k.hash; }
    };

    // Puts a layout (and the reference that comes with it) into the main
    // cache, dropping the least recently used one when full.
    void Keep(std::string&& key, size_t hash, PangoLayout* layout)
    {
        m_order.push_front(Entry{std::move(key), hash, layout});
        m_index.emplace(KeyRef{m_order.front().key, hash}, m_order.begin());
        if (m_order.size() <= kCapacity) return;
        Entry& last = m_order.back();
        m_index.erase(KeyRef{last.key, last.hash});
        Release(last.layout);
        m_order.pop_back();
    }

    // Gives up the cache's reference to a layout. One layout that nobody
    // else holds is kept as the spare: making a layout object and freeing
    // one costs about as much as laying out a short text again.
    void Release(PangoLayout* layout)
    {
        if (!m_spare && G_OBJECT(layout)->ref_count == 1)
        {
            m_spare = layout;
            return;
        }
        g_object_unref(layout);
    }

    std::list<Entry> m_order; // most recently used first
    std::unordered_map<KeyRef, std::list<Entry>::iterator, KeyHash> m_index;
    Recent m_recent[kRecent];
    size_t m_next = 0;
    size_t m_seen[kSeen] = {};
    PangoLayout* m_spare = nullptr; // see Release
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

// The cache key of a layout: the font, the settings and the text. The font
// is its description's address: descriptions live as long as the font
// cache, and the layout cache is emptied with it. The key is made in one
// buffer kept for it, so that looking a text up allocates nothing.
const std::string& LayoutKey(const DeviceFont& font, const std::string& text,
                             const LayoutSettings& settings, int spacing)
{
    static std::string key;
    key.clear();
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
    return key;
}

} // namespace

PangoLayout* NewLayout(const DeviceFont& font, const std::string& text, double extraPx)
{
    LayoutSettings settings;
    settings.extraPx = extraPx;
    return NewLayout(font, text, settings);
}

PangoLayout* KeptLayout(const DeviceFont& font, const std::string& text,
                        const LayoutSettings& settings)
{
    if (text.size() > LayoutCache::kLongestText) return nullptr;
    const int spacing = static_cast<int>(settings.extraPx * PANGO_SCALE);
    const std::string& key = LayoutKey(font, text, settings, spacing);
    return Layouts().Find(key, std::hash<std::string_view>{}(key));
}

PangoLayout* NewLayout(const DeviceFont& font, const std::string& text,
                       const LayoutSettings& settings)
{
    const int spacing = static_cast<int>(settings.extraPx * PANGO_SCALE);
    const bool keep = text.size() <= LayoutCache::kLongestText;
    const std::string* key = keep ? &LayoutKey(font, text, settings, spacing) : nullptr;
    const size_t hash = keep ? std::hash<std::string_view>{}(*key) : 0;
    LayoutCache& cache = Layouts();
    if (keep)
    {
        if (PangoLayout* kept = cache.Find(*key, hash)) return kept;
    }

    PangoLayout* l = cache.TakeSpare();
    if (l)
    {
        // Back to a new layout's settings: those below set only what
        // differs from them.
        pango_layout_set_width(l, -1);
        pango_layout_set_height(l, -1);
        pango_layout_set_wrap(l, PANGO_WRAP_WORD);
        pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    }
    else
    {
        l = pango_layout_new(TextContext());
    }
    pango_layout_set_font_description(l, font.desc);
    pango_layout_set_text(l, text.c_str(), static_cast<int>(text.size()));
    // Most texts carry no attribute at all; they get no list, so that the
    // layout has none to walk.
    if (font.underline || font.strikeOut || spacing != 0 || settings.underlineStart >= 0)
    {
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
    }
    else
    {
        pango_layout_set_attributes(l, nullptr);
    }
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
    if (keep) cache.Add(*key, hash, l);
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
    // One list for the clipping of every text drawn, so that a printed page
    // of texts does not make and free one per text; it holds nothing from
    // one text to the next.
    static Region area;
    dc.ClipAreaInto(area);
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
