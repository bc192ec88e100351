/*
 * Adapts a report to the three callbacks of PrintPdfPages, which share one print info and one draw
 * info by reference: begin fills them before any page is drawn.
 */
#include "testing/report_print/RptPdfDriver.h"

#include "platform/win/docview/PrintInfo.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/print/Printers.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "testing/report_print/PdfPages.h"

RptPdfResult PrintReportToPdf(CReport& report, const std::string& strPath)
{
    print::PrinterSettings settings = print::PdfPrinterSettings();
    DEVMODE dm = print::MakeDevMode(settings);
    dm.dmPaperSize = report.m_nPaperSize;
    dm.dmOrientation = report.m_nOrientation;
    // A custom size applies only when both sides are positive.
    if (report.m_nPaperLength > 0 && report.m_nPaperWidth > 0)
    {
        dm.dmPaperLength = report.m_nPaperLength;
        dm.dmPaperWidth = report.m_nPaperWidth;
    }
    CPrintInfo info;
    CRptDrawInfo draw;
    draw.m_pInfo = &info;
    PdfPagesJob job;
    job.begin = [&](CDC& dc)
    {
        dc.SetMapMode(MM_TWIPS);
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // Converts pixels to twips, so the map mode must be set first; y grows upwards, leaving
        // bottom negative.
        dc.DPtoLP(&info.m_rectDraw);
        draw.m_pDC = &dc;
        report.BeginPrinting(&draw);
        return static_cast<int>(info.GetMaxPage());
    };
    job.page = [&](CDC& dc, int nPage)
    {
        // With both margins 720, the origin (-720, 720) puts logical (0, 0) half an inch right and
        // down.
        dc.SetMapMode(MM_TWIPS);
        // As on the views' paper, the template's left and top margins move
        // the page content.
        dc.SetWindowOrg(-report.m_nLeftMargin, report.m_nTopMargin);
        info.m_nCurPage = static_cast<UINT>(nPage);
        return report.PrintPage(&draw) != 0;
    };
    job.end = [&](CDC&) { report.EndPrinting(&draw); };
    return PrintPdfPages(strPath, &dm, job);
}
