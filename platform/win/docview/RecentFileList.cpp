// The recent-file list: its entries, its profile section and its menu items.
#include "platform/win/docview/RecentFileList.h"

#include "platform/base/Path.h"
#include "platform/base/WinApp.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"

#include <cstring>
#include <unistd.h>

// Keeps a fixed number of path slots, newest first, copies them from and to the application's
// profile, and rebuilds a block of menu items from them. Add and Remove keep the used slots packed
// at the front, and the menu code relies on that: an empty first slot means an empty list, and
// listing stops at the first empty slot. ReadList replaces what the slots hold, so it belongs
// before the first Add.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                 int nSize, int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nSize(nSize > 0 ? nSize : 0), m_nMaxDisplayLength(nMaxDispLen),
      m_arrNames(static_cast<size_t>(m_nSize))
{
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || m_nSize == 0) return;
    // Starts at the last slot, so a path that is not found pushes the last entry out. With A, B,
    // C, D, adding C gives C, A, B, D and adding E gives E, A, B, C.
    int nFound = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
        if (m_arrNames[i].CompareNoCase(lpszPathName) == 0)
        {
            nFound = i;
            break;
        }
    for (int i = nFound; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = lpszPathName;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize) return;
    // Later entries move up so that no empty slot is left between used ones.
    for (int i = nIndex; i + 1 < m_nSize; ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
    const CString& strPath = m_arrNames[nIndex];
    const CString strDir = PathDirectory(strPath);
    const CString strCurDir = lpszCurDir ? CString(lpszCurDir, nCurDir) : CString();
    if (!strCurDir.IsEmpty() && strDir == strCurDir)
    {
        strName = PathFileName(strPath);
        return TRUE;
    }
    strName = strPath;
    if (m_nMaxDisplayLength <= 0 || strName.GetLength() <= m_nMaxDisplayLength) return TRUE;
    // Keep the first folder and the file name; drop middle folders until it
    // fits, showing "..." in their place.
    const CString strFile = PathFileName(strPath);
    // The search skips a leading slash, so the head of an absolute path is its first folder. With
    // a limit of 30, /home/ann/work/drafts/report.txt (32) has the head /home/ and the rest
    // ann/work/drafts; dropping ann gives 32 again, dropping work too gives
    // /home/.../drafts/report.txt (27), which is taken.
    const int nFirst = strPath.Find('/', strPath[0] == '/' ? 1 : 0);
    const CString strHead = nFirst > 0 ? strPath.Left(nFirst + 1) : CString();
    CString strRest = strDir.Mid(strHead.GetLength());
    while (!strRest.IsEmpty())
    {
        const CString strTry =
            strHead + "..." + (strRest.IsEmpty() ? "" : "/") + strRest + "/" + strFile;
        if (strTry.GetLength() <= m_nMaxDisplayLength)
        {
            strName = strTry;
            return TRUE;
        }
        const int nSlash = strRest.Find('/');
        strRest = nSlash < 0 ? CString() : strRest.Mid(nSlash + 1);
    }
    // The last resort, used even when it is longer than the limit. The bare file name is given
    // only to a path without a first folder, when bAtLeastName is FALSE.
    strName = strHead.IsEmpty() && !bAtLeastName ? strFile : strHead + ".../" + strFile;
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    // Taken once, before the deletions below remove the item that carries it.
    if (m_strOriginal.IsEmpty() && pMenu)
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_nSize == 0 || m_arrNames[0].IsEmpty())
    {
        // Items of entries that went since the menu was last filled go too.
        if (pMenu)
        {
            // Starts at 1 to leave the first item as the place for the original text.
            for (int i = 1; i < m_nSize; ++i)
                pMenu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);
            pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
        }
        if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!pMenu) return;
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);

    char szCurDir[4096];
    const char* pszCurDir = ::getcwd(szCurDir, sizeof(szCurDir));
    const int nCurDir = pszCurDir ? static_cast<int>(std::strlen(pszCurDir)) : 0;
    for (int i = 0; i < m_nSize; ++i)
    {
        CString strName;
        if (!GetDisplayName(strName, i, pszCurDir, nCurDir)) break;
        strName.Replace("&", "&&");
        CString strItem;
        // With m_nStart 0 the tenth entry gets the key 0 and the eleventh 1 again.
        strItem.Format("&%d %s", static_cast<int>((i + 1 + m_nStart) % 10), strName.GetString());
        // Position and id advance together, so an item's id stays the first id plus its entry's
        // index.
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, strItem);
    }
    --pCmdUI->m_nIndex; // the last item added
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE; // the new items are enabled
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    for (int i = 0; i < m_nSize; ++i)
    {
        CString strEntry;
        strEntry.Format(m_strEntryFormat.GetString(), i + 1);
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, strEntry, "");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || m_nSize == 0) return;
    for (int i = 0; i < m_nSize; ++i)
    {
        CString strEntry;
        strEntry.Format(m_strEntryFormat.GetString(), i + 1);
        // Unused entries are removed from the section.
        pApp->WriteProfileString(m_strSectionName, strEntry,
                                 m_arrNames[i].IsEmpty() ? nullptr : m_arrNames[i].GetString());
    }
}
