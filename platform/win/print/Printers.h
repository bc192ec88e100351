// Printer devices: the CUPS destinations with their default settings, the
// always present "Print to PDF file" device, how a DEVMODE changes those
// settings, and the pixel metrics a printer context gets from them.
#pragma once

#include "platform/win/gdi/PrintDoc.h"
#include "platform/win/print/DevMode.h"

#include <string>
#include <vector>

namespace print
{

// The device name of the printer that writes PDF files and nothing else.
inline constexpr const char* kPdfPrinterName = "Print to PDF file";
// The driver name printer names carry in DEVNAMES.
inline constexpr const char* kPrinterDriver = "CUPS";

// What a printer prints with. Sizes are of the portrait sheet; the margins
// are the unprintable edges of the portrait sheet, hundredths of a
// millimetre.
struct PrinterSettings
{
    std::string name;
    bool isQueue = false;
    short paper = DMPAPER_A4;
    int width = 2100;  // tenths of a millimetre
    int length = 2970; // tenths of a millimetre
    std::string formName = "A4";
    short orientation = DMORIENT_PORTRAIT;
    short source = DMBIN_AUTO;
    int dpi = 600;
    int copies = 1; // copies of the whole document a queue prints
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

// The print queues by name, the default first; empty without a scheduler.
std::vector<std::string> PrinterNames();
// The default queue's name: the one the scheduler names, else the only or
// first one. False when there is no queue at all.
bool DefaultPrinterName(std::string& name);
// The settings of a queue (its default media, orientation, resolution and
// the media's margins) or of the PDF printer; false when there is no such
// printer (error says why).
bool PrinterSettingsFor(const std::string& name, PrinterSettings& out, std::string& error);
// The PDF printer's settings: A4 portrait, 600 dpi, no margins.
PrinterSettings PdfPrinterSettings();

// Applies the members of dm its dmFields marks valid.
void ApplyDevMode(const DEVMODE& dm, PrinterSettings& settings);
// A DEVMODE holding settings, all the paper members marked valid.
DEVMODE MakeDevMode(const PrinterSettings& settings);
// The context's metrics for the settings, in device pixels.
PrinterMetrics MetricsFor(const PrinterSettings& settings);

// Sends a finished PDF file to a queue as a job; the job's number, or 0
// (error says why).
int SubmitPdf(const std::string& queue, const std::string& pdfPath, const std::string& title, int copies,
              std::string& error);

} // namespace print

// A printer context from DEVNAMES and DEVMODE blocks (either DEVMODE may be
// null: the printer's defaults); null when the printer does not exist.
HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);
// New DEVMODE and DEVNAMES blocks (the caller frees them) for a printer
// (null: the default one). FALSE, both null, when there is no such printer;
// so without any print queue there is no default printer.
BOOL GetPrinterHandles(LPCSTR lpszDevice, HGLOBAL* phDevMode, HGLOBAL* phDevNames);
