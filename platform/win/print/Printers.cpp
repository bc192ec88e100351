// The print queues through libcups: CUPS_SERVER (or the client
// configuration) names the scheduler; nothing here runs a program.
#include "platform/win/print/Printers.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>

namespace print
{

namespace
{

// The destinations, freed when the list goes away.
class Dests
{
public:
    // The initialisers below run first, so m_dests is null when libcups fills it in. With no
    // scheduler the count gives the loops nothing to visit.
    Dests() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests); }
    // The pointers At, Find and Default hand out lie inside this array and die with it, so callers
    // copy names out while the Dests object still lives. Copying is deleted because two objects
    // would free the same array.
    ~Dests() { cupsFreeDests(m_count, m_dests); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;

    int Count() const { return m_count; }
    cups_dest_t* At(int i) const { return &m_dests[i]; }
    cups_dest_t* Find(const std::string& name) const
    {
        // Instances (queue/instance) are the user's option sets, not printers.
        for (int i = 0; i < m_count; ++i)
            if (!m_dests[i].instance && name == m_dests[i].name) return &m_dests[i];
        return nullptr;
    }
    // Goes through the list twice: first for a plain queue marked as default, then for the first
    // plain queue. A default mark on an instance does not count, so then the second pass decides.
    cups_dest_t* Default() const
    {
        for (int i = 0; i < m_count; ++i)
            if (m_dests[i].is_default && !m_dests[i].instance) return &m_dests[i];
        for (int i = 0; i < m_count; ++i)
            if (!m_dests[i].instance) return &m_dests[i];
        return nullptr;
    }

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

// "300dpi", "300x600dpi" or "118dpcm" as dots per inch across; 0 otherwise.
int ParseResolution(const char* text)
{
    if (!text) return 0;
    char* end = nullptr;
    const long x = std::strtol(text, &end, 10);
    // Text without leading digits gives 0 and ends here too. The upper bound also keeps the dpcm
    // conversion below well inside an int.
    if (x <= 0 || x > 10000) return 0;
    // For "300x600dpi" this moves end past the 600 so that the unit can be compared; the second
    // number itself is dropped.
    if (*end == 'x') std::strtol(end + 1, &end, 10);
    if (std::strcmp(end, "dpi") == 0) return static_cast<int>(x);
    // Rounds to the nearest: 118 dpcm gives (118 * 254 + 50) / 100 = 300 dpi.
    if (std::strcmp(end, "dpcm") == 0) return static_cast<int>((x * 254 + 50) / 100);
    return 0;
}

// An option set on the destination wins over the default the printer reports. 0 means neither is
// known, and the caller then keeps the dpi it already has.
int DefaultResolution(cups_dest_t* dest, cups_dinfo_t* info)
{
    if (int dpi =
            ParseResolution(cupsGetOption("printer-resolution", dest->num_options, dest->options)))
        return dpi;
    if (!info) return 0;
    ipp_attribute_t* attr =
        cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
    if (!attr || ippGetValueTag(attr) != IPP_TAG_RESOLUTION) return 0;
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = ippGetResolution(attr, 0, &y, &units);
    return units == IPP_RES_PER_INCH ? x : (x * 254 + 50) / 100;
}

// Takes the paper from a media size in hundredths of a millimetre.
void SetPaper(PrinterSettings& s, int width, int length)
{
    // Rounds to tenths, the unit of the paper table: 21590 by 27940 becomes 2159 by 2794. On a
    // match the table's own size replaces the measured one, so code, form name and size agree.
    s.width = (width + 5) / 10;
    s.length = (length + 5) / 10;
    if (const Paper* p = PaperBySize(s.width, s.length))
    {
        s.paper = p->code;
        s.formName = p->formName;
        s.width = p->width;
        s.length = p->length;
    }
    else
    {
        s.paper = DMPAPER_USER;
        // The settings start out with the form name "A4", which would contradict a size of its
        // own.
        s.formName.clear();
    }
}

} // namespace

std::vector<std::string> PrinterNames()
{
    Dests dests;
    std::vector<std::string> names;
    if (cups_dest_t* d = dests.Default()) names.push_back(d->name);
    for (int i = 0; i < dests.Count(); ++i)
    {
        cups_dest_t* d = dests.At(i);
        // The default queue already stands at the front, so it is skipped when the loop meets it
        // again.
        if (!d->instance && (names.empty() || names.front() != d->name)) names.push_back(d->name);
    }
    return names;
}

bool DefaultPrinterName(std::string& name)
{
    Dests dests;
    cups_dest_t* d = dests.Default();
    if (!d) return false;
    name = d->name;
    return true;
}

PrinterSettings PdfPrinterSettings()
{
    PrinterSettings s;
    s.name = kPdfPrinterName;
    return s;
}

// The PDF printer is answered before CUPS is asked, so it works without a scheduler. For a queue
// the settings are gathered in a local and assigned at the end, so a failure leaves out untouched.
bool PrinterSettingsFor(const std::string& name, PrinterSettings& out, std::string& error)
{
    if (name == kPdfPrinterName)
    {
        out = PdfPrinterSettings();
        return true;
    }
    Dests dests;
    cups_dest_t* dest = dests.Find(name);
    if (!dest)
    {
        error = "The printer \"" + name + "\" does not exist.";
        return false;
    }
    PrinterSettings s;
    s.name = name;
    s.isQueue = true;
    // May be null when the printer's details cannot be had; the steps below then fall back on the
    // destination's saved options.
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    cups_size_t size{};
    // A media option that cannot be resolved does not fall back to the printer's default media.
    // Its name is tried as a PWG size further down instead, so the user's choice is not silently
    // replaced.
    const bool haveSize =
        info && ((media && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media,
                                                  CUPS_MEDIA_FLAGS_DEFAULT, &size)) ||
                 (!media && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info,
                                                    CUPS_MEDIA_FLAGS_DEFAULT, &size)));
    if (haveSize)
    {
        SetPaper(s, size.width, size.length);
        s.marginLeft = size.left;
        s.marginTop = size.top;
        s.marginRight = size.right;
        s.marginBottom = size.bottom;
    }
    else if (pwg_media_t* pwg = media ? pwgMediaForPWG(media) : nullptr)
    {
        // A PWG name gives a sheet size but no unprintable edges, so the margins stay 0.
        SetPaper(s, pwg->width, pwg->length);
    }
    // Without a media the queue states, the sheet stays A4.
    if (const int dpi = DefaultResolution(dest, info)) s.dpi = dpi;
    const char* orient = cupsGetOption("orientation-requested", dest->num_options, dest->options);
    // These are the IPP values for landscape and reverse landscape; both become the one landscape
    // setting, and other values leave portrait.
    if (orient && (std::strcmp(orient, "4") == 0 || std::strcmp(orient, "5") == 0))
        s.orientation = DMORIENT_LANDSCAPE;
    if (info) cupsFreeDestInfo(info);
    out = s;
    return true;
}

