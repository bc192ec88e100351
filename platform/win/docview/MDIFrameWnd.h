// The multiple-document frame: CMDIFrameWnd holds the MDI client window
// (class "MDICLIENT", m_hWndMDIClient) as its first pane, inside its bars;
// the client holds the CMDIChildWnd frames, one per open view. The client
// answers the WM_MDI* messages: create, destroy, activate, next, maximise,
// restore, cascade, tile, arrange icons, get active, set and refresh the
// menu. The window menu lists the children under ids from
// AFX_IDM_FIRST_MDICHILD (0xFF00) with the active one checked; choosing one
// activates it.
//
// A maximised child shows no caption of its own: its system menu becomes
// the first item of the frame's menu bar, its minimise, restore and close
// buttons the last ones, and the frame's caption reads
// "frame - [child]". A child may bring its own menu (per document kind),
// which the frame shows while that child is active.
#pragma once

#include "platform/win/docview/FrameWnd.h"

class CMDIChildWnd;

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

// The window class of the MDI client.
#define MDICLIENT_CLASS "MDICLIENT"

// lpCreateParams of the client's WM_CREATE.
struct CLIENTCREATESTRUCT
{
    HMENU hWindowMenu; // the popup listing the children
    UINT idFirstChild;
};

// What WM_MDICREATE takes.
struct MDICREATESTRUCT
{
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x, y, cx, cy;
    DWORD style;
    LPARAM lParam; // the creation parameters the child's WM_CREATE gets
};

class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // Makes the MDI client; pWindowMenu is the popup listing the children.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    // The popup of the frame's menu listing the children: the one before
    // the last popup of the menu bar (the "Window" menu), if any.
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

    // The active child; *pbMaximized says whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDICascade(int nType = 0);
    void MDITile(int nType = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    // Gives the frame hMenuFrame and the client hMenuWindow as window
    // menu; returns the frame's previous menu.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HWND m_hWndMDIClient = nullptr;

protected:
    BOOL CanCloseFrame() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnMDIWindowCmd(UINT nID);
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    afx_msg BOOL OnActivateChild(UINT nID);
    // ID_WINDOW_NEW: another child frame showing the active document.
    afx_msg void OnWindowNew();

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    // Creates the child in the MDI client of pParentWnd (the main window
    // when null).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW |
                                          FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    // Shows the child (maximised when the active child is) and activates it.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    using CFrameWnd::OnUpdateFrameMenu;
    void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt);
    CWnd* GetMessageBar() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The menu the frame shows while this child is active (the document
    // kind's); null: the frame's default.
    HMENU m_hMenuShared = nullptr;

protected:
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg LRESULT OnMDIActivateMsg(WPARAM wParam, LPARAM lParam);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};

// Registers the MDI client's window class (once).
void AfxRegisterMDIClientClass();
// The id the next child of the client gets.
UINT AfxMDIClientNextChildId(HWND hClient);
// A child is being destroyed: the next one becomes active and the ids and
// the window list close up.
void AfxMDIClientChildGone(HWND hClient, HWND hChild);
