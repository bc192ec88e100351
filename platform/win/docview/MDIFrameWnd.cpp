// CMDIFrameWnd and CMDIChildWnd: the frame around the MDI client and the
// child frames inside it.
#include "platform/win/docview/MDIFrameWnd.h"

#include "platform/base/MessageBox.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"

// Connects the frame and child window classes to the MDI client, which holds the record of the
// active child. Both classes send it WM_MDI messages instead of keeping their own copy, and
// MDIGetActive asks it afresh at each use. On a change of active child the client sends
// WM_MDIACTIVATE to the children, whose OnMDIActivate then chooses the frame's menu, tells the
// view and updates the title. Commands run the other way: the frame offers them to the active
// child before itself. LoadFrame has to run on the frame first, as it creates the client and
// records the default menu that children fall back on.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
ON_COMMAND_EX_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFF, OnActivateChild)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_MOUSEACTIVATE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_SYSCOMMAND()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMsg)
END_MESSAGE_MAP()

// CMDIFrameWnd

void CMDIFrameWnd::OnWindowNew()
{
    // Another child frame on the active child's document, made by the
    // document's template; nothing without an active document.
    CMDIChildWnd* pActive = MDIGetActive();
    CDocument* pDoc = pActive ? pActive->GetActiveDocument() : nullptr;
    // The chain gives up quietly at the first missing link: no active child, no document in it, or
    // a document without a template all end in the beep.
    CDocTemplate* pTemplate = pDoc ? pDoc->GetDocTemplate() : nullptr;
    if (!pTemplate)
    {
        ::MessageBeep(MB_OK);
        return;
    }
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, pActive);
    if (!pFrame) return; // the template reported the failure
    pTemplate->InitialUpdateFrame(pFrame, pDoc);
}

// Records the menu the frame was loaded with. It is the bar shown when no child is active, and the
// fallback for a child without a menu of its own.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// Creates the client before the base class handles the message, so the client window exists by
// then. A bar without a fitting popup gives a null window menu, and the client then starts without
// a list. Returning -1 makes the creation of the frame fail.
int CMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CMenu* pWindowMenu = nullptr;
    if (HMENU hMenu = ::GetMenu(m_hWnd))
        if (HMENU hPopup = GetWindowMenuPopup(hMenu)) pWindowMenu = CMenu::FromHandle(hPopup);
    if (!CreateClient(lpCreateStruct, pWindowMenu)) return -1;
    return CFrameWnd::OnCreate(lpCreateStruct);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    AfxRegisterMDIClientClass();
    // A local is enough here, as the client reads it in WM_CREATE, before CreateWindowEx returns.
    CLIENTCREATESTRUCT ccs{pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr,
                           AFX_IDM_FIRST_MDICHILD};
    // Created with no size: the id AFX_IDW_PANE_FIRST marks it as the pane that the frame's layout
    // stretches over the space the bars leave.
    m_hWndMDIClient = ::CreateWindowEx(
        WS_EX_CLIENTEDGE, MDICLIENT_CLASS, nullptr,
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, &ccs);
    if (!m_hWndMDIClient) return FALSE;
    // The client goes to the back, under the bars.
    ::SetWindowPos(m_hWndMDIClient, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Finds the popup by position, not by its text, so it works in any language. It remembers the last
// two popups passed: for File, Edit, Window, Help it ends with Help and Window and returns Window.
// With fewer than two popups the result is null.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar) return nullptr;
    // The "Window" popup stands before the last ("Help") one; a maximised
    // child's system menu in front and its buttons behind do not count.
    HMENU hLast = nullptr, hBeforeLast = nullptr;
    for (int i = 0; i < ::GetMenuItemCount(hMenuBar); ++i)
    {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        // Skips plain items, among them the three buttons that Decorate appends.
        if (!hPopup) continue;
        const UINT idFirst = ::GetMenuItemID(hPopup, 0);
        // A first popup whose first command lies in the system range, such as SC_RESTORE (0xF120),
        // is a maximised child's system menu. GetMenuItemID returns -1 when the first item is
        // itself a popup or is absent; that is also above 0xF000 and has to be excluded, or an
        // ordinary popup would be skipped.
        if (i == 0 && idFirst >= 0xF000 && idFirst != static_cast<UINT>(-1)) continue;
        hBeforeLast = hLast;
        hLast = hPopup;
    }
    return hBeforeLast;
}

