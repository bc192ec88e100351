// The paper view: page metrics, layout, zoom, drawing of the desk and the
// paper, page setup and print preview.
#include "report/print/ExtScrollView.h"

#include "common/LanguageTable.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/print/Printers.h"
#include "report/model/Report.h"
#include "resources/framework/AfxRes.h"
#include "ui/graphics/MemoryDC.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CExtScrollView, CScrollView)

BEGIN_MESSAGE_MAP(CExtScrollView, CScrollView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_VIEW_FITWIDTH, OnFitWidth)
ON_COMMAND(ID_VIEW_FITHEIGHT, OnFitHeight)
ON_COMMAND(ID_FILE_PAGESETUP, OnPageSetup)
ON_COMMAND_RANGE(ID_VIEW_ZOOM150, ID_VIEW_ZOOM100, OnZoomPreset)
ON_COMMAND(ID_VIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(ID_VIEW_ZOOMOUT, OnZoomOut)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_VIEW_FITWIDTH, OnUpdateFitWidth)
ON_UPDATE_COMMAND_UI(ID_VIEW_FITHEIGHT, OnUpdateFitHeight)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ZOOM150, ID_VIEW_ZOOM100, OnUpdateZoomPreset)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace
{

// The zoom of each preset command, in command order (40003 to 40006).
constexpr int kPresetZoom[] = {150, 75, 125, 100};

// The id is not checked here: it must lie between ID_VIEW_ZOOM150 and ID_VIEW_ZOOM100, which the
// message map's ranges ensure. Command 40005, for example, has index 2 and gives 125. A further
// preset needs the next consecutive id and its entry at the same place in the table.
int PresetZoom(UINT nID)
{
    return kPresetZoom[nID - ID_VIEW_ZOOM150];
}

// Twips and the page-setup dialog's thousandths of an inch.
int TwipsToThousandths(int n)
{
    // MulDiv rounds to the nearest whole number, so 1440 twips become exactly 1000, but a trip
    // through both functions can lose a twip.
    return MulDiv(n, 1000, 1440);
}
int ThousandthsToTwips(int n)
{
    return MulDiv(n, 1440, 1000);
}

// A copy of a global block, zero-initialised beyond the source; null for
// no block.
HGLOBAL CopyBlock(HGLOBAL hSource)
{
    if (!hSource) return nullptr;
    const size_t n = GlobalSize(hSource);
    // The caller owns the copy and has to free it or hand it on. If a lock fails, the block is
    // returned zero-filled.
    HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    if (!hCopy) return nullptr;
    void* pTo = GlobalLock(hCopy);
    const void* pFrom = GlobalLock(hSource);
    if (pTo && pFrom) std::memcpy(pTo, pFrom, n);
    GlobalUnlock(hSource);
    GlobalUnlock(hCopy);
    return hCopy;
}

// The report's form name into a DEVMODE's 32-byte field, cut short and
// always terminated.
void PutFormName(DEVMODE& dm, const CString& strName)
{
    std::memset(dm.dmFormName, 0, CCHFORMNAME);
    std::strncpy(reinterpret_cast<char*>(dm.dmFormName), strName.GetString(), CCHFORMNAME - 1);
}

} // namespace

CExtScrollView::CExtScrollView()
{
    // The band captions are the designer's own texts: the interface's sans
    // of the current language, like its menus and dialogs. The report's
    // objects keep the fonts their templates name.
    m_lfCaption.lfHeight = 12;
    std::strncpy(m_lfCaption.lfFaceName, GetLangFontName().GetString(),
                 sizeof(m_lfCaption.lfFaceName) - 1);
}

CExtScrollView::~CExtScrollView()
{
    m_penShadow.DeleteObject();
    m_penDotted.DeleteObject();
}

BOOL CExtScrollView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CScrollView::PreCreateWindow(cs);
}

void CExtScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnPrepareDC(pDC, pInfo);
}

void CExtScrollView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
}

void CExtScrollView::OnDraw(CDC*) {}

// Fills the print dialog's data, lets DoPreparePrinting settle the printer and then judges the
// page. Preview and direct printing skip the filling. FALSE, which ends the job, comes from a
// failed or cancelled preparation, from a context that cannot be rebuilt, or from a page on which
// nothing would print.
BOOL CExtScrollView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The print dialog opens on the printer it would choose itself (the
    // application's, else the default one, else the PDF printer) with the
    // report's orientation and paper, so it shows what will be printed.
    if (!pInfo->m_bPreview && !pInfo->m_bDirect && !pInfo->m_pPD && m_pReport)
    {
        PRINTDLG& pd = PrintDialogOf(pInfo)->m_pd;
        CWinApp* pApp = AfxGetApp();
        PRINTDLG app{};
        if (pApp && pApp->GetPrinterDeviceDefaults(&app) && app.hDevNames && app.hDevMode)
        {
            // Copies, because GetPrinterDeviceDefaults hands out the application's own blocks,
            // while the dialog may replace or free the ones it is given.
            pd.hDevMode = CopyBlock(app.hDevMode);
            pd.hDevNames = CopyBlock(app.hDevNames);
        }
        else if (!GetPrinterHandles(nullptr, &pd.hDevMode, &pd.hDevNames))
            GetPrinterHandles(print::kPdfPrinterName, &pd.hDevMode, &pd.hDevNames);
        ApplyReportPaper(pd.hDevMode);
    }
    if (!DoPreparePrinting(pInfo)) return FALSE;
    // The print dialog chooses the printer, the pages and the copies, not
    // the paper; a printer other than the application's comes with its own
    // paper. The job takes the report's orientation and paper, as the page
    // metrics and the preview have them.
    CPrintDialog* pPD = pInfo->m_pPD;
    // A device context takes its paper from the DEVMODE at creation, so changing the block alone
    // would have no effect on the existing one: it is created again. Without a report
    // ApplyReportPaper returns FALSE and the dialog's context is used as it is.
    if (pPD && ApplyReportPaper(pPD->m_pd.hDevMode) && !pPD->CreatePrinterDC()) return FALSE;
    return JudgePageRoom(pPD ? pPD->m_pd.hDC : nullptr);
}

