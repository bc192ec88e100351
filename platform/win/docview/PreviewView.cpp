// Print preview: the frame's preview mode, starting and ending a preview,
// and the preview view that pages, zooms and paints the recorded pages.
#include "platform/win/docview/PreviewView.h"

#include "platform/base/MessageBox.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cmath>

// Runs a print preview inside an existing frame window: the frame's menu, bars and main pane give
// way to a tool bar and a preview view, and return when the preview ends. DoPrintPreview sets this
// up and OnEndPrintPreview takes it down, with a CPrintPreviewState carrying what must be
// restored. To paint, the preview view has the print view draw a page into a recorder device built
// from the printer's measures, then plays it back into a page rectangle on screen. SetPrintView
// must succeed before a page is set or drawn.
IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

namespace
{

// The id the main pane keeps while the preview stands in its place.
constexpr UINT kPaneSaved = 0xEA21;
// Room around and between the pages, window pixels.
constexpr int kGap = 12;

// The frame a preview takes over: the main window when it is a frame,
// else the view's own frame.
CFrameWnd* PreviewFrameOf(CView* pView)
{
    // A view in an MDI child is also a descendant of the main window, so its preview covers the
    // whole main frame and not just that child.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->IsFrameWnd() && pMain->IsChild(pView))
        return static_cast<CFrameWnd*>(pMain);
    return pView->GetParentFrame();
}

} // namespace

// ---------------------------------------------------------------------------
// The frame

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (bPreview)
    {
        // What is noted in pState here is read back by the call with bPreview FALSE, so both calls
        // need the same object.
        pState->hMenu = ::GetMenu(m_hWnd);
        ::SetMenu(m_hWnd, nullptr);
        for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;)
        {
            auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            // The status bar stays: it names the pages shown.
            const int id = pBar->GetDlgCtrlID();
            // Bars already hidden are not noted, so they stay hidden when the preview ends.
            if (id == AFX_IDW_PREVIEW_BAR || id == AFX_IDW_STATUS_BAR || !pBar->IsWindowVisible())
                continue;
            pState->hiddenBars.AddTail(pBar);
            ShowControlBar(pBar, FALSE, FALSE);
        }
        pState->pViewActiveOld = GetActiveView();
        if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST))
        {
            pState->hWndMainPane = pPane->m_hWnd;
            pPane->ShowWindow(SW_HIDE);
            // The new id frees AFX_IDW_PANE_FIRST, under which DoPrintPreview creates the preview
            // view.
            pPane->SetDlgCtrlID(kPaneSaved);
        }
    }
    else
    {
        // The preview view must be destroyed before this point, because the old pane takes
        // AFX_IDW_PANE_FIRST back. The pane itself may have gone during the preview, hence the
        // test of its handle.
        if (pState->hWndMainPane && ::IsWindow(pState->hWndMainPane))
        {
            ::SetWindowLongPtr(pState->hWndMainPane, GWLP_ID, AFX_IDW_PANE_FIRST);
            ::ShowWindow(pState->hWndMainPane, SW_SHOW);
        }
        for (POSITION pos = pState->hiddenBars.GetHeadPosition(); pos;)
        {
            auto* pBar = static_cast<CControlBar*>(pState->hiddenBars.GetNext(pos));
            // A bar destroyed meanwhile is no longer in the frame's list.
            if (m_listControlBars.Find(pBar)) ShowControlBar(pBar, TRUE, FALSE);
        }
        pState->hiddenBars.RemoveAll();
        ::SetMenu(m_hWnd, pState->hMenu);
    }
    RecalcLayout();
}

