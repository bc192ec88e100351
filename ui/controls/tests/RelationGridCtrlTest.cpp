// The relation grid: its cells, presses and title double clicks with what
// the parent hears, scrolling, the tooltip text, the archive bytes, and a
// picture of it enabled and disabled.
#include "FieldTest.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/SysColors.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/RelationGridCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Shows up as 77 in the log lines expected below.
constexpr UINT kGridId = 77;

// The grid's parent: records each press message and each notification,
// with the grid's cells as they were when it arrived.
class CGridParent : public CWnd
{
public:
    // Has to be set before the grid sends anything, since both handlers and Cells use it
    // unchecked.
    CRelationGridCtrl* m_pGrid = nullptr;
    std::vector<std::string> m_log;

    // One digit for each cell, with the rows parted by a slash. Three columns and two rows with
    // only the second cell of the first row set give "010/000". Readable for values from 0 to 9.
    std::string Cells() const
    {
        std::string s;
        for (int r = 0; r < m_pGrid->GetRowCount(); ++r)
        {
            if (r) s += "/";
            for (int c = 0; c < m_pGrid->GetColumnCount(); ++c)
                s += static_cast<char>('0' + m_pGrid->GetCell(c, r));
        }
        return s;
    }

protected:
    // Logs the notification code, wParam and the cells at that moment. Notifications from other
    // windows go on to the base class.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->hwndFrom == m_pGrid->m_hWnd)
        {
            m_log.push_back("notify " + std::to_string(hdr->code) + " " + std::to_string(wParam) +
                            " " + Cells());
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    // wParam must be the grid object, otherwise the log shows "? " in place of "grid "; lParam is
    // logged as the id.
    afx_msg LRESULT OnGridClick(WPARAM wParam, LPARAM lParam)
    {
        m_log.push_back(std::string("press ") +
                        (wParam == reinterpret_cast<WPARAM>(m_pGrid) ? "grid " : "? ") +
                        std::to_string(lParam) + " " + Cells());
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A press reaches the parent as WM_FIELDCHANGED, the message the edits use for a changed text.
BEGIN_MESSAGE_MAP(CGridParent, CWnd)
ON_MESSAGE(WM_FIELDCHANGED, OnGridClick)
END_MESSAGE_MAP()

std::string ByteText(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Four bytes, the lowest first: 12 gives 0C 00 00 00 and -1 gives four times FF.
std::string Int32(int n)
{
    return ByteText({n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, (n >> 24) & 0xFF});
}

// One length byte, then the bytes of the string, so "Stock" becomes 05 and five letters. It serves
// only for short strings: the archive writes lengths from 255 up in a longer form.
std::string Text(const std::string& s)
{
    return static_cast<char>(s.size()) + s;
}

// The bytes of an archive the grid wrote.
std::string Store(CRelationGridCtrl& grid)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        grid.Serialize(ar);
        // The archive buffers what it is given, so it must be closed before the file's length is
        // read.
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    std::string bytes(n, '\0');
    // Writing left the position at the end, where a read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(n));
    return bytes;
}

void Load(CRelationGridCtrl& grid, const std::string& bytes)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // An exception passes on to the caller, which the test of wrong counts relies on.
    grid.Serialize(ar);
}

} // namespace

class RelationGrid : public FieldTest
{
protected:
    // Only the parent gets a window here. The grid stays without one until a test calls Fill or
    // Create, so the tests of cells and archive bytes can work on the bare object.
    RelationGrid()
    {
        m_parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "rights", WS_POPUP | WS_VISIBLE, 0, 0,
                          640, 480, nullptr, nullptr);
        m_parent.m_pGrid = &m_grid;
    }
    // Takes the child windows with it while both member objects still exist.
    ~RelationGrid() override { m_parent.DestroyWindow(); }

