// The common tool-bar customize dialog, taken over while it is open for a
// CToolBarEx: its two button lists (available 201, current 203) are drawn
// with the bar's icons and texts, and an options pane below the standard
// controls offers the bar's text and icon options, applied at once.
#pragma once

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/framework/Wnd.h"

class CToolBarEx;

// The pane with the two drop-down lists (template IDD_CUSTOMIZE_OPTIONS).
class CCustomizeOptionsDlg : public CDialog
{
public:
    CCustomizeOptionsDlg(int nTextOption, int nIconOption);

    CComboBox m_wndTextOptions;
    CComboBox m_wndIconOptions;
    int m_nTextOption;
    int m_nIconOption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTextOptionSelEndOk();
    afx_msg void OnIconOptionSelEndOk();
    DECLARE_MESSAGE_MAP()

private:
    CToolBarEx* GetToolBar() const;
};

class CCustomizeDialog : public CWnd
{
    DECLARE_DYNAMIC(CCustomizeDialog)
public:
    explicit CCustomizeDialog(CToolBarEx* pToolBar);

    // In the dialog (bInDialog) the pane's list selects the option; else the
    // bar takes it. The button lists follow the icon size either way.
    void SetTextOption(int nOption, BOOL bInDialog);
    void SetIconOption(int nOption, BOOL bInDialog);
    // The size of a list entry's icon area: the image size plus 6.
    CSize GetItemSize() const;
    CToolBarEx* GetToolBar() const { return m_pToolBar; }

    CCustomizeOptionsDlg m_dlgOptions;

protected:
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void DrawEntry(const DRAWITEMSTRUCT& dis);
    CToolBarEx* m_pToolBar;
};
