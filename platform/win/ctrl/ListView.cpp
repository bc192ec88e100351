// The list view: items and columns, report and icon layout, selection by
// mouse and keys, painting of the visible rows, and the header child.
#include "platform/win/ctrl/ListView.h"

#include "platform/base/CodePage.h"
#include "platform/base/TextOrder.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/ScrollBar.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Implements the list view window class and the CListCtrl methods, which reach it through LVM_
// messages. ListViewProc hands each message with the window's ListViewState to Handle, which
// passes it on to the helpers; a change to items, columns, font or style ends in Layout,
// SyncScroll and Redraw. Layout must fix the header's height before SyncScroll counts the rows
// that fit. Selection and focus changes are gathered in a Changes map and announced once the whole
// action is done, because the parent may alter or destroy the list while it is notified. The
// columns and the header child's items share one index, and new widths come back from the header
// as notifications.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace
{

// A pause longer than this many milliseconds between two typed characters starts a new type-ahead
// search.
constexpr DWORD kTypeAheadMs = 1000;
// Pixels kept free at the right of each report cell and at the left of the sub-item cells; the
// text of column 0 starts 2 pixels into its label instead.
constexpr int kTextInset = 6;
// Edge of the square icon area, in pixels, that icon mode lays out while no normal image list is
// set.
constexpr int kDefaultIcon = 32;

// Items made by InsertItem have at least texts[0], which sorted insertion reads without a check;
// later sub-item entries exist only once they have been set. A negative image draws nothing.
struct LvItem
{
    std::vector<CString> texts; // [0] the label, then the sub-items
    int image = 0;
    UINT state = 0;
    LPARAM data = 0;
};

// One report column. Its place in the vector matches the header item of the same index, while
// subItem says which text of an item it shows, so the two numbers may differ.
struct LvColumn
{
    int subItem = 0;
    int fmt = LVCFMT_LEFT;
    int width = 0;
};

// A click waiting for the button's release.
struct PendingClick
{
    bool active = false;
    int item = -1;
    int subItem = 0;
    POINT pt{};
    UINT keys = 0;
};

// All that one list view window remembers. Layout and painting work from these values alone, so a
// cached one (style, client, textHeight, headerHeight) must be refreshed before Layout runs.
struct ListViewState
{
    // The window's style, kept here as it changes (WM_STYLECHANGED): the
    // layout reads it for every item.
    DWORD style = 0;
    // Refreshed in WM_CREATE and WM_SIZE only; SyncScroll also compares it before and after a
    // change of the bars to see whether the view changed.
    RECT client{};
    std::vector<LvItem> items;
    std::vector<LvColumn> columns;
    HWND header = nullptr;
    // Zero while the header is hidden or the list is in icon mode, so ViewHeight can subtract it
    // in either mode.
    int headerHeight = 0;
    HFONT font = nullptr;
    int textHeight = 16;
    // The image lists and the font are only borrowed: nothing here destroys them, and a replaced
    // image list is handed back to the caller.
    HIMAGELIST normal = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST stateList = nullptr;
    DWORD exStyle = 0;
    int spacingX = 0; // 0: the default
    int spacingY = 0;
    int top = 0;     // first visible row (an item in report mode, a row of cells in icon mode)
    int xOffset = 0; // horizontal scroll of report mode, in pixels
    int mark = -1;   // the selection mark: where Shift selections start
    bool focused = false;
    // What was typed for the current search, in UTF-8, so one character may take several bytes.
    std::string typed;
    ULONGLONG typedAt = 0;
    PendingClick click;
    PendingClick rclick;
    // The values last given to the window's bars; SyncScroll calls SetScrollInfo only when range,
    // page or position differ from them.
    SCROLLINFO vbar{};
    SCROLLINFO hbar{};
    // Set while SyncScroll runs, so that the WM_SIZE caused by a bar appearing or vanishing does
    // not start it a second time.
    bool syncing = false;
};

bool IsReport(const ListViewState& s)
{
    return (s.style & LVS_TYPEMASK) == LVS_REPORT;
}

int Count(const ListViewState& s)
{
    return static_cast<int>(s.items.size());
}

bool Valid(const ListViewState& s, int i)
{
    return i >= 0 && i < Count(s);
}

// Makes no range check; callers test the index with Valid first or take it from a loop over Count.
LvItem& At(ListViewState& s, int i)
{
    return s.items[static_cast<size_t>(i)];
}

// A sub-item that was never set reads as the shared empty string. The reference points into the
// item otherwise, so it lasts only until the item's texts or the item vector change.
const CString& TextOf(const LvItem& item, int subItem)
{
    static const CString empty;
    if (subItem < 0 || subItem >= static_cast<int>(item.texts.size())) return empty;
    return item.texts[static_cast<size_t>(subItem)];
}

// Grows the texts as needed: setting sub-item 3 of an item with one text makes four entries, with
// 1 and 2 empty. A null text stores an empty one, and a negative sub-item is ignored.
void SetTextOf(LvItem& item, int subItem, const char* text)
{
    if (subItem < 0) return;
    if (subItem >= static_cast<int>(item.texts.size()))
        item.texts.resize(static_cast<size_t>(subItem) + 1);
    item.texts[static_cast<size_t>(subItem)] = text ? text : "";
}

SIZE ImageSize(HIMAGELIST list, int fallback)
{
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy)) return SIZE{cx, cy};
    return SIZE{fallback, fallback};
}

// The taller of text and small image, each with its margin: text of 16 gives 20, which also holds
// a 16 pixel image (18), while a 24 pixel image raises the row to 26.
int RowHeight(const ListViewState& s)
{
    const int image = s.small ? ImageSize(s.small, 0).cy + 2 : 0;
    return std::max(s.textHeight + 4, image);
}

SIZE IconSize(const ListViewState& s)
{
    return ImageSize(s.normal, kDefaultIcon);
}

// The size of an icon cell. With the 32 pixel default icon and text 16 high it is 32 + 44 = 76
// wide and 32 + 2 * 16 + 12 = 76 high; a spacing set by the caller replaces either side on its
// own.
SIZE Spacing(const ListViewState& s)
{
    const SIZE icon = IconSize(s);
    const int cx = s.spacingX > 0 ? s.spacingX : icon.cx + 44;
    const int cy = s.spacingY > 0 ? s.spacingY : icon.cy + 2 * s.textHeight + 12;
    return SIZE{cx, cy};
}

// The client area as of the last WM_SIZE: the layout reads it for every
// item.
RECT Client(const ListViewState& s)
{
    return s.client;
}

// Invalidates the client area unless it is wholly invalid already: a list
// filled item by item asks for that thousands of times before it paints.
void Redraw(HWND h, const ListViewState& s)
{
    RECT update{};
    const RECT client = Client(s);
    if (GetUpdateRect(h, &update, FALSE) && update.left <= client.left &&
        update.top <= client.top && update.right >= client.right && update.bottom >= client.bottom)
        return;
    InvalidateRect(h, nullptr, TRUE);
}

int ViewHeight(HWND /*h*/, const ListViewState& s)
{
    return std::max(0, static_cast<int>(Client(s).bottom) - s.headerHeight);
}

// Icon cells that fit side by side, at least one because other helpers divide by it: a client
// width of 400 with cells of 76 gives 5. Report mode has one item per row, so the same row
// arithmetic serves both modes.
int PerRow(HWND /*h*/, const ListViewState& s)
{
    if (IsReport(s)) return 1;
    return std::max(1, static_cast<int>(Client(s).right) / static_cast<int>(Spacing(s).cx));
}

int RowPixels(HWND /*h*/, const ListViewState& s)
{
    return IsReport(s) ? RowHeight(s) : static_cast<int>(Spacing(s).cy);
}

// Rounds up so that a partly filled last row counts: 12 items at 5 per row give (12 + 4) / 5 = 3.
// An empty list has 0 rows.
int RowCount(HWND h, const ListViewState& s)
{
    const int per = PerRow(h, s);
    return (Count(s) + per - 1) / per;
}

// Rows wholly inside the view; at least one.
int PageRows(HWND h, const ListViewState& s)
{
    // A view of 90 pixels with rows of 20 gives 4, the half-visible fifth row not counted. The
    // minimum of one keeps paging moving in a view lower than a single row.
    return std::max(1, ViewHeight(h, s) / RowPixels(h, s));
}

int RowOf(HWND h, const ListViewState& s, int item)
{
    return item / PerRow(h, s);
}

int TotalWidth(const ListViewState& s)
{
    int w = 0;
    for (const LvColumn& c : s.columns)
        w += c.width;
    return w;
}

// The column's left edge in client coordinates.
int ColumnLeft(const ListViewState& s, int column)
{
    // The column may equal the number of columns; the result is then the right edge of the last
    // one, which HitTest relies on when it asks for c + 1.
    int x = -s.xOffset;
    for (int c = 0; c < column; ++c)
        x += s.columns[static_cast<size_t>(c)].width;
    return x;
}

