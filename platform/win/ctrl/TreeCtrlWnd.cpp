// The tree view control: items, caret and selection, expanding, keys,
// mouse, label editing, scrolling and painting.
#include "platform/base/CodePage.h"
#include "platform/base/TextOrder.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/ScrollBar.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

// An item of the tree. The handle callers hold is a pointer to it.
struct TreeItemHandle
{
    // Top-level items point at TreeState::root here, not at null, so upward walks stop at the root
    // and code that unlinks an item can rely on having a parent.
    TreeItemHandle* parent = nullptr;
    TreeItemHandle* first = nullptr;
    TreeItemHandle* last = nullptr;
    TreeItemHandle* next = nullptr;
    TreeItemHandle* prev = nullptr;
    CString text;
    int image = 0;
    // Drawn instead of image while the item carries TVIS_SELECTED.
    int selImage = 0;
    int children = 0; // the cChildren a caller gave (1 or I_CHILDRENCALLBACK: a button)
    LPARAM data = 0;
    // TVIS_ bits, with the state image index packed into the bits of TVIS_STATEIMAGEMASK.
    UINT state = 0;
    // Row height as a multiple of ItemHeight. ApplyFields keeps it at 1 or more.
    int integral = 1;
    int textWidth = -1; // measured label width, -1 until measured
};

namespace
{

using Item = TreeItemHandle;

constexpr const char* kClassName = WC_TREEVIEW;
// A longer pause than this between two characters starts the type-ahead text afresh.
constexpr DWORD kTypeAheadMs = 1000;
// Pixels on each side of the label text. A text 50 pixels wide gives a label 54 wide.
constexpr int kLabelPad = 2;

// Everything one tree window keeps between messages. The item pointers in it (caret, drop, top,
// pressed, editItem) refer to items the tree owns, so code that frees items has to move or clear
// them first, as DeleteBranch and DeleteAll do.
struct TreeState
{
    Item root; // the invisible root; its children are the top-level items
    // Each item in the tree, without the root. Handles from callers are looked up here before
    // anything is read through them, so an insert or a delete must keep this set in step with the
    // links.
    std::unordered_set<const Item*> live;
    Item* caret = nullptr;
    Item* drop = nullptr;
    Item* top = nullptr; // the item in the top row
    // Pixels per level, also the width of the line and button cell.
    int indent = 19;
    int itemHeight = 0; // 0: from the font and images
    HFONT font = nullptr;
    HIMAGELIST normal = nullptr;
    HIMAGELIST stateList = nullptr;
    bool focused = false;
    // Pixels the rows are shifted to the left. SetXScroll keeps it between 0 and maxWidth less the
    // client width.
    int xScroll = 0;
    int maxWidth = 0; // widest row laid out so far
    // A button press on an item: a click on release, a drag past the
    // threshold.
    bool tracking = false;
    // Which button began the press, so that a release of the other one is ignored.
    bool trackRight = false;
    // Null while tracking when the press missed the items: such a press starts no drag but still
    // ends in a click notification.
    Item* pressed = nullptr;
    POINT pressPt{0, 0};
    // Label editing.
    HWND edit = nullptr;
    Item* editItem = nullptr;
    // The edit control's own window procedure, to which EditSubclassProc passes on what it does
    // not handle.
    WNDPROC editProc = nullptr;
    // Set while EndEdit runs. The parent's handler may move the focus, and the WM_KILLFOCUS that
    // follows would otherwise end the same edit a second time.
    bool ending = false;
    std::string typed;
    ULONGLONG typedAt = 0;
    // The values last given to SetScrollInfo. A cbSize of 0 means that none were given yet.
    SCROLLINFO vbar{};
    SCROLLINFO hbar{};
};

TreeState* StateOf(HWND h)
{
    return static_cast<TreeState*>(ctrl::StateOf(h));
}

DWORD StyleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

// Compares the pointer value and does not read through it, so null, TVI_ROOT and handles of
// deleted items can be passed. The invisible root is not in the set and counts as not valid.
bool Valid(const TreeState& s, const Item* item)
{
    return item && s.live.count(item) != 0;
}

// An item can have a button before it has any child items: a caller may announce children through
// cChildren and add them when the item expands.
bool HasChildren(const Item* item)
{
    return item->first || item->children == 1 || item->children == I_CHILDRENCALLBACK;
}

bool Expanded(const Item* item)
{
    return (item->state & TVIS_EXPANDED) != 0;
}

// Top-level items have depth 0 and a child of one has depth 1.
int Depth(const TreeState& s, const Item* item)
{
    int d = 0;
    for (const Item* p = item->parent; p && p != &s.root; p = p->parent)
        ++d;
    return d;
}

// An item counts as part of its own branch, so deleting it also catches a caret or drop target
// that is the item itself.
bool IsInBranch(const Item* item, const Item* branch)
{
    for (const Item* p = item; p; p = p->parent)
        if (p == branch) return true;
    return false;
}

// Whether every ancestor is expanded, so the item has a row.
bool IsShown(const TreeState& s, const Item* item)
{
    for (const Item* p = item->parent; p && p != &s.root; p = p->parent)
        if (!Expanded(p)) return false;
    return true;
}

// Walks down in drawing order: into an expanded item first, otherwise to the next sibling of the
// item or of its nearest ancestor that has one. From the last child of A this climbs to A and
// returns A's next sibling. The item is taken to have a row itself; the ancestors are not checked
// for being expanded.
Item* NextVisible(const TreeState& s, const Item* item)
{
    if (Expanded(item) && item->first) return item->first;
    for (const Item* p = item; p && p != &s.root; p = p->parent)
        if (p->next) return p->next;
    return nullptr;
}

// The bottom row of a branch: follows last children for as long as they are expanded. A collapsed
// item is its own answer.
Item* LastVisibleIn(Item* item)
{
    while (Expanded(item) && item->last)
        item = item->last;
    return item;
}

// The reverse of NextVisible: the row above is the bottom row of the previous sibling's branch or,
// for a first child, the parent. The first top-level item gives null.
Item* PrevVisible(const TreeState& s, const Item* item)
{
    if (item->prev) return LastVisibleIn(item->prev);
    return item->parent != &s.root ? item->parent : nullptr;
}

Item* LastVisible(const TreeState& s)
{
    return s.root.last ? LastVisibleIn(s.root.last) : nullptr;
}

RECT Client(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return rc;
}

HFONT FontOf(const TreeState& s)
{
    return ctrl::FontOrDefault(s.font);
}

// A missing list measures 0 by 0, so callers can use the result without a test.
SIZE ImageSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (list) ImageList_GetIconSize(list, &cx, &cy);
    return SIZE{cx, cy};
}

int ItemHeight(const TreeState& s)
{
    if (s.itemHeight > 0) return s.itemHeight;
    // With a font 13 pixels high and 16-pixel images the candidates are 17, 18, 2 (no state
    // images) and 16, so rows are 18 high. The 16 is the least height for small fonts.
    const int text = ctrl::MetricsOf(FontOf(s)).height + 4;
    return std::max({text, static_cast<int>(ImageSize(s.normal).cy) + 2,
                     static_cast<int>(ImageSize(s.stateList).cy) + 2, 16});
}

int RowHeight(const TreeState& s, const Item* item)
{
    return ItemHeight(s) * std::max(1, item->integral);
}

// Fills in the header and sends WM_NOTIFY synchronously, so the parent's handler runs before this
// returns and may delete items or end an edit; check an item with Valid before using it
// afterwards. Without a parent the answer is 0, which lets a selection change go ahead but does
// not accept an edited label.
LRESULT Notify(HWND h, UINT code, NMHDR* hdr)
{
    hdr->hwndFrom = h;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    hdr->code = code;
    HWND parent = GetParent(h);
    return parent ? SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
}

LRESULT NotifySimple(HWND h, UINT code)
{
    NMHDR hdr{};
    return Notify(h, code, &hdr);
}

// A null item gives an empty record, as needed for a selection change from or to nothing. The text
// is not filled in; a caller that reports text sets the pointer and TVIF_TEXT itself.
void Describe(const Item* item, TVITEM& out)
{
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = const_cast<Item*>(item);
    out.stateMask = 0xFFFF;
    out.state = item ? item->state : 0;
    out.lParam = item ? item->data : 0;
}

void Redraw(HWND h)
{
    // Only marks the client area as invalid. Changes that follow each other before the next
    // WM_PAINT are drawn together.
    InvalidateRect(h, nullptr, TRUE);
}

