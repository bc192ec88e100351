// Column widths and how texts stand in them: widths from the caption and
// the rows loaded (within limits, once, never over the user's), the user's
// widths in the saved column state, texts too wide for their column ending
// in an ellipsis, '&' in data drawn as it is, and numbers to the right.
#include "GridTest.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"

#include <cstring>
#include <string>

namespace
{

// The grid's client pixels of a rectangle, once every paint is done.
std::vector<COLORREF> Pixels(HWND hWnd, const CRect& rc)
{
    RunUntilIdle();
    ::UpdateWindow(::GetAncestor(hWnd, GA_ROOT));
    HDC hdc = ::GetDC(hWnd);
    std::vector<COLORREF> px;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            px.push_back(::GetPixel(hdc, x, y));
    ::ReleaseDC(hWnd, hdc);
    return px;
}

// The box of the text's dark pixels inside a rectangle; empty without any.
CRect InkBox(HWND hWnd, const CRect& rc)
{
    const std::vector<COLORREF> px = Pixels(hWnd, rc);
    CRect box(0, 0, 0, 0);
    bool bAny = false;
    for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x)
        {
            const COLORREF c = px[static_cast<size_t>(y * rc.Width() + x)];
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 110) continue;
            const CRect dot(rc.left + x, rc.top + y, rc.left + x + 1, rc.top + y + 1);
            box = bAny ? CRect(std::min(box.left, dot.left), std::min(box.top, dot.top),
                               std::max(box.right, dot.right), std::max(box.bottom, dot.bottom))
                       : dot;
            bAny = true;
        }
    return box;
}

// Inside a cell's grid lines.
CRect Inside(const CRect& rc)
{
    return CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
}

int TextWidth(CWnd& wnd, CFont* pFont, const char* pszText)
{
    CClientDC dc(&wnd);
    CFont* pOld = dc.SelectObject(pFont);
    const int cx = dc.GetTextExtent(CString(pszText)).cx;
    dc.SelectObject(pOld);
    return cx;
}

} // namespace

TEST_F(GridTest, ColumnsTakeTheWidthOfCaptionOrWidestCellWithinLimitsOnce)
{
    CTestGrid& g = MakeGrid(0, FALSE, CRect(10, 10, 630, 250));
    g.RemoveAllFields();
    const std::string strLong(80, 'W');
    struct Column
    {
        const char* pszCaption;
        int nGiven;
        int nHidden;
        const char* pszCell;
    } columns[] = {
        {"Code", 30, 0, "M0001-ALPHA"},                          // 0 a cell wider than given
        {"Employee Code of the Partner", 75, 0, "E1"},           // 1 the caption is widest
        {"N", 75, 0, "1"},                                       // 2 the least width
        {"Notes", 75, 0, strLong.c_str()},                       // 3 the most width
        {"Custom1", 1, 0, "collapsed stays collapsed"},          // 4
        {"Id", 75, 1, "hidden columns are not measured"},        // 5
        {"Name", 75, 0, "the user's width stays as it is"},      // 6
    };
    for (const Column& c : columns)
        g.AddField(c.pszCaption, c.pszCaption, GridFieldString, c.nGiven, 0, "", c.nHidden, 0, 0,
                   nullptr, "");
    g.SetColumnWidth(6, 90);

    // Without rows only the captions count, and the next fill measures again.
    g.FitColumnsToContent();
    EXPECT_EQ(g.GetColumnWidthSource(0), ColumnWidthSource::Default);
    const int nCodeCaptionOnly = g.GetColumnWidth(0);

    for (int i = 0; i < 2; ++i)
    {
        CDLGridRow* pRow = g.AddRow();
        pRow->nState = GridRowLoaded;
        for (int c = 0; c < g.GetFieldCount(); ++c)
            pRow->arrCells[c] = columns[c].pszCell;
    }
    // Only the first line of a cell is drawn, so only it is measured.
    g.GetRow(1)->arrCells[1] = "E2\nEmployee Code of the Partner, on a second line";
    g.FitColumnsToContent();

    CFont* pFont = g.GetNormalFont();
    const int nPad = CDLGrid::kFitPadding;
    EXPECT_EQ(g.GetColumnWidth(0), TextWidth(g, pFont, "M0001-ALPHA") + nPad);
    EXPECT_GT(g.GetColumnWidth(0), nCodeCaptionOnly);
    // The caption is bold and keeps room for the sort arrow.
    EXPECT_GE(g.GetColumnWidth(1), TextWidth(g, pFont, "Employee Code of the Partner") +
                                       CDLGrid::kSortArrowRoom + nPad);
    EXPECT_LT(g.GetColumnWidth(1), CDLGrid::kMaxFitWidth);
    EXPECT_EQ(g.GetColumnWidth(2), CDLGrid::kMinFitWidth);
    EXPECT_EQ(g.GetColumnWidth(3), CDLGrid::kMaxFitWidth);
    EXPECT_EQ(g.GetColumnWidth(4), 1);
    EXPECT_EQ(g.GetColumnWidth(5), 75);
    EXPECT_EQ(g.GetColumnWidth(6), 90);
    for (int c : {0, 1, 2, 3})
        EXPECT_EQ(g.GetColumnWidthSource(c), ColumnWidthSource::Content) << c;
    EXPECT_EQ(g.GetColumnWidthSource(6), ColumnWidthSource::Set);

    // Measured once: a refill with other texts leaves the widths alone.
    const int nCode = g.GetColumnWidth(0);
    g.SetCellText(0, 0, "M0001-ALPHA-BETA-GAMMA");
    g.FitColumnsToContent();
    EXPECT_EQ(g.GetColumnWidth(0), nCode);
}

