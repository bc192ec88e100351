// Prints a report template bound to its data into a PDF file the way the
// print views do: CReport::BeginPrinting (which counts the pages), then
// CReport::PrintPage for every page with the current page and the drawing
// rectangle set, then CReport::EndPrinting, on the PDF printer with the
// template's paper, the content moved by the template's left and top
// margins.
#pragma once

#include "testing/report_print/PdfPages.h"

#include <string>

class CReport;

// The pages counted and printed; failed ones are those whose page routine
// answered 0.
using RptPdfResult = PdfPagesResult;

// The page routine gives every band the printable width inside the margins.
RptPdfResult PrintReportToPdf(CReport& report, const std::string& strPath);
