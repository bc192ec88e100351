// CFrameWnd: creation from a resource, the active view, command routing,
// the accelerator table, the menus' command state, the title and closing.
#include "platform/win/docview/FrameWnd.h"

#include "platform/base/WinApp.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/MenuCmdUI.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/WinKeys.h"
#include "resources/framework/AfxRes.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_DROPFILES()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_NCACTIVATE()
ON_WM_ACTIVATE()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    // The dock bars the frame made go with it (their windows went first).
    while (!m_listOwnBars.IsEmpty())
        delete static_cast<CControlBar*>(m_listOwnBars.RemoveHead());
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName)
    {
        hMenu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        if (!hMenu) return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // The default rectangle leaves the size to the window system as well.
    const bool bDefault = rect.left == CW_USEDEFAULT;
    const int cx = bDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = bDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext))
    {
        if (hMenu) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    if (CString strTitle = LoadFirstPart(nIDResource); !strTitle.IsEmpty()) m_strTitle = strTitle;
    // The frame's icon comes with a class of its own.
    LPCTSTR lpszClass = nullptr;
    if (HICON hIcon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource)))
        lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    LPCTSTR lpszMenu = MAKEINTRESOURCE(nIDResource);
    if (!::FindResource(AfxGetResourceHandle(), lpszMenu, RT_MENU)) lpszMenu = nullptr;
    const CString strTitle = m_strTitle;
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0L,
                pContext))
        return FALSE;
    m_strTitle = strTitle;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The view named by the creation context.
    if (!OnCreateClient(lpCreateStruct,
                        static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    if (!m_hMenuDefault) m_hMenuDefault = ::GetMenu(m_hWnd);
    // The status bar starts with the idle text.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    m_nIdleFlags |= idleTitle | idleLayout;
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnDestroy()
{
    // A menu the frame shows but did not start with belongs to someone
    // else (a document kind): it is not destroyed with the window.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault && !(GetStyle() & WS_CHILD))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // No view is active while the old one is told.
    m_pViewActive = nullptr;
    if (bNotify && pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    m_nIdleFlags |= idleTitle;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CFrameWnd* pFrame = GetActiveFrame();
    CView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
    return pView ? pView->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = !IsWindowVisible() ? SW_SHOWNORMAL : (IsIconic() ? SW_RESTORE : -1);
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD)) ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    // The first pane becomes the active view; with bMakeVisible the views
    // get their first update and the frame is shown.
    CView* pView = nullptr;
    if (!GetActiveView())
    {
        pView = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        if (pView) SetActiveView(pView, FALSE);
    }
    if (bMakeVisible)
    {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView) pView->OnActivateView(TRUE, pView, pView);
        ActivateFrame();
    }
    OnUpdateFrameTitle(TRUE);
}

// Title

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString strText;
    if (!lpszDocName || !*lpszDocName)
        strText = m_strTitle;
    else if (m_strTitle.IsEmpty())
        strText = lpszDocName;
    else if (GetStyle() & FWS_PREFIXTITLE)
        strText = CString(lpszDocName) + " - " + m_strTitle;
    else
        strText = m_strTitle + " - " + lpszDocName;
    // Setting the same text again would only flicker.
    CString strOld;
    GetWindowText(strOld);
    if (strOld != strText)
        CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.GetString()));
    if (strOld != strText && (GetStyle() & WS_CHILD))
        ::SendMessage(::GetParent(m_hWnd), WM_MDIREFRESHMENU, 0, 0);
}

// Menus

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (GetStyle() & WS_CHILD) return;
    if (!hMenuAlt)
    {
        // The active document's menu, else the frame's own.
        if (CDocument* pDoc = GetActiveDocument()) hMenuAlt = pDoc->GetDefaultMenu();
        if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
    }
    if (hMenuAlt && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (!bSysMenu) AfxUpdateMenuCmdUI(pPopupMenu, this, m_bAutoMenuEnable);
}

// Routing and keys

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    if (!::FindResource(AfxGetResourceHandle(), lpszResourceName, RT_ACCELERATOR)) return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR),
                                       lpszResourceName);
    return m_hAccelTable != nullptr;
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    return m_hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return CWnd::PreTranslateMessage(pMsg);
    // While a print preview stands in the frame, Escape ends it wherever the
    // focus is (the preview, its bar, the view put aside, or nowhere once
    // the bar's button that had it was disabled).
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
        pMsg->wParam == VK_ESCAPE && ::GetDlgItem(m_hWnd, AFX_IDW_PREVIEW_BAR))
    {
        SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return TRUE;
    }
    HACCEL hAccel = GetDefaultAccelerator();
    return hAccel && AfxTranslateAccelerator(this, hAccel, pMsg);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName();
    return TRUE;
}

CString CFrameWnd::LoadFirstPart(UINT nID)
{
    CString strFull;
    if (!strFull.LoadString(nID)) return CString();
    const int nEnd = strFull.Find('\n');
    return nEnd < 0 ? strFull : strFull.Left(nEnd);
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

// Activation and closing

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The focus goes on to the active view.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    // A frame whose floating bar is active keeps its active look.
    if (m_nFlags & WF_STAYACTIVE) bActive = TRUE;
    return static_cast<BOOL>(CWnd::DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // While one of the frame's floating frames is active the frame looks
    // active; it loses the look when activation leaves them all.
    CFrameWnd* pOtherFrame =
        pWndOther ? reinterpret_cast<CFrameWnd*>(pWndOther->IsFrameWnd() ? pWndOther : nullptr)
                  : nullptr;
    const bool bToOwnFloater =
        nState == WA_INACTIVE && pOtherFrame && ::GetParent(pOtherFrame->m_hWnd) == m_hWnd;
    if (bToOwnFloater)
    {
        m_nFlags |= WF_STAYACTIVE;
        SendMessage(WM_NCACTIVATE, TRUE);
    }
    else if (nState != WA_INACTIVE || !(m_nFlags & WF_STAYACTIVE))
        m_nFlags &= ~WF_STAYACTIVE;
    else
    {
        m_nFlags &= ~WF_STAYACTIVE;
        SendMessage(WM_NCACTIVATE, FALSE);
    }
    if (nState != WA_INACTIVE) m_nIdleFlags |= idleTitle;
}

BOOL CFrameWnd::CanCloseFrame()
{
    // Every document shown in this frame is asked (once).
    CPtrList asked;
    for (CWnd* pChild = GetTopWindow(); pChild; pChild = pChild->GetNextWindow())
    {
        auto* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(pChild->m_hWnd));
        CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
        if (!pDoc || asked.Find(pDoc)) continue;
        asked.AddTail(pDoc);
        if (!pDoc->CanCloseFrame(this)) return FALSE;
    }
    return TRUE;
}

void CFrameWnd::OnClose()
{
    // The frame's documents and then, for the main window, every document
    // are asked: each changed one once.
    CSaveModifiedRound round;
    if (!CanCloseFrame()) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this)
    {
        // The main window takes every document with it.
        if (!pApp->SaveAllModified()) return;
        const HWND hWnd = m_hWnd;
        pApp->CloseAllDocuments(FALSE);
        if (!::IsWindow(hWnd)) return; // closing the documents closed (and deleted) the frame
    }
    else if (CDocument* pDoc = GetActiveDocument())
    {
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnAppExit()
{
    // The main window is asked to close; its documents may still refuse.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_CLOSE);
    else
        SendMessage(WM_CLOSE);
}
