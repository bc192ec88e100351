// Item and menu information (MENUITEMINFO, MENUINFO), the default item and
// the check-mark size.
#include "platform/win/res/MenuInternal.h"

#include "platform/base/CodePage.h"

#include <cstring>

namespace
{

// The fields of a MENUITEMINFO that fMask names, applied to an item.
bool ApplyInfo(menus::MenuItem& item, const MENUITEMINFO& mii)
{
    const UINT mask = mii.fMask;
    // The only check that can fail, made before the first write, so a rejected call leaves item
    // unchanged. A null hSubMenu passes and clears the submenu.
    if ((mask & MIIM_SUBMENU) && mii.hSubMenu && !menus::Lookup(mii.hSubMenu)) return false;
    // The older combined field: fType decides whether dwTypeData is a bitmap handle or text.
    // Separators and owner-drawn items keep their former text. The separate masks below come
    // later, so they win when both are given.
    if (mask & MIIM_TYPE)
    {
        item.type = mii.fType;
        if (mii.fType & MFT_BITMAP)
        {
            item.bitmap = reinterpret_cast<HBITMAP>(mii.dwTypeData);
            item.text.Empty();
        }
        else if (!(mii.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
        {
            item.text = mii.dwTypeData ? mii.dwTypeData : "";
        }
    }
    if (mask & MIIM_FTYPE) item.type = mii.fType;
    if (mask & MIIM_STRING) item.text = mii.dwTypeData ? mii.dwTypeData : "";
    // Shares its field with the MFT_BITMAP content set above.
    if (mask & MIIM_BITMAP) item.bitmap = mii.hbmpItem;
    if (mask & MIIM_STATE) item.state = mii.fState;
    if (mask & MIIM_ID) item.id = mii.wID;
    if (mask & MIIM_SUBMENU) item.subMenu = mii.hSubMenu;
    if (mask & MIIM_CHECKMARKS)
    {
        item.checkedBitmap = mii.hbmpChecked;
        item.uncheckedBitmap = mii.hbmpUnchecked;
    }
    if (mask & MIIM_DATA) item.data = mii.dwItemData;
    return true;
}

// On input cch is the buffer size with the terminator; on output it is the text length without it.
// No buffer or a size of 0 asks only for the length: "Open" gives 4, and the caller then passes a
// buffer of 5.
void CopyText(const CString& text, MENUITEMINFO& mii)
{
    if (!mii.dwTypeData || mii.cch == 0)
    {
        mii.cch = static_cast<UINT>(text.GetLength());
        return;
    }
    // A size of 5 leaves 4 bytes of text, so "Options" is cut and cch becomes 4.
    const CString cut = Utf8CutBytes(text, static_cast<int>(mii.cch) - 1);
    std::memcpy(mii.dwTypeData, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
    mii.cch = static_cast<UINT>(cut.GetLength());
}

} // namespace

// Writes only the fields named in fMask and leaves the rest of the caller's structure alone. For
// text, dwTypeData and cch must be set before the call, as CopyText reads both.
BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO lpmii)
{
    if (!lpmii) return FALSE;
    menus::ItemRef ref = menus::FindItem(hmenu, item, fByPosition != FALSE);
    if (!ref) return FALSE;
    const menus::MenuItem& it = *ref.operator->();
    const UINT mask = lpmii->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) lpmii->fType = it.type;
    if (mask & MIIM_TYPE)
    {
        // A bitmap item hands its handle back through dwTypeData itself, so a buffer pointer the
        // caller had there is overwritten.
        if (it.IsBitmapItem())
            lpmii->dwTypeData = reinterpret_cast<LPSTR>(it.bitmap);
        else if (!it.IsSeparator() && !it.IsOwnerDraw())
            CopyText(it.text, *lpmii);
        else
            lpmii->cch = 0;
    }
    if (mask & MIIM_STRING) CopyText(it.text, *lpmii);
    // The field holds the content of a bitmap item, which is reported through MIIM_TYPE, so null
    // is returned for it here.
    if (mask & MIIM_BITMAP) lpmii->hbmpItem = it.IsBitmapItem() ? nullptr : it.bitmap;
    if (mask & MIIM_STATE) lpmii->fState = it.state;
    if (mask & MIIM_ID) lpmii->wID = it.id;
    if (mask & MIIM_SUBMENU) lpmii->hSubMenu = it.subMenu;
    if (mask & MIIM_CHECKMARKS)
    {
        lpmii->hbmpChecked = it.checkedBitmap;
        lpmii->hbmpUnchecked = it.uncheckedBitmap;
    }
    if (mask & MIIM_DATA) lpmii->dwItemData = it.data;
    return TRUE;
}

// The submenu is fetched as well because a popup item never counts as a separator, even with
// MFT_SEPARATOR set. A negative or missing position gives FALSE.
BOOL IsMenuSeparator(HMENU hMenu, int nPos)
{
    if (nPos < 0) return FALSE;
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfo(hMenu, static_cast<UINT>(nPos), TRUE, &mii)) return FALSE;
    return !mii.hSubMenu && (mii.fType & MFT_SEPARATOR) != 0;
}

BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFO lpmii)
{
    if (!lpmii) return FALSE;
    menus::ItemRef ref = menus::FindItem(hmenu, item, fByPositon != FALSE);
    if (!ref) return FALSE;
    // Works on a copy that starts with the current values, so fields outside fMask keep them and a
    // failed ApplyInfo changes nothing.
    menus::MenuItem changed = *ref.operator->();
    if (!ApplyInfo(changed, *lpmii)) return FALSE;
    *ref.operator->() = std::move(changed);
    return TRUE;
}

// Fields that fMask leaves out keep the defaults of MenuItem: a string item, enabled, with id 0.
BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmi)
{
    if (!lpmi) return FALSE;
    menus::MenuItem fresh;
    if (!ApplyInfo(fresh, *lpmi)) return FALSE;
    return menus::InsertItem(hmenu, item, fByPosition != FALSE, std::move(fresh));
}

// Passing -1 for uItem clears the default and sets none.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec) return FALSE;
    menus::ItemRef ref;
    if (uItem != static_cast<UINT>(-1))
    {
        // The default item is one of this menu's own items.
        ref = menus::FindItem(hMenu, uItem, fByPos != FALSE);
        // A search by command also looks into submenus, so a match found there is refused. The
        // return comes before the clearing loop, which keeps the old default in place.
        if (!ref || ref.menu != rec) return FALSE;
    }
    for (menus::MenuItem& item : rec->items)
        item.state &= ~static_cast<UINT>(MFS_DEFAULT);
    if (ref) ref->state |= MFS_DEFAULT;
    return TRUE;
}

// Looks for the first item marked as default. A disabled one ends the search with -1 unless
// GMDI_USEDISABLED is given.
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec) return static_cast<UINT>(-1);
    for (size_t i = 0; i < rec->items.size(); ++i)
    {
        const menus::MenuItem& item = rec->items[i];
        if (!(item.state & MFS_DEFAULT)) continue;
        if (item.IsDisabled() && !(gmdiFlags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
        if (item.subMenu && (gmdiFlags & GMDI_GOINTOPOPUPS))
        {
            // If the submenu has no usable default, the popup item itself is the answer. With
            // fByPos a result from the submenu is a position in that submenu, not in hMenu.
            const UINT inner = GetMenuDefaultItem(item.subMenu, fByPos, gmdiFlags);
            if (inner != static_cast<UINT>(-1)) return inner;
        }
        return fByPos ? static_cast<UINT>(i) : item.id;
    }
    return static_cast<UINT>(-1);
}

BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO lpmi)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec || !lpmi) return FALSE;
    if (lpmi->fMask & MIM_STYLE) lpmi->dwStyle = rec->style;
    if (lpmi->fMask & MIM_MAXHEIGHT) lpmi->cyMax = rec->cyMax;
    if (lpmi->fMask & MIM_BACKGROUND) lpmi->hbrBack = rec->background;
    if (lpmi->fMask & MIM_HELPID) lpmi->dwContextHelpID = rec->helpId;
    if (lpmi->fMask & MIM_MENUDATA) lpmi->dwMenuData = rec->menuData;
    return TRUE;
}

// Brushes are stored as handles, with no copy made and the former one not deleted.
BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO lpmi)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec || !lpmi) return FALSE;
    if (lpmi->fMask & MIM_STYLE) rec->style = lpmi->dwStyle;
    if (lpmi->fMask & MIM_MAXHEIGHT) rec->cyMax = lpmi->cyMax;
    if (lpmi->fMask & MIM_BACKGROUND) rec->background = lpmi->hbrBack;
    if (lpmi->fMask & MIM_HELPID) rec->helpId = lpmi->dwContextHelpID;
    if (lpmi->fMask & MIM_MENUDATA) rec->menuData = lpmi->dwMenuData;
    if (lpmi->fMask & MIM_APPLYTOSUBMENUS)
    {
        // The handles are gathered before the first recursive call, so the walk does not depend on
        // rec->items while other menus are changed. The same lpmi goes down, so its submenu flag
        // reaches deeper levels too. Leaving out hMenu stops a menu that lists itself from
        // recursing forever.
        std::vector<HMENU> subs;
        for (const menus::MenuItem& item : rec->items)
            if (item.subMenu && item.subMenu != hMenu) subs.push_back(item.subMenu);
        for (HMENU sub : subs)
            SetMenuInfo(sub, lpmi);
    }
    return TRUE;
}

// Width is in the low word and height in the high word: 15 by 15 gives 0x000F000F.
LONG GetMenuCheckMarkDimensions()
{
    return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}
