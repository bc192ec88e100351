// CBasicPageViewEx: the base of every list of business pages. On top of the
// page list (grid, level tree and page commands) it prints through the
// built-in report template named after its grid title, edits that template
// in the designer (41030) and keeps its columns in the account, with the
// seven column commands directly in its popup menu. The template and column
// logic is the record lists' own (ListReport); page lists have no template
// of the user's own.
#pragma once

#include "lists/DLTreeListView.h"

class CBasicPageViewEx : public CBasicPageView
{
    DECLARE_DYNCREATE(CBasicPageViewEx)
public:
    // The page list's menu, a separator, the seven column commands and a
    // separator.
    void BuildContextMenu(CMenu* pMenu) override;

    // The grid title with a leading run of digits replaced by "X".
    virtual void GetReportName(CString& strName);
    // Always empty.
    virtual void GetReportCondition(CString& strCondition);
    // The type, tree, filter and link conditions joined with AND.
    virtual void GetReportFilter(CString& strFilter);

    // Replaces the grid's columns by the list's stored layout.
    void LoadListLayout();

    // Prints (57607) or previews (57609) the list through its template.
    virtual void PrintList(BOOL bPreview);

protected:
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnEditReportTemplate();
    afx_msg void OnColumnCommand(UINT nID);
    DECLARE_MESSAGE_MAP()
};
