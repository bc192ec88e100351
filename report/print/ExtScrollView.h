// CExtScrollView: the paper view. It shows a report page as paper lying on
// a grey desk at the zoom the user picks, from the page metrics of the
// default printer made with the report's paper settings (standard letter
// metrics when there is no printer), keeps the scroll range in step with
// the zoom, offers page setup and print preview, and gives subclasses one
// hook (DrawPage) that draws the page content the same way on screen, in
// the preview and on a printer. The designer's rulers read its metrics.
//
// Coordinates are MM_TWIPS logical units (y upward: points below the top
// edge are negative). The layout coordinates put the page at (border,
// -border); the window origin then puts logical (0, 0) at the printable
// area's top-left corner for DrawPage.
#pragma once

#include "platform/win/docview/ScrollView.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"

#include <algorithm>

class CReport;
class CCmdUI;

// The paper view's commands and the rulers' bar ids.
#define ID_VIEW_FITWIDTH 40000
#define ID_VIEW_FITHEIGHT 40001
#define ID_FILE_PAGESETUP 40002
#define ID_VIEW_ZOOM150 40003
#define ID_VIEW_ZOOM75 40004
#define ID_VIEW_ZOOM125 40005
#define ID_VIEW_ZOOM100 40006
#define ID_VIEW_HRULER 40047
#define ID_VIEW_VRULER 40048
#define ID_VIEW_ZOOMIN 40055
#define ID_VIEW_ZOOMOUT 40056

class CExtScrollView : public CScrollView
{
    DECLARE_DYNCREATE(CExtScrollView)
public:
    enum ZoomMode
    {
        ZoomFitHeight = 0,
        ZoomFitWidth = 1,
        ZoomPercent = 2
    };
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 250;
    static constexpr int kZoomStep = 25;

    CExtScrollView();
    ~CExtScrollView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // The print dialog (none for the preview), then the report's
    // orientation and paper on the job whatever printer was chosen, then
    // what a page of the job has no room for (JudgePageRoom).
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Shows the parent frame's rulers again, then ends the preview.
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

    // The base computes the page rectangles and does nothing with them.
    virtual void OnPageLayoutChanged();
    // Re-reads the printer metrics, recomputes the layout and scroll range
    // and repaints; returns 1.
    virtual int UpdatePageLayout();
    // The page-content hook; the rectangles are relative to the printable
    // area's top-left corner; pInfo is null on screen. The base draws nothing.
    virtual void DrawPage(CDC* pDC, const CRect& rcPage, const CRect& rcPrintable,
                          const CRect& rcContent, CPrintInfo* pInfo);
    // The logical height of what the paper shows; the base: the paper's
    // height as the printer metrics gave it.
    virtual int GetContentHeight();

    // 1 when the printer was read, 0 when the default metrics were taken
    // (no default printer, no printer context, or not a printer).
    int GetPrinterPageMetrics();
    void UpdateScrollSizes();
    // The map mode and the zoom mapping; with bSetOrigin the window origin.
    void PrepareZoomDC(CDC* pDC, BOOL bSetOrigin);
    // Client pixels to logical units at the current zoom and scroll.
    void ClientToLogical(const CPoint& ptIn, CPoint& ptOut);
    // A logical rectangle to client pixels without zoom, normalised.
    void LogicalToDevice(const CRect& rcIn, CRect& rcOut);
    void LogicalToClientRect(const CRect& rcIn, CRect& rcOut);
    void ClientToLogicalRect(const CRect& rcIn, CRect& rcOut);
    void ClientToLogicalSize(const CSize& sizeIn, CSize& sizeOut);
    // What the rulers show: the report margins in device units (positive
    // distances), the page rectangle in the unscrolled view, the page size
    // in device and in logical units.
    void GetRulerMetrics(CRect& rcMargins, CRect& rcPage, CSize& sizePage, CSize& sizeLogPage);
    void GetPageRects(CRect& rcContent, CRect& rcPage, CRect& rcPrintable);
    // Where a report's page starts, relative to the printable area's
    // top-left corner: in by the report's left and top margins. Printing
    // moves the origin there once (DrawPaper); a view that draws the page on
    // screen puts it there too, so the paper and the screen agree.
    CPoint GetContentOrigin() const
    {
        return CPoint(m_rcReportMargins.left, -m_rcReportMargins.top);
    }
    // The width the report's bands get between the margins: the printable
    // width less the left and right margins, as the page routine gives them
    // on paper.
    int GetContentWidth() const
    {
        return std::max(0, m_sizePrintable.cx - m_rcReportMargins.left - m_rcReportMargins.right);
    }
    // A printer context for the default printer with the report's paper
    // settings; null without a default printer. The caller deletes it.
    CDC* CreatePrinterDC();
    // Writes the report's orientation and paper into a DEVMODE block, the
    // printer's other settings left as they are; FALSE without a report or
    // a block.
    BOOL ApplyReportPaper(HGLOBAL hDevMode) const;
    // Paints the desk and paper (on screen, double-buffered over the clip
    // box) and hands the page to DrawPage; nContentHeight sizes the paper.
    void DrawPaper(CDC* pDC, CPrintInfo* pInfo, int nContentHeight);