    // Columns Read, Edit, Check; rows Stock, Sale.
    void Fill(const CRect& rc = CRect(10, 10, 410, 310))
    {
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, rc, &m_parent, kGridId));
        m_grid.SetCellSize(12);
        for (const char* psz : {"Read", "Edit", "Check"})
            m_grid.AddColumn(psz, TRUE);
        for (const char* psz : {"Stock", "Sale"})
            m_grid.AddRow(psz, TRUE);
        RunUntilIdle();
    }

    // The centre of a cell, of a column title (row -1), a row title
    // (column -1) or the corner (both -1), in client coordinates.
    CPoint At(int nColumn, int nRow) const
    {
        // MarkRect only knows cells, so a title borrows the position of the first row or column.
        // At(1, -1) has the x of column 1 and a y 8 pixels above the first row's mark; At(-1, 1)
        // has x = 8 and the y of row 1. As MarkRect follows the scrolling, so does this.
        const CRect rcMark = m_grid.MarkRect(std::max(nColumn, 0), std::max(nRow, 0));
        CPoint pt = rcMark.CenterPoint();
        if (nColumn < 0) pt.x = 8;
        if (nRow < 0) pt.y = m_grid.MarkRect(0, 0).top - 8;
        return pt;
    }

    // Takes a cell and hides the Press of FieldTest, which takes a key.
    void Press(int nColumn, int nRow) { ClickAt(m_grid, At(nColumn, nRow).x, At(nColumn, nRow).y); }
    void DoubleClick(int nColumn, int nRow)
    {
        // Lets enough time pass that the first click cannot join an earlier one as a double click.
        // The clock then stands still between the two clicks, so they do form one.
        m_host.Clock().Advance(1000);
        const CPoint pt = At(nColumn, nRow);
        ClickClient(m_grid.m_hWnd, POINT{pt.x, pt.y});
        ClickClient(m_grid.m_hWnd, POINT{pt.x, pt.y});
        RunUntilIdle();
    }

    CGridParent m_parent;
    CRelationGridCtrl m_grid;
};

TEST_F(RelationGrid, AddingColumnsAndRowsFillsZeroCells)
{
    // Columns and no rows: nothing is linked anywhere.
    m_grid.AddColumn("Read", FALSE);
    m_grid.AddColumn("Edit", FALSE);
    EXPECT_EQ(m_grid.GetRowCount(), 0);
    EXPECT_FALSE(m_grid.IsLinked(0, 0));

    // The order is mixed on purpose: "Stock" starts with two cells and has to grow when "Check" is
    // added, while "Sale" starts with three.
    m_grid.AddRow("Stock", FALSE);
    m_grid.AddColumn("Check", FALSE);
    m_grid.AddRow("Sale", FALSE);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(m_grid.GetCell(c, r), 0) << c << "," << r;
            EXPECT_FALSE(m_grid.IsLinked(c, r));
        }
    m_grid.ToggleCell(2, 1);
    EXPECT_TRUE(m_grid.IsLinked(2, 1));
    // One step outside on each of the four sides: column -1 and 3, row -1 and 2.
    for (const auto& [c, r] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
    {
        m_grid.ToggleCell(c, r); // ignored
        EXPECT_FALSE(m_grid.IsLinked(c, r));
    }
    m_grid.ToggleCell(2, 1);
    EXPECT_FALSE(m_grid.IsLinked(2, 1));
}

TEST_F(RelationGrid, EveryPressTellsTheParentAfterFlippingTheCellUnderIt)
{
    Fill();
    Press(1, 0);
    // Still gives a log line, with the same cells as the line before it.
    Press(-1, 1); // a row title: nothing flips
    Press(1, 0);
    Press(2, 1);
    // The cells in each line are those after the flip: the first press sets cell 1, 0, the third
    // clears it again and the fourth sets 2, 1.
    const std::vector<std::string> expected = {
        "press grid 77 010/000",
        "press grid 77 010/000",
        "press grid 77 000/000",
        "press grid 77 000/001",
    };
    EXPECT_EQ(m_parent.m_log, expected);
    EXPECT_TRUE(m_grid.IsLinked(2, 1));
}

