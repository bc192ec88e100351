// Printer contexts for the printers of Printers.h: the factory CreateDC
// asks, and the devices behind the contexts. A document is written to a
// working file next to where it ends up; only a complete document becomes
// the named file or goes to the queue, so a failed or abandoned one leaves
// nothing behind.
#include "platform/base/Places.h"
#include "platform/win/print/Printers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace print
{

namespace
{

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates an empty working file from a template ending in XXXXXX and a
// suffix; empty with error set, naming the file it stands for (the user's
// output file, or the folder of a spool file), when it cannot be created.
std::string MakeWorkingFile(std::string templ, int suffixLength, const std::string& named,
                            std::string& error)
{
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = mkstemps(buf.data(), suffixLength);
    if (fd < 0)
    {
        error = "The file \"" + named + "\" cannot be written: " + std::strerror(errno);
        return {};
    }
    close(fd);
    return buf.data();
}

class PrinterTarget : public PrintTarget
{
public:
    explicit PrinterTarget(PrinterSettings settings) : m_settings(std::move(settings)) {}

    std::string BeginDocument(const DOCINFO& info) override
    {
        m_error.clear();
        m_title = info.lpszDocName ? info.lpszDocName : "";
        m_output = info.lpszOutput ? info.lpszOutput : "";
        if (!m_output.empty())
        {
            const std::string folder = FolderOf(m_output);
            return MakeWorkingFile(folder + "/.fab-print-XXXXXX.part", 5, m_output, m_error);
        }
        if (!m_settings.isQueue)
        {
            m_error = "No output file was given.";
            return {};
        }
        // The spool file goes to the folder TMPDIR names, else to this
        // user's own temporary folder.
        const char* tmp = std::getenv("TMPDIR");
        const std::string folder =
            tmp && *tmp ? std::string(tmp) + "/" : AfxGetTempFolder().str();
        return MakeWorkingFile(folder + "fab-print-XXXXXX.pdf", 4, folder + "fab-print-XXXXXX.pdf",
                               m_error);
    }

    bool FinishDocument(const std::string& pdfPath) override
    {
        if (!m_output.empty())
        {
            if (std::rename(pdfPath.c_str(), m_output.c_str()) == 0) return true;
            m_error = "The file \"" + m_output + "\" cannot be written: " + std::strerror(errno);
            std::remove(pdfPath.c_str());
            return false;
        }
        const int job = SubmitPdf(m_settings.name, pdfPath, m_title, m_settings.copies, m_error);
        std::remove(pdfPath.c_str());
        return job > 0;
    }

    void CancelDocument(const std::string& pdfPath) override
    {
        if (!pdfPath.empty()) std::remove(pdfPath.c_str());
    }

    std::string LastError() const override { return m_error; }

private:
    PrinterSettings m_settings;
    std::string m_title;
    std::string m_output;
    std::string m_error;
};

HDC CreatePrinter(LPCSTR, LPCSTR device, LPCSTR, const void* devMode)
{
    if (!device || !*device) return nullptr;
    PrinterSettings settings;
    std::string error;
    if (!PrinterSettingsFor(device, settings, error)) return nullptr;
    if (devMode) ApplyDevMode(*static_cast<const DEVMODE*>(devMode), settings);
    const PrinterMetrics metrics = MetricsFor(settings);
    return CreatePrinterContext(std::make_unique<PrinterTarget>(settings), metrics);
}

struct Installer
{
    Installer() { SetPrinterContextFactory(&CreatePrinter); }
};
const Installer installer;

} // namespace

} // namespace print

// Named by the library's link options so that this object, and with it the
// factory, is in every program that links the library.
extern "C"
{
    int fab_win_print_devices = 1;
}

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    std::string driver, device, output;
    if (!print::ReadDevNames(hDevNames, driver, device, output)) return nullptr;
    const DEVMODE* dm = nullptr;
    if (hDevMode && GlobalSize(hDevMode) >= sizeof(DEVMODE))
        dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
    HDC hdc = CreateDC(driver.c_str(), device.c_str(), output.c_str(), dm);
    if (dm) GlobalUnlock(hDevMode);
    return hdc;
}

BOOL GetPrinterHandles(LPCSTR lpszDevice, HGLOBAL* phDevMode, HGLOBAL* phDevNames)
{
    if (phDevMode) *phDevMode = nullptr;
    if (phDevNames) *phDevNames = nullptr;
    if (!phDevMode || !phDevNames) return FALSE;
    std::string name, def;
    const bool haveDefault = print::DefaultPrinterName(def);
    if (lpszDevice)
        name = lpszDevice;
    else if (haveDefault)
        name = def;
    else
        return FALSE;
    print::PrinterSettings settings;
    std::string error;
    if (!print::PrinterSettingsFor(name, settings, error)) return FALSE;
    *phDevMode = print::NewDevModeBlock(print::MakeDevMode(settings));
    *phDevNames =
        print::NewDevNamesBlock(print::kPrinterDriver, name, "", haveDefault && name == def);
    if (*phDevMode && *phDevNames) return TRUE;
    GlobalFree(*phDevMode);
    GlobalFree(*phDevNames);
    *phDevMode = *phDevNames = nullptr;
    return FALSE;
}
