/*
 * Runs one print job from device context to finished file, with the caller's callbacks supplying
 * the page count and the drawing.
 */
#include "testing/report_print/PdfPages.h"

#include "platform/win/gdi/DC.h"
#include "platform/win/print/Printers.h"

PdfPagesResult PrintPdfPages(const std::string& strPath, const DEVMODE* pDevMode,
                             const PdfPagesJob& job)
{
    PdfPagesResult result;
    CDC dc;
    if (!dc.CreateDC(print::kPrinterDriver, print::kPdfPrinterName, nullptr, pDevMode))
        return result;
    result.nPages = job.begin ? job.begin(dc) : 0;
    DOCINFO di{sizeof(DOCINFO), "Report", strPath.c_str(), nullptr, 0};
    if (dc.StartDoc(&di) <= 0) return result;
    for (int nPage = 1; nPage <= result.nPages; ++nPage)
    {
        dc.StartPage();
        // A failed page is only counted: the loop goes on, and bOk depends on EndDoc alone.
        if (!job.page(dc, nPage)) ++result.nFailed;
        dc.EndPage();
    }
    if (job.end) job.end(dc);
    result.bOk = dc.EndDoc() > 0;
    return result;
}
