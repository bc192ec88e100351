// The menu loop: popups as owned, exactly placed windows, the bar's
// selection, mouse and keyboard, the notifications the owner gets and the
// command it gets at the end.
//
// While the loop runs it takes every message itself: input goes to the
// menus (after the WH_MSGFILTER hooks, MSGF_MENU, have seen it), anything
// else is dispatched as usual, so windows keep painting and a posted
// WM_CANCELMODE reaches its window and ends the loop.
#include "platform/win/gdi/DCApi.h"
#include "platform/win/res/MenuLoop.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>

namespace
{

using namespace menus;

constexpr const char* kPopupClass = "#32768";

// One open menu in the chain from the bar or first popup down to the innermost submenu. For
// popups, layout and origin are kept for painting and hit-testing; the bar leaves them unset and
// is laid out afresh whenever it is needed.
struct Level
{
    HMENU menu = nullptr;
    HWND window = nullptr; // the popup window; null for the bar
    int selected = -1;
    PopupLayout layout;
    POINT origin{}; // screen position of the popup window
};

// One tracking session, living on the stack of the function that starts it. Setting done ends it;
// command and commandMenu count only when chosen is set too, so done alone means the menu was
// cancelled.
struct Loop
{
    HWND owner = nullptr; // gets the notifications and the command
    HWND frame = nullptr; // the window whose bar is tracked; null for a popup menu
    UINT flags = 0;       // TPM_*
    bool keyboard = false;
    bool done = false;
    bool chosen = false;
    UINT command = 0;
    HMENU commandMenu = nullptr;
    RECT exclude{0, 0, 0, 0};
    std::vector<Level> levels; // [0] the bar, or the first popup
    Loop* outer = nullptr;
};

// The innermost running loop, or null. Run links a loop in on entry and restores the outer one on
// exit, so the chain follows the call stack.
Loop* g_loop = nullptr;

bool BarMode(const Loop& loop)
{
    // The bar is recognised by a frame together with a first level that has no window. A system
    // menu opened by TrackSystemMenu sets no frame and so counts as a popup.
    return loop.frame && !loop.levels.empty() && !loop.levels[0].window;
}

size_t FirstPopup(const Loop& loop)
{
    return BarMode(loop) ? 1 : 0;
}

bool Notify(const Loop& loop)
{
    return !(loop.flags & TPM_NONOTIFY);
}

bool IsSystemMenu(HMENU hMenu)
{
    return SystemMenuOwner(hMenu) != nullptr;
}

MenuItem* ItemAt(const Level& level, int index)
{
    // The record is looked up by handle on each call, so a destroyed menu or an index out of range
    // gives null. The pointer points into the item vector: do not keep it across a message to the
    // owner, who may change the menu.
    MenuRecord* rec = Lookup(level.menu);
    if (!rec || index < 0 || index >= static_cast<int>(rec->items.size())) return nullptr;
    return &rec->items[static_cast<size_t>(index)];
}

int ItemCount(const Level& level)
{
    MenuRecord* rec = Lookup(level.menu);
    return rec ? static_cast<int>(rec->items.size()) : 0;
}

RECT BarScreenRect(HWND hFrame)
{
    RECT bar = winsys::MenuBarRect(hFrame);
    RECT wr{};
    GetWindowRect(hFrame, &wr);
    // MenuBarRect counts from the window's top-left corner, so the window's screen position is
    // added.
    OffsetRect(&bar, wr.left, wr.top);
    return bar;
}

void RedrawBar(const Loop& loop)
{
    // The bar lies in the non-client area, which is why RDW_FRAME is needed to repaint it.
    if (loop.frame && IsWindow(loop.frame))
        RedrawWindow(loop.frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void RedrawLevel(const Loop& loop, const Level& level)
{
    if (level.window)
        InvalidateRect(level.window, nullptr, FALSE);
    else
        RedrawBar(loop);
}

// WM_MENUSELECT for the item now selected at a level (nothing selected:
// the menu itself with no item).
void SendMenuSelect(const Loop& loop, const Level& level, bool byMouse)
{
    if (!Notify(loop)) return;
    const MenuItem* item = ItemAt(level, level.selected);
    if (!item) return;
    UINT flags = MF_HILITE | (item->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                 (item->type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR));
    if (item->subMenu) flags |= MF_POPUP;
    if (byMouse) flags |= MF_MOUSESELECT;
    if (IsSystemMenu(level.menu)) flags |= MF_SYSMENU;
    // An item with a submenu is reported by position, another by its command id. A submenu in
    // third place sends 2 with MF_POPUP set.
    const UINT id = item->subMenu ? static_cast<UINT>(level.selected) : item->id;
    SendMessage(loop.owner, WM_MENUSELECT, MAKEWPARAM(id, flags),
                reinterpret_cast<LPARAM>(level.menu));
}

void ClosePopupsAbove(Loop& loop, size_t keep)
{
    // Levels 0 to keep stay open and the rest close from the innermost outwards. With three levels
    // and keep 0, level 2 goes first and then level 1.
    while (loop.levels.size() > keep + 1)
    {
        // The level is copied and taken off the chain before its window is destroyed and the owner
        // is told, so messages handled meanwhile no longer find it.
        Level level = loop.levels.back();
        loop.levels.pop_back();
        if (level.window) DestroyWindow(level.window);
        if (Notify(loop) && IsMenu(level.menu))
            SendMessage(loop.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.menu),
                        MAKELPARAM(0, IsSystemMenu(level.menu) ? 1 : 0));
    }
    if (!loop.levels.empty()) RedrawLevel(loop, loop.levels.back());
}

void Select(Loop& loop, size_t levelIndex, int index, bool byMouse)
{
    if (levelIndex >= loop.levels.size()) return;
    Level& level = loop.levels[levelIndex];
    // Without a change there is no redraw and no message, so moving the mouse within one item does
    // not flood the owner with WM_MENUSELECT.
    if (level.selected == index) return;
    level.selected = index;
    RedrawLevel(loop, level);
    SendMenuSelect(loop, loop.levels[levelIndex], byMouse);
}

int FirstSelectable(const Level& level)
{
    // Only separators are passed over. A disabled item can be selected, though Choose will not run
    // it.
    for (int i = 0; i < ItemCount(level); ++i)
        if (!ItemAt(level, i)->IsSeparator()) return i;
    return -1;
}

// The next item in a direction, wrapping round and passing separators.
int Step(const Level& level, int from, int direction)
{
    const int count = ItemCount(level);
    if (count == 0) return -1;
    int i = from;
    // At most count steps are tried, so a menu of nothing but separators ends with -1. Among four
    // items, going down from 3 gives (3 + 1 + 4) % 4 = 0 and going up from 0 gives 3. A negative
    // start enters at the first or last item, depending on the direction.
    for (int n = 0; n < count; ++n)
    {
        i = i < 0 ? (direction > 0 ? 0 : count - 1) : (i + direction + count) % count;
        if (!ItemAt(level, i)->IsSeparator()) return i;
    }
    return -1;
}

// Places a popup of the size at (x, y) as the flags and the excluded
// rectangle ask, kept on the screen.
POINT PlacePopup(SIZE size, int x, int y, UINT flags, const RECT& exclude)
{
    const SIZE screen = GetScreenSize();
    if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    RECT rc{x, y, x + size.cx, y + size.cy};
    RECT overlap{};
    // The popup moves only if it really overlaps the excluded rectangle; touching its edge is
    // allowed. With a rectangle from 500 to 700, a popup 150 wide and a screen 800 wide, 700 + 150
    // does not fit, so the popup goes to 500 - 150 = 350.
    if (!IsRectEmpty(&exclude) && IntersectRect(&overlap, &rc, &exclude))
    {
        if (flags & TPM_VERTICAL)
            rc.top = exclude.bottom + size.cy <= screen.cy ? exclude.bottom : exclude.top - size.cy;
        else
            rc.left = exclude.right + size.cx <= screen.cx ? exclude.right : exclude.left - size.cx;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A popup
    // larger than the screen is placed at 0, so its top-left part shows.
    x = std::clamp<int>(rc.left, 0, std::max<int>(0, screen.cx - size.cx));
    y = std::clamp<int>(rc.top, 0, std::max<int>(0, screen.cy - size.cy));
    return POINT{x, y};
}

LRESULT CALLBACK PopupProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        // The window stores nothing of its own; its level is found by searching the running loops.
        // The outer loops are searched as well, so their popups can still repaint while a nested
        // menu is open.
        for (Loop* loop = g_loop; loop; loop = loop->outer)
            for (const Level& level : loop->levels)
                if (level.window == hWnd)
                {
                    MenuView view;
                    view.selected = level.selected;
                    view.showAccel = loop->keyboard || GetKeyState(VK_MENU) < 0;
                    DrawPopup(hdc, level.menu, level.layout, loop->owner, view);
                }
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, leaving all drawing to WM_PAINT and avoiding a flash
        // in between.
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A click on a popup must not take the activation away from the owner's window.
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    WNDCLASS wc{};
    // Called for each popup, but once the class exists this returns early.
    if (GetClassInfo(nullptr, kPopupClass, &wc)) return;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = &PopupProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
}

// Opens the popup of hMenu at (x, y) as a new level.
void ShowPopup(Loop& loop, HMENU hMenu, int parentIndex, int x, int y, UINT flags,
               const RECT& exclude, bool selectFirst)
{
    // The owner hears WM_INITMENUPOPUP before anything is measured, because that is where programs
    // usually fill in or change the menu. Measuring earlier would give the popup an outdated size.
    if (!IsMenu(hMenu)) return;
    if (Notify(loop))
        SendMessage(loop.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu),
                    MAKELPARAM(std::max(parentIndex, 0), IsSystemMenu(hMenu) ? 1 : 0));
    // Checked again because the owner's handler may have ended the loop or destroyed the menu.
    if (loop.done || !IsMenu(hMenu)) return;
    // A system menu is updated before the layout, so that the measurements match the items that
    // will be shown.
    if (HWND sys = SystemMenuOwner(hMenu)) UpdateSystemMenu(sys, hMenu);
    Level level;
    level.menu = hMenu;
    level.layout = LayOutPopup(hMenu, loop.owner);
    level.origin = PlacePopup(level.layout.size, x, y, flags, exclude);
    RegisterPopupClass();
    HWND ownerTop = loop.owner ? GetAncestor(loop.owner, GA_ROOT) : nullptr;
    level.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupClass,
                                  "", WS_POPUP | WS_CLIPSIBLINGS, level.origin.x, level.origin.y,
                                  level.layout.size.cx, level.layout.size.cy, ownerTop, nullptr,
                                  nullptr, nullptr);
    // The level joins the chain before the window is shown, since PopupProc finds what to paint
    // through the chain. The push may move the vector's elements, so references to a Level taken
    // earlier are no longer valid after this call.
    loop.levels.push_back(level);
    ShowWindow(level.window, SW_SHOWNOACTIVATE);
    if (selectFirst)
        Select(loop, loop.levels.size() - 1, FirstSelectable(loop.levels.back()), false);
}

