#include "report/print/PreviewViewEx.h"

#include "report/print/RptPrintView.h"
#include "resources/framework/AfxRes.h"

IMPLEMENT_DYNCREATE(CPreviewViewEx, CPreviewView)

BEGIN_MESSAGE_MAP(CPreviewViewEx, CPreviewView)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_SAVEAS, OnPreviewSaveAs)
END_MESSAGE_MAP()

void CPreviewViewEx::OnPreviewSaveAs()
{
    CView* pPrintView = m_pPrintView;
    if (!pPrintView) return;
    pPrintView->SendMessage(WM_COMMAND, ID_PRINT_IMAGE, 0);
    // The export runs its own print loop; the preview keeps standing in
    // for the same view.
    m_pPrintView = pPrintView;
}
