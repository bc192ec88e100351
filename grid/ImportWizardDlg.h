// CImportWizardDlg: the dialog "Import data from file" that asks, on two
// tabbed pages stepped through with Prev and Next (Finish on the last
// page), which sheet of a workbook to read and which row holds the column
// names. The caller runs DoModal and, on IDOK, reads the sheet name and the
// header row from the first page.
//
// The pages are modeless child dialogs inside a CULTabCtrl that the dialog
// lays over its hidden frame. Page 2 shows an empty list of columns and a
// tip; nothing fills or reads it.
#pragma once

#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/ctrl/SpinButtonCtrl.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"
#include "ui/tabs/ULTabCtrl.h"

// The control id of the wizard's tab container.
constexpr UINT IDC_WIZARD_TABS = 59648;

// Page 1: the sheet name (default "Sheet1") and the header row (default 1,
// 1 to 10000 on its up-down control).
class CImportWizardPage : public CDialog
{
public:
    CImportWizardPage();

    BOOL Create(CWnd* pParent);
    BOOL OnInitDialog() override;

    CString m_strSheetName = "Sheet1";
    int m_nHeaderRow = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape belong to the wizard, not to the page.
    void OnOK() override {}
    void OnCancel() override {}

    CStatic m_stSheet;
    CStatic m_stHeader;
    CComboBox m_cbSheet;
    CSpinButtonCtrl m_spinHeader;
};

// Page 2: a report list and its tip.
class CImportWizardListPage : public CDialog
{
public:
    CImportWizardListPage();

    BOOL Create(CWnd* pParent);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    CListCtrl m_list;
    CStatic m_stTip;
};

class CImportWizardDlg : public CDialog
{
public:
    explicit CImportWizardDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The first page, with the values chosen once DoModal returned IDOK.
    CImportWizardPage& GetSheetPage() { return m_pageSheet; }
    CString GetSheetName() const { return m_pageSheet.m_strSheetName; }
    int GetHeaderRow() const { return m_pageSheet.m_nHeaderRow; }
    CULTabCtrl& GetTabs() { return m_tabs; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNext();
    afx_msg void OnPrev();
    DECLARE_MESSAGE_MAP()

    // Both pages take their controls' values; FALSE when one refuses them.
    BOOL UpdatePages();

    CULTabCtrl m_tabs;
    CImportWizardPage m_pageSheet;
    CImportWizardListPage m_pageList;
    CButton m_btnNext;
    CButton m_btnPrev;
    CButton m_btnClose;
};
