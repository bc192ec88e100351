// Report objects drawn on white memory contexts in the twips mapping, as a
// printer and as the design view: frames, selection marks, text placement,
// fitting, growing fields, spaced characters, shapes, pictures from files
// and the design-time data-source labels. Geometry is compared in logical
// twips (one device pixel is 15 twips); pixels are read where placement is
// exact.
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/tests/GdiTestSupport.h"
#include "report/model/Report.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "RptTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using gditest::Canvas;

void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

namespace
{
constexpr int kTwipsPerPixel = 15;

// A context over a canvas that records the texts drawn (not measured).
class CRecordingDC : public CDC
{
public:
    struct Call
    {
        std::string text;
        CRect rc;
        UINT flags;
    };
    int DrawText(LPCSTR psz, int n, LPRECT prc, UINT nFormat) override
    {
        if (!(nFormat & DT_CALCRECT))
            calls.push_back({n < 0 ? std::string(psz) : std::string(psz, static_cast<size_t>(n)),
                             CRect(*prc), nFormat});
        return CDC::DrawText(psz, n, prc, nFormat);
    }
    using CDC::DrawText;
    std::vector<Call> calls;
};

// A band of 3000 twips at the top of a 600 x 300 pixel page in the twips
// mapping, with a drawing context whose origin is the band's.
class RptDrawTest : public ::testing::Test
{
protected:
    RptDrawTest() : m_canvas(600, 300)
    {
        m_dc.Attach(m_canvas.hdc);
        m_dc.SetMapMode(MM_TWIPS);
        m_band.m_nHeight = 3000;
        m_band.m_rcBand = CRect(0, 0, 9000, -3000);
        m_info.m_pDC = &m_dc;
    }
    ~RptDrawTest() override { m_dc.Detach(); }

    template <class T> T& Add(int nLeft, int nTop, int nWidth, int nHeight)
    {
        auto p = std::make_unique<T>();
        p->m_nLeft = nLeft;
        p->m_nTop = nTop;
        p->m_nWidth = nWidth;
        p->m_nHeight = nHeight;
        return static_cast<T&>(*m_band.AddObject(std::move(p)));
    }
    void Printing(bool bPrinting) { m_dc.m_bPrinting = bPrinting ? TRUE : FALSE; }
    void Clear()
    {
        m_dc.SaveDC();
        m_dc.SetMapMode(MM_TEXT);
        m_dc.FillSolidRect(0, 0, m_canvas.cx, m_canvas.cy, RGB(255, 255, 255));
        m_dc.RestoreDC(-1);
        m_dc.calls.clear();
    }
    // Device pixels of a logical rectangle.
    static CRect Device(const CRect& rc)
    {
        CRect d(rc.left / kTwipsPerPixel, -rc.top / kTwipsPerPixel, rc.right / kTwipsPerPixel,
                -rc.bottom / kTwipsPerPixel);
        d.NormalizeRect();
        return d;
    }
    COLORREF AtLogical(int x, int y)
    {
        return m_canvas.At(x / kTwipsPerPixel, -y / kTwipsPerPixel);
    }