    void SetReport(CReport* pReport) { m_pReport = pReport; }
    CReport* GetReport() const { return m_pReport; }
    int GetZoom() const { return m_nZoom; }
    int GetZoomMode() const { return m_nZoomMode; }
    CSize GetPageSize() const { return m_sizePage; }
    CSize GetPrintableSize() const { return m_sizePrintable; }
    CPoint GetPrintableOffset() const { return m_ptPrintableOffset; }
    CRect GetSurfaceRect() const { return m_rcSurface; }
    CPoint GetLastClickPoint() const { return m_ptLastClick; }
    const LOGFONT& GetCaptionFont() const { return m_lfCaption; }

protected:
    // What a page of the printer has no room for (CReport::CheckPageRoom),
    // said before any page is drawn unless m_bPageRoomTold. FALSE when no
    // page could be printed: the job or the preview does not start.
    BOOL JudgePageRoom(HDC hPrinter);
    // Before a preview changes the window: the preview's preparation, which
    // says what its pages have no room for; FALSE when nothing could be
    // previewed for that. The preview's own preparation then says it no
    // more (m_bPageRoomTold, which the command clears when it ends).
    BOOL PreviewMayStart();
    BOOL m_bPageRoomTold = FALSE;
    BOOL m_bPageRoomRefused = FALSE; // the last JudgePageRoom found no room

    void SetDefaultPageMetrics();
    void LayoutPage();
    // The parent frame's horizontal and vertical rulers, shown or hidden
    // (those that exist and are windows).
    void ShowRulers(BOOL bShow);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnFitWidth();
    afx_msg void OnFitHeight();
    afx_msg void OnZoomPreset(UINT nID);
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateFitWidth(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFitHeight(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomPreset(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnPageSetup();
    afx_msg void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()

    // After a zoom command: scroll range and a full repaint.
    void ZoomChanged();

    CSize m_sizePage{0, 0};      // paper width; page height as last set
    int m_nPaperHeight = 0;      // the paper's height as the metrics gave it
    CSize m_sizePrintable{0, 0}; // printable width and height
    CSize m_sizePrintablePixels{0, 0};
    CPoint m_ptPrintableOffset{0, 0}; // y <= 0
    CPoint m_ptPrintableOffsetPixels{0, 0};
    CRect m_rcClient{0, 0, 0, 0}; // logical, map mode only
    CRect m_rcClientPixels{0, 0, 0, 0};
    CSize m_sizeCentimetre{0, 0};
    CRect m_rcPage{0, 0, 0, 0};
    CRect m_rcPrintable{0, 0, 0, 0};
    CRect m_rcSurface{0, 0, 0, 0}; // left, top, width, -height
    CSize m_sizePlainMargins{0, 0};
    CSize m_sizeBorder{0, 0};
    CPoint m_ptWindowOrigin{0, 0};
    CRect m_rcReportMargins{0, 0, 0, 0}; // left, top, right, bottom
    CRect m_rcSurfaceRequest{0, 0, 0, 0};
    int m_bHorzBorder = 0;
    int m_bVertBorder = 0;
    CPen m_penShadow;
    CPen m_penDotted;
    // The off-screen bitmap DrawPaper paints through, kept between paints:
    // a new one each paint mapped fresh memory every time.
    CBitmap m_bmpPaper;
    int m_nZoom = 100;
    int m_nZoomMode = ZoomPercent;
    int m_nViewMapMode = MM_TWIPS;
    CPoint m_ptLastClick{0, 0};
    LOGFONT m_lfCaption{};
    CReport* m_pReport = nullptr; // not owned
};