TEST_F(RelationGrid, TitleDoubleClicksNotifyAndThenFlip)
{
    Fill();
    // One cell is set beforehand, to show that a title inverts every cell for itself and does not
    // set them all alike.
    m_grid.ToggleCell(0, 0);
    DoubleClick(-1, 1);  // row "Sale"
    DoubleClick(1, -1);  // column "Edit"
    DoubleClick(2, 0);   // a cell: the press flips it, the double click adds nothing
    DoubleClick(-1, -1); // the corner
    // Two clicks on a title give a press and then a notification: 202 for a row, 201 for a column,
    // 200 for the corner. The notification carries the cells before the flip, and the next press
    // shows the result: 100/111 with column 1 inverted is 110/101, and the press on cell 2, 0
    // makes it 111/101.
    const std::vector<std::string> expected = {
        "press grid 77 100/000", "notify 202 77 100/000", // then row 1 flips
        "press grid 77 100/111", "notify 201 77 100/111", // then column 1
        "press grid 77 111/101",                          // the cell's press flipped it
        "press grid 77 111/101", "notify 200 77 111/101", // then every cell
    };
    EXPECT_EQ(m_parent.m_log, expected);
    // The corner's flip comes after its notification: 111/101 inverted is 000/010.
    EXPECT_EQ(m_parent.Cells(), "000/010");

    // The corner twice gives every cell back.
    DoubleClick(-1, -1);
    EXPECT_EQ(m_parent.Cells(), "111/101");
    DoubleClick(-1, -1);
    EXPECT_EQ(m_parent.Cells(), "000/010");

    // Past the last column, in the title row, is no title.
    m_parent.m_log.clear();
    // Widens the grid so that the place of a fourth column lies inside its window and can be
    // clicked.
    m_grid.SetWindowPos(nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
    DoubleClick(3, -1);
    EXPECT_EQ(m_parent.Cells(), "000/010");
}

TEST_F(RelationGrid, ScrollsByLinesAndTheWheelAndBackToTheOriginOnResize)
{
    // A grid too small for its cells.
    ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 90), &m_parent, kGridId));
    m_grid.SetCellSize(12);
    for (int i = 0; i < 8; ++i)
    {
        m_grid.AddColumn(CString(("C" + std::to_string(i)).c_str()), TRUE);
        m_grid.AddRow(CString(("Row " + std::to_string(i)).c_str()), TRUE);
    }
    RunUntilIdle();
    // Kept from before the scrolling, as the origin that later positions are measured against.
    const CPoint at0 = m_grid.MarkRect(0, 0).TopLeft();
    const CPoint center = ClientToScreenPoint(m_grid.m_hWnd, POINT{50, 50});

    // The pointer over the grid gives it the focus, and the wheel with it.
    MouseMove(center);
    RunUntilIdle();
    EXPECT_EQ(CWnd::GetFocus(), &m_grid);
    Wheel(center, -120); // towards the user: down one line
    RunUntilIdle();
    EXPECT_GT(m_grid.GetScrollPos(SB_VERT), 0);
    // The scroll position is in pixels: the marks move up by exactly that amount.
    EXPECT_EQ(m_grid.MarkRect(0, 0).top, at0.y - m_grid.GetScrollPos(SB_VERT));
    // The height of one line in pixels, needed below for the thumb position.
    const int nLine = m_grid.GetScrollPos(SB_VERT);

    ::SendMessage(m_grid.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)),
                  MAKELPARAM(center.x, center.y));
    // With Ctrl held the wheel scrolls sideways, and one notch puts column 1 where column 0 was.
    EXPECT_EQ(m_grid.MarkRect(1, 0).left, at0.x); // one column to the right
    m_grid.SendMessage(WM_HSCROLL, SB_LINEUP);
    EXPECT_EQ(m_grid.GetScrollPos(SB_HORZ), 0);
    m_grid.SendMessage(WM_VSCROLL, SB_ENDSCROLL); // changes nothing
    EXPECT_EQ(m_grid.GetScrollPos(SB_VERT), nLine);
    // The position of the thumb travels in the high word, so it is taken as pixels and not as a
    // number of lines.
    m_grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2 * nLine));
    EXPECT_EQ(m_grid.GetScrollPos(SB_VERT), 2 * nLine);

    m_grid.SetWindowPos(nullptr, 0, 0, 140, 100, SWP_NOMOVE | SWP_NOZORDER);
    RunUntilIdle();
    EXPECT_EQ(m_grid.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(m_grid.GetScrollPos(SB_HORZ), 0);
    // Both offsets are gone, so the first mark is back where it was before the scrolling.
    EXPECT_EQ(m_grid.MarkRect(0, 0).TopLeft(), at0);
}

