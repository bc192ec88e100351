// The MDI client window ("MDICLIENT"): its children, which one is active
// and maximised, their arrangement, and the window list and maximised
// child's buttons in the frame's menu.
#include "platform/win/docview/MDIFrameWnd.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/res/Menu.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

// Implements the MDI client window: one ClientState per client, kept in g_clients from WM_CREATE
// to WM_NCDESTROY, drives everything here. Messages reach MDIClientProc, which looks up the state
// and calls Activate for a change of active child, Cascade, Tile or ArrangeIcons for layout, and
// RefreshList for the menus. RefreshList rebuilds the numbered list in the window menu and then
// lets Decorate put a maximised child's system menu and buttons into the frame's bar, or take them
// out. Child control ids tie it together: they run without gaps from idFirst, order the list and
// serve as its command ids, and AfxMDIClientChildGone closes the gap when a child is destroyed.
struct ClientState
{
    HMENU hWindowMenu = nullptr; // the popup listing the children
    UINT idFirst = AFX_IDM_FIRST_MDICHILD;
    HWND hActive = nullptr;
    HMENU hDecorated = nullptr; // the frame menu carrying a maximised child's items
    HWND hDecoratedChild = nullptr;
    HBITMAP hSysGlyph = nullptr; // the picture of the child's system-menu item
    bool bListed = false;        // the window menu holds the list (after a separator)
};

// Functions here hold a reference to an entry while they send messages that come back into
// MDIClientProc. That works because a std::map keeps its elements in place when others are added;
// only the erase in WM_NCDESTROY ends such a reference.
std::map<HWND, ClientState> g_clients;

// Keeps the number in front of a title to one digit, so that "&1" to "&9" each give a single key.
constexpr int kMaxListed = 9;

HWND Frame(HWND hClient)
{
    return ::GetParent(hClient);
}

// The children in z-order, top first.
std::vector<HWND> Children(HWND hClient)
{
    // The walk covers direct children carrying WS_EX_MDICHILD, hidden and minimised ones included;
    // callers that want fewer filter the result. A copy is returned because callers go on to
    // reorder the windows, which would upset a walk along the live z-order.
    std::vector<HWND> out;
    for (HWND h = ::GetTopWindow(hClient); h; h = ::GetNextWindow(h, GW_HWNDNEXT))
        if (::GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_MDICHILD) out.push_back(h);
    return out;
}

// Reverses Decorate on the menu recorded in hDecorated, which need not be the bar the frame shows
// now. With nothing recorded it does nothing, so callers need not check first.
void Undecorate(ClientState& st)
{
    if (!st.hDecorated || !::IsMenu(st.hDecorated)) return;
    HMENU h = st.hDecorated;
    // The first item goes only if its popup is this child's system menu; otherwise it is an
    // ordinary popup of the bar and must stay. RemoveMenu detaches the popup without destroying
    // it, as it belongs to the child, where DeleteMenu would destroy it. It also has to go before
    // the deletions below: a search by command looks into popups too, and would find the system
    // menu's own SC_ items.
    if (::GetMenuItemCount(h) > 0 && ::GetSubMenu(h, 0) && st.hDecoratedChild &&
        ::GetSubMenu(h, 0) == ::GetSystemMenu(st.hDecoratedChild, FALSE))
        ::RemoveMenu(h, 0, MF_BYPOSITION);
    ::DeleteMenu(h, SC_MINIMIZE, MF_BYCOMMAND);
    ::DeleteMenu(h, SC_RESTORE, MF_BYCOMMAND);
    ::DeleteMenu(h, SC_CLOSE, MF_BYCOMMAND);
    st.hDecorated = nullptr;
    st.hDecoratedChild = nullptr;
    // The bitmap came from MakeSysGlyph and is owned by this state, so it is deleted here, after
    // the item showing it has left the bar.
    if (st.hSysGlyph) ::DeleteObject(st.hSysGlyph);
    st.hSysGlyph = nullptr;
}

