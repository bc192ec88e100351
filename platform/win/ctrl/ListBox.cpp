// The list box: items, selection, owner drawing, keys, mouse and painting.
#include "platform/win/ctrl/ListBox.h"

#include "platform/base/CodePage.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ComboInternal.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ReflectItems.h"
#include "platform/base/TextOrder.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/ScrollBar.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Implements the list box window class and the CListBox wrapper that talks to it by messages. Each
// window owns a ListState: ListBoxProc hands it to Handle, which offers mouse messages of an open
// combo list to DroppedMouse first, passes the rest to HandleMessage and then brings both scroll
// bars in line with the state. The message cases change the state through small helpers and
// invalidate the window; Paint later draws from that state. Keys and clicks in a plain list report
// to the parent through Notify, while LB_ messages change the selection silently. A combo box's
// list runs the same code, but notifies its combo box and sends owner-draw messages to the combo
// box's parent.
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace
{

constexpr const char* kClassName = "ListBox";
// A pause longer than this between two characters starts a new search prefix in OnChar.
constexpr DWORD kTypeAheadMs = 1000;

// One row. With strings, text is the content and data a free value for the caller; without
// strings, data is the item itself and text stays empty.
struct Item
{
    CString text;
    ULONG_PTR data = 0;
    // Counts only with LBS_OWNERDRAWVARIABLE; other lists use ListState::itemHeight for every row.
    int height = 0;
    // What is painted and what LB_GETSEL answers, for every selection style. In a single-selection
    // list it is set on the cursel item alone, so the two must change together.
    bool selected = false;
};

// All that one window remembers between messages. In caret, anchor and cursel, -1 stands for no
// item; top is 0 in an empty list.
struct ListState
{
    std::vector<Item> items;
    // The first row drawn. Vertical scrolling goes by whole items, so every y position is counted
    // from the upper edge of this one.
    int top = 0;
    // The row with the focus rectangle, from which the keys move on.
    int caret = -1;
    // The fixed end of a Shift selection; the caret is the moving end.
    int anchor = -1;
    // The selected item of a single-selection list. Lists with multiple selection keep their
    // selection in the items' flags instead.
    int cursel = -1;
    // Row height in pixels; MakeState replaces this start value with one taken from the font.
    int itemHeight = 16;
    // Width in pixels that the rows can be scrolled over; 0 makes them as wide as the client area.
    int extent = 0;
    bool focused = false;
    // As given by WM_SETFONT, null for the default GUI font. The list never deletes it.
    HFONT font = nullptr;
    // The prefix typed so far, in UTF-8, and below it the tick count of its last character.
    std::string typed;
    ULONGLONG typedAt = 0;
    // Made with WS_VSCROLL: the window bar follows the items (the style
    // bit itself goes while the bar is hidden). What the bar was last set
    // to, so that it is set only on a change.
    bool vscroll = false;
    // Starts zeroed, so the first comparison in SyncScrollBar finds a different mask and sets the
    // bar.
    SCROLLINFO bar{};
    // Made with WS_HSCROLL: the window bar shows the horizontal extent and
    // scrolls the items by left pixels.
    bool hscroll = false;
    int left = 0;
    SCROLLINFO hbar{};
    // The combo box this list belongs to ("ComboLBox"), else null.
    HWND combo = nullptr;
    // A dropped list's own scroll bar is being pressed: the bar holds the
    // mouse for that time and gives it back.
    bool barTracking = false;
};

// Where the owner-draw messages and colours go, and in whose name: the
// parent, or for a combo box's list the combo box's parent.
HWND OwnerOf(HWND h, const ListState& s)
{
    return GetParent(s.combo ? s.combo : h);
}

// Owner-draw records of a combo box's list name the combo box as the control: type, id and window
// all come from it, through this function, CtlIdOf and ItemWindow.
UINT CtlTypeOf(const ListState& s)
{
    return s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
}

HWND ItemWindow(HWND h, const ListState& s)
{
    return s.combo ? s.combo : h;
}

UINT CtlIdOf(HWND h, const ListState& s)
{
    return static_cast<UINT>(GetDlgCtrlID(ItemWindow(h, s)));
}

// A dropped combo list: a popup shown while its combo box is open.
bool Dropped(HWND h, const ListState& s)
{
    // A combo list without WS_POPUP is no dropped list; its mouse messages take the plain path
    // through OnButtonDown.
    return s.combo && (GetWindowLong(h, GWL_STYLE) & WS_POPUP) && IsWindowVisible(h);
}

// Read from the window each time, so a style changed after creation takes effect with the next
// message.
DWORD StyleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

bool OwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// A list that draws itself always has strings; an owner-drawn one only with LBS_HASSTRINGS. Where
// this is false, the lParam of the add, insert and find messages is a plain value and must not be
// read as text.
bool HasStrings(DWORD style)
{
    return !OwnerDraw(style) || (style & LBS_HASSTRINGS);
}

bool MultiSel(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int Count(const ListState& s)
{
    return static_cast<int>(s.items.size());
}

// Has to hold before an index is cast to size_t: -1, the mark for no item, would become a huge
// number.
bool Valid(const ListState& s, int i)
{
    return i >= 0 && i < Count(s);
}

// An invalid index gets the common height. LB_GETITEMRECT relies on that when it answers for row 0
// of an empty list.
int HeightOf(HWND h, const ListState& s, int i)
{
    if ((StyleOf(h) & LBS_OWNERDRAWVARIABLE) && Valid(s, i))
        return s.items[static_cast<size_t>(i)].height;
    return s.itemHeight;
}

int ClientHeight(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return rc.bottom - rc.top;
}

// Sends a notification code as WM_COMMAND and waits for the answer. The receiver may change the
// list or even destroy the window meanwhile, so callers make this their last use of the state.
void Notify(HWND h, const ListState& s, int code)
{
    // The combo box hears every code, whether or not the list has LBS_NOTIFY.
    if (s.combo)
    {
        SendMessage(s.combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code),
                    reinterpret_cast<LPARAM>(h));
        return;
    }
    // The focus codes go out even without LBS_NOTIFY; the others need the style.
    if (code != LBN_SETFOCUS && code != LBN_KILLFOCUS && !(StyleOf(h) & LBS_NOTIFY)) return;
    HWND parent = GetParent(h);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code),
                    reinterpret_cast<LPARAM>(h));
}

