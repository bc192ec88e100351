// CIconListView: a view that shows the titles of a table's rows as large
// icons (32 x 32, one picture for all) in a list control (id 100) filling
// the view, sorted in descending order with the selection always shown.
// The data-sheet list and the page-kind list are built on it: each gives
// its picture, its window text, the query of its titles, its table and the
// condition that picks one of its rows; the commands both lists have (new
// title, edit report, delete, properties, context menu) are here.
//
// A title names its report file (ExtReport/<title>.rpt of the per-user
// template folder) only when IsReportFileName allows it; every title
// reaches SQL through SqlQuote.
#pragma once

#include "common/db/ADORecordset.h"
#include "platform/base/MessageBox.h"
#include "platform/base/String.h"
#include "platform/win/docview/View.h"
#include "platform/win/image/ImageList.h"

#include <vector>

class CListCtrl;
class CMenu;

// The list control's child id.
#define IDC_ICONLIST_LIST 100

class CIconListView : public CView
{
    DECLARE_DYNAMIC(CIconListView)
public:
    ~CIconListView() override;

    void OnDraw(CDC*) override {}
    // The document title: the translated "Main Page", the account name and
    // the user's name, joined with " - ".
    void OnInitialUpdate() override;

    // Fills the icons again from the query: every row with a non-empty
    // Title, picture 0. Nothing when the query fails (it shows why).
    void FillList();

    CListCtrl* GetListCtrl() const { return m_pList; }
    // The first selected item's index (-1 when none) and text ("" when
    // none), and every selected item's text in list order.
    int GetSelectedIndex() const;
    CString GetSelectedText() const;
    std::vector<CString> GetSelectedTexts() const;

    // Asks the parent frame to close this view.
    virtual void CloseView();

    // The report file of a title: ExtReport/<title>.rpt in the per-user
    // template folder.
    static CString GetReportFile(const CString& strTitle);

protected:
    // nBitmap the picture, pszWindowText the untranslated window text.
    CIconListView(UINT nBitmap, LPCTSTR pszWindowText);

    // The query of the titles shown.
    virtual CString GetFillSql() const = 0;
    // The table of the rows, and what follows "Title=<title> " in the
    // condition that deletes one row of this list ("" for the title alone).
    virtual LPCTSTR GetTitleTable() const = 0;
    virtual CString GetDeleteCondition() const { return CString(); }
    // The Properties command of the context menu, and the items that
    // follow it (after a separator).
    virtual UINT GetPropertiesCommand() const = 0;
    virtual void AppendMenuItems(CMenu&) {}

    // Asks for a title (the translated prompt), refuses an empty one (a row
    // with an empty title would be hidden from the icons), adds its row
    // through AddTitleRow and fills the icons again.
    void NewTitle(LPCTSTR pszPrompt);
    // Adds the row of a new title; FALSE after a failure (shown).
    virtual BOOL AddTitleRow(const CString& strTitle);
    // Starts the designer on the selected title's report file, without
    // waiting; a title that cannot name a file is refused.
    void EditSelectedReport();
    // After the user's yes, deletes the selected title's row, then its
    // report file, and fills the icons again.
    void DeleteSelected();
    // Shows the properties dialog over the selected title's row and writes
    // it back on OK. The dialog reads and writes the row through
    // LoadFromRecord and SaveToRecord; without a row it is shown only.
    template <class TDialog> void ShowSelectedProperties(TDialog& dlg)
    {
        CADORecordset rs;
        const BOOL bRow = OpenSelectedRow(rs);
        if (bRow) dlg.LoadFromRecord(rs);
        if (dlg.DoModal() == IDOK && bRow) dlg.SaveToRecord(rs);
        rs.Close();
    }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnCloseCommand();
    afx_msg void OnRefresh();
    afx_msg void OnUpdateEnable(CCmdUI* pCmdUI);
    // Enabled with bit 0 of rights byte 1 (System Setup), and also a
    // selected item.
    afx_msg void OnUpdateSetupRight(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSetupRightAndSelection(CCmdUI* pCmdUI);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    CListCtrl* m_pList = nullptr;
    CImageList m_imageList;

private:
    // Opens the row of the selected title; FALSE when there is none.
    BOOL OpenSelectedRow(CADORecordset& rs) const;

    UINT m_nBitmap;
    CString m_strWindowText;
};
