// TextOut, ExtTextOut, DrawText and the text measurements.
#include "platform/win/gdi/Text.h"

#include "platform/win/gdi/FontInternal.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gdi;

namespace
{

POINT SurfacePoint(const DeviceContext& dc, int x, int y)
{
    const POINT p = ToDevice(dc.st, x, y);
    return POINT{p.x + dc.offset.x, p.y + dc.offset.y};
}

RECT SurfaceRect(const DeviceContext& dc, const RECT& rc)
{
    RECT d = ToDeviceRect(dc.st, rc);
    OffsetRect(&d, dc.offset.x, dc.offset.y);
    return d;
}

double ExtraPixels(const DeviceContext& dc)
{
    return dc.st.charExtra * std::fabs(ScaleX(dc.st));
}

LONG ToLogicalX(const DeviceContext& dc, double px)
{
    return static_cast<LONG>(std::lround(px / std::fabs(ScaleX(dc.st))));
}

LONG ToLogicalY(const DeviceContext& dc, double px)
{
    return static_cast<LONG>(std::lround(px / std::fabs(ScaleY(dc.st))));
}

double Baseline(PangoLayout* layout)
{
    return pango_layout_get_baseline(layout) / double(PANGO_SCALE);
}

// Where the layout's top-left lies from the reference point, by the text
// alignment.
void AlignOffsets(UINT align, PangoLayout* layout, double width, double& offX, double& offY)
{
    if ((align & TA_CENTER) == TA_CENTER)
        offX = -width / 2;
    else if (align & TA_RIGHT)
        offX = -width;
    else
        offX = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        offY = -Baseline(layout);
    else if (align & TA_BOTTOM)
        offY = -LayoutSize(layout).cy;
    else
        offY = 0;
}

// Splits one UTF-8 character off the front.
std::string NextChar(const std::string& s, size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    n = std::min(n, s.size() - i);
    std::string out = s.substr(i, n);
    i += n;
    return out;
}

// A copy of layout whose characters advance by the given device pixels (one
// per character of text) instead of their own widths. Each cluster's first
// glyph takes the advances of the cluster's characters; the glyphs after it
// in the cluster (marks) take none.
PangoLayout* SpacedLayout(PangoLayout* layout, const std::string& text,
                          const std::vector<double>& advances)
{
    // The character index of each byte of the text.
    std::vector<size_t> charAt(text.size() + 1, advances.size());
    for (size_t i = 0, n = 0; i < text.size(); ++n)
    {
        const size_t start = i;
        NextChar(text, i);
        for (size_t b = start; b < i && b < text.size(); ++b)
            charAt[b] = n;
    }
    auto advanceOf = [&](size_t fromByte, size_t toByte)
    {
        double sum = 0;
        const size_t first = charAt[std::min(fromByte, text.size())];
        const size_t last = charAt[std::min(toByte, text.size())];
        for (size_t c = first; c < last && c < advances.size(); ++c)
            sum += advances[c];
        return sum;
    };
    PangoLayout* copy = pango_layout_copy(layout);
    for (GSList* l = pango_layout_get_lines(copy); l; l = l->next)
    {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        for (GSList* r = line->runs; r; r = r->next)
        {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            PangoGlyphString* glyphs = run->glyphs;
            const int itemStart = run->item->offset;
            const int itemLength = run->item->length;
            for (int g = 0; g < glyphs->num_glyphs; ++g)
            {
                const int cluster = glyphs->log_clusters[g];
                if (g > 0 && glyphs->log_clusters[g - 1] == cluster)
                {
                    glyphs->glyphs[g].geometry.width = 0;
                    continue;
                }
                // The cluster ends where the next one (in text order) starts.
                int end = itemLength;
                for (int k = 0; k < glyphs->num_glyphs; ++k)
                    if (glyphs->log_clusters[k] > cluster) end = std::min(end, glyphs->log_clusters[k]);
                const double px = advanceOf(static_cast<size_t>(itemStart + cluster),
                                            static_cast<size_t>(itemStart + end));
                glyphs->glyphs[g].geometry.width = static_cast<int>(std::lround(px * PANGO_SCALE));
            }
        }
    }
    return copy;
}

// Removes the & prefixes; underline receives the byte range of the marked
// character (start -1 when none).
std::string StripPrefixes(const std::string& in, int& ulStart, int& ulEnd)
{
    std::string out;
    ulStart = ulEnd = -1;
    for (size_t i = 0; i < in.size();)
    {
        if (in[i] != '&')
        {
            out += NextChar(in, i);
            continue;
        }
        ++i;
        if (i >= in.size()) break;
        if (in[i] == '&')
        {
            out += '&';
            ++i;
            continue;
        }
        ulStart = static_cast<int>(out.size());
        out += NextChar(in, i);
        ulEnd = static_cast<int>(out.size());
    }
    return out;
}

} // namespace

UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return 0xFFFFFFFF;
    const UINT old = dc->st.textAlign;
    dc->st.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->st.textAlign : 0xFFFFFFFF;
}

int SetTextCharacterExtra(HDC hdc, int extra)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return static_cast<int>(0x80000000);
    const int old = dc->st.charExtra;
    dc->st.charExtra = extra;
    return old;
}

int GetTextCharacterExtra(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->st.charExtra : static_cast<int>(0x80000000);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                const int* lpDx)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if ((options & ETO_OPAQUE) && lprect)
    {
        PixelWriter w(*dc, R2_COPYPEN);
        w.FillRect(SurfaceRect(*dc, *lprect), SolidInk(dc->st.bkColor));
    }
    const std::string text = TextPiece(lpString, static_cast<int>(c));
    if (text.empty()) return TRUE;
    const RECT clip = lprect ? SurfaceRect(*dc, *lprect) : RECT{};
    const RECT* clipPtr = (options & ETO_CLIPPED) && lprect ? &clip : nullptr;
    const DeviceFont& font = FontForDC(*dc);
    const bool updateCp = (dc->st.textAlign & TA_UPDATECP) != 0;
    const POINT logical = updateCp ? dc->st.curPos : POINT{x, y};
    const POINT ref = SurfacePoint(*dc, logical.x, logical.y);
    const bool opaque = dc->st.bkMode == OPAQUE;
    PangoLayout* whole = NewLayout(font, text, lpDx ? 0.0 : ExtraPixels(*dc));
    double width = LayoutSize(whole).cx;
    if (lpDx)
    {
        // The run is laid out whole and only its advances are changed: a
        // character laid out alone would lose its neighbours' script, and
        // a digit or comma would go to whatever face the language puts
        // first, at that face's size and baseline.
        std::vector<double> advances;
        for (size_t i = 0; i < text.size(); NextChar(text, i))
            advances.push_back(lpDx[advances.size()] * ScaleX(dc->st));
        width = 0;
        for (double a : advances)
            width += a;
        PangoLayout* spaced = SpacedLayout(whole, text, advances);
        g_object_unref(whole);
        whole = spaced;
    }
    double offX, offY;
    AlignOffsets(dc->st.textAlign, whole, width, offX, offY);
    ShowLayout(*dc, whole, ref.x, ref.y, offX, offY, font.escapement, clipPtr, opaque);
    g_object_unref(whole);
    if (updateCp) dc->st.curPos.x += static_cast<LONG>(std::lround(width / ScaleX(dc->st)));
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lprc || !lpchText) return 0;
    std::string text = TextPiece(lpchText, cchText);
    int ulStart = -1, ulEnd = -1;
    if (!(format & DT_NOPREFIX) && text.find('&') != std::string::npos)
    {
        text = StripPrefixes(text, ulStart, ulEnd);
        if (format & DT_HIDEPREFIX) ulStart = -1;
    }
    const bool single = (format & DT_SINGLELINE) != 0;
    const auto isBreak = [](char ch) { return ch == '\r' || ch == '\n'; };
    if (single && std::any_of(text.begin(), text.end(), isBreak))
    {
        std::string flat;
        for (char ch : text)
            if (ch != '\r' && ch != '\n') flat += ch;
        text.swap(flat);
    }
    const RECT box = SurfaceRect(*dc, *lprc);
    const int boxW = box.right - box.left, boxH = box.bottom - box.top;
    const DeviceFont& font = FontForDC(*dc);
    LayoutSettings settings;
    settings.extraPx = ExtraPixels(*dc);
    if (ulStart >= 0)
    {
        settings.underlineStart = ulStart;
        settings.underlineEnd = ulEnd;
    }
    const bool calc = (format & DT_CALCRECT) != 0;
    const bool wrap = (format & DT_WORDBREAK) && !single;
    const bool ellipsis = (format & DT_END_ELLIPSIS) && !calc;
    bool widthSet = false;
    if ((wrap || ellipsis) && boxW > 0)
    {
        settings.width = boxW;
        widthSet = true;
        settings.wrap = wrap;
        settings.ellipsize = ellipsis;
        if (ellipsis && wrap) settings.height = boxH;
        settings.alignment = (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                             : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                   : PANGO_ALIGN_LEFT;
    }
    PangoLayout* layout = nullptr;
    if (widthSet && !wrap && settings.alignment == PANGO_ALIGN_LEFT)
    {
        // A left-aligned text that fits needs neither the width nor the
        // ellipsis: its layout without them is the same, and it is the one
        // a measuring call before this one has just made. Only a kept one
        // is taken: laying the text out here would be wasted on a text
        // that does not fit, which is then laid out again at the width.
        LayoutSettings natural = settings;
        natural.width = -1;
        natural.ellipsize = false;
        natural.height = -1;
        layout = KeptLayout(font, text, natural);
        if (layout && !FitsLeftToRight(layout, boxW))
        {
            g_object_unref(layout);
            layout = nullptr;
        }
    }
    if (!layout) layout = NewLayout(font, text, settings);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    const int textW = logical.width, textH = logical.height;
    // The height in logical units with the sign of the mapping's y axis:
    // negative where y grows upward (the twips and metric mappings), as the
    // measured rectangle's bottom - top.
    const LONG height = static_cast<LONG>(std::lround(textH / ScaleY(dc->st)));
    if (calc)
    {
        // The rectangle keeps its top-left corner and takes the text's size,
        // in the direction the mapping's axes point.
        lprc->right = lprc->left + static_cast<LONG>(std::lround(textW / ScaleX(dc->st)));
        lprc->bottom = lprc->top + static_cast<LONG>(std::lround(textH / ScaleY(dc->st)));
        g_object_unref(layout);
        return height;
    }
    double x = box.left;
    if (!widthSet)
    {
        if (format & DT_CENTER)
            x = box.left + (boxW - textW) / 2;
        else if (format & DT_RIGHT)
            x = box.right - textW;
    }
    double y = box.top;
    if (single && (format & DT_VCENTER))
        y = box.top + (boxH - textH) / 2;
    else if (single && (format & DT_BOTTOM))
        y = box.bottom - textH;
    ShowLayout(*dc, layout, x, y, 0, 0, 0, (format & DT_NOCLIP) ? nullptr : &box,
               dc->st.bkMode == OPAQUE);
    g_object_unref(layout);
    return height;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !psizl || c < 0) return FALSE;
    PangoLayout* layout = NewLayout(FontForDC(*dc), TextPiece(lpString, c), ExtraPixels(*dc));
    const SIZE s = LayoutSize(layout);
    g_object_unref(layout);
    *psizl = SIZE{ToLogicalX(*dc, s.cx), ToLogicalY(*dc, s.cy)};
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    return GetTextExtentPoint32(hdc, lpString, c, psizl);
}

