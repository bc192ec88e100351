// CRecentFileList: the most recently opened files, newest first, kept in a
// profile section ("Recent File List", entries "File1", "File2", ...) and
// shown in a menu from the command of its first entry (ID_FILE_MRU_FILE1)
// on as "&1 name", "&2 name", ... While the list is empty the menu keeps
// its one original item, disabled.
#pragma once

#include "platform/base/String.h"

#include <vector>

class CCmdUI;

// The longest name a menu shows before the folder part is shortened.
#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList
{
public:
    // nStart: the number added to each entry's index for its command id
    // (commands run from the first entry's command on); nSize entries.
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;
    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    int GetSize() const { return m_nSize; }
    // Entry nIndex (an empty text when unused).
    CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }

    // Puts the path first, removing it from further down (compared without
    // regard to case); the last entry drops out of a full list.
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The menu text of entry nIndex: the file name alone when the file is in
    // lpszCurDir, else the path, its middle folders shortened to "..." when
    // it is longer than the display length; FALSE for an unused entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // The update handler of the first entry's command: replaces the items
    // from that command on by one item per entry.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    // Reads and writes the entries in the application's profile.
    virtual void ReadList();
    virtual void WriteList();

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the menu item's text before the list took it
    std::vector<CString> m_arrNames;
};
