// The print loop of views, the application's printer and print setup.
#include "platform/win/docview/View.h"

#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/dlg/PrintDialog.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/PrintInfo.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/print/Printers.h"

#include <algorithm>

namespace
{

// The application's printer for the print routines.
class CPrintHost : public CWinAppPrintHost
{
public:
    BOOL GetPrinterDeviceDefaults(CWinApp& app, PRINTDLG* pPrintDlg) override
    {
        if (!app.m_hDevNames)
        {
            HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
            if (!GetPrinterHandles(nullptr, &hDevMode, &hDevNames)) return FALSE;
            app.SelectPrinter(hDevNames, hDevMode);
        }
        pPrintDlg->hDevMode = app.m_hDevMode;
        pPrintDlg->hDevNames = app.m_hDevNames;
        return TRUE;
    }

    void OnFilePrintSetup(CWinApp& app) override
    {
        CPrintDialog dlg(TRUE);
        GetPrinterDeviceDefaults(app, &dlg.m_pd);
        // The dialog freed the blocks it replaced.
        if (dlg.DoModal() == IDOK) app.SelectPrinter(dlg.m_pd.hDevNames, dlg.m_pd.hDevMode, FALSE);
    }
};

CPrintHost g_printHost;

// The prompt for a job that could not start or finish, with the reason
// the printer gave when it gave one.
void ReportPrintFailure(HDC hdc)
{
    const std::string reason = hdc ? PrintErrorOf(hdc) : std::string();
    if (reason.empty())
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString text;
    text.LoadString(AFX_IDP_FAILED_TO_START_PRINT);
    text += "\n\n";
    text += reason.c_str();
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, AFX_IDP_FAILED_TO_START_PRINT);
}

} // namespace

void AfxInstallPrintHost()
{
    if (AfxGetWinAppPrintHost() != &g_printHost) AfxSetWinAppPrintHost(&g_printHost);
}

namespace
{
const bool g_bPrintHostInstalled = (AfxInstallPrintHost(), true);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

CPrintDialog* CView::PrintDialogOf(CPrintInfo* pInfo)
{
    if (!pInfo->m_pPD)
    {
        // Blocks the dialog holds that are not the application's printer
        // go with it.
        pInfo->m_pOwnedPD = std::shared_ptr<CPrintDialog>(
            new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION |
                                        PD_HIDEPRINTTOFILE),
            [](CPrintDialog* p)
            {
                const CWinApp* app = AfxGetApp();
                if (!app || p->m_pd.hDevMode != app->m_hDevMode) GlobalFree(p->m_pd.hDevMode);
                if (!app || p->m_pd.hDevNames != app->m_hDevNames) GlobalFree(p->m_pd.hDevNames);
                if (p->m_pd.hDC) ::DeleteDC(p->m_pd.hDC);
                delete p;
            });
        pInfo->m_pPD = pInfo->m_pOwnedPD.get();
    }
    return pInfo->m_pPD;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    AfxInstallPrintHost();
    PRINTDLG& pd = PrintDialogOf(pInfo)->m_pd;
    pd.nMinPage = static_cast<WORD>(std::min<UINT>(pInfo->GetMinPage(), 0xffff));
    pd.nMaxPage = static_cast<WORD>(std::min<UINT>(pInfo->GetMaxPage(), 0xffff));
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    if (pd.nMinPage > pd.nMaxPage) pd.nMaxPage = pd.nMinPage;
    if (pd.nMinPage == pd.nMaxPage)
        pd.Flags |= PD_NOPAGENUMS;
    else
        pd.Flags &= ~PD_NOPAGENUMS;

