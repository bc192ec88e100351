// What the grid looks like: a picture of a small grid with a current cell,
// a selected row, a sorted column and an open editor, in Chinese and
// English, and pixel checks of the drawn states.
#include "GridTest.h"

#include "platform/win/gdi/DC.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <cstdlib>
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