BOOL GetCharWidth32(HDC hdc, UINT iFirst, UINT iLast, int* lpBuffer)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lpBuffer || iLast < iFirst || iLast > 0x10FFFF) return FALSE;
    const DeviceFont& font = FontForDC(*dc);
    for (UINT ch = iFirst; ch <= iLast; ++ch)
    {
        char utf8[8] = {};
        g_unichar_to_utf8(static_cast<gunichar>(ch), utf8);
        PangoLayout* layout = NewLayout(font, utf8, ExtraPixels(*dc));
        lpBuffer[ch - iFirst] = ToLogicalX(*dc, LayoutSize(layout).cx);
        g_object_unref(layout);
    }
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT iFirst, UINT iLast, int* lpBuffer)
{
    return GetCharWidth32(hdc, iFirst, iLast, lpBuffer);
}

namespace gdi
{

BOOL DrawStateText(HDC hdc, HBRUSH hbrFore, LPCSTR text, int len, int x, int y, int cx, int cy,
                   UINT flags)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !text) return FALSE;
    const int n = len > 0 ? len : -1;
    UINT format = DT_SINGLELINE | DT_NOCLIP;
    if ((flags & 0x000F) != DST_PREFIXTEXT) format |= DT_NOPREFIX;
    if (flags & DSS_HIDEPREFIX) format |= DT_HIDEPREFIX;
    if (cx == 0 || cy == 0)
    {
        SIZE s{0, 0};
        RECT calc{0, 0, 0, 0};
        ::DrawText(hdc, text, n, &calc, format | DT_CALCRECT);
        s = SIZE{calc.right - calc.left, calc.bottom - calc.top};
        if (cx == 0) cx = s.cx;
        if (cy == 0) cy = s.cy;
    }
    const int savedMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF savedColor = GetTextColor(hdc);
    auto draw = [&](int dx, int dy, COLORREF color)
    {
        SetTextColor(hdc, color);
        RECT rc{x + dx, y + dy, x + dx + cx, y + dy + cy};
        ::DrawText(hdc, text, n, &rc, format);
    };
    if (flags & DSS_DISABLED)
    {
        draw(1, 1, GetSysColor(COLOR_3DHILIGHT));
        draw(0, 0, GetSysColor(COLOR_3DSHADOW));
    }
    else if (flags & DSS_MONO)
    {
        auto brush = hbrFore ? ResolveBrush(hbrFore) : nullptr;
        draw(0, 0, brush ? brush->Color() : savedColor);
    }
    else
    {
        draw(0, 0, savedColor);
    }
    SetTextColor(hdc, savedColor);
    SetBkMode(hdc, savedMode);
    return TRUE;
}

} // namespace gdi