// Opens the submenu of the selected item of a level.
void OpenSubmenu(Loop& loop, size_t levelIndex, bool selectFirst)
{
    ClosePopupsAbove(loop, levelIndex);
    const Level& level = loop.levels[levelIndex];
    const MenuItem* item = ItemAt(level, level.selected);
    if (!item || !item->subMenu || item->IsDisabled()) return;
    // The handle and index are copied now, because the calls below send messages to the owner and
    // add a level, after which item and level may no longer be valid.
    const HMENU sub = item->subMenu;
    const int index = level.selected;
    if (!level.window)
    {
        // Below the bar item.
        const BarLayout bar =
            LayOutBar(level.menu, loop.owner,
                      BarScreenRect(loop.frame).right - BarScreenRect(loop.frame).left);
        RECT rc = bar.items[static_cast<size_t>(index)];
        const RECT screen = BarScreenRect(loop.frame);
        OffsetRect(&rc, screen.left, screen.top);
        ShowPopup(loop, sub, index, rc.left, rc.bottom, TPM_VERTICAL, rc, selectFirst);
        RedrawBar(loop);
        return;
    }
    // Beside the popup item, overlapping the parent's border.
    RECT rc = level.layout.items[static_cast<size_t>(index)];
    OffsetRect(&rc, level.origin.x, level.origin.y);
    RECT parent{level.origin.x, level.origin.y, level.origin.x + level.layout.size.cx,
                level.origin.y + level.layout.size.cy};
    // The two-pixel overlap makes PlacePopup see an intersection with the parent, so it moves the
    // submenu to the parent's right edge, or to the left side when there is no room. The 4 equals
    // a popup's border and top padding, 1 + 3, so the submenu's first row lines up with the parent
    // item.
    ShowPopup(loop, sub, index, parent.right - 2, rc.top - 4, TPM_LEFTALIGN, parent, selectFirst);
}

