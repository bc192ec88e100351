// The window half of the language manager.
#include "common/win/LanguageWin.h"

#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/WinApi.h"

#include <string>
#include <utility>

namespace
{

// Rebuilds and translates the main window's menu, and translates dialog texts and the framework's
// own texts. InstallLanguageWindowHooks hands two callbacks to the language table: one puts
// TranslateText behind the message box texts, the other loads a fresh menu, translates it and
// gives it to the frame. The two globals here are null until a setter fills them, and each has a
// plain fallback: the window menu and ModifyMenu. TranslateDialog is separate and is called
// directly with the window to translate.
CMenuBarFrameHook g_menuBarHook;
MenuItemChanger g_changeItem = nullptr;

BOOL ChangeItem(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return g_changeItem ? g_changeItem(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem)
                        : ModifyMenu(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem);
}

// Asks for the length first, then for the text. The length leaves out the terminating zero, so the
// buffer gets one character more and is cut back afterwards. An item without text, such as a
// separator, gives an empty string.
CString MenuItemText(HMENU hMenu, int nPos)
{
    const int nLength = GetMenuString(hMenu, static_cast<UINT>(nPos), nullptr, 0, MF_BYPOSITION);
    if (nLength <= 0) return CString();
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    GetMenuString(hMenu, static_cast<UINT>(nPos), text.data(), nLength + 1, MF_BYPOSITION);
    text.resize(static_cast<size_t>(nLength));
    return CString(text.c_str());
}

HMENU LoadMainMenu(const CLanguageTable& table)
{
    return LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(table.GetMenuResource()));
}

// Replaces the frame's window menu and default menu by hMenu.
void SetFrameMenu(CFrameWnd* pFrame, HMENU hMenu)
{
    // The menu is detached before the old default is destroyed, so the window does not hold a
    // destroyed handle in between.
    SetMenu(pFrame->m_hWnd, nullptr);
    if (pFrame->m_hMenuDefault) DestroyMenu(pFrame->m_hMenuDefault);
    SetMenu(pFrame->m_hWnd, hMenu);
    pFrame->m_hMenuDefault = hMenu;
}

// Returns 0 when the main window is not a frame or has no window yet, otherwise the result of the
// menu bar hook or of DrawMenuBar. The two numbers passed in are not used.
int TranslateFrameMenu(CLanguageTable& table, int, int)
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pFrame || !pFrame->m_hWnd) return 0;

    // Every language has a file, English too: the menu is built afresh from
    // the resource and translated whenever a file was read.
    HMENU hMenu = LoadMainMenu(table);
    if (table.IsLoaded()) table.TranslateMenu(hMenu);
    if (g_menuBarHook.pfnHasMenuBar && g_menuBarHook.pfnLoadMenu &&
        g_menuBarHook.pfnHasMenuBar(pFrame))
        return g_menuBarHook.pfnLoadMenu(pFrame, hMenu);
    SetFrameMenu(pFrame, hMenu);
    return DrawMenuBar(pFrame->m_hWnd);
}

CString TranslateFrameworkText(LPCTSTR pszText)
{
    return TranslateText(pszText);
}

void OnLanguageInit()
{
    SetMessageBoxTextTranslator(&TranslateFrameworkText);
}

// The control classes whose texts a dialog translates. The print and
// group-box controls live in the interface layer, above this one, so they
// are found by their runtime-class records.
bool HasTranslatedText(CWnd* pChild)
{
    if (pChild->IsKindOf(RUNTIME_CLASS(CButton)) || pChild->IsKindOf(RUNTIME_CLASS(CStatic)))
        return true;
    // FromName gives null for a class the running program has not registered; that name is then
    // skipped.
    for (const char* pszClass : {"CPrintStatic", "CGroupBoxMC", "CPrintButton"})
        if (const CRuntimeClass* pClass = CRuntimeClass::FromName(pszClass))
            if (pChild->IsKindOf(pClass)) return true;
    return false;
}

void TranslateWindowText(HWND hWnd)
{
    CString strText;
    CWnd::FromHandle(hWnd)->GetWindowText(strText);
    const CString strTranslated = TranslateText(strText);
    // An unchanged text is not set again, which spares the control a needless WM_SETTEXT.
    if (strTranslated != strText) SetWindowText(hWnd, strTranslated);
}

} // namespace

BOOL CLanguageTable::TranslateMenu(HMENU hMenu)
{
    const int nCount = GetMenuItemCount(hMenu);
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        const UINT uPos = static_cast<UINT>(nPos);
        const CString strText = MenuItemText(hMenu, nPos);
        HMENU hSubMenu = GetSubMenu(hMenu, nPos);
        if (!strText.IsEmpty())
        {
            const CString strTranslated = GetString(strText);
            if (strTranslated != strText)
            {
                // The same command (or submenu) and state, the new text.
                const UINT uState = GetMenuState(hMenu, uPos, MF_BYPOSITION) &
                                    (MF_GRAYED | MF_DISABLED | MF_CHECKED);
                // ModifyMenu replaces the whole item, so state and identity must be passed again.
                // For a submenu the identity is its handle together with MF_POPUP; without them
                // the item would lose its submenu.
                const UINT uFlags = MF_BYPOSITION | MF_STRING | uState | (hSubMenu ? MF_POPUP : 0);
                const UINT_PTR uId =
                    hSubMenu ? reinterpret_cast<UINT_PTR>(hSubMenu) : GetMenuItemID(hMenu, nPos);
                // Stops at the first failed change; items already translated keep their new text.
                if (!ChangeItem(hMenu, uPos, uFlags, uId, strTranslated)) return FALSE;
            }
        }
        if (hSubMenu) TranslateMenu(hSubMenu);
    }
    return TRUE;
}

void InstallLanguageWindowHooks()
{
    CLanguageWindowHooks hooks;
    hooks.pfnOnInit = &OnLanguageInit;
    hooks.pfnTranslateFrameMenu = &TranslateFrameMenu;
    CLanguageTable::SetWindowHooks(hooks);
}

CMenuBarFrameHook SetMenuBarFrameHook(const CMenuBarFrameHook& hook)
{
    return std::exchange(g_menuBarHook, hook);
}

MenuItemChanger SetMenuItemChanger(MenuItemChanger pfn)
{
    return std::exchange(g_changeItem, pfn);
}

void TranslateDialog(CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd) return;
    TranslateWindowText(pWnd->m_hWnd);
    for (HWND hChild = GetWindow(pWnd->m_hWnd, GW_CHILD); hChild;
         hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        // Children without a lasting control object give null here and are skipped, since their
        // class could not be tested.
        CWnd* pChild = CWnd::FromHandlePermanent(hChild);
        if (pChild && HasTranslatedText(pChild)) TranslateWindowText(hChild);
    }
}