// Asks the report whether its page fits the printer. Any verdict but Fits is told to the user,
// unless m_bPageRoomTold says that this has happened already, yet only NothingPrints refuses the
// job. Without a report or a printer there is nothing to judge and the job goes on.
BOOL CExtScrollView::JudgePageRoom(HDC hPrinter)
{
    if (!m_pReport || !hPrinter) return TRUE;
    CDC dc;
    dc.Attach(hPrinter);
    dc.m_bPrinting = TRUE;
    const CRptPageRoom room = m_pReport->CheckPageRoom(&dc);
    // The context still belongs to the print dialog; without the detach the local wrapper would
    // delete it on return.
    dc.Detach();
    if (room.verdict == CRptPageRoom::Verdict::Fits) return TRUE;
    if (!m_bPageRoomTold) AfxMessageBox(room.strText, MB_OK | MB_ICONEXCLAMATION);
    m_bPageRoomRefused = room.verdict == CRptPageRoom::Verdict::NothingPrints;
    return !m_bPageRoomRefused;
}

BOOL CExtScrollView::PreviewMayStart()
{
    // The paper view's part of the preview's preparation: its printer,
    // without a dialog; what a subclass adds (a connection to open) runs
    // with the preview itself. A preparation that fails otherwise fails
    // again in the preview, which says so.
    CPrintInfo info;
    info.m_bPreview = TRUE;
    m_bPageRoomTold = FALSE;
    m_bPageRoomRefused = FALSE;
    // The qualified call bypasses an override in a subclass. Its result is dropped on purpose:
    // only m_bPageRoomRefused, set by JudgePageRoom, decides here.
    CExtScrollView::OnPreparePrinting(&info);
    // Stays set while the preview prepares itself through the same code, so that the user does not
    // get the same message twice. OnFilePrintPreview clears it on each of its ways out.
    m_bPageRoomTold = TRUE;
    return !m_bPageRoomRefused;
}

void CExtScrollView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CExtScrollView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // The content height 0 has no effect on a printing context, since DrawPaper reads it only when
    // it draws the desk and the paper.
    DrawPaper(pDC, pInfo, 0);
}

void CExtScrollView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnEndPrinting(pDC, pInfo);
}

void CExtScrollView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point,
                                       CPreviewView* pView)
{
    // Undoes the hiding done in OnFilePrintPreview before the preview began.
    ShowRulers(TRUE);
    CScrollView::OnEndPrintPreview(pDC, pInfo, point, pView);
}

void CExtScrollView::OnPageLayoutChanged()
{
    CRect rcContent, rcPage, rcPrintable;
    GetPageRects(rcContent, rcPage, rcPrintable);
}

// The order matters: GetPrinterPageMetrics sets m_sizePage back to the bare paper,
// UpdateScrollSizes then adds the desk's border and places the rectangles, and only after that can
// OnPageLayoutChanged read them. Call it whenever the report's paper or margins or the printer
// change.
int CExtScrollView::UpdatePageLayout()
{
    GetPrinterPageMetrics();
    UpdateScrollSizes();
    OnPageLayoutChanged();
    if (m_hWnd) InvalidateRect(nullptr, TRUE);
    return 1;
}

// DrawPaper calls this with y growing upwards and the logical origin at the printable area's top
// left corner, moved by GetContentOrigin when printing. The rectangles arrive as page, printable,
// content, an order different from that of GetPageRects.
void CExtScrollView::DrawPage(CDC*, const CRect&, const CRect&, const CRect&, CPrintInfo*) {}

int CExtScrollView::GetContentHeight()
{
    // The paper's own height as last read: the page height member grows by
    // the desk's border with every layout, and a zoom or resize must not
    // lengthen the paper.
    return m_nPaperHeight;
}

// ---------------------------------------------------------------------------
// Page metrics and layout

void CExtScrollView::SetDefaultPageMetrics()
{
    struct Row
    {
        int nMapMode;
        CSize page;
        CPoint offset;
        CSize printable;
    };
    // Letter paper with a sixth of an inch unprintable on each side.
    static const Row kRows[] = {
        {MM_TWIPS, {12244, 15844}, {168, -168}, {11904, 14880}},
        {MM_HIENGLISH, {8503, 11003}, {117, -117}, {8267, 10333}},
        {MM_LOMETRIC, {2160, 2795}, {30, -30}, {2100, 2625}},
    };
    // Each row gives the same sheet in the units of its mapping mode: 12244 twips are 12244 / 1440
    // = 8.503 inches, the 8503 thousandths of the second row and about the 2160 tenths of a
    // millimetre of the third. The vertical offset is negative because y grows upwards in these
    // modes. Under any other mode the members keep their values.
    for (const Row& row : kRows)
        if (row.nMapMode == m_nViewMapMode)
        {
            m_sizePage = row.page;
            m_nPaperHeight = row.page.cy;
            m_ptPrintableOffset = row.offset;
            m_sizePrintable = row.printable;
        }
}