// Client coordinates, negative or beyond the view for an item scrolled out. In icon mode item 7 at
// 5 per row and cells of 76 lies in column 2, row 1, so at x 152 and, with top 0, y 76.
RECT Bounds(HWND h, const ListViewState& s, int item)
{
    if (IsReport(s))
    {
        const int rowH = RowHeight(s);
        const int y = s.headerHeight + (item - s.top) * rowH;
        return RECT{-s.xOffset, y, -s.xOffset + TotalWidth(s), y + rowH};
    }
    const SIZE sp = Spacing(s);
    const int per = PerRow(h, s);
    const int x = (item % per) * sp.cx;
    const int y = (item / per - s.top) * sp.cy;
    return RECT{x, y, x + sp.cx, y + sp.cy};
}

// Report mode: the small image of column 0 (empty without a small list).
RECT ReportIcon(const ListViewState& s, const RECT& row)
{
    const int left = ColumnLeft(s, 0);
    if (!s.small) return RECT{left, row.top, left, row.bottom};
    const SIZE size = ImageSize(s.small, 16);
    const int y = row.top + (row.bottom - row.top - size.cy) / 2;
    return RECT{left + 2, y, left + 2 + size.cx, y + size.cy};
}

// Runs from the image to the right edge of column 0. When the column is narrower than its image
// the label becomes empty rather than inverted.
RECT ReportLabel(const ListViewState& s, const RECT& row)
{
    const RECT icon = ReportIcon(s, row);
    const int right = s.columns.empty() ? icon.right : ColumnLeft(s, 1);
    return RECT{icon.right + (s.small ? 2 : 0), row.top, std::max(right, icon.right), row.bottom};
}

// Icon mode: the icon centred at the top of the cell.
RECT CellIcon(const ListViewState& s, const RECT& cell)
{
    const SIZE size = IconSize(s);
    const int x = cell.left + (cell.right - cell.left - size.cx) / 2;
    return RECT{x, cell.top + 2, x + size.cx, cell.top + 2 + size.cy};
}

// Icon mode: the label under the icon, as wide as its text (at most the
// cell) and at most two lines high.
RECT CellLabel(HWND h, const ListViewState& s, const LvItem& item, const RECT& cell)
{
    const RECT icon = CellIcon(s, cell);
    const int width = std::max(1, static_cast<int>(cell.right - cell.left) - 4);
    // Only the width matters going in; DT_CALCRECT draws nothing and writes the size of the
    // wrapped text back into the rectangle.
    RECT calc{0, 0, width, 0};
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, ctrl::FontOrDefault(s.font));
    const CString& text = TextOf(item, 0);
    DrawText(hdc, text.GetString(), text.GetLength(), &calc,
             DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    const int w = std::min(width, static_cast<int>(calc.right)) + 4;
    // Text that wraps to 48 pixels at a height of 16 would need three lines and is held to two,
    // making the label 2 * 16 + 2 = 34 high. An empty text still gets one line.
    const int lines = std::max(1, std::min(2, static_cast<int>(calc.bottom) / s.textHeight));
    const int centre = (cell.left + cell.right) / 2;
    return RECT{centre - w / 2, icon.bottom + 2, centre - w / 2 + w,
                icon.bottom + 2 + lines * s.textHeight + 2};
}

// The one source of item rectangles for LVM_GETITEMRECT; the item must be valid. An unknown part
// code yields the whole bounds. In icon mode the label parts measure text and so need a device
// context each time.
RECT PartRect(HWND h, const ListViewState& s, int item, int part)
{
    const RECT bounds = Bounds(h, s, item);
    const bool full = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
    if (IsReport(s))
    {
        switch (part)
        {
        case LVIR_ICON:
            return ReportIcon(s, bounds);
        case LVIR_LABEL:
            return ReportLabel(s, bounds);
        case LVIR_SELECTBOUNDS:
        {
            if (full) return bounds;
            const RECT icon = ReportIcon(s, bounds);
            const RECT label = ReportLabel(s, bounds);
            return RECT{icon.left, bounds.top, label.right, bounds.bottom};
        }
        default:
            return bounds;
        }
    }
    switch (part)
    {
    case LVIR_ICON:
        return CellIcon(s, bounds);
    case LVIR_LABEL:
        return CellLabel(h, s, s.items[static_cast<size_t>(item)], bounds);
    case LVIR_SELECTBOUNDS:
    {
        const RECT icon = CellIcon(s, bounds);
        const RECT label = CellLabel(h, s, s.items[static_cast<size_t>(item)], bounds);
        return RECT{std::min(icon.left, label.left), icon.top, std::max(icon.right, label.right),
                    label.bottom};
    }
    default:
        return bounds;
    }
}

