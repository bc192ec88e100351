// CDLTreeListView: the view every record list and page list is built on. It
// owns a database grid (control 100) and, when the list class asks for one,
// a level tree (control 101, 150 pixels wide) on its left that narrows the
// grid to the rows under the selected level. A list class describes its
// list in SetupList (the grid's query pieces, columns, keys, title, type
// field, rights number, tree levels and routines), which runs while the
// view's window is made, before any child window exists; the view wires
// the grid to the list commands, the tree, the employee's rights and the
// main window's status bar and find box.
//
// CBasicPageView marks a list of document pages: only there are Finish and
// Unfinish offered, and the grid deletes a page's detail lines with it.
#pragma once

#include "grid/DLGrid.h"
#include "lists/PageCommands.h"
#include "platform/win/docview/View.h"
#include "platform/win/image/ImageList.h"
#include "posting/CheckFrame.h"
#include "ui/frames/ViewHooks.h"

#include <memory>

class CCmdUI;
class CDLDBGrid;
class CDLDBTreeCtrl;
class CMenu;

class CDLTreeListView : public CView,
                        public IListView,
                        public IGridListOwner,
                        public IRecordListParts
{
    DECLARE_DYNCREATE(CDLTreeListView)
public:
    CDLTreeListView();
    ~CDLTreeListView() override;

    // The operations a list class overrides, in this order.
    // Appends the list's items to a popup menu: a separator and, with a
    // transfer routine, the Transfer item.
    virtual void BuildContextMenu(CMenu* pMenu);
    // Checks (1) or unchecks (-1) one page; nonzero on success. Here the
    // list's check routine when it has one (an editor opened on the list
    // checks through this), else nothing.
    virtual int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag);
    // Whether Check and Uncheck have something to run: the list's check
    // routine, or CheckPage of a list of pages. Without either both
    // commands are greyed (the employee list, the basic data lists).
    BOOL HasCheckRoutine() const;
    // Finishes (1) or unfinishes (-1) one page; nonzero on success. Nothing
    // here.
    virtual int FinishPage(LPCTSTR lpszTable, const CString& strCode, int nFlag);
    BOOL DeleteRelated(int nRow, const CString& strTable, const CString& strKeyField,
                       const CString& strKey) override;
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;
    // A double click on a grid row; nonzero when the list handled it.
    virtual int OnRowDblClick();
    // Describes the list; runs inside WM_CREATE before any child window.
    virtual void SetupList();
    // Sets the grid's title and, for a list of one kind of pages, its type
    // filter (FilterPageKind does both); returns the editor the list opens
    // for its rows and for New, or null for none. A list's SetupList calls
    // it. Here no title and no editor.
    virtual const CRuntimeClass* SetupPageKind();
    // The title the view and its document show: the grid's title translated.
    // A list whose grid title joins a stored name to a word translates the
    // word alone; the grid keeps its title, under which its layout is kept.
    virtual CString ShownTitle() const;

    // The type filter: the grid's fixed condition from the type field and
    // this value (empty: none); bRequery requeries the grid.
    void SetTypeValueText(LPCTSTR pszValue, BOOL bRequery) override;
    void SetTypeValue(int nValue, BOOL bRequery);
    void SetAllowmentNo(int nAllowmentNo) { m_nAllowmentNo = nAllowmentNo; }
    void SetOpeningTime(DWORD dwMilliseconds) override;
    BOOL IsTreeList() const override { return TRUE; }

    CDLDBGrid* GetGrid() const { return m_pGrid.get(); }
    CDLDBTreeCtrl* GetTree() const { return m_pTree.get(); }
    // A data-entry view opened from this list walks its grid and tree.
    CWnd* GetListGridWnd() override;
    CWnd* GetListTreeWnd() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The width of the level tree.
    static constexpr int kTreeWidth = 150;

    std::unique_ptr<CDLDBGrid> m_pGrid;
    CString m_sTypeField;
    CString m_sTypeValue;
    int m_nOpenTime = 0;
    int m_nAllowmentNo = -1;
    CString m_sGatherText;
    std::unique_ptr<CDLDBTreeCtrl> m_pTree;
    CheckRoutine m_pfnCheck = nullptr;
    ListTransferRoutine m_pfnTransfer = nullptr;
    CString m_sTransferText;
    CImageList m_ImageList;

    afx_msg void OnRefresh();
    // Enables a list's own setup command (an import into its table) for
    // employees with the Read right of the system setup (1/0), greys it
    // otherwise.
    afx_msg void OnUpdateSetupRight(CCmdUI* pCmdUI);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    afx_msg void OnNew();
    afx_msg void OnDelete();
    afx_msg void OnView();
    afx_msg void OnEdit();
    afx_msg void OnFind();
    afx_msg void OnFindDown();
    afx_msg void OnFindUp();
    afx_msg void OnFilter();
    afx_msg void OnUnfilter();
    afx_msg void OnCheck();
    afx_msg void OnUncheck();
    afx_msg void OnFinish();
    afx_msg void OnUnfinish();
    afx_msg void OnTransfer();
    afx_msg void OnNothing();
    afx_msg void OnCloseViewCommand();

    afx_msg void OnUpdateNew(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRead(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEdit(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnfilter(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUncheck(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFinish(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnfinish(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStatus(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGather(CCmdUI* pCmdUI);

    afx_msg void OnGridDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridRClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridRowsLoaded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnQuickFind(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnBuildMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFindEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Whether the employee holds bit nBit of the list's rights byte.
    bool MayUse(int nBit) const;
    // A current or selected row that is a row of the grid.
    bool HasSelectedRow() const;
    // Whether this view lists document pages.
    bool IsPageList() const;
};

// A list of document pages; nothing more than its class.
class CBasicPageView : public CDLTreeListView
{
    DECLARE_DYNCREATE(CBasicPageView)
};