// The label widths depend on the font; measured once per item.
int TextWidth(HWND h, TreeState& s, Item* item, HDC hdc = nullptr)
{
    // The stored width holds until something sets it back to -1: a new text in ApplyFields or
    // EndEdit, or a new font through ForgetWidths.
    if (item->textWidth >= 0) return item->textWidth;
    HDC dc = hdc ? hdc : GetDC(h);
    HGDIOBJ old = SelectObject(dc, FontOf(s));
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, item->text.GetString(), item->text.GetLength(), &size);
    SelectObject(dc, old);
    // A device context passed in belongs to the caller; only one fetched here is released.
    if (!hdc) ReleaseDC(h, dc);
    item->textWidth = size.cx;
    return item->textWidth;
}

// Goes through all levels below parent, collapsed ones included, since those rows can be shown
// later without another font change.
void ForgetWidths(Item* parent)
{
    for (Item* c = parent->first; c; c = c->next)
    {
        c->textWidth = -1;
        ForgetWidths(c);
    }
}

// Where the parts of a row lie, in client coordinates.
struct RowParts
{
    int cellLeft = 0; // the line and button cell: [cellLeft, levelLeft)
    int levelLeft = 0;
    int stateLeft = 0; // state image (stateRight == stateLeft: none)
    int stateRight = 0;
    int imageLeft = 0; // normal image
    int imageRight = 0;
    int textLeft = 0; // label, padding included
    int textRight = 0;
    bool hasCell = false;
};

// The style for lines at the root matters only together with lines or buttons; alone it reserves
// no cell for top-level items.
bool LinesAtRoot(DWORD style)
{
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

// Lays out one row from left to right. With an indent of 19, lines at the root, no scrolling and
// depth 1, levelLeft is 38 and cellLeft 19. A 16-pixel image then takes 38 to 54, the label starts
// at 57, and a text 50 wide ends it at 111. Paint, HitTest and LabelRect all take their positions
// from here, so that clicks match what is drawn.
RowParts PartsOf(HWND h, TreeState& s, Item* item, int depth, HDC hdc = nullptr)
{
    const DWORD style = StyleOf(h);
    RowParts p;
    p.levelLeft = depth * s.indent + (LinesAtRoot(style) ? s.indent : 0) - s.xScroll;
    p.hasCell = depth > 0 || LinesAtRoot(style);
    p.cellLeft = p.levelLeft - (p.hasCell ? s.indent : 0);
    int x = p.levelLeft;
    p.stateLeft = p.stateRight = x;
    // Space for a state image is taken only when the item has an index, so labels on one level may
    // start at different places.
    if (s.stateList && (item->state & TVIS_STATEIMAGEMASK))
    {
        p.stateRight = x + ImageSize(s.stateList).cx;
        x = p.stateRight;
    }
    p.imageLeft = p.imageRight = x;
    if (s.normal)
    {
        p.imageRight = x + ImageSize(s.normal).cx;
        // A gap of three pixels before the label, which HitTest counts as part of the icon.
        x = p.imageRight + 3;
    }
    p.textLeft = x;
    p.textRight = x + TextWidth(h, s, item, hdc) + 2 * kLabelPad;
    return p;
}

// --- Layout over the visible rows -------------------------------------

int PageRows(HWND h, const TreeState& s)
{
    // Counts whole rows: a client height of 100 with rows of 18 gives 5. It is at least 1, so that
    // scrolling still moves in a very low window.
    return std::max(1, static_cast<int>(Client(h).bottom) / ItemHeight(s));
}

// The row index of an item among the visible rows (counted in rows of
// ItemHeight), by walking from the first top-level item.
int RowIndex(const TreeState& s, const Item* target)
{
    // A tall item counts for as many rows as its integral: with items of 1, 2 and 1 the third has
    // index 3. A target that is not found, null included, gives the total, here 4, and TotalRows
    // depends on that.
    int n = 0;
    for (Item* i = s.root.first; i; i = NextVisible(s, i))
    {
        if (i == target) return n;
        n += std::max(1, i->integral);
    }
    return n;
}

int TotalRows(const TreeState& s)
{
    return RowIndex(s, nullptr);
}

// A row in the middle of a tall item gives that item: with integrals 1, 2 and 1, rows 1 and 2 both
// give the second. A row past the end gives the last item, and an empty tree gives null.
Item* ItemAtRow(const TreeState& s, int row)
{
    Item* last = nullptr;
    int n = 0;
    for (Item* i = s.root.first; i; i = NextVisible(s, i))
    {
        last = i;
        if (n + std::max(1, i->integral) > row) return i;
        n += std::max(1, i->integral);
    }
    return last;
}

// Keeps the top row on a visible item and the last page full.
void FixTop(HWND h, TreeState& s)
{
    if (!Valid(s, s.top) && s.top != nullptr) s.top = nullptr;
    // The walk goes on up to the top level, so the outermost collapsed ancestor wins. That one has
    // a row, while a collapsed item inside it does not.
    if (s.top)
        for (Item* p = s.top->parent; p && p != &s.root; p = p->parent)
            if (!Expanded(p)) s.top = p;
    if (!s.top) s.top = s.root.first;
    if (!s.top) return;
    const int total = TotalRows(s);
    const int page = PageRows(h, s);
    // With 20 rows and a page of 6 the top row may be at most 14, so that no empty space opens
    // below the last item after rows went away.
    if (RowIndex(s, s.top) > std::max(0, total - page))
        s.top = ItemAtRow(s, std::max(0, total - page));
}

// The y of an item's row, walking from the top row; nothing for an item
// without a row.
bool RowTop(HWND h, const TreeState& s, const Item* item, int& y)
{
    (void)h;
    // Both walks below step through visible rows only and would not meet an item inside a
    // collapsed branch.
    if (!IsShown(s, item) || !s.top) return false;
    y = 0;
    // At or below the top row: adds the heights of the rows between. The walk does not stop at the
    // client's lower edge, so y can lie below it.
    for (const Item* i = s.top; i; i = NextVisible(s, i))
    {
        if (i == item) return true;
        y += RowHeight(s, i);
    }
    // Above the top row: each height is taken off before the comparison, so the result is the
    // item's upper edge. Two rows of 18 above the top give -36.
    y = 0;
    for (const Item* i = PrevVisible(s, s.top); i; i = PrevVisible(s, i))
    {
        y -= RowHeight(s, i);
        if (i == item) return true;
    }
    return false;
}

void SyncScrollBars(HWND h, TreeState& s)
{
    const DWORD style = StyleOf(h);
    if (style & TVS_NOSCROLL) return;
    // The position reported below is the index of the top row, so that row has to be settled
    // first.
    FixTop(h, s);
    // The range of a scroll bar includes its end: 20 rows give 0 to 19, and with a page of 6 the
    // bar stops at 14, the same limit that FixTop uses.
    SCROLLINFO v{sizeof(v),
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 std::max(0, TotalRows(s) - 1),
                 static_cast<UINT>(PageRows(h, s)),
                 s.top ? RowIndex(s, s.top) : 0,
                 0};
    // SetScrollInfo can show or hide the bar and so resize the client area. As painting calls this
    // function too, passing on only real changes keeps one paint from leading to the next.
    if (v.nMax != s.vbar.nMax || v.nPage != s.vbar.nPage || v.nPos != s.vbar.nPos || !s.vbar.cbSize)
    {
        s.vbar = v;
        SetScrollInfo(h, SB_VERT, &v, TRUE);
    }
    if (style & TVS_NOHSCROLL) return;
    // Read after the vertical bar was set, because its appearing takes width from the client area.
    const int width = Client(h).right;
    SCROLLINFO hs{sizeof(hs),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, s.maxWidth - 1),
                  static_cast<UINT>(std::max(1, width)),
                  s.xScroll,
                  0};
    if (hs.nMax != s.hbar.nMax || hs.nPage != s.hbar.nPage || hs.nPos != s.hbar.nPos ||
        !s.hbar.cbSize)
    {
        s.hbar = hs;
        SetScrollInfo(h, SB_HORZ, &hs, TRUE);
    }
}

void SetTopRow(HWND h, TreeState& s, int row)
{
    const int total = TotalRows(s);
    // Callers may pass any row, negative or past the end; this keeps the last page full.
    row = std::clamp(row, 0, std::max(0, total - PageRows(h, s)));
    Item* top = ItemAtRow(s, row);
    // A row inside a tall item resolves to that item, so small steps can leave the top unchanged.
    if (top != s.top)
    {
        s.top = top;
        Redraw(h);
    }
    SyncScrollBars(h, s);
}

void SetXScroll(HWND h, TreeState& s, int x)
{
    // The limit comes from the widest row painted so far, not from all items.
    x = std::clamp(x, 0, std::max(0, s.maxWidth - static_cast<int>(Client(h).right)));
    if (x == s.xScroll) return;
    s.xScroll = x;
    Redraw(h);
    SyncScrollBars(h, s);
}