// A small window picture for the system-menu item: the child's class
// icon, else a page with a title strip in the theme's colours.
HBITMAP MakeSysGlyph(HWND hChild)
{
    // The bitmap is made from the screen DC, since a new memory DC holds a monochrome bitmap and
    // would give a monochrome one. The caller owns the result.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    RECT all{0, 0, 16, 16};
    ::FillRect(hdc, &all, ::GetSysColorBrush(COLOR_MENU));
    auto hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hChild, GCLP_HICONSM));
    if (!hIcon) hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hChild, GCLP_HICON));
    if (hIcon)
        ::DrawIconEx(hdc, 0, 0, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    else
    {
        // FillRect leaves out the right and bottom edges, so page is 12 by 12 pixels and inside 10
        // by 10, which leaves a border one pixel wide. The strip covers rows 3 to 5 at the top of
        // the inside.
        RECT page{2, 2, 14, 14};
        ::FillRect(hdc, &page, ::GetSysColorBrush(COLOR_BTNSHADOW));
        RECT inside{3, 3, 13, 13};
        ::FillRect(hdc, &inside, ::GetSysColorBrush(COLOR_WINDOW));
        RECT strip{3, 3, 13, 6};
        ::FillRect(hdc, &strip, ::GetSysColorBrush(COLOR_ACTIVECAPTION));
    }
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hScreen);
    return hbm;
}

// A maximised child has no caption: its system menu opens from the first
// item of the frame's menu bar, its buttons are the bar's last items.
void Decorate(HWND hClient, ClientState& st)
{
    HWND hFrame = Frame(hClient);
    HMENU hMenu = ::GetMenu(hFrame);
    HWND hChild = st.hActive;
    // The active child alone decides: another child that happens to be maximised puts nothing in
    // the bar.
    const bool bMax = hChild && ::IsZoomed(hChild);
    // RefreshList calls this after many small changes, so a bar that already carries this child's
    // items is left as it is. If the menu, the child or the maximised state differs, the old items
    // come out first and new ones may follow.
    if (st.hDecorated == hMenu && st.hDecoratedChild == hChild && bMax) return;
    Undecorate(st);
    if (!bMax || !hMenu) return;
    st.hDecorated = hMenu;
    st.hDecoratedChild = hChild;
    HMENU hSys = ::GetSystemMenu(hChild, FALSE);
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    if (hSys)
    {
        st.hSysGlyph = MakeSysGlyph(hChild);
        mii.fMask = MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP | MIIM_ID;
        mii.fType = MFT_BITMAP;
        mii.hSubMenu = hSys;
        // Id 0 keeps this item apart from the three button ids, which Undecorate deletes by
        // command.
        mii.wID = 0;
        mii.hbmpItem = st.hSysGlyph;
        ::InsertMenuItem(hMenu, 0, TRUE, &mii);
    }
    // The buttons carry the system command ids themselves. CMDIFrameWnd::OnCmdMsg recognises that
    // range and passes the command to the maximised child as WM_SYSCOMMAND.
    const struct
    {
        UINT id;
        HBITMAP hbm;
    } buttons[] = {{SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE},
                   {SC_RESTORE, HBMMENU_MBAR_RESTORE},
                   {SC_CLOSE, HBMMENU_MBAR_CLOSE}};
    bool first = true;
    for (const auto& b : buttons)
    {
        MENUITEMINFO item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_BITMAP | MIIM_FTYPE;
        // MFT_RIGHTJUSTIFY moves an item and those after it to the right end of the bar, so
        // setting it on the first button is enough for all three.
        item.fType = MFT_BITMAP | (first ? MFT_RIGHTJUSTIFY : 0);
        item.wID = b.id;
        item.hbmpItem = b.hbm;
        ::InsertMenuItem(hMenu, static_cast<UINT>(::GetMenuItemCount(hMenu)), TRUE, &item);
        first = false;
    }
    st.hDecorated = hMenu;
    st.hDecoratedChild = hChild;
}

