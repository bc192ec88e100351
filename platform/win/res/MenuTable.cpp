// The menu records: handles, creation, destruction and finding items.
#include "platform/win/res/MenuInternal.h"

#include "platform/win/framework/Wnd.h"
#include "platform/win/res/MenuLoop.h"
#include "platform/win/wm/HandleSpace.h"

#include <unordered_map>

namespace
{

// Built on first use, so menus created during static initialisation find it ready. The records are
// held by pointer, so a MenuRecord keeps its address when the table grows and stays valid until
// DestroyMenu erases it.
std::unordered_map<HMENU, std::unique_ptr<menus::MenuRecord>>& Table()
{
    static std::unordered_map<HMENU, std::unique_ptr<menus::MenuRecord>> table;
    return table;
}

menus::ItemRef FindByCommand(menus::MenuRecord* menu, UINT id, int depth)
{
    // A menu that holds itself somewhere below must not loop for ever.
    if (!menu || depth > 32) return {};
    for (size_t i = 0; i < menu->items.size(); ++i)
    {
        const menus::MenuItem& item = menu->items[i];
        // The search goes depth first in item order. An item with a submenu is not matched by its
        // own id, only searched.
        if (!item.subMenu && item.id == id) return menus::ItemRef{menu, static_cast<int>(i)};
        if (item.subMenu)
            if (menus::ItemRef found = FindByCommand(menus::Lookup(item.subMenu), id, depth + 1))
                return found;
    }
    return {};
}

CMenu* MenuFromHandle(HMENU hMenu)
{
    return CMenu::FromHandle(hMenu);
}

// Linking any menu function installs the menu layer.
const bool g_installed = (menus::EnsureInstalled(), true);

} // namespace

namespace menus
{

MenuRecord* Lookup(HMENU hMenu)
{
    if (!hMenu) return nullptr;
    auto it = Table().find(hMenu);
    return it == Table().end() ? nullptr : it->second.get();
}

HMENU NewMenu()
{
    // Repeated here because a static initialiser elsewhere may create a menu before g_installed
    // has run.
    EnsureInstalled();
    HMENU h = reinterpret_cast<HMENU>(winsys::NewHandleValue());
    auto rec = std::make_unique<MenuRecord>();
    rec->handle = h;
    Table()[h] = std::move(rec);
    return h;
}

ItemRef FindItem(HMENU hMenu, UINT uItem, bool byPosition)
{
    MenuRecord* menu = Lookup(hMenu);
    if (!menu) return {};
    if (byPosition)
    {
        if (uItem >= menu->items.size()) return {};
        return ItemRef{menu, static_cast<int>(uItem)};
    }
    // By command the result may lie in a submenu, so callers must use the menu in the ItemRef
    // rather than hMenu.
    return FindByCommand(menu, uItem, 0);
}

void EnsureInstalled()
{
    static bool done = false;
    if (done) return;
    done = true;
    SetMenuSystem(&WindowMenus());
    AfxSetMenuFromHandle(&MenuFromHandle);
}

} // namespace menus

HMENU CreateMenu()
{
    return menus::NewMenu();
}

HMENU CreatePopupMenu()
{
    return menus::NewMenu();
}

BOOL IsMenu(HMENU hMenu)
{
    return menus::Lookup(hMenu) != nullptr;
}

BOOL DestroyMenu(HMENU hMenu)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec || rec->destroying) return FALSE;
    // Set before the recursion, so a menu that contains itself gets FALSE on the second visit
    // instead of recursing for ever.
    rec->destroying = true;
    menus::MenuLoopMenuDestroyed(hMenu);
    // The handles are copied first, so the recursive calls do not depend on the item list staying
    // unchanged. The record is looked up again afterwards for the same reason.
    std::vector<HMENU> subMenus;
    for (const menus::MenuItem& item : rec->items)
        if (item.subMenu) subMenus.push_back(item.subMenu);
    for (HMENU sub : subMenus)
        DestroyMenu(sub);
    if ((rec = menus::Lookup(hMenu)))
    {
        // An attached CMenu keeps a handle that is simply no longer a menu.
        if (rec->permanent) rec->permanent = nullptr;
        if (rec->kept) rec->kept->m_hMenu = nullptr;
        Table().erase(hMenu);
    }
    return TRUE;
}
