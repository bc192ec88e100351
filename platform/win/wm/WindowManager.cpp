// The window table, creation, destruction and the tree walks.
#include "platform/win/wm/WindowManager.h"

#include "platform/win/wm/HandleSpace.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowMenu.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace
{

std::unordered_map<HWND, std::unique_ptr<winsys::WindowRecord>>& Table()
{
    // The map owns the records. They sit behind unique_ptr, so a WindowRecord pointer stays good
    // when the map rehashes, and dies only when the window's entry is erased.
    static std::unordered_map<HWND, std::unique_ptr<winsys::WindowRecord>> table;
    return table;
}

WindowCreationHook g_creationHook = nullptr;
// Counts the overlapped windows placed by default, so that DefaultPlacement can step them.
// ShutdownWindows sets it back to 0.
int g_cascade = 0;

// Window handles come from the one handle space: never reused, so a stale
// handle never names a newer window, nor any other kind of object.
HWND NewHandle()
{
    return reinterpret_cast<HWND>(winsys::NewHandleValue());
}

// Makes the desktop's record on first use. Its parent stays null, which is what ends the upward
// walks.
winsys::WindowRecord& DesktopRecord()
{
    static HWND hDesktop = nullptr;
    if (!hDesktop)
    {
        hDesktop = NewHandle();
        auto rec = std::make_unique<winsys::WindowRecord>();
        rec->hwnd = hDesktop;
        rec->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        Table()[hDesktop] = std::move(rec);
    }
    winsys::WindowRecord* rec = Table()[hDesktop].get();
    // Read again on each call, so the desktop's rectangles follow a change of screen size.
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    rec->window = rec->client = RECT{0, 0, screen.cx, screen.cy};
    return *rec;
}

bool IsTopMost(HWND h)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    return rec && (rec->exStyle & WS_EX_TOPMOST);
}

// Inserts a new child at the top of its parent's children, below the
// topmost windows unless it is one itself.
void InsertAtTop(winsys::WindowRecord& parent, HWND h)
{
    // h must already be in the table, because IsTopMost reads its style from there. With topmost
    // T1 and T2 above A, a plain window goes in at index 2, between T2 and A; a topmost one goes
    // in at index 0.
    auto& kids = parent.children;
    auto pos = kids.begin();
    if (!IsTopMost(h))
        while (pos != kids.end() && IsTopMost(*pos))
            ++pos;
    kids.insert(pos, h);
}

