// Application frames with the look of the interface layer: the window's own
// menu is replaced by a menu bar in the first band of a sizable rebar, menu
// commands show the application's menu images, and the window placement is
// kept under a profile section when the frame closes.
#pragma once

#include "ui/bars/SizableReBar.h"
#include "ui/menus/MenuBar.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MDIFrameWnd.h"

// The command that opens the window list, last in an MDI window menu.
#define ID_WINDOW_LIST 57854
// The system's window-menu item that lists further windows.
#define ID_MDI_MOREWINDOWS 65289

// The menu images of the three frame classes: measure and draw of an owner
// drawn menu item. False when the item is not one of them (the base runs).
BOOL MeasureMenuImageItem(LPMEASUREITEMSTRUCT lpMIS);
BOOL DrawMenuImageItem(LPDRAWITEMSTRUCT lpDIS);

class CFrameWndEx : public CFrameWnd
{
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    void DelayUpdateFrameMenu(HMENU hMenuAlt) override;
    void ActivateFrame(int nCmdShow = -1) override;

    CSizableReBar m_wndReBar;
    CMenuBar m_wndMenuBar;
    // Where "FrameWndPlacement" is kept; empty: nowhere.
    CString m_strPlacementSection;
    bool m_bClassicMenu = false;
    bool m_bInPreview = false;
    bool m_bPlacementRestored = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMDIClientWndEx : public CWnd
{
    DECLARE_DYNCREATE(CMDIClientWndEx)
public:
    HMENU m_hWindowMenu = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMDIFrameWndEx : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CMDIFrameWndEx)
public:
    CMDIFrameWndEx() = default;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void DelayUpdateFrameMenu(HMENU hMenuAlt) override;
    void ActivateFrame(int nCmdShow = -1) override;

    CSizableReBar m_wndReBar;
    CMenuBar m_wndMenuBar;
    CString m_strPlacementSection;
    bool m_bClassicMenu = false;
    bool m_bInPreview = false;
    bool m_bPlacementRestored = false;
    CMDIClientWndEx m_wndMDIClient;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMDIChildWndEx : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CMDIChildWndEx)
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Registers CFrameWndEx's menu bar with the language manager, so that a
// language change puts the translated menu into the bar.
void RegisterFrameWndExMenuHook();