// Writes the report's orientation and paper into the given block in place. FALSE means that the
// block was left untouched, for want of a report or of a complete DEVMODE; OnPreparePrinting
// relies on this to know whether the context must be rebuilt.
BOOL CExtScrollView::ApplyReportPaper(HGLOBAL hDevMode) const
{
    if (!m_pReport || !hDevMode || GlobalSize(hDevMode) < sizeof(DEVMODE)) return FALSE;
    auto* dm = static_cast<DEVMODE*>(GlobalLock(hDevMode));
    if (!dm) return FALSE;
    // A driver heeds a DEVMODE member only when its bit is set in dmFields.
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    dm->dmOrientation = m_pReport->m_nOrientation;
    dm->dmPaperSize = m_pReport->m_nPaperSize;
    dm->dmPaperLength = m_pReport->m_nPaperLength;
    dm->dmPaperWidth = m_pReport->m_nPaperWidth;
    GlobalUnlock(hDevMode);
    return TRUE;
}

// Makes a context for the application's current printer with the report's paper, or returns null
// when there is no application object, no default printer or no context. The caller owns the
// result and must both call DeleteDC and delete the object, as the releaser in
// GetPrinterPageMetrics does.
CDC* CExtScrollView::CreatePrinterDC()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return nullptr;
    CPrintDialog dlg(FALSE);
    if (!pApp->GetPrinterDeviceDefaults(&dlg.m_pd)) return nullptr;
    // The application's own default takes the report's paper.
    ApplyReportPaper(dlg.m_pd.hDevMode);
    HDC hDC = dlg.CreatePrinterDC();
    // The blocks stay the application's; the context becomes the caller's.
    dlg.m_pd.hDC = nullptr;
    dlg.m_pd.hDevMode = nullptr;
    dlg.m_pd.hDevNames = nullptr;
    if (!hDC) return nullptr;
    auto* pDC = new CDC;
    pDC->Attach(hDC);
    pDC->m_bPrinting = TRUE;
    return pDC;
}

// Returns 1 when the measures come from the printer and 0 when the built-in Letter ones were
// taken. The report's margins are refreshed in both cases. Logical measures are in the units of
// m_nViewMapMode.
int CExtScrollView::GetPrinterPageMetrics()
{
    // This rectangle holds four distances from the page's edges, not two corners, so its width and
    // height mean nothing.
    if (m_pReport)
        m_rcReportMargins = CRect(m_pReport->m_nLeftMargin, m_pReport->m_nTopMargin,
                                  m_pReport->m_nRightMargin, m_pReport->m_nBottomMargin);
    CDC* pDC = CreatePrinterDC();
    if (!pDC)
    {
        SetDefaultPageMetrics();
        return 0;
    }
    auto release = [](CDC* p)
    {
        p->DeleteDC();
        delete p;
    };
    std::unique_ptr<CDC, decltype(release)> dc(pDC, release);
    const int nPhysWidth = dc->GetDeviceCaps(PHYSICALWIDTH);
    const int nPhysHeight = dc->GetDeviceCaps(PHYSICALHEIGHT);
    const int nOffsetX = dc->GetDeviceCaps(PHYSICALOFFSETX);
    const int nOffsetY = dc->GetDeviceCaps(PHYSICALOFFSETY);
    const int nHorzRes = dc->GetDeviceCaps(HORZRES);
    const int nVertRes = dc->GetDeviceCaps(VERTRES);
    const int nTechnology = dc->GetDeviceCaps(TECHNOLOGY);
    if (nTechnology != DT_PLOTTER && nTechnology != DT_RASPRINTER)
    {
        SetDefaultPageMetrics();
        return 0;
    }
    // DPtoLP converts by the current mapping mode, so this has to come before the conversions. At
    // 600 dots per inch a page of 5100 by 6600 pixels becomes 12240 by 15840 twips.
    dc->SetMapMode(m_nViewMapMode);
    CSize sizePage(nPhysWidth, nPhysHeight);
    dc->DPtoLP(&sizePage);
    m_sizePage = CSize(std::abs(sizePage.cx), std::abs(sizePage.cy));
    // Kept apart from m_sizePage.cy, which UpdateScrollSizes lengthens.
    m_nPaperHeight = m_sizePage.cy;
    m_ptPrintableOffsetPixels = CPoint(nOffsetX, nOffsetY);
    CPoint ptOffset(nOffsetX, nOffsetY);
    dc->DPtoLP(&ptOffset);
    m_ptPrintableOffset = ptOffset;
    m_sizePrintablePixels = CSize(nHorzRes, nVertRes);
    CSize sizePrintable(nHorzRes, nVertRes);
    dc->DPtoLP(&sizePrintable);
    m_sizePrintable.cx = std::abs(sizePrintable.cx);
    // The height comes from GetContentHeight and not from VERTRES. The offset keeps its sign,
    // negative for y, so subtracting it adds: with a paper of 15840 twips and an offset of -240
    // the result is 16080.
    m_sizePrintable.cy = GetContentHeight() - m_ptPrintableOffset.y;
    return 1;
}

