// CDataSheetListView: the user's data sheets ("CustomDataSheet") as large
// icons, one per row of _vqys_DataSheetList whose ParentTitle is empty.
// From it the user creates, describes and deletes sheets, edits a sheet's
// report template in the designer, and opens a sheet: an ordinary
// CBasicListViewEx configured from the sheet's row (OpenDataSheet).
//
// A sheet's title names its report file (ExtReport/<title>.rpt of the
// per-user template folder) only when IsReportFileName allows it; every
// title reaches SQL through SqlQuote. A sheet's SQL text is the user's
// own: it runs as typed, and only holders of the System Setup right may
// write it.
#pragma once

#include "lists/IconListView.h"

class CBasicListViewEx;

// The commands of the data-sheet list.
#define ID_DATASHEET_NEW 41007
#define ID_DATASHEET_DELETE 41008
#define ID_DATASHEET_EDIT 41010
#define ID_DATASHEET_REFRESH 41021
#define ID_DATASHEET_PROPERTIES 101
#define ID_DATASHEET_CLOSE 2
// The icon of a data sheet.
#define IDB_DATASHEET_ICON 13

class CDataSheetListView : public CIconListView
{
    DECLARE_DYNCREATE(CDataSheetListView)
public:
    CDataSheetListView();

    // The report file of the sheet: ExtReport/<title>.rpt in the per-user
    // template folder.
    static CString GetReportFile(const CString& strTitle);

    afx_msg void OnNewSheet();
    afx_msg void OnEditSheetReport();
    afx_msg void OnDeleteSheet();
    afx_msg void OnProperties();

protected:
    CString GetFillSql() const override;

    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// Opens the data sheet titled strTitle: an open list of that title is
// closed, a new CBasicListViewEx is opened under the title and set up from
// the sheet's row (ParentTitle empty): query, table, order, form title,
// stored columns, key fields (KeyFieldList split at ";"), report, and the
// rights number, check routine and follow-on routine of its ModuleID. A
// sheet without a row opens with no rights (-1) and no routines. Null when
// no list could be opened.
CBasicListViewEx* OpenDataSheet(const CString& strTitle);
