// Measuring menus: the menu font, popup columns and rows, and bar rows
// that wrap when the window is narrow. Drawing and hit-testing both use
// these layouts.
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/res/MenuLoop.h"

#include <algorithm>

namespace
{

// Popup geometry: a 1-pixel border, a little air above and below the
// items, and padding around the columns.
constexpr int kBorder = 1;
constexpr int kPadY = 3;
constexpr int kGutter = 6;    // border to the check column
constexpr int kColumnGap = 6; // between check, bitmap and text columns
constexpr int kShortcutGap = 32;
constexpr int kArrowWidth = 16;
constexpr int kRightPad = 6;
constexpr int kSeparatorHeight = 9;
constexpr int kBarPadX = 10;

// Holds a screen DC with the menu font selected for as long as the object lives. Copying is
// deleted because two copies would both restore the font and release the same DC.
class MeasureDC
{
public:
    explicit MeasureDC(bool bold) : m_hdc(GetDC(nullptr))
    {
        m_old = SelectObject(m_hdc, menus::MenuFont(bold));
    }
    ~MeasureDC()
    {
        // The previous font goes back before the DC is released. The menu font itself is left
        // alone, since MenuFont keeps it for later calls.
        SelectObject(m_hdc, m_old);
        ReleaseDC(nullptr, m_hdc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;

    // The size of a label with its access-key marks.
    SIZE Label(const CString& text) const
    {
        RECT rc{0, 0, 0, 0};
        if (text.IsEmpty())
        {
            // An empty label still reports the font's height, so its row is sized like one with
            // text; only the width is 0.
            TEXTMETRIC tm{};
            GetTextMetrics(m_hdc, &tm);
            return SIZE{0, tm.tmHeight};
        }
        DrawText(m_hdc, text.GetString(), text.GetLength(), &rc, DT_SINGLELINE | DT_CALCRECT);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

SIZE BitmapSize(HBITMAP hbm)
{
    if (!hbm || hbm == HBMMENU_CALLBACK) return SIZE{0, 0};
    // Values up to 11 are taken as predefined constants rather than bitmap handles, so they get
    // the check-mark size and are not passed to GetObject. HBMMENU_CALLBACK has to be sorted out
    // before this, because its size comes from the owner through Measure.
    if (reinterpret_cast<UINT_PTR>(hbm) <= 11)
        return SIZE{GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
    BITMAP bm{};
    if (!GetObject(hbm, sizeof(bm), &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Asks the owner for an owner-drawn item's or a callback bitmap's size.
SIZE Measure(HWND owner, const menus::MenuItem& item)
{
    // The structure starts zeroed, so without an owner, or when the owner leaves the size fields
    // alone, the result is 0 by 0.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = item.id;
    mis.itemData = item.data;
    if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    return SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
}

// Splits "label\tshortcut".
void SplitText(const CString& text, CString& label, CString& shortcut)
{
    // The first tab splits the text: "Open\tCtrl+O" gives the label "Open" and the shortcut
    // "Ctrl+O". Without a tab the whole text is the label and the shortcut is empty.
    const int tab = text.Find('\t');
    label = tab < 0 ? text : text.Left(tab);
    shortcut = tab < 0 ? CString() : text.Mid(tab + 1);
}

} // namespace

namespace menus
{

HFONT MenuFont(bool bold)
{
    // One slot for plain and one for bold, each filled on first use and shared by later callers,
    // who must not delete the font. If creation fails the slot stays null and the next call tries
    // again.
    static HFONT fonts[2] = {nullptr, nullptr};
    HFONT& font = fonts[bold ? 1 : 0];
    if (!font)
    {
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = sizeof(ncm);
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
        if (bold) ncm.lfMenuFont.lfWeight = FW_BOLD;
        font = CreateFontIndirect(&ncm.lfMenuFont);
    }
    return font;
}

UINT AccessKey(const CString& text)
{
    const char* s = text.GetString();
    for (int i = 0; s[i]; ++i)
    {
        if (s[i] != '&') continue;
        // A doubled ampersand is a literal one, so both characters are passed over: "Save &&
        // E&xit" gives 'x', not a space.
        if (s[i + 1] == '&')
        {
            ++i;
            continue;
        }
        // The bytes are read as unsigned so that UTF-8 lead bytes compare as 0xC0 and above. For
        // example, C3 A9 becomes (3 << 6) | 0x29 = 0xE9.
        const auto* p = reinterpret_cast<const unsigned char*>(s + i + 1);
        UINT c = *p;
        if (c == 0) return 0;
        // One UTF-8 character.
        if (c >= 0xF0)
            c = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        else if (c >= 0xE0)
            c = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        else if (c >= 0xC0)
            c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
        // Only ASCII letters are folded. OnChar and TrackBarFromKey fold the typed character the
        // same way, and the comparison relies on the two matching.
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        return c;
    }
    return 0;
}

PopupLayout LayOutPopup(HMENU hMenu, HWND owner)
{
    PopupLayout layout;
    MenuRecord* rec = Lookup(hMenu);
    if (!rec) return layout;
    const MeasureDC plain(false);
    const MeasureDC bold(true);

    // The columns first: check marks, item bitmaps, labels, shortcuts.
    int bitmapWidth = 0;
    int labelWidth = 0;
    int shortcutWidth = 0;
    int ownerWidth = 0;
    bool anyPopup = false;
    // Every item adds exactly one height, including those that leave the loop body early, because
    // the rows built from this list are later indexed by item position.
    std::vector<int> heights;
    layout.callbackSizes.assign(rec->items.size(), SIZE{0, 0});
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    for (size_t i = 0; i < rec->items.size(); ++i)
    {
        const MenuItem& item = rec->items[i];
        int height = rowHeight;
        if (item.IsSeparator())
        {
            heights.push_back(kSeparatorHeight);
            continue;
        }
        if (item.IsOwnerDraw())
        {
            const SIZE size = Measure(owner, item);
            ownerWidth = std::max<int>(ownerWidth, size.cx);
            // At least one pixel, so an owner-drawn item that reports no height still has a row
            // that can be hit.
            heights.push_back(std::max<int>(size.cy, 1));
            continue;
        }
        if (item.subMenu) anyPopup = true;
        if (item.IsBitmapItem())
        {
            const SIZE size = BitmapSize(item.bitmap);
            labelWidth = std::max<int>(labelWidth, size.cx);
            height = std::max<int>(height, size.cy + 4);
        }
        else
        {
            CString label, shortcut;
            SplitText(item.text, label, shortcut);
            // The default item is measured with the bold font, since bold text is usually wider
            // and would otherwise outgrow its column.
            const MeasureDC& dc = (item.state & MFS_DEFAULT) ? bold : plain;
            const SIZE text = dc.Label(label);
            labelWidth = std::max<int>(labelWidth, text.cx);
            if (!shortcut.IsEmpty())
                shortcutWidth = std::max<int>(shortcutWidth, dc.Label(shortcut).cx);
            height = std::max<int>(height, text.cy + 8);
        }
        // A bitmap item's picture was already counted as its label, so it is left out of the
        // bitmap column here.
        SIZE bmp = BitmapSize(item.IsBitmapItem() ? nullptr : item.bitmap);
        if (item.bitmap == HBMMENU_CALLBACK)
        {
            bmp = Measure(owner, item);
            layout.callbackSizes[i] = bmp;
        }
        bitmapWidth = std::max<int>(bitmapWidth, bmp.cx);
        height = std::max<int>(height, bmp.cy + 4);
        heights.push_back(height);
    }

    const bool noCheck = (rec->style & MNS_NOCHECK) != 0;
    const bool shared = (rec->style & MNS_CHECKORBMP) != 0;
    layout.checkLeft = kBorder + kGutter;
    layout.checkWidth = noCheck ? 0 : GetSystemMetrics(SM_CXMENUCHECK);
    // Check marks and bitmaps share one column, as wide as the wider of the two: 15 and 24 give
    // 24. With no bitmaps at all the column simply keeps the check-mark width.
    if (shared || !bitmapWidth)
    {
        layout.checkWidth = std::max(layout.checkWidth, bitmapWidth);
        layout.bitmapLeft = layout.checkLeft;
        layout.bitmapWidth = layout.checkWidth;
    }
    else
    {
        layout.bitmapLeft =
            layout.checkLeft + layout.checkWidth + (layout.checkWidth ? kColumnGap : 0);
        layout.bitmapWidth = bitmapWidth;
    }
    // With a 15-pixel check column and no bitmaps, checkLeft is 1 + 6 = 7 and the text starts at 7
    // + 15 + 6 + 2 = 30. An 80-pixel label then ends at 110, arrowLeft is 114, and the popup is
    // 114 + 4 + 6 + 1 = 125 wide.
    layout.textLeft = layout.bitmapLeft + layout.bitmapWidth + kColumnGap + 2;
    int right = layout.textLeft + labelWidth;
    if (shortcutWidth) right += kShortcutGap + shortcutWidth;
    layout.shortcutRight = right;
    layout.arrowLeft = right + 4;
    right = layout.arrowLeft + (anyPopup || shortcutWidth ? kArrowWidth : 4) + kRightPad;
    // Owner-drawn items get their width beside the check column.
    right = std::max(right, layout.checkLeft + layout.checkWidth + ownerWidth + kRightPad);
    const int width = right + kBorder;

    // Rows follow each other without gaps. Two rows of 20 cover 4 to 24 and 24 to 44, and the
    // popup's height is 44 + 3 + 1 = 48.
    int y = kBorder + kPadY;
    for (int h : heights)
    {
        layout.items.push_back(RECT{kBorder, y, width - kBorder, y + h});
        y += h;
    }
    layout.size = SIZE{width, y + kPadY + kBorder};
    return layout;
}

BarLayout LayOutBar(HMENU hMenu, HWND owner, int width)
{
    BarLayout layout;
    MenuRecord* rec = Lookup(hMenu);
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    if (!rec)
    {
        // An unknown or null menu still gets the height of one row and its line, but no items.
        layout.height = rowHeight + 1;
        return layout;
    }
    const MeasureDC dc(false);
    int x = 0, y = 0;
    for (const MenuItem& item : rec->items)
    {
        int w;
        if (item.IsOwnerDraw())
            w = Measure(owner, item).cx;
        else if (item.IsBitmapItem())
            w = std::max<int>(GetSystemMetrics(SM_CXMENUSIZE), BitmapSize(item.bitmap).cx + 4);
        else if (item.IsSeparator())
            w = 8;
        else
            w = dc.Label(item.text).cx + 2 * kBarPadX;
        // Items wrap onto the next row when the window is too narrow.
        if (x > 0 && (x + w > width || (item.type & MFT_MENUBARBREAK)))
        {
            // An item that starts a row is not wrapped, even if it is wider than the window, which
            // avoids an empty row. At width 100, two 60-pixel items give 120, so the second starts
            // the next row at x = 0.
            x = 0;
            y += rowHeight;
        }
        layout.items.push_back(RECT{x, y, x + w, y + rowHeight});
        x += w;
    }
    // A 1-pixel line parts the bar from the client area.
    layout.height = y + rowHeight + 1;
    return layout;
}

} // namespace menus