    Canvas m_canvas;
    CRecordingDC m_dc;
    CRptSection m_band;
    CRptDrawInfo m_info;
    CMessageBoxScript m_boxes;
};

TEST_F(RptDrawTest, FramesByTypeOwnerVisibilityAndDevice)
{
    struct Case
    {
        int type;
        bool framed;
        bool dashed;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true},
                 {4, true, true},   {5, true, true},  {9, true, false}};
    CRptRect& rect = Add<CRptRect>(1500, -1500, 3000, 900);
    for (const Case& c : cases)
    {
        Clear();
        rect.m_nFrameType = c.type;
        EXPECT_EQ(rect.Draw(&m_info), 1);
        EXPECT_EQ(rect.m_rcDrawn, CRect(1500, -1500, 4500, -2400));
        if (!c.framed)
        {
            EXPECT_TRUE(m_canvas.Ink().IsRectEmpty()) << c.type;
            continue;
        }
        EXPECT_EQ(m_canvas.Ink(), CRect(100, 100, 300, 160)) << c.type;
        // Along the top edge: every pixel for a solid pen, gaps for the others.
        const std::vector<COLORREF> pixels = m_canvas.Pixels();
        int nInk = 0;
        for (int x = 100; x < 300; ++x)
            nInk += pixels[static_cast<size_t>(100 * m_canvas.cx + x)] != RGB(255, 255, 255);
        EXPECT_EQ(nInk == 200, !c.dashed) << c.type << " " << nInk;
    }
    // The frame follows the band's origin.
    Clear();
    rect.m_nFrameType = 1;
    m_band.m_rcBand.OffsetRect(150, -300);
    rect.Draw(&m_info);
    EXPECT_EQ(m_canvas.Ink(), CRect(110, 120, 310, 180));
    m_band.m_rcBand.OffsetRect(-150, 300);

    // Without a band nothing is framed.
    CRptRect loose;
    loose.m_nLeft = 1500;
    loose.m_nTop = -1500;
    Clear();
    EXPECT_EQ(loose.Draw(&m_info), 1);
    EXPECT_TRUE(m_canvas.Ink().IsRectEmpty());

    // An invisible object is drawn in the design view and skipped on paper;
    // nothing is drawn while the pages are counted.
    rect.m_nVisible = 0;
    Clear();
    EXPECT_EQ(rect.Draw(&m_info), 1);
    EXPECT_FALSE(m_canvas.Ink().IsRectEmpty());
    Printing(true);
    Clear();
    EXPECT_EQ(rect.Draw(&m_info), 0);
    EXPECT_TRUE(m_canvas.Ink().IsRectEmpty());
    rect.m_nVisible = 1;
    m_info.m_nCounting = 1;
    EXPECT_EQ(rect.Draw(&m_info), 0);
    EXPECT_TRUE(m_canvas.Ink().IsRectEmpty());
}

TEST_F(RptDrawTest, SelectionMarksOnlyOnScreenWithoutData)
{
    CRptEllipse& shape = Add<CRptEllipse>(1500, -1500, 1500, 600);
    shape.m_nSelected = 1;
    // The marks straddle the upper and lower edges left and right of the
    // object: the upper left one spans x 1440..1480 and y -1520..-1480.
    auto HasMarks = [&]
    {
        Clear();
        shape.Draw(&m_info);
        return AtLogical(1455, -1500) != RGB(255, 255, 255) &&
               AtLogical(3045, -2100) != RGB(255, 255, 255);
    };
    EXPECT_TRUE(HasMarks());
    shape.m_nSelected = 0;
    EXPECT_FALSE(HasMarks());
    shape.m_nSelected = 1;
    Printing(true);
    EXPECT_FALSE(HasMarks());
    Printing(false);
    CReport report;
    report.AppendSubBody(std::make_unique<CRptSubBody>());
    m_info.m_pReport = &report;
    EXPECT_FALSE(HasMarks());
    // Lines carry marks too.
    m_info.m_pReport = nullptr;
    CRptLine& line = Add<CRptLine>(1500, -2700, 1500, 20);
    line.m_nSelected = 1;
    Clear();
    line.Draw(&m_info);
    EXPECT_NE(AtLogical(1455, -2700), RGB(255, 255, 255));
}

