// Menus from templates: the standard and the extended binary layout, and
// LoadMenu through the program's resources.
#include "platform/win/res/MenuInternal.h"
#include "platform/win/res/Resource.h"

#include <cstring>
#include <string>

namespace
{

// Reads a template's words and texts. A template carries no size: it is
// taken as well formed, as the resource compiler writes it, but texts are
// limited in length and levels in depth so that a damaged one stops.
class Reader
{
public:
    explicit Reader(const BYTE* p) : m_p(p) {}

    WORD Word()
    {
        WORD w;
        std::memcpy(&w, m_p, sizeof(w));
        m_p += sizeof(w);
        return w;
    }
    DWORD Dword()
    {
        DWORD d;
        std::memcpy(&d, m_p, sizeof(d));
        m_p += sizeof(d);
        return d;
    }
    // A zero-terminated UTF-16 text as UTF-8; false when it runs past the
    // limit of one item's text.
    bool Text(CString& out)
    {
        std::string utf8;
        for (int n = 0; n < kMaxTextUnits; ++n)
        {
            UINT c = Word();
            if (c == 0)
            {
                out = utf8.c_str();
                return true;
            }
            if (c >= 0xD800 && c < 0xDC00)
            {
                const UINT low = Word();
                if (low < 0xDC00 || low > 0xDFFF) return false;
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(utf8, c);
        }
        return false;
    }
    void AlignDword(const BYTE* base)
    {
        while ((m_p - base) % 4)
            ++m_p;
    }
    const BYTE* Position() const { return m_p; }

private:
    static constexpr int kMaxTextUnits = 4096;

    static void AppendUtf8(std::string& s, UINT c)
    {
        if (c < 0x80)
        {
            s += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    const BYTE* m_p;
};

constexpr int kMaxDepth = 32;

bool ReadStandard(Reader& in, HMENU hMenu, int depth)
{
    if (depth > kMaxDepth) return false;
    for (;;)
    {
        const WORD option = in.Word();
        menus::MenuItem item;
        if (!(option & MF_POPUP)) item.id = in.Word();
        if (!in.Text(item.text)) return false;
        item.state = option & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
        if (item.state & (MF_GRAYED | MF_DISABLED)) item.state |= MFS_GRAYED;
        item.type = option & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MF_OWNERDRAW);
        // A command item with no id and no text is a separator.
        if (!(option & MF_POPUP) && item.id == 0 && item.text.IsEmpty()) item.type |= MFT_SEPARATOR;
        if (option & MF_POPUP)
        {
            item.subMenu = menus::NewMenu();
            menus::Lookup(hMenu)->items.push_back(item);
            if (!ReadStandard(in, item.subMenu, depth + 1)) return false;
        }
        else
        {
            menus::Lookup(hMenu)->items.push_back(item);
        }
        if (option & MF_END) return true;
    }
}

bool ReadExtended(Reader& in, const BYTE* base, HMENU hMenu, int depth)
{
    if (depth > kMaxDepth) return false;
    for (;;)
    {
        in.AlignDword(base);
        menus::MenuItem item;
        item.type = in.Dword();
        item.state = in.Dword();
        item.id = in.Dword();
        const WORD flags = in.Word();
        if (!in.Text(item.text)) return false;
        if (item.type & (MFT_SEPARATOR | MFT_BITMAP)) item.text.Empty();
        if (flags & 0x01)
        {
            in.AlignDword(base);
            in.Dword(); // the submenu's help id
            item.subMenu = menus::NewMenu();
            menus::Lookup(hMenu)->items.push_back(item);
            if (!ReadExtended(in, base, item.subMenu, depth + 1)) return false;
        }
        else
        {
            menus::Lookup(hMenu)->items.push_back(item);
        }
        if (flags & 0x80) return true;
    }
}

} // namespace

HMENU LoadMenuIndirect(const void* lpMenuTemplate)
{
    if (!lpMenuTemplate) return nullptr;
    const BYTE* base = static_cast<const BYTE*>(lpMenuTemplate);
    Reader header(base);
    const WORD version = header.Word();
    const WORD offset = header.Word();
    HMENU hMenu = CreateMenu();
    bool ok = false;
    if (version == 0)
    {
        Reader items(base + 4 + offset);
        ok = ReadStandard(items, hMenu, 0);
    }
    else if (version == 1)
    {
        // The offset counts from the end of the offset member itself.
        Reader items(base + 4 + offset);
        ok = ReadExtended(items, base, hMenu, 0);
    }
    if (!ok)
    {
        DestroyMenu(hMenu);
        return nullptr;
    }
    return hMenu;
}

HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName)
{
    HRSRC hRes = FindResource(hInstance, lpMenuName, RT_MENU);
    if (!hRes) return nullptr;
    HGLOBAL hData = LoadResource(hInstance, hRes);
    const void* bytes = hData ? LockResource(hData) : nullptr;
    return bytes ? LoadMenuIndirect(bytes) : nullptr;
}