// Which item and part lie under a client point.
int HitTest(HWND h, const ListViewState& s, POINT pt, UINT& flags, int& subItem)
{
    const RECT client = Client(s);
    flags = 0;
    subItem = 0;
    // Outside the client area the flags tell the direction, and two can be set together for a
    // point beyond a corner. No item is looked for then.
    if (pt.y < 0) flags |= LVHT_ABOVE;
    if (pt.y >= client.bottom) flags |= LVHT_BELOW;
    if (pt.x < 0) flags |= LVHT_TOLEFT;
    if (pt.x >= client.right) flags |= LVHT_TORIGHT;
    if (flags) return -1;
    flags = LVHT_NOWHERE;
    if (IsReport(s))
    {
        if (pt.y < s.headerHeight) return -1;
        // The division also finds the partly visible row at the bottom, which PageRows does not
        // count.
        const int item = s.top + (pt.y - s.headerHeight) / RowHeight(s);
        if (!Valid(s, item)) return -1;
        int column = -1;
        // A column of width 0 can never match, since its left and right edges are the same.
        for (int c = 0; c < static_cast<int>(s.columns.size()); ++c)
            if (pt.x >= ColumnLeft(s, c) && pt.x < ColumnLeft(s, c + 1)) column = c;
        if (column < 0) return -1;
        subItem = s.columns[static_cast<size_t>(column)].subItem;
        const RECT bounds = Bounds(h, s, item);
        // Column 0 stands for the item itself. A point in another column hits the item only with
        // full row selection; without it the result is -1, though subItem already names the
        // column's sub-item.
        if (column == 0)
        {
            const RECT icon = ReportIcon(s, bounds);
            flags = PtInRect(&icon, pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            return item;
        }
        if (s.exStyle & LVS_EX_FULLROWSELECT)
        {
            flags = LVHT_ONITEMLABEL;
            return item;
        }
        return -1;
    }
    const SIZE sp = Spacing(s);
    const int column = pt.x / sp.cx;
    // The strip right of the last whole cell belongs to no item; without this test it would count
    // as the first cell of the next row.
    if (column >= PerRow(h, s)) return -1;
    const int item = (s.top + pt.y / sp.cy) * PerRow(h, s) + column;
    if (!Valid(s, item)) return -1;
    const RECT bounds = Bounds(h, s, item);
    const RECT icon = CellIcon(s, bounds);
    if (PtInRect(&icon, pt))
    {
        flags = LVHT_ONITEMICON;
        return item;
    }
    const RECT label = CellLabel(h, s, s.items[static_cast<size_t>(item)], bounds);
    if (PtInRect(&label, pt))
    {
        flags = LVHT_ONITEMLABEL;
        return item;
    }
    return -1;
}

HWND Parent(HWND h)
{
    return GetParent(h);
}

// The header must be the first member of the notification structure, because the parent gets its
// address and casts it back to the full type. The call returns after the parent has handled it, so
// the list may have changed or be gone by then.
LRESULT SendNotify(HWND h, NMHDR& hdr, UINT code)
{
    hdr.hwndFrom = h;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    hdr.code = code;
    HWND parent = Parent(h);
    if (!parent) return 0;
    return SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

void NotifySimple(HWND h, UINT code)
{
    NMHDR hdr{};
    SendNotify(h, hdr, code);
}

// Reports the click as it was recorded when the button went down; the item is -1 for a click
// beside the items.
void NotifyActivate(HWND h, UINT code, const PendingClick& click)
{
    NMITEMACTIVATE nm{};
    nm.iItem = click.item;
    nm.iSubItem = click.subItem;
    nm.ptAction = click.pt;
    nm.uKeyFlags = click.keys;
    SendNotify(h, nm.hdr, code);
}

// State changes made by one action, announced once it is complete.
using Changes = std::map<int, std::pair<UINT, UINT>>; // item -> old, new state

// Sets the state at once and records it for Announce. An item changed twice keeps its first old
// and its last new state: selecting it (0 to 2) and then focusing it (2 to 3) is announced as one
// change from 0 to 3.
void Put(ListViewState& s, Changes& changes, int i, UINT state)
{
    LvItem& item = At(s, i);
    if (item.state == state) return;
    auto it = changes.find(i);
    if (it == changes.end())
        changes.emplace(i, std::make_pair(item.state, state));
    else
        it->second.second = state;
    item.state = state;
}

// Redraws, then sends one LVN_ITEMCHANGED per changed item. The redraw comes first because the
// window may not outlive the notifications.
void Announce(HWND h, ListViewState& s, const Changes& changes)
{
    if (changes.empty()) return;
    Redraw(h, s);
    std::vector<std::pair<int, std::pair<UINT, UINT>>> losing, gaining;
    for (const auto& [item, states] : changes)
    {
        // An item whose state came back to where it began has nothing to announce.
        if (states.first == states.second) continue;
        ((states.second & ~states.first) ? gaining : losing).push_back({item, states});
    }
    // Items that only lose bits are told before those that gain some: when a click moves the
    // selection from item 1 to item 4, the parent hears of 1 first and then of 4, each group in
    // index order.
    losing.insert(losing.end(), gaining.begin(), gaining.end());
    for (const auto& [item, states] : losing)
    {
        NMLISTVIEW nm{};
        nm.iItem = item;
        nm.uOldState = states.first;
        nm.uNewState = states.second;
        nm.uChanged = LVIF_STATE;
        // A parent that deleted items during an earlier notification can leave this index past the
        // end; the value is then 0.
        nm.lParam = Valid(s, item) ? At(s, item).data : 0;
        SendNotify(h, nm.hdr, LVN_ITEMCHANGED);
        // The parent may have changed the items.
        if (!IsWindow(h)) return;
    }
}

int FocusIndex(const ListViewState& s)
{
    for (int i = 0; i < Count(s); ++i)
        if (s.items[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
    return -1;
}

// Takes the focus from every other item before giving it to the target. A target outside the list
// leaves no item focused.
void MoveFocus(ListViewState& s, Changes& changes, int target)
{
    for (int i = 0; i < Count(s); ++i)
        if (i != target && (At(s, i).state & LVIS_FOCUSED))
            Put(s, changes, i, At(s, i).state & ~LVIS_FOCUSED);
    if (Valid(s, target)) Put(s, changes, target, At(s, target).state | LVIS_FOCUSED);
}

// Selects the range, ends included and given in either order, and deselects everything else; the
// focus bits stay as they are.
void SelectOnly(ListViewState& s, Changes& changes, int from, int to)
{
    if (from > to) std::swap(from, to);
    for (int i = 0; i < Count(s); ++i)
    {
        const bool on = i >= from && i <= to;
        const UINT state = At(s, i).state;
        Put(s, changes, i, on ? (state | LVIS_SELECTED) : (state & ~LVIS_SELECTED));
    }
}

// Selects as the user does: a plain action selects the target alone, Shift
// selects from the mark to the target, Ctrl toggles the target (a click) or
// only moves the focus (a key). The focus goes to the target.
void UserSelect(HWND h, ListViewState& s, int target, bool shift, bool ctrl, bool byKey)
{
    if (!Valid(s, target)) return;
    // A single-selection list treats Shift and Ctrl as if they were not held, so the target is
    // always selected alone.
    if (s.style & LVS_SINGLESEL) shift = ctrl = false;
    Changes changes;
    if (shift)
    {
        // The mark stays where it is while Shift extends, so the next Shift action starts from the
        // same item: with the mark at 2, Shift to 5 selects 2 to 5, and Shift to 0 after that
        // selects 0 to 2. A list without a mark starts one at the target.
        if (!Valid(s, s.mark)) s.mark = target;
        SelectOnly(s, changes, s.mark, target);
    }
    else if (ctrl)
    {
        if (!byKey)
        {
            Put(s, changes, target, At(s, target).state ^ LVIS_SELECTED);
            s.mark = target;
        }
    }
    else
    {
        SelectOnly(s, changes, target, target);
        s.mark = target;
    }
    MoveFocus(s, changes, target);
    Announce(h, s, changes);
}

// Leaves the focus and the selection mark alone, so keys and Shift go on from where they were.
void ClearSelection(HWND h, ListViewState& s)
{
    Changes changes;
    for (int i = 0; i < Count(s); ++i)
        Put(s, changes, i, At(s, i).state & ~LVIS_SELECTED);
    Announce(h, s, changes);
}

// LVM_SETITEMSTATE and LVM_SETITEM: the bits of mask set to those of state.
// A single-selection list keeps one selected item; one item has the focus.
void SetState(HWND h, ListViewState& s, int index, UINT state, UINT mask)
{
    Changes changes;
    auto apply = [&](int i)
    {
        // Bits outside the mask survive: state 3 with mask 2 and value 0 becomes 1, deselected but
        // still focused.
        const UINT now = (At(s, i).state & ~mask) | (state & mask);
        Put(s, changes, i, now);
    };
    if (index == -1)
        for (int i = 0; i < Count(s); ++i)
            apply(i);
    else if (Valid(s, index))
    {
        apply(index);
        // The rules for the other items apply only when the bit is being set; clearing the focus
        // or the selection of one item gives it to no other.
        if ((mask & state & LVIS_FOCUSED)) MoveFocus(s, changes, index);
        if ((mask & state & LVIS_SELECTED) && (s.style & LVS_SINGLESEL))
            for (int i = 0; i < Count(s); ++i)
                if (i != index) Put(s, changes, i, At(s, i).state & ~LVIS_SELECTED);
    }
    Announce(h, s, changes);
}

void SyncScroll(HWND h, ListViewState& s);

// Repaints when the item's row (and so what follows it) is in view.
void RedrawFrom(HWND h, const ListViewState& s, int item)
{
    if (RowOf(h, s, item) <= s.top + PageRows(h, s) + 1) Redraw(h, s);
}

// Places or hides the header, then brings the scroll bars in line. Call it after anything that
// changes the style, client area, columns, font, image lists or spacing.
void Layout(HWND h, ListViewState& s)
{
    const RECT client = Client(s);
    const bool report = IsReport(s);
    if (s.header)
    {
        if (report && !(s.style & LVS_NOCOLUMNHEADER))
        {
            // The header is moved left by the scroll offset and made at least as wide as all
            // columns, so it scrolls along with the rows. HDM_LAYOUT turns this rectangle into a
            // position in wp, whose height becomes headerHeight.
            RECT rc{-s.xOffset, 0, std::max<LONG>(client.right, TotalWidth(s) + 200),
                    client.bottom};
            WINDOWPOS wp{};
            HDLAYOUT layout{&rc, &wp};
            SendMessage(s.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
            s.headerHeight = wp.cy;
            RECT now;
            // The window rectangle is in screen coordinates and the wanted position in client
            // ones, so the origin is converted before the two are compared. SetWindowPos is
            // skipped when nothing would change.
            GetWindowRect(s.header, &now);
            POINT origin{now.left, now.top};
            ScreenToClient(h, &origin);
            if (!IsWindowVisible(s.header) || origin.x != wp.x || origin.y != wp.y ||
                now.right - now.left != wp.cx || now.bottom - now.top != wp.cy)
                SetWindowPos(s.header, nullptr, wp.x, wp.y, wp.cx, wp.cy,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        else
        {
            s.headerHeight = 0;
            if (IsWindowVisible(s.header)) ShowWindow(s.header, SW_HIDE);
        }
    }
    SyncScroll(h, s);
}

// Keeps the last page full: 10 rows with a page of 4 allow a top of 0 to 6. A list that fits
// entirely goes back to 0, and icon mode has no horizontal scroll.
void ClampScroll(HWND h, ListViewState& s)
{
    s.top = std::clamp(s.top, 0, std::max(0, RowCount(h, s) - PageRows(h, s)));
    const int maxX =
        IsReport(s) ? std::max(0, TotalWidth(s) - static_cast<int>(Client(s).right)) : 0;
    s.xOffset = std::clamp(s.xOffset, 0, maxX);
}

// The window bars show the rows (vertical) and in report mode the width of
// the columns (horizontal); they hide while everything fits.
void SyncScroll(HWND h, ListViewState& s)
{
    // With LVS_NOSCROLL the bars are never touched; ScrollTo still moves the view and clamps it by
    // itself.
    if (s.syncing || (s.style & LVS_NOSCROLL)) return;
    s.syncing = true;
    // Showing or hiding a bar changes the client area (WM_SIZE comes back
    // here), and with it the page and the cells of a row: once more then.
    for (int pass = 0; pass < 3; ++pass)
    {
        const RECT before = s.client;
        ClampScroll(h, s);
        // The range ends at the last row and the page takes up part of it: 10 rows with a page of
        // 4 give 0 to 9, and a largest position of 9 - 4 + 1 = 6, the same limit as in
        // ClampScroll.
        SCROLLINFO v{sizeof(v),
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     std::max(0, RowCount(h, s) - 1),
                     static_cast<UINT>(PageRows(h, s)),
                     s.top,
                     0};
        if (v.nMax != s.vbar.nMax || v.nPage != s.vbar.nPage || v.nPos != s.vbar.nPos)
        {
            s.vbar = v;
            SetScrollInfo(h, SB_VERT, &v, TRUE);
        }
        // Icon mode gives a width of 0 and so a range the page always covers, which hides the
        // horizontal bar.
        const int total = IsReport(s) ? TotalWidth(s) : 0;
        SCROLLINFO x{sizeof(x),
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     std::max(0, total - 1),
                     static_cast<UINT>(std::max<LONG>(1, Client(s).right)),
                     s.xOffset,
                     0};
        if (x.nMax != s.hbar.nMax || x.nPage != s.hbar.nPage || x.nPos != s.hbar.nPos)
        {
            s.hbar = x;
            SetScrollInfo(h, SB_HORZ, &x, TRUE);
        }
        // Stops once setting the bars left the client area as it was. The limit of three passes
        // ends a case where a bar coming and going keeps changing the size.
        if (EqualRect(&before, &s.client)) break;
    }
    s.syncing = false;
}

void ScrollTo(HWND h, ListViewState& s, int top, int xOffset)
{
    const int oldTop = s.top, oldX = s.xOffset;
    s.top = top;
    s.xOffset = xOffset;
    ClampScroll(h, s);
    if (s.top == oldTop && s.xOffset == oldX) return;
    // Only a horizontal move needs Layout, to shift the header along with the columns.
    if (s.xOffset != oldX) Layout(h, s);
    SyncScroll(h, s);
    Redraw(h, s);
}

// Scrolls by the least amount that shows the item's row whole: with top 3 and a page of 5, row 12
// gives a top of 8, so rows 8 to 12 show. The horizontal offset stays.
void EnsureVisible(HWND h, ListViewState& s, int item)
{
    if (!Valid(s, item)) return;
    const int row = RowOf(h, s, item);
    const int page = PageRows(h, s);
    int top = s.top;
    if (row < top)
        top = row;
    else if (row >= top + page)
        top = row - page + 1;
    ScrollTo(h, s, top, s.xOffset);
}

// Mixes each colour channel separately with integer division: 30 percent of 0 with 255 gives 255 *
// 70 / 100 = 178.
COLORREF Blend(COLORREF a, COLORREF b, int percentA)
{
    auto mix = [&](int ca, int cb) { return (ca * percentA + cb * (100 - percentA)) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

UINT AlignOf(int fmt)
{
    switch (fmt & LVCFMT_JUSTIFYMASK)
    {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

struct Colors
{
    COLORREF text;
    COLORREF window;
    COLORREF accent;
    COLORREF accentText;
    COLORREF light; // the selection without the focus
};

Colors ColorsOf()
{
    Colors c{};
    c.text = GetSysColor(COLOR_WINDOWTEXT);
    c.window = GetSysColor(COLOR_WINDOW);
    c.accent = GetSysColor(COLOR_HIGHLIGHT);
    c.accentText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    c.light = Blend(c.accent, c.window, 30);
    return c;
}

void FillColor(HDC hdc, const RECT& rc, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
}

// Paints one report row: the selection first, then image and text of each column over it, and last
// the focus rectangle. The background has been filled by Paint, and the font and transparent text
// mode must be selected already.
void PaintReportRow(HWND h, const ListViewState& s, HDC hdc, int i, const Colors& colors,
                    bool showSel)
{
    const LvItem& item = s.items[static_cast<size_t>(i)];
    const RECT row = Bounds(h, s, i);
    const bool selected = showSel && (item.state & LVIS_SELECTED);
    const bool full = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
    const RECT selRect = PartRect(h, s, i, LVIR_SELECTBOUNDS);
    const RECT label = ReportLabel(s, row);
    // Full row selection fills all columns, otherwise just the label. Without the focus the light
    // colour is used, and the text then keeps its normal colour to stay readable on it.
    if (selected) FillColor(hdc, full ? selRect : label, s.focused ? colors.accent : colors.light);
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c)
    {
        const LvColumn& col = s.columns[static_cast<size_t>(c)];
        RECT cell{ColumnLeft(s, c), row.top, ColumnLeft(s, c) + col.width, row.bottom};
        if (c == 0)
        {
            if (s.small && item.image >= 0)
            {
                const RECT icon = ReportIcon(s, row);
                ImageList_Draw(s.small, item.image, hdc, icon.left, icon.top, ILD_TRANSPARENT);
            }
            // The text of column 0 starts after the image area, which is kept free even for an
            // item with no image so that labels line up.
            cell.left = label.left;
        }
        const bool onSelection = selected && (full || c == 0);
        SetTextColor(hdc, onSelection && s.focused ? colors.accentText : colors.text);
        RECT text{cell.left + (c == 0 ? 2 : kTextInset), cell.top, cell.right - kTextInset,
                  cell.bottom};
        // A column too narrow for its insets shows no text: at a width of 12, the 6 pixels on each
        // side leave nothing.
        if (text.right <= text.left) continue;
        const CString& str = TextOf(item, col.subItem);
        DrawText(hdc, str.GetString(), str.GetLength(), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignOf(col.fmt));
    }
    if (s.focused && (item.state & LVIS_FOCUSED)) DrawFocusRect(hdc, full ? &selRect : &label);
}

// The label is filled and drawn inside the rectangle CellLabel measured, the same one HitTest
// uses, so what is highlighted is what can be clicked.
void PaintIconCell(HWND h, const ListViewState& s, HDC hdc, int i, const Colors& colors,
                   bool showSel)
{
    const LvItem& item = s.items[static_cast<size_t>(i)];
    const RECT cell = Bounds(h, s, i);
    const bool selected = showSel && (item.state & LVIS_SELECTED);
    const RECT icon = CellIcon(s, cell);
    if (s.normal && item.image >= 0)
        ImageList_Draw(s.normal, item.image, hdc, icon.left, icon.top,
                       ILD_TRANSPARENT | (selected && s.focused ? ILD_SELECTED : 0));
    const RECT label = CellLabel(h, s, item, cell);
    if (selected) FillColor(hdc, label, s.focused ? colors.accent : colors.light);
    SetTextColor(hdc, selected && s.focused ? colors.accentText : colors.text);
    RECT text{label.left + 2, label.top + 1, label.right - 2, label.bottom - 1};
    const CString& str = TextOf(item, 0);
    DrawText(hdc, str.GetString(), str.GetLength(), &text,
             DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (s.focused && (item.state & LVIS_FOCUSED)) DrawFocusRect(hdc, &label);
}

// Paints the rows in view only.
void Paint(HWND h, ListViewState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    const Colors colors = ColorsOf();
    // WM_ERASEBKGND does nothing, so the background of the invalid part is filled here, including
    // the area below the last item.
    FillColor(hdc, ps.rcPaint, colors.window);
    HGDIOBJ oldFont = SelectObject(hdc, ctrl::FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    // Without the focus the selection is shown only with LVS_SHOWSELALWAYS.
    const bool showSel = s.focused || (s.style & LVS_SHOWSELALWAYS);
    const int per = PerRow(h, s);
    // Two rows more than fit wholly, to cover a partly visible one at the bottom: a view of 90
    // with rows of 20 gives 4 + 2 = 6. Rows outside the invalid rectangle are skipped in the loop.
    const int rows = ViewHeight(h, s) / RowPixels(h, s) + 2;
    const int first = s.top * per;
    const int last = std::min(Count(s), (s.top + rows) * per);
    for (int i = first; i < last; ++i)
    {
        const RECT bounds = Bounds(h, s, i);
        if (bounds.bottom <= ps.rcPaint.top || bounds.top >= ps.rcPaint.bottom) continue;
        if (IsReport(s))
            PaintReportRow(h, s, hdc, i, colors, showSel);
        else
            PaintIconCell(h, s, hdc, i, colors, showSel);
    }
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

// The target of a movement key, from the focused item.
int KeyTarget(HWND h, const ListViewState& s, UINT vk, int focus)
{
    const int per = PerRow(h, s);
    const int page = PageRows(h, s);
    const bool report = IsReport(s);
    switch (vk)
    {
    case VK_UP:
        return focus - per;
    case VK_DOWN:
        return focus + per;
    case VK_LEFT:
        return report ? focus : focus - 1;
    case VK_RIGHT:
        return report ? focus : focus + 1;
    case VK_HOME:
        return 0;
    case VK_END:
        return Count(s) - 1;
    case VK_PRIOR:
        // Moves one row less than a page so that a row of the old view stays visible: with a page
        // of 10 in report mode the step is 9 items. A page of one row still moves by one.
        return focus - std::max(1, page - 1) * per;
    case VK_NEXT:
        return focus + std::max(1, page - 1) * per;
    default:
        return -2;
    }
}

void OnKey(HWND h, ListViewState& s, UINT vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Handled before the test for an empty list, so the parent hears of Enter even with no items.
    if (vk == VK_RETURN)
    {
        NotifySimple(h, NM_RETURN);
        return;
    }
    if (!Count(s)) return;
    const int focus = FocusIndex(s);
    if (vk == VK_SPACE)
    {
        if (!Valid(s, focus)) return;
        Changes changes;
        const UINT state = At(s, focus).state;
        // Ctrl+Space toggles the focused item and leaves the others alone. Plain Space selects it
        // alone, and does nothing to the selection if it is selected already.
        if (ctrl && !(s.style & LVS_SINGLESEL))
            Put(s, changes, focus, state ^ LVIS_SELECTED);
        else if (!(state & LVIS_SELECTED))
            UserSelect(h, s, focus, false, false, true);
        s.mark = focus;
        Announce(h, s, changes);
        return;
    }
    // Report mode has nothing beside an item to move to, so these keys scroll the columns sideways
    // and leave selection and focus alone.
    if (vk == VK_LEFT || vk == VK_RIGHT)
        if (IsReport(s))
        {
            ScrollTo(h, s, s.top, s.xOffset + (vk == VK_LEFT ? -20 : 20));
            return;
        }
    int target = KeyTarget(h, s, vk, focus);
    if (target == -2) return;
    // With no focused item there is no place to count from: End takes the last item and the other
    // keys that get this far take the first.
    if (!Valid(s, focus)) target = vk == VK_END ? Count(s) - 1 : 0;
    // In icon mode this also covers a short last row: with 12 items at 5 per row, Down from item 8
    // would reach 13 and so stays at 8.
    if ((vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT) && !Valid(s, target))
        target = focus; // at an edge the focus stays
    // Page moves may overshoot and land on the end item: Page Down from item 95 of 100 by 9 gives
    // 104, which becomes 99.
    target = std::clamp(target, 0, Count(s) - 1);
    UserSelect(h, s, target, shift, ctrl, true);
    EnsureVisible(h, s, target);
}

void OnChar(HWND h, ListViewState& s, UINT ch)
{
    // Codes below 0x20 are control characters such as Enter, Escape and Backspace, which are no
    // text to search for.
    if (ch < 0x20 || !Count(s)) return;
    const ULONGLONG now = GetTickCount64();
    if (now - s.typedAt > kTypeAheadMs) s.typed.clear();
    s.typedAt = now;
    if (ch == ' ' && s.typed.empty()) return; // Space selects; it starts no search
    std::string add;
    AppendUtf8(add, static_cast<char32_t>(ch));
    s.typed += add;
    // A new search starts after the focused item; a longer prefix may
    // still match the focused item; one letter typed again and again steps
    // through the items that start with it.
    bool repeated = s.typed.size() > add.size();
    // Compares the typed text piece by piece with the newest character. A piece of another length
    // or content, as after "sa", ends the repetition, while "ss" stays one.
    for (size_t k = 0; repeated && k < s.typed.size(); k += add.size())
        repeated = s.typed.compare(k, add.size(), add) == 0;
    const std::string prefix = repeated ? add : s.typed;
    const int focus = FocusIndex(s);
    const bool fresh = repeated || s.typed.size() == add.size();
    // The loop looks at start + 1 first. With item 4 focused, "s" or "ss" begins at 5 and "sa"
    // begins at 4 itself. The lower limit of -1 makes the search begin at item 0 when nothing is
    // focused or item 0 is.
    const int start = std::max(-1, fresh ? focus : focus - 1);
    const int n = Count(s);
    // Runs once round the whole list, so a new search ends with the focused item itself. Without a
    // match nothing changes, but the typed text is kept.
    for (int k = 1; k <= n; ++k)
    {
        const int i = (start + k) % n;
        if (AfxTextStartsWith(TextOf(At(s, i), 0).GetString(), prefix.c_str(), true))
        {
            UserSelect(h, s, i, false, false, true);
            EnsureVisible(h, s, i);
            return;
        }
    }
}

// Alt has no bit among the mouse message's key flags, so its state is asked for separately.
UINT KeyFlags(WPARAM keys)
{
    UINT flags = 0;
    if (keys & MK_CONTROL) flags |= LVKF_CONTROL;
    if (keys & MK_SHIFT) flags |= LVKF_SHIFT;
    if (GetKeyState(VK_MENU) < 0) flags |= LVKF_ALT;
    return flags;
}

PendingClick ClickAt(HWND h, const ListViewState& s, POINT pt, WPARAM keys)
{
    PendingClick click;
    UINT flags = 0;
    click.item = HitTest(h, s, pt, flags, click.subItem);
    click.pt = pt;
    click.keys = KeyFlags(keys);
    return click;
}

void OnButtonDown(HWND h, ListViewState& s, POINT pt, WPARAM keys, bool dbl)
{
    // Taking the focus sends messages and notifications to the parent, which may destroy the list
    // in answer; the state must not be touched after that.
    if (GetFocus() != h) SetFocus(h);
    if (!IsWindow(h)) return;
    PendingClick click = ClickAt(h, s, pt, keys);
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    if (click.item >= 0)
        UserSelect(h, s, click.item, shift, ctrl, false);
    else if (!shift && !ctrl)
        ClearSelection(h, s);
    if (!IsWindow(h)) return;
    // A double click is reported on the press. It leaves no click pending, so the release that
    // follows sends no NM_CLICK.
    if (dbl)
    {
        NotifyActivate(h, NM_DBLCLK, click);
        return;
    }
    // NM_CLICK waits for the release and carries the item and point of the press. The capture
    // brings the release here even when the mouse has left the window.
    click.active = true;
    s.click = click;
    SetCapture(h);
}

void OnRightDown(HWND h, ListViewState& s, POINT pt, WPARAM keys)
{
    if (GetFocus() != h) SetFocus(h);
    if (!IsWindow(h)) return;
    PendingClick click = ClickAt(h, s, pt, keys);
    if (click.item >= 0)
    {
        // A right click on a selected item keeps the whole selection and only moves the focus, so
        // a command that follows can apply to several items. On an unselected item it selects that
        // item alone.
        if (At(s, click.item).state & LVIS_SELECTED)
        {
            Changes changes;
            MoveFocus(s, changes, click.item);
            Announce(h, s, changes);
        }
        else
            UserSelect(h, s, click.item, false, false, false);
    }
    else if (!(keys & (MK_SHIFT | MK_CONTROL)))
        ClearSelection(h, s);
    click.active = true;
    s.rclick = click;
}

// Notifications from the header child.
LRESULT OnHeaderNotify(HWND h, ListViewState& s, WPARAM wParam, LPARAM lParam)
{
    auto* nm = reinterpret_cast<NMHEADER*>(lParam);
    HWND parent = Parent(h);
    switch (nm->hdr.code)
    {
    case HDN_ITEMCLICK:
    {
        // With LVS_NOSORTHEADER a heading click is swallowed; otherwise it reaches the parent as
        // LVN_COLUMNCLICK in place of the header's own notification.
        if (s.style & LVS_NOSORTHEADER) return 0;
        NMLISTVIEW click{};
        click.iItem = -1;
        // This is the index of the column, not the sub-item number the column shows.
        click.iSubItem = nm->iItem;
        SendNotify(h, click.hdr, LVN_COLUMNCLICK);
        return 0;
    }
    case HDN_ITEMCHANGED:
        if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 &&
            nm->iItem < static_cast<int>(s.columns.size()))
        {
            // The one place where an existing column takes a new width, whether the user dragged
            // the divider or SetColumn asked for it. The notification still goes on to the parent
            // afterwards.
            s.columns[static_cast<size_t>(nm->iItem)].width = std::max(0, nm->pitem->cxy);
            Layout(h, s);
            Redraw(h, s);
        }
        break;
    default:
        break;
    }
    // The parent's answer goes back to the header, which is how it can refuse a change announced
    // by HDN_ITEMCHANGING.
    return parent ? SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
}

// Returns the index the item really got, which a sorted list chooses itself. The starting state is
// stored without an LVN_ITEMCHANGED, and so is the loss of focus by another item.
int InsertItem(HWND h, ListViewState& s, const LVITEM& lvi)
{
    LvItem item;
    item.texts.reserve(std::max<size_t>(1, s.columns.size()));
    SetTextOf(item, 0, (lvi.mask & LVIF_TEXT) ? lvi.pszText : "");
    if (lvi.mask & LVIF_IMAGE) item.image = lvi.iImage;
    if (lvi.mask & LVIF_PARAM) item.data = lvi.lParam;
    if (lvi.mask & LVIF_STATE) item.state = lvi.state & lvi.stateMask;
    const DWORD style = s.style;
    // An index past the end appends the item, and a negative one puts it first. A sorted list
    // ignores this value.
    int index = std::clamp(lvi.iItem, 0, Count(s));
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
    {
        const bool down = (style & LVS_SORTDESCENDING) != 0;
        const char* label = item.texts[0].GetString();
        // Finds the place behind all items with an equal label, so equal ones keep their order of
        // insertion: B put into C, B, A of a descending list goes between B and A. This relies on
        // the items being in order already. The label points into the new item, so the item may be
        // moved only after the search.
        auto it = std::upper_bound(s.items.begin(), s.items.end(), label,
                                   [down](const char* text, const LvItem& other)
                                   {
                                       const int c =
                                           AfxCompareText(text, other.texts[0].GetString(), true);
                                       return down ? c > 0 : c < 0;
                                   });
        index = static_cast<int>(it - s.items.begin());
    }
    if (item.state & LVIS_FOCUSED)
        for (LvItem& other : s.items)
            other.state &= ~LVIS_FOCUSED;
    s.items.insert(s.items.begin() + index, std::move(item));
    // The mark belongs to an item, not a position, so it moves down when something is inserted at
    // or above it.
    if (s.mark >= index) ++s.mark;
    SyncScroll(h, s);
    RedrawFrom(h, s, index);
    return index;
}

// Items below move up, and the mark follows its item: with the mark at 5, deleting item 2 makes it
// 4, and deleting item 5 clears it. A focus on the deleted item passes to no other item.
BOOL DeleteItem(HWND h, ListViewState& s, int index)
{
    if (!Valid(s, index)) return FALSE;
    s.items.erase(s.items.begin() + index);
    if (s.mark == index)
        s.mark = -1;
    else if (s.mark > index)
        --s.mark;
    SyncScroll(h, s);
    Redraw(h, s);
    return TRUE;
}

// The size counts the closing zero: "hello" into a buffer of 4 gives "hel" and returns 3. Without
// a buffer or room nothing is written and the result is 0.
int CopyText(const CString& text, char* out, int cch)
{
    if (!out || cch <= 0) return 0;
    const int n = std::min(text.GetLength(), cch - 1);
    std::memcpy(out, text.GetString(), static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}

// Fills only the fields named in the mask. The text is that of the asked sub-item, while image,
// data and state are those of the whole item whichever sub-item is given.
BOOL GetItem(ListViewState& s, LVITEM& lvi)
{
    if (!Valid(s, lvi.iItem)) return FALSE;
    const LvItem& item = At(s, lvi.iItem);
    if (lvi.mask & LVIF_TEXT) CopyText(TextOf(item, lvi.iSubItem), lvi.pszText, lvi.cchTextMax);
    if (lvi.mask & LVIF_IMAGE) lvi.iImage = item.image;
    if (lvi.mask & LVIF_PARAM) lvi.lParam = item.data;
    if (lvi.mask & LVIF_STATE) lvi.state = item.state & lvi.stateMask;
    return TRUE;
}

BOOL SetItem(HWND h, ListViewState& s, const LVITEM& lvi)
{
    if (!Valid(s, lvi.iItem)) return FALSE;
    LvItem& item = At(s, lvi.iItem);
    if (lvi.mask & LVIF_TEXT) SetTextOf(item, lvi.iSubItem, lvi.pszText);
    // Only the text exists per sub-item; image, data and state belong to the item, so a request
    // for another sub-item does not touch them.
    if (lvi.iSubItem == 0)
    {
        if (lvi.mask & LVIF_IMAGE) item.image = lvi.iImage;
        if (lvi.mask & LVIF_PARAM) item.data = lvi.lParam;
    }
    Redraw(h, s);
    // Comes last because it notifies the parent, which should find the other fields already set.
    if ((lvi.mask & LVIF_STATE) && lvi.iSubItem == 0)
        SetState(h, s, lvi.iItem, lvi.state, lvi.stateMask);
    return TRUE;
}

// Looks for the next item having all the wanted state bits, starting after start and never testing
// start itself. With no state asked for, the first item stepped on matches. The result is -1 when
// there is none.
int NextItem(HWND h, const ListViewState& s, int start, UINT flags)
{
    const UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    auto matches = [&](int i) { return (s.items[static_cast<size_t>(i)].state & want) == want; };
    const int per = PerRow(h, s);
    int step = 1;
    if (flags & LVNI_ABOVE) step = -per;
    if (flags & LVNI_BELOW) step = per;
    // Left and right exist only among icon cells.
    if (flags & (LVNI_TOLEFT | LVNI_TORIGHT))
    {
        if (IsReport(s)) return -1;
        step = (flags & LVNI_TOLEFT) ? -1 : 1;
    }
    const bool directed = (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) != 0;
    // A plain search may start before the first item, with -1, but a direction needs a real item
    // to go from.
    if (!directed && start < 0)
        start = -1;
    else if (directed && !Valid(s, start))
        return -1;
    const int row = start >= 0 ? start / per : 0;
    for (int i = start + step; Valid(s, i); i += step)
    {
        // Keeps a sideways search in its row: at 5 per row, the step right from item 9 reaches
        // item 10 in the next row and ends the search.
        if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) && i / per != row) return -1;
        if (matches(i)) return i;
    }
    return -1;
}

// Adds the column here and at the same index in the header; the two must stay in step, since
// header notifications are matched to columns by index.
BOOL InsertColumn(HWND h, ListViewState& s, int index, const LVCOLUMN& lvc)
{
    index = std::clamp(index, 0, static_cast<int>(s.columns.size()));
    LvColumn col;
    // Without a sub-item given, the column shows the one whose number equals its index.
    col.subItem = (lvc.mask & LVCF_SUBITEM) ? lvc.iSubItem : index;
    if (lvc.mask & LVCF_FMT) col.fmt = lvc.fmt;
    if (lvc.mask & LVCF_WIDTH) col.width = std::max(0, lvc.cx);
    s.columns.insert(s.columns.begin() + index, col);
    if (s.header)
    {
        HDITEM hdi{};
        hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        hdi.cxy = col.width;
        hdi.fmt = (col.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
        hdi.pszText = (lvc.mask & LVCF_TEXT) ? lvc.pszText : nullptr;
        SendMessage(s.header, HDM_INSERTITEM, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&hdi));
    }
    Layout(h, s);
    Redraw(h, s);
    return index;
}

// Sub-item and format are stored directly, but a new width is only sent to the header and comes
// back through OnHeaderNotify, so that the parent can refuse it.
BOOL SetColumn(HWND h, ListViewState& s, int index, const LVCOLUMN& lvc)
{
    if (index < 0 || index >= static_cast<int>(s.columns.size())) return FALSE;
    LvColumn& col = s.columns[static_cast<size_t>(index)];
    if (lvc.mask & LVCF_SUBITEM) col.subItem = lvc.iSubItem;
    if (lvc.mask & LVCF_FMT) col.fmt = lvc.fmt;
    HDITEM hdi{};
    if (lvc.mask & LVCF_FMT)
    {
        hdi.mask |= HDI_FORMAT;
        // The present format is read first so that replacing the alignment keeps the header's
        // other format bits, such as a sort arrow.
        HDITEM now{};
        now.mask = HDI_FORMAT;
        SendMessage(s.header, HDM_GETITEM, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&now));
        hdi.fmt = (now.fmt & ~HDF_JUSTIFYMASK) | (lvc.fmt & LVCFMT_JUSTIFYMASK);
    }
    if (lvc.mask & LVCF_WIDTH)
    {
        hdi.mask |= HDI_WIDTH;
        hdi.cxy = std::max(0, lvc.cx);
    }
    if (lvc.mask & LVCF_TEXT)
    {
        hdi.mask |= HDI_TEXT;
        hdi.pszText = lvc.pszText;
    }
    // The header tells this window of the new width (HDN_ITEMCHANGED).
    if (hdi.mask)
        SendMessage(s.header, HDM_SETITEM, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&hdi));
    // A width the parent refused (HDN_ITEMCHANGING) stays as it was, in the
    // header and here alike.
    Redraw(h, s);
    return TRUE;
}

// The heading text is kept by the header alone, so it is read from there; the rest comes from the
// column kept here.
BOOL GetColumn(const ListViewState& s, int index, LVCOLUMN& lvc)
{
    if (index < 0 || index >= static_cast<int>(s.columns.size())) return FALSE;
    const LvColumn& col = s.columns[static_cast<size_t>(index)];
    if (lvc.mask & LVCF_FMT) lvc.fmt = col.fmt;
    if (lvc.mask & LVCF_WIDTH) lvc.cx = col.width;
    if (lvc.mask & LVCF_SUBITEM) lvc.iSubItem = col.subItem;
    if ((lvc.mask & LVCF_TEXT) && s.header)
    {
        HDITEM hdi{};
        hdi.mask = HDI_TEXT;
        hdi.pszText = lvc.pszText;
        hdi.cchTextMax = lvc.cchTextMax;
        SendMessage(s.header, HDM_GETITEM, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&hdi));
    }
    return TRUE;
}

// The comparison gets the data values of two items and the caller's context, never indices or
// texts. Equal items keep their order, and selection and focus travel with their items.
BOOL SortItems(HWND h, ListViewState& s, LPARAM context, PFNLVCOMPARE compare)
{
    if (!compare) return FALSE;
    // Sorted in a copy, so that a comparison that asks the list for items
    // sees it whole.
    std::vector<std::pair<LvItem, bool>> sorted;
    sorted.reserve(s.items.size());
    // The mark is carried along as a flag beside its item, since its index means nothing after
    // sorting.
    for (int i = 0; i < Count(s); ++i)
        sorted.emplace_back(At(s, i), i == s.mark);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const std::pair<LvItem, bool>& a, const std::pair<LvItem, bool>& b)
                     { return compare(a.first.data, b.first.data, context) < 0; });
    // The comparison is the caller's code. If it destroyed the window or changed the number of
    // items, the sorted copy no longer fits and is dropped.
    if (!IsWindow(h) || sorted.size() != s.items.size()) return FALSE;
    s.mark = -1;
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        if (sorted[i].second) s.mark = static_cast<int>(i);
        s.items[i] = std::move(sorted[i].first);
    }
    Redraw(h, s);
    return TRUE;
}

// The horizontal codes have the same values as the vertical ones, so one switch serves both bars.
// A line is one row or 20 pixels; ScrollTo limits whatever comes out.
void OnScroll(HWND h, ListViewState& s, bool vertical, WPARAM wParam)
{
    const int pos = vertical ? s.top : s.xOffset;
    const int page = vertical ? PageRows(h, s) : static_cast<int>(Client(s).right);
    const int line = vertical ? 1 : 20;
    int next = pos;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        next = pos - line;
        break;
    case SB_LINEDOWN:
        next = pos + line;
        break;
    case SB_PAGEUP:
        next = pos - page;
        break;
    case SB_PAGEDOWN:
        next = pos + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        // The message carries only 16 bits of the thumb position, so the full value is asked from
        // the bar.
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(h, vertical ? SB_VERT : SB_HORZ, &si);
        next = si.nTrackPos;
        break;
    }
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        // Merely a number beyond any real position, which ClampScroll brings down to the last
        // page.
        next = 1 << 28;
        break;
    default:
        return;
    }
    if (vertical)
        ScrollTo(h, s, next, s.xOffset);
    else
        ScrollTo(h, s, s.top, next);
}

// Answers the window's messages. After a call that notifies the parent, the state may be gone, so
// such a call should be the last use of it or be followed by an IsWindow test.
LRESULT Handle(HWND h, ListViewState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
    {
        AfxRegisterHeaderClass();
        const DWORD headerStyle =
            WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((s.style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        // Created hidden and without a size; Layout places and shows it when the style calls for a
        // header.
        s.header =
            CreateWindowEx(0, WC_HEADER, "", headerStyle, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
        // The text height and the client area must be known before the first Layout, which
        // computes the rows from them.
        s.textHeight = ctrl::MetricsOf(s.font).height;
        GetClientRect(h, &s.client);
        Layout(h, s);
        return 0;
    }
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE))
            s.style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        Layout(h, s);
        Redraw(h, s);
        return 0;
    case WM_SIZE:
        GetClientRect(h, &s.client);
        Layout(h, s);
        Redraw(h, s);
        return 0;
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills it; this avoids a flash of empty
        // background between the two.
        return 1;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        s.textHeight = ctrl::MetricsOf(s.font).height;
        // The header gets the font before Layout asks it for its height, so the new height is the
        // one used.
        if (s.header) SendMessage(s.header, WM_SETFONT, wParam, lParam);
        Layout(h, s);
        if (LOWORD(lParam)) Redraw(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        s.focused = true;
        // The focus decides the selection's colour, whether it shows at all and the focus
        // rectangle, so the items need repainting.
        Redraw(h, s);
        NotifySimple(h, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Redraw(h, s);
        NotifySimple(h, NM_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKey(h, s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(h, s, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam,
                     msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        if (s.click.active)
        {
            // The click is copied and cleared before the capture goes, because ReleaseCapture
            // sends WM_CAPTURECHANGED, which cancels a pending click. The notification comes last
            // as the parent may destroy the list.
            const PendingClick click = s.click;
            s.click.active = false;
            if (GetCapture() == h) ReleaseCapture();
            NotifyActivate(h, NM_CLICK, click);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // The new owner of the capture arrives in lParam. When another window takes it the release
        // will not come here, so the click is dropped.
        if (reinterpret_cast<HWND>(lParam) != h) s.click.active = false;
        return 0;
    case WM_RBUTTONDOWN:
        OnRightDown(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        return 0;
    case WM_RBUTTONUP:
        if (s.rclick.active)
        {
            const PendingClick click = s.rclick;
            s.rclick.active = false;
            NotifyActivate(h, NM_RCLICK, click);
        }
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(h, s, msg == WM_VSCROLL, wParam);
        return 0;
    case WM_MOUSEWHEEL:
    {
        // One notch is 120, positive when turned away from the user: -240 in report mode is two
        // notches down, 6 rows further.
        const int notches = static_cast<short>(HIWORD(wParam)) / 120;
        const int rows = IsReport(s) ? 3 : 1;
        ScrollTo(h, s, s.top - notches * rows, s.xOffset);
        return 0;
    }
    case WM_NOTIFY:
    {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && s.header && hdr->hwndFrom == s.header)
            return OnHeaderNotify(h, s, wParam, lParam);
        return 0;
    }
    case WM_DRAWITEM:
    {
        // Owner-drawn headings are the parent's to draw.
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HWND parent = Parent(h);
        if (dis && dis->CtlType == ODT_HEADER && parent)
            return SendMessage(parent, WM_DRAWITEM, wParam, lParam);
        return FALSE;
    }
    case LVM_GETITEMCOUNT:
        return Count(s);
    case LVM_INSERTITEM:
    {
        const auto* lvi = reinterpret_cast<const LVITEM*>(lParam);
        // An item is inserted by its label only; the texts of its sub-items are set afterwards.
        if (!lvi || lvi->iSubItem != 0) return -1;
        return InsertItem(h, s, *lvi);
    }
    case LVM_DELETEITEM:
        return DeleteItem(h, s, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        s.items.clear();
        s.mark = -1;
        s.top = 0;
        SyncScroll(h, s);
        Redraw(h, s);
        return TRUE;
    case LVM_GETITEM:
    {
        auto* lvi = reinterpret_cast<LVITEM*>(lParam);
        return lvi ? GetItem(s, *lvi) : FALSE;
    }
    case LVM_SETITEM:
    {
        const auto* lvi = reinterpret_cast<const LVITEM*>(lParam);
        return lvi ? SetItem(h, s, *lvi) : FALSE;
    }
    case LVM_GETITEMTEXT:
    {
        auto* lvi = reinterpret_cast<LVITEM*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!lvi || !Valid(s, i)) return 0;
        return CopyText(TextOf(At(s, i), lvi->iSubItem), lvi->pszText, lvi->cchTextMax);
    }
    case LVM_SETITEMTEXT:
    {
        const auto* lvi = reinterpret_cast<const LVITEM*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!lvi || !Valid(s, i)) return FALSE;
        SetTextOf(At(s, i), lvi->iSubItem, lvi->pszText);
        // A new text moves no other item, so a row above the view needs no repaint; RedrawFrom
        // leaves out those below it.
        if (RowOf(h, s, i) >= s.top) RedrawFrom(h, s, i);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
    {
        const int i = static_cast<int>(wParam);
        return Valid(s, i) ? (At(s, i).state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_SETITEMSTATE:
    {
        const auto* lvi = reinterpret_cast<const LVITEM*>(lParam);
        const int i = static_cast<int>(wParam);
        // The index -1 means every item and is accepted even for an empty list.
        if (!lvi || (i != -1 && !Valid(s, i))) return FALSE;
        SetState(h, s, i, lvi->state, lvi->stateMask);
        return TRUE;
    }
    case LVM_GETNEXTITEM:
        return NextItem(h, s, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s.items.begin(), s.items.end(),
                             [](const LvItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK:
        return s.mark;
    case LVM_SETSELECTIONMARK:
    {
        const int old = s.mark;
        // An index outside the list clears the mark. The old mark is returned either way.
        s.mark = Valid(s, static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
        return old;
    }
    case LVM_SORTITEMS:
        return SortItems(h, s, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_HITTEST:
    {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        info->iItem = HitTest(h, s, info->pt, info->flags, info->iSubItem);
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        if (!Valid(s, static_cast<int>(wParam))) return FALSE;
        EnsureVisible(h, s, static_cast<int>(wParam));
        return TRUE;
    case LVM_GETITEMRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        // The caller puts the wanted part code into the rectangle's left member, which is read
        // before the result overwrites the rectangle.
        if (!rc || !Valid(s, i)) return FALSE;
        *rc = PartRect(h, s, i, rc->left);
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        // In icon mode top counts rows of cells, not items, so it cannot be given out as an item
        // index.
        return IsReport(s) ? s.top : 0;
    case LVM_GETCOUNTPERPAGE:
        return IsReport(s) ? PageRows(h, s) : Count(s);
    case LVM_ARRANGE:
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        Layout(h, s);
        Redraw(h, s);
        return TRUE;
    case LVM_INSERTCOLUMN:
    {
        const auto* lvc = reinterpret_cast<const LVCOLUMN*>(lParam);
        return lvc ? InsertColumn(h, s, static_cast<int>(wParam), *lvc) : -1;
    }
    case LVM_DELETECOLUMN:
    {
        const int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(s.columns.size())) return FALSE;
        // The items keep their texts: columns refer to them by sub-item number, so the remaining
        // ones go on showing the same texts.
        s.columns.erase(s.columns.begin() + c);
        if (s.header) SendMessage(s.header, HDM_DELETEITEM, wParam, 0);
        Layout(h, s);
        Redraw(h, s);
        return TRUE;
    }
    case LVM_GETCOLUMN:
    {
        auto* lvc = reinterpret_cast<LVCOLUMN*>(lParam);
        return lvc ? GetColumn(s, static_cast<int>(wParam), *lvc) : FALSE;
    }
    case LVM_SETCOLUMN:
    {
        const auto* lvc = reinterpret_cast<const LVCOLUMN*>(lParam);
        return lvc ? SetColumn(h, s, static_cast<int>(wParam), *lvc) : FALSE;
    }
    case LVM_GETCOLUMNWIDTH:
    {
        const int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(s.columns.size())) return 0;
        return s.columns[static_cast<size_t>(c)].width;
    }
    case LVM_SETCOLUMNWIDTH:
    {
        // Only the low word counts and is read as signed, so widths run from 0 to 32767 and
        // negative ones are refused.
        const int width = static_cast<short>(LOWORD(lParam));
        if (width < 0) return FALSE;
        LVCOLUMN lvc{};
        lvc.mask = LVCF_WIDTH;
        lvc.cx = width;
        return SetColumn(h, s, static_cast<int>(wParam), lvc);
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(s.header);
    case LVM_GETIMAGELIST:
        switch (wParam)
        {
        case LVSIL_NORMAL:
            return reinterpret_cast<LRESULT>(s.normal);
        case LVSIL_SMALL:
            return reinterpret_cast<LRESULT>(s.small);
        case LVSIL_STATE:
            return reinterpret_cast<LRESULT>(s.stateList);
        default:
            return 0;
        }
    case LVM_SETIMAGELIST:
    {
        HIMAGELIST* slot = wParam == LVSIL_NORMAL  ? &s.normal
                           : wParam == LVSIL_SMALL ? &s.small
                           : wParam == LVSIL_STATE ? &s.stateList
                                                   : nullptr;
        if (!slot) return 0;
        // The old handle goes back to the caller, who decides what becomes of it. Layout follows
        // since row height and cell size depend on the images.
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        Layout(h, s);
        Redraw(h, s);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETICONSPACING:
    {
        // Taken before the change, and with the defaults worked out, so the caller gets real pixel
        // sizes even if no spacing was ever set.
        const SIZE old = Spacing(s);
        const int cx = static_cast<short>(LOWORD(lParam));
        const int cy = static_cast<short>(HIWORD(lParam));
        // Zero or a negative number returns that side to its default; passing -1 for both resets
        // the spacing.
        s.spacingX = cx > 0 ? cx : 0;
        s.spacingY = cy > 0 ? cy : 0;
        Layout(h, s);
        Redraw(h, s);
        return MAKELONG(old.cx, old.cy);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    {
        const DWORD old = s.exStyle;
        // The mask names the bits to change, and 0 means all of them: with the mask
        // LVS_EX_FULLROWSELECT and the value 0, just that bit is cleared.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFU;
        s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        Redraw(h, s);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return s.exStyle;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<ListViewState>(
        h, msg, wParam, lParam,
        [](HWND, const CREATESTRUCT* cs)
        {
            auto* s = new ListViewState;
            // The style is taken from the creation data because WM_CREATE already lays the list
            // out by it, before any WM_STYLECHANGED.
            s->style = static_cast<DWORD>(cs->style);
            return s;
        },
        Handle);
}

// Linking the list view registers its class and the header's, so that
// windows made by class name find them.
const bool g_registered = (AfxRegisterListViewClass(), true);

} // namespace

void AfxRegisterListViewClass()
{
    // The list creates a header child in WM_CREATE, so the header's class has to exist as well.
    // This function runs at start-up and again from each Create, so repeated calls are normal.
    AfxRegisterHeaderClass();
    ctrl::RegisterStatefulClass(WC_LISTVIEW, &ListViewProc);
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxRegisterListViewClass();
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace
{

// The structure uses one text pointer for reading and writing, hence the cast; inserting and
// setting items only copy from it.
LVITEM MakeItem(UINT nMask, int nItem, int nSubItem, LPCTSTR lpszItem, int nImage, UINT nState,
                UINT nStateMask, LPARAM lParam)
{
    LVITEM lvi{};
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.state = nState;
    lvi.stateMask = nStateMask;
    lvi.lParam = lParam;
    return lvi;
}

} // namespace

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage,
                        UINT nState, UINT nStateMask, LPARAM lParam)
{
    const LVITEM lvi =
        MakeItem(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&lvi);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The mask decides which arguments count, so the shorter forms pass zeros for the rest. Note that
// the image comes after the two state arguments here.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam)
{
    const LVITEM lvi = MakeItem(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&lvi);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Grows the buffer until the text fits.
    for (int size = 256;; size *= 4)
    {
        CString text;
        LVITEM lvi{};
        lvi.iSubItem = nSubItem;
        lvi.cchTextMax = size;
        lvi.pszText = text.GetBuffer(size);
        const int n = Int(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&lvi));
        text.ReleaseBuffer(n);
        // A result of size - 1 may be a cut text, so it is read again with four times the room:
        // 255 characters fill the first buffer of 256 and come from the second, of 1024. An
        // invalid item copies nothing and gives an empty string.
        if (n < size - 1) return text;
    }
}

// Returns the number of characters copied without the closing zero, at most nLen - 1; a longer
// text is cut without any sign of it.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM lvi{};
    lvi.iSubItem = nSubItem;
    lvi.cchTextMax = nLen;
    lvi.pszText = lpszText;
    return Int(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&lvi));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM lvi{};
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPSTR>(lpszText);
    return Int(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&lvi));
}

// The result is 0 for an item that does not exist, the same as for an item whose value is 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEM lvi{};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = nItem;
    GetItem(&lvi);
    return static_cast<DWORD_PTR>(lvi.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

// Bits in nMask that are missing from nState are cleared, so passing 0 with LVIS_SELECTED
// deselects.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM lvi{};
    lvi.state = nState;
    lvi.stateMask = nMask;
    return SetItemState(nItem, &lvi);
}

// A position is the item index plus one, so that item 0 differs from null: a first selected item 0
// gives position 1, and no selection gives -1 + 1, which is null.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}

// Returns the item pos stands for and moves pos to the next selected one: position 1 returns item
// 0, and with item 3 selected next pos becomes 4. The position must not be null. As it is only an
// index, deleting or inserting items during the loop shifts what it refers to.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int item = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return item;
}

// A width or sub-item of -1 means not given; the column then starts with width 0 or shows the
// sub-item numbered like its index.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth,
                            int nSubItem)
{
    LVCOLUMN lvc{};
    lvc.mask = LVCF_TEXT | LVCF_FMT;
    lvc.pszText = const_cast<LPSTR>(lpszColumnHeading);
    lvc.fmt = nFormat;
    if (nWidth != -1)
    {
        lvc.mask |= LVCF_WIDTH;
        lvc.cx = nWidth;
    }
    if (nSubItem != -1)
    {
        lvc.mask |= LVCF_SUBITEM;
        lvc.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &lvc);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header) return nullptr;
    // The object bound to the header when there is one; else a view of the
    // window that is not bound to it, so that a caller may still bind its
    // own object (SubclassWindow).
    if (auto* bound = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return bound;
    // The same member object is returned on later calls, so the pointer lasts only as long as this
    // CListCtrl.
    m_headerView.m_hWnd = header;
    return &m_headerView;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    const int item = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return item;
}

// Hands the part code over in the left member, so the rectangle's old content is lost even when
// the call fails.
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect) return FALSE;
    lpRect->left = static_cast<LONG>(nCode);
    return Int(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect));
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    if (nImageList < 0 || nImageList > 2) return nullptr;
    HIMAGELIST current = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, nImageList));
    CImageList* known = m_pImageLists[nImageList];
    // The remembered object is returned only while its handle is the one the control uses; a list
    // set by a direct message gives null.
    return known && known->GetSafeHandle() == current && current ? known : nullptr;
}

// Keeps the pointer without taking ownership, so the image list must outlive its use here. The old
// object is looked up before the message, since GetImageList compares it with the handle the
// control holds at that time.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType < 0 || nImageListType > 2) return nullptr;
    CImageList* old = GetImageList(nImageListType);
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
    m_pImageLists[nImageListType] = pImageList;
    return old;
}

// Returns the spacing in force before the call, unpacked from the two words of the message result.
CSize CListCtrl::SetIconSpacing(int cx, int cy)
{
    const DWORD old = static_cast<DWORD>(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
    return CSize(LOWORD(old), HIWORD(old));
}