// Expands the ancestors (without telling the parent) and scrolls the row
// into the client area.
bool EnsureVisible(HWND h, TreeState& s, Item* item)
{
    if (!Valid(s, item)) return false;
    // An item has a row only when all its ancestors are expanded, and the row numbers used below
    // depend on that.
    for (Item* p = item->parent; p && p != &s.root; p = p->parent)
        if (!Expanded(p))
        {
            p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
            Redraw(h);
        }
    // Expanding may have changed the rows, so the top row is settled before positions are
    // compared.
    FixTop(h, s);
    const int row = RowIndex(s, item);
    const int top = RowIndex(s, s.top);
    // Scrolls no further than needed. With a page of 5 and row 2 on top, an item at row 9 ends at
    // 10, past 7, so the top becomes 5 and the item takes the last row.
    const int page = PageRows(h, s);
    if (row < top)
        SetTopRow(h, s, row);
    else if (row + std::max(1, item->integral) > top + page)
        SetTopRow(h, s, row + std::max(1, item->integral) - page);
    return true;
}

// --- Caret, selection and expanding ---------------------------------

bool SelectCaret(HWND h, TreeState& s, Item* item, UINT cause)
{
    if (item && !Valid(s, item)) return false;
    // Selecting the caret again succeeds without any notification.
    if (item == s.caret) return true;
    NMTREEVIEW nm{};
    nm.action = cause;
    Describe(s.caret, nm.itemOld);
    Describe(item, nm.itemNew);
    // A nonzero answer from the parent refuses the change, and nothing has been altered yet.
    if (Notify(h, TVN_SELCHANGING, &nm.hdr) != 0) return false;
    // The handler may have deleted the new item.
    if (item && !Valid(s, item)) return false;
    if (!Valid(s, s.caret)) s.caret = nullptr;
    // Read again after the notification, since the handler may itself have moved the caret or
    // deleted the old item.
    Item* old = s.caret;
    if (old) old->state &= ~static_cast<UINT>(TVIS_SELECTED);
    if (item) item->state |= TVIS_SELECTED;
    s.caret = item;
    if (item) EnsureVisible(h, s, item);
    Redraw(h);
    NMTREEVIEW after{};
    after.action = cause;
    Describe(old, after.itemOld);
    Describe(item, after.itemNew);
    // Sent last, so a handler that asks for the caret already gets the new item and finds its row
    // scrolled into view.
    Notify(h, TVN_SELCHANGED, &after.hdr);
    return true;
}

void NotifyExpanded(HWND h, Item* item, UINT action)
{
    NMTREEVIEW nm{};
    nm.action = action;
    Describe(item, nm.itemNew);
    Notify(h, TVN_ITEMEXPANDED, &nm.hdr);
}

void DeleteBranch(HWND h, TreeState& s, Item* item);

// Expands, collapses or toggles; the user's actions tell the parent
// (TVN_ITEMEXPANDED), a program's TVM_EXPAND does not.
bool Expand(HWND h, TreeState& s, Item* item, UINT code, bool user, UINT cause)
{
    if (!Valid(s, item)) return false;
    // The action is in the two lowest bits; flags such as TVE_COLLAPSERESET lie above them and are
    // tested apart.
    UINT action = code & 3;
    if (action == TVE_TOGGLE) action = Expanded(item) ? TVE_COLLAPSE : TVE_EXPAND;
    if (action == TVE_EXPAND)
    {
        if (!HasChildren(item)) return false;
        // Already expanded counts as success, and the parent is not told.
        if (Expanded(item)) return true;
        item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        Redraw(h);
        SyncScrollBars(h, s);
        // Told last, when the state and scroll bars already show the expanded branch.
        if (user) NotifyExpanded(h, item, TVE_EXPAND);
        return true;
    }
    if (action != TVE_COLLAPSE) return false;
    // There is nothing to collapse, but a collapse with reset goes on, because it also has to
    // delete the children of an item that is already collapsed.
    if (!Expanded(item) && !(code & TVE_COLLAPSERESET)) return HasChildren(item);
    // Cleared before the caret moves, so that the scrolling inside SelectCaret counts the rows
    // without this branch.
    item->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    // A caret inside the branch moves up to the collapsed item.
    if (s.caret && s.caret != item && IsInBranch(s.caret, item)) SelectCaret(h, s, item, cause);
    if (code & TVE_COLLAPSERESET)
    {
        // Each call unlinks the first child, so the next one takes its place until none is left.
        while (item->first)
            DeleteBranch(h, s, item->first);
        // With its children gone the item counts as not yet expanded.
        item->state &= ~static_cast<UINT>(TVIS_EXPANDEDONCE);
    }
    // The top row may have been inside the branch that just closed.
    FixTop(h, s);
    Redraw(h);
    SyncScrollBars(h, s);
    if (user) NotifyExpanded(h, item, TVE_COLLAPSE);
    return true;
}

// --- Inserting, deleting, sorting ---------------------------------------

void Unlink(Item* item)
{
    // Takes the item out of its sibling list. At either end the parent's first or last is changed
    // in place of a neighbour's link. The item's own parent pointer stays, and its children stay
    // attached.
    Item* parent = item->parent;
    (item->prev ? item->prev->next : parent->first) = item->next;
    (item->next ? item->next->prev : parent->last) = item->prev;
    item->prev = item->next = nullptr;
}

// Links item under parent after `after` (null: first).
void LinkAfter(Item* parent, Item* after, Item* item)
{
    // The item must not be linked anywhere at this point, and `after`, when given, must be a child
    // of parent. The two lines at the end update the neighbours or, at an end of the list, the
    // parent.
    item->parent = parent;
    item->prev = after;
    item->next = after ? after->next : parent->first;
    (item->next ? item->next->prev : parent->last) = item;
    (after ? after->next : parent->first) = item;
}

void ApplyFields(Item* item, const TVITEM& tv, int integral)
{
    if (tv.mask & TVIF_TEXT)
    {
        item->text = tv.pszText && tv.pszText != LPSTR_TEXTCALLBACK ? tv.pszText : "";
        // The old measurement belongs to the old text.
        item->textWidth = -1;
    }
    if (tv.mask & TVIF_IMAGE) item->image = tv.iImage;
    if (tv.mask & TVIF_SELECTEDIMAGE) item->selImage = tv.iSelectedImage;
    if (tv.mask & TVIF_PARAM) item->data = tv.lParam;
    // Only bits named in stateMask change: state 0x0020 with mask 0xF000 and new bits 0x2000
    // becomes 0x2020, so setting a state image leaves an expanded item expanded.
    if (tv.mask & TVIF_STATE)
        item->state = (item->state & ~tv.stateMask) | (tv.state & tv.stateMask);
    if (tv.mask & TVIF_CHILDREN) item->children = tv.cChildren;
    // A value below 1 would give a row without height, and the walks over rows would no longer
    // advance.
    if (tv.mask & TVIF_INTEGRAL) item->integral = std::max(1, integral);
}

Item* Insert(HWND h, TreeState& s, const TVINSERTSTRUCT* ins)
{
    if (!ins) return nullptr;
    // Null and TVI_ROOT both mean the top level. Any other parent has to be an item of this tree,
    // or nothing is inserted.
    Item* parent = ins->hParent == TVI_ROOT || !ins->hParent ? &s.root : ins->hParent;
    if (parent != &s.root && !Valid(s, parent)) return nullptr;
    auto* item = new Item;
    ApplyFields(item, ins->item, ins->itemex.iIntegral);
    // Only the caller's own state bits; selection and drop highlight
    // follow the caret and the drop target.
    item->state &= ~static_cast<UINT>(TVIS_SELECTED | TVIS_DROPHILITED);
    Item* after = nullptr;
    // One of the TVI_ constants or a sibling's handle. A handle that is not a child of this parent
    // puts the item last.
    const HTREEITEM where = ins->hInsertAfter;
    if (where == TVI_FIRST)
        after = nullptr;
    else if (where == TVI_SORT)
    {
        after = nullptr;
        // Stops at the first sibling that sorts after the new text, so equal texts keep their
        // order of insertion: a second "b" put into a, b, c lands between b and c. This expects
        // the siblings to be in order already.
        for (Item* c = parent->first; c; c = c->next)
        {
            if (AfxCompareText(item->text.GetString(), c->text.GetString(), true) < 0) break;
            after = c;
        }
    }
    else if (where == TVI_LAST || !where || !Valid(s, where) || where->parent != parent)
        after = parent->last;
    else
        after = where;
    LinkAfter(parent, after, item);
    s.live.insert(item);
    // The first item of an empty tree becomes the top row.
    if (!s.top) s.top = item;
    // A first child gives a shown parent its button.
    if (parent == &s.root || IsShown(s, parent)) Redraw(h);
    return item;
}