void Choose(Loop& loop, size_t levelIndex, int index, bool byKeyboard)
{
    // The selection moves even to a disabled item, so the user sees what was hit although nothing
    // runs.
    Select(loop, levelIndex, index, !byKeyboard);
    const MenuItem* item = ItemAt(loop.levels[levelIndex], index);
    // A disabled item neither runs nor sends its command.
    if (!item || item->IsSeparator() || item->IsDisabled()) return;
    if (item->subMenu)
    {
        OpenSubmenu(loop, levelIndex, byKeyboard);
        return;
    }
    // The command is only recorded here. It is sent or returned after Run has closed the popups,
    // and commandMenu lets Deliver tell a system menu's command from an ordinary one.
    loop.chosen = true;
    loop.command = item->id;
    loop.commandMenu = loop.levels[levelIndex].menu;
    loop.done = true;
}

// The bar selection moves (by keyboard), opening the new item's popup when
// one was open.
void MoveOnBar(Loop& loop, int direction, bool open)
{
    Level& bar = loop.levels[0];
    const int next = Step(bar, bar.selected, direction);
    ClosePopupsAbove(loop, 0);
    Select(loop, 0, next, false);
    // If the new bar item has no submenu, OpenSubmenu returns without a popup. The bar is then the
    // innermost level, and further arrow keys just move along it.
    if (open) OpenSubmenu(loop, 0, true);
}

