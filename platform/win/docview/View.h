// CView: a window that shows a document inside a frame. Commands it does
// not handle itself go on to its document. It paints through OnDraw after
// OnPrepareDC has set up the context, gets WM_INITIALUPDATE once its
// document is ready (OnInitialUpdate, which by default is an OnUpdate that
// repaints), and becomes its frame's active view when clicked. Views are
// made in the class "AfxFrameOrView42".
#pragma once

#include "platform/win/framework/Wnd.h"

class CDocument;
class CDC;
class CFrameWnd;
class CPrintInfo;
class CPrintDialog;
class CPreviewView;
struct CPrintPreviewState;

// The style a frame gives the views it makes.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves the document's list of views.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Draws the document; the base draws nothing.
    virtual void OnDraw(CDC* pDC);
    // Sets up the context before OnDraw (mapping mode, origin); the base
    // leaves it as it is.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // Once the document is filled: OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews); the base repaints the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The frame's active view changes; the view that becomes active takes
    // the focus when its frame is active.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Printing (ViewPrint.cpp). OnFilePrint runs the print loop: it asks
    // OnPreparePrinting (the base: DoPreparePrinting), starts the job,
    // calls OnBeginPrinting, then per page OnPrepareDC, StartPage,
    // OnPrepareDC again, OnPrint and EndPage, and OnEndPrinting at the end.
    // Views list it in their maps for ID_FILE_PRINT and
    // ID_FILE_PRINT_DIRECT (the latter prints on the application's printer
    // without the print dialog).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The print dialog (or for a preview or a direct print the
    // application's printer) and the printer context in pInfo->m_pPD;
    // FALSE when cancelled or when there is no printer.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The job's print dialog, made when pInfo has none yet: a view fills
    // in the printer and the paper it starts with before DoPreparePrinting
    // shows it.
    static CPrintDialog* PrintDialogOf(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Draws one page; the base calls OnDraw.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    afx_msg void OnFilePrint();

    // Print preview (PreviewView.cpp): the frame shows a preview view of
    // class pPreviewViewClass (a CPreviewView) standing in for pPrintView,
    // with the tool bar dialog nIDResource; FALSE when it cannot start (the
    // caller keeps pState then, else the preview frees it at its end).
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, const CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);
    // The preview ends: the base ends the printing (OnEndPrinting) and
    // puts the frame back as it was.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    // ID_FILE_PRINT_PREVIEW: DoPrintPreview with the framework's tool bar
    // and CPreviewView; the prompt AFX_IDP_COMMAND_FAILURE when it fails.
    afx_msg void OnFilePrintPreview();

protected:
    // Views are allocated with new and owned by their window.
    void PostNcDestroy() override;

    // Joins the document named by the creation context.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Stops being its frame's active view.
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    // A click makes the view its frame's active view.
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    CDocument* m_pDocument = nullptr;
    UINT m_nCommandID = 0; // the last command the view's route carried out
    friend class CDocument;

    DECLARE_MESSAGE_MAP()
};
