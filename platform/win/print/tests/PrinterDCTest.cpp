// Printer contexts: their metrics per paper and orientation, documents
// written to PDF files, what failures leave behind, the queues of a CUPS
// scheduler and the path without any printer.
#include "PrintTestSupport.h"
#include "GdiTestSupport.h"

#include "platform/win/gdi/DC.h"
#include "platform/win/print/Printers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace printtest;
using print::kPdfPrinterName;

namespace
{

int Pixels(int tenthsMm, int dpi)
{
    return static_cast<int>(std::lround(tenthsMm * dpi / 254.0));
}

DEVMODE PaperMode(short paper, short orientation)
{
    DEVMODE dm{};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    return dm;
}

// Draws text, lines, a filled shape and a picture on a page of dc.
void DrawSamplePage(CDC& dc, gditest::Canvas& picture, int page)
{
    CFont font;
    font.CreatePointFont(120, "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    CString line;
    line.Format("Page %d: 生产计划 production plan", page);
    dc.TextOut(100, 100, line);
    dc.MoveTo(100, 300);
    dc.LineTo(2000, 300);
    CPen pen(PS_SOLID, 6, RGB(0, 0, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Rectangle(100, 400, 900, 900);
    dc.SelectObject(oldPen);
    dc.FillSolidRect(1000, 400, 300, 300, RGB(255, 0, 0));
    dc.StretchBlt(1400, 400, 640, 640, CDC::FromHandle(picture.hdc), 0, 0, picture.cx, picture.cy,
                  SRCCOPY);
    dc.SelectObject(oldFont);
}

} // namespace

struct SheetCase
{
    const char* name;
    short paper;
    short orientation;
    int width; // portrait sheet, tenths of a millimetre
    int length;
};

TEST(PrinterMetrics, PdfPrinterSheetPerPaperCodeAndOrientation)
{
    const SheetCase cases[] = {
        {"A3", DMPAPER_A3, DMORIENT_PORTRAIT, 2970, 4200},
        {"A4", DMPAPER_A4, DMORIENT_PORTRAIT, 2100, 2970},
        {"A4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, 2100, 2970},
        {"A5", DMPAPER_A5, DMORIENT_PORTRAIT, 1480, 2100},
        {"B4", DMPAPER_B4, DMORIENT_PORTRAIT, 2500, 3540},
        {"B5 landscape", DMPAPER_B5, DMORIENT_LANDSCAPE, 1820, 2570},
        {"Letter", DMPAPER_LETTER, DMORIENT_PORTRAIT, 2159, 2794},
        {"Legal landscape", DMPAPER_LEGAL, DMORIENT_LANDSCAPE, 2159, 3556},
    };
    for (const SheetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DEVMODE dm = PaperMode(c.paper, c.orientation);
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, &dm));
        const bool landscape = c.orientation == DMORIENT_LANDSCAPE;
        const int w = Pixels(landscape ? c.length : c.width, 600);
        const int h = Pixels(landscape ? c.width : c.length, 600);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), w);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), h);
        // The PDF printer has no unprintable edge.
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), w);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), h);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 0);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & (RC_BITBLT | RC_STRETCHBLT),
                  RC_BITBLT | RC_STRETCHBLT);
        EXPECT_TRUE(dc.IsPrinting());
    }
}

TEST(PrinterMetrics, DevModeSizesFormNamesAndDefaults)
{
    struct Case
    {
        const char* name;
        DWORD fields;
        short paper;
        short length, width;
        const char* form;
        int expectW, expectH; // tenths of a millimetre
    } cases[] = {
        {"no fields: A4 portrait", 0, 0, 0, 0, nullptr, 2100, 2970},
        {"user size", DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, DMPAPER_USER, 1500, 1000,
         nullptr, 1000, 1500},
        {"length overrides the code", DM_PAPERSIZE | DM_PAPERLENGTH, DMPAPER_A4, 1000, 0, nullptr,
         2100, 1000},
        {"zero length keeps the code", DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, DMPAPER_A5, 0,
         0, nullptr, 1480, 2100},
        {"form name", DM_FORMNAME, 0, 0, 0, "A3", 2970, 4200},
        {"fields not set are ignored", DM_ORIENTATION, DMPAPER_A3, 1000, 1000, "A5", 2100, 2970},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DEVMODE dm{};
        dm.dmFields = c.fields;
        dm.dmOrientation = DMORIENT_PORTRAIT;
        dm.dmPaperSize = c.paper;
        dm.dmPaperLength = c.length;
        dm.dmPaperWidth = c.width;
        if (c.form) std::strcpy(reinterpret_cast<char*>(dm.dmFormName), c.form);
        HDC hdc = CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, &dm);
        ASSERT_NE(hdc, nullptr);
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), Pixels(c.expectW, 600));
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), Pixels(c.expectH, 600));
        DeleteDC(hdc);
    }
}