TEST_F(RelationGrid, TheTipNamesTheRowAndColumnUnderThePointer)
{
    Fill();
    ASSERT_NE(m_grid.GetToolTip(), nullptr);
    EXPECT_EQ(m_grid.GetToolTip()->GetDelayTime(TTDT_AUTOPOP), 30000);

    // Asks for the text directly, without waiting for the tooltip to appear. The cursor has to be
    // moved first, because the request itself carries no position. A place without a tip leaves
    // the zeroed buffer empty.
    auto tipAt = [&](CPoint pt)
    {
        ::SetCursorPos(ClientToScreenPoint(m_grid.m_hWnd, POINT{pt.x, pt.y}).x,
                       ClientToScreenPoint(m_grid.m_hWnd, POINT{pt.x, pt.y}).y);
        NMTTDISPINFO info{};
        info.hdr.hwndFrom = m_grid.GetToolTip()->m_hWnd;
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_NEEDTEXT;
        m_grid.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
        return std::string(info.szText);
    };
    // The row's title comes first, then the column's; over a title there is no pair to name.
    EXPECT_EQ(tipAt(At(1, 1)), "Sale --- Edit");
    EXPECT_EQ(tipAt(At(-1, 1)), "");
    EXPECT_EQ(tipAt(At(1, -1)), "");

    // A long pair is cut to 79 bytes, never inside a character.
    const std::string strLong(70, 'x');
    m_grid.AddRow(CString((strLong + "一二三").c_str()), TRUE); // 79 bytes alone
    m_grid.AddRow(CString((strLong + "x一二三").c_str()), TRUE);
    RunUntilIdle();
    // 70 letters and three characters of 3 bytes are 79, so nothing of " --- Read" fits after the
    // row's title.
    EXPECT_EQ(tipAt(At(0, 2)), strLong + "一二三");
    EXPECT_EQ(tipAt(At(0, 3)), strLong + "x一二"); // 77 bytes: "三" would make 80
}

// The order of the bytes is font name, text size, row count and row titles, column count and
// column titles, then the number of cell rows and, for each, its cell count and one byte a cell.
// The length byte of a title counts its stored bytes, so the two Chinese characters have 4.
TEST_F(RelationGrid, TheArchiveHoldsTitlesSizeFontAndEveryCellByte)
{
    m_grid.SetCellSize(12);
    m_grid.AddColumn("Read", FALSE);
    m_grid.AddColumn("审核", FALSE);
    m_grid.AddRow("Stock", FALSE);
    m_grid.AddRow("Sale", FALSE);
    // Set crosswise, so that rows and columns swapped in the archive would still have to match in
    // their titles.
    m_grid.ToggleCell(1, 0);
    m_grid.ToggleCell(0, 1);

    // The Chinese title is stored in GB18030 (C9 F3 BA CB).
    const std::string expected = Text("Arial") + Int32(12) + Int32(2) + Text("Stock") +
                                 Text("Sale") + Int32(2) + Text("Read") +
                                 ByteText({4, 0xC9, 0xF3, 0xBA, 0xCB}) + Int32(2) + Int32(2) +
                                 ByteText({0, 1}) + Int32(2) + ByteText({1, 0});
    EXPECT_EQ(Store(m_grid), expected);

    CRelationGridCtrl loaded;
    loaded.AddRow("old", FALSE); // replaced by what is loaded
    Load(loaded, expected);
    // Storing again yields the same bytes, so nothing of the old row "old" is left.
    EXPECT_EQ(Store(loaded), expected);
    EXPECT_EQ(loaded.GetColumnTitle(1), "审核");
    EXPECT_EQ(loaded.GetRowTitle(1), "Sale");
    EXPECT_EQ(loaded.GetTextSize(), 12);
    EXPECT_TRUE(loaded.IsLinked(1, 0));
    EXPECT_FALSE(loaded.IsLinked(1, 1));
}

TEST_F(RelationGrid, ACellValueOtherThanZeroOrOneShowsAMarkAndTogglesToOne)
{
    Fill();
    // Toggling starts from 0 and yields 1 or 0, so the value 2 is brought in through an archive:
    // one row "Stock" with the cells 2 and 0.
    const std::string bytes = Text("Arial") + Int32(12) + Int32(1) + Text("Stock") + Int32(2) +
                              Text("Read") + Text("Edit") + Int32(1) + Int32(2) + ByteText({2, 0});
    Load(m_grid, bytes);
    RunUntilIdle();
    // Linked means exactly 1, while the mark is drawn for 2 as well; the two must not be taken for
    // the same test.
    EXPECT_FALSE(m_grid.IsLinked(0, 0));
    auto redIn = [&](const CRect& rc)
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
            {
                // The mark's strokes, smoothed at their edges: reddish pixels.
                const COLORREF c = PixelAt(m_grid, x, y);
                n += GetRValue(c) > 200 && GetGValue(c) < 140 && GetBValue(c) < 140;
            }
        return n;
    };
    EXPECT_GT(redIn(m_grid.MarkRect(0, 0)), 0);
    EXPECT_EQ(redIn(m_grid.MarkRect(1, 0)), 0);
    m_grid.ToggleCell(0, 0);
    // Toggling turns 1 into 0 and, as here, 2 into 1.
    EXPECT_EQ(m_grid.GetCell(0, 0), 1);
    EXPECT_TRUE(m_grid.IsLinked(0, 0));
}