// ---------------------------------------------------------------------------
// Starting and ending

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView,
                           const CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState)
{
    // The derivation test is what makes the cast of the created object to CPreviewView valid.
    // Until the preview is fully set up pState stays the caller's, also when FALSE is returned.
    if (!pPrintView || !pState || !pPreviewViewClass ||
        !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    CFrameWnd* pFrame = PreviewFrameOf(this);
    if (!pFrame) return FALSE;
    auto* pView = static_cast<CPreviewView*>(pPreviewViewClass->CreateObject());
    if (!pView) return FALSE;
    // This comes before the bar and the view are created, since the view needs the main pane's id.
    // Each failure below undoes the steps so far and ends by switching the mode back.
    pFrame->OnSetPreviewMode(TRUE, pState);

    auto* pBar = new CDialogBar;
    if (!pBar->Create(pFrame, nIDResource, WS_VISIBLE | CBRS_TOP, AFX_IDW_PREVIEW_BAR))
    {
        delete pBar;
        delete pView;
        pFrame->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    // The bar's texts in the user's language.
    for (CWnd* pChild = pBar->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        CString text;
        pChild->GetWindowText(text);
        if (!text.IsEmpty()) pChild->SetWindowText(AfxTranslateFrameworkText(text));
    }

    CRect rc;
    pFrame->GetClientRect(&rc);
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW & ~WS_BORDER, rc, pFrame,
                       AFX_IDW_PANE_FIRST, nullptr))
    {
        pBar->DestroyWindow();
        delete pBar;
        pFrame->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    if (!pView->SetPrintView(pPrintView))
    {
        // No delete of pView follows: an MFC view frees itself once its window is destroyed. Its
        // tool bar and state pointers are not set yet, so its destructor leaves both to this
        // method and the caller.
        pView->DestroyWindow();
        pBar->DestroyWindow();
        delete pBar;
        pFrame->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    // From here the preview owns its tool bar and the state.
    pView->m_pToolBar = pBar;
    pView->m_pPreviewState = pState;
    pFrame->SetActiveView(pView);
    pFrame->RecalcLayout();
    // The page is set last: it needs the print info from SetPrintView, and lays out against the
    // client size that RecalcLayout has just settled.
    pView->SetCurrentPage(pView->GetPrintInfo()->GetFromPage());
    pView->UpdateWindow();
    return TRUE;
}

// On success the state passes to the preview view and OnEndPrintPreview deletes it; on failure it
// is deleted here.
void CView::OnFilePrintPreview()
{
    auto* pState = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState))
    {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        delete pState;
    }
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    // The print view ends its printing first, while the device context and print info, which
    // belong to pView, still exist.
    OnEndPrinting(pDC, pInfo);
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(pView->GetParent());
    CPrintPreviewState* pState = pView->m_pPreviewState;
    // The state is taken from the view before its window goes, because the view's destructor
    // deletes whatever state it still holds and the restoring below needs it.
    pView->m_pPreviewState = nullptr;
    if (pView->m_pToolBar)
    {
        pView->m_pToolBar->DestroyWindow();
        delete pView->m_pToolBar;
        pView->m_pToolBar = nullptr;
    }
    // The frame must not keep a view as active that is about to be destroyed.
    if (pFrame->GetActiveView() == pView) pFrame->SetActiveView(nullptr, FALSE);
    pView->DestroyWindow();
    if (pState)
    {
        pFrame->OnSetPreviewMode(FALSE, pState);
        CView* pOld = pState->pViewActiveOld;
        if (pOld && ::IsWindow(pOld->m_hWnd)) pFrame->SetActiveView(pOld);
        delete pState;
    }
    // The status bar named the page shown; it says the idle text again.
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}

// ---------------------------------------------------------------------------
// The preview view

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

// Detaching hands each device context over to DeleteDC, so the CDC members have nothing left to
// delete. The tool bar and state are still set here only if the view goes without passing through
// OnEndPrintPreview.
CPreviewView::~CPreviewView()
{
    if (m_dcPreview.m_hDC) ::DeleteDC(m_dcPreview.Detach());
    if (m_dcPrint.m_hDC) ::DeleteDC(m_dcPrint.Detach());
    delete m_pToolBar;
    delete m_pPreviewState;
}