// Recomputes everything that depends on the window's size, the zoom and the page: the client area,
// the border, the rectangles of LayoutPage and the scroll range. It needs the window for its
// context and does nothing before there is one.
void CExtScrollView::UpdateScrollSizes()
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    dc.SetMapMode(m_nViewMapMode);
    GetClientRect(&m_rcClientPixels);
    m_rcClient = m_rcClientPixels;
    dc.DPtoLP(&m_rcClient);
    // 1000 hundredths of a millimetre are one centimetre, about 567 twips; half of it, 283, is the
    // desk's border on each side of the page.
    CSize cm(1000, 1000);
    dc.HIMETRICtoLP(&cm);
    m_sizeCentimetre = cm;
    m_sizeBorder = CSize(cm.cx / 2, cm.cy / 2);

    const int h = GetContentHeight() + 2 * m_sizeCentimetre.cy;
    // LayoutPage reads this request and the lengthened m_sizePage, so both are set before it runs.
    // A paper of 15840 twips gives h = 15840 + 2 * 567 = 16974.
    m_rcSurfaceRequest = CRect(m_rcClient.left, m_rcClient.top, m_sizePage.cx, h);
    m_sizePage.cy = h;
    m_bHorzBorder = m_bVertBorder = 1;
    LayoutPage();

    const int W = m_rcSurface.right;
    const int H = m_rcSurface.bottom; // -height, <= 0
    int cx = 0, cy = 0;
    switch (m_nZoomMode)
    {
    case ZoomPercent:
        cx = MulDiv(W, m_nZoom, 100);
        cy = MulDiv(H, m_nZoom, 100);
        break;
    case ZoomFitWidth:
        // Fitting the width takes the client's width and scales the height by the same ratio. The
        // zero checks here and below keep an empty surface from being a divisor. In the height
        // case H and the client's bottom are both negative, so the resulting width is positive.
        cx = m_rcClient.right;
        cy = W ? MulDiv(H, m_rcClient.right, W) : 0;
        break;
    default:
        cx = H ? MulDiv(W, m_rcClient.bottom, H) : 0;
        cy = m_rcClient.bottom;
        break;
    }
    // cy is negative because y grows upwards, while a scroll range must be positive. The extra
    // fifth lets the user scroll past the page's end: a surface 17541 high at 75 percent gives
    // 13156, and with the fifth 15787.
    const int nHeight = static_cast<int>(std::abs(cy) * 1.2);
    SetScrollSizes(m_nViewMapMode, CSize(cx, nHeight));
}

// Places the page and its printable area on the desk, in coordinates whose origin is the desk's
// top left corner and whose y is negative downwards. With a border of 283, a page 12240 wide and
// offsets of 240 and -240, the page starts at (283, -283), the printable area at (523, -523) and
// the desk is 12240 + 567 = 12807 wide.
void CExtScrollView::LayoutPage()
{
    const int mX = m_bHorzBorder ? m_sizeBorder.cx : m_sizePlainMargins.cx;
    const int mY = m_bVertBorder ? m_sizeBorder.cy : m_sizePlainMargins.cy;
    const int h = m_rcSurfaceRequest.bottom;
    m_rcSurface.left = m_rcSurfaceRequest.left;
    m_rcSurface.top = m_rcSurfaceRequest.top;
    m_rcSurface.right = m_bHorzBorder ? m_sizePage.cx + m_sizeCentimetre.cx : m_sizePage.cx;
    m_rcSurface.bottom = m_bVertBorder ? -(h + m_sizeCentimetre.cy) : -h;

    m_rcPage = CRect(mX, -mY, mX + m_sizePage.cx, -(m_sizePage.cy + mY));
    m_rcPrintable.left = mX + m_ptPrintableOffset.x;
    m_rcPrintable.top = m_ptPrintableOffset.y - mY;
    m_rcPrintable.right = m_rcPrintable.left + m_sizePrintable.cx;
    m_rcPrintable.bottom = m_rcPrintable.top - m_sizePrintable.cy;
    // With this window origin, logical (0, 0) falls on the printable area's top left corner, the
    // system that GetPageRects answers in.
    m_ptWindowOrigin = CPoint(-m_rcPrintable.left, -m_rcPrintable.top);
}

// Moves LayoutPage's rectangles from the desk's origin to the printable area's. A page at (283,
// -283) with the printable corner at (523, -523) becomes (-240, 240), and margins of 1440 put the
// content's corner at (1200, -1200). Since y grows upwards, the top margin is subtracted and the
// bottom one added.
void CExtScrollView::GetPageRects(CRect& rcContent, CRect& rcPage, CRect& rcPrintable)
{
    const CPoint org(m_rcPrintable.left, m_rcPrintable.top);
    rcPage = m_rcPage;
    rcPage.OffsetRect(-org.x, -org.y);
    rcPrintable = CRect(0, 0, m_sizePrintable.cx, -m_sizePrintable.cy);
    rcContent =
        CRect(rcPage.left + m_rcReportMargins.left, rcPage.top - m_rcReportMargins.top,
              rcPage.right - m_rcReportMargins.right, rcPage.bottom + m_rcReportMargins.bottom);
}

