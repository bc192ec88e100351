// Printing: 1,000 A4 pages of text, lines and a picture through a printer
// context into a PDF file, against the same drawing made with bare Cairo and
// Pango calls on a PDF surface. Both run in the same iterations; "ratio" is
// the printer context's time over the bare calls' time.
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/Font.h"
#include "testing/report_print/PdfPages.h"

#include "bench/BarePdf.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{

// The report covers this many pages in each pass, and both passes must share it and the constants
// below, or the ratio would compare different work. Text runs from y = 300 to a last line at 300 +
// 39 * 110 = 4590, so it stays above the picture at y = 5000; raising the line count or step can
// make them overlap.
constexpr int kPages = 1000;
constexpr int kLines = 40;      // text lines per page
constexpr int kRules = 20;      // ruled lines per page
constexpr int kLineStep = 110;  // device pixels at 600 dpi
constexpr int kPicture = 64;    // picture pixels, drawn 10 times larger
// 10 * 600 / 72 = 83.3, cut to whole pixels.
constexpr int kFontPixels = 83; // 10 points at 600 dpi

std::string LineText(int page, int line)
{
    return "第 " + std::to_string(page) + " 页 line " + std::to_string(line) + ": 物料 Widget-" +
           std::to_string(line * 7) + "  数量 " + std::to_string(line * 13);
}

// The name keeps the two passes' files apart in the temporary directory.
std::string OutputPath(const char* name)
{
    return std::string(P_tmpdir) + "/fab-print-bench-" + name + ".pdf";
}

// Runs wholly inside the timed span, font creation and file removal included. The page callback
// holds the font and picture by reference, so both must live until PrintPdfPages returns.
void PrintThroughContext(HDC picture)
{
    const std::string out = OutputPath("dc");
    // A negative height asks for the character height without internal leading, which matches the
    // absolute size given to Pango in PrintBare.
    CFont font;
    font.CreateFont(-kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0,
                    0, "宋体");
    PdfPagesJob job;
    job.begin = [](CDC&) { return kPages; };
    job.page = [&](CDC& dc, int nPage)
    {
        const int page = nPage - 1;
        CFont* old = dc.SelectObject(&font);
        // With an opaque background each TextOut would also fill a box behind its text, work the
        // bare side does not do.
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < kLines; ++i)
            dc.TextOut(300, 300 + i * kLineStep, CString(LineText(page, i).c_str()));
        for (int i = 0; i < kRules; ++i)
        {
            dc.MoveTo(300, 280 + i * 2 * kLineStep);
            dc.LineTo(4500, 280 + i * 2 * kLineStep);
        }
        dc.StretchBlt(3800, 5000, kPicture * 10, kPicture * 10, CDC::FromHandle(picture), 0, 0,
                      kPicture, kPicture, SRCCOPY);
        // The font must not stay selected in the context once it is destroyed at the end of this
        // function.
        dc.SelectObject(old);
        return true;
    };
    PrintPdfPages(out, nullptr, job);
    std::remove(out.c_str());
}

void PrintBare(cairo_surface_t* picture)
{
    const int w = 4961, h = 7016; // A4 at 600 dpi
    PangoFontDescription* desc = pango_font_description_from_string("Noto Serif CJK SC");
    pango_font_description_set_absolute_size(desc, kFontPixels * PANGO_SCALE);
    // Cairo's PDF surface is measured in points: 4961 * 72 / 600 = 595.32 wide. The factor 600 /
    // 72 lets the callback draw in the same device pixels as the printer context.
    PrintBarePdf(OutputPath("bare"), w * 72.0 / 600, h * 72.0 / 600, 600.0 / 72, kPages, desc,
                 [&](cairo_t* cr, PangoLayout* layout, int page)
                 {
                     cairo_set_source_rgb(cr, 0, 0, 0);
                     for (int i = 0; i < kLines; ++i)
                     {
                         const std::string text = LineText(page, i);
                         // Pango takes the length in bytes, not characters, so the size of the
                         // UTF-8 string is right here.
                         pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
                         cairo_move_to(cr, 300, 300 + i * kLineStep);
                         pango_cairo_show_layout(cr, layout);
                     }
                     cairo_set_line_width(cr, 1);
                     for (int i = 0; i < kRules; ++i)
                     {
                         // A stroke is centred on its path, so the half pixel makes a line of
                         // width 1 cover one full pixel row.
                         cairo_move_to(cr, 300.5, 280.5 + i * 2 * kLineStep);
                         cairo_line_to(cr, 4500.5, 280.5 + i * 2 * kLineStep);
                     }
                     cairo_stroke(cr);
                     // Keeps the shift, the tenfold scale and the picture source from reaching
                     // later drawing.
                     cairo_save(cr);
                     cairo_translate(cr, 3800, 5000);
                     cairo_scale(cr, 10, 10);
                     cairo_set_source_surface(cr, picture, 0, 0);
                     // The filter belongs to the current source pattern, so it must be set after
                     // the source. Nearest keeps the enlarged pixels hard-edged instead of
                     // blending them.
                     cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                     cairo_rectangle(cr, 0, 0, kPicture, kPicture);
                     cairo_fill(cr);
                     cairo_restore(cr);
                 });
    pango_font_description_free(desc);
}

void BM_PrintThousandPages(benchmark::State& state)
{
    HeadlessHost host;
    // The same picture for both: a memory context's bitmap.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen context, because a new memory context holds a monochrome bitmap and a
    // bitmap compatible with it would have no colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, kPicture, kPicture);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    for (int y = 0; y < kPicture; y += 8)
        for (int x = 0; x < kPicture; x += 8)
            CDC::FromHandle(mem)->FillSolidRect(x, y, 8, 8, RGB(x * 4, y * 4, 128));
    // The same 8 by 8 squares again as a Cairo image, with each channel divided by 255: the square
    // at x = 56 has red 224, or 224 / 255 here.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPicture, kPicture);
    {
        cairo_t* cr = cairo_create(image);
        for (int y = 0; y < kPicture; y += 8)
            for (int x = 0; x < kPicture; x += 8)
            {
                cairo_set_source_rgb(cr, x * 4 / 255.0, y * 4 / 255.0, 128 / 255.0);
                cairo_rectangle(cr, x, y, 8, 8);
                cairo_fill(cr);
            }
        cairo_destroy(cr);
    }
    double dcSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        PrintThroughContext(mem);
        // Ends the first span and starts the second, so no time falls between them. The
        // benchmark's own time is the sum of both; the counters separate them.
        const auto t1 = std::chrono::steady_clock::now();
        PrintBare(image);
        const auto t2 = std::chrono::steady_clock::now();
        dcSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["dc_ms"] = benchmark::Counter(dcSeconds * 1000 / state.iterations());
    state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1000 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? dcSeconds / bareSeconds : 0);
    cairo_surface_destroy(image);
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
}

} // namespace

BENCHMARK(BM_PrintThousandPages)->Unit(benchmark::kMillisecond)->Iterations(2);