TEST(PrinterMetrics, QueueMarginsAndResolution)
{
    // A5 at 300 dpi with 18-point side and 36-point top and bottom margins
    // (hundredths of a millimetre), upright and turned.
    print::PrinterSettings s;
    s.paper = DMPAPER_A5;
    s.width = 1480;
    s.length = 2100;
    s.dpi = 300;
    s.marginLeft = 635;
    s.marginRight = 635;
    s.marginTop = 1270;
    s.marginBottom = 2540;
    PrinterMetrics m = print::MetricsFor(s);
    EXPECT_EQ(m.physical.cx, Pixels(1480, 300));
    EXPECT_EQ(m.physical.cy, Pixels(2100, 300));
    EXPECT_EQ(m.offset.x, 75);
    EXPECT_EQ(m.offset.y, 150);
    EXPECT_EQ(m.printable.cx, m.physical.cx - 150);
    EXPECT_EQ(m.printable.cy, m.physical.cy - 450);

    s.orientation = DMORIENT_LANDSCAPE;
    m = print::MetricsFor(s);
    EXPECT_EQ(m.physical.cx, Pixels(2100, 300));
    EXPECT_EQ(m.physical.cy, Pixels(1480, 300));
    EXPECT_EQ(m.offset.x, 300); // the portrait bottom edge
    EXPECT_EQ(m.offset.y, 75);
    EXPECT_EQ(m.printable.cx, m.physical.cx - 450);
    EXPECT_EQ(m.printable.cy, m.physical.cy - 150);
}

TEST(PrinterDevMode, HandlesRoundTripIntoPrinterContexts)
{
    HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
    ASSERT_TRUE(GetPrinterHandles(kPdfPrinterName, &hDevMode, &hDevNames));
    auto* dm = static_cast<DEVMODE*>(GlobalLock(hDevMode));
    const DWORD paperBits = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                            DM_DEFAULTSOURCE | DM_FORMNAME;
    EXPECT_EQ(dm->dmFields & paperBits, paperBits);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_STREQ(reinterpret_cast<char*>(dm->dmFormName), "A4");
    EXPECT_EQ(dm->dmPrintQuality, 600);
    // Changed in place, as the page setup does.
    dm->dmPaperSize = DMPAPER_A3;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(hDevMode);

    std::string driver, device, output;
    ASSERT_TRUE(print::ReadDevNames(hDevNames, driver, device, output));
    EXPECT_EQ(device, kPdfPrinterName);
    EXPECT_EQ(driver, print::kPrinterDriver);

    HDC hdc = AfxCreateDC(hDevNames, hDevMode);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), Pixels(4200, 600));
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), Pixels(2970, 600));
    DeleteDC(hdc);
    // Without a DEVMODE the printer's own defaults.
    hdc = AfxCreateDC(hDevNames, nullptr);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), Pixels(2100, 600));
    DeleteDC(hdc);
    GlobalFree(hDevMode);
    GlobalFree(hDevNames);

    // A DEVNAMES whose offsets point outside the block is refused.
    HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + 4);
    static_cast<DEVNAMES*>(GlobalLock(bad))->wDeviceOffset = 4000;
    GlobalUnlock(bad);
    EXPECT_EQ(AfxCreateDC(bad, nullptr), nullptr);
    GlobalFree(bad);
}

TEST(PrintDocument, PagesGoIntoThePdfFileAtTheirPaperSize)
{
    struct Case
    {
        short paper, orientation;
        double width, height; // points
    } cases[] = {{DMPAPER_A4, DMORIENT_PORTRAIT, 595.28, 841.89},
                 {DMPAPER_A5, DMORIENT_LANDSCAPE, 595.28, 419.53},
                 {DMPAPER_LETTER, DMORIENT_PORTRAIT, 612, 792}};
    gditest::Canvas picture(32, 32);
    CDC::FromHandle(picture.hdc)->FillSolidRect(0, 0, 16, 32, RGB(0, 128, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paper);
        TempFolder folder;
        const std::string out = folder.File("report 报表.pdf");
        const DEVMODE dm = PaperMode(c.paper, c.orientation);
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, &dm));
        DOCINFO di{sizeof(DOCINFO), "Sample", out.c_str(), nullptr, 0};
        ASSERT_GT(dc.StartDoc(&di), 0);
        for (int page = 1; page <= 3; ++page)
        {
            ASSERT_GT(dc.StartPage(), 0);
            DrawSamplePage(dc, picture, page);
            ASSERT_GT(dc.EndPage(), 0);
        }
        // Nothing under the final name until the document is complete.
        EXPECT_FALSE(FileExists(out));
        ASSERT_GT(dc.EndDoc(), 0);
        const std::vector<PdfPage> pages = ReadPdfPages(out);
        ASSERT_EQ(pages.size(), 3u);
        for (const PdfPage& p : pages)
        {
            EXPECT_NEAR(p.width, c.width, 0.5);
            EXPECT_NEAR(p.height, c.height, 0.5);
        }
        // Only the document is left in the folder.
        EXPECT_EQ(folder.Entries().size(), 1u);
        // The drawing reached the pages: text and the picture make them
        // far larger than empty ones.
        EXPECT_GT(ReadFile(out).size(), 5000u);
    }
}

