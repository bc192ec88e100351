// CFrameWnd: a top-level window holding views. It routes commands in the
// class library's order: the active view (and through it its document),
// then the frame itself, then the application; it translates the keys of
// its accelerator table into commands before its windows see them, and its
// menus' items take their state from the same route when a popup opens.
#pragma once

#include "platform/win/framework/Wnd.h"
#include "platform/win/res/Accelerator.h"

class CView;
class CDocument;
struct CCreateContext;

// A frame with this style shows "<document title> - <frame title>".
#define FWS_ADDTOTITLE 0x00008000L

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // Creates the frame window (overlapped by default, at a default place).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);

    // Document and view glue (FrameDocView.cpp).
    //
    // Creates the frame with the menu, accelerators and title (the first
    // part of the string) of one resource id; pContext names the view
    // made in WM_CREATE (OnCreateClient).
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Makes the context's view as the pane AFX_IDW_PANE_FIRST.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A view of the context's class with that id, joined to its document;
    // null when it cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID);
    // After a template filled the document: the first pane becomes the
    // active view, and with bMakeVisible every view gets WM_INITIALUPDATE
    // (OnInitialUpdate) and the frame is shown.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows (nCmdShow -1: SW_SHOW unless visible) and brings the frame up.
    virtual void ActivateFrame(int nCmdShow = -1);
    // With FWS_ADDTOTITLE: "<document title> - <frame title>".
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // The frame's own title (the resource string's first part).
    CString m_strTitle;

    CView* GetActiveView() const { return m_pViewActive; }
    // bNotify is accepted for the class library's callers; views are told
    // about activation once views have activation handlers.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active view's document; null without an active view.
    CDocument* GetActiveDocument() const;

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

    // Menu items whose command no target handles are disabled when their
    // popup opens.
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    // Frames are allocated with new and owned by their window.
    void PostNcDestroy() override;

    // Makes the client (OnCreateClient) from the creation context.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Asks the documents (CanCloseFrame; for the main window every document
    // through SaveAllModified) and closes only when they agree.
    afx_msg void OnClose();
    // Opens each dropped file as a document (through the application) and
    // comes to the front.
    afx_msg void OnDropFiles(HDROP hDropInfo);

    // Runs the command-state pass over a popup that opens (not over the
    // system menu).
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    CView* m_pViewActive = nullptr;
    HACCEL m_hAccelTable = nullptr; // a loaded table: the program's, never destroyed

    DECLARE_MESSAGE_MAP()
};
