// What the menu files share: the records behind menu handles, finding
// items, and the calls between the menu loop, the bar and the look. Not
// for use outside platform/win/res.
#pragma once

#include "platform/win/res/Menu.h"

#include <memory>
#include <vector>

namespace menus
{

struct MenuItem
{
    UINT type = MFT_STRING; // MFT_* bits
    UINT state = 0;         // MFS_* bits
    UINT id = 0;
    HMENU subMenu = nullptr;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    ULONG_PTR data = 0;
    CString text;
    HBITMAP bitmap = nullptr; // the item's bitmap (hbmpItem, or MFT_BITMAP's)

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsOwnerDraw() const { return (type & MFT_OWNERDRAW) != 0; }
    bool IsBitmapItem() const { return (type & MFT_BITMAP) != 0; }
    bool IsDisabled() const { return (state & MFS_GRAYED) != 0; }
};

struct MenuRecord
{
    HMENU handle = nullptr;
    std::vector<MenuItem> items;
    DWORD style = 0; // MNS_*
    UINT cyMax = 0;
    HBRUSH background = nullptr;
    DWORD helpId = 0;
    ULONG_PTR menuData = 0;
    HWND systemMenuOf = nullptr; // the window whose system menu this is
    bool destroying = false;
    CMenu* permanent = nullptr;  // the CMenu attached to the handle
    std::unique_ptr<CMenu> kept; // FromHandle's object for unattached handles

    MenuRecord() = default;
    MenuRecord(const MenuRecord&) = delete;
    MenuRecord& operator=(const MenuRecord&) = delete;
    // The record goes with its menu: FromHandle's object lets go of the
    // handle instead of destroying the menu again (at program exit the
    // table it would look in is being torn down).
    ~MenuRecord()
    {
        if (kept) kept->m_hMenu = nullptr;
    }
};

// The record of a live menu; null otherwise.
MenuRecord* Lookup(HMENU hMenu);
HMENU NewMenu();

// An item found by command or position, with the menu that holds it.
struct ItemRef
{
    MenuRecord* menu = nullptr;
    int index = -1;
    MenuItem* operator->() const { return &menu->items[static_cast<size_t>(index)]; }
    explicit operator bool() const { return menu != nullptr; }
};
// By position in hMenu itself, or by command anywhere in hMenu and its
// submenus (depth first, in item order).
ItemRef FindItem(HMENU hMenu, UINT uItem, bool byPosition);

// Inserts before the item at a position (past the end: appends) or before
// the item with a command; false when there is no such menu or item.
bool InsertItem(HMENU hMenu, UINT uItem, bool byPosition, MenuItem&& item);

// The item an MF_* flag set and id/text argument describe.
bool ItemFromFlags(UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem, MenuItem& item);

// The window whose system menu hMenu is; null for other menus.
HWND SystemMenuOwner(HMENU hMenu);

// Installs the menu layer into the window system and the class library,
// once; the menu functions call it so that linking them is enough.
void EnsureInstalled();

} // namespace menus