// Takes the child list, with its separator, out of the window menu.
void RemoveList(ClientState& st)
{
    HMENU h = st.hWindowMenu;
    if (!h || !::IsMenu(h)) return;
    // Runs from the end so that a deletion does not shift the positions still to be visited. A
    // popup item reports its id as -1, which falls outside the range and is kept.
    for (int i = ::GetMenuItemCount(h) - 1; i >= 0; --i)
    {
        const UINT id = ::GetMenuItemID(h, i);
        if (id >= st.idFirst && id < st.idFirst + 0x100) ::DeleteMenu(h, i, MF_BYPOSITION);
    }
    // The separator was appended just before the entries, so once they are gone it is the last
    // item. Without a list on record, a separator at the end belongs to the menu itself and stays.
    if (st.bListed)
    {
        const int n = ::GetMenuItemCount(h);
        if (::IsMenuSeparator(h, n - 1))
            ::DeleteMenu(h, n - 1, MF_BYPOSITION);
    }
    st.bListed = false;
}

// Brings both menus in line with the present children. It rebuilds the list from scratch instead
// of patching it, so it can be called after any change of title, activation, size or number of
// children.
void RefreshList(HWND hClient, ClientState& st)
{
    RemoveList(st);
    HMENU h = st.hWindowMenu;
    if (h && ::IsMenu(h))
    {
        std::vector<HWND> kids = Children(hClient);
        // Sorting by id instead of z-order keeps an entry at its number while the user switches
        // between children.
        std::sort(kids.begin(), kids.end(),
                  [](HWND a, HWND b) { return ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b); });
        int listed = 0;
        for (HWND k : kids)
        {
            if (listed == kMaxListed) break;
            // A separator is wanted only before the first entry, and only if the menu has items to
            // be set apart from.
            if (!listed && ::GetMenuItemCount(h) > 0) ::AppendMenu(h, MF_SEPARATOR, 0, nullptr);
            // Large enough for the longest entry: "&9 " takes 3 characters and a title at most
            // 255, which with the terminating null makes 259.
            char text[300];
            char title[256] = "";
            ::GetWindowText(k, title, sizeof(title));
            snprintf(text, sizeof(text), "&%d %s", listed + 1, title);
            ::AppendMenu(h, MF_STRING | (k == st.hActive ? MF_CHECKED : 0),
                         static_cast<UINT>(::GetDlgCtrlID(k)), text);
            ++listed;
            st.bListed = true;
        }
    }
    // Decorate may change the bar, and Windows does not repaint a changed menu bar by itself, so
    // DrawMenuBar has to come after it.
    Decorate(hClient, st);
    ::DrawMenuBar(Frame(hClient));
}

// Makes hNew the active child: records it, tells the old child, raises the new one, hands on the
// maximised state, tells the new child and finally refreshes the menus. Both children get
// WM_MDIACTIVATE with the same pair, old in wParam and new in lParam, and find their role by
// comparing handles. Activating the child that is already active ends at once, without messages or
// a change of focus.
void Activate(HWND hClient, ClientState& st, HWND hNew)
{
    HWND hOld = st.hActive;
    if (hNew == hOld) return;
    // Read before any message goes out, because the old child is restored further down and would
    // then no longer report itself as maximised.
    const bool bWasMax = hOld && ::IsZoomed(hOld);
    // Set before the messages, so that a handler which asks with WM_MDIGETACTIVE already gets the
    // new child.
    st.hActive = hNew;
    if (hOld && ::IsWindow(hOld))
    {
        ::SendMessage(hOld, WM_NCACTIVATE, FALSE, 0);
        ::SendMessage(hOld, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hOld),
                      reinterpret_cast<LPARAM>(hNew));
    }
    if (hNew)
    {
        ::SetWindowPos(hNew, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A maximised child hands the maximised state on.
        if (bWasMax && ::IsWindow(hOld))
        {
            ::ShowWindow(hOld, SW_RESTORE);
            ::ShowWindow(hNew, SW_MAXIMIZE);
        }
        ::SendMessage(hNew, WM_NCACTIVATE, TRUE, 0);
        ::SendMessage(hNew, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hOld),
                      reinterpret_cast<LPARAM>(hNew));
        // The focus moves only while the frame is the active window, so activating a child in the
        // background does not pull the keyboard away from another window.
        if (::GetActiveWindow() == Frame(hClient)) ::SetFocus(hNew);
    }
    RefreshList(hClient, st);
}

