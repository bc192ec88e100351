// CDataInputDlgList: the user's page kinds ("CustomDataInputDlg") as large
// icons, one per row of _vqys_FormTemplateList. From it the user creates,
// describes and deletes page kinds, edits a kind's report template file in
// the designer, backs the kinds' stored templates up into a folder and
// imports template files into them, and opens a kind's editor (a double
// click, through the main window's OpenFormTemplateView).
//
// A kind's title names a file (ExtReport/<title>.rpt of the per-user
// template folder, <folder>/<title>.rpt of a backup) only when
// IsReportFileName allows it; every title reaches SQL through SqlQuote.
#pragma once

#include "lists/IconListView.h"

// The commands of the page-kind list.
#define ID_DATAINPUTDLG_NEW 41007
#define ID_DATAINPUTDLG_DELETE 41008
#define ID_DATAINPUTDLG_EDIT 41010
#define ID_DATAINPUTDLG_REFRESH 41021
#define ID_DATAINPUTDLG_BACKUP 44102
#define ID_DATAINPUTDLG_IMPORT 44109
#define ID_DATAINPUTDLG_PROPERTIES 101
#define ID_DATAINPUTDLG_CLOSE 2
// The icon of a page kind.
#define IDB_DATAINPUTDLG_ICON 14

class CDataInputDlgList : public CIconListView
{
    DECLARE_DYNCREATE(CDataInputDlgList)
public:
    CDataInputDlgList();

    afx_msg void OnNewKind();
    afx_msg void OnEditKindReport();
    afx_msg void OnDeleteKind();
    afx_msg void OnProperties();
    afx_msg void OnBackupTemplates();
    afx_msg void OnImportTemplates();
    // Opens the first selected kind's editor on an empty code.
    void OpenSelectedKind();

protected:
    CString GetFillSql() const override;
    LPCTSTR GetTitleTable() const override;
    UINT GetPropertiesCommand() const override;
    void AppendMenuItems(CMenu& menu) override;
    // The kind's row and its layout table, together or not at all, so that
    // its editor opens on its built-in fields without a message about a
    // missing table.
    BOOL AddTitleRow(const CString& strTitle) override;

    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// Registers the page-kind list so the main window can open it by its class
// name. The program's start-up calls it once.
void RegisterPageKindListClass();