struct Hit
{
    int level = -1; // -1: outside every menu
    int item = -1;
};

Hit HitTest(const Loop& loop, POINT pt)
{
    // The innermost level is tried first, because a submenu may lie over its parent and the
    // topmost one must win.
    for (size_t i = loop.levels.size(); i-- > 0;)
    {
        const Level& level = loop.levels[i];
        if (level.window)
        {
            RECT rc{level.origin.x, level.origin.y, level.origin.x + level.layout.size.cx,
                    level.origin.y + level.layout.size.cy};
            if (!PtInRect(&rc, pt)) continue;
            // A point on the border or padding is inside the menu but on no item. It keeps item
            // -1, so a click there is not taken for one outside.
            Hit hit{static_cast<int>(i), -1};
            const POINT local{pt.x - level.origin.x, pt.y - level.origin.y};
            for (size_t k = 0; k < level.layout.items.size(); ++k)
                if (PtInRect(&level.layout.items[k], local)) hit.item = static_cast<int>(k);
            return hit;
        }
        const RECT bar = BarScreenRect(loop.frame);
        if (!PtInRect(&bar, pt)) continue;
        const BarLayout layout = LayOutBar(level.menu, loop.owner, bar.right - bar.left);
        Hit hit{static_cast<int>(i), -1};
        const POINT local{pt.x - bar.left, pt.y - bar.top};
        for (size_t k = 0; k < layout.items.size(); ++k)
            if (PtInRect(&layout.items[k], local)) hit.item = static_cast<int>(k);
        return hit;
    }
    return Hit{};
}

