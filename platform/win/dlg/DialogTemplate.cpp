// Reading dialog templates, and the dialog font and its units.
#include "platform/win/dlg/DialogTemplate.h"

#include "platform/base/CodePage.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/framework/WindowMessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// Reads the template's words, refusing to run past the end when the size
// is known.
class Reader
{
public:
    // A size of 0 means the length is unknown and turns the bounds check off. Positions are
    // offsets from p.
    Reader(const BYTE* p, size_t n) : m_base(p), m_size(n) {}

    bool Ok() const { return m_ok; }
    WORD Word()
    {
        WORD w = 0;
        Copy(&w, 2);
        return w;
    }
    DWORD Dword()
    {
        DWORD d = 0;
        Copy(&d, 4);
        return d;
    }
    BYTE Byte()
    {
        BYTE b = 0;
        Copy(&b, 1);
        return b;
    }
    short Short() { return static_cast<short>(Word()); }
    // A 0-ended UTF-16 string as UTF-8.
    std::string Text()
    {
        std::u16string units;
        for (;;)
        {
            const WORD w = Word();
            // The check of m_ok ends the loop on a truncated string; what was read up to there is
            // still converted.
            if (!m_ok || w == 0) break;
            units.push_back(static_cast<char16_t>(w));
        }
        return Utf16ToUtf8(units.data(), units.size());
    }
    // An ordinal (0xFFFF then the number) or a string; ordinals are "#n".
    std::string NameOrOrdinal(WORD* pOrdinal = nullptr)
    {
        // Only peeked at, because the first word of a plain string belongs to its text. The words
        // 0xFFFF, 0x0080 give "#128" and the ordinal 128.
        const WORD first = Peek();
        if (first == 0xFFFF)
        {
            Word();
            const WORD n = Word();
            if (pOrdinal) *pOrdinal = n;
            return "#" + std::to_string(n);
        }
        return Text();
    }
    void Align4()
    {
        // Aligns the offset from the template's start, not the memory address: 30 becomes 32, and
        // 32 stays. The bounds are checked by the next read.
        while (m_pos % 4)
            ++m_pos;
    }
    std::vector<BYTE> Bytes(size_t n)
    {
        std::vector<BYTE> v(n);
        if (n) Copy(v.data(), n);
        return v;
    }

private:
    WORD Peek()
    {
        WORD w = 0;
        const size_t pos = m_pos;
        Copy(&w, 2);
        // Puts the position back, but a failure in Copy stays recorded.
        m_pos = pos;
        return w;
    }
    void Copy(void* p, size_t n)
    {
        // Failure is sticky: after the first read past the end, each later one yields zeros and
        // leaves the position alone. The parser can therefore read on without testing every field
        // and ask Ok() at the end.
        if (!m_ok || (m_size && m_pos + n > m_size))
        {
            m_ok = false;
            std::memset(p, 0, n);
            return;
        }
        std::memcpy(p, m_base + m_pos, n);
        m_pos += n;
    }

    const BYTE* m_base;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

std::string ControlClassName(const std::string& name, WORD ordinal)
{
    // The ordinal tells a real ordinal from a class whose name merely starts with '#', such as
    // "#32770", which is passed on unchanged.
    if (name.empty() || name[0] != '#' || !ordinal) return name;
    static const char* const kNames[] = {"Button",  "Edit",      "Static",
                                         "ListBox", "ScrollBar", "ComboBox"};
    // 0x82 gives index 2, "Static". Ordinals outside the range keep their "#n" form.
    if (ordinal >= 0x80 && ordinal <= 0x85) return kNames[ordinal - 0x80];
    return name;
}

// Pixels of a point size on the screen.
int PointsToPixels(int points)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    DeleteDC(hdc);
    // A point is 1/72 inch and MulDiv rounds to nearest: 8 points at 96 dpi are 10.67, so 11
    // pixels.
    return MulDiv(points, dpi > 0 ? dpi : 96, 72);
}

} // namespace

BOOL AfxReadDialogTemplate(const void* pTemplate, AfxDialogTemplate& out, size_t nSize)
{
    if (!pTemplate) return FALSE;
    out = AfxDialogTemplate{};
    Reader r(static_cast<const BYTE*>(pTemplate), nSize);
    const WORD first = r.Word();
    const WORD second = r.Word();
    // In the classic form these two words are the halves of the style, low half first, so they
    // must be read before the form is known.
    out.extended = first == 1 && second == 0xFFFF;
    if (out.extended)
    {
        // The extended form puts the style last, the classic one puts it first; the items below
        // differ in the same way.
        out.helpId = r.Dword();
        out.exStyle = r.Dword();
        out.style = r.Dword();
    }
    else
    {
        out.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        out.exStyle = r.Dword();
    }
    const WORD count = r.Word();
    out.x = r.Short();
    out.y = r.Short();
    out.cx = r.Short();
    out.cy = r.Short();
    out.menu = r.NameOrOrdinal();
    out.cls = r.NameOrOrdinal();
    out.caption = r.Text();
    // Without this style bit the template holds no font fields, and reading them would eat into
    // the first item.
    if (out.style & DS_SETFONT)
    {
        out.points = r.Word();
        if (out.extended)
        {
            out.weight = r.Word();
            out.italic = r.Byte();
            out.charset = r.Byte();
        }
        out.face = r.Text();
    }
    // Testing Ok() keeps a truncated template from adding an empty item for each one still
    // counted. The item in which reading failed is still added, so out is incomplete when the
    // result is FALSE.
    for (WORD i = 0; i < count && r.Ok(); ++i)
    {
        r.Align4();
        AfxDialogItem item;
        if (out.extended)
        {
            item.helpId = r.Dword();
            item.exStyle = r.Dword();
            item.style = r.Dword();
        }
        else
        {
            item.style = r.Dword();
            item.exStyle = r.Dword();
        }
        const short x = r.Short();
        const short y = r.Short();
        const short cx = r.Short();
        const short cy = r.Short();
        // The template stores a size, the RECT holds edges: x 10 with cx 50 gives right 60.
        item.rc = RECT{x, y, x + cx, y + cy};
        // The classic id has 16 bits and is sign-extended, so 0xFFFF becomes -1, the usual id of
        // static controls, as in the extended form.
        item.id = out.extended ? static_cast<int>(r.Dword()) : static_cast<short>(r.Word());
        WORD clsOrdinal = 0;
        const std::string cls = r.NameOrOrdinal(&clsOrdinal);
        item.cls = ControlClassName(cls, clsOrdinal);
        item.text = r.NameOrOrdinal(&item.textOrdinal);
        // NameOrOrdinal has put "#n" into the text; it is cleared so that the number is not taken
        // for a caption.
        if (item.textOrdinal) item.text.clear();
        const WORD extra = r.Word();
        item.data = r.Bytes(extra);
        out.items.push_back(std::move(item));
    }
    return r.Ok() ? TRUE : FALSE;
}

