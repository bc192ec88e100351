// CBasicListView: the lighter sibling of CDLTreeListView: one database grid
// (control 100) covering the view, no level tree and no check or transfer
// routines. It answers the list commands with the same grid operations;
// New, Delete, View and Edit (and the page commands) need the grid to have
// an editor view class. The main frame creates it from its runtime class
// like any other view.
#pragma once

#include "grid/DLGrid.h"
#include "platform/win/docview/View.h"
#include "ui/frames/ViewHooks.h"

#include <memory>

class CCmdUI;
class CDLDBGrid;
class CMenu;

class CBasicListView : public CView, public IListView, public IGridListOwner
{
    DECLARE_DYNCREATE(CBasicListView)
public:
    CBasicListView();
    ~CBasicListView() override;

    // The operations a list class overrides, in this order; the defaults
    // add no menu item, check and finish nothing, delete only the record
    // and take no double click.
    virtual void BuildContextMenu(CMenu* pMenu);
    virtual int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag);
    virtual int FinishPage(LPCTSTR lpszTable, const CString& strCode, int nFlag);
    BOOL DeleteRelated(int nRow, const CString& strTable, const CString& strKeyField,
                       const CString& strKey) override;
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;
    virtual int OnRowDblClick();
    virtual void SetupList();

    void SetTypeValueText(LPCTSTR pszValue, BOOL bRequery) override;
    void SetTypeValue(int nValue, BOOL bRequery);
    void SetAllowmentNo(int nAllowmentNo) { m_nAllowmentNo = nAllowmentNo; }
    void SetOpeningTime(DWORD dwMilliseconds) override;
    BOOL IsTreeList() const override { return FALSE; }

    CDLDBGrid* GetGrid() const { return m_pGrid.get(); }

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    std::unique_ptr<CDLDBGrid> m_pGrid;
    CString m_sTypeField;
    CString m_sTypeValue;
    int m_nOpenTime = 0;
    int m_nAllowmentNo = -1;
    CString m_sGatherText;

    afx_msg void OnRefresh();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);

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
    afx_msg void OnNothing();
    afx_msg void OnCloseViewCommand();

    afx_msg void OnUpdateNew(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnUpdateView(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEdit(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRead(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUnfilter(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUncheck(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStatus(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGather(CCmdUI* pCmdUI);

    afx_msg void OnGridDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridRClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridRowsLoaded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnQuickFind(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnBuildMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFindEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    bool MayUse(int nBit) const;
    bool HasEditor() const;
    bool HasSelectedRow() const;
    // The page commands need a list of document pages, which this view
    // never is.
    bool IsPageList() const;
};