// Frees an item that is already unlinked, together with everything below it. The parent window
// hears of an item before its children and while the item still exists, so it can release what
// lParam refers to.
void FreeBranch(HWND h, TreeState& s, Item* item)
{
    NMTREEVIEW nm{};
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = item;
    nm.itemOld.lParam = item->data;
    Notify(h, TVN_DELETEITEM, &nm.hdr);
    while (item->first)
    {
        // Each child is taken off the list before it is freed, so the list never holds a freed
        // item.
        Item* c = item->first;
        Unlink(c);
        c->parent = item;
        FreeBranch(h, s, c);
    }
    // Out of the set before the memory goes, so that the handle is rejected from now on.
    s.live.erase(item);
    delete item;
}

void EndEdit(HWND h, TreeState& s, bool cancel);

void DeleteBranch(HWND h, TreeState& s, Item* item)
{
    // Cancelled while the item still exists, because EndEdit reports to the parent with the item's
    // handle.
    if (s.edit && s.editItem && IsInBranch(s.editItem, item)) EndEdit(h, s, true);
    if (s.caret && IsInBranch(s.caret, item))
    {
        // The caret goes to the next sibling, then the previous one, then the parent. An only
        // top-level item leaves no caret.
        Item* to = item->next ? item->next : item->prev;
        if (!to && item->parent != &s.root) to = item->parent;
        SelectCaret(h, s, to, TVC_UNKNOWN);
        // The parent may have refused the move. The item goes all the same, so the caret must not
        // keep pointing at it.
        if (s.caret && IsInBranch(s.caret, item)) s.caret = nullptr;
    }
    if (s.drop && IsInBranch(s.drop, item)) s.drop = nullptr;
    if (s.pressed && IsInBranch(s.pressed, item)) s.pressed = nullptr;
    if (s.top && IsInBranch(s.top, item))
    {
        // Finds the first row below the whole branch by climbing to an ancestor with a next
        // sibling; NextVisible would step into the children that are about to go. Without such a
        // row the one above is taken.
        Item* below = nullptr;
        for (const Item* p = item; p && p != &s.root && !below; p = p->parent)
            below = p->next;
        s.top = below ? below : PrevVisible(s, item);
    }
    // Unlinked first, so that a handler for TVN_DELETEITEM that walks the tree does not come
    // across the dying branch.
    Unlink(item);
    FreeBranch(h, s, item);
    FixTop(h, s);
    Redraw(h);
}

void DeleteAll(HWND h, TreeState& s)
{
    if (s.edit) EndEdit(h, s, true);
    // The caret goes without a replacement: everything is going.
    s.caret = s.drop = s.pressed = nullptr;
    s.top = nullptr;
    // The caret, drop target and top row are already cleared, so the notifications sent here
    // cannot lead back to an item being freed.
    while (s.root.first)
    {
        Item* c = s.root.first;
        Unlink(c);
        c->parent = &s.root;
        FreeBranch(h, s, c);
    }
    // The scroll position and the widest row described items that no longer exist.
    s.xScroll = 0;
    s.maxWidth = 0;
    Redraw(h);
}

// Sorts the children of one parent by relinking them. The items themselves stay where they are in
// memory, so handles, the caret and the top row remain valid.
template <typename Less> void SortLevel(Item* parent, bool recurse, Less less)
{
    std::vector<Item*> kids;
    for (Item* c = parent->first; c; c = c->next)
        kids.push_back(c);
    // A stable sort leaves items that compare equal in their former order.
    std::stable_sort(kids.begin(), kids.end(), less);
    // The list is built up again from empty, each item linked after the one before it.
    parent->first = parent->last = nullptr;
    Item* after = nullptr;
    for (Item* c : kids)
    {
        c->prev = c->next = nullptr;
        LinkAfter(parent, after, c);
        after = c;
    }
    if (recurse)
        for (Item* c : kids)
            SortLevel(c, true, less);
}

// --- Hit testing -----------------------------------------------------

Item* HitTest(HWND h, TreeState& s, POINT pt, UINT& flags)
{
    const RECT rc = Client(h);
    // Outside the client area the flags can combine, for example above and to the right, and no
    // item is returned.
    flags = 0;
    if (pt.y < 0) flags |= TVHT_ABOVE;
    if (pt.y >= rc.bottom) flags |= TVHT_BELOW;
    if (pt.x < 0) flags |= TVHT_TOLEFT;
    if (pt.x >= rc.right) flags |= TVHT_TORIGHT;
    if (flags) return nullptr;
    FixTop(h, s);
    int y = 0;
    // Adds up row heights from the top row until the point lies above a row's lower edge.
    for (Item* i = s.top; i && y < rc.bottom; i = NextVisible(s, i))
    {
        const int bottom = y + RowHeight(s, i);
        if (pt.y < bottom)
        {
            const RowParts p = PartsOf(h, s, i, Depth(s, i));
            // The tests run from left to right, and each relies on the ones before it having
            // failed. With a cell from 19 to 38, x = 30 is the button if the item shows one and
            // plain indent if not.
            if (pt.x < p.cellLeft)
                flags = TVHT_ONITEMINDENT;
            else if (pt.x < p.levelLeft)
                flags = (StyleOf(h) & TVS_HASBUTTONS) && HasChildren(i) ? TVHT_ONITEMBUTTON
                                                                        : TVHT_ONITEMINDENT;
            else if (pt.x < p.stateRight)
                flags = TVHT_ONITEMSTATEICON;
            else if (pt.x < std::max(p.imageRight, p.stateRight) || (s.normal && pt.x < p.textLeft))
                flags = TVHT_ONITEMICON;
            else if (pt.x < p.textRight)
                flags = TVHT_ONITEMLABEL;
            else
                flags = TVHT_ONITEMRIGHT;
            return i;
        }
        y = bottom;
    }
    // Inside the client area but below the last row.
    flags = TVHT_NOWHERE;
    return nullptr;
}

// --- Label editing --------------------------------------------------

LRESULT CALLBACK EditSubclassProc(HWND e, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND tree = GetParent(e);
    TreeState* s = tree ? StateOf(tree) : nullptr;
    // Without the tree's state or the saved procedure there is nothing to pass the message on to.
    if (!s || !s->editProc) return DefWindowProc(e, msg, wParam, lParam);
    const WNDPROC proc = s->editProc;
    switch (msg)
    {
    case WM_GETDLGCODE:
        // In a dialog, Enter and Esc would otherwise go to its default and cancel buttons and not
        // reach the editor.
        return CallWindowProc(proc, e, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
        {
            // Enter keeps the text, Esc drops it. The edit window is destroyed in this call, so
            // the message must not be passed on to it afterwards.
            EndEdit(tree, *s, wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        // The character messages belonging to the two keys handled above; they are not text.
        if (wParam == '\r' || wParam == 27) return 0;
        break;
    case WM_KILLFOCUS:
    {
        // The control deals with the loss of focus first, because EndEdit destroys it. Leaving the
        // editor in this way keeps the text.
        const LRESULT r = CallWindowProc(proc, e, msg, wParam, lParam);
        EndEdit(tree, *s, false);
        return r;
    }
    default:
        break;
    }
    return CallWindowProc(proc, e, msg, wParam, lParam);
}

// The label in client coordinates. The item needs a row, which EditLabel ensures by calling
// EnsureVisible first.
RECT LabelRect(HWND h, TreeState& s, Item* item)
{
    int y = 0;
    RowTop(h, s, item, y);
    const RowParts p = PartsOf(h, s, item, Depth(s, item));
    return RECT{p.textLeft, y, p.textRight, y + RowHeight(s, item)};
}

HWND EditLabel(HWND h, TreeState& s, Item* item)
{
    // An edit already under way is kept, not dropped. This notifies the parent, which is why the
    // new item is checked only afterwards.
    if (s.edit) EndEdit(h, s, false);
    if (!Valid(s, item)) return nullptr;
    if (GetFocus() != h) SetFocus(h);
    EnsureVisible(h, s, item);
    NMTVDISPINFO di{};
    Describe(item, di.item);
    di.item.mask |= TVIF_TEXT;
    // A copy for the notification, so that a handler writing to the buffer does not touch the
    // item's own text.
    std::string text = item->text.GetString();
    di.item.pszText = text.data();
    di.item.cchTextMax = static_cast<int>(text.size()) + 1;
    // A nonzero answer refuses the edit, and the item may have been deleted by the handler in the
    // meantime.
    if (Notify(h, TVN_BEGINLABELEDIT, &di.hdr) != 0 || !Valid(s, item)) return nullptr;
    RECT rc = LabelRect(h, s, item);
    // Room to type: to the right edge of the client area.
    const int right = std::max<int>({rc.right + 40, rc.left + 80, Client(h).right - 4});
    // From here on Paint leaves out this item's label, which the editor covers.
    s.editItem = item;
    s.edit = CreateWindowEx(0, "Edit", item->text.GetString(),
                            WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc.left - 1, rc.top,
                            right - rc.left + 2, rc.bottom - rc.top, h, nullptr, nullptr, nullptr);
    if (!s.edit)
    {
        s.editItem = nullptr;
        return nullptr;
    }
    SendMessage(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(s)), FALSE);
    // Puts EditSubclassProc in front of the control's own procedure and keeps that one to pass
    // messages on to.
    s.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclassProc)));
    // Selects the whole text, so that typing replaces it.
    SendMessage(s.edit, EM_SETSEL, 0, -1);
    // Given only now that the subclass procedure is in place, so it will see Enter, Esc and the
    // later loss of focus.
    SetFocus(s.edit);
    Redraw(h);
    return s.edit;
}