HFONT AfxCreateDialogFont(const AfxDialogTemplate& tmpl)
{
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    // The theme's message font is the starting point, so whatever the template does not set keeps
    // the theme's value.
    LOGFONT lf = ncm.lfMessageFont;
    if ((tmpl.style & DS_SETFONT) && tmpl.points)
    {
        // A negative height asks for the character height without internal leading. Since both
        // heights compared below are normally negative, the smaller number is the larger font: of
        // -11 and -12, -12 wins.
        const int height = -PointsToPixels(tmpl.points);
        if (tmpl.points <= 9)
        {
            // The small classic faces are unreadable for Chinese: the theme's
            // face, never smaller than the theme's size.
            lf.lfHeight = std::min<LONG>(height, ncm.lfMessageFont.lfHeight);
        }
        else
        {
            lf.lfHeight = height;
            std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", tmpl.face.c_str());
        }
        if (tmpl.extended)
        {
            // A weight of 0 means unspecified and leaves the theme's weight.
            if (tmpl.weight) lf.lfWeight = tmpl.weight;
            lf.lfItalic = tmpl.italic;
        }
    }
    return CreateFontIndirect(&lf);
}

SIZE AfxGetFontBaseUnits(HFONT hFont)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old =
        SelectObject(hdc, hFont ? static_cast<HGDIOBJ>(hFont) : GetStockObject(DEFAULT_GUI_FONT));
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE letters{};
    GetTextExtentPoint32(hdc, kLetters, 52, &letters);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The font must be out of the DC before the DC goes; hFont itself stays the caller's.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    // Dividing by 26 gives twice the average width, and the added 1 rounds the half up: 312 pixels
    // give 12, then 13 / 2 = 6, while 338 give 13, then 14 / 2 = 7.
    return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

std::vector<BYTE> AfxWriteDialogTemplate(const AfxDialogTemplate& t)
{
    std::vector<BYTE> out;
    auto word = [&](WORD w)
    {
        out.push_back(static_cast<BYTE>(w & 0xFF));
        out.push_back(static_cast<BYTE>(w >> 8));
    };
    auto dword = [&](DWORD d)
    {
        word(static_cast<WORD>(d & 0xFFFF));
        word(static_cast<WORD>(d >> 16));
    };
    auto text = [&](const std::string& s)
    {
        for (char16_t c : Utf8ToUtf16(s.c_str(), s.size()))
            word(static_cast<WORD>(c));
        word(0);
    };
    // Only the classic form is written, whatever t.extended says: help ids, weight, italic and
    // character set are dropped.
    dword(t.style);
    dword(t.exStyle);
    word(static_cast<WORD>(t.items.size()));
    for (short v : {t.x, t.y, t.cx, t.cy})
        word(static_cast<WORD>(v));
    word(0); // no menu
    word(0); // the dialog class
    text(t.caption);
    // Written unconditionally, while the reader expects these fields only with DS_SETFONT, so
    // t.style must contain that bit.
    word(t.points);
    text(t.face);
    for (const AfxDialogItem& item : t.items)
    {
        // Pads from the start of the buffer, matching Align4 in the reader.
        while (out.size() % 4)
            out.push_back(0);
        dword(item.style);
        dword(item.exStyle);
        word(static_cast<WORD>(item.rc.left));
        word(static_cast<WORD>(item.rc.top));
        word(static_cast<WORD>(item.rc.right - item.rc.left));
        word(static_cast<WORD>(item.rc.bottom - item.rc.top));
        // Cut to 16 bits and sign-extended on reading: -1 survives, but 40000 would come back as
        // -25536.
        word(static_cast<WORD>(item.id));
        text(item.cls);
        text(item.text);
        // The size of the creation data; item.data is not written.
        word(0);
    }
    return out;
}

AfxDialogItem AfxFrameworkDialogItem(const char* cls, const char* text, DWORD style, int id,
                                     RECT rc)
{
    AfxDialogItem item;
    item.cls = cls;
    // The text is copied into item.text within this statement, while the translated temporary
    // still exists.
    item.text = text ? AfxTranslateFrameworkText(text).GetString() : "";
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.id = id;
    item.rc = rc;
    return item;
}
