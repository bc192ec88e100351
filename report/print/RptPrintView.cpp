// The report print view: loading a template from the account and binding
// it to the caller's filters, printing, previewing, writing pages as
// pictures, and closing itself afterwards.
#include "report/print/RptPrintView.h"

#include "common/Blob.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiObject.h"
#include "report/model/RptServices.h"
#include "report/print/PreviewViewEx.h"
#include "resources/framework/AfxRes.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/graphics/BitmapWriters.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

// Reads a report template from a database column, binds it to filters and a connection, and lets
// the report draw its pages for the printer, the preview or a bitmap. The view's own window stays
// hidden; it is there to receive the framework's print calls. Callers go through
// OpenReportPrintView, then LoadReport, and send a print or preview command only after TRUE.
// CloseReportPrintView ends the sequence and brings back the view remembered in m_pReturnView. The
// print methods share m_drawInfo, which carries the current device context to the report, and
// m_nLaidOut, the highest page laid out so far.
IMPLEMENT_DYNCREATE(CRptPrintView, CExtScrollView)

BEGIN_MESSAGE_MAP(CRptPrintView, CExtScrollView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_PRINT_IMAGE, OnPrintImage)
END_MESSAGE_MAP()

namespace
{

// Pictures are drawn at 0.12 pixels per twip (172.8 dots per inch).
constexpr double kPicturePixelsPerUnit = 0.12;
// Page pictures are written at 24 bits whatever the display's depth.
constexpr int kPictureBits = 24;
constexpr int kJpegQuality = 100;

// Finds the word anywhere in the statement and in any case, so "FROM dbo.UserInfo" matches and so
// does a longer name that contains it. The lower-casing is done on a copy because MakeLower
// changes the string in place.
bool ContainsUserInfo(const CString& strSql)
{
    CString strLower = strSql;
    strLower.MakeLower();
    return strLower.Find("userinfo") >= 0;
}

} // namespace

// The report exists from the start, so the print methods can use m_report without testing whether
// it holds one.
CRptPrintView::CRptPrintView()
{
    m_report.emplace();
}

CRptPrintView::~CRptPrintView() = default;

// ---------------------------------------------------------------------------
// Loading

BOOL CRptPrintView::LoadReport(const CString& strTitle, const CString& strFilter,
                               const CString& strDetailFilter, BOOL bFromCustomList,
                               const CString& strOrder, const CString&)
{
    // Every load starts from the empty default template, so nothing of an
    // earlier load stays registered with the report.
    m_report.emplace();
    // The pointer given to SetReport points into m_report. Each emplace replaces that object, so
    // each must be followed by a new SetReport call.
    SetReport(nullptr);

    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    CString strSql;
    // Only the table depends on bFromCustomList; both tables are searched by Title and read
    // through the same column.
    strSql.Format(bFromCustomList ? "SELECT %s FROM _vqys_CustomReportList WHERE Title=%s"
                                  : "SELECT %s FROM _vqys_ReportTemplateList WHERE Title=%s",
                  "LayOut", SqlQuote(strTitle).GetString());
    long nBytes = 0;
    std::unique_ptr<BYTE[]> pBuffer;
    LoadBLOB2File(pApp->GetDatabase(), strSql, "LayOut", nBytes, pBuffer);
    // With no layout bytes there is nothing to parse: the caller gets FALSE, and the view keeps
    // the empty report made above.
    if (nBytes < 1) return FALSE;

    BOOL bResult = FALSE;
    try
    {
        // The memory file reads straight from pBuffer and does not own it. The buffer is declared
        // outside the try block, so it outlives both the file and the archive.
        CMemFile file(pBuffer.get(), static_cast<UINT>(nBytes));
        CArchive ar(&file, CArchive::load, 4096);
        m_report->Serialize(ar);
        ar.Close();

        // Sources reading the user table are the program's own and keep
        // their rows; every other main source takes the caller's filter.
        bool bMainFiltered = false;
        // One source that takes the filter is enough to set bMainFiltered, which decides below
        // what the sub-bodies receive.
        for (int i = 0; i < m_report->GetDataSourceCount(); ++i)
        {
            CRptDataSource* pSource = m_report->GetDataSource(i);
            if (!pSource || ContainsUserInfo(pSource->GetSQL())) continue;
            pSource->SetFilter(strFilter);
            pSource->SetOrder(strOrder);
            bMainFiltered = true;
        }
        // With a filter A and a detail filter B, the sub-bodies get only B when a main source has
        // already taken A. Without such a source nothing else would apply A, so they get A and B
        // joined.
        const CString strSubFilter =
            bMainFiltered ? strDetailFilter : JoinAnd(strFilter, strDetailFilter, CString());
        for (int i = 0; i < m_report->GetSubBodyCount(); ++i)
        {
            m_report->SetSubBodyFilter(i, strSubFilter);
            // Without a main source the sub-bodies print the list's rows.
            if (!bMainFiltered) m_report->SetSubBodyOrder(i, strOrder);
        }

        m_report->SetConnection(pApp->GetConnection());
        // Comes after the filters, the orders and the connection have been set. A result of 0
        // counts as a failed load, and the report is emptied again below.
        if (m_report->ResolveParameters() == 0)
            AfxMessageBox(RptTranslateText("Connect to database ERROR!"));
        else
            bResult = TRUE;
    }
    catch (const CException&)
    {
        // A damaged or cut-off layout makes the archive throw; that ends as an ordinary failed
        // load.
        bResult = FALSE;
    }

    if (bResult)
    {
        // The report is handed over only once it is complete, and the page metrics are fetched
        // after that.
        SetReport(&*m_report);
        GetPrinterPageMetrics();
    }
    else
    {
        // Nothing half read is ever printed or previewed.
        m_report.emplace();
        SetReport(nullptr);
    }
    return bResult;
}

