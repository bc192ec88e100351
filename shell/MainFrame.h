// CMainFrame: the main program's one frame window, made by the document
// template from resource 123. It shows one view at a time and keeps the
// others as tabs (CMultiViewFrame). Around the view: the rebar with the
// main tool bar, the quick-find bar and the three design-mode bars (hidden
// until the form engine's design mode shows them), the status bar with its
// panes and the design-mode edit, and the view-tab bar. Its menu is rebuilt
// for the state of the account: no account gives File, Skins and Help; an
// open account adds Basic; a started system gives every menu.
#pragma once

#include "shell/AccountCommands.h"
#include "shell/MainCommandTable.h"
#include "shell/ClientSocket.h"
#include "shell/MainToolBar24.h"
#include "shell/QuickFindBar.h"
#include "shell/Reminders.h"
#include "shell/StockMenu.h"

#include "platform/win/ctrl/Edit.h"
#include "platform/win/docview/ToolBar.h"
#include "platform/win/gdi/Font.h"
#include "ui/bars/FormatBar.h"
#include "ui/bars/MPCStatusBar.h"
#include "ui/bars/SizableReBar.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/menus/MenuItemList.h"
#include "ui/tabs/MdiTabBar.h"

#include <map>
#include <memory>

struct tagNMHDR;

// The ids of the design-mode bars.
constexpr UINT kFormatBarId = 40044;
constexpr UINT kAlignBarId = 40054;
constexpr UINT kControlsBarId = 40050;

// The fixed layout of the rebar's bands: one line per band,
// "wID=%04X,cx=%d,fStyle=%08X".
extern const char* const kMainBandLayout;

