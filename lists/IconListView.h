// CIconListView: a view that shows the titles of a table's rows as large
// icons (32 x 32, one picture for all) in a list control (id 100) filling
// the view, sorted in descending order with the selection always shown.
// The data-sheet list and the page-kind list are built on it: each gives
// its picture, its window text and the query of its titles.
#pragma once

#include "platform/base/String.h"
#include "platform/win/docview/View.h"
#include "platform/win/image/ImageList.h"

#include <vector>

class CListCtrl;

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

protected:
    // nBitmap the picture, pszWindowText the untranslated window text.
    CIconListView(UINT nBitmap, LPCTSTR pszWindowText);

    // The query of the titles shown.
    virtual CString GetFillSql() const = 0;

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
    DECLARE_MESSAGE_MAP()

    CListCtrl* m_pList = nullptr;
    CImageList m_imageList;

private:
    UINT m_nBitmap;
    CString m_strWindowText;
};
