// Prints pages on the printing layer's PDF printer into a file: the
// context made with the given paper, the caller's preparation before the
// document starts (a report counts its pages there), every page drawn
// between StartPage and EndPage, the caller's closing step, then the end of
// the document. The report template driver and the printing benchmark
// share it.
#pragma once

#include "platform/win/print/DevMode.h"

#include <functional>
#include <string>

class CDC;

struct PdfPagesResult
{
    bool bOk = false; // the document was written
    int nPages = 0;   // pages printed
    int nFailed = 0;  // pages whose routine answered false
};

struct PdfPagesJob
{
    // Before the document: answers the number of pages.
    std::function<int(CDC&)> begin;
    // Draws page nPage (from 1) after StartPage; false counts it as failed.
    std::function<bool(CDC&, int nPage)> page;
    // After the last page, before the document ends; may be empty.
    std::function<void(CDC&)> end;
};

// pDevMode null: the PDF printer's own paper.
PdfPagesResult PrintPdfPages(const std::string& strPath, const DEVMODE* pDevMode,
                             const PdfPagesJob& job);
