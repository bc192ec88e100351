// Showing the edit control's context menu with the menu calls.
#include "platform/win/ctrl/EditMenu.h"

#include "platform/win/res/Menu.h"

UINT TrackEditContextMenu(HWND hEdit, POINT screen)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    for (const EditMenuItem& item : EditMenuItems(hEdit))
    {
        if (!item.id)
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenu(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.id,
                       item.text);
    }
    // The edit runs the command itself; its parent hears nothing of the menu.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                       screen.x, screen.y, 0, hEdit, nullptr));
    DestroyMenu(menu);
    return chosen;
}