TEST_F(GridTest, AUserWidthIsSavedAndHoldsWhileTheColumnKeepsItsGivenWidth)
{
    CTestGrid& g = MakeGrid(1);
    // Dragging the right border of Name 40 pixels further.
    const int xBorder = g.GetScreenColumnLeft(2);
    const POINT from = ClientToScreenPoint(g.m_hWnd, POINT{xBorder, 10});
    const POINT to = ClientToScreenPoint(g.m_hWnd, POINT{xBorder + 40, 10});
    MouseMove(from);
    MouseDown(from);
    Pump();
    MouseMove(to);
    MouseUp(to);
    Pump();
    ASSERT_EQ(g.GetColumnWidth(1), 180);
    EXPECT_EQ(g.GetColumnWidthSource(1), ColumnWidthSource::Set);
    g.SetSortState(2, 0);
    g.DestroyWindow();

    auto fresh = [this](int nNameWidth)
    {
        auto p = std::make_unique<CTestGrid>();
        p->Create(CRect(0, 0, 400, 200), &m_parent, 7, "Items");
        p->AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "");
        p->AddField("Name", "Name", GridFieldString, nNameWidth, 0, "", 0, 0, 0, nullptr, "");
        p->LoadColumnState();
        return p;
    };
    auto pSame = fresh(140);
    EXPECT_EQ(pSame->GetSortColumn(), 2);
    EXPECT_EQ(pSame->GetColumnWidth(1), 180);
    EXPECT_EQ(pSame->GetColumnWidthSource(1), ColumnWidthSource::Set);
    EXPECT_EQ(pSame->GetColumnWidthSource(0), ColumnWidthSource::Default);
    pSame->FitColumnsToContent();
    EXPECT_EQ(pSame->GetColumnWidth(1), 180);
    pSame->DestroyWindow();

    // The code now gives Name another width: the saved one was for the old.
    auto pChanged = fresh(150);
    EXPECT_EQ(pChanged->GetSortColumn(), 2);
    EXPECT_EQ(pChanged->GetColumnWidth(1), 150);
    EXPECT_EQ(pChanged->GetColumnWidthSource(1), ColumnWidthSource::Default);
    pChanged->DestroyWindow();

    // A value holding the sort alone, and one whose width count is
    // damaged, restore the sort and leave the widths as given.
    const BYTE sortOnly[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    const BYTE damaged[12] = {1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    for (const auto& [pData, nBytes] :
         {std::pair{sortOnly, UINT(sizeof sortOnly)}, std::pair{damaged, UINT(sizeof damaged)}})
    {
        ASSERT_TRUE(m_app.WriteProfileBinary("DLDBGrids", "ItemsCDLGridCGridParentWnd",
                                             const_cast<BYTE*>(pData), nBytes));
        auto pOld = fresh(140);
        EXPECT_EQ(pOld->GetSortColumn(), 1) << nBytes;
        EXPECT_EQ(pOld->GetColumnWidth(1), 140) << nBytes;
        EXPECT_EQ(pOld->GetColumnWidthSource(1), ColumnWidthSource::Default) << nBytes;
        pOld->DestroyWindow();
    }
}

TEST_F(GridTest, TextsTooWideForTheirColumnKeepTheirStartAndEndInAnEllipsis)
{
    CTestGrid& g = MakeGrid(0, FALSE, CRect(10, 10, 630, 250));
    g.RemoveAllFields();
    const char* pszCaption = "Employee Code of the Partner";
    const char* pszCell = "Riverside Tools and Hardware Company";
    g.AddField("Narrow", pszCaption, GridFieldString, 70, 0, "", 0, 0, 0, nullptr, "");
    g.AddField("Wide", pszCaption, GridFieldString, 400, 0, "", 0, 0, 0, nullptr, "");
    // A centred column too narrow for its texts shows their start as well.
    g.AddField("Centred", pszCaption, GridFieldString, 70, 2, "", 0, 0, 0, nullptr, "");
    CDLGridRow* pRow = g.AddRow();
    pRow->nState = GridRowLoaded;
    pRow->arrCells[0] = pRow->arrCells[1] = pRow->arrCells[2] = pszCell;
    g.ResetCurCell();
    g.Invalidate();

    auto header = [&g](int k)
    { return CRect(g.GetScreenColumnLeft(k), 0, g.GetScreenColumnLeft(k + 1), 24); };
    const std::pair<CRect, CRect> pairs[] = {{header(0), header(1)},
                                             {g.GetCellRect(0, 0), g.GetCellRect(0, 1)},
                                             {header(2), header(1)},
                                             {g.GetCellRect(0, 2), g.GetCellRect(0, 1)}};
    for (const auto& [rcNarrowCell, rcWideCell] : pairs)
    {
        SCOPED_TRACE(rcNarrowCell.left);
        const CRect rcNarrow = Inside(rcNarrowCell);
        const CRect rcWide = Inside(rcWideCell);
        const int dx = rcWide.left - rcNarrow.left;
        // The start: the first 30 pixels as in the column where all fits.
        const CRect rcStart(rcNarrow.left, rcNarrow.top, rcNarrow.left + 30, rcNarrow.bottom);
        CRect rcStartWide = rcStart;
        rcStartWide.OffsetRect(dx, 0);
        EXPECT_EQ(Pixels(g.m_hWnd, rcStart), Pixels(g.m_hWnd, rcStartWide));
        EXPECT_FALSE(InkBox(g.m_hWnd, rcStart).IsRectEmpty());
        // The end: drawn up to the column's edge, and not the letters the
        // whole text has there.
        const int xTextEnd = rcNarrow.right - 1; // the text's box ends 2 pixels inside
        const CRect rcEnd(xTextEnd - 12, rcNarrow.top, xTextEnd, rcNarrow.bottom);
        CRect rcEndWide = rcEnd;
        rcEndWide.OffsetRect(dx, 0);
        const CRect rcInk = InkBox(g.m_hWnd, rcEnd);
        EXPECT_FALSE(rcInk.IsRectEmpty());
        EXPECT_LE(rcInk.right, xTextEnd);
        EXPECT_NE(Pixels(g.m_hWnd, rcEnd), Pixels(g.m_hWnd, rcEndWide));
    }
}

TEST_F(GridTest, DataTextsKeepTheirAmpersandAndNumbersStandRight)
{
    CTestGrid& g = MakeGrid(0, FALSE, CRect(10, 10, 630, 250));
    g.RemoveAllFields();
    g.AddField("Name", "R&D Name", GridFieldString, 150, 0, "", 0, 0, 0, nullptr, "");
    // A money column given no alignment stands right by its type.
    g.AddField("Price", "Price", GridFieldMoney, 150, 0, "", 0, 0, 0, nullptr, "");
    for (const char* pszName : {"R&D", "RD"})
    {
        CDLGridRow* pRow = g.AddRow();
        pRow->nState = GridRowLoaded;
        pRow->arrCells[0] = pszName;
        pRow->arrCells[1] = "1,234.50";
    }
    g.ResetCurCell();
    g.Invalidate();

    // "R&D" is three characters wide, no letter underlined: wider than "RD"
    // and as low as it.
    const CRect rcAmp = InkBox(g.m_hWnd, Inside(g.GetCellRect(0, 0)));
    const CRect rcPlain = InkBox(g.m_hWnd, Inside(g.GetCellRect(1, 0)));
    ASSERT_FALSE(rcPlain.IsRectEmpty());
    EXPECT_GT(rcAmp.Width(), rcPlain.Width() + 4);
    EXPECT_EQ(rcAmp.bottom - g.GetCellRect(0, 0).top, rcPlain.bottom - g.GetCellRect(1, 0).top);
    EXPECT_EQ(rcAmp.left, rcPlain.left);
    EXPECT_LE(rcAmp.left - g.GetCellRect(0, 0).left, CDLGrid::kTextSide + 3);

    // The number and its caption end at the column's right, less the inset.
    const CRect rcPrice = g.GetCellRect(0, 1);
    const CRect rcNumber = InkBox(g.m_hWnd, Inside(rcPrice));
    EXPECT_GE(rcNumber.right, rcPrice.right - CDLGrid::kTextSide - 3);
    EXPECT_GT(rcNumber.left, rcPrice.left + 40);
    const CRect rcCaption = InkBox(g.m_hWnd, CRect(rcPrice.left + 1, 1, rcPrice.right - 1, 23));
    EXPECT_GE(rcCaption.right, rcPrice.right - 2 - 3);
    EXPECT_GT(rcCaption.left, rcPrice.left + 40);
    // The caption of a text column keeps its '&' too, from the left.
    const CRect rcNameCaption = InkBox(g.m_hWnd, CRect(g.GetScreenColumnLeft(0) + 1, 1,
                                                       g.GetScreenColumnLeft(1) - 1, 23));
    EXPECT_LE(rcNameCaption.left - g.GetScreenColumnLeft(0), 2 + 3);
    EXPECT_GT(rcNameCaption.Width(),
              TextWidth(g, g.GetNormalFont(), "RD Name") + 2);
}

// A figure is never cut: a number column grows to its widest figure when a
// committed cell brings a wider one (even after its width was measured),
// and a figure in a column the user made too narrow shows as "###",
// never with its last digits dropped.
TEST_F(GridTest, AFigureIsNeverCutItsColumnGrowsOrItShowsHashes)
{
    CTestGrid& g = MakeGrid(0, TRUE, CRect(10, 10, 630, 250));
    g.RemoveAllFields();
    g.AddField("Code", "Code", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "");
    g.AddField("SubTotal", "小计", GridFieldTotalMoney, 75, 1, "", 0, 1, 0, nullptr, "");
    g.AddField("Narrow", "N", GridFieldNumber, 75, 1, "", 0, 0, 0, nullptr, "");
    g.AddField("Hashes", "H", GridFieldString, 75, 1, "", 0, 0, 0, nullptr, "");
    g.AddKeyField(0);
    CDLGridRow* pRow = g.AddRow();
    pRow->nState = GridRowLoaded;
    pRow->arrCells[0] = "S1";
    pRow->arrCells[1] = "10.00";
    pRow->arrCells[2] = "1,760.00";
    pRow->arrCells[3] = "###";
    g.FitColumnsToContent();
    ASSERT_EQ(g.GetColumnWidthSource(1), ColumnWidthSource::Content);
    ASSERT_LT(g.GetColumnWidth(1), TextWidth(g, g.GetNormalFont(), "12345678.91"));

    // A wider figure typed into the measured column widens it.
    g.SetCurCell(0, 1);
    Pump();
    ASSERT_TRUE(EditVisible());
    Type("12345678.91"); // over the whole text, which the edit selects
    const CPoint ptCode = CellPoint(0, 0);
    Click(ptCode.x, ptCode.y); // the cell is committed as the code becomes current
    ASSERT_EQ(g.GetCellText(0, 1), "12345678.91");
    EXPECT_GE(g.GetColumnWidth(1) - 2 * CDLGrid::kTextSide,
              TextWidth(g, g.GetNormalFont(), "12345678.91"));

    // The user's narrow width stays; its figure shows as the hashes do.
    g.SetColumnWidth(2, 30);
    g.SetColumnWidth(3, 30);
    g.ResetCurCell();
    g.Invalidate();
    const CRect rcNarrow = Inside(g.GetCellRect(0, 2));
    const CRect rcHashes = Inside(g.GetCellRect(0, 3));
    EXPECT_FALSE(InkBox(g.m_hWnd, rcNarrow).IsRectEmpty());
    EXPECT_EQ(Pixels(g.m_hWnd, rcNarrow), Pixels(g.m_hWnd, rcHashes));
    EXPECT_EQ(g.GetColumnWidth(2), 30);
}