    CWinApp* pApp = AfxGetApp();
    bool chosen = false;
    if (pInfo->m_bPreview || pInfo->m_bDirect)
    {
        // The application's printer without asking; a preview without any
        // printer shows the pages of the PDF printer.
        if (pApp && pApp->GetPrinterDeviceDefaults(&pd))
            chosen = true;
        else if (pInfo->m_bPreview)
        {
            HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
            if (GetPrinterHandles(print::kPdfPrinterName, &hDevMode, &hDevNames))
            {
                pd.hDevMode = hDevMode;
                pd.hDevNames = hDevNames;
                chosen = true;
            }
        }
    }
    if (!chosen)
    {
        // The dialog starts from the application's printer and its choice
        // becomes the application's.
        if (pApp && !pd.hDevNames) pApp->GetPrinterDeviceDefaults(&pd);
        // The dialog frees the blocks it replaces; the application's own
        // are freed here when the dialog started from others.
        const bool bAppBlocks =
            pApp && pd.hDevNames == pApp->m_hDevNames && pd.hDevMode == pApp->m_hDevMode;
        if (pInfo->m_pPD->DoModal() != IDOK) return FALSE;
        if (pApp) pApp->SelectPrinter(pd.hDevNames, pd.hDevMode, !bAppBlocks);
    }
    if (!pInfo->m_pPD->CreatePrinterDC()) return FALSE;
    if (pd.Flags & PD_PAGENUMS)
    {
        pInfo->m_nFromPage = pd.nFromPage;
        pInfo->m_nToPage = pd.nToPage;
    }
    else
    {
        pInfo->m_nFromPage = pInfo->GetMinPage();
        pInfo->m_nToPage = pInfo->GetMaxPage();
    }
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    printInfo.m_bDirect = m_nCommandID == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&printInfo)) return;
    CPrintDialog* pPD = printInfo.m_pPD;
    HDC hdc = pPD ? pPD->m_pd.hDC : nullptr;
    if (!hdc)
    {
        ReportPrintFailure(nullptr);
        return;
    }
    pPD->m_pd.hDC = nullptr; // the loop's from here on

    // The job is named after the document (or the frame), 31 characters
    // at most; a chosen file is where it goes.
    CString title;
    if (CDocument* pDoc = GetDocument())
        title = pDoc->GetTitle();
    else if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetWindowText(title);
    if (title.GetLength() > 31) title = title.Left(31);
    const CString output = pPD->GetPortName();
    DOCINFO di{};
    di.cbSize = sizeof(di);
    di.lpszDocName = title.GetString();
    di.lpszOutput = output.IsEmpty() ? nullptr : output.GetString();

    CDC dc;
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &printInfo);
    CWnd* pMain = AfxGetMainWnd();
    const bool disable = pMain && pMain->IsWindowEnabled();
    if (disable) pMain->EnableWindow(FALSE);

    printInfo.m_nJobNumber = dc.StartDoc(&di);
    if (printInfo.m_nJobNumber == SP_ERROR)
    {
        if (disable) pMain->EnableWindow(TRUE);
        OnEndPrinting(&dc, &printInfo);
        ReportPrintFailure(hdc);
        ::DeleteDC(dc.Detach());
        return;
    }

    // From and to clamped into the document's pages; backwards when the
    // range is given so.
    const UINT minPage = printInfo.GetMinPage(), maxPage = printInfo.GetMaxPage();
    const UINT from = std::clamp(printInfo.GetFromPage(), minPage, std::max(minPage, maxPage));
    const UINT to = std::clamp(printInfo.GetToPage(), minPage, std::max(minPage, maxPage));
    const int step = to >= from ? 1 : -1;
    const UINT end = to == 0xffff ? 0xffff : static_cast<UINT>(static_cast<int>(to) + step);
    bool error = false;
    for (printInfo.m_nCurPage = from; printInfo.m_nCurPage != end;
         printInfo.m_nCurPage = static_cast<UINT>(static_cast<int>(printInfo.m_nCurPage) + step))
    {
        OnPrepareDC(&dc, &printInfo);
        if (!printInfo.m_bContinuePrinting) break;
        printInfo.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&printInfo.m_rectDraw);
        if (dc.StartPage() < 0)
        {
            error = true;
            break;
        }
        OnPrepareDC(&dc, &printInfo);
        OnPrint(&dc, &printInfo);
        if (dc.EndPage() < 0)
        {
            error = true;
            break;
        }
    }
    if (error)
        dc.AbortDoc();
    else if (dc.EndDoc() < 0)
        error = true;
    if (disable) pMain->EnableWindow(TRUE);
    OnEndPrinting(&dc, &printInfo);
    if (error) ReportPrintFailure(hdc);
    ::DeleteDC(dc.Detach());
}