// Asks the client for its active child and, if wanted, whether it is maximised. Without a client
// *pbMaximized is not written, so callers set it to FALSE beforehand. An active window that is not
// a CMDIChildWnd object gives null.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (!m_hWndMDIClient) return nullptr;
    auto hWnd = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hWnd));
}

// The window must not be null. The client ignores one that is not its direct child, and does
// nothing if it is active already.
void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd),
                  0);
}

// lParam 0 asks for the child next below the active one, which then goes to the back; MDIPrev
// passes 1 to bring the rearmost forward.
void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

// Returns the bar shown before, or null. A null frame menu keeps the present bar and a null window
// menu keeps the present list popup; the client refreshes its list in either case.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    auto hOld = reinterpret_cast<HMENU>(::SendMessage(
        m_hWndMDIClient, WM_MDISETMENU,
        reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->GetSafeHmenu() : nullptr),
        reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr)));
    return hOld ? CMenu::FromHandle(hOld) : nullptr;
}

// With no active child the frame stands in for itself, so the result is never null.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild ? static_cast<CFrameWnd*>(pChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild ? pChild->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

// Sets the frame's title in one of two ways. A maximised child adds its title in brackets, for
// example "Editor - [a.txt]" for a frame titled "Editor"; otherwise the base class composes the
// title from the active document, or from the child's own text when it has none.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    BOOL bMax = FALSE;
    CMDIChildWnd* pChild = MDIGetActive(&bMax);
    CString strChild;
    if (pChild) pChild->GetWindowText(strChild);
    if (pChild && bMax)
    {
        // The maximised child has no caption: its title joins the frame's.
        CString strText = m_strTitle;
        if (!strChild.IsEmpty()) strText += " - [" + strChild + "]";
        CString strOld;
        GetWindowText(strOld);
        // Compared first because this runs on each resize and activation, and setting the same
        // text again would repaint the caption for nothing.
        if (strOld != strText)
            CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.GetString()));
        return;
    }
    CDocument* pDoc = bAddToTitle && pChild ? pChild->GetActiveDocument() : nullptr;
    if (pDoc)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(
            bAddToTitle && pChild && !strChild.IsEmpty() ? strChild.GetString() : nullptr);
}

// An active child chooses the menu, with hMenuAlt passed on to it. Without one the frame sends the
// client hMenuAlt or its default bar, together with the window popup found in it.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (CMDIChildWnd* pChild = MDIGetActive())
        pChild->OnUpdateFrameMenu(TRUE, pChild, hMenuAlt);
    else
    {
        HMENU hMenu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                      reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenu)));
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (and its views and documents) sees commands first.
    if (CMDIChildWnd* pChild = MDIGetActive())
        if (pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The maximised child's system items in the frame's menu bar.
    BOOL bMax = FALSE;
    CMDIChildWnd* pMax = MDIGetActive(&bMax);
    // The range covers the system commands that Decorate uses as button ids. This comes after the
    // child's own handlers and before the frame's, so the frame does not take them for its own
    // commands.
    if (bMax && pMax && nID >= 0xF000 && nID < 0xF200)
    {
        // With pHandlerInfo set the caller only asks whether there is a handler, so nothing is
        // carried out. Other codes, such as those for updating the UI, get FALSE and go no
        // further.
        if (nCode == CN_COMMAND && !pHandlerInfo) pMax->SendMessage(WM_SYSCOMMAND, nID);
        return nCode == CN_COMMAND;
    }
    // Then the frame's own view (a print preview standing in the client's
    // place answers its bar's commands there), the frame and the
    // application.
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+F6 moves to the next child, Ctrl+Shift+F6 to the previous one.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F6 && (::GetKeyState(VK_CONTROL) < 0))
    {
        if (::GetKeyState(VK_SHIFT) < 0)
            MDIPrev();
        else
            MDINext();
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// Goes through the views directly inside each child and asks their documents to save. The first
// refusal stops the walk and keeps the frame open; the base class has its say only when none
// refused.
BOOL CMDIFrameWnd::CanCloseFrame()
{
    // Every child is asked.
    for (HWND h = ::GetTopWindow(m_hWndMDIClient); h; h = ::GetNextWindow(h, GW_HWNDNEXT))
        if (dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h)))
        {
            // Notes the documents already asked, so two views of one document in the same child do
            // not prompt twice.
            CPtrList asked;
            for (HWND v = ::GetTopWindow(h); v; v = ::GetNextWindow(v, GW_HWNDNEXT))
            {
                auto* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(v));
                CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
                if (!pDoc || asked.Find(pDoc)) continue;
                asked.AddTail(pDoc);
                if (!pDoc->SaveModified()) return FALSE;
            }
        }
    return CFrameWnd::CanCloseFrame();
}

