// Text measured and drawn with the same layout: extents, line breaking,
// ellipses, turned text, heights in twips and zoomed views.
#include "GdiTestSupport.h"

#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/Text.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace gditest;

namespace
{

class Text : public ::testing::Test
{
protected:
    Text() : canvas(400, 300) { SetBkMode(canvas.hdc, TRANSPARENT); }
    ~Text() override
    {
        SelectObject(canvas.hdc, GetStockObject(SYSTEM_FONT));
        for (HFONT f : m_fonts)
            DeleteObject(f);
    }

    HFONT Use(const char* face, int height, int escapement = 0, int weight = FW_NORMAL)
    {
        HFONT f = CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET, 0,
                             0, 0, 0, face);
        m_fonts.push_back(f);
        SelectObject(canvas.hdc, f);
        return f;
    }

    Canvas canvas;

private:
    std::vector<HFONT> m_fonts;
};

TEST_F(Text, ExtentEqualsTheLayoutDrawTextUses)
{
    const char* samples[] = {"Hello, world", "宋体 中文 Mixed 123", "W", ""};
    for (const char* face : {"宋体", "Arial", "Times New Roman", "新細明體"})
    {
        Use(face, -16);
        for (const char* s : samples)
        {
            SIZE ext;
            ASSERT_TRUE(
                GetTextExtentPoint32(canvas.hdc, s, static_cast<int>(std::strlen(s)), &ext));
            RECT rc{10, 10, 10, 10};
            const int h =
                DrawText(canvas.hdc, s, -1, &rc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
            EXPECT_EQ(rc.right - rc.left, ext.cx) << face << " " << s;
            EXPECT_EQ(rc.bottom - rc.top, ext.cy) << face << " " << s;
            EXPECT_EQ(h, ext.cy);
            if (!*s) continue;
            // What is drawn lies within that box.
            Canvas ink(300, 60);
            SetBkMode(ink.hdc, TRANSPARENT);
            SelectObject(ink.hdc, GetCurrentObject(canvas.hdc, OBJ_FONT));
            TextOut(ink.hdc, 5, 5, s, static_cast<int>(std::strlen(s)));
            const CRect drawn = ink.Ink();
            EXPECT_GE(drawn.left, 5 - 1) << face << " " << s;
            EXPECT_LE(drawn.right, 5 + ext.cx + 1) << face << " " << s;
            EXPECT_LE(drawn.bottom, 5 + ext.cy) << face << " " << s;
            SelectObject(ink.hdc, GetStockObject(SYSTEM_FONT));
        }
    }
    // The & prefix takes no room.
    Use("Arial", -14);
    SIZE plain;
    GetTextExtentPoint32(canvas.hdc, "File", 4, &plain);
    RECT rc{0, 0, 0, 0};
    DrawText(canvas.hdc, "&File", -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(rc.right, plain.cx);
    // Extra character spacing widens the text by the same amount per character.
    SetTextCharacterExtra(canvas.hdc, 3);
    SIZE spaced;
    GetTextExtentPoint32(canvas.hdc, "File", 4, &spaced);
    EXPECT_NEAR(spaced.cx, plain.cx + 12, 3);
}

TEST_F(Text, WordBreakingStacksLinesForChineseAndEnglish)
{
    Use("宋体", -16);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.hdc, &tm);
    struct Case
    {
        const char* text;
        int width;
    } cases[] = {
        {"报表眉的高度不能超出一页，请重新调整报表的各个部分。", 100},
        {"The quick brown fox jumps over the lazy dog again and again", 120},
    };
    for (const Case& c : cases)
    {
        RECT one{0, 0, 2000, 0};
        const int single = DrawText(canvas.hdc, c.text, -1, &one, DT_CALCRECT | DT_WORDBREAK);
        RECT narrow{0, 0, c.width, 0};
        const int h = DrawText(canvas.hdc, c.text, -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
        const int lines = h / single;
        EXPECT_GE(lines, 3) << c.text;
        EXPECT_EQ(h, narrow.bottom);
        EXPECT_NEAR(h, lines * single, lines) << c.text;
        EXPECT_LE(narrow.right, c.width) << c.text;
        // The lines need as much room as the text in one line, give or take
        // the breaks.
        EXPECT_GE(lines * c.width, one.right) << c.text;
        // Drawn, the text stays inside the rectangle it was measured for.
        Canvas ink(c.width + 20, h + 20);
        SetBkMode(ink.hdc, TRANSPARENT);
        SelectObject(ink.hdc, GetCurrentObject(canvas.hdc, OBJ_FONT));
        RECT box{10, 10, 10 + c.width, 10 + h};
        DrawText(ink.hdc, c.text, -1, &box, DT_WORDBREAK | DT_NOCLIP);
        const CRect drawn = ink.Ink();
        EXPECT_LE(drawn.right, box.right + 1) << c.text;
        EXPECT_LE(drawn.bottom, box.bottom + 1) << c.text;
        EXPECT_GT(drawn.bottom, box.bottom - single) << c.text;
        SelectObject(ink.hdc, GetStockObject(SYSTEM_FONT));
    }
    // Explicit line breaks count, without wrapping.
    RECT rc{0, 0, 0, 0};
    const int three = DrawText(canvas.hdc, "a\nb\r\nc", -1, &rc, DT_CALCRECT);
    RECT one{0, 0, 0, 0};
    const int single = DrawText(canvas.hdc, "a", -1, &one, DT_CALCRECT);
    EXPECT_NEAR(three, 3 * single, 2);
}

TEST_F(Text, EndEllipsisCutsTheTextInsideTheRectangle)
{
    Use("Arial", -16);
    const char* text = "A rather long caption that cannot fit";
    SIZE full;
    GetTextExtentPoint32(canvas.hdc, text, static_cast<int>(std::strlen(text)), &full);
    RECT box{10, 10, 10 + full.cx / 2, 40};
    DrawText(canvas.hdc, text, -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    const CRect drawn = canvas.Ink();
    EXPECT_LE(drawn.right, box.right);
    // The ellipsis comes right at the end: the box is filled almost to its edge.
    TEXTMETRIC tm;
    GetTextMetrics(canvas.hdc, &tm);
    EXPECT_GE(drawn.right, box.right - 2 * tm.tmMaxCharWidth);
    // Without the flag the unclipped text runs on past the box.
    Canvas plain(400, 60);
    SetBkMode(plain.hdc, TRANSPARENT);
    SelectObject(plain.hdc, GetCurrentObject(canvas.hdc, OBJ_FONT));
    RECT same = box;
    DrawText(plain.hdc, text, -1, &same, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(plain.Ink().right, box.right + full.cx / 3);
    // Clipped without an ellipsis it stops at the box.
    Canvas clipped(400, 60);
    SetBkMode(clipped.hdc, TRANSPARENT);
    SelectObject(clipped.hdc, GetCurrentObject(canvas.hdc, OBJ_FONT));
    same = box;
    DrawText(clipped.hdc, text, -1, &same, DT_SINGLELINE);
    EXPECT_LE(clipped.Ink().right, box.right);
    SelectObject(plain.hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(clipped.hdc, GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, EllipsisLeavesATextThatFitsAsItIsAndCutsOneThatDoesNot)
{
    Use("宋体", -16);
    const char* text = "数量 Qty 12.50";
    SIZE full;
    GetTextExtentPoint32(canvas.hdc, text, static_cast<int>(std::strlen(text)), &full);
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    auto drawText = [&](const char* what, int width, UINT extra)
    {
        Canvas c(400, 60);
        SetBkMode(c.hdc, TRANSPARENT);
        SelectObject(c.hdc, GetCurrentObject(canvas.hdc, OBJ_FONT));
        RECT box{10, 10, 10 + width, 40};
        DrawText(c.hdc, what, -1, &box, flags | extra);
        SelectObject(c.hdc, GetStockObject(SYSTEM_FONT));
        return c.Pixels();
    };
    auto draw = [&](int width, UINT extra) { return drawText(text, width, extra); };
    // Drawn with the flag before any other call has laid it out, a text
    // with room to spare comes out as it does without the flag.
    const char* unmeasured = "未量过 Unmeasured 7.25";
    const auto cutFirst = drawText(unmeasured, 380, DT_END_ELLIPSIS);
    EXPECT_EQ(cutFirst, drawText(unmeasured, 380, 0));
    // Measured first, as the report fields do, then drawn: with room to
    // spare, and with just its own width, the ellipsis changes nothing.
    for (int width : {full.cx + 40, full.cx + 1})
    {
        RECT calc{10, 10, 10 + width, 40};
        DrawText(canvas.hdc, text, -1, &calc, flags | DT_CALCRECT);
        EXPECT_EQ(draw(width, DT_END_ELLIPSIS), draw(width, 0)) << width;
    }
    // Narrower than the text: cut, and drawn differently from the clipped
    // text without the flag.
    EXPECT_NE(draw(full.cx - 4, DT_END_ELLIPSIS), draw(full.cx - 4, 0));
}

// Layouts the text cache lets go of are laid out again for later texts:
// one that was cut, wrapped and centred in a narrow box must measure a
// later plain text as a new layout would, on one line and uncut.
TEST_F(Text, ALayoutLaidOutAgainKeepsNoneOfItsEarlierSettings)
{
    Use("宋体", -16);
    SIZE line;
    GetTextExtentPoint32(canvas.hdc, "W", 1, &line);
    for (int i = 0; i < 64; ++i)
    {
        const std::string text = "窄框 narrow box number " + std::to_string(i) + " 被截断的长文字";
        RECT box{10, 10, 70, 10 + 2 * line.cy};
        DrawText(canvas.hdc, text.c_str(), -1, &box,
                 DT_WORDBREAK | DT_END_ELLIPSIS | DT_CENTER | DT_NOPREFIX);
    }
    for (int i = 0; i < 64; ++i)
    {
        const std::string text = "一行 plain line of text number " + std::to_string(i);
        SIZE ext;
        ASSERT_TRUE(GetTextExtentPoint32(canvas.hdc, text.c_str(),
                                         static_cast<int>(text.size()), &ext));
        EXPECT_EQ(ext.cy, line.cy) << text;
        EXPECT_GT(ext.cx, 200) << text;
    }
}

TEST_F(Text, TurnedTextRunsFromTheReferencePointForEachEscapement)
{
    const char* text = "Tab 标签";
    const int len = static_cast<int>(std::strlen(text));
    Use("Arial", -16);
    SIZE ext;
    GetTextExtentPoint32(canvas.hdc, text, len, &ext);
    const POINT ref{200, 150};
    struct Case
    {
        int escapement;
        CRect expected; // the box the text may cover
    } cases[] = {
        {0, CRect(ref.x, ref.y, ref.x + ext.cx, ref.y + ext.cy)},
        {900, CRect(ref.x, ref.y - ext.cx, ref.x + ext.cy, ref.y)},  // upwards
        {2700, CRect(ref.x - ext.cy, ref.y, ref.x, ref.y + ext.cx)}, // downwards
        {-900, CRect(ref.x - ext.cy, ref.y, ref.x, ref.y + ext.cx)}, // the same as 2700
    };
    for (const Case& c : cases)
    {
        Canvas turned(400, 300);
        SetBkMode(turned.hdc, TRANSPARENT);
        HFONT f = CreateFont(-16, 0, c.escapement, c.escapement, FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(turned.hdc, f);
        TextOut(turned.hdc, ref.x, ref.y, text, len);
        const CRect ink = turned.Ink();
        EXPECT_GE(ink.left, c.expected.left - 1) << c.escapement;
        EXPECT_GE(ink.top, c.expected.top - 1) << c.escapement;
        EXPECT_LE(ink.right, c.expected.right + 1) << c.escapement;
        EXPECT_LE(ink.bottom, c.expected.bottom + 1) << c.escapement;
        // The ink spans most of the text's length along the turned axis.
        const bool upright = c.escapement == 0;
        const int along = upright ? ink.Width() : ink.Height();
        EXPECT_GT(along, ext.cx * 3 / 4) << c.escapement;
        SelectObject(turned.hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST_F(Text, HeightInTwipsMatchesThePointSize)
{
    SetMapMode(canvas.hdc, MM_TWIPS);
    for (int points : {9, 10, 12, 20})
    {
        Use("宋体", -(points * 20));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(canvas.hdc, &tm));
        // The character height, one device pixel (15 twips) either way.
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, points * 20, 15) << points;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        SIZE ext;
        GetTextExtentPoint32(canvas.hdc, "中文", 6, &ext);
        EXPECT_GT(ext.cx, 0);
        EXPECT_NEAR(ext.cy, tm.tmHeight, 30);
        // DrawText measures downwards: the bottom lies below the top, and
        // the height it returns carries the same sign.
        RECT rc{0, 0, 0, 0};
        const int h = DrawText(canvas.hdc, "中文", -1, &rc, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_LT(rc.bottom, 0);
        EXPECT_NEAR(-rc.bottom, ext.cy, 15);
        EXPECT_EQ(h, rc.bottom - rc.top);
        RECT box{0, 0, 4000, -4000};
        EXPECT_EQ(DrawText(canvas.hdc, "a\nb", -1, &box, DT_WORDBREAK | DT_NOCLIP), 2 * h);
    }
    // A positive height is the cell: ascent plus descent.
    SetMapMode(canvas.hdc, MM_TEXT);
    Use("Arial", 20);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.hdc, &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    EXPECT_GT(tm.tmInternalLeading, 0);
    CFont pointFont;
    ASSERT_TRUE(pointFont.CreatePointFont(120, "Arial", CDC::FromHandle(canvas.hdc)));
    LOGFONT lf;
    pointFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -16);
}

TEST_F(Text, MeasurementsScaleWithTheZoom)
{
    const char* text = "Zoomed 缩放 text";
    const int len = static_cast<int>(std::strlen(text));
    SIZE logical[2];
    int device[2];
    for (int i = 0; i < 2; ++i)
    {
        Canvas view(10, 10);
        CDC* dc = CDC::FromHandle(view.hdc);
        dc->SetMapMode(MM_TWIPS);
        const CSize win = dc->GetWindowExt(), vp = dc->GetViewportExt();
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(win);
        dc->SetViewportExt(vp.cx * (i + 1), vp.cy * (i + 1));
        HFONT f =
            CreateFont(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
        SelectObject(view.hdc, f);
        GetTextExtentPoint32(view.hdc, text, len, &logical[i]);
        CSize s = logical[i];
        dc->LPtoDP(&s);
        device[i] = s.cx;
        SelectObject(view.hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
    // The same logical size at both zooms, twice the pixels at 200 percent.
    EXPECT_NEAR(logical[1].cx, logical[0].cx, logical[0].cx / 20);
    EXPECT_NEAR(logical[1].cy, logical[0].cy, logical[0].cy / 10);
    EXPECT_NEAR(device[1], 2 * device[0], device[0] / 10);
}

TEST_F(Text, TextAlignmentAndOpaqueBackground)
{
    Use("Arial", -16);
    SIZE ext;
    GetTextExtentPoint32(canvas.hdc, "Right", 5, &ext);
    SetTextAlign(canvas.hdc, TA_RIGHT | TA_BOTTOM);
    TextOut(canvas.hdc, 200, 100, "Right", 5);
    CRect ink = canvas.Ink();
    EXPECT_LE(ink.right, 201);
    EXPECT_LE(ink.bottom, 100);
    EXPECT_GE(ink.top, 100 - ext.cy);

    Canvas opaque(100, 40);
    SelectObject(opaque.hdc, GetCurrentObject(canvas.hdc, OBJ_FONT));
    SetBkColor(opaque.hdc, kBlue);
    TextOut(opaque.hdc, 10, 10, "Box", 3);
    GetTextExtentPoint32(opaque.hdc, "Box", 3, &ext);
    EXPECT_EQ(opaque.At(10, 10), kBlue);
    EXPECT_EQ(opaque.At(10 + ext.cx - 1, 10 + ext.cy - 1), kBlue);
    EXPECT_EQ(opaque.At(10 + ext.cx, 10), kWhite);
    // ExtTextOut fills its rectangle even without text.
    RECT rc{50, 0, 60, 5};
    ExtTextOut(opaque.hdc, 0, 0, ETO_OPAQUE, &rc, "", 0, nullptr);
    EXPECT_EQ(opaque.At(55, 2), kBlue);
    SelectObject(opaque.hdc, GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, EnumerationOffersTheClassicFacesAndTheInstalledFamilies)
{
    std::set<std::string> faces;
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    auto collect = [](const LOGFONT* f, const TEXTMETRIC* tm, DWORD type, LPARAM p) -> int
    {
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        EXPECT_GT(tm->tmHeight, 0);
        reinterpret_cast<std::set<std::string>*>(p)->insert(f->lfFaceName);
        return 1;
    };
    EXPECT_EQ(EnumFontFamiliesEx(canvas.hdc, &lf, collect, reinterpret_cast<LPARAM>(&faces), 0), 1);
    for (const char* face : {"宋体", "新細明體", "Arial", "Times New Roman", "Noto Sans CJK SC"})
        EXPECT_TRUE(faces.count(face)) << face;
    // A procedure answering 0 stops it.
    int calls = 0;
    auto stop = [](const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM p) -> int
    {
        ++*reinterpret_cast<int*>(p);
        return 0;
    };
    EXPECT_EQ(EnumFontFamiliesEx(canvas.hdc, &lf, stop, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(calls, 1);
    // One named face.
    std::strcpy(lf.lfFaceName, "arial");
    faces.clear();
    EnumFontFamiliesEx(canvas.hdc, &lf, collect, reinterpret_cast<LPARAM>(&faces), 0);
    EXPECT_EQ(faces, std::set<std::string>{"Arial"});
    // Unmeasured, the same families come with the same LOGFONTs, no metrics.
    struct Seen
    {
        std::vector<std::string> faces;
        std::vector<std::string> logfonts;
        bool bMetrics = false;
    };
    auto record = [](const LOGFONT* f, const TEXTMETRIC* tm, DWORD type, LPARAM p) -> int
    {
        auto* seen = reinterpret_cast<Seen*>(p);
        const auto* elf = reinterpret_cast<const ENUMLOGFONTEX*>(f);
        seen->faces.emplace_back(f->lfFaceName);
        seen->logfonts.emplace_back(reinterpret_cast<const char*>(elf), sizeof(ENUMLOGFONTEX));
        seen->logfonts.back() += std::to_string(type);
        seen->bMetrics = seen->bMetrics || tm;
        return 1;
    };
    for (BYTE charset : {BYTE(DEFAULT_CHARSET), BYTE(GB2312_CHARSET)})
    {
        LOGFONT any{};
        any.lfCharSet = charset;
        Seen measured, unmeasured;
        EnumFontFamiliesEx(canvas.hdc, &any, record, reinterpret_cast<LPARAM>(&measured), 0);
        EXPECT_EQ(EnumFontFamiliesExUnmeasured(&any, record, reinterpret_cast<LPARAM>(&unmeasured)),
                  1);
        EXPECT_EQ(unmeasured.faces, measured.faces);
        EXPECT_EQ(unmeasured.logfonts, measured.logfonts);
        EXPECT_TRUE(measured.bMetrics);
        EXPECT_FALSE(unmeasured.bMetrics);
    }
    calls = 0;
    EXPECT_EQ(EnumFontFamiliesExUnmeasured(&lf, stop, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    // The face name given is the one reported back.
    Use("新細明體", -12);
    char face[LF_FACESIZE];
    GetTextFace(canvas.hdc, LF_FACESIZE, face);
    EXPECT_STREQ(face, "新細明體");
    EXPECT_EQ(GetTextCharset(canvas.hdc), CHINESEBIG5_CHARSET);
}


// The ink rows of a glyph drawn in a column of the canvas: its top and the
// row under its foot.
struct InkRows
{
    int top = -1;
    int bottom = -1;
};

InkRows InkInColumns(const Canvas& canvas, const std::vector<COLORREF>& pixels, int left,
                     int right)
{
    InkRows rows;
    for (int y = 0; y < canvas.cy; ++y)
        for (int x = left; x < right; ++x)
            if (pixels[static_cast<size_t>(y * canvas.cx + x)] != kWhite)
            {
                if (rows.top < 0) rows.top = y;
                rows.bottom = y + 1;
                break;
            }
    return rows;
}

// Digits and punctuation of a text run stand on the letters' baseline at
// the letters' height, in each name the interface's fonts go by, laid out
// whole (TextOut) and placed by advances (ExtTextOut with widths, as grids
// and printed fields draw). A digit drawn in another face than its letters
// stood lower and smaller ("Employee" with a subscript-like "1").
TEST_F(Text, DigitsAndLettersOfOneRunShareBaselineAndHeight)
{
    const char* const kFaces[] = {"SystemFont", "System", "MS Sans Serif", "MS Shell Dlg",
                                  "Tahoma", "Arial", "宋体"};
    // Capital letters and lining digits have one height in these faces; a
    // digit from another face differs by two pixels or more at this size.
    const char kText[] = "E1H2";
    constexpr int kCell = 40;
    for (const char* face : kFaces)
        for (int height : {-12, -13, -14, -24})
        {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            for (bool placed : {false, true})
            {
                PatBlt(canvas.hdc, 0, 0, canvas.cx, canvas.cy, WHITENESS);
                Use(face, height);
                std::vector<int> starts;
                if (placed)
                {
                    const int dx[] = {kCell, kCell, kCell, kCell};
                    ExtTextOut(canvas.hdc, 10, 10, 0, nullptr, kText, 4, dx);
                    for (int i = 0; i <= 4; ++i)
                        starts.push_back(10 + kCell * i);
                }
                else
                {
                    TextOut(canvas.hdc, 10, 10, kText, 4);
                    for (int i = 0; i <= 4; ++i)
                    {
                        SIZE s{};
                        GetTextExtentPoint32(canvas.hdc, kText, i, &s);
                        starts.push_back(10 + s.cx);
                    }
                }
                const std::vector<COLORREF> pixels = canvas.Pixels();
                const InkRows letter = InkInColumns(canvas, pixels, starts[0], starts[1]);
                ASSERT_GE(letter.top, 0);
                for (int i = 1; i < 4; ++i)
                {
                    const InkRows glyph = InkInColumns(canvas, pixels, starts[i], starts[i + 1]);
                    EXPECT_EQ(glyph.bottom, letter.bottom) << kText[i] << (placed ? " placed" : "");
                    EXPECT_NEAR(glyph.top, letter.top, 1) << kText[i] << (placed ? " placed" : "");
                }
            }
        }
}

} // namespace

TEST(GdiObjectOwnership, CreatingAgainDeletesTheHandleHeldBefore)
{
    const HFONT hFirst = []
    {
        CFont font;
        EXPECT_TRUE(font.CreatePointFont(90, "Sans"));
        const HFONT h = static_cast<HFONT>(font.GetSafeHandle());
        EXPECT_TRUE(font.CreatePointFont(120, "Sans"));
        EXPECT_NE(font.GetSafeHandle(), h);
        EXPECT_EQ(::GetObjectType(h), 0u);
        return h;
    }();
    EXPECT_EQ(::GetObjectType(hFirst), 0u);
}
