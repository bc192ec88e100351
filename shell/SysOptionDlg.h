// CSysOptionDlg: the dialog "Setup System Parameter" that edits the
// account-wide options of the settings row (UserInfo: period, reminders,
// how pages follow each other, stock rules, decimals) and three options of
// the program's settings file (version check at start-up, the warning
// about unchecked pages and its interval), on seven tabbed pages.
//
// LoadSettings fills the pages from the account and the settings file;
// DoModal shows them; Save (IDOK) takes every page's values and closes
// only when all of them are integers in their ranges (otherwise the page
// and field that refused stay shown and nothing is written); SaveSettings
// then writes the three keys and the settings row and refreshes the
// program's decimals. Close writes nothing.
#pragma once

#include "shell/SysOptionPages.h"

#include "shell/Reminders.h"

#include "platform/win/ctrl/Button.h"
#include "platform/win/dlg/Dialog.h"
#include "ui/tabs/ULTabCtrl.h"

// The control id of the dialog's tab container.
constexpr UINT IDC_SYSOPTION_TABS = 59648;

class CSysOptionDlg : public CDialog
{
public:
    explicit CSysOptionDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The pages' values from the first row of UserInfo (no row or NULL
    // gives 0) and from section Options of the settings file.
    void LoadSettings();
    // Writes CheckNewVersion, WarnNotCheck and WarnNotCheckTime, then the
    // 39 columns of the settings row (a failure shown by the statement
    // runner), then reads PriceDot and QtyDot back into the program's
    // decimals. FALSE when the row's update failed.
    BOOL SaveSettings();

    // The UPDATE of the settings row with the pages' values.
    CString BuildUpdateStatement() const;

    CSysOptionGeneralPage m_pageGeneral;
    CSysOptionSalePage m_pageSale;
    CSysOptionRequestPage m_pageRequest;
    CSysOptionPurchasePage m_pagePurchase;
    CSysOptionStockInOutPage m_pageStockInOut;
    CSysOptionProducePage m_pageProduce;
    CSysOptionOtherPage m_pageOther;

    CULTabCtrl& GetTabs() { return m_tabs; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Restore Default (command 3): the default values into every page.
    afx_msg void OnRestoreDefault();
    DECLARE_MESSAGE_MAP()

    CSysOptionPage* Page(int nIndex);
    // Widens the dialog when the tab captions need more room than the
    // strip has, so no caption is shortened.
    void FitTabCaptions();

    CULTabCtrl m_tabs;
    CButton m_btnSave;
    CButton m_btnClose;
    CButton m_btnRestore;
};

// The command "Setup System Parameter": the dialog filled from the account
// and the settings file, shown modally, and on Save the values written and
// both warning timers restarted, so new warning settings take effect at
// once. TRUE when Save closed it, FALSE on Close, which writes nothing.
BOOL RunSysOptionDlg(CWnd* pParent, CReminders& reminders);