class CMainFrame : public CMultiViewFrame, public CAccountCommandSite
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The menu of resource 123 cut to the state of the account, translated,
    // as the frame's menu; sets the system-started flag.
    void RebuildMenu() override;
    // Makes the view tabs match the back view and the open views.
    void UpdateViewTabs(BOOL bRefreshTexts) override;

    // The account commands (AccountCommands.h). Open Account gives TRUE when
    // an account was opened; start-up and the data import run it.
    BOOL OnOpenAccount();
    void OnCloseAccount();
    static BOOL BackupAccount(const CString& strServerName, const CString& strServerAcc,
                              const CString& strServerPass, const CString& strDBName,
                              const CString& strUserCode, const CString& strUserPass,
                              const CString& strDBType, const CString& strTarget);

    // What the account commands ask of the window.
    CMultiViewFrame* GetAccountFrame() override { return this; }
    // Shows the main page, the back view.
    void OnMainPage() override;
    // The reminders and timed warnings at account open (Reminders.h, run
    // by MainFrameReminders.cpp).
    void ShowReminders() override;
    void WarnNotCheckedPages();
    void WarnNewCheckedOrders();
    UINT_PTR StartNotCheckedTimer();
    UINT_PTR StartCheckedTimer();
    static CString ListNotCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode);
    static BOOL WarnNewCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode);
    // Setup System Parameter (166): the dialog, and the timers restarted
    // after Save.
    void OnSetupSystemParameter();
    // The message to the other stations: nothing while the frame has no
    // network client, and no part of the program makes one.
    void SendNetMessage(const CString& strText) override;
    void SetSysStarted(int nStarted) override { m_nCurAccState = nStarted; }
    // Shows and enables, or hides and disables, the view tabs.
    void ShowViewTabs(BOOL bShow) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The design-mode bars, hidden after creation; TRUE on success.
    BOOL CreateAlignBar();
    BOOL CreateFormatBar();
    BOOL CreateControlsBar();
    // Orders and sizes the rebar's bands by kMainBandLayout.
    void LoadBandLayout();
    // The start-up version check, when the settings file asks for it; its
    // result is not shown.
    void CheckNewVersionOnStart();

    // The command table's commands and update handlers come after those of
    // the active view and of the frame's own message map, before the
    // application's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Whether the table's row is enabled now: its rule holds and its action
    // is linked.
    BOOL IsMainCommandEnabled(const MainCommand& command, UINT nID);
    // The account state and the rights the enable rules test.
    CommandState GetCommandState() const;

    // The language switch (code page 936, 950 or 437): asks, closes every
    // view but the main page, switches, reloads the main page's pictures
    // and the menus for the account state, and shows the main page.
    void ChangeLanguage(int nCodePage);
    // Change Password (157).
    afx_msg void OnChangePassword();
    // The previous and next view (148, 149): they stop at both ends.
    void ShowPrevView();
    void ShowNextView();
    void StepView(int nStep);
    // Frees the network client; a failure is shown and the client kept.
    void DeleteClientSocket();
    // The network client (none is ever made) and the shared stock menus.
    std::unique_ptr<CClientSocket> m_pClientSocket;
    std::unique_ptr<CStockMenu> m_pStockMenu;

    // The accelerators of the frame; nothing of its own.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Destroys the bars, then the frame.
    BOOL DestroyWindow() override;
    // The first showing is maximised already, as start-up then shows it.
    void ActivateFrame(int nCmdShow = -1) override;

    // Non-zero when the open account's system has been started.
    int m_nCurAccState = 0;
    int m_nCurSkin = -1;
    std::unique_ptr<SkinMenuList> m_pSkinMenu;

    CSizableReBar m_wndReBar;
    CFormatBar m_wndFormatBar;
    CToolBoxBar m_wndControlsBar;
    CToolBar m_wndAlignBar;
    MPCStatusBar m_wndStatusBar;
    CMainToolBar24 m_wndToolBar;
    CQuickFindBar m_wndQuickFind;
    CMdiTabBar m_wndViewTabs;
    // The read-only edit in status pane 172, owned by the status bar.
    CEdit* m_pStatusEdit = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTabSelChange(tagNMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSkinCommand(UINT nID);
    afx_msg void OnUpdateSkinCommand(CCmdUI* pCmdUI);
    afx_msg void OnCreateAccount();
    afx_msg void OnOpenAccountCommand();
    afx_msg void OnSaveAccountAs();
    afx_msg void OnDeleteAccount();
    afx_msg void OnBackupData();
    // Data Import (41037): another account copied into the open one, then
    // a new login. Enabled by the command table as OnUpdateDataImport
    // would: the Read bit of System Setup and an open account.
    afx_msg void OnDataImport();
    afx_msg void OnAdjustData();
    afx_msg void OnUpdateAccount();
    // Help: the tip of the day (158) and the version check (41135).
    afx_msg void OnTipOfTheDay();
    afx_msg void OnCheckNewVersion();
    // The language items: the current one checked and disabled.
    afx_msg void OnUpdateLanguage(CCmdUI* pCmdUI);
    // The per-stock menus: the placeholder's update fills the items, the
    // others follow their stock right; the command opens the stock's view.
    afx_msg void OnUpdateStockMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStockItem(CCmdUI* pCmdUI);
    afx_msg BOOL OnStockMenuCommand(UINT nID);
    // The status panes 41022 and 41023: blank unless the active list fills
    // them (it answers first and sends its text).
    afx_msg void OnUpdatePane(CCmdUI* pCmdUI);
    afx_msg LRESULT OnPositionText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTimingText(WPARAM wParam, LPARAM lParam);
    // The form engine's design mode: its status text, its bars shown or hidden.
    afx_msg LRESULT OnDesignText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowDesignBars(WPARAM wParam, LPARAM lParam);
    // A grid's New or Edit on a list without an editor: the data-input page
    // of that title, on the code (a new record without one).
    afx_msg LRESULT OnOpenDataInput(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    // The warning timers' ticks.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // Runs a row of the command table.
    void RunMainCommand(const MainCommand& command, UINT nID);
    // The rows the frame answers itself.
    void OnFrameCommand(UINT nID);
    // Whether a frame row can act now (a help address that is set).
    BOOL IsFrameCommandLinked(UINT nID) const;
    // The help commands: a help page of the language folder, the tutorial,
    // the web site and a mail to the support address.
    void OnHelpPage(const char* pszFile);
    void OnTutorial();
    void OnWebSite();
    void OnFeedback();
    // Sets the status pane of that id; nothing when the bar lacks it.
    void SetPaneText(UINT nPaneID, LPCTSTR pszText);

private:
    // A tab's record: the view it stands for first, as the tab bar reads it.
    struct ViewTabRecord
    {
        MdiTabRecord tab;
        CString title;
        CString code;
    };
    void DestroyBars();
    ViewTabRecord* TabRecord(CView* pView, const CString& strTitle, const CString& strCode);
    BOOL CreateImageBar(CToolBar& bar, DWORD dwStyle, UINT nID, UINT nBitmap, const UINT* pButtons,
                        int nButtons, CSize sizeButton, CSize sizeImage, const CString& strTitle);

    // The reminders and warning timers, made on first use.
    CReminders& Reminders();
    std::unique_ptr<CReminders> m_pReminders;

    CFont m_fontStatusEdit;
    std::map<CView*, std::unique_ptr<ViewTabRecord>> m_tabRecords;
};

// Setup System Parameter of the Basic menu.
constexpr UINT kSetupSystemParameterCommand = 166;
// Lends the command to the main window (CNamedActions); it runs on the
// main window given as the action's parent.
void RegisterSystemParameterAction();