TEST_F(RptDrawTest, LabelsFollowTheAlignModeOnOneLine)
{
    Printing(true);
    CRptLabel& label = Add<CRptLabel>(1500, -300, 3000, 1200);
    label.m_strCaption = "Mid";
    label.m_strFontName = "Arial";
    CRect rcText(1500, -300, 4500, -1500);
    {
        LOGFONT lf;
        label.GetLogFont(lf);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* pOld = m_dc.SelectObject(&font);
        m_dc.DrawText("Mid", &rcText, DT_SINGLELINE | DT_CALCRECT);
        m_dc.SelectObject(pOld);
    }
    const int nSpare = 1200 - std::abs(rcText.Height()); // what the box has over the text
    struct Case
    {
        int mode;
        UINT horizontal;
        int down;
    } cases[] = {{0, 0, 0},
                 {1, DT_CENTER, 0},
                 {2, DT_RIGHT, 0},
                 {3, 0, nSpare / 2},
                 {4, DT_CENTER, nSpare / 2},
                 {5, DT_RIGHT, nSpare / 2},
                 {6, 0, nSpare},
                 {7, DT_CENTER, nSpare},
                 {8, DT_RIGHT, nSpare},
                 {9, 0, 0},
                 {-1, 0, 0}};
    for (const Case& c : cases)
    {
        Clear();
        label.m_nAlignMode = c.mode;
        ASSERT_EQ(label.Draw(&m_info), 1);
        ASSERT_EQ(m_dc.calls.size(), 1u) << c.mode;
        const CRecordingDC::Call& call = m_dc.calls[0];
        EXPECT_EQ(call.flags, DT_END_ELLIPSIS | DT_SINGLELINE | c.horizontal) << c.mode;
        EXPECT_EQ(call.rc, CRect(1500, -300 - c.down, 4500, -1500 - c.down)) << c.mode;
        // The rectangle reported to the band is the object's own.
        EXPECT_EQ(m_info.m_nLastBottom, -1500) << c.mode;
        EXPECT_EQ(m_info.m_nLastRight, 4500) << c.mode;
    }
    // Centred both ways, the ink sits in the middle of the box.
    Clear();
    label.m_nAlignMode = 4;
    label.Draw(&m_info);
    CRect ink = m_canvas.Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2, 200, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 60, 3);

    // A line break is not interpreted, and a caption too long for the box
    // ends in an ellipsis on its one line.
    Clear();
    label.m_nAlignMode = 0;
    label.m_strCaption = "First line\r\nsecond line that runs far beyond the box";
    label.Draw(&m_info);
    ink = m_canvas.Ink();
    EXPECT_LE(ink.Height(), std::abs(rcText.Height()) / kTwipsPerPixel + 1);
    EXPECT_LE(ink.right, 300);
}

TEST_F(RptDrawTest, LinesMeasuresAndFitting)
{
    CRptTextObj text;
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {{"AB\r\n", {"AB", ""}},
                 {"A\n\nB", {"A", "", "B"}},
                 {"A\rB", {"A", "B"}},
                 {"", {""}},
                 {"one", {"one"}}};
    for (const Case& c : cases)
    {
        CStringList lines;
        EXPECT_EQ(text.BreakLines(&m_dc, c.text, CRect(), lines), static_cast<int>(c.lines.size()));
        std::vector<std::string> got;
        for (POSITION pos = lines.GetHeadPosition(); pos;)
            got.push_back(lines.GetNext(pos).GetString());
        EXPECT_EQ(got, c.lines) << c.text;
    }
    // One-line objects keep the text whole.
    text.m_nMultiLine = 0;
    CStringList whole;
    EXPECT_EQ(text.BreakLines(&m_dc, "A\r\nB", CRect(), whole), 1);
    text.m_nMultiLine = 1;

    // Heights carry the mapping's sign: two lines of the font's height.
    CFont font;
    LOGFONT lf;
    text.GetLogFont(lf);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* pOld = m_dc.SelectObject(&font);
    TEXTMETRIC tm;
    m_dc.GetTextMetrics(&tm);
    CSize two = text.MeasureText(&m_dc, CRect(), "A\r\n");
    EXPECT_EQ(two.cy, -2 * tm.tmHeight);
    EXPECT_EQ(two.cx, m_dc.GetTextExtent("A").cx);
    m_dc.SelectObject(pOld);

    // Fitting on a twips context: the text plus margins plus the frame on
    // each side, downward; the top-left corner stays. A data field keeps its
    // width; an option group does not fit itself.
    CRptLabel& label = Add<CRptLabel>(600, -300, 100, 100);
    label.m_strCaption = "Fitted caption";
    label.m_nFrameType = 1;
    pOld = m_dc.SelectObject(&font);
    CSize size = label.MeasureText(&m_dc, label.GetRect(), "Fitted caption");
    CRect m = label.GetTextMargins(&m_dc);
    label.FitToText(&m_info);
    m_dc.SelectObject(pOld);
    EXPECT_EQ(label.m_nLeft, 600);
    EXPECT_EQ(label.m_nTop, -300);
    EXPECT_EQ(label.m_nWidth, size.cx + m.left + m.right + 2 * kTwipsPerPixel);
    EXPECT_EQ(label.m_nHeight, -size.cy + m.top + m.bottom + 2 * kTwipsPerPixel);
    EXPECT_GT(label.m_nWidth, 100);

    CRptEdit edit;
    edit.m_strField = "A field name long enough to be wider";
    edit.FitToText(nullptr);
    EXPECT_EQ(edit.m_nWidth, 600);
    EXPECT_GT(edit.m_nHeight, 0);
    EXPECT_NE(edit.m_nHeight, 400);
    CRptOptionGrp group;
    group.FitToText(nullptr);
    EXPECT_EQ(group.GetRect(), CRect(0, 0, 1200, -800));

    // Without a context the screen's pixels are the unit, and the font's
    // height in twips becomes pixels: the text measures about what it
    // measures in twips.
    CRptLabel loose;
    loose.m_strCaption = "Fitted caption";
    loose.FitToText(nullptr);
    EXPECT_NEAR(loose.m_nWidth, label.m_nWidth, label.m_nWidth / 10);
}

