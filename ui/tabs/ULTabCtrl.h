// CULTabCtrl: a child window that shows one page window at a time under a
// strip of tabs (CULTabWndBuddy, control id 52514) placed along one side of
// the pages. It keeps the active page in the page area, draws a raised frame
// around it, shows and hides pages when the strip reports an activation,
// passes that report on to a notify window, and moves the keyboard focus
// between the strip, the active page's controls and its own siblings.
#pragma once

#include "ui/tabs/ULTabWndBuddy.h"

constexpr UINT ULTC_BUDDY_ID = 52514;

class CULTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CULTabCtrl)
public:
    CULTabCtrl();
    ~CULTabCtrl() override;

    using CWnd::Create;
    // FALSE when the window or its strip cannot be created; a strip that
    // cannot be made is also reported to the user.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    virtual BOOL CreateBuddy(UINT nID);
    virtual CULTabCtrlObject* InsertTab(int nIndex, CWnd* pPage, CString strText);
    virtual CULTabCtrlObject* AddTab(CWnd* pPage, CString strText);
    virtual void SetTabIcon(int nIndex, LPCTSTR lpszResourceName, int cx, int cy);
    virtual void SetTabIcon(int nIndex, UINT nResourceId, int cx, int cy);
    virtual void SetTabIcon(int nIndex, HICON hIcon);
    // The page of the removed tab stays as it is (shown) until another tab
    // becomes active.
    virtual void RemoveTab(int nIndex);
    virtual void RemoveTab(CWnd* pPage);
    virtual void SetTabText(int nIndex, CString strText);
    virtual void SetTabText(CWnd* pPage, CString strText);
    virtual void SetActiveTab(int nIndex);
    virtual void SetActiveTab(CWnd* pPage, int nIndex);
    virtual void SetActiveTab(CWnd* pPage);
    virtual void DeactivateTabs();
    // The window that was active before, or NULL when no tab is active.
    virtual CWnd* FocusActiveTab();
    virtual CWnd* SetNotifyWnd(CWnd* pWnd);
    virtual CWnd* GetNotifyWnd();
    virtual void GetPageRect(RECT* pRect);
    virtual void RecalcLayout();

    void SetTabAreaSize(int nSize, BOOL bRedraw);
    int GetTabCount() const;
    BOOL GetTabInfo(int nIndex, CString* pText, BOOL* pSelected, CWnd** ppPage, DWORD* pData) const;
    BOOL FindTab(const CWnd* pPage, int* pIndex) const;
    BOOL GetActiveTab(int* pIndex) const;
    CULTabWndBuddy* GetBuddy() const { return m_pBuddy; }
    CWnd* GetActivePage() const { return m_pActivePage; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg LRESULT OnTabActivated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnActiveTabClick(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnChildActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    bool IsHorizontal() const;
    BOOL HandleTabKey(MSG* pMsg, CWnd* pFocus);

    CULTabWndBuddy* m_pBuddy = nullptr; // owned; deleted on WM_DESTROY
    int m_nTabAreaHorz = 32;
    int m_nTabAreaVert = 32;
    int m_nTabAreaRequested = 32;
    CWnd* m_pNotifyWnd = nullptr;
    DWORD m_dwPosition = 0;
    CWnd* m_pActivePage = nullptr; // not owned
};