// ---------------------------------------------------------------------------
// Mappings

void CExtScrollView::PrepareZoomDC(CDC* pDC, BOOL bSetOrigin)
{
    // Start from the plain mapping mode: a fit mode with an empty surface or client area leaves it
    // in force, and the percentage case scales the extents it brings.
    pDC->SetMapMode(m_nViewMapMode);
    const int W = m_rcSurface.right;
    const int H = m_rcSurface.bottom;
    switch (m_nZoomMode)
    {
    case ZoomFitWidth:
        if (!W || !m_rcClientPixels.right) break;
        pDC->SetMapMode(MM_ISOTROPIC);
        // In MM_ISOTROPIC the window extent has to be set before the viewport extent, since the
        // system adjusts the viewport to keep the units square. The equal extents with a negative
        // y show the whole surface width in the client's width and keep y growing upwards.
        pDC->SetWindowExt(W, -W);
        pDC->SetViewportExt(m_rcClientPixels.right, m_rcClientPixels.right);
        break;
    case ZoomFitHeight:
        if (!H || !m_rcClientPixels.bottom) break;
        pDC->SetMapMode(MM_ISOTROPIC);
        pDC->SetWindowExt(std::abs(H), -std::abs(H));
        pDC->SetViewportExt(std::abs(m_rcClientPixels.bottom), std::abs(m_rcClientPixels.bottom));
        break;
    default:
    {
        // Read before the mode changes: the window extent stays the fixed mode's own and only the
        // viewport is scaled, so 150 percent makes each unit one and a half times as large.
        const CSize win = pDC->GetWindowExt();
        CSize vp = pDC->GetViewportExt();
        vp.cx = MulDiv(vp.cx, m_nZoom, 100);
        vp.cy = MulDiv(vp.cy, m_nZoom, 100);
        pDC->SetMapMode(MM_ISOTROPIC);
        pDC->SetWindowExt(win);
        pDC->SetViewportExt(vp);
        break;
    }
    }
    if (bSetOrigin) pDC->SetWindowOrg(m_ptWindowOrigin);
}

// OnPrepareDC comes first because it brings the scroll position along with the plain mapping mode;
// PrepareZoomDC then replaces the mode and the extents but leaves the viewport origin alone. The
// reverse order would lose the zoom. The result is relative to the printable area's corner.
void CExtScrollView::ClientToLogical(const CPoint& ptIn, CPoint& ptOut)
{
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    PrepareZoomDC(&dc, TRUE);
    ptOut = ptIn;
    dc.DPtoLP(&ptOut);
}

// Unlike the conversions around it, this one leaves the zoom out: it matches a context on which
// only OnPrepareDC has run, which is the state DrawPaper gets its clip box in.
void CExtScrollView::LogicalToDevice(const CRect& rcIn, CRect& rcOut)
{
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    rcOut = rcIn;
    dc.LPtoDP(&rcOut);
    rcOut.NormalizeRect();
}

void CExtScrollView::LogicalToClientRect(const CRect& rcIn, CRect& rcOut)
{
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    PrepareZoomDC(&dc, TRUE);
    rcOut = rcIn;
    // Converts the two corners as separate points and does not normalise them. With y growing
    // upwards, a logical rectangle needs its top greater than its bottom to come out upright in
    // pixels.
    dc.LPtoDP(reinterpret_cast<LPPOINT>(&rcOut), 2);
}

void CExtScrollView::ClientToLogicalRect(const CRect& rcIn, CRect& rcOut)
{
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    PrepareZoomDC(&dc, TRUE);
    rcOut = rcIn;
    dc.DPtoLP(reinterpret_cast<LPPOINT>(&rcOut), 2);
}

void CExtScrollView::ClientToLogicalSize(const CSize& sizeIn, CSize& sizeOut)
{
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    PrepareZoomDC(&dc, TRUE);
    sizeOut = sizeIn;
    dc.DPtoLP(&sizeOut);
}

void CExtScrollView::GetRulerMetrics(CRect& rcMargins, CRect& rcPage, CSize& sizePage,
                                     CSize& sizeLogPage)
{
    // Neither the scroll position nor the window origin is set, so logical 0 stays at pixel 0. The
    // margins can therefore be converted as if they were points, with the sign of y dropped
    // afterwards; any origin would be added to those distances.
    CClientDC dc(this);
    PrepareZoomDC(&dc, FALSE);
    POINT corners[2] = {{m_rcReportMargins.left, m_rcReportMargins.top},
                        {m_rcReportMargins.right, m_rcReportMargins.bottom}};
    dc.LPtoDP(corners, 2);
    rcMargins = CRect(std::abs(corners[0].x), std::abs(corners[0].y), std::abs(corners[1].x),
                      std::abs(corners[1].y));
    rcPage = m_rcPage;
    dc.LPtoDP(reinterpret_cast<LPPOINT>(&rcPage), 2);
    sizeLogPage = CSize(m_rcPage.Width(), std::abs(m_rcPage.Height()));
    sizePage = sizeLogPage;
    dc.LPtoDP(&sizePage);
}

// ---------------------------------------------------------------------------
// Drawing