// Lays the visible, unminimised children out diagonally. The bottom one goes to the top left
// corner and the topmost one furthest down and right, so the captions behind stay in view.
void Cascade(HWND hClient)
{
    RECT rc;
    ::GetClientRect(hClient, &rc);
    std::vector<HWND> kids;
    for (HWND h : Children(hClient))
        if (::IsWindowVisible(h) && !::IsIconic(h)) kids.insert(kids.begin(), h); // bottom first
    // One step is a caption plus a sizing border, enough to leave the caption of the child behind
    // uncovered.
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    const int n = static_cast<int>(kids.size());
    // The children shrink so that the last still fits, but not below two thirds of the client.
    // With a width of 900 and a step of 30, 4 children get max(600, 810) = 810; 12 children get
    // max(600, 570) = 600, and the last, at 330, runs 30 past the right edge.
    const int cx = std::max<int>((rc.right * 2) / 3, rc.right - step * (n - 1));
    const int cy = std::max<int>((rc.bottom * 2) / 3, rc.bottom - step * (n - 1));
    for (int i = 0; i < n; ++i)
        ::SetWindowPos(kids[i], nullptr, step * i, step * i, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Divides the client evenly among the visible, unminimised children, the topmost taking the first
// strip.
void Tile(HWND hClient, UINT type)
{
    RECT rc;
    ::GetClientRect(hClient, &rc);
    std::vector<HWND> kids;
    for (HWND h : Children(hClient))
        if (::IsWindowVisible(h) && !::IsIconic(h)) kids.push_back(h);
    const int n = static_cast<int>(kids.size());
    if (!n) return;
    // Horizontal: one above the other, full width; vertical: side by side.
    for (int i = 0; i < n; ++i)
    {
        RECT r = rc;
        if (type & MDITILE_HORIZONTAL)
        {
            // Edges are computed from the whole extent instead of adding up a rounded height, so
            // neighbours share an edge and no pixels are left over. A height of 100 with 3
            // children gives edges 0, 33, 66 and 100, thus heights 33, 33 and 34.
            r.top = rc.bottom * i / n;
            r.bottom = rc.bottom * (i + 1) / n;
        }
        else
        {
            r.left = rc.right * i / n;
            r.right = rc.right * (i + 1) / n;
        }
        ::SetWindowPos(kids[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Sets the minimised children in rows from the bottom left corner, filling upwards. They go by id,
// so their places do not depend on which child was used last.
void ArrangeIcons(HWND hClient)
{
    RECT rc;
    ::GetClientRect(hClient, &rc);
    const int cx = 160, cy = ::GetSystemMetrics(SM_CYMIN);
    int x = 0, y = rc.bottom - cy;
    std::vector<HWND> kids = Children(hClient);
    std::sort(kids.begin(), kids.end(),
              [](HWND a, HWND b) { return ::GetDlgCtrlID(a) < ::GetDlgCtrlID(b); });
    for (HWND h : kids)
    {
        if (!::IsIconic(h)) continue;
        ::SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        x += cx;
        // Starts a new row above when the next one would not fit. In a client 500 wide the
        // children stand at 0, 160 and 320; the next would end at 640, so it goes to the row above
        // at 0.
        if (x + cx > rc.right)
        {
            x = 0;
            y -= cy;
        }
    }
}

// Answers the WM_MDI messages for a client; its state is looked up anew for each one. Cases that
// return have dealt with the message, those that break go on to DefWindowProc.
LRESULT CALLBACK MDIClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        ClientState st;
        // Creation parameters are optional: without them, or with a first id of 0, the defaults of
        // ClientState stand.
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams))
        {
            st.hWindowMenu = ccs->hWindowMenu;
            if (ccs->idFirstChild) st.idFirst = ccs->idFirstChild;
        }
        g_clients[hWnd] = st;
        return 0;
    }
    case WM_NCDESTROY:
        g_clients.erase(hWnd);
        break;
    case WM_MDICREATE:
    {
        auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
        ClientState& st = g_clients[hWnd];
        // Counted before the window exists, so the new child is not included: with 3 children
        // present it gets idFirst + 3, the first free id.
        const UINT id = st.idFirst + static_cast<UINT>(Children(hWnd).size());
        HWND h = ::CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle,
                                  mcs->style | WS_CHILD | WS_CLIPSIBLINGS, mcs->x, mcs->y, mcs->cx,
                                  mcs->cy, hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                  nullptr, reinterpret_cast<LPVOID>(mcs->lParam));
        if (h) ::SendMessage(hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
        return reinterpret_cast<LRESULT>(h);
    }
    // The bookkeeping is not done here: DestroyWindow sends the child WM_DESTROY, and
    // CMDIChildWnd::OnDestroy calls AfxMDIClientChildGone from there.
    case WM_MDIDESTROY:
        ::DestroyWindow(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_PARENTNOTIFY:
        return 0;
    case WM_MDIACTIVATE:
    {
        HWND h = reinterpret_cast<HWND>(wParam);
        // A handle that is null or not a direct child of this client is ignored.
        if (h && ::GetParent(h) == hWnd) Activate(hWnd, g_clients[hWnd], h);
        return 0;
    }
    case WM_MDINEXT:
    {
        // With the z-order A, B, C and A active, lParam 0 activates B and sends A to the back,
        // giving B, C, A. A nonzero lParam brings C forward, giving C, A, B, so the two directions
        // undo each other.
        std::vector<HWND> kids = Children(hWnd);
        if (kids.size() < 2) return 0;
        HWND hFrom = wParam ? reinterpret_cast<HWND>(wParam) : g_clients[hWnd].hActive;
        if (lParam)
            Activate(hWnd, g_clients[hWnd], kids.back()); // the one at the back comes forward
        else
        {
            HWND hNext = kids[1];
            Activate(hWnd, g_clients[hWnd], hNext);
            ::SetWindowPos(hFrom, HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_MDIMAXIMIZE:
    {
        HWND h = reinterpret_cast<HWND>(wParam);
        if (!h) return 0;
        ::ShowWindow(h, SW_MAXIMIZE);
        // Has to follow ShowWindow, since Decorate reads the maximised state from the window
        // itself.
        RefreshList(hWnd, g_clients[hWnd]);
        ::SendMessage(Frame(hWnd), WM_IDLEUPDATECMDUI, 0, 0);
        return 0;
    }
    case WM_MDIRESTORE:
    {
        HWND h = reinterpret_cast<HWND>(wParam);
        if (!h) return 0;
        ::ShowWindow(h, SW_RESTORE);
        RefreshList(hWnd, g_clients[hWnd]);
        return 0;
    }
    case WM_MDICASCADE:
    case WM_MDITILE:
    {
        // A maximised child is restored first.
        if (HWND h = g_clients[hWnd].hActive; h && ::IsZoomed(h))
        {
            ::ShowWindow(h, SW_RESTORE);
            // Restoring is needed because CMDIChildWnd::OnWindowPosChanging overrides the size of
            // a maximised child, so the layout would have no effect on it. The refresh takes its
            // buttons out of the bar.
            RefreshList(hWnd, g_clients[hWnd]);
        }
        if (message == WM_MDICASCADE)
            Cascade(hWnd);
        else
            Tile(hWnd, static_cast<UINT>(wParam));
        return TRUE;
    }
    case WM_MDIICONARRANGE:
        ArrangeIcons(hWnd);
        return 0;
    case WM_MDIGETACTIVE:
    {
        HWND h = g_clients[hWnd].hActive;
        // The flag is optional, and is set to FALSE when there is no active child.
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = h && ::IsZoomed(h);
        return reinterpret_cast<LRESULT>(h);
    }
    case WM_MDISETMENU:
    {
        ClientState& st = g_clients[hWnd];
        HWND hFrame = Frame(hWnd);
        HMENU hOld = ::GetMenu(hFrame);
        auto hFrameMenu = reinterpret_cast<HMENU>(wParam);
        auto hWindowMenu = reinterpret_cast<HMENU>(lParam);
        // A null frame menu, or the one already shown, leaves the bar in place; the window menu
        // and the list are still brought up to date below.
        if (hFrameMenu && hFrameMenu != hOld)
        {
            // The old bar is cleared while it is still the one on record. The popups and buttons
            // would otherwise stay in a menu that may be shown again later.
            Undecorate(st);
            // RemoveList works on st.hWindowMenu, so it has to run before that is replaced below,
            // or the entries would remain in the old popup.
            if (hWindowMenu != st.hWindowMenu) RemoveList(st);
            ::SetMenu(hFrame, hFrameMenu);
        }
        if (hWindowMenu) st.hWindowMenu = hWindowMenu;
        // Fills the window menu and puts a maximised child's items into the new bar.
        RefreshList(hWnd, st);
        return reinterpret_cast<LRESULT>(hOld);
    }
    case WM_MDIREFRESHMENU:
        RefreshList(hWnd, g_clients[hWnd]);
        return reinterpret_cast<LRESULT>(::GetMenu(Frame(hWnd)));
    case WM_SIZE:
        // A maximised child keeps filling the client.
        for (HWND h : Children(hWnd))
            if (::IsZoomed(h)) ::ShowWindow(h, SW_MAXIMIZE);
        break;
    default:
        break;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

} // namespace

void AfxRegisterMDIClientClass()
{
    WNDCLASS wc{};
    // Registers once: when the class is already known this returns, so every frame can call it
    // before creating its client.
    if (::GetClassInfo(nullptr, MDICLIENT_CLASS, &wc)) return;
    wc.lpfnWndProc = &MDIClientProc;
    wc.lpszClassName = MDICLIENT_CLASS;
    wc.hbrBackground = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::RegisterClass(&wc);
}

// Called while hChild is being destroyed but still exists, so its id and maximised state can be
// read and Children still returns it; the loops below therefore skip it. It closes the gap in the
// ids, chooses a new active child and refreshes the menus.
void AfxMDIClientChildGone(HWND hClient, HWND hChild)
{
    auto it = g_clients.find(hClient);
    // Uses find, because indexing the map would add an entry for an unknown client.
    if (it == g_clients.end()) return;
    ClientState& st = it->second;
    const bool bWasMax = ::IsZoomed(hChild);
    if (st.hDecoratedChild == hChild) Undecorate(st);
    // The children keep dense ids: the last one takes the id that is free.
    const UINT idGone = static_cast<UINT>(::GetDlgCtrlID(hChild));
    HWND hLast = nullptr;
    UINT idLast = 0;
    for (HWND h : Children(hClient))
        if (h != hChild && static_cast<UINT>(::GetDlgCtrlID(h)) > idLast)
        {
            idLast = static_cast<UINT>(::GetDlgCtrlID(h));
            hLast = h;
        }
    // With ids first+0 to first+3 and first+1 going, the child at first+3 becomes first+1. The
    // three left hold first+0 to first+2, and the next child, numbered by count, gets first+3
    // without a clash. If the child going has the highest id, nothing moves.
    if (hLast && idLast > idGone) ::SetWindowLongPtr(hLast, GWLP_ID, idGone);
    if (st.hActive == hChild)
    {
        // Cleared before Activate, which then sees no old child: it sends the dying window no
        // messages and does not try to restore it.
        st.hActive = nullptr;
        HWND hNext = nullptr;
        for (HWND h : Children(hClient))
            if (h != hChild && ::IsWindowVisible(h))
            {
                hNext = h;
                break;
            }
        if (hNext)
        {
            // Activate cannot hand the maximised state on here, as it is given no old child, so it
            // is done beforehand. The refresh inside Activate then finds the new child maximised.
            if (bWasMax) ::ShowWindow(hNext, SW_MAXIMIZE);
            Activate(hClient, st, hNext);
        }
        else
            ::SendMessage(hChild, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
    }
    RefreshList(hClient, st);
    // The list is rebuilt without the child once it is gone.
    ::PostMessage(hClient, WM_MDIREFRESHMENU, 0, 0);
}

// The id for the next child: the first id plus the number of children. This is free only while the
// ids have no gaps, which AfxMDIClientChildGone sees to. An unknown client falls back to the
// default first id.
UINT AfxMDIClientNextChildId(HWND hClient)
{
    auto it = g_clients.find(hClient);
    const UINT idFirst = it == g_clients.end() ? AFX_IDM_FIRST_MDICHILD : it->second.idFirst;
    return idFirst + static_cast<UINT>(Children(hClient).size());
}