void OnMouse(Loop& loop, const MSG& msg)
{
    // The position comes from msg.pt, which is in screen coordinates, so client and non-client
    // messages can be tested alike.
    const Hit hit = HitTest(loop, msg.pt);
    const bool onBar = hit.level == 0 && BarMode(loop);
    switch (msg.message)
    {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // When the pointer leaves the menus or crosses a border, the last selection stays.
        if (hit.level < 0 || hit.item < 0) return;
        if (onBar)
        {
            // Sliding along the bar switches popups while one is open.
            if (loop.levels.size() > 1 && loop.levels[0].selected != hit.item)
            {
                ClosePopupsAbove(loop, 0);
                Select(loop, 0, hit.item, true);
                OpenSubmenu(loop, 0, false);
            }
            return;
        }
        if (loop.levels[static_cast<size_t>(hit.level)].selected != hit.item ||
            loop.levels.size() > static_cast<size_t>(hit.level) + 1)
        {
            const size_t level = static_cast<size_t>(hit.level);
            // Worked out before Select changes the selection. When the pointer comes back to the
            // item whose submenu is open, this is false and the submenu stays open; another item
            // closes the deeper levels first.
            const bool reselect = loop.levels[level].selected != hit.item;
            if (reselect) ClosePopupsAbove(loop, level);
            Select(loop, level, hit.item, true);
            const MenuItem* item = ItemAt(loop.levels[level], hit.item);
            if (reselect && item && item->subMenu) OpenSubmenu(loop, level, false);
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (hit.level < 0)
        {
            // A click outside every menu closes them all; the click is spent.
            loop.done = true;
            return;
        }
        if (onBar)
        {
            if (hit.item < 0) return;
            // A second press on the bar item whose popup is open closes the menu.
            if (loop.levels[0].selected == hit.item && loop.levels.size() > 1)
            {
                loop.done = true;
                return;
            }
            ClosePopupsAbove(loop, 0);
            Select(loop, 0, hit.item, true);
            OpenSubmenu(loop, 0, false);
            return;
        }
        if (hit.item >= 0)
        {
            const size_t level = static_cast<size_t>(hit.level);
            Select(loop, level, hit.item, true);
            const MenuItem* item = ItemAt(loop.levels[level], hit.item);
            // In a popup a press only selects and opens submenus; commands run on release. An item
            // whose submenu is already open is not opened again, since its level is then not the
            // innermost.
            if (item && item->subMenu && loop.levels.size() == level + 1)
                OpenSubmenu(loop, level, false);
        }
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    {
        const bool right = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
        if (right && !(loop.flags & TPM_RIGHTBUTTON)) return;
        // The release that follows a press on the bar ends up here and does nothing, so the popup
        // just opened stays.
        if (hit.level < 0 || onBar || hit.item < 0) return;
        const MenuItem* item = ItemAt(loop.levels[static_cast<size_t>(hit.level)], hit.item);
        if (item && !item->subMenu) Choose(loop, static_cast<size_t>(hit.level), hit.item, false);
        return;
    }
    default:
        return;
    }
}

// The owner's answer to a character no item of the menu has as its key.
void AskMenuChar(Loop& loop, size_t levelIndex, UINT ch)
{
    const Level& level = loop.levels[levelIndex];
    UINT flags = level.window ? MF_POPUP : 0;
    if (IsSystemMenu(level.menu)) flags |= MF_SYSMENU;
    const LRESULT answer = SendMessage(loop.owner, WM_MENUCHAR, MAKEWPARAM(ch, flags),
                                       reinterpret_cast<LPARAM>(level.menu));
    // The low word of the answer is an item position and the high word the action: 2 with
    // MNC_EXECUTE runs the third item. Other actions leave the menu as it was.
    const int index = LOWORD(answer);
    switch (HIWORD(answer))
    {
    case MNC_CLOSE:
        loop.done = true;
        break;
    case MNC_EXECUTE:
        Choose(loop, levelIndex, index, true);
        break;
    case MNC_SELECT:
        Select(loop, levelIndex, index, false);
        break;
    default:
        break;
    }
}

void OnChar(Loop& loop, UINT ch)
{
    if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
    // Only the innermost menu is searched. Run passes no character of 0, so items without an
    // access key, for which AccessKey gives 0, cannot match.
    const size_t levelIndex = loop.levels.size() - 1;
    Level& level = loop.levels[levelIndex];
    std::vector<int> matches;
    for (int i = 0; i < ItemCount(level); ++i)
        if (AccessKey(ItemAt(level, i)->text) == ch) matches.push_back(i);
    if (matches.empty())
    {
        AskMenuChar(loop, levelIndex, ch);
        return;
    }
    if (matches.size() > 1)
    {
        // Several items share the key: each press moves to the next one.
        auto next = std::upper_bound(matches.begin(), matches.end(), level.selected);
        // The matches are in ascending order, as upper_bound needs. With matches 1, 4 and 6, a
        // selection of 4 moves to 6, and from 6 it wraps to 1. Nothing runs until the user
        // confirms, for instance with Enter.
        Select(loop, levelIndex, next == matches.end() ? matches.front() : *next, false);
        return;
    }
    if (!level.window)
    {
        ClosePopupsAbove(loop, 0);
        Select(loop, 0, matches.front(), false);
        OpenSubmenu(loop, 0, true);
        return;
    }
    Choose(loop, levelIndex, matches.front(), true);
}

void OnKey(Loop& loop, UINT vk)
{
    const size_t last = loop.levels.size() - 1;
    // True only while no popup is open below the bar; with one open, the keys act on the innermost
    // popup.
    const bool inBar = BarMode(loop) && last == 0;
    Level& level = loop.levels[last];
    switch (vk)
    {
    case VK_ESCAPE:
        // Escape ends the loop at the first level and otherwise closes one level, so from a bar
        // item's popup it goes back to the bar.
        if (inBar || last == 0)
        {
            loop.done = true;
        }
        else
        {
            // The owner hears that the selection is back in the parent.
            ClosePopupsAbove(loop, last - 1);
            SendMenuSelect(loop, loop.levels[last - 1], false);
        }
        break;
    case VK_MENU:
    case VK_F10:
        loop.done = true;
        break;
    case VK_LEFT:
        if (inBar)
            MoveOnBar(loop, -1, false);
        else if (last > FirstPopup(loop))
        {
            ClosePopupsAbove(loop, last - 1);
            SendMenuSelect(loop, loop.levels[last - 1], false);
        }
        else if (BarMode(loop))
            MoveOnBar(loop, -1, true);
        break;
    case VK_RIGHT:
    {
        if (inBar)
        {
            MoveOnBar(loop, 1, false);
            break;
        }
        // Right opens the selected item's submenu if it can. Otherwise, with nothing selected, a
        // plain command or a disabled submenu, it moves on along the bar when there is one.
        const MenuItem* item = ItemAt(level, level.selected);
        if (item && item->subMenu && !item->IsDisabled())
            OpenSubmenu(loop, last, true);
        else if (BarMode(loop))
            MoveOnBar(loop, 1, true);
        break;
    }
    case VK_UP:
    case VK_DOWN:
        if (inBar)
            OpenSubmenu(loop, 0, true);
        else
            Select(loop, last, Step(level, level.selected, vk == VK_DOWN ? 1 : -1), false);
        break;
    case VK_HOME:
        // Starting from -1 makes Step enter at the first item going forward, or at the last going
        // back for End, passing separators at that edge.
        if (!inBar) Select(loop, last, Step(level, -1, 1), false);
        break;
    case VK_END:
        if (!inBar) Select(loop, last, Step(level, -1, -1), false);
        break;
    case VK_RETURN:
        if (inBar)
            OpenSubmenu(loop, 0, true);
        else if (level.selected >= 0)
            Choose(loop, last, level.selected, true);
        break;
    default:
        break;
    }
}

void Run(Loop& loop)
{
    // The caller has already filled in the first level. If ShowPopup gave up and left none, the
    // loop below does not run, but the clean-up and closing notifications still happen.
    loop.outer = g_loop;
    g_loop = &loop;
    const HWND captureTo = loop.frame ? loop.frame : loop.owner;
    // The capture brings mouse input from outside the menus here too, so that a click elsewhere
    // can close them.
    if (captureTo) SetCapture(captureTo);
    while (!loop.done && !loop.levels.empty())
    {
        // Handlers run during the last message may have destroyed the owner or the frame, so both
        // are checked before waiting for another.
        if (!IsWindow(loop.owner) || (loop.frame && !IsWindow(loop.frame))) break;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0))
        {
            // The program quits: the loop ends and the quit goes on.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (CallMsgFilter(&msg, MSGF_MENU)) continue;
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK))
        {
            // The wheel is swallowed, so it does not scroll a window behind the open menu.
            if (msg.message != WM_MOUSEWHEEL) OnMouse(loop, msg);
            continue;
        }
        switch (msg.message)
        {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Translation posts the WM_CHAR or WM_SYSCHAR on which access keys depend; OnKey
            // handles only the key itself.
            TranslateMessage(&msg);
            OnKey(loop, static_cast<UINT>(msg.wParam));
            continue;
        case WM_CHAR:
        case WM_SYSCHAR:
            // Enter and Escape also produce characters, 0x0D and 0x1B. They were handled as keys
            // already, and this test keeps them from being looked up as access keys.
            if (msg.wParam > ' ' && msg.wParam != 0x7F) OnChar(loop, static_cast<UINT>(msg.wParam));
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            continue;
        default:
            DispatchMessage(&msg);
        }
    }
    ClosePopupsAbove(loop, 0);
    // ClosePopupsAbove keeps level 0, so a popup menu's first window is closed by hand here. The
    // bar has no window and is skipped.
    if (!loop.levels.empty() && loop.levels[0].window)
    {
        DestroyWindow(loop.levels[0].window);
        if (Notify(loop) && IsMenu(loop.levels[0].menu))
            SendMessage(loop.owner, WM_UNINITMENUPOPUP,
                        reinterpret_cast<WPARAM>(loop.levels[0].menu), 0);
    }
    loop.levels.clear();
    // Released only if it is still held by the same window, since another window may have taken
    // the capture meanwhile.
    if (captureTo && GetCapture() == captureTo) ReleaseCapture();
    // The loop is unlinked before the bar is redrawn, so BarView no longer reports its selection,
    // and before the owner is told, so a handler of WM_EXITMENULOOP can start a new menu without
    // Begin refusing it.
    g_loop = loop.outer;
    RedrawBar(loop);
    if (Notify(loop) && IsWindow(loop.owner))
    {
        // Flags of 0xFFFF with a null menu are the Windows sign that the menu has closed.
        SendMessage(loop.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(loop.owner, WM_EXITMENULOOP, loop.frame ? FALSE : TRUE, 0);
    }
}