TEST_F(RptDrawTest, DesignViewFitsTextObjectsOnlyWithoutData)
{
    CRptLabel& label = Add<CRptLabel>(600, -300, 100, 100);
    label.m_strCaption = "Grows";
    label.Draw(&m_info);
    EXPECT_GT(label.m_nWidth, 100);
    label.m_nWidth = 100;
    Printing(true);
    label.Draw(&m_info);
    EXPECT_EQ(label.m_nWidth, 100);
}

TEST_F(RptDrawTest, CharAndParaFormats)
{
    CRptLabel label;
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_SIZE | CFM_FACE | CFM_COLOR;
    cf.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    cf.yHeight = 290;
    cf.crTextColor = RGB(1, 2, 3);
    std::strcpy(cf.szFaceName, "黑体");
    label.SetCharFormat(cf);
    EXPECT_NE(label.m_nBold, 0);
    EXPECT_EQ(label.m_nItalic, 0);
    EXPECT_EQ(label.m_nUnderline, 0); // not in the mask
    EXPECT_EQ(label.m_nFontSize, 14);
    EXPECT_EQ(label.m_strFontName, "黑体");
    EXPECT_EQ(label.m_crTextColor, RGB(1, 2, 3));
    cf.dwMask = CFM_UNDERLINE | CFM_STRIKEOUT | CFM_BOLD;
    cf.dwEffects = CFE_STRIKEOUT;
    label.SetCharFormat(cf);
    EXPECT_EQ(label.m_nBold, 0);
    EXPECT_EQ(label.m_nUnderline, 0);
    EXPECT_NE(label.m_nStrikeOut, 0);
    EXPECT_EQ(label.m_nFontSize, 14);

    struct Case
    {
        DWORD mask;
        WORD alignment;
        int mode;
    } cases[] = {{PFM_ALIGNMENT, PFA_LEFT, 3},
                 {PFM_ALIGNMENT, PFA_RIGHT, 5},
                 {PFM_ALIGNMENT, PFA_CENTER, 4},
                 {PFM_ALIGNMENT, 7, 4},
                 {PFM_STARTINDENT, PFA_RIGHT, 0}};
    for (const Case& c : cases)
    {
        label.m_nAlignMode = 0;
        PARAFORMAT pf{};
        pf.cbSize = sizeof(pf);
        pf.dwMask = c.mask;
        pf.wAlignment = c.alignment;
        label.SetParaFormat(pf);
        EXPECT_EQ(label.m_nAlignMode, c.mode) << c.alignment;
    }
}