// Lays dm over settings already filled in: a member that is unmarked or out of range leaves the
// old value. The paper's code or form comes first, because an explicit length or width must be
// able to override it.
void ApplyDevMode(const DEVMODE& dm, PrinterSettings& s)
{
    if ((dm.dmFields & DM_ORIENTATION) &&
        (dm.dmOrientation == DMORIENT_PORTRAIT || dm.dmOrientation == DMORIENT_LANDSCAPE))
        s.orientation = dm.dmOrientation;
    const Paper* paper = nullptr;
    if (dm.dmFields & DM_PAPERSIZE)
        paper = PaperByCode(dm.dmPaperSize);
    else if (dm.dmFields & DM_FORMNAME)
    {
        // dmFormName may fill its array without a terminator; the extra zeroed byte supplies one.
        char form[CCHFORMNAME + 1] = {};
        std::memcpy(form, dm.dmFormName, CCHFORMNAME);
        paper = PaperByForm(form);
    }
    if (paper)
    {
        s.paper = paper->code;
        s.formName = paper->formName;
        s.width = paper->width;
        s.length = paper->length;
    }
    // A given length or width (tenths of a millimetre) overrides the code's.
    const bool length = (dm.dmFields & DM_PAPERLENGTH) && dm.dmPaperLength > 0;
    const bool width = (dm.dmFields & DM_PAPERWIDTH) && dm.dmPaperWidth > 0;
    if (length) s.length = dm.dmPaperLength;
    if (width) s.width = dm.dmPaperWidth;
    // A4 by code with a length of 2970 stays A4, while a length of 1480 makes it a 2100 by 1480
    // user size. Without a known code or form, a given size counts as a user size.
    if ((length || width) && !(paper && s.width == paper->width && s.length == paper->length))
    {
        s.paper = DMPAPER_USER;
        s.formName.clear();
    }
    if (dm.dmFields & DM_DEFAULTSOURCE) s.source = dm.dmDefaultSource;
    // Negative qualities are the Windows draft-to-high codes rather than dots per inch, so the
    // printer's resolution is kept for them.
    if ((dm.dmFields & DM_PRINTQUALITY) && dm.dmPrintQuality > 0) s.dpi = dm.dmPrintQuality;
    if ((dm.dmFields & DM_COPIES) && dm.dmCopies > 0) s.copies = dm.dmCopies;
}

