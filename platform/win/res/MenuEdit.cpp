// The classic menu functions: append, insert, modify, delete and remove
// items, their enabled and checked states, and reading items back.
#include "platform/win/res/MenuInternal.h"

#include "platform/base/CodePage.h"

#include <cstring>

namespace
{

// The state and type bits the classic flags carry onto an item.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Separator, bitmap and owner-draw are missing from this mask because ItemFromFlags picks at most
// one of them itself.
constexpr UINT kTypeFlags = MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY;

} // namespace

namespace menus
{

// Fills item from scratch except for its two check-mark bitmaps, which classic flags can't
// express. It fails only for MF_POPUP with a handle that is no live menu, and item is then partly
// filled, so callers pass a local and drop it on failure.
bool ItemFromFlags(UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem, MenuItem& item)
{
    item.state = uFlags & kStateFlags;
    // MF_GRAYED and MF_DISABLED both keep the item from running.
    if (item.state & (MF_GRAYED | MF_DISABLED)) item.state |= MFS_GRAYED;
    item.type = uFlags & kTypeFlags;
    item.subMenu = nullptr;
    item.text.Empty();
    item.bitmap = nullptr;
    item.data = 0;
    if (uFlags & MF_POPUP)
    {
        HMENU hSub = reinterpret_cast<HMENU>(uIDNewItem);
        if (!Lookup(hSub)) return false;
        item.subMenu = hSub;
        // uIDNewItem held the submenu handle, so a popup item has no command of its own.
        item.id = 0;
    }
    else
    {
        item.id = static_cast<UINT>(uIDNewItem);
    }
    // lpNewItem means something different in each branch: ignored for a separator, a bitmap
    // handle, the owner's data, or text. The first matching flag wins, so MF_SEPARATOR with
    // MF_BITMAP gives a plain separator. With none of the flags and a null pointer the text stays
    // empty.
    if (uFlags & MF_SEPARATOR)
    {
        item.type |= MFT_SEPARATOR;
    }
    else if (uFlags & MF_BITMAP)
    {
        item.type |= MFT_BITMAP;
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(lpNewItem));
    }
    else if (uFlags & MF_OWNERDRAW)
    {
        item.type |= MFT_OWNERDRAW;
        item.data = reinterpret_cast<ULONG_PTR>(lpNewItem);
    }
    else if (lpNewItem)
    {
        item.text = lpNewItem;
    }
    return true;
}

// A position refers to hMenu itself, but a command may be found in a submenu, and the item then
// goes into that submenu. On failure nothing is inserted.
bool InsertItem(HMENU hMenu, UINT uItem, bool byPosition, MenuItem&& item)
{
    if (byPosition)
    {
        MenuRecord* rec = Lookup(hMenu);
        // In a menu of 3 items, position 1 inserts before the second item, while 7 is cut to 3 and
        // lands at the end.
        if (!rec) return false;
        // A position past the end (-1 included) appends.
        const size_t at = std::min<size_t>(uItem, rec->items.size());
        rec->items.insert(rec->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return true;
    }
    ItemRef ref = FindItem(hMenu, uItem, false);
    if (!ref) return false;
    ref.menu->items.insert(ref.menu->items.begin() + ref.index, std::move(item));
    return true;
}

} // namespace menus

// The menu is changed only after the item has been built, so a bad submenu handle leaves it as it
// was.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec) return FALSE;
    menus::MenuItem item;
    if (!menus::ItemFromFlags(uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    rec->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    menus::MenuItem item;
    if (!menus::ItemFromFlags(uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    return menus::InsertItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, std::move(item));
}

// Builds the replacement in a local item and carries over what the flags can't describe. Both
// failure returns come before the stored item is touched.
BOOL ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    menus::ItemRef ref = menus::FindItem(hMnu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!ref) return FALSE;
    menus::MenuItem item;
    if (!menus::ItemFromFlags(uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    const HMENU oldSub = ref->subMenu;
    if (!(uFlags & MF_POPUP) && oldSub)
    {
        // The item stays a popup item: only its text, type and state change.
        item.subMenu = oldSub;
        // ItemFromFlags put uIDNewItem here; a popup item keeps its former id instead.
        item.id = ref->id;
    }
    else if (oldSub && oldSub != item.subMenu)
    {
        // A submenu replaced by another one is no longer reachable.
        ref->subMenu = nullptr;
        // The link was cleared first, so the item never refers to a destroyed menu.
        DestroyMenu(oldSub);
    }
    item.checkedBitmap = ref->checkedBitmap;
    item.uncheckedBitmap = ref->uncheckedBitmap;
    // New owner data arrives only with MF_OWNERDRAW; otherwise the value set earlier survives.
    if (!(item.type & MFT_OWNERDRAW)) item.data = ref->data;
    // A bitmap shown beside the text is kept. One that was the content of an MFT_BITMAP item is
    // dropped when the item turns into text.
    if (!(item.type & MFT_BITMAP) && !ref->IsBitmapItem()) item.bitmap = ref->bitmap;
    *ref.operator->() = std::move(item);
    return TRUE;
}

// Only unlinks the item: its submenu, if it has one, stays a live menu that the caller can use
// again or must destroy. DeleteMenu destroys it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    menus::ItemRef ref = menus::FindItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!ref) return FALSE;
    ref.menu->items.erase(ref.menu->items.begin() + ref.index);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    menus::ItemRef ref = menus::FindItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!ref) return FALSE;
    // Read before the erase, because ref no longer refers to this item afterwards. Destroying
    // comes last, when the item no longer links to the submenu.
    const HMENU hSub = ref->subMenu;
    ref.menu->items.erase(ref.menu->items.begin() + ref.index);
    if (hSub) DestroyMenu(hSub);
    return TRUE;
}

// Returns the former grayed and disabled bits, so 0 means the item was enabled, and -1 means no
// such item. Both bits are cleared and set together, whichever of the two flags was passed.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    menus::ItemRef ref = menus::FindItem(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
    if (!ref) return -1;
    const UINT old = ref->state & (MF_GRAYED | MF_DISABLED);
    ref->state &= ~static_cast<UINT>(MFS_GRAYED);
    if (uEnable & (MF_GRAYED | MF_DISABLED)) ref->state |= MFS_GRAYED;
    return static_cast<BOOL>(old);
}

