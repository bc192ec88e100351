// The menu layer's own calls between its files: the window system's seam,
// the layout and drawing of bars and popups, and the menu loop. Not for
// use outside platform/win/res.
#pragma once

#include "platform/win/res/MenuInternal.h"
#include "platform/win/wm/WindowMenu.h"

#include <vector>

namespace menus
{

// The seam object the window system calls (MenuBar.cpp).
IMenuSystem& WindowMenus();
// The loop lets go of a menu that is destroyed while it is open.
void MenuLoopMenuDestroyed(HMENU hMenu);

// Where each part of a popup goes, in the popup window's coordinates.
struct PopupLayout
{
    SIZE size{};             // the whole popup window
    std::vector<RECT> items; // one row per item
    int checkLeft = 0;       // the check-mark column
    int checkWidth = 0;
    int bitmapLeft = 0; // the item-bitmap column (the check column with MNS_CHECKORBMP)
    int bitmapWidth = 0;
    int textLeft = 0;
    int shortcutRight = 0;           // shortcut texts end here, right-aligned
    int arrowLeft = 0;               // the submenu arrow
    std::vector<SIZE> callbackSizes; // HBMMENU_CALLBACK bitmaps as the owner measured them
};

// A bar's items in rows, in the bar's coordinates (origin at its top-left).
struct BarLayout
{
    int height = 0;
    std::vector<RECT> items;
};

// The theme's menu font (bold for default items); owned by the menus.
HFONT MenuFont(bool bold);
// Measures the popup, asking owner for owner-drawn items and callback
// bitmaps (WM_MEASUREITEM).
PopupLayout LayOutPopup(HMENU hMenu, HWND owner);
BarLayout LayOutBar(HMENU hMenu, HWND owner, int width);

// How a popup or bar is shown now.
struct MenuView
{
    int selected = -1;      // the highlighted item
    bool showAccel = false; // access keys underlined
    bool open = false;      // (bars) the selected item's popup is open
};
void DrawPopup(HDC hdc, HMENU hMenu, const PopupLayout& layout, HWND owner, const MenuView& view);
// Draws a bar whose layout starts at origin (hdc coordinates).
void DrawBar(HDC hdc, HMENU hMenu, const BarLayout& layout, const RECT& bar, HWND owner,
             const MenuView& view);

// The access key of an item text (lower case for letters); 0 for none.
UINT AccessKey(const CString& text);

// The menu loop (MenuTrack.cpp). Each returns when the loop ends.
// A bar of hFrame's menu, entered from the keyboard (key: the character
// typed with Alt, 0 for Alt or F10 alone) or by a press on the bar.
void TrackBarFromKey(HWND hFrame, UINT key);
void TrackBarFromMouse(HWND hFrame, POINT screen);
// hFrame's system menu as a popup below its caption's left edge.
void TrackSystemMenu(HWND hFrame, bool fromKeyboard);
// The selection shown on hFrame's bar while the loop runs there.
MenuView BarView(HWND hFrame);
// Ends the loop if hWnd is its owner or the owner's top-level window.
void CancelLoopFor(HWND hWnd);

// The system menus (MenuBar.cpp).
void UpdateSystemMenu(HWND hWnd, HMENU hMenu);

} // namespace menus