// ---------------------------------------------------------------------------
// The view

void CRptPrintView::OnInitialUpdate()
{
    // The tabs hidden here are shown again by CloseReportPrintView, so each way out of printing
    // has to go through it.
    CExtScrollView::OnInitialUpdate();
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->IsKindOf(RUNTIME_CLASS(CMultiViewFrame)))
        static_cast<CMultiViewFrame*>(pMain)->ShowViewTabs(FALSE);
    ShowWindow(SW_HIDE);
}

// Hides the window again for each page, in case the frame has shown it since. The context is
// stored anew each time because the report draws through m_drawInfo and not through a parameter.
void CRptPrintView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_hWnd) ShowWindow(SW_HIDE);
    CScrollView::OnPrepareDC(pDC, pInfo);
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
}

// Nothing is painted on the screen window; the pages are drawn by DrawPage.
void CRptPrintView::OnDraw(CDC*) {}

BOOL CRptPrintView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return CExtScrollView::OnPreparePrinting(pInfo);
}

// Puts the report back to its first row. With a first page of 1, m_nLaidOut becomes 0, which makes
// page 1 the next one to lay out.
void CRptPrintView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_drawInfo.m_nCursor = 0;
    m_report->BeginPrinting(&m_drawInfo);
    m_nLaidOut = pInfo ? pInfo->GetMinPage() - 1 : 0;
}

// The context is set again because m_drawInfo may still point to another one: after OnPrintImage
// it holds the address of a page's memory context that no longer exists.
void CRptPrintView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    m_report->EndPrinting(&m_drawInfo);
}

// Closing comes last because it closes this very view; no member may be used after it.
void CRptPrintView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    CExtScrollView::OnEndPrintPreview(pDC, pInfo, point, pView);
    m_report->EndPrinting(&m_drawInfo);
    CloseReportPrintView();
}

void CRptPrintView::DrawPage(CDC* pDC, const CRect&, const CRect&, const CRect&, CPrintInfo* pInfo)
{
    // The page routine hands the bands the job's printable width inside
    // the margins.
    CReport& report = *m_report;
    // Pages must be laid out in order. With m_nLaidOut at 2, asking for page 5 first runs pages 3
    // and 4 through the scratch context; page 3 follows on directly, and so does a return to page
    // 1 or 2.
    if (pInfo && pInfo->m_nCurPage > m_nLaidOut + 1)
        LayOutPagesBefore(pDC, pInfo, pInfo->m_nCurPage);
    // Needed after LayOutPagesBefore too, which leaves its own, already destroyed context in
    // m_drawInfo.
    m_drawInfo.m_pDC = pDC;
    m_drawInfo.m_pInfo = pInfo;
    report.PrintPage(&m_drawInfo);
    // The maximum keeps the mark from falling when the preview goes back to an earlier page.
    if (pInfo) m_nLaidOut = std::max(m_nLaidOut, pInfo->m_nCurPage);
}