// The result is the former state, MF_CHECKED or 0, with -1 for a missing item. MFT_RADIOCHECK is
// left alone, so the kind of mark does not change.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    menus::ItemRef ref = menus::FindItem(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0);
    if (!ref) return static_cast<DWORD>(-1);
    const DWORD old = ref->state & MF_CHECKED;
    if (uCheck & MF_CHECKED)
        ref->state |= MF_CHECKED;
    else
        ref->state &= ~static_cast<UINT>(MF_CHECKED);
    return old;
}

// Clears the group and checks one item in a single pass. With first 100, last 102 and check 101,
// item 101 gets the radio mark while 100 and 102 lose their check. An item to check outside the
// range yields FALSE, yet the range has been cleared by then.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    // The group lies in the menu that holds the item to check.
    menus::ItemRef target = menus::FindItem(hmenu, check, byPosition);
    if (!target) return FALSE;
    menus::MenuRecord* menu = target.menu;
    bool found = false;
    for (size_t i = 0; i < menu->items.size(); ++i)
    {
        menus::MenuItem& item = menu->items[i];
        const UINT key = byPosition ? static_cast<UINT>(i) : item.id;
        if (item.subMenu || key < first || key > last) continue;
        // Compared by index and not by id, so among items that share a command only the one
        // FindItem returned is checked.
        if (static_cast<int>(i) == target.index)
        {
            item.type |= MFT_RADIOCHECK;
            item.state |= MFS_CHECKED;
            found = true;
        }
        else
        {
            item.state &= ~static_cast<UINT>(MFS_CHECKED);
        }
    }
    return found;
}

// Changes the stored bit only; the window argument is unused and nothing is redrawn.
BOOL HiliteMenuItem(HWND, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite)
{
    menus::ItemRef ref = menus::FindItem(hMenu, uIDHiliteItem, (uHilite & MF_BYPOSITION) != 0);
    if (!ref) return FALSE;
    if (uHilite & MF_HILITE)
        ref->state |= MFS_HILITE;
    else
        ref->state &= ~static_cast<UINT>(MFS_HILITE);
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    return rec ? static_cast<int>(rec->items.size()) : -1;
}

// A popup item and a missing item both give -1, so callers need GetSubMenu to tell them apart.
UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    if (nPos < 0) return static_cast<UINT>(-1);
    menus::ItemRef ref = menus::FindItem(hMenu, static_cast<UINT>(nPos), true);
    if (!ref || ref->subMenu) return static_cast<UINT>(-1);
    return ref->id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    menus::ItemRef ref = menus::FindItem(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
    if (!ref) return static_cast<UINT>(-1);
    UINT state = (ref->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT)) |
                 (ref->type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK |
                               MF_MENUBREAK | MF_RIGHTJUSTIFY | MFT_RADIOCHECK));
    if (ref->subMenu)
    {
        const int count = GetMenuItemCount(ref->subMenu);
        // For a popup the item count takes the high byte, which pushes out bits above 0xFF such as
        // MF_SEPARATOR and MF_DEFAULT. A grayed popup with 3 items gives 0x0300 | 0x03 | 0x10 =
        // 0x0313. Only the low 8 bits of the count fit.
        state = (static_cast<UINT>(std::max(count, 0) & 0xFF) << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

// With no buffer it returns the full length, so a caller can size one. The buffer is emptied
// first, which leaves a valid string even when the item is not found.
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    if (lpString && cchMax > 0) *lpString = '\0';
    menus::ItemRef ref = menus::FindItem(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0);
    if (!ref) return 0;
    const CString& text = ref->text;
    if (!lpString) return text.GetLength();
    if (cchMax <= 0) return 0;
    // One byte is kept for the terminator: cchMax 10 leaves at most 9 bytes of text, and the copy
    // below takes the terminator too.
    const CString cut = Utf8CutBytes(text, cchMax - 1);
    std::memcpy(lpString, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
    return cut.GetLength();
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    if (nPos < 0) return nullptr;
    menus::ItemRef ref = menus::FindItem(hMenu, static_cast<UINT>(nPos), true);
    return ref ? ref->subMenu : nullptr;
}