// Every return of FALSE comes before OnBeginPrinting, so a failed start leaves no begun printing
// to end. What was acquired by then is released by the destructor.
BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewInfo->m_nNumPreviewPages = 1;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo.get())) return FALSE;
    CPrintDialog* pPD = m_pPreviewInfo->m_pPD;
    if (!pPD || !pPD->m_pd.hDC) return FALSE;
    // The printer context changes owner: clearing the dialog's handle leaves this view as the one
    // to delete it.
    m_dcPrint.Attach(pPD->m_pd.hDC);
    pPD->m_pd.hDC = nullptr;
    m_dcPrint.m_bPrinting = TRUE;

    PrinterMetrics metrics;
    metrics.dpiX = m_dcPrint.GetDeviceCaps(LOGPIXELSX);
    metrics.dpiY = m_dcPrint.GetDeviceCaps(LOGPIXELSY);
    metrics.physical =
        SIZE{m_dcPrint.GetDeviceCaps(PHYSICALWIDTH), m_dcPrint.GetDeviceCaps(PHYSICALHEIGHT)};
    metrics.offset =
        POINT{m_dcPrint.GetDeviceCaps(PHYSICALOFFSETX), m_dcPrint.GetDeviceCaps(PHYSICALOFFSETY)};
    metrics.printable = SIZE{m_dcPrint.GetDeviceCaps(HORZRES), m_dcPrint.GetDeviceCaps(VERTRES)};
    HDC hRecorder = CreatePageRecorder(metrics);
    if (!hRecorder) return FALSE;
    m_dcPreview.Attach(hRecorder);
    m_dcPreview.m_bPrinting = TRUE;
    m_sizePaper = CSize(metrics.physical.cx, metrics.physical.cy);
    m_sizePrinter = CSize(metrics.dpiX, metrics.dpiY);
    CClientDC dc(this);
    m_sizeScreen = CSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));

    m_pPrintView->OnBeginPrinting(&m_dcPreview, m_pPreviewInfo.get());
    // The print view may have asked for a number of pages in OnPreparePrinting or OnBeginPrinting;
    // 0 becomes 1 and 5 becomes 2, the two layouts there are.
    m_nPages = std::clamp<UINT>(m_pPreviewInfo->m_nNumPreviewPages, 1, 2);
    return TRUE;
}

// Gives screen pixels per printer pixel. For paper of 5100 x 6600 at 600 dpi, one page, a client
// area of 1000 x 684 and a 96 dpi screen: the height allows 660 / 6600 = 0.1 and the width 976 /
// 5100 = 0.19, so the fit is 0.1. Real size is 96 / 600 = 0.16, zoomed in is max(0.16, 0.2) = 0.2,
// and the middle step is 0.15.
double CPreviewView::Scale() const
{
    if (m_sizePaper.cx <= 0 || m_sizePaper.cy <= 0) return 1.0;
    CRect rc;
    GetClientRect(&rc);
    const int n = static_cast<int>(m_nPages);
    // The gaps can exceed a very small window and make the quotients negative; the floor of 0.01
    // keeps the scale positive.
    const double fit = std::max(0.01, std::min((rc.Height() - 2.0 * kGap) / m_sizePaper.cy,
                                               (rc.Width() - (n + 1.0) * kGap) /
                                                   (n * static_cast<double>(m_sizePaper.cx))));
    const double real = static_cast<double>(m_sizeScreen.cx) / m_sizePrinter.cx;
    // Twice the fit is the least for zooming in, so that it still enlarges when the window already
    // shows the page at real size or larger.
    const double in = std::max(real, fit * 2);
    switch (m_nZoomState)
    {
    case ZOOM_IN:
        return in;
    case ZOOM_MIDDLE:
        return (fit + in) / 2;
    default:
        return fit;
    }
}

