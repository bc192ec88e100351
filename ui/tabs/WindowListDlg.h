// CWindowListDlg: the window list of the multiple-document frame. It lists
// the open child frames (caption and class icon, the active one selected)
// with buttons to activate, save, close, minimise, cascade and tile them;
// the buttons are enabled on every idle pass from how many are selected.
#pragma once

#include "platform/win/ctrl/ListView.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/image/ImageList.h"

#include <vector>

class CWindowListDlg : public CDialog
{
public:
    // pMDIClient: the frame's multiple-document client window.
    CWindowListDlg(CWnd* pMDIClient, CWnd* pParent = nullptr);
    ~CWindowListDlg() override;
    CWindowListDlg(const CWindowListDlg&) = delete;
    CWindowListDlg& operator=(const CWindowListDlg&) = delete;

    // Lists the client's child frames again.
    void FillList();
    // Enables the buttons from the number of selected items.
    void UpdateButtons();

    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    std::vector<HWND> Selected() const;
    void ArrangeFirst();

    afx_msg void OnActivate();
    afx_msg void OnSave();
    afx_msg void OnCloseWindows();
    afx_msg void OnMinimize();
    afx_msg void OnCascade();
    afx_msg void OnTileHorz();
    afx_msg void OnTileVert();
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);

    CWnd* m_pMDIClient;
    CImageList m_imageList;

    DECLARE_MESSAGE_MAP()
};
