// The font programs of finished PDF documents: CJK font subsets rewritten
// without subroutines draw exactly the same page, weigh what their glyphs
// need, and what the rewriter does not understand stays as it was.
#include "PrintTestSupport.h"

#include "platform/win/gdi/CffSubroutines.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/PdfFontPrograms.h"
#include "platform/win/print/Printers.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>

using namespace printtest;

namespace
{

// A page of English and Chinese lines in the CJK serif and sans faces,
// regular and bold, drawn with Cairo and Pango alone (no rewriting).
void DrawBarePage(const std::string& path)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    const char* fonts[] = {"Noto Serif CJK SC 12", "Noto Serif CJK SC Bold 12",
                           "Noto Sans CJK SC 10", "Noto Sans CJK SC Bold 14"};
    int y = 40;
    for (const char* pszFont : fonts)
    {
        PangoFontDescription* desc = pango_font_description_from_string(pszFont);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        for (const char* pszText : {"Sale Order SO-0007  Hex Bolt 4 x 12.50 = 50.00",
                                    "销售订单 客户 物料名称 数量 单价 金额 合计 审核 日期 2026-12-15",
                                    "銷售訂單 倉庫 規格型號 ①②③ ￥1,234.56 (含税)"})
        {
            pango_layout_set_text(layout, pszText, -1);
            cairo_move_to(cr, 40, y);
            pango_cairo_show_layout(cr, layout);
            y += 30;
        }
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// The page rendered at 100 dpi as a PGM picture's bytes.
std::string Render(const std::string& pdf, const std::string& stem)
{
    EXPECT_EQ(RunProgram({"pdftoppm", "-r", "100", "-gray", "-singlefile", pdf, stem}), 0);
    return ReadFile(stem + ".pgm");
}

std::string Text(const std::string& pdf, const std::string& txt)
{
    EXPECT_EQ(RunProgram({"pdftotext", pdf, txt}), 0);
    return ReadFile(txt);
}

} // namespace

TEST(PdfFontPrograms, RewrittenFontsDrawTheSamePageAndWeighWhatTheirGlyphsNeed)
{
    TempFolder folder;
    const std::string cairoPdf = folder.File("cairo.pdf");
    const std::string compactPdf = folder.File("compact.pdf");
    DrawBarePage(cairoPdf);
    std::filesystem::copy_file(cairoPdf, compactPdf);
    ASSERT_TRUE(CompactPdfFontPrograms(compactPdf));

    const std::string before = Render(cairoPdf, folder.File("before"));
    const std::string after = Render(compactPdf, folder.File("after"));
    ASSERT_GT(before.size(), 100000u);
    EXPECT_TRUE(before == after) << "the rewritten fonts draw other pixels";
    EXPECT_EQ(Text(compactPdf, folder.File("after.txt")), Text(cairoPdf, folder.File("before.txt")));
    // Four faces of some sixty glyphs each: Cairo's subsets carry each
    // face's subroutine tables (over 200 KB together).
    const size_t cairoSize = ReadFile(cairoPdf).size();
    const size_t compactSize = ReadFile(compactPdf).size();
    EXPECT_GT(cairoSize, 200000u);
    EXPECT_LT(compactSize, 60000u);
    // The file reads as a whole, and a second pass finds nothing to do.
    EXPECT_EQ(RunProgram({"pdfinfo", compactPdf}), 0);
    ASSERT_TRUE(CompactPdfFontPrograms(compactPdf));
    EXPECT_EQ(ReadFile(compactPdf).size(), compactSize);
}

TEST(PdfFontPrograms, WhatIsNotUnderstoodStaysAsItWas)
{
    TempFolder folder;
    // No file: the document is lost, and says so.
    EXPECT_FALSE(CompactPdfFontPrograms(folder.File("missing.pdf")));
    // Not a PDF, a PDF cut short, a PDF whose font program is damaged.
    DrawBarePage(folder.File("page.pdf"));
    const std::string pdf = ReadFile(folder.File("page.pdf"));
    std::string damaged = pdf;
    const size_t font = damaged.find("/CIDFontType0C");
    ASSERT_NE(font, std::string::npos);
    const size_t data = damaged.find("stream\n", font) + 7;
    for (size_t i = data + 20; i < data + 400; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    const std::string path = folder.File("case.pdf");
    for (const std::string& content : {std::string("not a pdf at all"), pdf.substr(0, pdf.size() / 2)})
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        EXPECT_TRUE(CompactPdfFontPrograms(path));
        EXPECT_TRUE(ReadFile(path) == content);
    }
    // The damaged program stays as it was; the other faces are rewritten.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_TRUE(CompactPdfFontPrograms(path));
    const std::string rewritten = ReadFile(path);
    EXPECT_LT(rewritten.size(), damaged.size() / 2);
    EXPECT_NE(rewritten.find(damaged.substr(data, 400)), std::string::npos);
    EXPECT_EQ(RunProgram({"pdfinfo", path}), 0);
    // Font programs that are no CID-keyed CFF font are refused whole.
    std::vector<uint8_t> out;
    for (const std::vector<uint8_t>& cff :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 0, 4, 1, 0, 0},
          std::vector<uint8_t>(300, 0xff)})
        EXPECT_FALSE(InlineCffSubroutines(cff, out));
}

TEST(PdfFontPrograms, PrintedDocumentsCarryTheRewrittenFonts)
{
    TempFolder folder;
    const std::string out = folder.File("page.pdf");
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(print::kPrinterDriver, print::kPdfPrinterName, nullptr, nullptr));
    DOCINFO di{sizeof(DOCINFO), "Fonts", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    ASSERT_GT(dc.StartPage(), 0);
    CFont font;
    font.CreatePointFont(120, "宋体", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    dc.TextOut(100, 100, "销售订单 客户 物料名称 数量 单价 金额 Sale Order");
    dc.SelectObject(oldFont);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    // One face of twenty glyphs: a few kilobytes, where Cairo's subset alone
    // is some 60 KB.
    EXPECT_LT(ReadFile(out).size(), 20000u);
    EXPECT_EQ(folder.Entries().size(), 1u);
}