// Runs the skipped pages through the same PrintPage as real ones, so the report reaches the state
// it would have had after drawing them. If the scratch context cannot be created it returns with
// m_nLaidOut unchanged.
void CRptPrintView::LayOutPagesBefore(CDC* pDC, CPrintInfo* pInfo, UINT nPage)
{
    // A context with the same mapping measures text as pDC does; its one
    // pixel keeps nothing of what is drawn.
    CDC dcScratch;
    if (!dcScratch.CreateCompatibleDC(pDC)) return;
    dcScratch.m_bPrinting = pDC->IsPrinting();
    // The mapping mode goes first: setting it resets the extents, and fixed modes ignore extents
    // set by hand.
    dcScratch.SetMapMode(pDC->GetMapMode());
    dcScratch.SetWindowExt(pDC->GetWindowExt());
    dcScratch.SetViewportExt(pDC->GetViewportExt());
    dcScratch.SetWindowOrg(pDC->GetWindowOrg());
    dcScratch.SetViewportOrg(pDC->GetViewportOrg());
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, 1, 1);
    CBitmap* pOldBitmap = dcScratch.SelectObject(&bitmap);
    // The page number in the caller's print info is borrowed for the loop, since PrintPage sees it
    // through m_drawInfo, and is put back afterwards.
    const UINT nCurrent = pInfo->m_nCurPage;
    m_drawInfo.m_pDC = &dcScratch;
    m_drawInfo.m_pInfo = pInfo;
    for (UINT n = m_nLaidOut + 1; n < nPage; ++n)
    {
        pInfo->m_nCurPage = n;
        m_report->PrintPage(&m_drawInfo);
    }
    pInfo->m_nCurPage = nCurrent;
    m_nLaidOut = nPage - 1;
    // The bitmap is destroyed before the context, being declared later, and GDI does not delete a
    // bitmap that is still selected.
    dcScratch.SelectObject(pOldBitmap);
}

// ---------------------------------------------------------------------------
// Commands

void CRptPrintView::OnFilePrint()
{
    // Returns when the job is done or cancelled; in both cases the hidden view is then closed.
    CView::OnFilePrint();
    CloseReportPrintView();
}

void CRptPrintView::OnFilePrintPreview()
{
    // A page without room for the template is said before the window
    // changes; there is nothing to preview, and the hidden print view
    // closes, as after a print.
    if (!PreviewMayStart())
    {
        m_bPageRoomTold = FALSE;
        CloseReportPrintView();
        return;
    }
    // Allocated on the heap because the preview goes on after this function returns. A started
    // preview takes over the state; if the start fails it is still ours to delete.
    auto* pState = new CPrintPreviewState;
    const BOOL bStarted =
        DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewViewEx), pState);
    m_bPageRoomTold = FALSE;
    if (!bStarted)
    {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        delete pState;
    }
}

CString CRptPrintView::PictureTitle(const CString& strTitle)
{
    CString strName = Utf8LeftChars(strTitle, 31);
    // A title is no path: a slash or a control character would name another
    // folder or a file the dialog cannot show.
    for (int i = 0; i < strName.GetLength(); ++i)
    {
        // Without the cast, bytes from 0x80 up could count as negative and so as control
        // characters, and every Chinese title would turn into underscores. As it is, "Sales 1/2"
        // becomes "Sales 1_2" and multi-byte characters stay whole.
        const auto ch = static_cast<unsigned char>(strName[i]);
        if (ch == '/' || ch < 0x20 || ch == 0x7F) strName.SetAt(i, '_');
    }
    return strName;
}

// Asks for a file name for one page. Cancelling skips this page only, since the caller's loop goes
// on with the next.
void CRptPrintView::SavePagePicture(CBitmap& bitmap, const CString& strDefaultName)
{
    CFileDialog dlg(FALSE, "jpg", strDefaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "jpg file(*.jpg)|*.jpg|bmp file(*.bmp)|*.bmp||");
    dlg.m_ofn.lpstrTitle = "Input a image file name:";
    const CString strPath = dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
    if (strPath.IsEmpty()) return;
    // The ending of the chosen name picks the writer, in any case: "A.JPG" is compared as ".jpg".
    CString strExt = strPath.Right(4);
    strExt.MakeLower();
    // A file that cannot be written is skipped without a message.
    if (strExt == ".bmp")
    {
        SaveBitmapFileAtDepth(static_cast<HBITMAP>(bitmap.GetSafeHandle()), strPath, kPictureBits);
    }
    else if (strExt == ".jpg")
    {
        HGLOBAL hDib = JpegFileWriter::BitmapToDib(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
        if (!hDib) return;
        if (const auto* pDib = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDib)))
        {
            CString strError;
            JpegFileWriter::WriteJpegFile(pDib, kJpegQuality, strPath, &strError);
            GlobalUnlock(hDib);
        }
        // The block is freed even when it could not be locked; the unlock belongs only to a lock
        // that succeeded.
        GlobalFree(hDib);
    }
}