void DefaultPlacement(const CREATESTRUCT& cs, bool topLevel, RECT& rc)
{
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    const bool overlapped = topLevel && !(cs.style & WS_POPUP);
    // Only x decides: with CW_USEDEFAULT there, the given y is ignored too. Overlapped windows
    // step by 26 pixels, 0, 26, 52 up to 182, and the ninth starts again at 0. Popups and children
    // go to 0, 0.
    if (x == CW_USEDEFAULT)
    {
        if (overlapped)
        {
            x = y = 26 * (g_cascade++ % 8);
        }
        else
        {
            x = 0;
            y = 0;
        }
    }
    // As with x, cx decides for both sizes. On a 1024 x 768 screen an overlapped window becomes
    // 768 x 576.
    if (cx == CW_USEDEFAULT)
    {
        if (overlapped)
        {
            cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
            cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        }
        else
        {
            cx = cy = 0;
        }
    }
    // Negative sizes count as 0, so right and bottom are not less than left and top.
    rc = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

// Sends WM_PARENTNOTIFY up the chain of parents. The climb ends after the first one that is not a
// WS_CHILD window or has WS_EX_NOPARENTNOTIFY, and before the desktop.
void NotifyParents(HWND h, UINT event)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    if (!rec || !(rec->style & WS_CHILD) || (rec->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    // Worked out before the loop, since a handler may destroy h and its record. The event is the
    // low word and the control id the high one: WM_CREATE (1) from control 5 gives 0x00050001.
    const WPARAM wParam = MAKEWPARAM(event, rec->id);
    for (HWND p = rec->parent; p && p != winsys::DesktopHandle();)
    {
        SendMessage(p, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(h));
        // The handler may have destroyed p, so its record is looked up only after the message.
        winsys::WindowRecord* prec = winsys::Lookup(p);
        if (!prec || !(prec->style & WS_CHILD) || (prec->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        p = prec->parent;
    }
}

// First pass of destruction: WM_DESTROY for the window, then for its descendants. No record is
// removed here, so handlers can still reach their children.
void SendDestroy(HWND h)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    if (!rec) return;
    rec->destroying = true;
    SendMessage(h, WM_DESTROY, 0, 0);
    rec = winsys::Lookup(h);
    if (!rec) return;
    // A copy, because a handler may destroy or add children while the loop runs. Children that are
    // gone by their turn fail the lookup and are skipped.
    std::vector<HWND> kids = rec->children;
    for (HWND child : kids)
        SendDestroy(child);
}

// Second pass: frees the children first, then sends WM_NCDESTROY and removes the window from what
// refers to it. CreateWindowEx also calls this directly to undo a creation refused early, which is
// why it sets destroying itself.
void FreeWindow(HWND h)
{
    winsys::WindowRecord* rec = winsys::Lookup(h);
    if (!rec) return;
    rec->destroying = true;
    std::vector<HWND> kids = rec->children;
    for (HWND child : kids)
        FreeWindow(child);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    rec = winsys::Lookup(h);
    if (!rec) return;
    // Kept in a local because the record is gone by the time the host is told.
    const bool topLevel = winsys::IsTopLevel(*rec);
    // A window's menu goes with it.
    if (IMenuSystem* menus = GetMenuSystem())
        menus->WindowDestroyed(h, (rec->style & WS_CHILD) ? nullptr
                                                          : reinterpret_cast<HMENU>(rec->id));
    // The menu system may run code that removes the window, so the record is looked up again.
    if (!(rec = winsys::Lookup(h))) return;
    winsys::KillWindowTimers(h);
    winsys::QueueWindowDestroyed(h);
    winsys::InputWindowDestroyed(h);
    if (winsys::WindowRecord* parent = winsys::Lookup(rec->parent)) std::erase(parent->children, h);
    // Windows that still name this one as owner lose the link, so that the owner walk in
    // GetAncestor does not meet a dead handle.
    for (auto& [other, orec] : Table())
        if (orec->owner == h) orec->owner = nullptr;
    if (rec->cls) --rec->cls->windowCount;
    // Deletes the record, so rec must not be used below. The host is told afterwards, when
    // Lookup(h) already answers null.
    Table().erase(h);
    if (topLevel)
        if (IWindowHost* host = GetWindowHost()) host->TopLevelDestroyed(h);
}

} // namespace

namespace winsys
{

// The pointer holds only while the window lives. Sending a message, calling a hook or showing a
// window can run code that destroys it, so callers look the handle up again afterwards.
WindowRecord* Lookup(HWND hWnd)
{
    if (!hWnd) return nullptr;
    auto& table = Table();
    auto it = table.find(hWnd);
    return it == table.end() ? nullptr : it->second.get();
}

HWND DesktopHandle()
{
    return DesktopRecord().hwnd;
}

// Goes by the parent, not by WS_CHILD: a child-style window that SetParent moved to the desktop
// counts as top-level. The desktop itself does not, its parent being null.
bool IsTopLevel(const WindowRecord& rec)
{
    return rec.parent == DesktopHandle();
}

// Adds up the client offsets of the ancestors below the desktop. If the parent's client starts at
// 10, 30 inside a top-level window whose client starts at 100, 200, the result is 110, 230.
POINT ParentClientOrigin(const WindowRecord& rec)
{
    POINT origin{0, 0};
    for (WindowRecord* p = Lookup(rec.parent); p && p->parent; p = Lookup(p->parent))
    {
        origin.x += p->client.left;
        origin.y += p->client.top;
    }
    return origin;
}

RECT ScreenWindowRect(const WindowRecord& rec)
{
    RECT rc = rec.window;
    POINT o = ParentClientOrigin(rec);
    OffsetRect(&rc, o.x, o.y);
    return rc;
}

RECT ScreenClientRect(const WindowRecord& rec)
{
    RECT rc = rec.client;
    POINT o = ParentClientOrigin(rec);
    OffsetRect(&rc, o.x, o.y);
    return rc;
}

} // namespace winsys

// Enters the window in the table, z-order, queue and host first, then runs the creation hook, the
// CBT hooks and the messages, since those may already use the handle. From the hooks on, the
// window can vanish at nearly every step, hence the repeated lookups and the null result.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                    int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, LPVOID lpParam)
{
    winsys::WindowClassRecord* cls = winsys::FindClass(lpClassName);
    if (!cls) return nullptr;
    const bool child = (dwStyle & WS_CHILD) != 0;
    winsys::WindowRecord* parentRec = nullptr;
    HWND owner = nullptr;
    if (child)
    {
        parentRec = winsys::Lookup(hWndParent);
        if (!parentRec) return nullptr;
    }
    else
    {
        if (hWndParent && !IsWindow(hWndParent)) return nullptr;
        // Naming the desktop as parent means no owner. Otherwise the owner is the top-level window
        // above the one given, so a dialog opened from a button belongs to the button's window.
        if (hWndParent && hWndParent != winsys::DesktopHandle())
            owner = GetAncestor(hWndParent, GA_ROOT);
        parentRec = &DesktopRecord();
    }

    // Overlapped top-level windows always have a caption and clip their siblings.
    if (!child && !(dwStyle & WS_POPUP)) dwStyle |= WS_CAPTION | WS_CLIPSIBLINGS;
    if ((dwExStyle & WS_EX_DLGMODALFRAME) || (dwStyle & (WS_DLGFRAME | WS_THICKFRAME)))
        dwExStyle |= WS_EX_WINDOWEDGE;

    // WS_VISIBLE is left out here and in the record: the window stays hidden while its handlers
    // set it up, and is shown at the end according to dwStyle.
    CREATESTRUCT cs{lpParam,
                    hInstance,
                    hMenu,
                    hWndParent,
                    nHeight,
                    nWidth,
                    Y,
                    X,
                    static_cast<LONG>(dwStyle & ~WS_VISIBLE),
                    lpWindowName,
                    lpClassName,
                    dwExStyle};

    HWND h = NewHandle();
    auto owned = std::make_unique<winsys::WindowRecord>();
    winsys::WindowRecord* rec = owned.get();
    rec->hwnd = h;
    rec->cls = cls;
    rec->proc = cls->proc;
    rec->style = dwStyle & ~WS_VISIBLE;
    rec->exStyle = dwExStyle;
    rec->id = reinterpret_cast<LONG_PTR>(hMenu);
    rec->hInstance = hInstance;
    rec->parent = parentRec->hwnd;
    rec->owner = owner;
    rec->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
    DefaultPlacement(cs, !child, rec->window);
    // Until WM_NCCALCSIZE has answered, the client area is taken to be the whole window.
    rec->client = rec->window;
    rec->normal = rec->window;
    // Handlers and hooks see the resolved position and size, not CW_USEDEFAULT.
    cs.x = rec->window.left;
    cs.y = rec->window.top;
    cs.cx = rec->window.right - rec->window.left;
    cs.cy = rec->window.bottom - rec->window.top;
    Table()[h] = std::move(owned);
    // Balanced by the decrement in FreeWindow, which the failure paths reach as well.
    ++cls->windowCount;
    // A child goes below its siblings, so that their order is the order
    // they were made in (a dialog's tab order); a top-level window on top.
    if (child)
        parentRec->children.push_back(h);
    else
        InsertAtTop(*parentRec, h);
    winsys::QueueWindowCreated(h);
    if (!child)
        if (IWindowHost* host = GetWindowHost()) host->TopLevelCreated(h);

    if (g_creationHook) g_creationHook(h, &cs);

    CBT_CREATEWND cbt{&cs, HWND_TOP};
    // A nonzero answer from a hook refuses the window.
    if (winsys::CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(h),
                          reinterpret_cast<LPARAM>(&cbt)))
    {
        FreeWindow(h);
        return nullptr;
    }
    if (!(rec = winsys::Lookup(h))) return nullptr;

    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
    {
        // WM_CREATE has not been sent yet, so the window is freed without WM_DESTROY; it still
        // gets WM_NCDESTROY.
        FreeWindow(h);
        return nullptr;
    }
    if (!IsWindow(h)) return nullptr;

    // The message takes the window rectangle in and hands the client rectangle back in the same
    // RECT. It works on a local, as the record may be gone when the call returns.
    RECT client = rec->window;
    SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (!(rec = winsys::Lookup(h))) return nullptr;
    rec->client = client;

    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        // By now the handler may have made children or owned windows, so this failure takes the
        // full path with WM_DESTROY.
        DestroyWindow(h);
        return nullptr;
    }
    if (!(rec = winsys::Lookup(h))) return nullptr;

    // Sends the client size, not the window size: a client from 4, 30 to 204, 130 gives 200 and
    // 100.
    SendMessage(
        h, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(rec->client.right - rec->client.left, rec->client.bottom - rec->client.top));
    if (!(rec = winsys::Lookup(h))) return nullptr;
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(rec->client.left, rec->client.top));

    NotifyParents(h, WM_CREATE);
    if (!IsWindow(h)) return nullptr;

    // Maximised wins over minimised when both bits are set, and either one shows the window even
    // without WS_VISIBLE.
    if (dwStyle & WS_MAXIMIZE)
        ShowWindow(h, SW_SHOWMAXIMIZED);
    else if (dwStyle & WS_MINIMIZE)
        ShowWindow(h, SW_SHOWMINIMIZED);
    else if (dwStyle & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    return IsWindow(h) ? h : nullptr;
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent,
                          hMenu, hInstance, lpParam);
}