namespace
{
// How often what occurs in text.
int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

TEST(PrintDocument, LinesAreStrokedPathsAndOnlyTextsOverflowingTheirBoxAreClipped)
{
    TempFolder folder;
    const std::string out = folder.File("lines.pdf");
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, nullptr));
    // Outside a document there is no page: drawing succeeds and leaves
    // nothing behind.
    dc.MoveTo(0, 0);
    EXPECT_TRUE(dc.LineTo(4000, 0));
    DOCINFO di{sizeof(DOCINFO), "Lines", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // Three one-pixel rules across the page and a dashed one.
    for (int y : {300, 600, 900})
    {
        dc.MoveTo(100, y);
        dc.LineTo(4000, y);
    }
    CPen dashed(PS_DASH, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&dashed);
    dc.MoveTo(100, 1200);
    dc.LineTo(4000, 1200);
    dc.SelectObject(oldPen);
    // A text well inside its box and one cut by a box too small for it.
    CFont font;
    font.CreatePointFont(120, "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect roomy(100, 1500, 3000, 1800);
    dc.DrawText("Fits", &roomy, DT_SINGLELINE | DT_VCENTER);
    CRect narrow(100, 2000, 160, 2040);
    dc.DrawText("Too long a caption", &narrow, DT_SINGLELINE);
    dc.SelectObject(oldFont);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    const std::vector<std::string> pages = ReadPdfContents(out);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    // The lines are strokes of paths, not rows of pixels filled one by one:
    // the three solid rules one path of three segments, the dashed one its
    // own stroke with its dash pattern.
    EXPECT_EQ(Occurrences(page, " l S"), 2) << page;
    EXPECT_EQ(Occurrences(page, " m "), 4) << page;
    EXPECT_EQ(Occurrences(page, " re f"), 0) << page;
    EXPECT_NE(page.find("] 0.0 d"), std::string::npos) << page;
    // Only the text that overflows its box is clipped.
    EXPECT_EQ(Occurrences(page, " re W n"), 1) << page;
    EXPECT_EQ(Occurrences(page, "BT\n"), 2) << page;
}

TEST(PrintDocument, RulesOfOnePenGoOutAsOnePathWithoutChangingWhatCoversWhat)
{
    TempFolder folder;
    const std::string out = folder.File("rules.pdf");
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, nullptr));
    DOCINFO di{sizeof(DOCINFO), "Rules", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    ASSERT_GT(dc.StartPage(), 0);
    CFont font;
    font.CreatePointFont(120, "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    auto rule = [&](int y)
    {
        dc.MoveTo(100, y);
        dc.LineTo(4000, y);
    };
    // Black rules with a black text among them, then a red text across
    // them, two more rules, a blue square over them and a last rule.
    rule(100);
    dc.TextOut(100, 80, "Black");
    rule(200);
    rule(300);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(100, 180, "Red");
    rule(400);
    rule(500);
    dc.FillSolidRect(100, 380, 200, 200, RGB(0, 0, 255));
    rule(600);
    // A slanted line goes alone, and so do two rules meeting at a corner.
    dc.MoveTo(100, 700);
    dc.LineTo(1000, 900);
    dc.MoveTo(100, 1000);
    dc.LineTo(1000, 1000);
    dc.LineTo(1000, 1500);
    dc.SelectObject(oldFont);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    const std::vector<std::string> pages = ReadPdfContents(out);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    // The first three rules as one path (the black text may go first, the
    // colours being the same), stroked before the red text; the next two
    // before the square; then the last rule, the slanted line and the two
    // sides of the corner each alone.
    EXPECT_EQ(Occurrences(page, " l S"), 6) << page;
    const size_t red = page.find("1 0 0 rg");
    const size_t blue = page.find("0 0 1 rg");
    ASSERT_NE(red, std::string::npos) << page;
    ASSERT_NE(blue, std::string::npos) << page;
    const size_t first = page.find(" l S");
    const size_t second = page.find(" l S", first + 1);
    const size_t third = page.find(" l S", second + 1);
    EXPECT_LT(page.find("BT"), first) << page;
    EXPECT_LT(first, red) << page;
    EXPECT_EQ(Occurrences(page.substr(0, first), " m "), 3) << page;
    EXPECT_LT(red, second) << page;
    EXPECT_LT(second, blue) << page;
    EXPECT_LT(blue, third) << page;
}

TEST(PrintDocument, FailuresAndAbandonedDocumentsLeaveNoFile)
{
    TempFolder folder;
    const std::string out = folder.File("out.pdf");
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, nullptr));

    // Page calls outside a document, and a document without anywhere to go.
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    EXPECT_EQ(dc.EndPage(), SP_ERROR);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    DOCINFO none{sizeof(DOCINFO), "Sample", nullptr, nullptr, 0};
    EXPECT_EQ(dc.StartDoc(&none), SP_ERROR);
    EXPECT_FALSE(PrintErrorOf(dc).empty());

    // An unwritable place: the reason names the file the user chose.
    const std::string nowhere = folder.File("missing/out.pdf");
    DOCINFO bad{sizeof(DOCINFO), "Sample", nowhere.c_str(), nullptr, 0};
    EXPECT_EQ(dc.StartDoc(&bad), SP_ERROR);
    EXPECT_EQ(PrintErrorOf(dc),
              "The file \"" + nowhere + "\" cannot be written: No such file or directory");

    // Abandoned after a page.
    DOCINFO di{sizeof(DOCINFO), "Sample", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    EXPECT_EQ(dc.StartDoc(&di), SP_ERROR); // one document at a time
    dc.StartPage();
    dc.TextOut(0, 0, CString("abandoned"));
    dc.EndPage();
    EXPECT_EQ(folder.Entries().size(), 1u); // the working file
    EXPECT_GT(dc.AbortDoc(), 0);
    EXPECT_TRUE(folder.Entries().empty());

    // A name that cannot become the document (a folder stands there).
    const std::string taken = folder.File("taken.pdf");
    ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
    DOCINFO clash{sizeof(DOCINFO), "Sample", taken.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&clash), 0);
    dc.StartPage();
    dc.EndPage();
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    EXPECT_FALSE(PrintErrorOf(dc).empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken.pdf"});
    rmdir(taken.c_str());

    // The context deleted in the middle of a document.
    ASSERT_GT(dc.StartDoc(&di), 0);
    dc.StartPage();
    dc.DeleteDC();
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(PrintNoPrinter, NoQueueMeansNoDefaultPrinterButPdfFilesStillPrint)
{
    TempFolder folder;
    NoScheduler none(folder.File("no-scheduler.sock"));
    EXPECT_TRUE(print::PrinterNames().empty());
    HGLOBAL hDevMode = reinterpret_cast<HGLOBAL>(1), hDevNames = reinterpret_cast<HGLOBAL>(1);
    EXPECT_FALSE(GetPrinterHandles(nullptr, &hDevMode, &hDevNames));
    EXPECT_EQ(hDevMode, nullptr);
    EXPECT_EQ(hDevNames, nullptr);
    EXPECT_EQ(CreateDC(print::kPrinterDriver, "fab-no-such-queue", nullptr, nullptr), nullptr);

    CDC dc;
    ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, kPdfPrinterName, nullptr, nullptr));
    const std::string out = folder.File("out.pdf");
    DOCINFO di{sizeof(DOCINFO), "Sample", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    dc.StartPage();
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(ReadPdfPages(out).size(), 1u);
}

