// CEmplView: the list of the employees ("Employee Allowment List"), opened
// by command 41701. Its editor is the employee page; it adds "Copy As
// Another" (a new employee made from each selected one, under a new code)
// and the workbook import into Empl.
#pragma once

#include "lists/BasicListViewEx.h"

class CEmplView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CEmplView)
public:
    // The list's menu, then a separator, "->Copy As Another" and a separator.
    void BuildContextMenu(CMenu* pMenu) override;
    void SetupList() override;
    // The editor class for New, Edit and View.
    const CRuntimeClass* SetupPageKind() override;

    // Command 4700 and its menu text.
    static constexpr UINT kCopyAsAnotherCmd = 4700;
    // Command 1004.
    static constexpr UINT kImportCmd = 1004;

    afx_msg void OnCopyAsAnother();
    afx_msg void OnImport();

protected:
    afx_msg void OnUpdateImport(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