// Centres the row of pages. With the numbers given for Scale the page is 510 x 660 and the row 534
// wide with its gaps, so left is 233 + 12 = 245 and top is 12. A second page would start one page
// width and one gap further right.
CRect CPreviewView::GetPageRect(UINT nIndex) const
{
    const double scale = Scale();
    const int w = static_cast<int>(std::lround(m_sizePaper.cx * scale));
    const int h = static_cast<int>(std::lround(m_sizePaper.cy * scale));
    CRect rc;
    GetClientRect(&rc);
    const int n = static_cast<int>(m_nPages);
    const int total = n * w + (n + 1) * kGap;
    // A row wider than the window starts at the gap instead of at a negative position, which
    // scrolling could not reach.
    const int left = std::max(kGap, (rc.Width() - total) / 2 + kGap);
    const int top = std::max(kGap, (rc.Height() - h) / 2);
    CRect page(left + static_cast<int>(nIndex) * (w + kGap), top, 0, 0);
    page.right = page.left + w;
    page.bottom = page.top + h;
    return page;
}

// The last page's right and bottom edges plus a gap give the scrollable size, so this must run
// after any change of zoom, page count or window size.
void CPreviewView::UpdateLayout()
{
    if (!m_hWnd) return;
    const CRect last = GetPageRect(m_nPages - 1);
    SetScrollSizes(MM_TEXT, CSize(last.right + kGap, last.bottom + kGap));
    Invalidate(TRUE);
}

// Has the print view draw one page into the recorder, replacing the page recorded before. FALSE
// means that the print view declined the page in OnPrepareDC.
BOOL CPreviewView::RecordPage(UINT nPage)
{
    CPrintInfo& info = *m_pPreviewInfo;
    ResetPageRecorder(m_dcPreview.m_hDC);
    info.m_nCurPage = nPage;
    // Set anew for each page, since OnPrepareDC may have cleared it for an earlier one.
    info.m_bContinuePrinting = TRUE;
    // Saving and restoring keeps the mapping mode, origins and selected objects of one page from
    // carrying over to the next.
    const int saved = m_dcPreview.SaveDC();
    m_pPrintView->OnPrepareDC(&m_dcPreview, &info);
    if (!info.m_bContinuePrinting)
    {
        m_dcPreview.RestoreDC(saved);
        return FALSE;
    }
    info.m_rectDraw.SetRect(0, 0, m_dcPreview.GetDeviceCaps(HORZRES),
                            m_dcPreview.GetDeviceCaps(VERTRES));
    // Converted after OnPrepareDC, so that the rectangle is in the units the print view has just
    // chosen.
    m_dcPreview.DPtoLP(&info.m_rectDraw);
    m_pPrintView->OnPrint(&m_dcPreview, &info);
    m_dcPreview.RestoreDC(saved);
    return TRUE;
}

void CPreviewView::OnDraw(CDC* pDC)
{
    if (!m_pPrintView || !m_dcPreview.m_hDC) return;
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    pDC->FillSolidRect(&rcClip, ::GetSysColor(COLOR_APPWORKSPACE));
    for (UINT i = 0; i < m_nPages; ++i)
    {
        const UINT page = m_nCurrentPage + i;
        // Happens in the two-page layout of a one-page document: the second place stays
        // background.
        if (page > m_pPreviewInfo->GetMaxPage()) break;
        const CRect rcPage = GetPageRect(i);
        // A shadow, the paper's edge, then the page.
        pDC->FillSolidRect(rcPage.left + 3, rcPage.top + 3, rcPage.Width(), rcPage.Height(),
                           RGB(64, 64, 64));
        pDC->FillSolidRect(rcPage.left - 1, rcPage.top - 1, rcPage.Width() + 2, rcPage.Height() + 2,
                           RGB(0, 0, 0));
        CRect rcDevice = rcPage;
        // The fills above take logical coordinates, which follow the scroll position; the player
        // is given device coordinates.
        pDC->LPtoDP(&rcDevice);
        if (RecordPage(page))
            PlayPageRecorder(m_dcPreview.m_hDC, pDC->m_hDC, rcDevice);
        else
            pDC->FillSolidRect(&rcPage, RGB(255, 255, 255));
    }
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnDraw fills everything
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // Size messages can arrive while the window is being created, before SetPrintView has made the
    // print info; a minimised window has no size to fit.
    if (m_pPreviewInfo && cx > 0 && cy > 0) UpdateLayout();
}

