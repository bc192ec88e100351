// The window members of CWinAppEx: system settings, menu images, menu
// preparation, the recent-file list with icons and popup tracking.
#include "common/app/WinAppEx.h"
#include "common/app/win/RecentFileListEx.h"

#include "platform/win/dlg/ShellFileInfo.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/ThreadState.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/ImageList.h"
#include "platform/win/res/Menu.h"

#include <cstring>

// Keeps the window-side state of the application and uses it to put images into menus. The state
// is made on first use by WindowState, which also reads the system settings. Commands map to
// positions in one image list; PrepareMenu marks the items of mapped commands so that their owner
// draws them. The recent-file list feeds file-type icons into the same map each time its menu is
// updated. Popup tracking stands apart and only touches the thread's state.
struct WinAppExWindowState
{
    NONCLIENTMETRICS ncm{};
    CImageList images;
    HDC hScreenDC = nullptr; // a context on the whole screen, taken on first use

    // The application's header sees this type only as a declaration, so its pointer carries this
    // function as deleter. The screen context goes back before the memory that holds its handle is
    // freed.
    static void Delete(WinAppExWindowState* p)
    {
        if (p && p->hScreenDC) ::ReleaseDC(nullptr, p->hScreenDC);
        delete p;
    }
};

WinAppExWindowState& CWinAppEx::WindowState()
{
    if (!m_pWindowState)
    {
        m_pWindowState = {new WinAppExWindowState, &WinAppExWindowState::Delete};
        // Must follow the assignment above: UpdateSystemSettings calls WindowState itself, and
        // with the pointer still null the two would call each other without end.
        UpdateSystemSettings();
    }
    return *m_pWindowState;
}

void CWinAppEx::UpdateSystemSettings()
{
    NONCLIENTMETRICS& ncm = WindowState().ncm;
    // The system call reads the structure's size from this field, so it is set first.
    ncm.cbSize = sizeof(NONCLIENTMETRICS);
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NONCLIENTMETRICS), &ncm, 0);
    // Settings that a family does not read keep their FALSE defaults.
    if (m_nOsFamily == kOsWin98 || m_nOsFamily == kOsWin2000)
        ::SystemParametersInfo(SPI_GETMENUANIMATION, 0, &m_bMenuAnimation, 0);
    if (m_nOsFamily == kOsWin2000)
    {
        ::SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &m_bKeyboardCues, 0);
        ::SystemParametersInfo(SPI_GETUIEFFECTS, 0, &m_bUIEffects, 0);
        ::SystemParametersInfo(SPI_GETMENUFADE, 0, &m_bMenuFade, 0);
    }
}

const NONCLIENTMETRICS& CWinAppEx::GetNonClientMetrics()
{
    return WindowState().ncm;
}

CImageList* CWinAppEx::GetMenuImageList()
{
    CImageList& images = WindowState().images;
    if (!images.GetSafeHandle()) images.Create(kMenuImageCx, kMenuImageCy, ILC_MASK, 1, 0);
    return &images;
}

void CWinAppEx::AddMenuImage(UINT nID, HICON hIcon)
{
    const int nImage = GetMenuImageList()->Add(hIcon);
    // When the list refuses the icon, an earlier mapping of the command stays as it was.
    if (nImage >= 0) m_mapCommandImages[nID] = nImage;
}

void CWinAppEx::SetMenuImage(UINT nID, HICON hIcon)
{
    const int nImage = GetMenuImage(nID);
    if (nImage < 0)
    {
        AddMenuImage(nID, hIcon);
        return;
    }
    GetMenuImageList()->Replace(nImage, hIcon);
}

void CWinAppEx::SetMenuImageFromFile(UINT nID, LPCTSTR pszPath)
{
    // A path without a file name names no file type.
    const size_t nLength = pszPath ? std::strlen(pszPath) : 0;
    SHFILEINFO info{};
    // SHGFI_USEFILEATTRIBUTES makes the lookup go by the name alone, without touching the file.
    if (nLength == 0 || pszPath[nLength - 1] == '/' ||
        !::SHGetFileInfo(pszPath, 0, &info, sizeof(info),
                         SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES |
                             SHGFI_SMALLICON))
    {
        RemoveMenuImage(nID);
        return;
    }
    int nImage = -1;
    // Images are shared by system icon index: two files with the same type icon get one image, and
    // the second adds nothing to the list.
    const auto it = m_mapShellImages.find(info.iIcon);
    if (it != m_mapShellImages.end())
        nImage = it->second;
    else if (info.hIcon)
    {
        nImage = GetMenuImageList()->Add(info.hIcon);
        if (nImage >= 0) m_mapShellImages[info.iIcon] = nImage;
    }
    if (nImage >= 0)
        m_mapCommandImages[nID] = nImage;
    else
        RemoveMenuImage(nID);
    // SHGFI_ICON hands over an icon the caller owns; the image list keeps its own copy, so the
    // handle is destroyed on this path whether or not it was added.
    if (info.hIcon) ::DestroyIcon(info.hIcon);
}

