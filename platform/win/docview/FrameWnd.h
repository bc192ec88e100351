// CFrameWnd: a top-level window holding views and control bars. It routes
// commands in the class library's order: the active view (and through it
// its document), then the frame itself, then the application; it
// translates the keys of its accelerator table into commands before its
// windows see them, and its menus' items take their state from the same
// route when a popup opens.
//
// Layout: RecalcLayout hands the client area to the bars through
// WM_SIZEPARENT (in creation order, each taking its side) and gives the
// rest to the first pane (the view). Changes that need a new layout, menu
// or title mark the frame, and the idle pass (WM_IDLEUPDATECMDUI) does the
// work once.
//
// Status texts go to pane 0 of the frame's status bar (the first bar with
// the id AFX_IDW_STATUS_BAR, through its window text): WM_SETMESSAGESTRING
// with a string id (the part of the string before "\n") or a text, a menu
// item's prompt while it is selected, and the idle text when the menu
// closes.
//
// Files: FrameWnd.cpp (creation, routing, views, title, closing),
// FrameLayout.cpp (bars, layout, docking, idle work), FrameStatus.cpp
// (status texts, lock-key indicators, bar tips), FrameDocView.cpp (the view made from the creation
// context, dropped files).
#pragma once

#include "platform/base/List.h"
#include "platform/base/String.h"
#include "platform/win/docview/FrameIds.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/res/Accelerator.h"

class CView;
class CDocument;
class CControlBar;
class CDockBar;
class CMiniDockFrameWnd;
struct CPrintPreviewState;

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    // Deletes the bars the frame made for itself (dock bars) that are left.
    ~CFrameWnd() override;

    using CWnd::Create;
    // Creates the frame window (overlapped by default, at a default place)
    // with the menu lpszMenuName when given.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);
    // Creates the frame from resource nIDResource: its menu, accelerator
    // table, icon and title (the first part of the string nIDResource).
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // Views.
    // Makes the context's view as the pane AFX_IDW_PANE_FIRST.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A view of the context's class with that id, joined to its document;
    // null when it cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID);
    CView* GetActiveView() const { return m_pViewActive; }
    // Makes pViewNew the active view; with bNotify the old and the new view
    // are told (OnActivateView).
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active view's document; null without an active view.
    virtual CDocument* GetActiveDocument();
    // The frame whose views are active: this one (an MDI frame: its
    // active child).
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Shows the frame (nCmdShow -1: as it is, or normal when hidden) and
    // brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sends WM_INITIALUPDATE to the frame's descendants and makes a view
    // active when none is.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // Title.
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
    CString GetTitle() const { return m_strTitle; }
    // With FWS_ADDTOTITLE the window text shows the active document's
    // title with the frame's (see UpdateFrameTitleForDocument).
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // "document - frame" with FWS_PREFIXTITLE (which overlapped frames with
    // a sizing border have), else "frame - document"; the frame's title
    // alone without a document.
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

    // Menus. m_hMenuDefault is the menu the frame was made with; a
    // document may bring its own.
    HMENU m_hMenuDefault = nullptr;
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    // Changes the menu at the next idle pass.
    virtual void DelayUpdateFrameMenu(HMENU hMenuAlt);

    // Layout.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Lays the frame out at the next idle pass.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // The room the bars leave for the view.
    void GetClientRectLeft(LPRECT lpRect);

    // Bars.
    // The first bar created with that id (bar ids are looked up apart from
    // child and command ids); null when none.
    CControlBar* GetControlBar(UINT nID);
    // Shows or hides the bar, at the next layout with bDelay.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // Makes dock bars on the sides named (CBRS_ALIGN_*) so bars can dock.
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar on the dock bar nDockBarID (0: the first side the bar
    // accepts), at lpRect (screen) when given.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Puts the bar in a floating frame with its top-left at point (screen).
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // A new floating frame for bars of this frame.
    CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    // The dock bar that takes a bar of dwDockStyle whose rectangle (screen)
    // touches it; null when none.
    CDockBar* CanDock(CRect rect, DWORD dwDockStyle);

    // Status texts.
    // The bar showing status texts: the frame's status bar, else that of
    // the frame above it.
    virtual CWnd* GetMessageBar();
    // The prompt of command nID: its string up to "\n"; empty when none.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);

    // Loads the frame's accelerator table from the ACCELERATORS resource;
    // FALSE when there is none.
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    // The table whose keys the frame translates: its own.
    virtual HACCEL GetDefaultAccelerator();
    // Key messages for the frame or any window in it go through the table
    // (AfxTranslateAccelerator); a translated key goes no further.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL IsFrameWnd() const override { return TRUE; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The position CreateWindow chooses for an overlapped window.
    static const RECT rectDefault;

    // Print preview (PreviewView.cpp): with bPreview the menu, the visible
    // bars and the main pane are put aside into pState; without it they
    // are put back.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);

    // Menu items whose command no target handles are disabled when their
    // popup opens.
    BOOL m_bAutoMenuEnable = TRUE;

    // Work left for the idle pass.
    enum IdleFlags
    {
        idleMenu = 1,
        idleTitle = 2,
        idleNotify = 4,
        idleLayout = 8
    };
    UINT m_nIdleFlags = 0;
    CPtrList m_listControlBars; // every bar of the frame, in creation order
    const CRuntimeClass* m_pFloatingFrameClass = nullptr;
    UINT m_nIDTracking = 0;    // the prompt wanted now
    UINT m_nIDLastMessage = 0; // the prompt shown

protected:
    // The part of string nID before its first "\n"; empty when none.
    static CString LoadFirstPart(UINT nID);
    // Frames are allocated with new and owned by their window.
    void PostNcDestroy() override;
    // The close request: the documents of the frame are asked first.
    virtual BOOL CanCloseFrame();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // Asks the documents (CanCloseFrame; for the main window every document
    // through SaveAllModified), each changed one once, and closes only when
    // they agree.
    afx_msg void OnClose();
    // Opens each dropped file as a document (through the application) and
    // comes to the front.
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    // Runs the command-state pass over a popup that opens (not over the
    // system menu).
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnAppExit();
    // A lock-key indicator pane shows its text while the key is on.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    // The tip of a bar's button or control: the part of its command's
    // string after the first "\n".
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

    // The idle pass of this frame: menu, title and layout marked for it.
    void DoIdleWork();

    CView* m_pViewActive = nullptr;
    HACCEL m_hAccelTable = nullptr; // a loaded table: the program's, never destroyed
    CString m_strTitle;
    BOOL m_bInRecalcLayout = FALSE;
    HMENU m_hMenuAlt = nullptr; // the menu DelayUpdateFrameMenu asked for
    UINT m_nIDPrevious = 0;     // the prompt before the last WM_SETMESSAGESTRING
    CPtrList m_listOwnBars;     // dock bars the frame made (owned)
    CString m_strToolTip;       // the tip text last handed to a tooltip

    DECLARE_MESSAGE_MAP()
};