TEST(PrintQueue, JobReachesTheQueueWithItsPaperAndResolution)
{
    FAB_REQUIRE_CUPS_SERVER();
    TestQueue queue;
    ASSERT_TRUE(queue.Ok());
    TempFolder spool;
    setenv("TMPDIR", spool.Path().c_str(), 1);

    std::string def;
    EXPECT_TRUE(print::DefaultPrinterName(def));
    HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
    ASSERT_TRUE(GetPrinterHandles(queue.Name().c_str(), &hDevMode, &hDevNames));
    const auto* dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(dm->dmPrintQuality, 300);
    GlobalUnlock(hDevMode);

    CDC dc;
    ASSERT_TRUE(dc.Attach(AfxCreateDC(hDevNames, hDevMode)));
    GlobalFree(hDevMode);
    GlobalFree(hDevNames);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), Pixels(1480, 300));
    // The media's margins: 18 points at the sides, 36 at top and bottom.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 75);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 150);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), Pixels(1480, 300) - 150);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), Pixels(2100, 300) - 300);

    gditest::Canvas picture(16, 16);
    DOCINFO di{sizeof(DOCINFO), "Queue test", nullptr, nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    for (int page = 1; page <= 2; ++page)
    {
        dc.StartPage();
        DrawSamplePage(dc, picture, page);
        dc.EndPage();
    }
    ASSERT_GT(dc.EndDoc(), 0) << PrintErrorOf(dc);
    ASSERT_TRUE(queue.WaitForOutput());
    const std::vector<PdfPage> pages = ReadPdfPages(queue.OutputFile());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(pages[0].width, 419.53, 0.5);
    EXPECT_NEAR(pages[0].height, 595.28, 0.5);
    EXPECT_TRUE(spool.Entries().empty());
    EXPECT_EQ(queue.LastJobCopies(), 1);

    // Copies asked for in the DEVMODE go with the job to the queue.
    ASSERT_TRUE(GetPrinterHandles(queue.Name().c_str(), &hDevMode, &hDevNames));
    static_cast<DEVMODE*>(GlobalLock(hDevMode))->dmCopies = 3;
    GlobalUnlock(hDevMode);
    CDC copiesDC;
    ASSERT_TRUE(copiesDC.Attach(AfxCreateDC(hDevNames, hDevMode)));
    GlobalFree(hDevMode);
    GlobalFree(hDevNames);
    ASSERT_GT(copiesDC.StartDoc(&di), 0);
    copiesDC.StartPage();
    DrawSamplePage(copiesDC, picture, 1);
    copiesDC.EndPage();
    ASSERT_GT(copiesDC.EndDoc(), 0) << PrintErrorOf(copiesDC);
    EXPECT_EQ(queue.LastJobCopies(), 3);

    // A queue that refuses jobs: the failure is reported, nothing is left.
    ASSERT_TRUE(queue.Reject());
    ASSERT_GT(dc.StartDoc(&di), 0);
    dc.StartPage();
    dc.EndPage();
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    EXPECT_NE(PrintErrorOf(dc).find("print job failed"), std::string::npos) << PrintErrorOf(dc);
    EXPECT_TRUE(spool.Entries().empty());
    unsetenv("TMPDIR");
}