// One handler for the four arrangement commands, told apart by id. FALSE for another id lets the
// command go on to further handlers.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID)
    {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        break;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    // Without an active child there is nothing to arrange, so the four commands are greyed.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// Handles a choice from the window list. The client uses a child's control id as the command id of
// its entry, so the child is found by comparing ids; with no match, FALSE lets the command travel
// on.
BOOL CMDIFrameWnd::OnActivateChild(UINT nID)
{
    HWND hChild = nullptr;
    for (HWND h = ::GetTopWindow(m_hWndMDIClient); h; h = ::GetNextWindow(h, GW_HWNDNEXT))
        if (static_cast<UINT>(::GetDlgCtrlID(h)) == nID) hChild = h;
    if (!hChild) return FALSE;
    // Activation by itself does not open a minimised child, so it is restored first.
    if (::IsIconic(hChild))
        ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hChild), 0);
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
    return TRUE;
}

// CMDIChildWnd

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    // This style is what the client's Children looks for. A child without it would be missing from
    // the window list, the cycling and the count that new ids come from.
    cs.dwExStyle |= WS_EX_MDICHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

// Creates the child hidden in the MDI client, then shows and activates it if dwStyle asks for
// that. Without a parent the application's main window is used; if that is not an MDI frame with a
// client, the call fails.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd) pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) return FALSE;
    HWND hClient = pParentWnd->m_hWndMDIClient;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // A default place: cascaded after the children there are.
    int x = rect.left, y = rect.top, cx = 0, cy = 0;
    if (rect.left != CW_USEDEFAULT)
    {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    else
    {
        RECT rcClient;
        ::GetClientRect(hClient, &rcClient);
        // The client was created with AFX_IDM_FIRST_MDICHILD as its first id, so the difference is
        // the number of children. Taken modulo 8 it starts the diagonal again: the first child
        // stands at 0, the eighth at 7 steps and the ninth at 0 once more. Size is three quarters
        // of the client.
        const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
        const int n =
            static_cast<int>(AfxMDIClientNextChildId(hClient) - AFX_IDM_FIRST_MDICHILD) % 8;
        x = y = step * n;
        cx = rcClient.right * 3 / 4;
        cy = rcClient.bottom * 3 / 4;
    }
    // Asked before the new window exists, to learn whether the child now active is maximised; the
    // new one is then opened the same way.
    BOOL bMax = FALSE;
    pParentWnd->MDIGetActive(&bMax);
    const UINT nID = AfxMDIClientNextChildId(hClient);
    // Visible and maximised are held back from creation and applied below by ShowWindow, once the
    // window and its contents are complete.
    if (!CreateEx(0, lpszClassName, lpszWindowName,
                  (dwStyle | WS_CHILD) & ~(WS_VISIBLE | WS_MAXIMIZE), x, y, cx, cy, hClient,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext))
        return FALSE;
    // A child created without WS_VISIBLE is neither shown nor activated here; ActivateFrame can do
    // both later.
    if (dwStyle & WS_VISIBLE)
    {
        ShowWindow((bMax || (dwStyle & WS_MAXIMIZE)) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        MDIActivate();
    }
    return TRUE;
}

// Sets the child up from one resource id: title, window, menu and accelerators. A parent that is
// not an MDI frame becomes null in the cast, and Create then turns to the main window.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    if (CString strTitle = LoadFirstPart(nIDResource); !strTitle.IsEmpty()) m_strTitle = strTitle;
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault,
                dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext))
        return FALSE;
    // The document kind's menu, when there is one.
    if (::FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource), RT_MENU))
        m_hMenuShared = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // With a context the caller sends the first update once the document is ready; without one
    // nobody else would, so it is done here.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// The frame is two levels up, as the child's parent is the client window and the client's parent