// Hooks may refuse first. Then the parents are told, owned windows go, the window is hidden, and
// two passes follow: for a parent P with child C the order is WM_DESTROY to P and C, then
// WM_NCDESTROY to C and P.
BOOL DestroyWindow(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || hWnd == winsys::DesktopHandle() || rec->destroying) return FALSE;
    if (winsys::CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0)) return FALSE;
    if (!(rec = winsys::Lookup(hWnd)) || rec->destroying) return FALSE;

    NotifyParents(hWnd, WM_DESTROY);

    // Owned windows go first.
    std::vector<HWND> ownedWindows;
    // Collected before destroying, because DestroyWindow erases entries from the table being
    // walked.
    for (auto& [h, orec] : Table())
        if (orec->owner == hWnd) ownedWindows.push_back(h);
    for (HWND h : ownedWindows)
        DestroyWindow(h);

    // TRUE, because handlers of the owned windows have already destroyed this one or begun to.
    if (!(rec = winsys::Lookup(hWnd)) || rec->destroying) return TRUE;
    // From here a DestroyWindow call on this window from one of its own handlers answers FALSE
    // instead of starting the sequence again.
    rec->destroying = true;

    if (rec->style & WS_VISIBLE)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    else
        winsys::InputWindowHidden(hWnd);

    SendDestroy(hWnd);
    FreeWindow(hWnd);
    return TRUE;
}