// Closes the editor for every way out: Enter, Esc, loss of focus, a click in the tree, deletion of
// the item or a message from the program. It asks the parent, stores the text if accepted, then
// destroys the window.
void EndEdit(HWND h, TreeState& s, bool cancel)
{
    if (!s.edit || s.ending) return;
    s.ending = true;
    // Read before the parent is told, while the edit window is sure to exist.
    const CString text = ctrl::WindowText(s.edit);
    Item* item = s.editItem;
    if (Valid(s, item))
    {
        NMTVDISPINFO di{};
        Describe(item, di.item);
        std::string buffer = text.GetString();
        di.item.mask |= TVIF_TEXT;
        // A null text tells the parent that the edit was cancelled.
        di.item.pszText = cancel ? nullptr : buffer.data();
        di.item.cchTextMax = cancel ? 0 : static_cast<int>(buffer.size()) + 1;
        const LRESULT accept = Notify(h, TVN_ENDLABELEDIT, &di.hdr);
        // The new label is stored only if the parent answered with nonzero; the item is checked
        // again because the handler may have deleted it.
        if (!cancel && accept && Valid(s, item))
        {
            item->text = text;
            item->textWidth = -1;
        }
    }
    HWND e = s.edit;
    // Remembered so that the focus returns to the tree only if the editor had it. When the user
    // moved to another window, taking it back would be wrong.
    const bool hadFocus = GetFocus() == e;
    // Cleared before the focus changes and the window goes, so that messages sent by those calls
    // find no edit in progress.
    s.edit = nullptr;
    s.editItem = nullptr;
    if (hadFocus) SetFocus(h);
    DestroyWindow(e);
    // Cleared only after DestroyWindow, because the control's own procedure still has to receive
    // the messages of its destruction.
    s.editProc = nullptr;
    s.ending = false;
    Redraw(h);
}

// --- Painting -------------------------------------------------------

// Lines are one-pixel fills, so that they stay crisp.
void VLine(HDC hdc, int x, int y0, int y1, COLORREF color)
{
    // The end y1 is not included.
    FillSolid(hdc, RECT{x, y0, x + 1, y1}, color);
}

void HLine(HDC hdc, int x0, int x1, int y, COLORREF color)
{
    FillSolid(hdc, RECT{x0, y, x1, y + 1}, color);
}

void DrawLines(HDC hdc, const TreeState& s, const Item* item, const RowParts& p, int top,
               int height, DWORD style, COLORREF color)
{
    if (!(style & TVS_HASLINES) || (style & TVS_FULLROWSELECT) || !p.hasCell) return;
    const int mid = top + height / 2;
    // The middle of the cell, where DrawButton also centres the button: a cell at 19 with an
    // indent of 19 gives 28.
    const int cx = p.cellLeft + s.indent / 2;
    // The first top-level item has nothing above it, so its line starts at the middle. A first
    // child's line starts at the row's top to meet its parent.
    const bool isRootLevel = item->parent == &s.root;
    // Its own connector.
    VLine(hdc, cx, (item->prev || !isRootLevel) ? top : mid, item->next ? top + height : mid + 1,
          color);
    HLine(hdc, cx, p.levelLeft - 2, mid, color);
    // The lines of ancestors that have later siblings pass through.
    int x = cx - s.indent;
    // Each step goes one ancestor up and one indent to the left, beginning with the parent's
    // column. An ancestor without a later sibling leaves its column empty.
    for (const Item* a = item->parent; a && a != &s.root; a = a->parent, x -= s.indent)
    {
        // Without lines at the root, top-level items have no cell and so no column to draw in.
        if (a->parent == &s.root && !LinesAtRoot(style)) break;
        if (a->next) VLine(hdc, x, top, top + height, color);
    }
}

void DrawButton(HDC hdc, const TreeState& s, const Item* item, const RowParts& p, int top,
                int height, COLORREF back)
{
    const int cx = p.cellLeft + s.indent / 2;
    const int cy = top + height / 2;
    RECT clear{cx - 5, cy - 5, cx + 6, cy + 6};
    // Clears an 11 by 11 square in the lines drawn before, so this has to follow DrawLines.
    FillSolid(hdc, clear, back);
    // A thin chevron: right while collapsed, down while expanded.
    POINT pts[3];
    if (Expanded(item))
    {
        pts[0] = POINT{cx - 4, cy - 2};
        pts[1] = POINT{cx, cy + 2};
        pts[2] = POINT{cx + 4, cy - 2};
    }
    else
    {
        pts[0] = POINT{cx - 2, cy - 4};
        pts[1] = POINT{cx + 2, cy};
        pts[2] = POINT{cx - 2, cy + 4};
    }
    // Drawn with the pen that Paint has selected.
    Polyline(hdc, pts, 3);
}