// is the frame. The result is null if that window is no CMDIFrameWnd object, which is why callers
// test it.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND hClient = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(hClient)));
}

// The window is destroyed before this returns, and MFC frames delete their object at that point,
// so callers should not touch the child afterwards.
void CMDIChildWnd::MDIDestroy()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Goes through the client, which keeps the record of the active child and notifies both the old
// and the new one.
void CMDIChildWnd::MDIActivate()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Shows and activates the child. For -1 it chooses itself: maximised if another child is active
// and maximised, unchanged if this one is visible already, and normal if it is hidden. The active
// child is looked up first, because showing and activating change the answer.
void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    BOOL bMax = FALSE;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    CMDIChildWnd* pActive = pFrame ? pFrame->MDIGetActive(&bMax) : nullptr;
    if (nCmdShow == -1)
        nCmdShow =
            bMax && pActive != this ? SW_SHOWMAXIMIZED : (IsWindowVisible() ? -1 : SW_SHOWNORMAL);
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    MDIActivate();
    // Title and menu are marked for the next idle pass, so several activations in a row cost one
    // update.
    if (pFrame) pFrame->m_nIdleFlags |= idleTitle | idleMenu;
}

// Sets the child's own title first and then the frame's, in that order because the frame reads the
// child's text for its bracketed form.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc)
    {
        // A child shows its document's title alone.
        CString strText = pDoc->GetTitle();
        CString strOld;
        GetWindowText(strOld);
        if (strOld != strText)
        {
            // The window menu shows the children's titles, so a changed one calls for a refresh of
            // the list. An unchanged title skips both steps.
            CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.GetString()));
            ::SendMessage(::GetParent(m_hWnd), WM_MDIREFRESHMENU, 0, 0);
        }
    }
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(TRUE);
}

// Chooses the bar in a fixed order: hMenuAlt, then for an active child its document's menu and the
// one loaded by LoadFrame, and last the frame's default. The client makes the switch, since it has
// to move its list and the maximised child's items from the old bar to the new.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd*, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame) return;
    HMENU hMenu = hMenuAlt;
    if (!hMenu && bActive)
    {
        if (CDocument* pDoc = GetActiveDocument()) hMenu = pDoc->GetDefaultMenu();
        if (!hMenu) hMenu = m_hMenuShared;
    }
    if (!hMenu) hMenu = pFrame->m_hMenuDefault;
    if (!hMenu) return;
    ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                  reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenu)));
}

// A child has no message bar of its own and uses the frame's.
CWnd* CMDIChildWnd::GetMessageBar()
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    return pFrame ? pFrame->GetMessageBar() : nullptr;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The child's own keys first, then the frame's (through the walk).
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable)
        return AfxTranslateAccelerator(GetMDIFrame(), m_hAccelTable, pMsg);
    return FALSE;
}

// The client sends the old and the new child the same pair of handles. The child that finds itself
// in lParam is being activated, the other deactivated.
LRESULT CMDIChildWnd::OnMDIActivateMsg(WPARAM wParam, LPARAM lParam)
{
    auto hDeact = reinterpret_cast<HWND>(wParam);
    auto hAct = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(hAct == m_hWnd, CWnd::FromHandle(hAct), CWnd::FromHandle(hDeact));
    return 0;
}

