// CRecentFileListEx: the recent-file list of CWinAppEx. Its menu items show
// the file-type icon of each file as their menu image.
#pragma once

#include "platform/win/docview/RecentFileList.h"

class CRecentFileListEx : public CRecentFileList
{
public:
    using CRecentFileList::CRecentFileList;

    // The base's items, then the image of each file up to the first unused
    // entry (SetMenuImageFromFile of the application, first command + i).
    void UpdateMenu(CCmdUI* pCmdUI) override;
};