// "Page %u\nPages %u-%u\n" is cut at index 7 into "Page %u" and "Pages %u-%u". Without a line
// break both forms are the whole text. The two-page form is used only if the second page exists.
CString CPreviewView::GetPageDescription() const
{
    // "Page %u\nPages %u-%u\n": the first part for one page, the second
    // for two. Each part is translated on its own: a language file's key is
    // one line.
    const CString desc = m_pPreviewInfo->m_strPageDesc;
    const int cut = desc.Find('\n');
    const CString one = AfxTranslateFrameworkText(cut < 0 ? desc : desc.Left(cut));
    CString two = cut < 0 ? desc : desc.Mid(cut + 1);
    if (const int end = two.Find('\n'); end >= 0) two = two.Left(end);
    two = AfxTranslateFrameworkText(two);
    CString text;
    const UINT last = m_nCurrentPage + m_nPages - 1;
    if (m_nPages == 2 && last <= m_pPreviewInfo->GetMaxPage())
        text.Format(two.GetString(), m_nCurrentPage, last);
    else
        text.Format(one.GetString(), m_nCurrentPage);
    return text;
}

void CPreviewView::ShowPageText()
{
    if (CFrameWnd* pFrame = static_cast<CFrameWnd*>(GetParent()); pFrame && pFrame->IsFrameWnd())
        pFrame->SetMessageText(GetPageDescription());
}

// Brings any requested page into range, so callers may pass one beyond the end. With pages 1 to 5
// shown in pairs the last start is 4, and a request for 5 shows 4 and 5.
void CPreviewView::SetCurrentPage(UINT nPage)
{
    const UINT minPage = m_pPreviewInfo->GetMinPage();
    UINT maxPage = m_pPreviewInfo->GetMaxPage();
    // std::clamp needs its lower bound to be no greater than its upper one.
    if (maxPage < minPage) maxPage = minPage;
    // Two pages at once start no later than the last but one.
    const UINT lastStart = m_nPages == 2 && maxPage > minPage ? maxPage - 1 : maxPage;
    m_nCurrentPage = std::clamp(nPage, minPage, std::max(minPage, lastStart));
    UpdateLayout();
    ShowPageText();
}

void CPreviewView::OnPreviewClose()
{
    CView* pPrintView = m_pPrintView;
    if (!pPrintView) return;
    // Cleared before the call, so a second close finds null and returns, and OnDraw no longer asks
    // the print view for pages.
    m_pPrintView = nullptr;
    pPrintView->OnEndPrintPreview(&m_dcPreview, m_pPreviewInfo.get(), CPoint(0, 0), this);
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    m_pPreviewInfo->m_nNumPreviewPages = m_nPages;
    // Setting the same page again applies the limit of the new layout: on page 5 of 5, switching
    // to two pages moves the start to 4.
    SetCurrentPage(m_nCurrentPage);
}

void CPreviewView::OnNextPage()
{
    // Steps by one page in the two-page layout too, so 1-2 is followed by 2-3.
    SetCurrentPage(m_nCurrentPage + 1);
}

void CPreviewView::OnPrevPage()
{
    // Page numbers are unsigned: 0 - 1 would wrap round to a huge number and be clamped to the
    // last page.
    if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1);
}

void CPreviewView::OnPreviewPrint()
{
    // The preview ends, then the main window prints as its print command
    // does.
    CWnd* pMain = AfxGetMainWnd();
    // Closing destroys this view, so pMain is fetched beforehand and no member is used afterwards.
    OnPreviewClose();
    if (pMain && ::IsWindow(pMain->m_hWnd)) pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN) ++m_nZoomState;
    UpdateLayout();
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT) --m_nZoomState;
    UpdateLayout();
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // The button offers the other layout.
    CString text;
    text.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(AfxTranslateFrameworkText(text));
    pCmdUI->Enable(m_pPreviewInfo && m_pPreviewInfo->GetMaxPage() > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // Compares the last page shown: with 4 and 5 of 5 on screen, 4 + 2 - 1 is not below 5 and the
    // button is disabled.
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage + m_nPages - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState < ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState > ZOOM_OUT);
}
