// Print preview. CView::DoPrintPreview puts the frame into preview mode
// (CFrameWnd::OnSetPreviewMode: menu, bars but the status bar, and the
// main pane put aside)
// and shows a CPreviewView in the main pane's place under a tool bar made
// from a dialog template. The preview view draws each page as printing
// does (the print view's OnPrepareDC and OnPrint) into a context with the
// printer's metrics that answers IsPrinting TRUE, and paints the page
// scaled: one or two pages at once, three zoom steps, paging, printing
// and closing through the tool bar's commands. At its end the print view
// gets OnEndPrintPreview and the frame is put back.
#pragma once

#include "platform/base/List.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/docview/ScrollView.h"
#include "platform/win/gdi/DC.h"

#include <memory>

class CDialogBar;
class CFrameWnd;

// What the frame put aside for the preview, to put it back after.
struct CPrintPreviewState
{
    HMENU hMenu = nullptr; // the frame's menu
    CView* pViewActiveOld = nullptr;
    HWND hWndMainPane = nullptr; // the pane the preview stands in for
    CPtrList hiddenBars;         // the bars that were visible
    BOOL (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
};

class CPreviewView : public CScrollView
{
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    enum ZoomState
    {
        ZOOM_OUT = 0,    // the whole page (or both pages) in the window
        ZOOM_MIDDLE = 1, // between
        ZOOM_IN = 2      // the paper's real size
    };

    // Prepares printing of the view in preview form; FALSE when it cannot
    // (no printer metrics or the view refused).
    BOOL SetPrintView(CView* pPrintView);
    CView* GetPrintView() const { return m_pPrintView; }
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageCount() const { return m_nPages; }
    int GetZoomState() const { return m_nZoomState; }
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo.get(); }
    // The device rectangle page i of the shown ones (0 or 1) takes.
    CRect GetPageRect(UINT nIndex) const;
    // Shows the page (clamped into the document's pages).
    void SetCurrentPage(UINT nPage);
    // The page the status bar names: "Page n" or "Pages n-m".
    CString GetPageDescription() const;

    CPrintPreviewState* m_pPreviewState = nullptr; // owned from DoPrintPreview on
    CDialogBar* m_pToolBar = nullptr;              // owned

protected:
    void OnDraw(CDC* pDC) override;

    afx_msg void OnPreviewClose();
    afx_msg void OnNumPageChange();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnPreviewPrint();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    // The preview's scale: device pixels of the window per printer pixel.
    double Scale() const;
    void UpdateLayout();
    void ShowPageText();
    // Draws page nPage into the recorder; FALSE when the view stopped.
    BOOL RecordPage(UINT nPage);

    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    CDC m_dcPrint;   // the printer's context (metrics only)
    CDC m_dcPreview; // the page recorder, IsPrinting TRUE
    UINT m_nPages = 1;
    UINT m_nCurrentPage = 1;
    int m_nZoomState = ZOOM_OUT;
    CSize m_sizePaper;   // the sheet in printer pixels
    CSize m_sizeScreen;  // the window's pixels per inch
    CSize m_sizePrinter; // the printer's pixels per inch
};