DEVMODE MakeDevMode(const PrinterSettings& s)
{
    DEVMODE dm{};
    // The struct is zeroed and the copy stops one byte short, so the name is always terminated; a
    // longer name is cut.
    std::strncpy(reinterpret_cast<char*>(dm.dmDeviceName), s.name.c_str(), CCHDEVICENAME - 1);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODE);
    // Length and width are marked valid even where they stay 0 for a standard paper. ApplyDevMode
    // ignores sizes that are not positive, so the code decides there.
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                  DM_DEFAULTSOURCE | DM_FORMNAME | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COPIES;
    dm.dmOrientation = s.orientation;
    dm.dmPaperSize = s.paper;
    // Standard papers are given by their code alone.
    if (s.paper == DMPAPER_USER)
    {
        dm.dmPaperLength = static_cast<short>(s.length);
        dm.dmPaperWidth = static_cast<short>(s.width);
    }
    dm.dmScale = 100;
    dm.dmCopies = static_cast<short>(s.copies);
    dm.dmDefaultSource = s.source;
    dm.dmPrintQuality = static_cast<short>(s.dpi);
    dm.dmYResolution = static_cast<short>(s.dpi);
    dm.dmColor = DMCOLOR_COLOR;
    std::strncpy(reinterpret_cast<char*>(dm.dmFormName), s.formName.c_str(), CCHFORMNAME - 1);
    return dm;
}

// Converts the portrait sheet first and turns it afterwards. Rounding is to the nearest pixel: A4
// at 600 dpi is (2100 * 600 + 127) / 254 = 4961 by 7016.
PrinterMetrics MetricsFor(const PrinterSettings& s)
{
    // Tenths and hundredths of a millimetre to device pixels.
    auto px = [&](long tenths) { return static_cast<LONG>((tenths * s.dpi + 127) / 254); };
    auto pxh = [&](long hundredths)
    { return static_cast<LONG>((hundredths * s.dpi + 1270) / 2540); };
    long left = s.marginLeft, top = s.marginTop, right = s.marginRight, bottom = s.marginBottom;
    SIZE sheet{px(s.width), px(s.length)};
    if (s.orientation == DMORIENT_LANDSCAPE)
    {
        // The sheet turned a quarter: the portrait sheet's edges move round.
        std::swap(sheet.cx, sheet.cy);
        // Copies are needed because each edge is overwritten while another still has to read it.
        // The turn is clockwise: the portrait left edge ends up on top and the bottom edge on the
        // left.
        const long l = left, t = top, r = right, b = bottom;
        left = b;
        top = l;
        right = t;
        bottom = r;
    }
    PrinterMetrics m;
    m.dpiX = m.dpiY = s.dpi;
    m.physical = sheet;
    m.offset = POINT{pxh(left), pxh(top)};
    // Subtracts margins already rounded to pixels, so offset, printable area and far margins add
    // up exactly to the physical sheet.
    m.printable = SIZE{sheet.cx - pxh(left) - pxh(right), sheet.cy - pxh(top) - pxh(bottom)};
    return m;
}

int SubmitPdf(const std::string& queue, const std::string& pdfPath, const std::string& title, int copies,
              std::string& error)
{
    int nOptions = 0;
    cups_option_t* options = nullptr;
    // A single copy is sent without the option, which leaves the number to the queue's own
    // default.
    if (copies > 1)
        nOptions = cupsAddOption("copies", std::to_string(copies).c_str(), nOptions, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfPath.c_str(), title.c_str(),
                                   nOptions, options);
    cupsFreeOptions(nOptions, options);
    if (job == 0) error = std::string("The print job failed: ") + cupsLastErrorString();
    return job;
}

} // namespace print