HFONT FontOf(const ListState& s)
{
    return s.font ? s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Row height for a font, measured in a memory DC so that no window is needed. The two extra pixels
// leave one above and one below the centred text: a font 13 high gives rows of 15.
int TextHeight(HFONT font)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The font must leave the DC before the DC goes; while selected it could not be deleted by its
    // owner.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return tm.tmHeight + 2;
}

// Asks the owner for a row height. The record goes out filled with the common height, so an owner
// that leaves the field alone gets that. WM_CREATE passes s.itemHeight itself as height, which
// works because it is read before the send and written after it.
void Measure(HWND h, ListState& s, int index, ULONG_PTR data, int& height)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = CtlTypeOf(s);
    mis.CtlID = CtlIdOf(h, s);
    mis.itemID = static_cast<UINT>(index);
    mis.itemHeight = static_cast<UINT>(s.itemHeight);
    mis.itemData = data;
    SendMessage(OwnerOf(h, s), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    height = static_cast<int>(mis.itemHeight);
}

// Tells the owner of an owner-drawn list that an item goes away, so that it can free what data
// refers to. Must run while the item is still in the vector, because its data is read from there.
void SendDeleteItem(HWND h, const ListState& s, int index)
{
    if (!OwnerDraw(StyleOf(h))) return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = CtlTypeOf(s);
    dis.CtlID = CtlIdOf(h, s);
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = ItemWindow(h, s);
    dis.itemData = s.items[static_cast<size_t>(index)].data;
    SendMessage(OwnerOf(h, s), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Order of two items for LBS_SORT.
int CompareItems(HWND h, const ListState& s, const Item& a, int aIndex, const Item& b, int bIndex)
{
    if (HasStrings(StyleOf(h))) return AfxCompareText(a.text.GetString(), b.text.GetString(), true);
    // Without strings only the owner knows the order: a negative answer puts a before b, zero
    // makes them equal.
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = CtlTypeOf(s);
    cis.CtlID = CtlIdOf(h, s);
    cis.hwndItem = ItemWindow(h, s);
    // An item that is not in the list yet comes with index -1, which the owner sees as 0xFFFFFFFF.
    cis.itemID1 = static_cast<UINT>(aIndex);
    cis.itemData1 = a.data;
    cis.itemID2 = static_cast<UINT>(bIndex);
    cis.itemData2 = b.data;
    return static_cast<int>(
        SendMessage(OwnerOf(h, s), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

// Counts the rows from top that show at all, a cut-off last one included. With a client height of
// 100 and rows of 16 this gives 7, where WhollyVisibleFrom gives 6.
int VisibleFrom(HWND h, const ListState& s, int top)
{
    int y = 0;
    int n = 0;
    const int cy = ClientHeight(h);
    for (int i = top; i < Count(s) && y < cy; ++i, ++n)
        y += HeightOf(h, s, i);
    // Never zero, even for an empty list, so page steps built on it always move.
    return std::max(1, n);
}

// The items wholly inside the client area from top; at least one.
int WhollyVisibleFrom(HWND h, const ListState& s, int top)
{
    int y = 0;
    int n = 0;
    const int cy = ClientHeight(h);
    for (int i = top; i < Count(s); ++i, ++n)
    {
        y += HeightOf(h, s, i);
        if (y > cy) break;
    }
    return std::max(1, n);
}

// The bar shows the items as its range, the wholly visible ones as its
// page and the top index as its position; it hides when all items fit,
// unless LBS_DISABLENOSCROLL keeps it shown and disabled.
void SyncScrollBar(HWND h, ListState& s, DWORD style)
{
    if (!s.vscroll) return;
    // Range and page together limit the thumb: 10 items with 4 visible give a maximum of 9 and a
    // page of 4, so the last position is 9 - 4 + 1 = 6, which puts the last item at the bottom.
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, Count(s) - 1),
                  static_cast<UINT>(WhollyVisibleFrom(h, s, s.top)),
                  s.top,
                  0};
    if (style & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    if (Count(s) == 0) si.nPage = 1;
    if (si.fMask == s.bar.fMask && si.nMax == s.bar.nMax && si.nPage == s.bar.nPage &&
        si.nPos == s.bar.nPos)
        return;
    // Noted first: showing or hiding the bar sends this window messages
    // that come back here.
    s.bar = si;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// With WS_HSCROLL the bar shows the horizontal extent as its range, the
// client width as its page and the scrolled pixels as its position; it
// hides while the extent fits, unless LBS_DISABLENOSCROLL keeps it.
void SyncHorzBar(HWND h, ListState& s, DWORD style)
{
    if (!s.hscroll) return;
    RECT rc;
    GetClientRect(h, &rc);
    // The same sum in pixels: an extent of 300 in a client 200 wide gives the range 0 to 299 and a
    // page of 200, so left can reach 100.
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, s.extent - 1),
                  static_cast<UINT>(std::max<LONG>(1, rc.right)),
                  s.left,
                  0};
    if (style & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    if (si.fMask == s.hbar.fMask && si.nMax == s.hbar.nMax && si.nPage == s.hbar.nPage &&
        si.nPos == s.hbar.nPos)
        return;
    // Stored before the call for the same reason as in SyncScrollBar: a bar that appears or hides
    // sends messages back into this code.
    s.hbar = si;
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

// The top index a scroll request asks for.
int ScrolledTop(HWND h, const ListState& s, WPARAM wParam)
{
    // The drag position is fetched from the bar because wParam carries only 16 bits of it.
    // WM_VSCROLL clamps the resulting top index.
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_VERT, &si);
    return ScrollRequestTarget(LOWORD(wParam), s.top, 1, WhollyVisibleFrom(h, s, s.top), si.nTrackPos, 0,
                               Count(s));
}

// Scrolls as little as possible. An item above the top becomes the top; for one below, the top
// moves down row by row, since heights may differ. With a client of 64, rows of 16 and top 0, item
// 5 ends with top 2: rows 2 to 5 fill exactly 64.
void EnsureVisible(HWND h, ListState& s, int index)
{
    if (!Valid(s, index)) return;
    if (index < s.top)
        s.top = index;
    else
    {
        // Move the top down until the item's bottom is inside.
        while (s.top < index)
        {
            int y = 0;
            for (int i = s.top; i <= index; ++i)
                y += HeightOf(h, s, i);
            // An item taller than the client area never fits; the loop then ends with that item as
            // the top.
            if (y <= ClientHeight(h)) break;
            ++s.top;
        }
    }
}

// Only marks the window as stale; the painting comes with the next WM_PAINT, so several changes in
// a row cost one paint.
void Redraw(HWND h)
{
    InvalidateRect(h, nullptr, TRUE);
}

// Adds an item and returns its index, or LB_ERR. The caller passes the same lParam as text and as
// data, and the style decides which one is kept, so an item with strings starts with data 0.
int Insert(HWND h, ListState& s, int index, const char* text, ULONG_PTR data, bool sorted)
{
    const DWORD style = StyleOf(h);
    Item item;
    if (HasStrings(style))
        item.text = text ? text : "";
    else
        item.data = data;
    if (sorted && (style & LBS_SORT))
    {
        // The new item goes before the first greater one, so equal items stay in order of arrival:
        // "b" added to a, b, c gets index 2. If no item is greater it goes to the end.
        index = Count(s);
        for (int i = 0; i < Count(s); ++i)
            if (CompareItems(h, s, item, -1, s.items[static_cast<size_t>(i)], i) < 0)
            {
                index = i;
                break;
            }
    }
    else if (index < 0 || index > Count(s))
    {
        // A negative index appends, which is how LB_ADDSTRING adds to an unsorted list; one past
        // the end is refused. An index equal to the count also appends.
        if (index > Count(s)) return LB_ERR;
        index = Count(s);
    }
    // The owner is asked before the insertion, so the list does not hold the item yet while
    // WM_MEASUREITEM is handled.
    if (style & LBS_OWNERDRAWVARIABLE) Measure(h, s, index, item.data, item.height);
    s.items.insert(s.items.begin() + index, item);
    // Indexes at or behind the new row move up to stay on their item: a selection at 2 becomes 3
    // when something is inserted at 2.
    if (s.cursel >= index) ++s.cursel;
    if (s.caret >= index && MultiSel(style)) ++s.caret;
    if (s.anchor >= index) ++s.anchor;
    Redraw(h);
    return index;
}

// Removes one item and returns how many are left, or LB_ERR for a bad index.
int Delete(HWND h, ListState& s, int index)
{
    if (!Valid(s, index)) return LB_ERR;
    SendDeleteItem(h, s, index);
    s.items.erase(s.items.begin() + index);
    // Keeps an index on its item after the removal. With item 3 deleted, 3 becomes -1, 5 becomes 4
    // and 2 stays.
    auto shift = [&](int& v)
    {
        if (v == index)
            v = -1;
        else if (v > index)
            --v;
    };
    shift(s.cursel);
    shift(s.anchor);
    // The caret is only pulled back onto the last item; in an emptied list this gives -1.
    if (s.caret >= Count(s)) s.caret = Count(s) - 1;
    if (s.top >= Count(s)) s.top = std::max(0, Count(s) - 1);
    Redraw(h);
    return Count(s);
}

// Empties the list, telling the owner about each item before any is removed. Row height, font and
// horizontal extent stay as they were.
void Reset(HWND h, ListState& s)
{
    for (int i = 0; i < Count(s); ++i)
        SendDeleteItem(h, s, i);
    s.items.clear();
    s.top = 0;
    s.caret = s.anchor = s.cursel = -1;
    Redraw(h);
}

// The item whose text matches, searching after nStart and wrapping.
int Find(HWND h, const ListState& s, int start, LPARAM lParam, bool exact)
{
    const int n = Count(s);
    if (!n) return LB_ERR;
    const bool strings = HasStrings(StyleOf(h));
    const char* text = reinterpret_cast<const char*>(lParam);
    if (strings && !text) return LB_ERR;
    // -1 starts with the first item, and so does any index out of range. OnChar uses this when
    // there is no caret and it passes -2.
    if (start < -1 || start >= n) start = -1;
    // Running k from 1 to n tests every item once and the start item last: with 4 items and start
    // 2 the order is 3, 0, 1, 2.
    for (int k = 1; k <= n; ++k)
    {
        const int i = (start + k) % n;
        const Item& item = s.items[static_cast<size_t>(i)];
        // Values are compared for equality whatever exact says; only text knows a prefix search.
        const bool match = !strings ? item.data == static_cast<ULONG_PTR>(lParam)
                           : exact  ? AfxCompareText(item.text.GetString(), text, true) == 0
                                    : AfxTextStartsWith(item.text.GetString(), text, true);
        if (match) return i;
    }
    return LB_ERR;
}

void SetSelected(ListState& s, int i, bool on)
{
    if (Valid(s, i)) s.items[static_cast<size_t>(i)].selected = on;
}

// Takes its ends in either order, both included, and clips them to the list. Items outside the
// range keep their flags.
void SelectRange(ListState& s, int from, int to, bool on)
{
    if (from > to) std::swap(from, to);
    for (int i = std::max(0, from); i <= to && i < Count(s); ++i)
        SetSelected(s, i, on);
}

// Clears the flags only; in a single-selection list the caller has to set cursel as well.
void ClearSelection(ListState& s)
{
    for (Item& item : s.items)
        item.selected = false;
}

// Compares the state with a copy that Selection took before a change, so that UserMove can report
// whether anything really changed.
bool SameSelection(const ListState& a, const std::vector<bool>& before, int cursel)
{
    if (a.cursel != cursel) return false;
    for (size_t i = 0; i < a.items.size() && i < before.size(); ++i)
        if (a.items[i].selected != before[i]) return false;
    return true;
}

std::vector<bool> Selection(const ListState& s)
{
    std::vector<bool> v;
    for (const Item& item : s.items)
        v.push_back(item.selected);
    return v;
}

// Moves the caret as the user does; the selection follows unless the list
// is LBS_MULTIPLESEL. Returns whether the selection changed.
bool UserMove(HWND h, ListState& s, int index, bool shift, bool ctrl)
{
    if (!Count(s)) return false;
    // Keys may aim past the ends: Page Down from item 8 of 10 can ask for 14 and gets 9.
    index = std::clamp(index, 0, Count(s) - 1);
    const DWORD style = StyleOf(h);
    const std::vector<bool> before = Selection(s);
    const int cursel = s.cursel;
    s.caret = index;
    // Shift selects from the anchor to the new item and leaves the anchor, so the range can grow
    // and shrink: from anchor 2 a move to 5 selects 2 to 5, a further move to 4 leaves 2 to 4.
    // Ctrl alone moves just the caret. A plain move selects one item and puts the anchor there.
    if (style & LBS_EXTENDEDSEL)
    {
        if (shift)
        {
            if (s.anchor < 0) s.anchor = index;
            ClearSelection(s);
            SelectRange(s, s.anchor, index, true);
        }
        else if (!ctrl)
        {
            ClearSelection(s);
            SetSelected(s, index, true);
            s.anchor = index;
        }
    }
    else if (!(style & LBS_MULTIPLESEL))
    {
        // Single selection: cursel and the item's flag are set together. An LBS_MULTIPLESEL list
        // takes neither branch, so only its caret moves and the result is false.
        s.cursel = index;
        ClearSelection(s);
        SetSelected(s, index, true);
        s.anchor = index;
    }
    EnsureVisible(h, s, index);
    Redraw(h);
    return !SameSelection(s, before, cursel);
}

// Finds the row at a client y. With rows of 16 and top 3, y 20 is item 4. Above the client it
// answers the top item and below the last row the last item, both marked as outside. An empty list
// gives 0, which is no valid item, so callers that use the index must check the count.
int ItemAt(HWND h, const ListState& s, int y, bool* pOutside)
{
    int top = 0;
    for (int i = s.top; i < Count(s); ++i)
    {
        const int bottom = top + HeightOf(h, s, i);
        if (y < bottom)
        {
            if (pOutside) *pOutside = y < 0;
            return y < 0 ? s.top : i;
        }
        top = bottom;
    }
    if (pOutside) *pOutside = true;
    return std::max(0, Count(s) - 1);
}

// The row's rectangle in client coordinates, also for rows out of view: with top 5 and rows of 16,
// item 3 lies from -32 to -16. A row is as wide as the client or the extent, whichever is greater,
// and shifts with the horizontal scroll: client 200, extent 300 and left 50 give -50 to 250.
RECT ItemRect(HWND h, const ListState& s, int index)
{
    RECT client;
    GetClientRect(h, &client);
    int y = 0;
    if (index >= s.top)
        for (int i = s.top; i < index; ++i)
            y += HeightOf(h, s, i);
    else
        for (int i = index; i < s.top; ++i)
            y -= HeightOf(h, s, i);
    return RECT{-s.left, y, std::max<LONG>(client.right, s.extent) - s.left,
                y + HeightOf(h, s, index)};
}

void Paint(HWND h, ListState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    const DWORD style = StyleOf(h);
    HWND parent = OwnerOf(h, s);
    // The owner may set the colours in the DC and return a background brush. The brush stays its
    // property and is not deleted here.
    auto brush = reinterpret_cast<HBRUSH>(parent ? SendMessage(parent, WM_CTLCOLORLISTBOX,
                                                               reinterpret_cast<WPARAM>(hdc),
                                                               reinterpret_cast<LPARAM>(h))
                                                 : 0);
    // With no parent or no brush from it, the system's window colours are used.
    if (!brush)
    {
        brush = GetSysColorBrush(COLOR_WINDOW);
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    }
    RECT client;
    GetClientRect(h, &client);
    // The whole client is filled here because WM_ERASEBKGND draws nothing.
    FillRect(hdc, &client, brush);
    HGDIOBJ oldFont = SelectObject(hdc, FontOf(s));
    // Remembered because a selected row changes the DC's text colour; the rows after it need this
    // one back.
    const COLORREF text = GetTextColor(hdc);
    const bool enabled = IsWindowEnabled(h);
    for (int i = s.top; i < Count(s); ++i)
    {
        RECT rc = ItemRect(h, s, i);
        if (rc.top >= client.bottom) break;
        const Item& item = s.items[static_cast<size_t>(i)];
        const bool focusItem = s.focused && i == s.caret;
        // The owner draws the complete row, selection and focus included, as told by itemState.
        // The list adds nothing to it.
        if (OwnerDraw(style))
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = CtlTypeOf(s);
            dis.CtlID = CtlIdOf(h, s);
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (item.selected ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0) |
                            (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = ItemWindow(h, s);
            dis.hDC = hdc;
            dis.rcItem = rc;
            dis.itemData = item.data;
            SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (item.selected)
        {
            FillRect(hdc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
            SetTextColor(hdc, enabled ? text : GetSysColor(COLOR_GRAYTEXT));
        // Keeps the text from painting its own background over the highlight or the owner's brush.
        SetBkMode(hdc, TRANSPARENT);
        RECT textRect = rc;
        textRect.left += 3;
        DrawText(hdc, item.text.GetString(), item.text.GetLength(), &textRect,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                     ((style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0));
        if (focusItem) DrawFocusRect(hdc, &rc);
    }
    // With no valid caret, as in an empty list, no row could show the focus, so an owner-drawn
    // list marks the place of the first row.
    if (s.focused && OwnerDraw(style) && !Valid(s, s.caret))
    {
        RECT rc{0, 0, client.right, s.itemHeight};
        DrawFocusRect(hdc, &rc);
    }
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

// Turns a key into a target index and leaves range and selection to UserMove, which clamps
// whatever comes out here.
void OnKey(HWND h, ListState& s, UINT vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const DWORD style = StyleOf(h);
    // Without a caret the movement starts from the selected item, if there is one.
    const int caret = s.caret < 0 ? (s.cursel >= 0 ? s.cursel : -1) : s.caret;
    // Counts a cut-off last row, and the page keys go one less: with 7 rows showing they move by
    // 6, but always by at least 1.
    const int page = VisibleFrom(h, s, s.top);
    int target = caret;
    switch (vk)
    {
    case VK_UP:
        target = caret - 1;
        break;
    case VK_DOWN:
        target = caret + 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = Count(s) - 1;
        break;
    case VK_PRIOR:
        target = caret - std::max(1, page - 1);
        break;
    case VK_NEXT:
        target = caret + std::max(1, page - 1);
        break;
    case VK_SPACE:
        // Space toggles the caret item in an LBS_MULTIPLESEL list, where moving the caret selects
        // nothing; in other lists the key does nothing.
        if ((style & LBS_MULTIPLESEL) && Valid(s, s.caret))
        {
            Item& item = s.items[static_cast<size_t>(s.caret)];
            item.selected = !item.selected;
            s.anchor = s.caret;
            Redraw(h);
            Notify(h, s, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    // With neither caret nor selection, arrows and page keys go to the first item; Home and End
    // already have a target.
    if (caret < 0 && vk != VK_HOME && vk != VK_END) target = 0;
    if (UserMove(h, s, target, shift, ctrl)) Notify(h, s, LBN_SELCHANGE);
}

// Type-ahead: collects characters into a prefix and moves to the next item that starts with it.
// Control characters are ignored, so Backspace does not shorten the prefix.
void OnChar(HWND h, ListState& s, UINT ch)
{
    if (!HasStrings(StyleOf(h)) || ch < 0x20) return;
    const ULONGLONG now = GetTickCount64();
    if (now - s.typedAt > kTypeAheadMs) s.typed.clear();
    s.typedAt = now;
    std::string add;
    // One character can take several bytes; add holds them so that the loop below steps by whole
    // characters.
    AppendUtf8(add, static_cast<char32_t>(ch));
    s.typed += add;
    // A repeated first letter steps through the items with that letter;
    // other letters extend the prefix, which the caret item may still match.
    bool repeated = true;
    for (size_t i = 0; i < s.typed.size(); i += add.size())
        repeated = repeated && s.typed.compare(i, add.size(), add) == 0;
    // Cut back to one character, so a third press of the same key still counts as a repetition.
    if (repeated) s.typed = add;
    // Find tests the item after start first. With the caret on 4, a second "b" searches from 5 on,
    // while "ba" passes 3 and so tests item 4 again before moving away from it.
    const int start = repeated ? s.caret : s.caret - 1;
    const int found = Find(h, s, start, reinterpret_cast<LPARAM>(s.typed.c_str()), false);
    if (found >= 0 && UserMove(h, s, found, false, false)) Notify(h, s, LBN_SELCHANGE);
}

// A press in a list that is not dropped. Sets focus, caret, anchor and selection, then reports
// once.
void OnButtonDown(HWND h, ListState& s, POINT pt, WPARAM keys, bool dbl)
{
    // A combo box's list leaves the focus with its combo box.
    HWND focusTarget = s.combo ? s.combo : h;
    // The focus may already be in a child of the combo box, such as its edit field, and is then
    // left there.
    if (GetFocus() != focusTarget && !IsChild(focusTarget, GetFocus())) SetFocus(focusTarget);
    if (!Count(s)) return;
    bool outside = false;
    const int index = ItemAt(h, s, pt.y, &outside);
    // A click below the last item does nothing; a y above the client counts as the top item.
    if (outside && pt.y >= 0) return;
    const DWORD style = StyleOf(h);
    bool changed = false;
    // Each click toggles its item and leaves the others alone.
    if (style & LBS_MULTIPLESEL)
    {
        s.caret = index;
        SetSelected(s, index, !s.items[static_cast<size_t>(index)].selected);
        s.anchor = index;
        Redraw(h);
        changed = true;
    }
    else if ((style & LBS_EXTENDEDSEL) && (keys & MK_CONTROL))
    {
        // Ctrl toggles one item too, and makes it the anchor for a later Shift click.
        s.caret = s.anchor = index;
        SetSelected(s, index, !s.items[static_cast<size_t>(index)].selected);
        Redraw(h);
        changed = true;
    }
    else
        changed = UserMove(h, s, index, (keys & MK_SHIFT) != 0, false);
    // The second press of a double click sends LBN_DBLCLK in place of LBN_SELCHANGE.
    if (changed && !dbl) Notify(h, s, LBN_SELCHANGE);
    if (dbl) Notify(h, s, LBN_DBLCLK);
}

// The mouse over a dropped combo list, which holds the mouse: the pointer
// highlights the item under it, a click on an item accepts it, a click
// outside the list cancels. False for other messages.
bool DroppedMouse(HWND h, ListState& s, UINT msg, LPARAM lParam)
{
    RECT client;
    GetClientRect(h, &client);
    // With the mouse captured the point may lie outside the client and be negative; these macros
    // keep the sign.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool inside = PtInRect(&client, pt) != FALSE;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Hovering moves the real selection but sends no LBN_SELCHANGE. Below the last item, the
        // last item is highlighted.
        if (inside && Count(s)) UserMove(h, s, ItemAt(h, s, pt.y, nullptr), false, false);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!inside)
        {
            // The list's scroll bar scrolls it; anywhere else closes it.
            POINT screen = pt;
            // The hit test and the non-client press both expect screen coordinates.
            ClientToScreen(h, &screen);
            const LPARAM at = MAKELPARAM(screen.x, screen.y);
            const LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, at);
            if (hit == HTVSCROLL || hit == HTHSCROLL)
            {
                // Set before the call, because the bar takes the mouse inside it and
                // WM_CAPTURECHANGED then arrives while it runs; without the flag that would close
                // the list.
                s.barTracking = true;
                DefWindowProc(h, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
            }
            else
                SendMessage(s.combo, ctrl::kComboCloseList, FALSE, 0);
        }
        else if (Count(s))
            UserMove(h, s, ItemAt(h, s, pt.y, nullptr), false, false);
        return true;
    case WM_LBUTTONUP:
        // The release of the click that opened the list lands outside it.
        if (inside)
        {
            bool past = false;
            // A release in the empty space below the items, or in an empty list, closes the list
            // without accepting.
            const int i = Count(s) ? ItemAt(h, s, pt.y, &past) : -1;
            // The selection is set before the combo box gets the close message, so it is current
            // by then.
            if (i >= 0 && !past) UserMove(h, s, i, false, false);
            SendMessage(s.combo, ctrl::kComboCloseList, i >= 0 && !past, 0);
        }
        return true;
    case WM_CAPTURECHANGED:
        // The capture going to this same window is no loss.
        if (reinterpret_cast<HWND>(lParam) == h) return true;
        if (s.barTracking)
        {
            // The press on the bar is over: the open list takes the mouse back.
            s.barTracking = false;
            // Only while the combo box still counts as open; the list may have been closed during
            // the scrolling.
            if (SendMessage(s.combo, CB_GETDROPPEDSTATE, 0, 0)) SetCapture(h);
        }
        else
            SendMessage(s.combo, ctrl::kComboCloseList, FALSE, 0);
        return true;
    default:
        return false;
    }
}

LRESULT HandleMessage(HWND h, ListState& s, UINT msg, WPARAM wParam, LPARAM lParam);

// Builds the state for a new window. The scroll styles are noted now, while the create parameters
// still show them.
ListState* MakeState(HWND, const CREATESTRUCT* cs)
{
    auto* s = new ListState;
    // No font is set yet, so this measures the default one; WM_CREATE or WM_SETFONT may replace
    // the height.
    s->itemHeight = TextHeight(FontOf(*s));
    s->vscroll = (cs->style & WS_VSCROLL) != 0;
    s->hscroll = (cs->style & WS_HSCROLL) != 0;
    return s;
}

// Entry for every message once the state exists. A mouse message used by an open combo list ends
// here; all others reach HandleMessage.
LRESULT Handle(HWND h, ListState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Dropped(h, s) && DroppedMouse(h, s, msg, lParam)) return 0;
    const LRESULT result = HandleMessage(h, s, msg, wParam, lParam);
    // The message may have destroyed the window and its state.
    if (auto* after = static_cast<ListState*>(ctrl::StateOf(h)))
    {
        SyncScrollBar(h, *after, StyleOf(h));
        SyncHorzBar(h, *after, StyleOf(h));
    }
    return result;
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<ListState>(h, msg, wParam, lParam, MakeState, Handle);
}

LRESULT HandleMessage(HWND h, ListState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const DWORD style = StyleOf(h);
    switch (msg)
    {
    case WM_VSCROLL:
    {
        // The greatest top leaves a full page: 10 items with 4 wholly visible allow 0 to 6.
        const int top = std::clamp(ScrolledTop(h, s, wParam), 0,
                                   std::max(0, Count(s) - WhollyVisibleFrom(h, s, s.top)));
        if (top != s.top)
        {
            s.top = top;
            Redraw(h);
        }
        return 0;
    }
    case WM_HSCROLL:
    {
        RECT rc;
        GetClientRect(h, &rc);
        int left = s.left;
        switch (LOWORD(wParam))
        {
        // A line step is one row height in pixels, a page step the client width.
        case SB_LINEUP:
            left -= s.itemHeight;
            break;
        case SB_LINEDOWN:
            left += s.itemHeight;
            break;
        case SB_PAGEUP:
            left -= rc.right;
            break;
        case SB_PAGEDOWN:
            left += rc.right;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
        {
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(h, SB_HORZ, &si);
            left = si.nTrackPos;
            break;
        }
        case SB_TOP:
            left = 0;
            break;
        case SB_BOTTOM:
            // Deliberately too far; the clamp below brings it back to the last position.
            left = s.extent;
            break;
        default:
            break;
        }
        // An extent of 300 in a client of 200 allows 0 to 100; an extent that fits allows only 0.
        left = std::clamp(left, 0, std::max(0, s.extent - static_cast<int>(rc.right)));
        if (left != s.left)
        {
            s.left = left;
            Redraw(h);
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A dropped combo list never takes the activation from the window
        // that holds its combo box.
        if (s.combo && (style & WS_POPUP)) return MA_NOACTIVATE;
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE:
        // With LBS_OWNERDRAWFIXED the owner is asked once for all rows, during creation, so the
        // parent must be ready to answer before Create returns. Variable heights are asked for in
        // Insert.
        if (style & LBS_OWNERDRAWFIXED) Measure(h, s, 0, 0, s.itemHeight);
        // Shrinks the window to whole rows: a client of 100 with rows of 16 becomes 96, plus the
        // frame. At least one row stays. Variable rows have no common height to round to.
        if (!(style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) && s.itemHeight > 0)
        {
            RECT wr;
            GetWindowRect(h, &wr);
            // What the window has beyond its client area, such as borders, which has to be added
            // back to the new height.
            const int extra = (wr.bottom - wr.top) - ClientHeight(h);
            const int rows = std::max(1, ClientHeight(h) / s.itemHeight);
            SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, rows * s.itemHeight + extra,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_DESTROY:
        // The owner gets WM_DELETEITEM for the remaining items here too, not just on
        // LB_RESETCONTENT.
        for (int i = 0; i < Count(s); ++i)
            SendDeleteItem(h, s, i);
        s.items.clear();
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // An owner-drawn list keeps the height its owner gave.
        if (!OwnerDraw(style)) s.itemHeight = TextHeight(FontOf(s));
        if (LOWORD(lParam)) Redraw(h);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        // In a dialog, arrows and characters come to the list; Tab and Enter stay with the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills it; erasing twice would flicker.
        return 1;
    case WM_SETFOCUS:
        s.focused = true;
        Redraw(h);
        Notify(h, s, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Redraw(h);
        Notify(h, s, LBN_KILLFOCUS);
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
    case WM_MOUSEWHEEL:
    {
        // The cast to short keeps the sign. One notch is 120 and moves three rows, a positive
        // delta towards the start: -240 gives 6 rows down.
        const int lines = -static_cast<short>(HIWORD(wParam)) / 120 * 3;
        s.top = std::clamp(s.top + lines, 0, std::max(0, Count(s) - 1));
        Redraw(h);
        return 0;
    }
    case LB_ADDSTRING:
        return Insert(h, s, -1, reinterpret_cast<const char*>(lParam),
                      static_cast<ULONG_PTR>(lParam), true);
    case LB_INSERTSTRING:
        // LB_INSERTSTRING puts the item where it is told, even in a list with LBS_SORT.
        return Insert(h, s, static_cast<int>(wParam), reinterpret_cast<const char*>(lParam),
                      static_cast<ULONG_PTR>(lParam), false);
    case LB_DELETESTRING:
        return Delete(h, s, static_cast<int>(wParam));
    case LB_RESETCONTENT:
        Reset(h, s);
        return 0;
    case LB_GETCOUNT:
        return Count(s);
    case LB_GETTEXT:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i) || !lParam) return LB_ERR;
        const Item& item = s.items[static_cast<size_t>(i)];
        if (!HasStrings(style))
        {
            // Without strings the caller's buffer receives the value itself, so it needs room for
            // a ULONG_PTR.
            std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof(item.data));
            return sizeof(item.data);
        }
        // Copies the terminator as well: the buffer must hold LB_GETTEXTLEN plus one bytes, as no
        // size comes with the message.
        std::memcpy(reinterpret_cast<char*>(lParam), item.text.GetString(),
                    static_cast<size_t>(item.text.GetLength()) + 1);
        return item.text.GetLength();
    }
    case LB_GETTEXTLEN:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i)) return LB_ERR;
        return HasStrings(style) ? s.items[static_cast<size_t>(i)].text.GetLength()
                                 : static_cast<int>(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA:
    {
        const int i = static_cast<int>(wParam);
        return Valid(s, i) ? static_cast<LRESULT>(s.items[static_cast<size_t>(i)].data) : LB_ERR;
    }
    case LB_SETITEMDATA:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i)) return LB_ERR;
        // In a list without strings this replaces the item itself; a sorted list is not put in
        // order again.
        s.items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(h, s, static_cast<int>(wParam), lParam, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING:
    {
        const int found = Find(h, s, static_cast<int>(wParam), lParam, false);
        if (found < 0) return LB_ERR;
        // With multiple selection only the index is returned and nothing is selected.
        if (MultiSel(style)) return found;
        UserMove(h, s, found, false, false);
        return found;
    }
    case LB_SETCURSEL:
    {
        if (MultiSel(style)) return LB_ERR;
        const int i = static_cast<int>(wParam);
        ClearSelection(s);
        // -1 is the usual way to clear the selection, and answers LB_ERR like any other invalid
        // index.
        if (!Valid(s, i))
        {
            s.cursel = -1;
            Redraw(h);
            return LB_ERR;
        }
        s.cursel = s.caret = s.anchor = i;
        SetSelected(s, i, true);
        EnsureVisible(h, s, i);
        Redraw(h);
        return i;
    }
    case LB_GETCURSEL:
        // With multiple selection there is no current selection, so the caret index is the answer.
        if (MultiSel(style)) return s.caret;
        return s.cursel;
    case LB_SETSEL:
    {
        if (!MultiSel(style)) return LB_ERR;
        // Here lParam is the index and wParam says on or off. Index -1 means all items and leaves
        // caret and anchor alone.
        const int i = static_cast<int>(lParam);
        if (i == -1)
            SelectRange(s, 0, Count(s) - 1, wParam != 0);
        else if (!Valid(s, i))
            return LB_ERR;
        else
        {
            SetSelected(s, i, wParam != 0);
            s.caret = s.anchor = i;
        }
        Redraw(h);
        return LB_OKAY;
    }
    case LB_GETSEL:
    {
        const int i = static_cast<int>(wParam);
        return Valid(s, i) ? (s.items[static_cast<size_t>(i)].selected ? 1 : 0) : LB_ERR;
    }
    case LB_GETSELCOUNT:
    {
        if (!MultiSel(style)) return LB_ERR;
        return std::count_if(s.items.begin(), s.items.end(),
                             [](const Item& item) { return item.selected; });
    }
    case LB_GETSELITEMS:
    {
        if (!MultiSel(style)) return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the room in the caller's array, in entries; filling stops there, in ascending
        // order.
        for (int i = 0; i < Count(s) && n < static_cast<int>(wParam); ++i)
            if (s.items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
        if (!MultiSel(style)) return LB_ERR;
        // Both ends share lParam, 16 bits each; LB_SELITEMRANGEEX takes full integers.
        SelectRange(s, LOWORD(lParam), HIWORD(lParam), wParam != 0);
        Redraw(h);
        return LB_OKAY;
    case LB_SELITEMRANGEEX:
    {
        if (!MultiSel(style)) return LB_ERR;
        const int first = static_cast<int>(wParam);
        const int last = static_cast<int>(lParam);
        // The order of the ends chooses the action: 2 and 5 select items 2 to 5, 5 and 2 deselect
        // them. Equal ends select.
        if (first <= last)
            SelectRange(s, first, last, true);
        else
            SelectRange(s, last, first, false);
        Redraw(h);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        return s.caret;
    case LB_SETCARETINDEX:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i)) return LB_ERR;
        // Moves the caret without touching the selection or the anchor.
        s.caret = i;
        EnsureVisible(h, s, i);
        Redraw(h);
        return LB_OKAY;
    }
    case LB_GETANCHORINDEX:
        return s.anchor;
    case LB_SETANCHORINDEX:
        if (!Valid(s, static_cast<int>(wParam))) return LB_ERR;
        s.anchor = static_cast<int>(wParam);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETTOPINDEX:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i)) return LB_ERR;
        s.top = i;
        Redraw(h);
        return LB_OKAY;
    }
    case LB_GETITEMRECT:
    {
        const int i = static_cast<int>(wParam);
        // An empty list answers for index 0 with the place its first row would take.
        if (!Valid(s, i) && !(i == 0 && Count(s) == 0)) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(h, s, i);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT:
    {
        bool outside = false;
        const int i = ItemAt(h, s, GET_Y_LPARAM(lParam), &outside);
        RECT rc;
        GetClientRect(h, &rc);
        const int x = GET_X_LPARAM(lParam);
        // A point beside the list still gets the row at its height, but counts as outside.
        if (x < 0 || x >= rc.right) outside = true;
        // Index in the low word, outside mark in the high word; CListBox::ItemFromPoint takes them
        // apart again.
        return MAKELONG(i, outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT:
    {
        const int height = LOWORD(lParam);
        // Heights from 1 to 255 are accepted. The index in wParam matters only with variable
        // heights.
        if (height <= 0 || height > 255) return LB_ERR;
        if (style & LBS_OWNERDRAWVARIABLE)
        {
            const int i = static_cast<int>(wParam);
            if (!Valid(s, i)) return LB_ERR;
            s.items[static_cast<size_t>(i)].height = height;
        }
        else
            s.itemHeight = height;
        Redraw(h);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
    {
        const int i = static_cast<int>(wParam);
        if ((style & LBS_OWNERDRAWVARIABLE) && !Valid(s, i)) return LB_ERR;
        return HeightOf(h, s, i);
    }
    case LB_GETHORIZONTALEXTENT:
        return s.extent;
    case LB_SETHORIZONTALEXTENT:
    {
        s.extent = std::max(0, static_cast<int>(wParam));
        RECT rc;
        GetClientRect(h, &rc);
        // A smaller extent may leave the list scrolled too far: left 100 with extent 250 and
        // client 200 goes back to 50.
        s.left = std::clamp(s.left, 0, std::max(0, s.extent - static_cast<int>(rc.right)));
        Redraw(h);
        return 0;
    }
    case LB_INITSTORAGE:
        // wParam is the number of items expected on top of the present ones; the answer is the
        // total room, in items.
        s.items.reserve(s.items.size() + wParam);
        return static_cast<LRESULT>(s.items.capacity());
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

// Window procedure of a combo box's list; the creator must pass the combo box's handle as the
// create parameter. It is stored right after ListBoxProc has handled WM_NCCREATE, when the state
// can be looked up, and before WM_CREATE, where measuring already needs it to find the owner.
LRESULT ctrl::ComboListWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = ListBoxProc(h, msg, wParam, lParam);
    if (msg == WM_NCCREATE)
        if (auto* s = static_cast<ListState*>(ctrl::StateOf(h)))
            s->combo =
                static_cast<HWND>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
    return result;
}

void AfxRegisterListBoxClass()
{
    WNDCLASS existing{};
    // Later calls find the class and stop here, so this may be called before every creation.
    if (GetClassInfo(nullptr, kClassName, &existing)) return;
    WNDCLASS wc{};
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and so no LBN_DBLCLK would go out.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = &ListBoxProc;
    wc.cbWndExtra = sizeof(void*); // the list's state object
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class has to exist before the window is created from it.
    AfxRegisterListBoxClass();
    return CWnd::Create(kClassName, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Returns the index nearest to the point; bOutside tells whether the point really lies on an item.
// Index and coordinates travel as 16-bit halves.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    const LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

// Sizes the string from LB_GETTEXTLEN and has the list copy straight into its buffer. A bad index
// leaves an empty string.
void CListBox::GetText(int nIndex, CString& rString) const
{
    const int n = GetTextLen(nIndex);
    if (n < 0)
    {
        rString.Empty();
        return;
    }
    // One more than the length, for the terminator that the list copies too.
    GetText(nIndex, rString.GetBuffer(n + 1));
    rString.ReleaseBuffer(n);
}

// This and the three methods below are empty defaults, for a derived class to override when its
// list is owner-drawn.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Zero calls any two items equal; as an answer to WM_COMPAREITEM it makes Insert add new items at
// the end.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Offers a message the parent sends back to the item methods first; what they do not take goes on
// to CWnd.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (ctrl::ReflectItemMessage(*this, message, lParam, pResult)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
