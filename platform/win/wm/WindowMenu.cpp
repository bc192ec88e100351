// The window's menu handle and the menu layer's seam.
#include "platform/win/wm/WindowMenu.h"

#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowPos.h"

namespace
{

IMenuSystem* g_menus = nullptr;

} // namespace

IMenuSystem* SetMenuSystem(IMenuSystem* pMenus)
{
    IMenuSystem* old = g_menus;
    g_menus = pMenus;
    return old;
}

IMenuSystem* GetMenuSystem()
{
    return g_menus;
}

HMENU GetMenu(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || (rec->style & WS_CHILD) || !winsys::IsTopLevel(*rec)) return nullptr;
    return reinterpret_cast<HMENU>(rec->id);
}

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || (rec->style & WS_CHILD) || !winsys::IsTopLevel(*rec)) return FALSE;
    if (hMenu && (!g_menus || !g_menus->IsMenu(hMenu))) return FALSE;
    rec->id = reinterpret_cast<LONG_PTR>(hMenu);
    return DrawMenuBar(hWnd);
}

BOOL DrawMenuBar(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec || (rec->style & WS_CHILD)) return FALSE;
    // The bar's height may change with its items: the frame is laid out
    // again, which also repaints it.
    return SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