// The same record serves all stages of one paint: the item fields and colours are those the caller
// set before, and the handler may change the colours in it. The result holds the parent's CDRF_
// bits.
LRESULT CustomDraw(HWND h, NMTVCUSTOMDRAW& cd, DWORD stage, HDC hdc, const RECT& rc)
{
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = rc;
    return Notify(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
}

void Paint(HWND h, TreeState& s, HDC hdc)
{
    const DWORD style = StyleOf(h);
    const RECT client = Client(h);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // WM_ERASEBKGND draws nothing, so the whole background is filled here.
    FillSolid(hdc, client, window);
    HGDIOBJ oldFont = SelectObject(hdc, FontOf(s));
    SetBkMode(hdc, TRANSPARENT);
    NMTVCUSTOMDRAW cd{};
    // The answer decides about the whole pass: draw nothing, ask for each item, or report once
    // more at the end.
    const LRESULT pre = CustomDraw(h, cd, CDDS_PREPAINT, hdc, client);
    if (pre & CDRF_SKIPDEFAULT)
    {
        SelectObject(hdc, oldFont);
        return;
    }
    const COLORREF lineColor = GetSysColor(COLOR_BTNSHADOW);
    HPEN arrowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(hdc, arrowPen);
    // Without the focus a selection is drawn only if the style asks for it, and then in a paler
    // colour.
    const bool showSel = s.focused || (style & TVS_SHOWSELALWAYS);
    const SIZE img = ImageSize(s.normal);
    const SIZE stateImg = ImageSize(s.stateList);
    FixTop(h, s);
    int y = 0;
    for (Item* item = s.top; item && y < client.bottom; item = NextVisible(s, item))
    {
        const int height = RowHeight(s, item);
        const int depth = Depth(s, item);
        const RowParts p = PartsOf(h, s, item, depth, hdc);
        // Adding xScroll undoes the shift made by PartsOf, so the width does not depend on the
        // scroll position: a label ending at 111 gives 113 unscrolled, and the same when scrolled
        // by 10, where it ends at 101.
        s.maxWidth = std::max(s.maxWidth, p.textRight + s.xScroll + 2);
        const bool selected = (item->state & TVIS_SELECTED) != 0;
        // The highlight can come from TVGN_DROPHILITE or from the state bit a caller has set.
        const bool dropped = item == s.drop || (item->state & TVIS_DROPHILITED);
        COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back = window;
        if (dropped || (selected && s.focused))
        {
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
            back = GetSysColor(COLOR_HIGHLIGHT);
        }
        else if (selected && showSel)
            back = BlendSysColor(COLOR_HIGHLIGHT, COLOR_WINDOW, 70);
        const RECT row{0, y, client.right, y + height};
        // Offered to the parent as a proposal and read back after its answer, so a handler can
        // recolour a single row.
        cd.clrText = text;
        cd.clrTextBk = back;
        cd.iLevel = depth;
        cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
        cd.nmcd.lItemlParam = item->data;
        cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) |
                             (item == s.caret && s.focused ? CDIS_FOCUS : 0) |
                             (IsWindowEnabled(h) ? 0 : CDIS_DISABLED);
        LRESULT itemResult = CDRF_DODEFAULT;
        if (pre & CDRF_NOTIFYITEMDRAW) itemResult = CustomDraw(h, cd, CDDS_ITEMPREPAINT, hdc, row);
        // A parent that draws the row itself skips all of this, but y still advances and the later
        // stages are still sent if asked for.
        if (!(itemResult & CDRF_SKIPDEFAULT))
        {
            text = cd.clrText;
            back = cd.clrTextBk;
            const RECT label{p.textLeft, y, p.textRight, y + height};
            if ((style & TVS_FULLROWSELECT) && back != window)
                FillSolid(hdc, row, back);
            else if (back != window)
                FillSolid(hdc, label, back);
            DrawLines(hdc, s, item, p, y, height, style, lineColor);
            if ((style & TVS_HASBUTTONS) && p.hasCell && HasChildren(item))
            {
                DrawButton(hdc, s, item, p, y, height,
                           (style & TVS_FULLROWSELECT) ? (back != window ? back : window) : window);
            }
            // The index sits in bits 12 to 15: a state of 0x2000 means image 2, and 0 means no
            // state image.
            const UINT stateIndex = (item->state & TVIS_STATEIMAGEMASK) >> 12;
            if (s.stateList && stateIndex)
                ImageList_Draw(s.stateList, static_cast<int>(stateIndex), hdc, p.stateLeft,
                               y + (height - stateImg.cy) / 2, ILD_TRANSPARENT);
            if (s.normal)
            {
                const int index = selected ? item->selImage : item->image;
                ImageList_Draw(s.normal, index, hdc, p.imageLeft, y + (height - img.cy) / 2,
                               ILD_TRANSPARENT);
            }
            // While this label is being edited, the text is in the edit control.
            if (item != s.editItem)
            {
                SetTextColor(hdc, text);
                RECT tr{p.textLeft + kLabelPad, y, p.textRight, y + height};
                DrawText(hdc, item->text.GetString(), item->text.GetLength(), &tr,
                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            }
            // A selected caret shows by its colours; the ring is for a caret that is not selected.
            if (item == s.caret && s.focused && !selected)
                ctrl::DrawFocusRing(hdc, (style & TVS_FULLROWSELECT) ? row : label);
        }
        if (itemResult & CDRF_NOTIFYPOSTPAINT) CustomDraw(h, cd, CDDS_ITEMPOSTPAINT, hdc, row);
        y += height;
    }
    if (pre & CDRF_NOTIFYPOSTPAINT)
    {
        // The last stage concerns the whole control, so the values of the last item are removed.
        cd.nmcd.dwItemSpec = 0;
        cd.nmcd.uItemState = 0;
        cd.nmcd.lItemlParam = 0;
        CustomDraw(h, cd, CDDS_POSTPAINT, hdc, client);
    }
    // The pen has to be out of the device context before it can be deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(arrowPen);
    SelectObject(hdc, oldFont);
}

// A picture of the item's image and label for dragging it.
HIMAGELIST CreateDragImage(HWND h, TreeState& s, Item* item)
{
    if (!Valid(s, item)) return nullptr;
    const SIZE img = ImageSize(s.normal);
    const int imageWidth = s.normal ? img.cx + 3 : 0;
    // Image, gap, text and padding: 16 + 3 + 50 + 4 gives 73 pixels.
    const int cx = imageWidth + TextWidth(h, s, item) + 2 * kLabelPad;
    const int cy = RowHeight(s, item);
    HDC screen = GetDC(h);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the window's device context. A new memory context holds a monochrome bitmap, and
    // one compatible with it would have no colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(h, screen);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    // Fills the background and then serves as the mask colour, so what is left in it becomes
    // transparent.
    const COLORREF key = GetSysColor(COLOR_WINDOW);
    RECT all{0, 0, cx, cy};
    FillSolid(mem, all, key);
    if (s.normal) ImageList_Draw(s.normal, item->image, mem, 0, (cy - img.cy) / 2, ILD_TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(mem, FontOf(s));
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
    RECT tr{imageWidth + kLabelPad, 0, cx, cy};
    DrawText(mem, item->text.GetString(), item->text.GetLength(), &tr,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(mem, oldFont);
    // A bitmap must not be selected into a device context when it is handed to the image list.
    SelectObject(mem, oldBmp);
    DeleteDC(mem);
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0);
    ImageList_AddMasked(list, bmp, key);
    // The image list has its own copy of the picture. The list itself goes to the caller, and
    // nothing here keeps it.
    DeleteObject(bmp);
    return list;
}

// --- Keys and mouse ---------------------------------------------------

void OnKey(HWND h, TreeState& s, UINT vk)
{
    Item* caret = Valid(s, s.caret) ? s.caret : nullptr;
    Item* target = nullptr;
    // One row less than a page, so that a row stays in sight as a reference: with 5 rows a page
    // key moves by 4.
    const int page = std::max(1, PageRows(h, s) - 1);
    switch (vk)
    {
    case VK_UP:
        target = caret ? PrevVisible(s, caret) : s.root.first;
        break;
    case VK_DOWN:
        target = caret ? NextVisible(s, caret) : s.root.first;
        break;
    case VK_HOME:
        target = s.root.first;
        break;
    case VK_END:
        target = LastVisible(s);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // Steps item by item and stops at the last one reached, so near an end the caret goes to
        // the first or last row.
        target = caret;
        for (int n = 0; target && n < page; ++n)
        {
            Item* step = vk == VK_PRIOR ? PrevVisible(s, target) : NextVisible(s, target);
            if (!step) break;
            target = step;
        }
        if (!caret) target = s.root.first;
        break;
    case VK_LEFT:
        if (!caret) return;
        // The first press of Left closes an open branch, the next one goes to the parent. On a
        // closed top-level item nothing happens.
        if (Expanded(caret) && HasChildren(caret))
        {
            Expand(h, s, caret, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
            return;
        }
        target = caret->parent != &s.root ? caret->parent : nullptr;
        break;
    case VK_RIGHT:
        if (!caret || !HasChildren(caret)) return;
        if (!Expanded(caret))
        {
            Expand(h, s, caret, TVE_EXPAND, true, TVC_BYKEYBOARD);
            return;
        }
        // On an open item Right goes to the first child. It can be null when children were only
        // announced, and then the caret stays.
        target = caret->first;
        break;
    case VK_ADD:
        if (caret) Expand(h, s, caret, TVE_EXPAND, true, TVC_BYKEYBOARD);
        return;
    case VK_SUBTRACT:
        if (caret) Expand(h, s, caret, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        return;
    case VK_MULTIPLY:
    {
        if (!caret) return;
        // Expands the whole branch with a list of pending items in place of recursion.
        std::vector<Item*> work{caret};
        while (!work.empty())
        {
            Item* i = work.back();
            work.pop_back();
            // A handler called for an earlier item may have deleted this one while it waited.
            if (!Valid(s, i)) continue;
            // The children are collected after this call, so those a handler adds while the item
            // expands are expanded too.
            if (HasChildren(i)) Expand(h, s, i, TVE_EXPAND, true, TVC_BYKEYBOARD);
            for (Item* c = i->first; c; c = c->next)
                work.push_back(c);
        }
        return;
    }
    case VK_RETURN:
        NotifySimple(h, NM_RETURN);
        return;
    case VK_F2:
        if (caret && (StyleOf(h) & TVS_EDITLABELS)) EditLabel(h, s, caret);
        return;
    default:
        return;
    }
    if (target) SelectCaret(h, s, target, TVC_BYKEYBOARD);
}

// Type-ahead: the next visible item whose label starts with what was typed
// within the last second; a repeated first letter steps on.
void OnChar(HWND h, TreeState& s, UINT ch)
{
    // Control characters are not text, and the three signs belong to the expand and collapse keys
    // in OnKey.
    if (ch < 0x20 || ch == '+' || ch == '-' || ch == '*') return;
    const ULONGLONG now = GetTickCount64();
    if (now - s.typedAt > kTypeAheadMs) s.typed.clear();
    s.typedAt = now;
    std::string add;
    AppendUtf8(add, static_cast<char32_t>(ch));
    s.typed += add;
    // True when the text holds nothing but the character just typed.
    const bool fresh = s.typed.size() == add.size();
    Item* start = Valid(s, s.caret) ? s.caret : nullptr;
    // A new search starts below the caret; a longer text starts at the caret, so the current item
    // is kept while it still matches. After "b" found "bar", typing "e" looks for "be" from "bar"
    // on and reaches "beta".
    Item* i = start ? (fresh ? NextVisible(s, start) : start) : s.root.first;
    // The first pass runs to the last row, the second starts again at the top. Only items that
    // have a row are searched.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (; i; i = NextVisible(s, i))
            if (AfxTextStartsWith(i->text.GetString(), s.typed.c_str(), true))
            {
                SelectCaret(h, s, i, TVC_BYKEYBOARD);
                return;
            }
        i = s.root.first;
    }
}

// The icon, label and state image count as the item. With full-row selection so do the indent and
// the space to the right, but not the button.
bool OnItemPart(DWORD style, UINT flags)
{
    if (flags & TVHT_ONITEM) return true;
    return (style & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT));
}

void OnButtonDown(HWND h, TreeState& s, POINT pt, bool right, bool dbl)
{
    // Ended before the hit test, since the parent's handler may change the tree.
    if (s.edit) EndEdit(h, s, false);
    if (GetFocus() != h) SetFocus(h);
    UINT flags = 0;
    Item* item = HitTest(h, s, pt, flags);
    const DWORD style = StyleOf(h);
    // The button acts on the press, not the release, and the second press of a double click counts
    // as another toggle.
    if (!right && item && (flags & TVHT_ONITEMBUTTON))
    {
        Expand(h, s, item, TVE_TOGGLE, true, TVC_BYMOUSE);
        return;
    }
    if (dbl && !right)
    {
        // A nonzero answer from the parent suppresses the toggle, and the item is checked again
        // after the handler has run.
        if (item && OnItemPart(style, flags) && NotifySimple(h, NM_DBLCLK) == 0 && Valid(s, item))
            Expand(h, s, item, TVE_TOGGLE, true, TVC_BYMOUSE);
        else if (!item)
            NotifySimple(h, NM_DBLCLK);
        return;
    }
    // Also set for a press on empty space, so that its release still reports a click. The caret
    // moves on the release, as the press may turn into a drag.
    s.tracking = true;
    s.trackRight = right;
    s.pressed = item && OnItemPart(style, flags) ? item : nullptr;
    s.pressPt = pt;
    SetCapture(h);
}

void OnMouseMove(HWND h, TreeState& s, POINT pt)
{
    if (!s.tracking || !s.pressed) return;
    // The pointer may move by the system's drag distance in either direction and still count as a
    // click: with a distance of 4, a move of 4 stays a click and 5 begins a drag.
    if (std::abs(pt.x - s.pressPt.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(pt.y - s.pressPt.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    // Kept aside because the press is over before the parent is told. A handler that starts its
    // own capture then finds none held here.
    Item* item = s.pressed;
    s.tracking = false;
    s.pressed = nullptr;
    if (GetCapture() == h) ReleaseCapture();
    // Tested after the press was ended, so with dragging disabled a moved press gives neither a
    // drag nor a click.
    if (StyleOf(h) & TVS_DISABLEDRAGDROP) return;
    NMTREEVIEW nm{};
    Describe(item, nm.itemNew);
    nm.itemNew.mask |= TVIF_TEXT;
    // The place of the press, not the current one, so the parent can tell where on the item the
    // drag took hold.
    nm.ptDrag = s.pressPt;
    Notify(h, s.trackRight ? TVN_BEGINRDRAG : TVN_BEGINDRAG, &nm.hdr);
}

void OnButtonUp(HWND h, TreeState& s, POINT pt, bool right)
{
    if (!s.tracking || s.trackRight != right) return;
    s.tracking = false;
    // Taken before the capture is released, as losing the capture clears the pressed item.
    Item* item = Valid(s, s.pressed) ? s.pressed : nullptr;
    s.pressed = nullptr;
    if (GetCapture() == h) ReleaseCapture();
    if (right)
    {
        // A nonzero answer suppresses the context menu. The handler may also have destroyed the
        // window, in which case nothing more is sent to it.
        if (NotifySimple(h, NM_RCLICK) == 0 && IsWindow(h))
        {
            POINT screen = pt;
            ClientToScreen(h, &screen);
            SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h),
                        MAKELPARAM(screen.x, screen.y));
        }
        return;
    }
    if (item && item != s.caret) SelectCaret(h, s, item, TVC_BYMOUSE);
    // Follows the selection, so a handler for the click already finds the new caret. It is sent
    // for empty space too.
    if (IsWindow(h)) NotifySimple(h, NM_CLICK);
}

// --- Item records ----------------------------------------------------

BOOL GetItem(const TreeState& s, TVITEM* tv)
{
    if (!tv || !Valid(s, tv->hItem)) return FALSE;
    const Item* item = tv->hItem;
    if ((tv->mask & TVIF_TEXT) && tv->pszText && tv->cchTextMax > 0)
    {
        // Leaves room for the final zero: "Folder" in a buffer of 4 becomes "Fol".
        const size_t n = std::min<size_t>(static_cast<size_t>(item->text.GetLength()),
                                          static_cast<size_t>(tv->cchTextMax - 1));
        std::memcpy(tv->pszText, item->text.GetString(), n);
        tv->pszText[n] = '\0';
    }
    if (tv->mask & TVIF_IMAGE) tv->iImage = item->image;
    if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = item->selImage;
    if (tv->mask & TVIF_PARAM) tv->lParam = item->data;
    if (tv->mask & TVIF_STATE) tv->state = item->state & tv->stateMask;
    // Answers 1 or 0; linked items count as well as children that a caller announced.
    if (tv->mask & TVIF_CHILDREN)
        tv->cChildren = item->first ? 1 : (item->children == 1 || item->children == -1 ? 1 : 0);
    // A caller that sets this mask bit must pass the longer TVITEMEX record.
    if (tv->mask & TVIF_INTEGRAL) reinterpret_cast<TVITEMEX*>(tv)->iIntegral = item->integral;
    return TRUE;
}

BOOL SetItem(HWND h, TreeState& s, const TVITEM* tv)
{
    if (!tv || !Valid(s, tv->hItem)) return FALSE;
    Item* item = tv->hItem;
    // Read only when the mask names it, since a plain TVITEM ends before this field.
    const int integral =
        (tv->mask & TVIF_INTEGRAL) ? reinterpret_cast<const TVITEMEX*>(tv)->iIntegral : 1;
    ApplyFields(item, *tv, integral);
    // Setting the expanded bit directly can take the row away from the item on top.
    if ((tv->mask & TVIF_STATE) && (tv->stateMask & TVIS_EXPANDED)) FixTop(h, s);
    Redraw(h);
    return TRUE;
}

Item* NextItem(HWND h, TreeState& s, Item* item, UINT code)
{
    // False for null and TVI_ROOT too, so the cases that accept those test for them separately.
    const bool valid = Valid(s, item);
    switch (code)
    {
    case TVGN_ROOT:
        return s.root.first;
    case TVGN_NEXT:
        return valid ? item->next : nullptr;
    case TVGN_PREVIOUS:
        return valid ? item->prev : nullptr;
    case TVGN_PARENT:
        // A top-level item has no parent as far as callers are concerned; the invisible root is
        // not handed out.
        return valid && item->parent != &s.root ? item->parent : nullptr;
    case TVGN_CHILD:
        return !item || item == TVI_ROOT ? s.root.first : (valid ? item->first : nullptr);
    case TVGN_FIRSTVISIBLE:
        FixTop(h, s);
        return s.top;
    case TVGN_NEXTVISIBLE:
        // NextVisible and PrevVisible expect an item that has a row.
        return valid && IsShown(s, item) ? NextVisible(s, item) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return valid && IsShown(s, item) ? PrevVisible(s, item) : nullptr;
    case TVGN_DROPHILITE:
        return s.drop;
    case TVGN_CARET:
        return s.caret;
    case TVGN_LASTVISIBLE:
        return LastVisible(s);
    default:
        return nullptr;
    }
}

// Where a scroll request (WM_VSCROLL, WM_HSCROLL) moves a position.
int ScrolledTo(HWND h, int bar, WPARAM wParam, int pos, int line, int page, int end)
{
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    // The message carries only 16 bits of the thumb position; GetScrollInfo gives all of it, so
    // long lists can be dragged to the end.
    GetScrollInfo(h, bar, &si);
    return ScrollRequestTarget(LOWORD(wParam), pos, line, page, si.nTrackPos, 0, end);
}

LRESULT HandleMessage(HWND h, TreeState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_DESTROY:
        // Done while the window still exists, so the parent gets a TVN_DELETEITEM for each item.
        DeleteAll(h, s);
        return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT:
    {
        // Insert and some other changes only invalidate the window, so this is where the scroll
        // bars catch up with them.
        SyncScrollBars(h, s);
        // A device context in wParam is drawn into directly. BeginPaint is not called then, so
        // WM_PAINT has to validate the window itself or it would be sent again.
        if (wParam)
        {
            Paint(h, s, reinterpret_cast<HDC>(wParam));
            if (msg == WM_PAINT) ValidateRect(h, nullptr);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc) Paint(h, s, hdc);
        EndPaint(h, &ps);
        // The widest row may have grown while painting.
        SyncScrollBars(h, s);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased; Paint fills it along with the rows, which avoids
        // flicker.
        return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
        FixTop(h, s);
        Redraw(h);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // Both the label widths and the widest row were measured with the old font.
        ForgetWidths(&s.root);
        s.maxWidth = 0;
        if (LOWORD(lParam)) Redraw(h);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        s.focused = true;
        Redraw(h);
        NotifySimple(h, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Redraw(h);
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
    case WM_RBUTTONDOWN:
        OnButtonDown(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_RBUTTONDOWN,
                     msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_RBUTTONUP);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so the release will not arrive here and the press is
        // forgotten.
        if (reinterpret_cast<HWND>(lParam) != h)
        {
            s.tracking = false;
            s.pressed = nullptr;
        }
        return 0;
    case WM_VSCROLL:
    {
        FixTop(h, s);
        const int top = s.top ? RowIndex(s, s.top) : 0;
        SetTopRow(h, s, ScrolledTo(h, SB_VERT, wParam, top, 1, PageRows(h, s), TotalRows(s)));
        return 0;
    }
    case WM_HSCROLL:
        // One line step is 8 pixels and a page is the client width.
        SetXScroll(h, s, ScrolledTo(h, SB_HORZ, wParam, s.xScroll, 8, Client(h).right, s.maxWidth));
        return 0;
    case WM_MOUSEWHEEL:
    {
        FixTop(h, s);
        // One notch is 120 and moves three rows. Turning towards the user gives -120, which
        // becomes 3 rows down; SetTopRow limits the result.
        const int lines = -static_cast<short>(HIWORD(wParam)) / 120 * 3;
        SetTopRow(h, s, (s.top ? RowIndex(s, s.top) : 0) + lines);
        return 0;
    }
    case TVM_INSERTITEM:
        return reinterpret_cast<LRESULT>(
            Insert(h, s, reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM:
    {
        auto* item = reinterpret_cast<Item*>(lParam);
        if (!item || item == TVI_ROOT)
        {
            DeleteAll(h, s);
            return TRUE;
        }
        if (!Valid(s, item)) return FALSE;
        DeleteBranch(h, s, item);
        return TRUE;
    }
    case TVM_EXPAND:
        return Expand(h, s, reinterpret_cast<Item*>(lParam), static_cast<UINT>(wParam), false,
                      TVC_UNKNOWN);
    case TVM_GETITEMRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc) return FALSE;
        Item* item = nullptr;
        // The caller puts the item's handle into the first bytes of the rectangle, so it has to be
        // copied out before the result overwrites it.
        std::memcpy(&item, rc, sizeof(item));
        if (!Valid(s, item)) return FALSE;
        FixTop(h, s);
        int y = 0;
        if (!RowTop(h, s, item, y)) return FALSE;
        // Nonzero asks for the label alone, zero for the full width of the row.
        if (wParam)
        {
            const RowParts p = PartsOf(h, s, item, Depth(s, item));
            *rc = RECT{p.textLeft, y, p.textRight, y + RowHeight(s, item)};
        }
        else
            *rc = RECT{0, y, Client(h).right, y + RowHeight(s, item)};
        return TRUE;
    }
    case TVM_GETCOUNT:
        // Counts all items, also those in collapsed branches.
        return static_cast<LRESULT>(s.live.size());
    case TVM_GETVISIBLECOUNT:
        return Client(h).bottom / ItemHeight(s);
    case TVM_GETINDENT:
        return s.indent;
    case TVM_SETINDENT:
        // At least 4, as the cells for lines and buttons are laid out from the indent.
        s.indent = std::max(static_cast<int>(wParam), 4);
        Redraw(h);
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? s.stateList : s.normal);
    case TVM_SETIMAGELIST:
    {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? s.stateList : s.normal;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        // The indent grows to fit wider images but does not shrink: 32-pixel images raise 19 to
        // 35, 16-pixel images leave it at 19.
        if (wParam == TVSIL_NORMAL && s.normal)
            s.indent = std::max(s.indent, static_cast<int>(ImageSize(s.normal).cx) + 3);
        Redraw(h);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(
            NextItem(h, s, reinterpret_cast<Item*>(lParam), static_cast<UINT>(wParam)));
    case TVM_SELECTITEM:
    {
        auto* item = reinterpret_cast<Item*>(lParam);
        // Null passes, as it clears the caret or the drop target.
        if (item && !Valid(s, item)) return FALSE;
        switch (wParam)
        {
        case TVGN_CARET:
            return SelectCaret(h, s, item, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
            if (s.drop != item)
            {
                s.drop = item;
                Redraw(h);
            }
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (!item) return FALSE;
            // Opens the ancestors so that the item has a row. It then goes to the top, or as near
            // as a full last page allows.
            EnsureVisible(h, s, item);
            SetTopRow(h, s, RowIndex(s, item));
            return TRUE;
        default:
            return FALSE;
        }
    }
    case TVM_GETITEM:
        return GetItem(s, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM:
        return SetItem(h, s, reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETITEMSTATE:
    {
        auto* item = reinterpret_cast<Item*>(wParam);
        return Valid(s, item) ? (item->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_EDITLABEL:
        return reinterpret_cast<LRESULT>(EditLabel(h, s, reinterpret_cast<Item*>(lParam)));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(s.edit);
    case TVM_ENDEDITLABELNOW:
        if (!s.edit) return FALSE;
        // Nonzero in wParam cancels the edit, zero keeps the text.
        EndEdit(h, s, wParam != 0);
        return TRUE;
    case TVM_HITTEST:
    {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info) return 0;
        info->hItem = HitTest(h, s, info->pt, info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(CreateDragImage(h, s, reinterpret_cast<Item*>(lParam)));
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB:
    {
        Item* parent = nullptr;
        const TVSORTCB* cb = nullptr;
        if (msg == TVM_SORTCHILDREN)
            parent = reinterpret_cast<Item*>(lParam);
        else
        {
            cb = reinterpret_cast<const TVSORTCB*>(lParam);
            if (!cb || !cb->lpfnCompare) return FALSE;
            parent = cb->hParent;
        }
        // The root is not in the set of live items, so it is singled out before the handle is
        // checked.
        if (!parent || parent == TVI_ROOT)
            parent = &s.root;
        else if (!Valid(s, parent))
            return FALSE;
        // The caller's function compares the lParam values and sorts one level. The sort by text
        // goes into the lower levels as well when wParam is nonzero.
        if (cb)
            SortLevel(parent, false,
                      [cb](const Item* a, const Item* b)
                      { return cb->lpfnCompare(a->data, b->data, cb->lParam) < 0; });
        else
            SortLevel(parent, wParam != 0,
                      [](const Item* a, const Item* b) {
                          return AfxCompareText(a->text.GetString(), b->text.GetString(), true) < 0;
                      });
        Redraw(h);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE:
        return EnsureVisible(h, s, reinterpret_cast<Item*>(lParam));
    case TVM_SETITEMHEIGHT:
    {
        const int old = ItemHeight(s);
        // Read as a signed 16-bit value, so -1 arrives as negative and returns the height to the
        // one computed from font and images.
        const int height = static_cast<short>(wParam);
        s.itemHeight = height > 0 ? height : 0;
        FixTop(h, s);
        Redraw(h);
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return ItemHeight(s);
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK TreeWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Gives the shared window procedure the two things specific to this control: how to create its
    // state and which function handles messages with it.
    return ctrl::StatefulProc<TreeState>(
        h, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new TreeState; },
        HandleMessage);
}

// Linking the control registers the class, so that windows made by class
// name find it.
const bool g_registered = (AfxRegisterTreeViewClass(), true);

} // namespace

// Lies outside the unnamed namespace so that other files can call it, while g_registered above
// calls it during static initialization.
void AfxRegisterTreeViewClass()
{
    ctrl::RegisterStatefulClass(kClassName, &TreeWndProc);
}
