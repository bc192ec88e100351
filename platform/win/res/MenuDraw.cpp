// Drawing menus in the theme's flat look: light faces, the accent colour
// behind the selected item, 1-pixel lines, check and radio marks, item
// bitmaps, submenu arrows, and the items the owner draws. Every colour
// and the font come from the theme table.
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/res/MenuLoop.h"

#include <algorithm>

namespace
{

// Keeps an object selected into a DC for the length of a scope and puts the previous one back in
// the destructor. It owns neither the DC nor the object, so the object must outlive the scope or
// be taken out of the DC before it is deleted. Copying is barred because a second copy would
// restore twice.
class Selected
{
public:
    Selected(HDC hdc, HGDIOBJ obj) : m_hdc(hdc), m_old(SelectObject(hdc, obj)) {}
    ~Selected() { SelectObject(m_hdc, m_old); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

void FillColor(HDC hdc, const RECT& rc, int colorIndex)
{
    // The brush from GetSysColorBrush belongs to the system and must not be deleted here.
    FillRect(hdc, &rc, GetSysColorBrush(colorIndex));
}

// LineTo leaves out the end point: with x1 = 10 and x2 = 50, a 1-pixel horizontal line covers 10
// to 49.
void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, int width = 1)
{
    HPEN pen = CreatePen(PS_SOLID, width, color);
    Selected use(hdc, pen);
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
    // The destructor of use runs only at the end of the function, after the pen is deleted.
    // Selecting a stock pen first takes pen out of the DC, since a pen that is still selected
    // can't be deleted.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

// A tick inside box.
void DrawCheck(HDC hdc, const RECT& box, COLORREF color)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 2, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    // A box from 0 to 16 both ways has its centre at 8,8, which gives the points 3,8, then 6,11,
    // then 13,4: a short stroke down and a longer one up.
    const POINT tick[] = {{cx - 5, cy}, {cx - 2, cy + 3}, {cx + 5, cy - 4}};
    Polyline(hdc, tick, 3);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void DrawRadio(HDC hdc, const RECT& box, COLORREF color)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    // The right and bottom edges of the rectangle are exclusive, so -4 and +5 make a 9 by 9 box
    // centred on cx, cy. The null pen leaves only the brush colour, with no outline around it.
    Ellipse(hdc, cx - 4, cy - 4, cx + 5, cy + 5);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
}

// The triangle points right and starts 5 pixels in from x: for x = 100 and cy = 10 its corners are
// 105,6, then 109,10, then 105,14.
void DrawArrow(HDC hdc, int x, int cy, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    const POINT tri[] = {{x + 5, cy - 4}, {x + 9, cy}, {x + 5, cy + 4}};
    Polygon(hdc, tri, 3);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
}

// A bitmap centred in box; the system's own item bitmaps as glyphs.
void DrawBitmap(HDC hdc, HBITMAP hbm, const RECT& box, bool disabled)
{
    if (!hbm) return;
    const UINT_PTR code = reinterpret_cast<UINT_PTR>(hbm);
    // The system's predefined item bitmaps are small integers and not real handles, so they are
    // handled before GetObject sees them. HBMMENU_CALLBACK is -1, which is a huge value here and
    // does not enter this branch. HBMMENU_SYSTEM does enter it but has no glyph, so nothing is
    // drawn.
    if (code <= 11)
    {
        UINT glyph = 0;
        if (hbm == HBMMENU_POPUP_CLOSE || hbm == HBMMENU_MBAR_CLOSE || hbm == HBMMENU_MBAR_CLOSE_D)
            glyph = DFCS_CAPTIONCLOSE;
        else if (hbm == HBMMENU_POPUP_RESTORE || hbm == HBMMENU_MBAR_RESTORE)
            glyph = DFCS_CAPTIONRESTORE;
        else if (hbm == HBMMENU_POPUP_MAXIMIZE)
            glyph = DFCS_CAPTIONMAX;
        else if (hbm == HBMMENU_POPUP_MINIMIZE || hbm == HBMMENU_MBAR_MINIMIZE ||
                 hbm == HBMMENU_MBAR_MINIMIZE_D)
            glyph = DFCS_CAPTIONMIN;
        else
            return;
        RECT rc = box;
        // The glyph is square: the shorter side sets its size and the spare room is split evenly.
        // A box 20 wide and 30 high at 0,0 gives size 20, top 5 and bottom 25.
        const int size = std::min<int>(rc.right - rc.left, rc.bottom - rc.top);
        rc.left = (box.left + box.right - size) / 2;
        rc.top = (box.top + box.bottom - size) / 2;
        rc.right = rc.left + size;
        rc.bottom = rc.top + size;
        DrawFrameControl(hdc, &rc, DFC_CAPTION, glyph | DFCS_FLAT | (disabled ? DFCS_INACTIVE : 0));
        return;
    }
    BITMAP bm{};
    if (!GetObject(hbm, sizeof(bm), &bm)) return;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, hbm);
    const int x = (box.left + box.right - bm.bmWidth) / 2;
    const int y = (box.top + box.bottom - bm.bmHeight) / 2;
    // The bitmap is copied opaque and at its own size, without scaling. The disabled flag changes
    // only the caption glyphs above, not this path.
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Selection comes from the caller's view and not from the item's MFS_HILITE bit, so HiliteMenuItem
// does not affect what the owner is told. A disabled item reports both ODS_GRAYED and
// ODS_DISABLED.
UINT OwnerDrawState(const menus::MenuItem& item, bool selected, bool showAccel)
{
    UINT state = 0;
    if (selected) state |= ODS_SELECTED;
    if (item.IsDisabled()) state |= ODS_GRAYED | ODS_DISABLED;
    if (item.state & MFS_CHECKED) state |= ODS_CHECKED;
    if (item.state & MFS_DEFAULT) state |= ODS_DEFAULT;
    if (!showAccel) state |= ODS_NOACCEL;
    return state;
}

// For a menu, WM_DRAWITEM carries 0 in wParam and the menu handle in hwndItem. Without an owner
// window the item's area keeps whatever was painted before.
void SendDrawItem(HWND owner, HDC hdc, const menus::MenuItem& item, HMENU hMenu, const RECT& rc,
                  UINT state)
{
    if (!owner) return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = reinterpret_cast<HWND>(hMenu);
    dis.hDC = hdc;
    dis.rcItem = rc;
    dis.itemData = item.data;
    // The handler may select its own font, colours or clipping into the DC. Restoring the saved
    // state keeps those changes from reaching the items drawn next.
    const int saved = SaveDC(hdc);
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(hdc, saved);
}

// Hiding the prefix drops only the underline: "&File" reads "File" with showAccel on or off.
void DrawLabel(HDC hdc, const CString& text, RECT rc, UINT align, bool showAccel)
{
    UINT format = DT_SINGLELINE | DT_VCENTER | align;
    if (!showAccel) format |= DT_HIDEPREFIX;
    DrawText(hdc, text.GetString(), text.GetLength(), &rc, format);
}

// Paints one row in layers: selection band, bitmap, check mark, text, arrow. The band has to come
// first or it would cover the rest. Separators and owner-drawn items return early, so an
// owner-drawn item gets no band, mark or arrow from this code. The caller must pass an index that
// is valid in layout.items.
void DrawPopupItem(HDC hdc, HMENU hMenu, const menus::MenuItem& item, size_t index,
                   const menus::PopupLayout& layout, HWND owner, const menus::MenuView& view,
                   bool sharedColumn)
{
    const RECT row = layout.items[index];
    const bool selected = view.selected == static_cast<int>(index);
    if (item.IsSeparator())
    {
        const int y = (row.top + row.bottom) / 2;
        Line(hdc, layout.checkLeft, y, row.right - 4, y, GetSysColor(COLOR_3DLIGHT));
        return;
    }
    if (item.IsOwnerDraw())
    {
        SendDrawItem(owner, hdc, item, hMenu, row, OwnerDrawState(item, selected, view.showAccel));
        return;
    }
    const bool disabled = item.IsDisabled();
    int textColor = disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
    if (selected)
    {
        RECT band = row;
        // The band stops 3 pixels short of the row at both ends: a row from 1 to 199 gives a band
        // from 4 to 196.
        InflateRect(&band, -3, 0);
        FillColor(hdc, band, disabled ? COLOR_3DLIGHT : COLOR_MENUHILIGHT);
        if (!disabled) textColor = COLOR_HIGHLIGHTTEXT;
    }
    const COLORREF ink = GetSysColor(textColor);
    const RECT check{layout.checkLeft, row.top, layout.checkLeft + layout.checkWidth, row.bottom};
    const RECT bitmap{layout.bitmapLeft, row.top, layout.bitmapLeft + layout.bitmapWidth,
                      row.bottom};
    const bool checked = (item.state & MFS_CHECKED) != 0;
    // An MFT_BITMAP item keeps its content in the same bitmap field. It is left out here and drawn
    // further down in place of the text.
    const bool hasBitmap = item.bitmap && !item.IsBitmapItem();
    // With the shared column a check mark takes the place of the bitmap.
    if (hasBitmap && !(sharedColumn && checked))
    {
        if (item.bitmap == HBMMENU_CALLBACK)
        {
            const SIZE size = layout.callbackSizes[index];
            // Centres the callback area in the row: a row from 10 to 34 with a height of 16 gives
            // a top of 14 and a bottom of 30.
            const int top = (row.top + row.bottom - size.cy) / 2;
            const RECT part{bitmap.left, top, bitmap.left + size.cx, top + size.cy};
            SendDrawItem(owner, hdc, item, hMenu, part,
                         OwnerDrawState(item, selected, view.showAccel));
        }
        else
        {
            DrawBitmap(hdc, item.bitmap, bitmap, disabled);
        }
    }
    if (checked)
    {
        // The item's own checked bitmap wins over both built-in marks, even when MFT_RADIOCHECK is
        // set.
        if (item.checkedBitmap)
            DrawBitmap(hdc, item.checkedBitmap, check, disabled);
        else if (item.type & MFT_RADIOCHECK)
            DrawRadio(hdc, check, ink);
        else
            DrawCheck(hdc, check, ink);
    }
    else if (item.uncheckedBitmap)
    {
        DrawBitmap(hdc, item.uncheckedBitmap, check, disabled);
    }

    if (item.IsBitmapItem())
    {
        const RECT whole{layout.textLeft, row.top, row.right, row.bottom};
        DrawBitmap(hdc, item.bitmap, whole, disabled);
    }
    else
    {
        // The font stays selected on return; RestoreDC in DrawPopup puts the earlier one back
        // after the last item.
        SelectObject(hdc, menus::MenuFont((item.state & MFS_DEFAULT) != 0));
        SetTextColor(hdc, ink);
        // The text holds label and shortcut with a tab between them: in "Copy\tCtrl+C" the tab is
        // at 4, so the label is "Copy" and the shortcut starts at 5. The shortcut is drawn with
        // DT_NOPREFIX, which shows an '&' in it literally.
        const int tab = item.text.Find('\t');
        const CString label = tab < 0 ? item.text : item.text.Left(tab);
        DrawLabel(hdc, label, RECT{layout.textLeft, row.top, layout.shortcutRight, row.bottom},
                  DT_LEFT, view.showAccel);
        if (tab >= 0)
            DrawLabel(hdc, item.text.Mid(tab + 1),
                      RECT{layout.textLeft, row.top, layout.shortcutRight, row.bottom},
                      DT_RIGHT | DT_NOPREFIX, false);
    }
    if (item.subMenu) DrawArrow(hdc, layout.arrowLeft, (row.top + row.bottom) / 2, ink);
}

} // namespace

namespace menus
{

// Face and frame are painted even when the handle has no record, which leaves an empty popup.
void DrawPopup(HDC hdc, HMENU hMenu, const PopupLayout& layout, HWND owner, const MenuView& view)
{
    MenuRecord* rec = Lookup(hMenu);
    const RECT all{0, 0, layout.size.cx, layout.size.cy};
    if (rec && rec->background)
        FillRect(hdc, &all, rec->background);
    else
        FillColor(hdc, all, COLOR_MENU);
    FrameRect(hdc, &all, GetSysColorBrush(COLOR_BTNSHADOW));
    if (!rec) return;
    const int saved = SaveDC(hdc);
    SetBkMode(hdc, TRANSPARENT);
    const bool shared = (rec->style & MNS_CHECKORBMP) != 0;
    // Bounded by both lists, so an item that has no rectangle in the layout is left undrawn and
    // the layout is not read past its end.
    for (size_t i = 0; i < rec->items.size() && i < layout.items.size(); ++i)
        DrawPopupItem(hdc, hMenu, rec->items[i], i, layout, owner, view, shared);
    RestoreDC(hdc, saved);
}

// A simpler pass than the popup's: no check marks, arrows, shortcut column or separate font for
// the default item. The owner-draw test comes before the separator test, so an owner-drawn
// separator goes to the owner here, while DrawPopupItem draws its line.
void DrawBar(HDC hdc, HMENU hMenu, const BarLayout& layout, const RECT& bar, HWND owner,
             const MenuView& view)
{
    FillColor(hdc, bar, COLOR_MENUBAR);
    // Drawn before the items, so an item that reaches the bar's last row paints over it.
    Line(hdc, bar.left, bar.bottom - 1, bar.right, bar.bottom - 1, GetSysColor(COLOR_3DLIGHT));
    MenuRecord* rec = Lookup(hMenu);
    if (!rec) return;
    const int saved = SaveDC(hdc);
    SetBkMode(hdc, TRANSPARENT);
    SelectObject(hdc, MenuFont(false));
    for (size_t i = 0; i < rec->items.size() && i < layout.items.size(); ++i)
    {
        const MenuItem& item = rec->items[i];
        RECT rc = layout.items[i];
        // Bar layout rectangles are relative to the bar: with the bar at 4,30, an item from 0,0 to
        // 40,20 is drawn from 4,30 to 44,50.
        OffsetRect(&rc, bar.left, bar.top);
        const bool selected = view.selected == static_cast<int>(i);
        if (item.IsOwnerDraw())
        {
            SendDrawItem(owner, hdc, item, hMenu, rc,
                         OwnerDrawState(item, selected, view.showAccel));
            continue;
        }
        if (item.IsSeparator()) continue;
        const bool disabled = item.IsDisabled();
        int textColor = disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
        if (selected)
        {
            FillColor(hdc, rc, disabled ? COLOR_3DLIGHT : COLOR_MENUHILIGHT);
            if (!disabled) textColor = COLOR_HIGHLIGHTTEXT;
        }
        if (item.IsBitmapItem())
        {
            DrawBitmap(hdc, item.bitmap, rc, disabled);
            continue;
        }
        SetTextColor(hdc, GetSysColor(textColor));
        DrawLabel(hdc, item.text, rc, DT_CENTER, view.showAccel);
    }
    RestoreDC(hdc, saved);
}

} // namespace menus