void CExtScrollView::DrawPaper(CDC* pDC, CPrintInfo* pInfo, int nContentHeight)
{
    // The clip box is in the unzoomed mapping that pDC arrives with, so it is turned into pixels
    // before any zoom is applied.
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    CRect R;
    LogicalToDevice(rcClip, R);

    CDC dcMem;
    HBITMAP hOldBitmap = nullptr;
    CDC* pDraw = pDC;
    // On screen the drawing goes to a bitmap first and reaches the window in one copy, without
    // flicker. When printing, with an empty clip, or when the bitmap cannot be had, pDraw stays
    // pDC and the same code draws directly.
    if (!pDC->IsPrinting() && R.Width() > 0 && R.Height() > 0 && dcMem.CreateCompatibleDC(pDC) &&
        (hOldBitmap = SelectKeptBitmap(dcMem, pDC, m_bmpPaper, R.Width(), R.Height())) != nullptr)
    {
        OnPrepareDC(&dcMem, nullptr);
        // Shifts the drawing so that the clip's corner lands on the bitmap's first pixel: with R
        // starting at (100, 50), client pixel (100, 50) is drawn at (0, 0).
        dcMem.OffsetViewportOrg(-R.left, -R.top);
        // Remainders with the dividend's sign, as the pattern origin wants.
        dcMem.SetBrushOrg(R.left % 8, R.top % 8);
        dcMem.IntersectClipRect(&rcClip);
        pDraw = &dcMem;
    }

    if (!pDraw->IsPrinting())
    {
        // The desk is filled before the zoom is set, because rcClip is in unzoomed units.
        pDraw->FillRect(&rcClip,
                        CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH))));
        // The zoom mapping on the current map mode, origin left alone.
        const int W = m_rcSurface.right;
        const int H = m_rcSurface.bottom;
        if (m_nZoomMode == ZoomFitWidth && W && m_rcClientPixels.right)
        {
            pDraw->SetMapMode(MM_ISOTROPIC);
            pDraw->SetWindowExt(W, -W);
            pDraw->SetViewportExt(m_rcClientPixels.right, m_rcClientPixels.right);
        }
        else if (m_nZoomMode == ZoomFitHeight && H && m_rcClientPixels.bottom)
        {
            pDraw->SetMapMode(MM_ISOTROPIC);
            pDraw->SetWindowExt(std::abs(H), -std::abs(H));
            pDraw->SetViewportExt(std::abs(m_rcClientPixels.bottom),
                                  std::abs(m_rcClientPixels.bottom));
        }
        else if (m_nZoomMode == ZoomPercent)
        {
            const CSize win = pDraw->GetWindowExt();
            CSize vp = pDraw->GetViewportExt();
            vp.cx = MulDiv(vp.cx, m_nZoom, 100);
            vp.cy = MulDiv(vp.cy, m_nZoom, 100);
            pDraw->SetMapMode(MM_ISOTROPIC);
            pDraw->SetWindowExt(win);
            pDraw->SetViewportExt(vp);
        }
        // The printable area ends where the content does, as the printer's
        // metrics have it; the fixed defaults used without a printer would
        // otherwise leave a short template with an inverted, empty paper.
        const int nPrintableBottom = m_rcPrintable.top - (nContentHeight - m_ptPrintableOffset.y);
        // The terms are chosen so that the dotted frame below is exactly nContentHeight high: its
        // bottom works out as m_rcPrintable.top - nContentHeight. With a page from -283 to -17257,
        // a printable top of -523, an offset of -240 and a content of 15840, nPrintableBottom is
        // -16603, the paper ends at -17017 and the dots at -16363.
        CRect rcPaper(m_rcPage.left, m_rcPage.top, m_rcPage.right,
                      m_rcPage.top - nContentHeight + (m_rcPage.bottom - nPrintableBottom) +
                          (m_rcPrintable.top - m_rcPage.top));
        pDraw->FillRect(&rcPaper,
                        CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
        CPen* pOldPen = pDraw->SelectObject(&m_penShadow);
        // One unit outside the paper on every side; as y grows upwards, that is + 1 at the top and
        // - 1 at the bottom. The fifth point closes the line.
        const POINT shadow[] = {{rcPaper.left - 1, rcPaper.top + 1},
                                {rcPaper.right + 1, rcPaper.top + 1},
                                {rcPaper.right + 1, rcPaper.bottom - 1},
                                {rcPaper.left - 1, rcPaper.bottom - 1},
                                {rcPaper.left - 1, rcPaper.top + 1}};
        pDraw->Polyline(shadow, 5);
        pDraw->SelectObject(&m_penDotted);
        const CRect rcDots(rcPaper.left + (m_rcPrintable.left - m_rcPage.left),
                           rcPaper.top + (m_rcPrintable.top - m_rcPage.top),
                           rcPaper.right - (m_rcPage.right - m_rcPrintable.right),
                           rcPaper.bottom - (m_rcPage.bottom - nPrintableBottom));
        const POINT dots[] = {{rcDots.left, rcDots.top},
                              {rcDots.right, rcDots.top},
                              {rcDots.right, rcDots.bottom},
                              {rcDots.left, rcDots.bottom},
                              {rcDots.left, rcDots.top}};
        pDraw->Polyline(dots, 5);
        pDraw->SelectObject(pOldPen);
        // Only now does the origin move to the printable corner: the paper and its frames above
        // are in the desk's coordinates, DrawPage works in those of GetPageRects.
        pDraw->SetWindowOrg(m_ptWindowOrigin);
    }

    CRect rcContent, rcPage, rcPrintable;
    GetPageRects(rcContent, rcPage, rcPrintable);
    if (pDraw->IsPrinting())
    {
        // On paper the report's margins move the content, here and only
        // here; on screen the content rectangle alone shows them.
        const CPoint org = pDraw->GetWindowOrg();
        const CPoint content = GetContentOrigin();
        // Lowering the window origin by the content's origin moves everything drawn by that much.
        // The old origin is put back afterwards, as the context is the caller's.
        pDraw->SetWindowOrg(org.x - content.x, org.y - content.y);
        DrawPage(pDraw, rcPage, rcPrintable, rcContent, pInfo);
        pDraw->SetWindowOrg(org);
    }
    else
    {
        DrawPage(pDraw, rcPage, rcPrintable, rcContent, pInfo);
    }

    if (pDraw == &dcMem)
    {
        // Both contexts go back to plain pixels, since R is in client pixels and the bitmap starts
        // at (0, 0); with the zoom or the shifted origins still set, the copy would be scaled or
        // misplaced. After a buffered draw pDC keeps this mapping, so a caller that draws more has
        // to set its own.
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowOrg(0, 0);
        pDC->SetMapMode(MM_TEXT);
        dcMem.SetViewportOrg(0, 0);
        dcMem.SetWindowOrg(0, 0);
        dcMem.SetMapMode(MM_TEXT);
        pDC->BitBlt(R.left, R.top, R.Width(), R.Height(), &dcMem, 0, 0, SRCCOPY);
        ::SelectObject(dcMem.GetSafeHdc(), hOldBitmap);
    }
}