WindowCreationHook SetWindowCreationHook(WindowCreationHook hook)
{
    WindowCreationHook old = g_creationHook;
    g_creationHook = hook;
    return old;
}

void ShutdownWindows()
{
    // A copy, since each destroyed window removes itself from the desktop's list.
    std::vector<HWND> tops = DesktopRecord().children;
    for (HWND h : tops)
        DestroyWindow(h);
    // A window that resisted (created during destruction) is dropped quietly.
    HWND hDesktop = winsys::DesktopHandle();
    // The desktop's entry must stay: DesktopRecord makes it only once and would otherwise find a
    // null record under its saved handle.
    for (auto it = Table().begin(); it != Table().end();)
        it = it->first == hDesktop ? std::next(it) : Table().erase(it);
    // The windows dropped above were erased without leaving this list.
    DesktopRecord().children.clear();
    winsys::ResetClasses();
    winsys::ResetTimers();
    winsys::ResetInput();
    winsys::ResetQueue();
    winsys::ResetHooks();
    g_cascade = 0;
}

BOOL IsWindow(HWND hWnd)
{
    return winsys::Lookup(hWnd) != nullptr;
}

// Climbs only through WS_CHILD windows, so a popup is not a child of its owner, and a window is
// not its own child.
BOOL IsChild(HWND hWndParent, HWND hWndChild)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWndChild);
    while (rec && (rec->style & WS_CHILD))
    {
        if (rec->parent == hWndParent) return hWndParent != nullptr;
        rec = winsys::Lookup(rec->parent);
    }
    return FALSE;
}

