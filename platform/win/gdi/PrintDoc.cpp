// Printer contexts and their documents: a PDF surface per document, one
// sheet per page, drawn in device pixels (the surface's scale turns them
// into PDF points) with the printable area's corner as the device origin.
#include "platform/win/gdi/PrintDoc.h"

#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/PdfFontPrograms.h"

#include <cairo-pdf.h>

using namespace gdi;

namespace
{

// Runs documents on printer contexts and replays recorded pages. StartDoc gets a file name from
// the context's PrintTarget and makes a PDF surface the drawing target; EndDoc closes the surface,
// shrinks the file's fonts and hands the file to the target. The calls must nest as StartDoc,
// StartPage, EndPage, EndDoc, which the inDocument and inPage flags of PrinterState enforce. A
// page recorder is the same kind of context without a PrinterState, so the document calls reject
// it; it draws into a recording surface that PlayPageRecorder scales onto another context.
PrinterContextFactory& Factory()
{
    static PrinterContextFactory factory = nullptr;
    return factory;
}

// The printer context of hdc, or null.
DeviceContext* PrinterDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc && dc->kind == DeviceKind::Printer && dc->printer ? dc : nullptr;
}

// Closes the document's surface; true when everything reached the file.
bool CloseSurface(DeviceContext& dc)
{
    // There is no target once the surface has been closed, so a second call, as when EndDoc fails
    // and then calls Abandon, does nothing and answers false.
    if (!dc.target) return false;
    FlushLines(dc);
    // Finishing writes out what Cairo still holds, so the status is read after it, and before the
    // context lets go of the surface.
    cairo_surface_finish(dc.target);
    const bool ok = cairo_surface_status(dc.target) == CAIRO_STATUS_SUCCESS;
    SetDCTarget(dc, nullptr);
    return ok;
}

// A context answering as a printer with these metrics, its device origin
// at the printable area's corner.
std::unique_ptr<DeviceContext> NewPrinterLikeDC(const PrinterMetrics& m)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Printer;
    dc->technology = DT_RASPRINTER;
    dc->dpiX = m.dpiX;
    dc->dpiY = m.dpiY;
    dc->deviceSize = m.printable;
    dc->physicalSize = m.physical;
    dc->physicalOffset = m.offset;
    // The PDF and recording surfaces cover the whole sheet, so this offset moves device (0, 0) to
    // the printable corner. The visible region below is in device coordinates and therefore starts
    // at 0, 0.
    dc->offset = m.offset;
    dc->visible = Region(RECT{0, 0, m.printable.cx, m.printable.cy});
    return dc;
}

// Drops the open document. The surface is closed before the target removes the file, so nothing is
// written to it afterwards, and the name is cleared only once CancelDocument has received it.
void Abandon(DeviceContext& dc)
{
    PrinterState& p = *dc.printer;
    CloseSurface(dc);
    p.target->CancelDocument(p.file);
    p.file.clear();
    p.inDocument = p.inPage = false;
}

} // namespace

namespace gdi
{

PrinterState::~PrinterState()
{
    // A context deleted in the middle of a document leaves nothing behind.
    if (inDocument && target) target->CancelDocument(file);
}

} // namespace gdi

// Returning the previous factory lets a caller put it back later; null uninstalls, after which
// CreatePrinterFromFactory answers null.
PrinterContextFactory SetPrinterContextFactory(PrinterContextFactory factory)
{
    PrinterContextFactory old = Factory();
    Factory() = factory;
    return old;
}

HDC CreatePrinterFromFactory(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode)
{
    return Factory() ? Factory()(driver, device, output, devMode) : nullptr;
}

// Takes ownership of target even when it answers null for bad metrics. The resolutions must be
// positive because StartDoc divides by them.
HDC CreatePrinterContext(std::unique_ptr<PrintTarget> target, const PrinterMetrics& m)
{
    if (!target || m.dpiX <= 0 || m.dpiY <= 0 || m.printable.cx <= 0 || m.printable.cy <= 0)
        return nullptr;
    auto dc = NewPrinterLikeDC(m);
    dc->printer = std::make_unique<PrinterState>();
    dc->printer->target = std::move(target);
    return AddDC(std::move(dc));
}

std::string PrintErrorOf(HDC hdc)
{
    DeviceContext* dc = PrinterDC(hdc);
    return dc ? dc->printer->error : std::string();
}

// Every failure leaves the context without a document, ready for another StartDoc. A call refused
// at the first check keeps the earlier error text, since the text is cleared only after it.
int StartDoc(HDC hdc, const DOCINFO* lpdi)
{
    // Shared by all printer contexts and raised only on success, so the first document started is
    // job 1.
    static int lastJob = 0;
    DeviceContext* dc = PrinterDC(hdc);
    if (!dc || !lpdi || dc->printer->inDocument) return SP_ERROR;
    PrinterState& p = *dc->printer;
    p.error.clear();
    p.file = p.target->BeginDocument(*lpdi);
    if (p.file.empty())
    {
        p.error = p.target->LastError();
        return SP_ERROR;
    }
    // A PDF page is measured in points, 72 to the inch: a sheet 4960 pixels wide at 600 dpi
    // becomes 4960 * 72 / 600 = 595.2 points.
    const double w = dc->physicalSize.cx * 72.0 / dc->dpiX;
    const double h = dc->physicalSize.cy * 72.0 / dc->dpiY;
    cairo_surface_t* surface = cairo_pdf_surface_create(p.file.c_str(), w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        p.error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        p.target->CancelDocument(p.file);
        p.file.clear();
        return SP_ERROR;
    }
    if (lpdi->lpszDocName)
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, lpdi->lpszDocName);
    // At 600 dpi the scale is 0.12, so drawing code keeps using device pixels and 600 of them span
    // 72 points.
    cairo_surface_set_device_scale(surface, 72.0 / dc->dpiX, 72.0 / dc->dpiY);
    SetDCTarget(*dc, surface);
    // Drops the creating reference; from here the context's own hold keeps the surface alive.
    cairo_surface_destroy(surface);
    p.inDocument = true;
    return ++lastJob;
}

