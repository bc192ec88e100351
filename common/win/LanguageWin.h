// The window half of the language manager: menus of the main window,
// dialog texts, and the framework's own texts (message box buttons) in the
// chosen language. The windowless language table (common/LanguageTable.h)
// reaches it through the hooks InstallLanguageWindowHooks installs; each
// program calls it once before CLanguageTable::Init.
#pragma once

#include "common/LanguageTable.h"
#include "platform/win/wm/WinTypes.h"

class CFrameWnd;
class CWnd;

// Installs the window half into the language table: Init then puts
// TranslateText behind the framework's texts (SetMessageBoxTextTranslator),
// and TranslateFrameMenu rebuilds the main window's menu.
void InstallLanguageWindowHooks();

// A frame that shows its menu in a menu bar of its own instead of the
// window menu. The menu-bar layer registers it; without one every frame is
// a plain frame.
struct CMenuBarFrameHook
{
    // Whether the frame shows its menu in a menu bar (else it is declined
    // and gets the plain-frame steps).
    BOOL (*pfnHasMenuBar)(CFrameWnd* pFrame) = nullptr;
    // Destroys the menu the bar shows, makes hMenu the frame's default
    // menu, loads it into the bar and returns the bar's result.
    int (*pfnLoadMenu)(CFrameWnd* pFrame, HMENU hMenu) = nullptr;
};
// Registers the hook (every member null removes it); returns the previous.
CMenuBarFrameHook SetMenuBarFrameHook(const CMenuBarFrameHook& hook);

// Translates the window's own text and the texts of its direct children
// whose control objects are buttons or statics (CButton, CStatic, the
// print and group-box controls of the interface layer, and every class
// derived from one of them). Edits, lists, other children and children of
// children keep their texts. Nothing for a null window.
void TranslateDialog(CWnd* pWnd);

// Changes one menu item by position; TranslateMenu goes through it so that
// a test can make a change fail. Null restores ModifyMenu.
using MenuItemChanger = BOOL (*)(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                                 LPCSTR lpNewItem);
MenuItemChanger SetMenuItemChanger(MenuItemChanger pfn);
