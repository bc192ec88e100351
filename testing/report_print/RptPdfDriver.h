// Prints a report template bound to its data into a PDF file the way the
// print views do: CReport::BeginPrinting (which counts the pages), then
// CReport::PrintPage for every page with the current page and the drawing
// rectangle set, then CReport::EndPrinting, on the PDF printer with the
// template's paper.
#pragma once

#include <string>

class CReport;

struct RptPdfResult
{
    bool bOk = false; // the document was written
    int nPages = 0;   // pages counted and printed
    int nFailed = 0;  // pages whose page routine answered 0
};

// Gives every band the printable width before printing.
RptPdfResult PrintReportToPdf(CReport& report, const std::string& strPath);