TEST(PrintQueue, QueueDefaultsAndWhatStandsInWhenTheQueueStatesNone)
{
    FAB_REQUIRE_CUPS_SERVER();
    struct Case
    {
        const char* name;
        bool withDriver;
        std::vector<std::string> options;
        short paper, orientation;
        int dpi, width, height; // sheet pixels as the context stands
    } cases[] = {
        {"driver, turned",
         true,
         {"orientation-requested-default=4"},
         DMPAPER_A5,
         DMORIENT_LANDSCAPE,
         300,
         Pixels(2100, 300),
         Pixels(1480, 300)},
        {"no driver: 600 dpi",
         false,
         {"media-default=iso_a3_297x420mm"},
         DMPAPER_A3,
         DMORIENT_PORTRAIT,
         600,
         Pixels(2970, 600),
         Pixels(4200, 600)},
        {"no driver, a user size",
         false,
         {"media-default=custom_120x180mm_120x180mm"},
         DMPAPER_USER,
         DMORIENT_PORTRAIT,
         600,
         Pixels(1200, 600),
         Pixels(1800, 600)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestQueue queue(c.withDriver, c.options);
        ASSERT_TRUE(queue.Ok());
        HGLOBAL hDevMode = nullptr, hDevNames = nullptr;
        ASSERT_TRUE(GetPrinterHandles(queue.Name().c_str(), &hDevMode, &hDevNames));
        const auto* dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
        EXPECT_EQ(dm->dmPaperSize, c.paper);
        EXPECT_EQ(dm->dmOrientation, c.orientation);
        GlobalUnlock(hDevMode);
        HDC hdc = AfxCreateDC(hDevNames, nullptr);
        ASSERT_NE(hdc, nullptr);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), c.dpi);
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALWIDTH), c.width);
        EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALHEIGHT), c.height);
        if (!c.withDriver)
        {
            EXPECT_EQ(GetDeviceCaps(hdc, PHYSICALOFFSETX), 0);
        }
        DeleteDC(hdc);
        GlobalFree(hDevMode);
        GlobalFree(hDevNames);
    }
}
