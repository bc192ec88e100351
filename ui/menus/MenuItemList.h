// CMenuItemList turns one placeholder item of a menu into a run of items
// built at run time, as the recent-file list does: the owner fills the list
// with texts and enable flags, and the update handler of the placeholder's
// command calls UpdateMenu, which puts one item per entry in its place with
// consecutive command ids. The owner handles the command range starting at
// the placeholder's id; an entry's index is its command id less that start.
// SkinMenuList lists the skin files of the program's Skins folder.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"

class CMenuItemList
{
public:
    CMenuItemList() = default;
    virtual ~CMenuItemList();
    CMenuItemList(const CMenuItemList&) = delete;
    CMenuItemList& operator=(const CMenuItemList&) = delete;

    // Removes entry nIndex.
    virtual void RemoveAt(int nIndex);
    // Appends an entry; the text "-" stands for a separator, which takes a
    // command id like any item. nEnableFlags: MF_ENABLED or MF_GRAYED.
    virtual void Add(CString strText, UINT nEnableFlags);
    // Replaces the items of the previous update by one item per entry, from
    // the placeholder's place on (pMenu, else pCmdUI's menu). With no
    // entries the placeholder comes back with its own text, disabled. With
    // bDeletePlaceholder the placeholder item itself gives way to the run.
    virtual void UpdateMenu(CCmdUI* pCmdUI, BOOL bDeletePlaceholder, CMenu* pMenu);

    CString GetText(int nIndex) const { return m_arrTexts[nIndex]; }
    UINT GetEnableFlags(int nIndex) const { return m_arrEnableFlags[nIndex]; }
    int GetCount() const { return static_cast<int>(m_arrTexts.GetSize()); }
    void RemoveAll();

    // The owner's current entry; kept for the owner, not read by the list.
    int m_nCurrent = -1;

protected:
    CStringArray m_arrTexts;
    CUIntArray m_arrEnableFlags;
    CString m_strPlaceholder;
    int m_nInserted = 0;
};

class SkinMenuList : public CMenuItemList
{
public:
    // Lists "<none>", "<default>" and then, at most 1000, the skin files
    // (*.esf, *.smf) of the program's Skins folder and its subfolders in
    // name order: an .smf file by its name with extension, any other by its
    // name alone. nCurrent becomes the current entry.
    virtual void Fill(int nCurrent);
};