// Only marks the page as open: a PDF surface already has a blank page to draw on, and EndPage's
// cairo_surface_show_page moves on to the next.
int StartPage(HDC hdc)
{
    DeviceContext* dc = PrinterDC(hdc);
    if (!dc || !dc->printer->inDocument || dc->printer->inPage) return SP_ERROR;
    dc->printer->inPage = true;
    return 1;
}

int EndPage(HDC hdc)
{
    DeviceContext* dc = PrinterDC(hdc);
    if (!dc || !dc->printer->inPage) return SP_ERROR;
    // Pending lines belong to this page and must reach the surface before it is shown.
    FlushLines(*dc);
    cairo_surface_show_page(dc->target);
    dc->printer->inPage = false;
    return 1;
}

int EndDoc(HDC hdc)
{
    DeviceContext* dc = PrinterDC(hdc);
    if (!dc || !dc->printer->inDocument) return SP_ERROR;
    PrinterState& p = *dc->printer;
    // A page left open is ended here, so its drawing still goes into the document.
    if (p.inPage) EndPage(hdc);
    // Cairo's subsets of CJK fonts carry the whole font's subroutine
    // tables; the finished file gets its fonts without them.
    if (!CloseSurface(*dc) || !CompactPdfFontPrograms(p.file))
    {
        p.error = "The document could not be written.";
        Abandon(*dc);
        return SP_ERROR;
    }
    // Cleared before delivery because the target now answers for the file; otherwise deleting the
    // context would cancel a document already handed over.
    p.inDocument = false;
    const bool delivered = p.target->FinishDocument(p.file);
    p.file.clear();
    if (!delivered)
    {
        p.error = p.target->LastError();
        return SP_ERROR;
    }
    return 1;
}

int AbortDoc(HDC hdc)
{
    DeviceContext* dc = PrinterDC(hdc);
    if (!dc || !dc->printer->inDocument) return SP_ERROR;
    Abandon(*dc);
    return 1;
}

namespace
{

// A recorder: a printer-like context without a document.
DeviceContext* RecorderDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc && dc->kind == DeviceKind::Printer && !dc->printer ? dc : nullptr;
}

// Gives the context an empty recording surface in place of its current target, which is how both a
// new and a reset recorder start blank.
void NewRecording(DeviceContext& dc)
{
    // The sheet in device pixels; the context's origin is the printable
    // area's corner on it.
    const cairo_rectangle_t extents{0, 0, static_cast<double>(dc.physicalSize.cx),
                                    static_cast<double>(dc.physicalSize.cy)};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    SetDCTarget(dc, surface);
    cairo_surface_destroy(surface);
}

} // namespace

// Unlike CreatePrinterContext this also demands a positive sheet size, because PlayPageRecorder
// divides by it.
HDC CreatePageRecorder(const PrinterMetrics& m)
{
    if (m.dpiX <= 0 || m.dpiY <= 0 || m.printable.cx <= 0 || m.printable.cy <= 0 ||
        m.physical.cx <= 0 || m.physical.cy <= 0)
        return nullptr;
    auto dc = NewPrinterLikeDC(m);
    NewRecording(*dc);
    return AddDC(std::move(dc));
}

BOOL ResetPageRecorder(HDC hdcRecorder)
{
    DeviceContext* dc = RecorderDC(hdcRecorder);
    if (!dc) return FALSE;
    NewRecording(*dc);
    return TRUE;
}

BOOL PlayPageRecorder(HDC hdcRecorder, HDC hdcDest, const RECT& rcDest)
{
    DeviceContext* src = RecorderDC(hdcRecorder);
    DeviceContext* dest = LookupDC(hdcDest);
    if (!src || !dest || !dest->target || rcDest.right <= rcDest.left ||
        rcDest.bottom <= rcDest.top)
        return FALSE;
    FlushLines(*src);
    FlushLines(*dest);
    if (dest->bitmap) dest->bitmap->LoadDib();
    cairo_surface_flush(dest->target);
    cairo_t* cr = cairo_create(dest->target);
    // The clip rectangles are in device coordinates and the Cairo context draws in surface pixels,
    // hence the offset. An empty area gives an empty path, which clips everything away.
    Region area = dest->ClipArea();
    area.Offset(dest->offset.x, dest->offset.y);
    for (const RECT& r : area.Rects())
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    const double w = rcDest.right - rcDest.left;
    const double h = rcDest.bottom - rcDest.top;
    cairo_translate(cr, rcDest.left + dest->offset.x, rcDest.top + dest->offset.y);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // A sheet 4960 pixels wide shown 496 wide gives a scale of 0.1. The axes scale separately, so
    // a rectangle of other proportions stretches the page.
    cairo_scale(cr, w / src->physicalSize.cx, h / src->physicalSize.cy);
    cairo_set_source_surface(cr, src->target, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo's drawing is marked before StoreDib, the counterpart of the LoadDib made before
    // drawing.
    cairo_surface_mark_dirty(dest->target);
    if (dest->bitmap) dest->bitmap->StoreDib();
    return TRUE;
}
