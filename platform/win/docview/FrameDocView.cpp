// CFrameWnd's side of documents and views: the view made from the creation
// context, and dropped files opened as documents.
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

// Gives a frame its first view and opens files dropped on it. A context without a view class still
// counts as success and leaves the frame without a view; otherwise a null from CreateView makes
// the call fail.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    // An object that is not a CWnd gives null here; pContext and its class must be set, as
    // OnCreateClient checks.
    auto* pView = DYNAMIC_DOWNCAST(CWnd, pContext->m_pNewViewClass->CreateObject());
    if (!pView) return nullptr;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rcClient, this, nID, pContext))
        return nullptr; // a view whose window failed was deleted with it
    return pView;
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    SetActiveWindow();
    CWinApp* pApp = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of files.
    const UINT nFiles = ::DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i)
    {
        CString strFile;
        // The length leaves out the terminator: "/tmp/a.txt" gives 10 and needs a buffer of 11.
        const UINT nLength = ::DragQueryFile(hDropInfo, i, nullptr, 0);
        ::DragQueryFile(hDropInfo, i, strFile.GetBuffer(static_cast<int>(nLength) + 1),
                        nLength + 1);
        strFile.ReleaseBuffer(static_cast<int>(nLength));
        if (pApp) pApp->OpenDocumentFile(strFile);
    }
    ::DragFinish(hDropInfo);
}