// Adjusts the menu, the view and the title to the change. A child that gives way to another leaves
// the menu alone, as the new one sets its own; this saves switching the bar to the default in
// between. With no child to follow, the frame's default returns.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The menu of the child now active, or the frame's when none is.
    if (bActivate)
        OnUpdateFrameMenu(TRUE, pActivateWnd, nullptr);
    else if (!pActivateWnd)
        OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    // The view is passed as the one activated or the one deactivated, with null for the other
    // role. It is skipped when its window is already gone.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->OnActivateView(bActivate, bActivate ? m_pViewActive : nullptr,
                                      bActivate ? nullptr : m_pViewActive);
    if (pFrame)
    {
        pFrame->OnUpdateFrameTitle(TRUE);
        pFrame->m_nIdleFlags |= idleTitle;
    }
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // A click in a child makes it the active child.
    const int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // The base class result is kept and returned, because it tells Windows whether to activate the
    // window and pass the click on.
    MDIActivate();
    return nResult;
}

void CMDIChildWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CFrameWnd::OnWindowPosChanging(lpwndpos);
    // Maximised, the child's client area covers the MDI client: its
    // caption and borders lie outside, hidden.
    if (IsZoomed() && !(lpwndpos->flags & SWP_NOSIZE))
    {
        // Starting from the client's area, AdjustWindowRectEx gives the outer size that has
        // exactly this area inside. For a client of 800 by 600, borders of 4 and a caption of 22,
        // the child goes to -4, -26 with a size of 808 by 630.
        RECT rc;
        ::GetClientRect(::GetParent(m_hWnd), &rc);
        ::AdjustWindowRectEx(&rc, GetStyle() & ~WS_MAXIMIZE, FALSE, GetExStyle() & ~WS_EX_MDICHILD);
        lpwndpos->x = rc.left;
        lpwndpos->y = rc.top;
        lpwndpos->cx = rc.right - rc.left;
        lpwndpos->cy = rc.bottom - rc.top;
        // With SWP_NOMOVE still set Windows would ignore the position just written.
        lpwndpos->flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    }
}

// Maximising, restoring and minimising all change the size, so the client's menus and the frame's
// title, which depend on that state, are brought up to date here.
void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
    {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// Handles commands from the child's system menu, and from the buttons in the frame's bar, which
// the frame forwards. Maximise, restore and the window switches go through the client, so that its
// menus follow; other commands, closing among them, take the default path.
void CMDIChildWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    HWND hClient = ::GetParent(m_hWnd);
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing.
    switch (nID & 0xFFF0)
    {
    case SC_MAXIMIZE:
        ::SendMessage(hClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return;
    case SC_RESTORE:
        ::SendMessage(hClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return;
    case SC_MINIMIZE:
        // The client has no message for minimising, so the child does it itself and then asks for
        // the refresh that the other cases get from the client.
        ShowWindow(SW_MINIMIZE);
        ::SendMessage(hClient, WM_MDIREFRESHMENU, 0, 0);
        return;
    case SC_NEXTWINDOW:
        ::SendMessage(hClient, WM_MDINEXT, 0, 0);
        return;
    case SC_PREVWINDOW:
        ::SendMessage(hClient, WM_MDINEXT, 0, 1);
        return;
    default:
        CFrameWnd::OnSysCommand(nID, lParam);
    }
}

// Closing can be refused by CanCloseFrame, and the child then stays as it is. MDIDestroy comes
// last because the child does not outlive it.
void CMDIChildWnd::OnClose()
{
    if (!CanCloseFrame()) return;
    MDIDestroy();
}

void CMDIChildWnd::OnDestroy()
{
    // Comes before the base class, while the window still has its handle, parent, id and maximised
    // state, which the client reads to renumber the children and choose the next active one.
    AfxMDIClientChildGone(::GetParent(m_hWnd), m_hWnd);
    CFrameWnd::OnDestroy();
}