// Follows the course of a normal print job, so the report sees the printer's metrics and the usual
// calls, but draws each page into a bitmap and aborts the job at the end. Once OnBeginPrinting has
// run, each way out must call OnEndPrinting, enable the main window again and delete the printer
// context.
void CRptPrintView::OnPrintImage()
{
    CPrintInfo printInfo;
    // A cancelled print dialog ends the export; the preview goes on.
    if (!OnPreparePrinting(&printInfo)) return;
    CPrintDialog* pPD = printInfo.m_pPD;
    HDC hdc = pPD ? pPD->m_pd.hDC : nullptr;
    if (!hdc)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pPD->m_pd.hDC = nullptr; // the export's from here on

    CString strTitle;
    if (CDocument* pDoc = GetDocument())
        strTitle = pDoc->GetTitle();
    else if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetWindowText(strTitle);
    strTitle = Utf8LeftChars(strTitle, 31);
    // The job keeps the title as it is; only the file names need the cleaned form.
    const CString strPictureTitle = PictureTitle(strTitle);
    const CString strOutput = pPD->GetPortName();
    DOCINFO di{};
    // DOCINFO holds plain pointers, so strTitle and strOutput must stay unchanged and alive until
    // StartDoc has returned.
    di.cbSize = sizeof(di);
    di.lpszDocName = strTitle.GetString();
    di.lpszOutput = strOutput.IsEmpty() ? nullptr : strOutput.GetString();

    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &printInfo);
    CWnd* pMain = AfxGetMainWnd();
    // The main window is disabled only if it was enabled, so the export does not later enable a
    // window that something else had disabled.
    const bool bDisable = pMain && pMain->IsWindowEnabled();
    if (bDisable) pMain->EnableWindow(FALSE);
    printInfo.m_nJobNumber = dc.StartDoc(&di);
    if (printInfo.m_nJobNumber == SP_ERROR)
    {
        if (bDisable) pMain->EnableWindow(TRUE);
        OnEndPrinting(&dc, &printInfo);
        ::DeleteDC(dc.Detach());
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    const UINT nMin = printInfo.GetMinPage();
    const UINT nMax = std::max(nMin, printInfo.GetMaxPage());
    const UINT nFrom = std::clamp(printInfo.GetFromPage(), nMin, nMax);
    const UINT nTo = std::clamp(printInfo.GetToPage(), nMin, nMax);
    const int nStep = nTo >= nFrom ? 1 : -1;
    // The end lies one step beyond the last page, and the loop tests for inequality, so it runs
    // both ways: 2 to 4 stops at 5, and 4 to 2 prints 4, 3, 2 and stops at 1. The value 0xffff
    // stands for an unknown last page and is kept as it is; such a loop normally ends through
    // m_bContinuePrinting.
    const UINT nEnd = nTo == 0xffff ? 0xffff : static_cast<UINT>(static_cast<int>(nTo) + nStep);
    for (printInfo.m_nCurPage = nFrom; printInfo.m_nCurPage != nEnd;
         printInfo.m_nCurPage = static_cast<UINT>(static_cast<int>(printInfo.m_nCurPage) + nStep))
    {
        OnPrepareDC(&dc, &printInfo);
        // OnPrepareDC can end the job by clearing this flag, so it is tested before a page is
        // started.
        if (!printInfo.m_bContinuePrinting) break;
        // The printable area is taken in device pixels and then converted to the logical units the
        // report measures in.
        printInfo.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&printInfo.m_rectDraw);
        if (dc.StartPage() < 0) break;
        // Repeated because StartPage may reset the context's attributes, and with them the mapping
        // just set.
        OnPrepareDC(&dc, &printInfo);

        // The page goes into a bitmap instead of onto the paper.
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dc);
        dcMem.m_bPrinting = TRUE;
        dcMem.SetMapMode(dc.GetMapMode());
        dcMem.SetWindowExt(dc.GetWindowExt());
        dcMem.SetWindowOrg(dc.GetWindowOrg());
        dcMem.SetViewportExt(dc.GetViewportExt());
        dcMem.SetViewportOrg(dc.GetViewportOrg());
        // With y growing upward the converted rectangle has a negative height, so sizes are taken
        // as absolute values. A page of 12240 by 15840 units gives a picture of 1468 by 1900
        // pixels, fractions dropped.
        const int nWidth = std::abs(printInfo.m_rectDraw.Width());
        const int nHeight = std::abs(printInfo.m_rectDraw.Height());
        const int cx = static_cast<int>(nWidth * kPicturePixelsPerUnit);
        const int cy = static_cast<int>(nHeight * kPicturePixelsPerUnit);
        CBitmap bitmap;
        // Made to match the printer context: a fresh memory context holds a one-bit bitmap, and
        // matching that would give a black and white picture.
        bitmap.CreateCompatibleBitmap(&dc, cx, cy);
        // Logical y grows upward on the page, as it does on the printer.
        dcMem.SetMapMode(MM_ANISOTROPIC);
        // The negative height turns the y axis over: with both origins at 0, logical y = -nHeight
        // falls on the bottom edge, pixel row cy.
        dcMem.SetWindowExt(nWidth, -nHeight);
        dcMem.SetViewportExt(cx, cy);
        CBitmap* pOldBitmap = dcMem.SelectObject(&bitmap);
        CRect rcClip;
        // The clip box spans the whole picture only once the bitmap is selected and the mapping is
        // set. The area is painted white first because a new bitmap's contents are undefined.
        dcMem.GetClipBox(&rcClip);
        CBrush* pOldBrush = dcMem.SelectObject(
            CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
        dcMem.PatBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), PATCOPY);
        dcMem.SelectObject(pOldBrush);

        OnPrint(&dcMem, &printInfo);
        // The bitmap must be out of the context before it is saved and deleted, since reading its
        // bits and deleting it both require that it is not selected.
        dcMem.SelectObject(pOldBitmap);
        // The page is ended before the file dialog opens. If that fails, the page is not saved and
        // the export stops.
        const bool bPageOk = dc.EndPage() >= 0;
        if (bPageOk)
        {
            CString strName;
            // The page number is appended directly: page 3 of "Sales" is offered as "Sales3".
            strName.Format("%s%u", strPictureTitle.GetString(), printInfo.m_nCurPage);
            SavePagePicture(bitmap, strName);
        }
        bitmap.DeleteObject();
        dcMem.DeleteDC();
        if (!bPageOk) break;
    }
    // Nothing reaches the printer.
    dc.AbortDoc();
    if (bDisable) pMain->EnableWindow(TRUE);
    OnEndPrinting(&dc, &printInfo);
    ::DeleteDC(dc.Detach());
}

