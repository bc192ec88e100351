// CBasicListViewEx: the record list that prints through a report template
// and keeps its columns in the account. It is the base of the record and
// report lists and a view of its own that the data sheets open directly.
//
// Edit report (41030) sends the list's template through the designer and
// back; the column-design commands (4837 to 4843) change the list's stored
// layout from the "Setup Grid" popup. The report name is m_sReportTitle when
// set (a template of the user's own), else the grid title, with a leading
// run of digits replaced by "X".
#pragma once

#include "lists/DLTreeListView.h"

class CBasicListViewEx : public CDLTreeListView
{
    DECLARE_DYNCREATE(CBasicListViewEx)
public:
    // The list's menu, then a separator, the "Setup Grid" popup and a
    // separator.
    void BuildContextMenu(CMenu* pMenu) override;
    // Each list class describes its own list; nothing here.
    void SetupList() override {}

    // The operations the report lists override, in this order.
    // A first condition for the report; empty here.
    virtual void GetReportCondition(CString& strCondition);
    // The list's type, tree, filter and link conditions joined with AND.
    virtual void GetReportFilter(CString& strFilter);
    virtual void GetReportName(CString& strName);

    // Replaces the grid's columns by the list's stored layout.
    void LoadListLayout();

    // Title of the list's own template in _vqys_CustomReportList; empty for
    // the built-in template named by GetReportName.
    CString m_sReportTitle;

    // Prints (57607) or previews (57609) the list through its template.
    virtual void PrintList(BOOL bPreview);

    // For a list just opened from its stored row (a data sheet): one
    // without a SELECT tells the user where to give it one; one whose
    // columns are not set up yet runs its query all the same (the opening
    // runs it only for a list with columns), so a faulty query is told at
    // once.
    void RunQueryBeforeColumns();

protected:
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnEditReport();
    afx_msg void OnColumnCommand(UINT nID);
    // "Grid Properties" of the Setup Grid popup: a list's query is not
    // edited here; the user is told where it is set.
    afx_msg void OnGridProperties();
    DECLARE_MESSAGE_MAP()

private:
    // A list without a SELECT (a data sheet not yet given one) tells the
    // user where to give it one; TRUE when it did.
    BOOL TellMissingQuery();
};
