// What the grid looks like: a picture of a small grid with a current cell,
// a selected row, a sorted column and an open editor, in Chinese and
// English, and pixel checks of the drawn states.
#include "GridTest.h"

#include "common/LanguageTable.h"
#include "platform/base/Places.h"
#include "platform/win/gdi/DC.h"
#include "testing/paths/TestPaths.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

COLORREF PixelOf(HWND hWnd, int x, int y)
{
    RunUntilIdle();
    ::UpdateWindow(::GetAncestor(hWnd, GA_ROOT));
    HDC hdc = ::GetDC(hWnd);
    const COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(hWnd, hdc);
    return c;
}

} // namespace

TEST_F(GridTest, PictureOfAGridWithStatesAndAnOpenEditor)
{
    CTestGrid& g = MakeGrid(0, TRUE, CRect(10, 10, 420, 200));
    const char* rows[5][3] = {{"M001", "钢板 Steel plate", "1,250.00"},
                              {"M002", "螺栓 M8 bolt", "3,400"},
                              {"M003", "油漆 Paint\nsecond line", "12.5"},
                              {"M004", "包装箱 Carton", "80"},
                              {"M005", "Copper wire 铜线", "7"}};
    for (const auto& r : rows)
    {
        CDLGridRow* pRow = g.AddRow();
        pRow->nState = GridRowLoaded;
        for (int c = 0; c < 3; ++c)
            pRow->arrCells[c] = r[c];
    }
    g.SetColumnWidth(1, 170);
    g.SetSortState(2, 0);
    g.SelectRow(3, TRUE);
    g.Invalidate();     // filling rows and widths does not repaint by itself
    g.SetCurCell(1, 1); // opens the in-place edit on "螺栓 M8 bolt"
    RunUntilIdle();
    ASSERT_TRUE(EditVisible());
    EXPECT_STREQ(EditText(), "螺栓 M8 bolt");

    // The selected row is filled, the current row framed in blue, and a
    // loaded text is drawn only up to its line feed.
    const CRect rcSel = g.GetCellRect(3, 0);
    EXPECT_EQ(PixelOf(g.m_hWnd, rcSel.left + 3, rcSel.top + 2), CDLGrid::kSelectedColor);
    const CRect rcCur = g.GetRowRect(1);
    EXPECT_EQ(PixelOf(g.m_hWnd, g.GetTotalWidth() - 2, rcCur.top), CDLGrid::kFrameColor);
    EXPECT_EQ(PixelOf(g.m_hWnd, 5, 5), CDLGrid::kHeaderColor);

    const char* env = std::getenv("FAB_GRID_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "grid.png";
    ASSERT_TRUE(SaveWindowImage(m_parent.m_hWnd, path.c_str()));
    std::printf("grid picture: %s\n", path.c_str());
}

// A cell that holds "AllWP", the stored code of every work procedure, is
// drawn as that code's name in the user's language, exactly as a cell
// holding the name itself; the cell keeps the code.
TEST_F(GridTest, TheCodeOfEveryProcedureIsDrawnAsItsName)
{
    AfxSetProgramFolder(TestLangResources());
    GetLangTable().Init("Langs/", 437, 123, FALSE);
    struct Case
    {
        int nCodePage;
        const char* pszName;
    } cases[] = {{437, "All Procedures"}, {936, "全部工序"}};
    CTestGrid& g = MakeGrid(0, FALSE, CRect(10, 10, 410, 120));
    CDLGridRow* pRow = g.AddRow();
    pRow->nState = GridRowLoaded;
    for (const Case& c : cases)
    {
        GetLangTable().SetLanguage(c.nCodePage, FALSE);
        auto picture = [&](const char* pszCell, const char* pszName)
        {
            pRow->arrCells[0] = "P1";
            pRow->arrCells[1] = pszCell;
            g.Invalidate();
            RunUntilIdle();
            const std::string path = ::testing::TempDir() + "grid-wp-" + pszName + ".png";
            EXPECT_TRUE(SaveWindowImage(m_parent.m_hWnd, path.c_str()));
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string name = picture(c.pszName, "name");
        const std::string code = picture("AllWP", "code");
        EXPECT_FALSE(code.empty());
        EXPECT_TRUE(code == name) << "the code is drawn as it is stored in " << c.nCodePage;
        EXPECT_STREQ(pRow->arrCells[1], "AllWP");
    }
    GetLangTable().SetLanguage(437, FALSE);
    AfxSetProgramFolder(nullptr);
}

// Right of the last column the grid is bare background: no header band, no
// row lines, no selection or current-row frame, whether all columns fit or
// the grid is scrolled sideways to its end. The columns keep their look up
// to the last column's border.
TEST_F(GridTest, TheAreaRightOfTheLastColumnIsBareBackground)
{
    const struct
    {
        const char* pszCase;
        CRect rc;
        bool bScrolled;
    } cases[] = {{"all columns fit", CRect(10, 10, 460, 200), false},
                 {"scrolled to the end", CRect(10, 10, 300, 200), true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CTestGrid& g = MakeGrid(4, TRUE, c.rc);
        g.SelectRow(2, TRUE);
        g.SetCurCell(0, 2); // scrolls the last column in where it does not fit
        RunUntilIdle();
        EXPECT_EQ(g.GetFirstShownColumn() > 0, c.bScrolled);
        const CRect rcLast = g.GetCellRect(0, 2);
        CRect rcClient;
        g.GetClientRect(&rcClient);
        ASSERT_LT(rcLast.right + 12, rcClient.right) << "the grid is wider than its columns";

        const int xRight = rcLast.right + 6;
        const int yRowLine = CDLGrid::kHeaderHeight + 2 * CDLGrid::kRowHeight;
        const int ySelected = g.GetRowRect(2).top + CDLGrid::kRowHeight / 2;
        const int yEmpty = CDLGrid::kHeaderHeight + 5 * CDLGrid::kRowHeight;
        for (int y : {5, CDLGrid::kHeaderHeight, yRowLine, ySelected, yEmpty})
        {
            SCOPED_TRACE(y);
            EXPECT_EQ(PixelOf(g.m_hWnd, xRight, y), CDLGrid::kBodyColor);
            EXPECT_EQ(PixelOf(g.m_hWnd, rcClient.right - 2, y), CDLGrid::kBodyColor);
        }
        // Inside the last column: its header, its border and the row lines.
        EXPECT_EQ(PixelOf(g.m_hWnd, rcLast.right - 4, 5), CDLGrid::kHeaderColor);
        EXPECT_EQ(PixelOf(g.m_hWnd, rcLast.right, 5), CDLGrid::kLineColor);
        EXPECT_EQ(PixelOf(g.m_hWnd, rcLast.right - 4, yRowLine), CDLGrid::kLineColor);
        EXPECT_EQ(PixelOf(g.m_hWnd, rcLast.right - 4, ySelected), CDLGrid::kSelectedColor);
        EXPECT_EQ(PixelOf(g.m_hWnd, rcLast.right + 1, g.GetRowRect(0).top), CDLGrid::kFrameColor);
    }
}