TEST_F(RptDrawTest, FieldsGrowOnPaperAndFrameTheirText)
{
    CRptEdit& edit = Add<CRptEdit>(1500, -300, 1500, 300);
    edit.m_strField = "a field whose bracketed text wraps over several lines";
    edit.m_nFrameType = 1;
    edit.m_nVertEnlarge = 1;
    Printing(true);
    EXPECT_EQ(edit.Draw(&m_info), 1);
    const int nBottom = m_info.m_nLastBottom;
    EXPECT_LT(nBottom, -600 - 300); // at least three lines of text
    ASSERT_EQ(m_dc.calls.size(), 1u);
    EXPECT_EQ(m_dc.calls[0].flags & (DT_WORDBREAK | DT_SINGLELINE), UINT(DT_WORDBREAK));
    EXPECT_EQ(m_dc.calls[0].rc.bottom, nBottom);
    // The frame runs around the object's sides and the text's height.
    EXPECT_EQ(m_canvas.Ink().left, 100);
    EXPECT_EQ(m_canvas.Ink().right, 200);
    EXPECT_NEAR(m_canvas.Ink().bottom, -nBottom / kTwipsPerPixel, 1);
    // On screen the field keeps its box and its frame.
    Printing(false);
    Clear();
    m_info.m_pReport = nullptr;
    edit.m_nWidth = 1500;
    CReport report;
    report.AppendSubBody(std::make_unique<CRptSubBody>()); // no fitting
    m_info.m_pReport = &report;
    edit.Draw(&m_info);
    EXPECT_EQ(m_info.m_nLastBottom, -600);
    EXPECT_NE(m_canvas.At(100, 39), RGB(255, 255, 255));
    EXPECT_EQ(m_canvas.At(100, 42), RGB(255, 255, 255));
}

TEST_F(RptDrawTest, SpacedTextDrawsWholeCharacters)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-200, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体"));
    CFont* pOld = m_dc.SelectObject(&font);
    const int nGap = 90;
    struct Case
    {
        const char* text;
        UINT flags;
        std::vector<std::string> units;
        int gaps; // gaps counted when placing the run
    } cases[] = {{"￥100", DT_RIGHT, {"￥", "1", "0", "0"}, 2},
                 {"中文字", DT_RIGHT, {"中", "文", "字"}, 2},
                 {"中文字", DT_CENTER, {"中", "文", "字"}, 2},
                 {"12", 0, {"1", "2"}, 1}};
    for (const Case& c : cases)
    {
        m_dc.calls.clear();
        CRect rcWhole(300, -300, 6300, -900);
        m_dc.DrawText(c.text, &rcWhole, c.flags | DT_CALCRECT);
        const int w = rcWhole.Width();
        CRect rc(300, -300, 6300, -900);
        DrawSpacedText(&m_dc, c.text, rc, c.flags, nGap);
        ASSERT_EQ(m_dc.calls.size(), c.units.size()) << c.text;
        int nStart = 300;
        if (c.flags & DT_RIGHT) nStart = 6300 - c.gaps * nGap - w;
        if (c.flags & DT_CENTER) nStart = 300 + (6000 - c.gaps * nGap - w) / 2;
        EXPECT_EQ(m_dc.calls[0].rc.left, nStart) << c.text;
        for (size_t i = 0; i < c.units.size(); ++i)
        {
            EXPECT_EQ(m_dc.calls[i].text, c.units[i]) << c.text;
            EXPECT_EQ(m_dc.calls[i].flags & (DT_RIGHT | DT_CENTER), 0u) << c.text;
            if (i > 0)
            {
                EXPECT_EQ(m_dc.calls[i].rc.left, m_dc.calls[i - 1].rc.right + nGap);
            }
        }
        EXPECT_EQ(rc, m_dc.calls.back().rc) << c.text;
    }
    m_dc.SelectObject(pOld);

    // A field with a character spacing draws that way on paper and screen.
    CRptEdit& edit = Add<CRptEdit>(300, -300, 3000, 400);
    edit.m_strField = "=12";
    edit.m_nCharSpacing = 30;
    m_dc.calls.clear();
    edit.Draw(&m_info);
    EXPECT_EQ(m_dc.calls.size(), 3u);
}