// ---------------------------------------------------------------------------
// Messages

int CExtScrollView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1) return -1;
    m_penShadow.CreatePen(PS_SOLID, 3, RGB(64, 64, 64));
    m_penDotted.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    // Gives the page its measures before the first WM_SIZE, whose UpdateScrollSizes builds the
    // layout from them.
    GetPrinterPageMetrics();
    return 0;
}

void CExtScrollView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // A window shrunk to nothing keeps the last layout.
    if (m_hWnd && (cx > 0 || cy > 0)) UpdateScrollSizes();
}

void CExtScrollView::OnDestroy()
{
    m_penShadow.DeleteObject();
    m_penDotted.DeleteObject();
    CScrollView::OnDestroy();
}

void CExtScrollView::OnLButtonDown(UINT, CPoint point)
{
    // Stored relative to the printable area's corner, so the point stays on the same spot of the
    // page after scrolling or zooming.
    ClientToLogical(point, m_ptLastClick);
    InvalidateRect(nullptr, TRUE);
    Default();
}

BOOL CExtScrollView::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased: DrawPaper covers the whole clip area itself, and a separate
    // erase would flicker.
    return TRUE;
}

// Callers set m_nZoomMode, and m_nZoom where it applies, first. The page measures do not depend on
// the zoom, so the printer is not asked again.
void CExtScrollView::ZoomChanged()
{
    UpdateScrollSizes();
    InvalidateRect(nullptr, TRUE);
}

void CExtScrollView::OnFitWidth()
{
    m_nZoomMode = ZoomFitWidth;
    ZoomChanged();
}

void CExtScrollView::OnFitHeight()
{
    m_nZoomMode = ZoomFitHeight;
    ZoomChanged();
}

void CExtScrollView::OnZoomPreset(UINT nID)
{
    m_nZoom = PresetZoom(nID);
    m_nZoomMode = ZoomPercent;
    ZoomChanged();
}

void CExtScrollView::OnZoomIn()
{
    // m_nZoom survives the fit modes, so the step starts from the last percentage and not from the
    // scale seen on screen: after 100 percent and then fit width, this gives 100 + kZoomStep.
    m_nZoom = std::min(m_nZoom + kZoomStep, kMaxZoom);
    m_nZoomMode = ZoomPercent;
    ZoomChanged();
}

void CExtScrollView::OnZoomOut()
{
    m_nZoom = std::max(m_nZoom - kZoomStep, kMinZoom);
    m_nZoomMode = ZoomPercent;
    ZoomChanged();
}

void CExtScrollView::OnUpdateFitWidth(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nZoomMode == ZoomFitWidth);
}

void CExtScrollView::OnUpdateFitHeight(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nZoomMode == ZoomFitHeight);
}

void CExtScrollView::OnUpdateZoomPreset(CCmdUI* pCmdUI)
{
    // In a fit mode no preset is checked, even if m_nZoom still holds its percentage.
    pCmdUI->SetCheck(m_nZoomMode == ZoomPercent && m_nZoom == PresetZoom(pCmdUI->m_nID));
}

void CExtScrollView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoom < kMaxZoom);
}

void CExtScrollView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoom > kMinZoom);
}

// ---------------------------------------------------------------------------
// Page setup and preview