// Delivers the chosen command: WM_SYSCOMMAND for a system menu's item,
// WM_COMMAND otherwise, posted so that it runs once the menu is gone.
void Deliver(const Loop& loop)
{
    if (!loop.chosen || !IsWindow(loop.owner)) return;
    if (HWND sys = SystemMenuOwner(loop.commandMenu))
        PostMessage(sys, WM_SYSCOMMAND, loop.command, 0);
    else
        PostMessage(loop.owner, WM_COMMAND, MAKEWPARAM(loop.command, 0), 0);
}

bool Begin(Loop& loop, HMENU hMenu, BOOL trackPopup)
{
    // A second loop needs TPM_RECURSE and is refused before any notification goes out. Bar and
    // system menus set no flags, so they cannot start while another menu is tracked.
    if (g_loop && !(loop.flags & TPM_RECURSE)) return false;
    if (Notify(loop))
    {
        SendMessage(loop.owner, WM_ENTERMENULOOP, trackPopup, 0);
        SendMessage(loop.owner, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
    }
    // The owner may have destroyed the menu or itself while handling the two messages.
    return IsMenu(hMenu) && IsWindow(loop.owner);
}

void TrackBar(HWND hFrame, int item, bool open, bool keyboard)
{
    HMENU hMenu = GetMenu(hFrame);
    if (!hMenu || GetMenuItemCount(hMenu) <= 0) return;
    Loop loop;
    loop.owner = hFrame;
    loop.frame = hFrame;
    loop.keyboard = keyboard;
    if (!Begin(loop, hMenu, FALSE)) return;
    Level bar;
    bar.menu = hMenu;
    // The level has no window, which marks it as the bar. It must be in place before Select and
    // OpenSubmenu, which work on loop.levels.
    loop.levels.push_back(bar);
    Select(loop, 0, item, !keyboard);
    if (open) OpenSubmenu(loop, 0, keyboard);
    Run(loop);
    Deliver(loop);
}

} // namespace

