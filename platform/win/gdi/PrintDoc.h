// Printed documents at the handle level: a printer context draws its pages
// into a PDF file through the same calls as the screen, between StartDoc and
// EndDoc, one page between StartPage and EndPage. Where the finished file
// goes (a file the program named, a print queue) is the business of the
// printer device behind the context (platform/win/print), which creates the
// context through CreatePrinterContext and answers CreateDC for printers
// through the factory it installs.
#pragma once

#include "platform/win/gdi/DCApi.h"

#include <memory>
#include <string>

// StartDoc and the page calls answer SP_ERROR on failure.
#define SP_ERROR (-1)

struct DOCINFO
{
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file the document is written to, or null
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using DOCINFOA = DOCINFO;
using LPDOCINFO = DOCINFO*;

// A job number (> 0), or SP_ERROR when the document cannot be started: the
// context is no printer, a document is already open, or its file cannot be
// written.
int StartDoc(HDC hdc, const DOCINFO* lpdi);
int StartPage(HDC hdc);
// Ends the page (it goes into the document); SP_ERROR without an open page.
int EndPage(HDC hdc);
// Finishes the document and delivers it; SP_ERROR when it could not be
// delivered, in which case no partial file is left.
int EndDoc(HDC hdc);
// Abandons the document and removes what it had written.
int AbortDoc(HDC hdc);

// The device behind a printer context.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    // The file the document's PDF is written to; empty when the document
    // cannot start (its reason kept for LastError).
    virtual std::string BeginDocument(const DOCINFO& info) = 0;
    // The PDF file is complete: deliver it. False when it could not be;
    // either way the working file is gone or has become the output.
    virtual bool FinishDocument(const std::string& pdfPath) = 0;
    // The document was abandoned or failed: remove the working file.
    virtual void CancelDocument(const std::string& pdfPath) = 0;
    // Why the last document failed, for the caller's message.
    virtual std::string LastError() const = 0;
};

// The measurements of a printer context, in device pixels.
struct PrinterMetrics
{
    int dpiX = 600;
    int dpiY = 600;
    SIZE physical{0, 0};  // the whole sheet
    POINT offset{0, 0};   // the printable area's top-left on the sheet
    SIZE printable{0, 0}; // the printable area
};

// A printer context over target; its device origin is the printable
// area's top-left corner.
HDC CreatePrinterContext(std::unique_ptr<PrintTarget> target, const PrinterMetrics& metrics);
// Why the printer context's last document failed; empty when it did not.
std::string PrintErrorOf(HDC hdc);

// What CreateDC asks for every driver other than the display.
using PrinterContextFactory = HDC (*)(LPCSTR driver, LPCSTR device, LPCSTR output,
                                      const void* devMode);
// Installs the factory; returns the one before.
PrinterContextFactory SetPrinterContextFactory(PrinterContextFactory factory);

// A context with a printer's metrics that records one page instead of
// printing it, for print previews: it answers GetDeviceCaps as the printer
// does (TECHNOLOGY DT_RASPRINTER, so CDC::IsPrinting is TRUE) and keeps
// every drawing call as vectors. StartDoc and the page calls fail on it.
HDC CreatePageRecorder(const PrinterMetrics& metrics);
// Forgets what the recorder drew (the next page starts blank).
BOOL ResetPageRecorder(HDC hdcRecorder);
// Paints the recorded sheet into the device rectangle rcDest of hdcDest,
// scaled to fill it, over white paper; the rest of hdcDest is untouched.
BOOL PlayPageRecorder(HDC hdcRecorder, HDC hdcDest, const RECT& rcDest);
