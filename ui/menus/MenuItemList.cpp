/*
 * Keeps menu entries in two parallel arrays, texts and enable flags, and writes them into a menu
 * when the command update reaches the placeholder. Each update first removes what the previous one
 * inserted, found by command id through m_nInserted, and then builds the run anew, so the owner
 * may change the list freely between updates. The skin list fills the same arrays from the disk.
 */
#include "ui/menus/MenuItemList.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"

namespace
{

// Menu texts take '&' as the mnemonic mark; a literal one is doubled. A
// UTF-8 text has no '&' inside a multi-byte character, so a byte-wise
// replacement never touches a character.
CString MenuItemText(CString strText)
{
    strText.Replace("&", "&&");
    return strText;
}

constexpr int kMaxSkinFiles = 1000;

} // namespace

CMenuItemList::~CMenuItemList()
{
    RemoveAll();
}

// Both arrays must lose the same index, or later entries would take their neighbour's flags.
void CMenuItemList::RemoveAt(int nIndex)
{
    m_arrTexts.RemoveAt(nIndex);
    m_arrEnableFlags.RemoveAt(nIndex);
}

void CMenuItemList::Add(CString strText, UINT nEnableFlags)
{
    m_arrTexts.Add(strText);
    m_arrEnableFlags.Add(nEnableFlags);
}

void CMenuItemList::RemoveAll()
{
    m_arrTexts.RemoveAll();
    m_arrEnableFlags.RemoveAll();
}

void CMenuItemList::UpdateMenu(CCmdUI* pCmdUI, BOOL bDeletePlaceholder, CMenu* pMenu)
{
    if (!pMenu) pMenu = pCmdUI->m_pMenu;
    if (!pMenu) return;
    if (m_strPlaceholder.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nID, m_strPlaceholder, MF_BYCOMMAND);
    // Starts at 1 because the item with the placeholder's own id must survive to mark the
    // position: after three entries from 33000, 33001 and 33002 go and 33000 stays.
    for (int i = 1; i < m_nInserted; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);

    const int nCount = GetCount();
    if (nCount == 0)
    {
        m_nInserted = 0;
        if (!m_strPlaceholder.IsEmpty()) pCmdUI->SetText(m_strPlaceholder);
        pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!pCmdUI->m_pMenu) return;

    if (bDeletePlaceholder) pMenu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
    UINT nIndex = pCmdUI->m_nIndex;
    UINT nID = pCmdUI->m_nID;
    for (int i = 0; i < nCount; ++i, ++nIndex, ++nID)
    {
        if (m_arrTexts[i] == "-")
            pMenu->InsertMenu(nIndex, MF_SEPARATOR | MF_BYPOSITION, nID);
        else
            pMenu->InsertMenu(nIndex, MF_STRING | MF_BYPOSITION, nID, MenuItemText(m_arrTexts[i]));
        pMenu->EnableMenuItem(nID, MF_BYCOMMAND | m_arrEnableFlags[i]);
    }
    m_nInserted = nCount;
    // The index is left on the last inserted item, so that the caller's loop over the menu goes on
    // behind the run.
    pCmdUI->m_nIndex = nIndex - 1;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    // Marks the state as decided; otherwise the framework could disable the item for want of a
    // command handler.
    pCmdUI->m_bEnableChanged = TRUE;
}

void SkinMenuList::Fill(int nCurrent)
{
    RemoveAll();
    m_nCurrent = nCurrent;
    CStringArray files;
    FindFilesByExt(GetProgramFolder() + "Skins", "*.esf|*.smf", files, TRUE, FALSE);
    // No skin and the program's own skin, in the user's language.
    Add(TranslateText("<none>"), MF_ENABLED);
    Add(TranslateText("<default>"), MF_ENABLED);
    for (int i = 0; i < files.GetSize() && i < kMaxSkinFiles; ++i)
    {
        CString strFolder, strTitle, strExt;
        SplitPath(files[i], strFolder, strTitle, strExt);
        CString strExtLower = strExt;
        strExtLower.MakeLower();
        if (strExtLower == "smf")
        {
            CString str;
            str.Format("%s.%s", strTitle.GetString(), strExt.GetString());
            Add(str, MF_ENABLED);
        }
        else
            Add(strTitle, MF_ENABLED);
    }
}
