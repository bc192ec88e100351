// CFrameWnd's side of documents and views: loading a frame from a resource
// id, making its view from the creation context, the first update of its
// views, its title, and closing it only when its documents agree.
#include "platform/base/WinApp.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/WindowPos.h"
#include "resources/framework/AfxRes.h"

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    CString strFull;
    strFull.LoadString(nIDResource);
    const int nEnd = strFull.Find('\n');
    m_strTitle = nEnd < 0 ? strFull : strFull.Left(nEnd);

    LPCTSTR lpszName = MAKEINTRESOURCE(nIDResource);
    HMENU hMenu = nullptr;
    if (HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_MENU))
        hMenu = ::LoadMenu(hInst, lpszName);
    const int x = CW_USEDEFAULT;
    if (!CreateEx(0, nullptr, m_strTitle, dwDefaultStyle, x, x, x, x,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext))
    {
        if (hMenu) ::DestroyMenu(hMenu);
        return FALSE;
    }
    LoadAccelTable(lpszName);
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    auto* pView = DYNAMIC_DOWNCAST(CWnd, pContext->m_pNewViewClass->CreateObject());
    if (!pView) return nullptr;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rcClient, this, nID, pContext))
        return nullptr; // a view whose window failed was deleted with it
    return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (!GetActiveView())
    {
        pView = DYNAMIC_DOWNCAST(CView, GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        if (pView) SetActiveView(pView, FALSE);
    }
    if (bMakeVisible)
    {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView) pView->OnActivateView(TRUE, pView, pView);
        ActivateFrame();
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) nCmdShow = IsWindowVisible() ? SW_SHOWNA : SW_SHOW;
    ShowWindow(nCmdShow);
    if (IsWindowVisible()) ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_hWnd) return;
    CDocument* pDoc = GetActiveDocument();
    CString strText = m_strTitle;
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && pDoc)
        strText = pDoc->GetTitle() + (m_strTitle.IsEmpty() ? CString() : " - " + m_strTitle);
    CString strOld;
    GetWindowText(strOld);
    if (strOld != strText) SetWindowText(strText);
}

void CFrameWnd::OnClose()
{
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && !pDoc->CanCloseFrame(this)) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this)
    {
        // The main window takes every document with it.
        if (!pApp->SaveAllModified()) return;
        const HWND hWnd = m_hWnd;
        pApp->CloseAllDocuments(FALSE);
        if (!::IsWindow(hWnd)) return; // closing the documents closed (and deleted) the frame
    }
    else if (pDoc)
    {
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    SetActiveWindow();
    CWinApp* pApp = AfxGetApp();
    const UINT nFiles = ::DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i)
    {
        CString strFile;
        const UINT nLength = ::DragQueryFile(hDropInfo, i, nullptr, 0);
        ::DragQueryFile(hDropInfo, i, strFile.GetBuffer(static_cast<int>(nLength) + 1),
                        nLength + 1);
        strFile.ReleaseBuffer(static_cast<int>(nLength));
        if (pApp) pApp->OpenDocumentFile(strFile);
    }
    ::DragFinish(hDropInfo);
}
