// CDocument: its list of views.
#include "platform/win/docview/Document.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView)
{
    if (!pView || m_viewList.Find(pView)) return;
    if (pView->m_pDocument && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    if (POSITION pos = m_viewList.Find(pView))
    {
        m_viewList.RemoveAt(pos);
        pView->m_pDocument = nullptr;
    }
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    // The frames showing the document show the new title at idle time.
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame())
            pFrame->m_nIdleFlags |= CFrameWnd::idleTitle;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Another frame still showing the document keeps it open.
    for (POSITION pos = GetFirstViewPosition(); pos;)
    {
        CView* pView = GetNextView(pos);
        if (CFrameWnd* pFrame = pView->GetParentFrame(); pFrame && pFrame != pFrameArg) return TRUE;
    }
    return SaveModified();
}
