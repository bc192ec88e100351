// CView: command routing to the document, joining the document and the
// frame, painting through OnDraw and the first update.
#include "platform/win/docview/View.h"

#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/FrameworkMessages.h"

// Ties a view's window to its document and its frame. OnCreate joins the document, the first
// update and later changes lead through OnUpdate to a repaint, and OnPaint runs OnPrepareDC and
// then OnDraw. At the end OnDestroy takes the view from its frame, PostNcDestroy deletes the
// object, and the destructor leaves the document.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// A call with pHandlerInfo only looks for a handler, so it does not change m_nCommandID.
// OnFilePrint reads that id to recognise direct printing.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The command being carried out, for handlers shared by several ids.
    if (nCode == CN_COMMAND && !pHandlerInfo) m_nCommandID = nID;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void AfxInstallPrintHost();

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    AfxInstallPrintHost(); // links the application's printer in with the first view
    // A class set by a derived view, as CTreeView does, is kept.
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName();
    return TRUE;
}

void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnDraw(CDC*) {}

// With the maximum at 0xffff, page 1 continues and page 2 clears the flag, which ends the loop in
// OnFilePrint before StartPage. An override that wants more pages sets the flag after calling
// this.
void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // A job whose length nobody set prints its first page only, unless
    // the view keeps it going.
    if (pInfo && pDC && pDC->IsPrinting())
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xffff || pInfo->m_nCurPage == 1;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // Only the view that becomes active goes on to take the focus.
    if (!bActivate || pActivateView != this) return;
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pTop = GetTopLevelParent();
    // Taking the focus in an inactive window would activate it.
    if (pFrame && pTop && ::GetActiveWindow() == pTop->m_hWnd) SetFocus();
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The cast is unchecked: the creation parameter must be a CCreateContext or null.
    const auto* pContext = static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Otherwise the frame would keep a pointer to an object that PostNcDestroy deletes.
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    // Validates the window even when OnDraw draws nothing, so WM_PAINT does not keep coming.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A refused activation leaves the frame's active view alone.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this);
    return nResult;
}
