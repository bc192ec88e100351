// The menu layer's side of the window system's seam (a frame's bar, its
// keys and clicks, menus that go with their window) and the system menus.
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/res/MenuLoop.h"

#include <map>

namespace
{

using namespace menus;

// System menus by window. GetSystemMenu adds an entry on first use and ForgetSystemMenu removes
// it, on a revert or when the window goes. A stored handle may have been destroyed elsewhere, so
// it is tested with IsMenu before reuse.
std::map<HWND, HMENU>& SystemMenus()
{
    static std::map<HWND, HMENU> table;
    return table;
}

// The system menu's items in their English captions; each is shown in the
// interface language (the framework's translator) every time the menu is
// handed out, so a menu made before a change of language follows it.
struct SystemItem
{
    UINT nCommand;
    const char* pszCaption;
};
// The order here is the order in the menu. MakeSystemMenu puts the separator in front of SC_CLOSE.
constexpr SystemItem kSystemItems[] = {{SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"},
                                       {SC_SIZE, "&Size"},         {SC_MINIMIZE, "Mi&nimize"},
                                       {SC_MAXIMIZE, "Ma&ximize"}, {SC_CLOSE, "&Close"}};

CString SystemItemText(const SystemItem& item)
{
    CString str = AfxTranslateFrameworkText(item.pszCaption);
    if (item.nCommand == SC_CLOSE) str += "\tAlt+F4";
    return str;
}

// Only the text is written (MIIM_STRING), so ids and enabled states stay. Items are found by
// command, and one the program has removed is passed over because the failed call is ignored. A
// caption the program gave one of these commands is replaced.
void TranslateSystemMenu(HMENU hMenu)
{
    for (const SystemItem& item : kSystemItems)
    {
        CString strText = SystemItemText(item);
        MENUITEMINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = strText.GetBuffer();
        SetMenuItemInfo(hMenu, item.nCommand, FALSE, &info);
        strText.ReleaseBuffer();
    }
}

HMENU MakeSystemMenu(HWND hWnd)
{
    HMENU hMenu = CreatePopupMenu();
    for (const SystemItem& item : kSystemItems)
    {
        if (item.nCommand == SC_CLOSE) AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(hMenu, MF_STRING, item.nCommand, SystemItemText(item));
    }
    SetMenuDefaultItem(hMenu, SC_CLOSE, FALSE);
    // This mark is what SystemMenuOwner reads to tell a system menu from an ordinary one.
    Lookup(hMenu)->systemMenuOf = hWnd;
    return hMenu;
}

void ForgetSystemMenu(HWND hWnd)
{
    auto it = SystemMenus().find(hWnd);
    if (it == SystemMenus().end()) return;
    const HMENU hMenu = it->second;
    // The entry goes first, so the table no longer names the menu while it is being destroyed. The
    // handle was copied because erasing ends the iterator.
    SystemMenus().erase(it);
    DestroyMenu(hMenu);
}

class MenuSeam : public IMenuSystem
{
public:
    BOOL IsMenu(HMENU hMenu) override { return ::IsMenu(hMenu); }

    int BarHeight(HWND hWnd, HMENU hMenu, int width) override
    {
        return LayOutBar(hMenu, hWnd, width).height;
    }

    void DrawBar(HWND hWnd, HMENU hMenu, const RECT& bar) override
    {
        HDC hdc = GetWindowDC(hWnd);
        if (!hdc) return;
        // Laid out afresh for each drawing; the width must match the one given to BarHeight for
        // the bar to fit its space.
        const BarLayout layout = LayOutBar(hMenu, hWnd, bar.right - bar.left);
        menus::DrawBar(hdc, hMenu, layout, bar, hWnd, BarView(hWnd));
        ReleaseDC(hWnd, hdc);
    }

    void SysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam) override
    {
        if (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) return;
        // The low four bits carry a hit-test code, so they are masked off to compare the command.
        // For a mouse command 0xF093 they are 3, HTSYSMENU, and open the system menu; other codes
        // go to the bar with the point from lParam.
        if ((wParam & 0xFFF0) == SC_KEYMENU)
        {
            TrackBarFromKey(hWnd, static_cast<UINT>(lParam));
            return;
        }
        if ((wParam & 0x000F) == HTSYSMENU)
            TrackSystemMenu(hWnd, false);
        else
            TrackBarFromMouse(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    }

    void CancelMode(HWND hWnd) override { CancelLoopFor(hWnd); }

    void WindowDestroyed(HWND hWnd, HMENU hMenu) override
    {
        // The loop is cancelled before its menus are destroyed. The bar menu is tested because the
        // window may have none or it may already be gone.
        CancelLoopFor(hWnd);
        if (::IsMenu(hMenu)) ::DestroyMenu(hMenu);
        ForgetSystemMenu(hWnd);
    }
};

} // namespace

namespace menus
{

IMenuSystem& WindowMenus()
{
    static MenuSeam seam;
    return seam;
}

HWND SystemMenuOwner(HMENU hMenu)
{
    MenuRecord* rec = Lookup(hMenu);
    return rec ? rec->systemMenuOf : nullptr;
}

// Sets the items from the window's current style. A maximized window with a sizing border and both
// boxes gets Restore and Minimize enabled, and Move, Size and Maximize grayed. Close is left as it
// is.
void UpdateSystemMenu(HWND hWnd, HMENU hMenu)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    const bool minimized = (style & WS_MINIMIZE) != 0;
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    auto enable = [&](UINT id, bool on) { EnableMenuItem(hMenu, id, on ? MF_ENABLED : MF_GRAYED); };
    enable(SC_RESTORE, minimized || maximized);
    enable(SC_MOVE, !maximized);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
}

} // namespace menus

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    if (!IsWindow(hWnd)) return nullptr;
    if (bRevert)
    {
        ForgetSystemMenu(hWnd);
        return nullptr;
    }
    menus::EnsureInstalled();
    // A new entry starts as null, which fails IsMenu, so first use and a destroyed menu both lead
    // to a fresh one. The reference writes it back into the table.
    HMENU& hMenu = SystemMenus()[hWnd];
    if (!IsMenu(hMenu))
        hMenu = MakeSystemMenu(hWnd);
    else
        TranslateSystemMenu(hMenu);
    return hMenu;
}
