// The designer's windows around the design view: the main frame with its
// tool bar, status bar and the right-hand side bar (property sheet and
// field lists), the field list bars, and the child frame with its rulers.
#pragma once

#include "designer/DesignTools.h"
#include "designer/LayoutListCtrl.h"
#include "designer/PropTreeSheet.h"
#include "designer/VQCoolBar.h"
#include "designer/VQPanelCtrl.h"

#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/docview/StatusBar.h"
#include "platform/win/docview/ToolBar.h"
#include "report/model/Report.h"
#include "report/print/RulerBar.h"
#include "ui/bars/FormatBar.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/menus/MenuItemList.h"
#include "ui/tabs/MdiTabBar.h"

#include <memory>
#include <span>
#include <vector>

// What a field list bar tells the main frame when a field is pressed
// (code kFieldPressed) or released (kFieldReleased).
struct FieldListNotify
{
    NMHDR hdr;
    CString strField;
    int nKind;
    int nNumber;
    CString strDesc;
};
inline constexpr UINT kFieldPressed = 0x2000;
inline constexpr UINT kFieldReleased = 0x2001;

// A bar listing the fields of one data source, in descending name order.
class CFieldListBar : public CControlBar
{
public:
    using CControlBar::Create;
    BOOL Create(LPCTSTR lpszTitle, CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    void FillFields();
    void ClearFields();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CRptDataSource* m_pDataSource = nullptr;
    CLayoutListCtrl m_wndList;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void SendToMainFrame(UINT nCode, const CString& strField, const CString& strDesc);
};

class CMainFrame : public CMDIFrameWnd, public IRptFieldList
{
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    void ShowMainFieldList(CRptDataSource* pSource, int nIndex) override;
    void ShowSubFieldList(CSubDataSource* pSource, int nIndex) override;
    void ClearMainFieldList(int nIndex) override;
    void ClearSubFieldList(int nIndex) override;

    CPropTreeSheet* m_pPropSheet = nullptr;
    CToolBar m_wndToolBar;
    CFormatBar m_wndFormatBar;
    CToolBar m_wndAlignBar;
    CToolBoxBar m_wndToolBox;
    CStatusBar m_wndStatusBar;
    BOOL m_bShowToolBox = TRUE;
    int m_nSkin = -1;
    std::unique_ptr<SkinMenuList> m_pSkinMenu;
    VQCoolBar m_wndCoolBar;
    VQPanelCtrl m_wndPanel;
    std::vector<CFieldListBar*> m_arrMainFieldList;
    std::vector<CFieldListBar*> m_arrSubFieldList;
    CMdiTabBar m_wndMdiTabs;

    // Makes the tab bar show one tab per open child frame, the active one
    // selected; does nothing while the children are as last shown.
    void UpdateMdiTabs();
    // The base's title, then the tabs follow the children.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The status-bar prompt of a command: a picture bar's button tells
    // what it does in the user's language; others have the string table's.
    void GetMessageString(UINT nID, CString& rMessage) const override;

protected:
    // Notifications that reach the frame go to the active view first, as
    // commands do, through the class library's routing (OnCmdMsg).
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnViewToolBox();
    afx_msg void OnUpdateViewToolBox(CCmdUI* pCmdUI);
    afx_msg void OnLanguage(UINT nID);
    afx_msg void OnUpdateLanguage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSkins(CCmdUI* pCmdUI);
    afx_msg void OnSkin(UINT nID);
    afx_msg void OnMdiTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The tip of a bar's button, translated.
    BOOL OnBarToolTip(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // One tab of the tab bar: the child frame it stands for.
    struct MdiTab : MdiTabRecord
    {
        HWND hWnd = nullptr;
        CString strText;
    };
    std::vector<std::unique_ptr<MdiTab>> m_mdiTabs;
    HWND m_hWndActiveTab = nullptr;
    CString m_strBarTip; // the tip text last handed to a tooltip

    BOOL CreatePropSheet();
    BOOL CreateImageBar(CToolBar& bar, DWORD dwStyle, UINT nID, UINT nBitmap,
                        std::span<const DesignBarButton> buttons, CSize sizeButton,
                        CSize sizeImage, const CString& strTitle);
    CFieldListBar* FieldListBar(std::vector<CFieldListBar*>& bars, int nIndex,
                                const char* pszTitleFormat, int nNumber);
    // Opens the bar's page of the side bar when its list holds fields.
    void OpenFilledList(CFieldListBar* pBar);
};

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
public:
    void ActivateFrame(int nCmdShow = -1) override;
    // The base's loading; the document kind's menu then shows in the
    // current language.
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW |
                                          FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // Loads the document kind's menu again in the current language and
    // shows it when this child is active.
    void ReloadMenu();

    CHRulerBar m_wndHRuler;
    CVRulerBar m_wndVRuler;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // View > Horizontal Ruler and Vertical Ruler show or hide this frame's
    // ruler; the item is checked while the ruler shows.
    afx_msg void OnViewRuler(UINT nID);
    afx_msg void OnUpdateViewRuler(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CControlBar& RulerFor(UINT nID);
};
