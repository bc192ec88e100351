// CRptListView: the report centre, a tab of the main frame listing the
// user's own report templates (the rows of _vqys_CustomReportList) as large
// icons with their titles, in descending order of title. From it the user
// creates a template in the designer, opens a template file of the per-user
// template folder in the designer, edits a stored template in the designer
// and stores it back, deletes a template, prints or previews a template
// through the print view, and backs up or imports templates.
//
// The designer is always started through CDesignerLauncher and the stored
// template's round trip is EditStoredTemplate's; a title names a file only
// when IsReportFileName allows it.
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/docview/View.h"
#include "platform/win/image/ImageList.h"

#include <vector>

class CListCtrl;

// The report centre's commands.
#define ID_RPTLIST_NEW 41007
#define ID_RPTLIST_MODIFY 41010
#define ID_RPTLIST_EDIT 41030
#define ID_RPTLIST_DELETE 41008
#define ID_RPTLIST_REFRESH 41021
#define ID_RPTLIST_CLOSE 2
// The icon list's child id and its one picture.
#define IDC_RPTLIST_LIST 100
#define IDB_RPTLIST_ICON 105
// The name of the template New starts the designer on, translated into the
// user's language ("New Report.rpt" in English).
#define RPTLIST_NEW_TEMPLATE "新报表.rpt"

class CRptListView : public CView
{
    DECLARE_DYNCREATE(CRptListView)
public:
    CRptListView();
    ~CRptListView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

    // The template title the selected item prints through: its text with a
    // leading run of ASCII digits replaced by one "X" ("01销售" gives
    // "X销售"); "" when nothing is selected.
    virtual CString GetReportTitle();
    // The selected item's template file in the template folder; strPath is
    // left as it was when nothing is selected.
    virtual void GetReportFilePath(CString& strPath);
    // Asks the frame to close this view.
    virtual void CloseView();

    // Fills the list from _vqys_CustomReportList again.
    void FillList();
    // The per-user template folder, ending in '/'.
    static CString GetTemplateFolder();

    CListCtrl* GetListCtrl() const { return m_pList; }
    // The line above an empty list that says what New does; hidden while
    // the list holds a template.
    CStatic& GetEmptyHint() { return m_wndEmptyHint; }
    // The selected item's text ("" when none) and every selected item's
    // text in list order.
    CString GetSelectedText() const;
    std::vector<CString> GetSelectedTexts() const;

    afx_msg void OnNewReport();
    afx_msg void OnModifyReport();
    afx_msg void OnEditReport();
    afx_msg void OnDeleteReport();
    afx_msg void OnBackupTemplates();
    afx_msg void OnImportExtTemplates();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRefresh();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnCloseCommand();
    afx_msg void OnUpdateRight(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRightAndSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEnable(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // Opens the print view hidden, loads the selected item's template and
    // prints or previews it; closes the print view again when it does not
    // load.
    void PrintOrPreview(BOOL bPreview);
    int GetSelectedIndex() const;
    // The hint above an empty list, the list below it (or alone).
    void LayOut();

    CListCtrl* m_pList = nullptr;
    CStatic m_wndEmptyHint; // owned by the view
    CString m_strTitle;
    CImageList m_imageList;
};
