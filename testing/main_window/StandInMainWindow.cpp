/*
 * Opens a frame as the application's main window, with one view on a document serving as both
 * active and back view, and takes it down again.
 */
#include "testing/main_window/StandInMainWindow.h"

#include "platform/win/docview/CreateContext.h"

IMPLEMENT_DYNCREATE(CStandInDoc, CDocument)
IMPLEMENT_DYNCREATE(CStandInBackView, CView)

CView* OpenStandInMainWindow(CWinApp& app, CMultiViewFrame& frame, const CRect& rc,
                             const CRuntimeClass* pViewClass, CDocument* pDoc)
{
    if (!frame.Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc)) return nullptr;
    app.m_pMainWnd = &frame;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass ? pViewClass : RUNTIME_CLASS(CStandInBackView);
    context.m_pCurrentDoc = pDoc ? pDoc : new CStandInDoc;
    auto* pBack = static_cast<CView*>(frame.CreateView(&context, kShownViewId));
    frame.SetActiveView(pBack);
    frame.SetBackView(pBack);
    return pBack;
}

void CloseStandInMainWindow(CWinApp& app, CMultiViewFrame* pFrame)
{
    // Cleared first, whatever pFrame is, so that the application no longer points at the frame
    // while its window is being destroyed.
    app.m_pMainWnd = nullptr;
    if (pFrame && ::IsWindow(pFrame->m_hWnd)) pFrame->DestroyWindow();
}
