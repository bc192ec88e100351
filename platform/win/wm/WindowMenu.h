// A top-level window's menu bar, and the seam to the menu layer.
//
// The window system keeps which menu a top-level window shows (the menu
// handle of CreateWindowEx or SetMenu) and leaves room for its bar between
// the caption and the client area. The menu layer, once linked, installs
// itself here: it lays the bar out (rows wrap when the window is narrow),
// draws it with the rest of the non-client area and runs the menus when
// the default window procedure asks for them (WM_SYSCOMMAND SC_KEYMENU and
// SC_MOUSEMENU, WM_CANCELMODE). Without it a window has no bar.
#pragma once

#include "platform/win/wm/WinTypes.h"

class IMenuSystem
{
public:
    virtual ~IMenuSystem() = default;
    virtual BOOL IsMenu(HMENU hMenu) = 0;
    // Height of hMenu's bar laid out across width pixels.
    virtual int BarHeight(HWND hWnd, HMENU hMenu, int width) = 0;
    // Draws hMenu's bar at bar (window coordinates) into hWnd's frame.
    virtual void DrawBar(HWND hWnd, HMENU hMenu, const RECT& bar) = 0;
    // WM_SYSCOMMAND with SC_KEYMENU (lParam: the character typed with
    // Alt, 0 for Alt or F10 alone) or SC_MOUSEMENU (lParam: the screen
    // point) reaching the default window procedure of hWnd.
    virtual void SysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam) = 0;
    // Closes the menus open for hWnd (WM_CANCELMODE).
    virtual void CancelMode(HWND hWnd) = 0;
    // hWnd is being destroyed: its menu and system menu go with it.
    virtual void WindowDestroyed(HWND hWnd, HMENU hMenu) = 0;
};

// Installs the menu layer (the caller keeps ownership) and returns the
// previous one.
IMenuSystem* SetMenuSystem(IMenuSystem* pMenus);
IMenuSystem* GetMenuSystem();

// The menu of a top-level window; null for child windows and windows
// without one.
HMENU GetMenu(HWND hWnd);
// Gives a top-level window a menu (null: none) and lays its frame out
// again. The previous menu is not destroyed. FALSE for a child window or a
// handle that is not a menu.
BOOL SetMenu(HWND hWnd, HMENU hMenu);
// Lays the bar out again after its items changed and redraws it.
BOOL DrawMenuBar(HWND hWnd);

namespace winsys
{

// The menu bar's rectangle in window coordinates; empty without one.
RECT MenuBarRect(HWND hWnd);

} // namespace winsys