// The second load announces a row of five cells but brings two bytes, so it fails while reading.
// The third is complete, with three columns but only one cell in its row, and is accepted.
TEST_F(RelationGrid, LoadingRefusesCountsThatCannotBeRightAndShortRowsStaySafe)
{
    // A negative row count.
    CRelationGridCtrl grid;
    EXPECT_THROW(Load(grid, Text("Arial") + Int32(12) + Int32(-1)), CArchiveException);
    // Cells cut short.
    EXPECT_THROW(Load(grid, Text("Arial") + Int32(12) + Int32(0) + Int32(0) + Int32(1) + Int32(5) +
                                ByteText({1, 1})),
                 CArchiveException);
    // A row holding fewer cells than there are columns.
    Load(grid, Text("Arial") + Int32(12) + Int32(1) + Text("Stock") + Int32(3) + Text("A") +
                   Text("B") + Text("C") + Int32(1) + Int32(1) + ByteText({1}));
    EXPECT_TRUE(grid.IsLinked(0, 0));
    // Columns beyond the end of a short row read as 0 and not linked, so the caller need not know
    // how long the row is.
    EXPECT_FALSE(grid.IsLinked(2, 0));
    grid.ToggleCell(2, 0); // no cell there: nothing happens
    EXPECT_EQ(grid.GetCell(2, 0), 0);
}

TEST_F(RelationGrid, PictureEnabledAndDisabled)
{
    Fill(CRect(10, 10, 330, 200));
    m_grid.AddRow("库存总账", TRUE);
    m_grid.ToggleCell(0, 0);
    m_grid.ToggleCell(2, 1);
    m_grid.ToggleCell(1, 2);
    CRelationGridCtrl disabled;
    // A second grid under the same parent with the next id, 78. Seven columns and long titles make
    // it the fuller picture of the two.
    ASSERT_TRUE(disabled.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(10, 220, 330, 470),
                                &m_parent, kGridId + 1));
    disabled.SetCellSize(12);
    for (const char* psz : {"Read", "Edit", "APrice", "Add", "Del", "Check", "Uncheck"})
        disabled.AddColumn(psz, TRUE);
    for (const char* psz : {"销售订单", "Purchase Order", "入库单"})
        disabled.AddRow(psz, TRUE);
    disabled.ToggleCell(0, 0);
    disabled.ToggleCell(6, 2);
    RunUntilIdle();

    const char* env = std::getenv("FAB_RIGHTS_GRID_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "rights-grid.png";
    ASSERT_TRUE(SaveWindowImage(m_parent.m_hWnd, path.c_str()));
    std::printf("rights grid picture: %s\n", path.c_str());

    // The point lies in the top left corner, clear of titles and marks, and tells the enabled
    // background from the disabled one.
    EXPECT_EQ(PixelAt(m_grid, 3, 3), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelAt(disabled, 3, 3), ::GetSysColor(COLOR_BTNFACE));
    // The grid is local to the test, so its window is destroyed here and not with the parent's
    // later.
    disabled.DestroyWindow();
}

TEST_F(RelationGrid, HoveringOverACellShowsItsTip)
{
    Fill();
    // The application's loop: each message goes through the windows'
    // PreTranslateMessage first, which relays the mouse to the tooltip.
    auto pump = []
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // A null stop window lets the walk go through all the parents. A true result means the
            // message is used up and must not be dispatched as well.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    };
    const CPoint pt = At(2, 0);
    MouseMove(ClientToScreenPoint(m_grid.m_hWnd, POINT{pt.x, pt.y}));
    pump();
    // Two seconds in steps of 100 ms, with the queue emptied after each, so that the tooltip's
    // timers come due and are handled in turn.
    for (int i = 0; i < 20; ++i)
    {
        m_host.Clock().Advance(100);
        pump();
    }
    CWnd* pTip = m_grid.GetToolTip();
    ASSERT_NE(pTip, nullptr);
    EXPECT_TRUE(pTip->IsWindowVisible());
    CString strText;
    pTip->GetWindowText(strText);
    // Cell 2, 0 is row "Stock" and column "Check", so the text has gone the whole way from the
    // mouse message to the tip's window.
    EXPECT_EQ(strText, "Stock --- Check");
}