TEST_F(RptDrawTest, CheckOptionAndLineGeometry)
{
    Printing(true);
    // A 900 x 600 check box holds a 600 x 600 box in its middle, ticked.
    CRptCheck& check = Add<CRptCheck>(1500, -300, 900, 600);
    check.Draw(&m_info);
    EXPECT_EQ(m_canvas.Ink(), CRect(110, 20, 150, 60));
    EXPECT_NE(AtLogical(1950, -780), RGB(255, 255, 255)); // the tick's low point
    Clear();
    check.m_nChecked = 0;
    check.Draw(&m_info);
    EXPECT_EQ(AtLogical(1950, -780), RGB(255, 255, 255));

    // An option with value 0 has a black dot of half its diameter; any other
    // value is empty.
    CRptOption& option = Add<CRptOption>(4500, -300, 600, 600);
    for (int nValue : {0, 3})
    {
        Clear();
        option.m_nValue = nValue;
        option.Draw(&m_info);
        EXPECT_EQ(m_canvas.Ink(), CRect(300, 20, 340, 60));
        EXPECT_EQ(AtLogical(4800, -600) == RGB(0, 0, 0), nValue == 0);
        EXPECT_EQ(AtLogical(4800 - 105, -600), nValue == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        EXPECT_EQ(AtLogical(4800 - 200, -600), RGB(255, 255, 255));
    }

    // Lines: a horizontal one drawn 300 wide and 400 high becomes 400 wide
    // and 20 high; a vertical one the other way round; the diagonal keeps
    // its size. Each is drawn along its edge.
    struct Case
    {
        int type;
        int width, height;
        CSize size;
        CRect ink;
    } cases[] = {{0, 300, 400, CSize(400, 20), CRect(100, 100, 127, 101)},
                 {1, 400, 300, CSize(20, 400), CRect(100, 100, 101, 127)},
                 {2, 450, 450, CSize(450, 450), CRect(100, 100, 130, 130)}};
    for (const Case& c : cases)
    {
        Clear();
        CRptLine& line = Add<CRptLine>(1500, -1500, c.width, c.height);
        line.m_nType = c.type;
        EXPECT_EQ(line.Draw(&m_info), 1);
        EXPECT_EQ(CSize(line.m_nWidth, line.m_nHeight), c.size) << c.type;
        EXPECT_EQ(m_canvas.Ink(), c.ink) << c.type;
        line.m_nVisible = 0;
        Clear();
        EXPECT_EQ(line.Draw(&m_info), 0);
        EXPECT_TRUE(m_canvas.Ink().IsRectEmpty());
    }
}

TEST_F(RptDrawTest, DataSourceAndParameterLabelsOnScreenOnly)
{
    CRptDataSource& source = Add<CRptDataSource>(1500, -300, 1500, 600);
    CRptParameter& parameter = Add<CRptParameter>(4500, -300, 1500, 600);
    source.m_nFrameType = parameter.m_nFrameType = 1;
    EXPECT_EQ(source.Draw(&m_info), 1);
    EXPECT_EQ(parameter.Draw(&m_info), 1);
    ASSERT_EQ(m_dc.calls.size(), 2u);
    EXPECT_EQ(m_dc.calls[0].text, "MDS");
    EXPECT_EQ(m_dc.calls[1].text, "Para");
    EXPECT_EQ(m_dc.calls[0].flags & DT_CENTER, UINT(DT_CENTER));
    EXPECT_FALSE(m_canvas.Ink().IsRectEmpty());
    Printing(true);
    Clear();
    source.Draw(&m_info);
    parameter.Draw(&m_info);
    EXPECT_TRUE(m_dc.calls.empty());
    EXPECT_TRUE(m_canvas.Ink().IsRectEmpty());
}

// Picture files: a 2 x 2 picture, red above blue, beside a template file.
class RptPictureFileTest : public RptDrawTest
{
protected:
    RptPictureFileTest()
    {
        m_folder = fs::temp_directory_path() /
                   ("rpt-draw-" + std::to_string(::getpid()) + "-" + std::to_string(s_nNext++));
        fs::create_directories(m_folder);
        m_bmp = RedOverBlueBmp();
        Write("pic.bmp", m_bmp);
    }
    ~RptPictureFileTest() override
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    std::string Path(const std::string& strName) const { return (m_folder / strName).string(); }
    void Write(const std::string& strName, const std::vector<BYTE>& bytes) const
    {
        std::ofstream out(Path(strName), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Writes a picture object naming strName into a template file in the
    // folder and reads it back from there.
    std::unique_ptr<CRptImage> ReadBack(const std::string& strName)
    {
        CRptImage image;
        image.m_strImageFile = strName.c_str();
        {
            CFile file(Path("t.rpt").c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            image.Serialize(ar);
        }
        auto pRead = std::make_unique<CRptImage>();
        CFile file(Path("t.rpt").c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        pRead->Serialize(ar);
        return pRead;
    }

    static inline int s_nNext = 0;
    fs::path m_folder;
    std::vector<BYTE> m_bmp;
};

TEST_F(RptPictureFileTest, ABareNameIsReadBesideTheTemplateAndDrawnUpright)
{
    std::unique_ptr<CRptImage> pImage = ReadBack("pic.bmp");
    ASSERT_TRUE(pImage->GetPicture().IsLoaded());
    pImage->m_nLeft = 1500;
    pImage->m_nTop = -300;
    pImage->m_nWidth = 1500;
    pImage->m_nHeight = 1200;
    Printing(true);
    m_info.m_nPictureOffset = -300;
    EXPECT_EQ(pImage->Draw(&m_info), 1);
    // Drawn over (1500, -600) to (3000, -1800): red in the upper half.
    EXPECT_EQ(m_canvas.Ink(), CRect(100, 40, 200, 120));
    EXPECT_EQ(m_canvas.At(150, 50), RGB(255, 0, 0));
    EXPECT_EQ(m_canvas.At(150, 110), RGB(0, 0, 255));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(RptPictureFileTest, RefusedFilesDrawThePlaceholder)
{
    // A file over the limit is not read (sparse: no disk is used), nor is
    // anything that is not a regular file.
    {
        std::ofstream out(Path("big.bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(m_bmp.data()),
                  static_cast<std::streamsize>(m_bmp.size()));
    }
    fs::resize_file(Path("big.bmp"), kRptMaxPictureBytes + 1);
    ASSERT_EQ(::mkfifo(Path("pipe.bmp").c_str(), 0600), 0);
    fs::create_directory(Path("dir.bmp"));
    for (const char* psz : {"big.bmp", "pipe.bmp", "dir.bmp"})
    {
        std::unique_ptr<CRptImage> pImage = ReadBack(psz);
        EXPECT_FALSE(pImage->GetPicture().IsLoaded()) << psz;
        Clear();
        pImage->m_nLeft = 1500;
        pImage->m_nTop = -300;
        pImage->m_nWidth = 1500;
        pImage->m_nHeight = 1200;
        pImage->Draw(&m_info);
        // The crossed placeholder: its frame and its centre.
        EXPECT_EQ(m_canvas.Ink(), CRect(100, 20, 201, 100)) << psz;
        EXPECT_NE(m_canvas.At(150, 60), RGB(255, 255, 255)) << psz;
    }
    // At the limit the file is read (and here is a picture with trailing
    // bytes).
    fs::resize_file(Path("big.bmp"), kRptMaxPictureBytes);
    EXPECT_TRUE(ReadBack("big.bmp")->GetPicture().IsLoaded());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Every object kind on one page, for paper and for the design view, kept as
// PNG files under the build tree for a look.
TEST_F(RptPictureFileTest, EveryObjectKindOnAPage)
{
    for (bool bPrinting : {true, false})
    {
        Canvas page(720, 420);
        CRecordingDC dc;
        dc.Attach(page.hdc);
        dc.SetMapMode(MM_TWIPS);
        dc.m_bPrinting = bPrinting;
        CRptSection band;
        band.m_nHeight = 6000;
        band.m_rcBand = CRect(300, -300, 10500, -6300);
        CRptDrawInfo info;
        info.m_pDC = &dc;
        info.m_nXOrigin = 300;
        info.m_nCursor = -300;
        auto add = [&](std::unique_ptr<CRptCtrlObj> p, int l, int t, int w, int h) -> CRptCtrlObj&
        {
            p->m_nLeft = l;
            p->m_nTop = t;
            p->m_nWidth = w;
            p->m_nHeight = h;
            p->m_nSelected = 1;
            return *band.AddObject(std::move(p));
        };
        auto pLabel = std::make_unique<CRptLabel>();
        pLabel->m_strCaption = "产品出库单 Delivery";
        pLabel->m_nFontSize = 16;
        pLabel->m_nBold = 1;
        pLabel->m_nAlignMode = 4;
        pLabel->m_nFrameType = 1;
        add(std::move(pLabel), 300, -150, 4500, 600);
        auto pEdit = std::make_unique<CRptEdit>();
        pEdit->m_strField = "Amount";
        pEdit->m_nFrameType = 2;
        add(std::move(pEdit), 300, -900, 2400, 400);
        auto pSpaced = std::make_unique<CRptEdit>();
        pSpaced->m_strField = "=1234.5";
        pSpaced->m_nCharSpacing = 120;
        pSpaced->m_nFrameType = 1;
        add(std::move(pSpaced), 3000, -900, 3000, 400);
        auto pGroup = std::make_unique<CRptOptionGrp>();
        add(std::move(pGroup), 300, -1500, 3000, 1500);
        add(std::make_unique<CRptCheck>(), 600, -2100, 600, 400);
        add(std::make_unique<CRptOption>(), 1500, -2100, 600, 400);
        add(std::make_unique<CRptRect>(), 3600, -1500, 1500, 900);
        auto& ellipse = add(std::make_unique<CRptEllipse>(), 5400, -1500, 1500, 900);
        ellipse.m_nFrameType = 3;
        auto pLine = std::make_unique<CRptLine>();
        add(std::move(pLine), 300, -3300, 6600, 20);
        auto pDiagonal = std::make_unique<CRptLine>();
        pDiagonal->m_nType = 2;
        add(std::move(pDiagonal), 7200, -300, 1200, 1200);
        auto pPicture = std::make_unique<CRptImage>();
        pPicture->m_strTemplateFolder = (m_folder.string() + "/").c_str();
        pPicture->m_strImageFile = "pic.bmp";
        pPicture->LoadImageFile(pPicture->ResolveImagePath());
        add(std::move(pPicture), 7200, -1800, 1500, 1200);
        auto pEmpty = std::make_unique<CRptImage>();
        add(std::move(pEmpty), 7200, -3300, 1500, 1200);
        add(std::make_unique<CRptDataSource>(), 300, -3900, 1500, 500).m_nFrameType = 1;
        add(std::make_unique<CRptParameter>(), 2100, -3900, 1500, 500).m_nFrameType = 1;
        for (const auto& pObject : band.GetObjects())
            pObject->Draw(&info);
        const std::string strPath = ::testing::TempDir() +
            std::string(bPrinting ? "rpt-page-printer" : "rpt-page-screen") + ".png";
        EXPECT_TRUE(WriteDCImage(page.hdc, strPath.c_str()));
        EXPECT_FALSE(page.Ink().IsRectEmpty());
        dc.Detach();
    }
}
} // namespace