// ---------------------------------------------------------------------------

namespace
{

// The class is checked before the cast, so callers get either a real view frame or null, also when
// there is no main window.
CMultiViewFrame* MainViewFrame()
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CMultiViewFrame))) return nullptr;
    return static_cast<CMultiViewFrame*>(pMain);
}

} // namespace

CRptPrintView* OpenReportPrintView(LPCTSTR pszTitle)
{
    CMultiViewFrame* pFrame = MainViewFrame();
    if (!pFrame) return nullptr;
    // Read before ActiveView, which changes the active view.
    CView* pShown = pFrame->GetActiveView();
    auto* pView =
        dynamic_cast<CRptPrintView*>(pFrame->ActiveView(RUNTIME_CLASS(CRptPrintView), pszTitle));
    if (!pView) return nullptr;
    pView->ShowWindow(SW_HIDE);
    // If the print view was already active, its earlier return view is kept; otherwise it would be
    // told to return to itself.
    if (pShown != pView) pView->m_pReturnView = pShown;
    return pView;
}

void CloseReportPrintView()
{
    CMultiViewFrame* pFrame = MainViewFrame();
    if (!pFrame) return;
    // The frame would show the neighbour of the print view's tab: the
    // window printed is shown again instead.
    auto* pPrintView = dynamic_cast<CRptPrintView*>(pFrame->GetActiveView());
    // Copied out before the close, because the print view may no longer exist once the message has
    // been handled.
    CView* pReturn = pPrintView ? pPrintView->m_pReturnView : nullptr;
    // Sent, not posted, so the close is finished when the active view is looked at below.
    pFrame->SendMessage(WM_CLOSEVIEW, 3, 0);
    pFrame->ShowViewTabs(TRUE);
    if (!pReturn || pReturn == pFrame->GetActiveView()) return;
    // The remembered pointer is only compared with the frame's entries and not dereferenced, so a
    // view closed in the meantime is simply not found.
    for (int i = 0; i < pFrame->GetEntryCount(); ++i)
    {
        const ViewEntry* pEntry = pFrame->GetEntry(i);
        if (pEntry && pEntry->view == pReturn)
        {
            pFrame->ActivateView(pEntry->view, pEntry->title, pEntry->code);
            return;
        }
    }
    // Reached when no entry matched: the frame's back view is asked for separately and has its own
    // way of being shown.
    if (pReturn == pFrame->GetBackView()) pFrame->ShowBackView();
}