HWND GetDesktopWindow()
{
    return winsys::DesktopHandle();
}

// WS_CHILD is tested first and wins over WS_POPUP. An overlapped window gives null even if it has
// an owner; GW_OWNER finds that.
HWND GetParent(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || hWnd == winsys::DesktopHandle()) return nullptr;
    if (rec->style & WS_CHILD) return rec->parent;
    if (rec->style & WS_POPUP) return rec->owner;
    return nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWndChild);
    if (!rec || hWndChild == winsys::DesktopHandle()) return nullptr;
    if (!hWndNewParent) hWndNewParent = winsys::DesktopHandle();
    winsys::WindowRecord* newParent = winsys::Lookup(hWndNewParent);
    // Moving a window under itself or its own descendant would close a loop in the tree, and the
    // walks up to the desktop would not end.
    if (!newParent || hWndNewParent == hWndChild || IsChild(hWndChild, hWndNewParent))
        return nullptr;
    HWND oldParent = rec->parent;
    const bool wasTopLevel = winsys::IsTopLevel(*rec);
    const bool visible = (rec->style & WS_VISIBLE) != 0;
    // Hidden while still under the old parent and shown again under the new one, so both changes
    // happen in the right tree. The handlers this runs may destroy either window, hence the new
    // lookups.
    if (visible)
        SetWindowPos(hWndChild, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (!(rec = winsys::Lookup(hWndChild)) || !(newParent = winsys::Lookup(hWndNewParent)))
        return nullptr;
    if (winsys::WindowRecord* old = winsys::Lookup(oldParent)) std::erase(old->children, hWndChild);
    rec->parent = hWndNewParent;
    InsertAtTop(*newParent, hWndChild);
    const bool topLevel = winsys::IsTopLevel(*rec);
    // The host knows only top-level windows, so it hears of the move only when the window becomes
    // one or stops being one.
    if (IWindowHost* host = GetWindowHost(); host && wasTopLevel != topLevel)
    {
        if (topLevel)
            host->TopLevelCreated(hWndChild);
        else
            host->TopLevelDestroyed(hWndChild);
    }
    if (visible)
        SetWindowPos(hWndChild, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return oldParent;
}

HWND GetAncestor(HWND hWnd, UINT gaFlags)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || hWnd == winsys::DesktopHandle()) return nullptr;
    switch (gaFlags)
    {
    case GA_PARENT:
        return rec->parent;
    case GA_ROOT:
        while (!winsys::IsTopLevel(*rec))
            rec = winsys::Lookup(rec->parent);
        return rec->hwnd;
    case GA_ROOTOWNER:
    {
        HWND root = GetAncestor(hWnd, GA_ROOT);
        // Follows the owner links to a window without one. CreateWindowEx stores top-level windows
        // as owners, so no climb through parents is needed between steps.
        while (winsys::WindowRecord* r = winsys::Lookup(root))
        {
            if (!r->owner) break;
            root = r->owner;
        }
        return root;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return nullptr;
    if (uCmd == GW_CHILD) return rec->children.empty() ? nullptr : rec->children.front();
    if (uCmd == GW_OWNER) return rec->owner;
    if (uCmd == GW_ENABLEDPOPUP)
    {
        // Goes through the top-level windows from the top, so the topmost visible, enabled window
        // owned by hWnd wins.
        for (HWND top : DesktopRecord().children)
        {
            winsys::WindowRecord* t = winsys::Lookup(top);
            if (t && t->owner == hWnd && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED))
                return top;
        }
        return nullptr;
    }
    // The remaining commands need siblings, so the desktop, which has no parent, gives null.
    winsys::WindowRecord* parent = winsys::Lookup(rec->parent);
    if (!parent) return nullptr;
    const auto& sibs = parent->children;
    auto it = std::find(sibs.begin(), sibs.end(), hWnd);
    switch (uCmd)
    {
    case GW_HWNDFIRST:
        return sibs.front();
    case GW_HWNDLAST:
        return sibs.back();
    case GW_HWNDNEXT:
        // Next means further down the z-order. With siblings A, B, C from the top, B's next is C
        // and its previous A; C has no next.
        return (it == sibs.end() || std::next(it) == sibs.end()) ? nullptr : *std::next(it);
    case GW_HWNDPREV:
        return (it == sibs.end() || it == sibs.begin()) ? nullptr : *std::prev(it);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    return GetWindow(hWnd ? hWnd : winsys::DesktopHandle(), GW_CHILD);
}

HWND GetNextWindow(HWND hWnd, UINT wCmd)
{
    return GetWindow(hWnd, wCmd);
}

namespace
{

// Visits a child before its own children: A, A1, B when A holds A1. False means the callback
// stopped the walk, and it passes up through every level; an unknown parent counts as a finished
// walk.
bool EnumDescendants(HWND hParent, WNDENUMPROC proc, LPARAM lParam, bool recurse)
{
    winsys::WindowRecord* rec = winsys::Lookup(hParent);
    if (!rec) return true;
    // A copy, so the callback may destroy or reorder windows. Handles are not reused, so the
    // IsWindow test reliably skips the dead ones.
    std::vector<HWND> kids = rec->children;
    for (HWND child : kids)
    {
        if (!IsWindow(child)) continue;
        if (!proc(child, lParam)) return false;
        if (recurse && !EnumDescendants(child, proc, lParam, true)) return false;
    }
    return true;
}

} // namespace

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc) return FALSE;
    return EnumDescendants(hWndParent ? hWndParent : winsys::DesktopHandle(), lpEnumFunc, lParam,
                           true);
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc) return FALSE;
    return EnumDescendants(winsys::DesktopHandle(), lpEnumFunc, lParam, false);
}

// Looks at direct children only, topmost first, so with duplicate ids the topmost one is found.
// The stored id is cut to int for the comparison.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    winsys::WindowRecord* rec = winsys::Lookup(hDlg);
    if (!rec) return nullptr;
    for (HWND child : rec->children)
    {
        winsys::WindowRecord* c = winsys::Lookup(child);
        if (c && static_cast<int>(c->id) == nIDDlgItem) return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    // For windows without WS_CHILD the id field holds a menu handle, so they answer 0.
    return rec && (rec->style & WS_CHILD) ? static_cast<int>(rec->id) : 0;
}