namespace menus
{

MenuView BarView(HWND hFrame)
{
    MenuView view;
    view.showAccel = GetKeyState(VK_MENU) < 0;
    for (Loop* loop = g_loop; loop; loop = loop->outer)
    {
        // Popup menus and loops of other frames do not affect this bar, which then shows no
        // selection.
        if (loop->frame != hFrame || !BarMode(*loop)) continue;
        view.selected = loop->levels[0].selected;
        view.open = loop->levels.size() > 1;
        view.showAccel = view.showAccel || loop->keyboard;
    }
    return view;
}

void MenuLoopMenuDestroyed(HMENU hMenu)
{
    for (Loop* loop = g_loop; loop; loop = loop->outer)
        for (const Level& level : loop->levels)
            if (level.menu == hMenu) loop->done = true;
}

void CancelLoopFor(HWND hWnd)
{
    for (Loop* loop = g_loop; loop; loop = loop->outer)
        if (loop->owner == hWnd || loop->frame == hWnd ||
            (loop->owner && GetAncestor(loop->owner, GA_ROOT) == hWnd))
            loop->done = true;
}

void TrackBarFromKey(HWND hFrame, UINT key)
{
    HMENU hMenu = GetMenu(hFrame);
    // Alt or F10 alone selects the first bar item without opening its popup; a matching letter
    // opens the popup at once, with its first item selected.
    if (key == 0)
    {
        TrackBar(hFrame, 0, false, true);
        return;
    }
    if (key == ' ')
    {
        TrackSystemMenu(hFrame, true);
        return;
    }
    UINT ch = key;
    if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
    if (MenuRecord* rec = Lookup(hMenu))
        for (size_t i = 0; i < rec->items.size(); ++i)
            if (AccessKey(rec->items[i].text) == ch)
            {
                TrackBar(hFrame, static_cast<int>(i), true, true);
                return;
            }
    // No item has the key: the window decides (a menu bar of its own may).
    const UINT flags = hMenu ? 0 : MF_SYSMENU;
    // A window without a menu bar is asked about its system menu, and MF_SYSMENU in the flags says
    // so.
    HMENU asked = hMenu ? hMenu : GetSystemMenu(hFrame, FALSE);
    SendMessage(hFrame, WM_MENUCHAR, MAKEWPARAM(ch, flags), reinterpret_cast<LPARAM>(asked));
}

void TrackBarFromMouse(HWND hFrame, POINT screen)
{
    HMENU hMenu = GetMenu(hFrame);
    const RECT bar = BarScreenRect(hFrame);
    // Laid out with the bar's current width, so wrapped rows are hit where they lie. A press
    // beside the items starts nothing.
    const BarLayout layout = LayOutBar(hMenu, hFrame, bar.right - bar.left);
    const POINT local{screen.x - bar.left, screen.y - bar.top};
    for (size_t i = 0; i < layout.items.size(); ++i)
        if (PtInRect(&layout.items[i], local))
        {
            TrackBar(hFrame, static_cast<int>(i), true, false);
            return;
        }
}

void TrackSystemMenu(HWND hFrame, bool fromKeyboard)
{
    if (!(GetWindowLong(hFrame, GWL_STYLE) & WS_SYSMENU)) return;
    HMENU hSys = GetSystemMenu(hFrame, FALSE);
    // Below the caption's left end, where the window's icon would be.
    RECT wr{};
    GetWindowRect(hFrame, &wr);
    const int y = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    Loop loop;
    loop.owner = hFrame;
    loop.keyboard = fromKeyboard;
    if (!Begin(loop, hSys, FALSE)) return;
    // The empty excluded rectangle makes PlacePopup skip its avoidance step and only keep the
    // popup on the screen.
    ShowPopup(loop, hSys, 0, wr.left + GetSystemMetrics(SM_CXFRAME), y, TPM_LEFTALIGN,
              RECT{0, 0, 0, 0}, fromKeyboard);
    Run(loop);
    Deliver(loop);
}

} // namespace menus

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm)
{
    if (!IsMenu(hMenu) || !IsWindow(hwnd)) return FALSE;
    Loop loop;
    loop.owner = hwnd;
    loop.flags = uFlags;
    if (lptpm) loop.exclude = lptpm->rcExclude;
    if (!Begin(loop, hMenu, TRUE)) return FALSE;
    ShowPopup(loop, hMenu, 0, x, y, uFlags, loop.exclude, false);
    Run(loop);
    // With TPM_RETURNCMD the id is returned and nothing is posted. A cancelled menu returns 0, so
    // an item whose id is 0 looks the same to the caller.
    if (uFlags & TPM_RETURNCMD) return loop.chosen ? static_cast<BOOL>(loop.command) : 0;
    if (Notify(loop)) Deliver(loop);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    // The excluded rectangle passed here is ignored; callers who need one use TrackPopupMenuEx.
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL EndMenu()
{
    if (!g_loop) return FALSE;
    // Ends only the innermost loop. Run notices before fetching its next message, so the popups
    // are still open when this returns.
    g_loop->done = true;
    return TRUE;
}