void CWinAppEx::PrepareMenu(CMenu* pMenu, BOOL bRecursive)
{
    if (!m_bMenuImagesEnabled || !pMenu) return;
    bool bAnyImage = false;
    bool bImageChecked = false;
    const int nCount = static_cast<int>(pMenu->GetMenuItemCount());
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nID = pMenu->GetMenuItemID(i);
        // An item that opens a submenu reports -1 instead of a command.
        if (nID == static_cast<UINT>(-1))
        {
            // One level of submenus, not deeper ones.
            if (bRecursive) PrepareMenu(pMenu->GetSubMenu(i), FALSE);
            continue;
        }
        // Separators have the command 0.
        if (nID == 0) continue;
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_BITMAP;
        if (GetMenuImage(nID) >= 0)
        {
            // The callback value stores no bitmap; it makes the system ask the menu's owner to
            // draw the image.
            mii.hbmpItem = HBMMENU_CALLBACK;
            pMenu->SetMenuItemInfo(static_cast<UINT>(i), &mii, TRUE);
        }
        else if (!pMenu->GetMenuItemInfo(static_cast<UINT>(i), &mii, TRUE) || !mii.hbmpItem)
        {
            continue;
        }
        // Reached by items with a mapped image and by items that carry a bitmap of their own.
        bAnyImage = true;
        if (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
            bImageChecked = true;
    }
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_STYLE;
    if (!pMenu->GetMenuInfo(&mi)) return;
    // One column can show either the check mark or the image, so a single checked image item gives
    // the whole menu separate columns. The other style bits, read above, are kept.
    if (bAnyImage && !bImageChecked)
        mi.dwStyle |= MNS_CHECKORBMP;
    else
        mi.dwStyle &= ~static_cast<DWORD>(MNS_CHECKORBMP);
    pMenu->SetMenuInfo(&mi);
}

void CWinAppEx::LoadStdProfileSettings(UINT nMaxMRU)
{
    CWinApp::LoadStdProfileSettings(nMaxMRU);
    CRecentFileList* pOld = m_pRecentFileList;
    // The base may have made no list, and then there is nothing to replace.
    if (!pOld) return;
    auto* pNew =
        new CRecentFileListEx(pOld->m_nStart, pOld->m_strSectionName, pOld->m_strEntryFormat,
                              pOld->m_nSize, pOld->m_nMaxDisplayLength);
    // The new list starts without names; those the base has loaded are carried over before the old
    // list is deleted.
    for (int i = 0; i < pOld->m_nSize; ++i)
        (*pNew)[i] = (*pOld)[i];
    m_pRecentFileList = pNew;
    delete pOld;
}

void CRecentFileListEx::UpdateMenu(CCmdUI* pCmdUI)
{
    // Taken before the base call, which may advance m_nID while it adds its items.
    const UINT nFirst = pCmdUI->m_nID;
    CRecentFileList::UpdateMenu(pCmdUI);
    CWinAppEx* pApp = AfxGetAppEx();
    if (!pApp) return;
    // Entry i belongs to command nFirst + i, so the third file gets the image of nFirst + 2.
    for (int i = 0; i < m_nSize && !m_arrNames[static_cast<size_t>(i)].IsEmpty(); ++i)
        pApp->SetMenuImageFromFile(nFirst + static_cast<UINT>(i),
                                   m_arrNames[static_cast<size_t>(i)]);
}

BOOL TrackPopupMenuWithState(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pOwner,
                             TPMPARAMS* pParams)
{
    const HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The old values are put back afterwards, so a popup opened while another is tracked leaves
    // the outer one recorded.
    const HWND hOldWindow = pState->m_hTrackingWindow;
    const HMENU hOldMenu = pState->m_hTrackingMenu;
    pState->m_hTrackingWindow = hOwner;
    pState->m_hTrackingMenu = hMenu;
    const BOOL bResult = ::TrackPopupMenuEx(hMenu, nFlags, x, y, hOwner, pParams);
    pState->m_hTrackingWindow = hOldWindow;
    pState->m_hTrackingMenu = hOldMenu;
    return bResult;
}

HDC& WinAppExScreenDC(WinAppExWindowState& state)
{
    // Returned by reference, so that a context stored through it is the one Delete releases.
    return state.hScreenDC;
}