void CExtScrollView::OnPageSetup()
{
    if (!m_pReport) return;
    m_rcReportMargins = CRect(m_pReport->m_nLeftMargin, m_pReport->m_nTopMargin,
                              m_pReport->m_nRightMargin, m_pReport->m_nBottomMargin);
    CPageSetupDialog dlg(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES | PSD_DISABLEPRINTER);
    dlg.m_psd.rtMargin = RECT{
        TwipsToThousandths(m_rcReportMargins.left), TwipsToThousandths(m_rcReportMargins.top),
        TwipsToThousandths(m_rcReportMargins.right), TwipsToThousandths(m_rcReportMargins.bottom)};
    CWinApp* pApp = AfxGetApp();
    PRINTDLG pd{};
    if (pApp && pApp->GetPrinterDeviceDefaults(&pd))
    {
        // The dialog works on copies, so cancelling can free them without touching the
        // application's printer. Without a default printer both handles stay null and the dialog
        // opens without the report's paper.
        dlg.m_psd.hDevMode = CopyBlock(pd.hDevMode);
        dlg.m_psd.hDevNames = CopyBlock(pd.hDevNames);
        if (auto* dm = static_cast<DEVMODE*>(GlobalLock(dlg.m_psd.hDevMode)))
        {
            dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_FORMNAME;
            dm->dmPaperSize = m_pReport->m_nPaperSize;
            dm->dmOrientation = m_pReport->m_nOrientation;
            dm->dmDefaultSource = m_pReport->m_nPaperSource;
            PutFormName(*dm, m_pReport->m_strFormName);
            GlobalUnlock(dlg.m_psd.hDevMode);
        }
    }
    if (dlg.DoModal() != IDOK)
    {
        GlobalFree(dlg.m_psd.hDevMode);
        GlobalFree(dlg.m_psd.hDevNames);
        return;
    }
    if (CDocument* pDoc = GetDocument()) pDoc->SetModifiedFlag();
    // A margin the user left alone keeps its exact twips: the conversion
    // there and back would round it.
    const RECT rtOld{
        TwipsToThousandths(m_rcReportMargins.left), TwipsToThousandths(m_rcReportMargins.top),
        TwipsToThousandths(m_rcReportMargins.right), TwipsToThousandths(m_rcReportMargins.bottom)};
    const RECT& rt = dlg.m_psd.rtMargin;
    // The old margins went through the same conversion, so equal thousandths mean an untouched
    // field. A margin of 1000 twips shows as 694, which would come back as 999; the comparison
    // keeps the 1000.
    auto back = [](LONG nNew, LONG nOld, int nTwips)
    { return nNew == nOld ? nTwips : ThousandthsToTwips(nNew); };
    m_rcReportMargins = CRect(back(rt.left, rtOld.left, m_rcReportMargins.left),
                              back(rt.top, rtOld.top, m_rcReportMargins.top),
                              back(rt.right, rtOld.right, m_rcReportMargins.right),
                              back(rt.bottom, rtOld.bottom, m_rcReportMargins.bottom));
    m_pReport->SetMargins(m_rcReportMargins.left, m_rcReportMargins.top, m_rcReportMargins.right,
                          m_rcReportMargins.bottom);
    if (dlg.m_psd.hDevMode)
    {
        if (auto* dm = static_cast<DEVMODE*>(GlobalLock(dlg.m_psd.hDevMode)))
        {
            dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_FORMNAME;
            m_pReport->SetPaperSize(dm->dmPaperSize);
            m_pReport->SetOrientation(dm->dmOrientation);
            // One byte longer than the field, so the name ends in a zero even if all of dmFormName
            // is filled.
            char szForm[CCHFORMNAME + 1] = {};
            std::memcpy(szForm, dm->dmFormName, CCHFORMNAME);
            m_pReport->SetFormName(szForm);
            m_pReport->SetPaperSource(dm->dmDefaultSource);
            GlobalUnlock(dlg.m_psd.hDevMode);
        }
    }
    // SelectPrinter takes both blocks over, and TRUE lets it free the previous ones, so they are
    // freed here only when they are not handed on.
    if (pApp && dlg.m_psd.hDevNames && dlg.m_psd.hDevMode)
        pApp->SelectPrinter(dlg.m_psd.hDevNames, dlg.m_psd.hDevMode, TRUE);
    else
    {
        GlobalFree(dlg.m_psd.hDevMode);
        GlobalFree(dlg.m_psd.hDevNames);
    }
    // Comes after the report and the printer have been updated, because it reads the margins, the
    // paper and the printer again.
    UpdatePageLayout();
}

void CExtScrollView::ShowRulers(BOOL bShow)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame) return;
    for (UINT nID : {ID_VIEW_HRULER, ID_VIEW_VRULER})
    {
        CControlBar* pBar = pFrame->GetControlBar(nID);
        if (pBar && ::IsWindow(pBar->m_hWnd)) pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void CExtScrollView::OnFilePrintPreview()
{
    // A page without room for the template is said before the window
    // changes, and nothing is previewed.
    const BOOL bMay = PreviewMayStart();
    if (!bMay)
    {
        m_bPageRoomTold = FALSE;
        return;
    }
    ShowRulers(FALSE);
    // On the heap because the preview goes on after DoPrintPreview returns. Once started, the
    // preview owns the state; it is deleted below only if the start failed.
    auto* pState = new CPrintPreviewState;
    const BOOL bStarted =
        DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState);
    // The preview's own preparation has run inside DoPrintPreview, so the next print or preview
    // may tell the user again.
    m_bPageRoomTold = FALSE;
    if (!bStarted)
    {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        delete pState;
        // A preview that never started leaves the rulers as they were.
        ShowRulers(TRUE);
    }
}
