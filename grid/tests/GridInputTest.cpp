// The grid's geometry and input: the row-number width, hit tests, column
// resizing, the corner, the moves of the current cell, refused commits and
// the keys inside the in-place edit.
#include "GridTest.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

#include <functional>

namespace
{

int TextWidth(CDLGrid& g, const char* psz)
{
    CClientDC dc(&g);
    CFont* pOld = dc.SelectObject(g.GetNormalFont());
    CRect rc(0, 0, 0, 0);
    dc.DrawText(psz, -1, &rc, DT_CALCRECT);
    dc.SelectObject(pOld);
    return rc.Width();
}

void Repaint(CDLGrid& g)
{
    g.Invalidate();
    g.UpdateWindow();
}

} // namespace

TEST_F(GridTest, RowNumberColumnFitsTheLastNumberOfThePage)
{
    // 20 rows fit: 24 + 20 * 24 pixels.
    CTestGrid& g = MakeGrid(3, TRUE, CRect(0, 0, 400, 24 + 20 * 24 + 10));
    ASSERT_EQ(g.GetPageRowCount(), 20);
    Repaint(g);
    EXPECT_EQ(g.GetRowNumberWidth(), TextWidth(g, "20") + 4);
    g.SetRowNumberBase(1000);
    Repaint(g);
    EXPECT_EQ(g.GetRowNumberWidth(), TextWidth(g, "1020") + 4);
    EXPECT_GT(TextWidth(g, "1020"), TextWidth(g, "20"));
}

TEST_F(GridTest, HitTestsOfCellsAndBorders)
{
    CTestGrid& g = MakeGrid(3, TRUE, CRect(10, 10, 410, 250)); // client 400 x 240
    const int W = g.GetRowNumberWidth();
    struct CellCase
    {
        int x, y, line, col;
    };
    const CellCase cells[] = {
        {-1, 5, -2, -2},
        {5, -1, -2, -2},
        {W + 10, 5, -1, 0},
        {5, 30, 0, -1},
        {W, 30, 0, -1},
        {W + 1, 30, 0, 0},
        {W + 80, 30, 0, 0},
        {W + 81, 30, 0, 1},
        {W + 300, 30, 0, 2},
        {W + 301, 30, 0, -2},
        {W + 10, 24 + 3 * 24 + 5, 3, 0}, // the first line under the rows
        {W + 10, 24 + 4 * 24 + 5, -2, 0},
    };
    for (const CellCase& c : cells)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        int line = 0, col = 0;
        g.HitTestCell(c.x, c.y, line, col);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(col, c.col);
    }

    struct BorderCase
    {
        int x, y, result, col;
    };
    const BorderCase borders[] = {
        {W + 80, 100, 5, 0}, {W + 79, 100, 5, 0}, {W + 81, 100, 0, -1},
        {W + 300, 10, 5, 2}, {W, 100, 0, -1}, // the row-number edge is none
        {50, 48, 4, -1},     {50, 47, 4, -1},     {50, 49, 0, -1},
        {50, 216, 0, -1}, // the line whose row would end at the client bottom
    };
    for (const BorderCase& c : borders)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        int col = 99;
        EXPECT_EQ(g.HitTestBorder(c.x, c.y, col), c.result);
        if (c.result == 5)
        {
            EXPECT_EQ(col, c.col);
        }
    }
}

TEST_F(GridTest, DraggingAColumnBorder)
{
    CTestGrid& g = MakeGrid(3);
    const int W = g.GetRowNumberWidth();
    auto drag = [&](int xFrom, int xTo)
    {
        m_host.Clock().Advance(1000);
        const POINT from = ClientToScreenPoint(g.m_hWnd, POINT{xFrom, 10});
        const POINT to = ClientToScreenPoint(g.m_hWnd, POINT{xTo, 10});
        MouseMove(from);
        MouseDown(from);
        Pump();
        EXPECT_EQ(g.GetMouseMode(), 5);
        MouseMove(to);
        Pump();
        MouseUp(to);
        Pump();
        EXPECT_EQ(g.GetMouseMode(), 0);
    };
    drag(W + 80, W + 110);
    EXPECT_EQ(g.GetColumnWidth(0), 110);
    // Past the column's own width: 2 pixels remain.
    drag(W + 110, W - 20);
    EXPECT_EQ(g.GetColumnWidth(0), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GridTest, TheCornerTogglesEveryRow)
{
    CTestGrid& g = MakeGrid(3);
    g.SetCurCell(1, 1);
    g.SelectRow(0, TRUE);
    Click(2, 5);
    EXPECT_FALSE(g.GetRow(0)->IsSelected());
    EXPECT_TRUE(g.GetRow(1)->IsSelected());
    EXPECT_TRUE(g.GetRow(2)->IsSelected());
    EXPECT_EQ(g.GetCurRow(), -1);
    EXPECT_EQ(g.GetCurCol(), -1);
}

TEST_F(GridTest, ClicksOnRowNumbersCellsAndUnderTheLastRow)
{
    CTestGrid& g = MakeGrid(2);
    g.SelectRow(0, TRUE);
    // A row number makes the row current and selects only it.
    Click(2, 24 + 24 + 5);
    EXPECT_EQ(g.GetCurRow(), 1);
    EXPECT_FALSE(g.GetRow(0)->IsSelected());
    EXPECT_TRUE(g.GetRow(1)->IsSelected());
    // Ctrl on a cell adds to the selection; a plain click clears it.
    const CPoint p0 = CellPoint(0, 1);
    Click(p0.x, p0.y, ModCtrl);
    EXPECT_TRUE(g.GetRow(0)->IsSelected());
    EXPECT_TRUE(g.GetRow(1)->IsSelected());
    m_parent.m_notices.clear();
    Click(p0.x, p0.y);
    EXPECT_EQ(g.GetSelectedCount(), 0);
    EXPECT_EQ(g.GetCurRow(), 0);
    EXPECT_EQ(g.GetCurCol(), 1);
    EXPECT_EQ(m_parent.Of(static_cast<UINT>(NM_CLICK)).size(), 1u);

    // The first line under the rows adds a row, then a blank last row
    // keeps it from adding another.
    const CPoint under = CellPoint(2, 1);
    Click(under.x, under.y);
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetCurRow(), 2);
    const CPoint under2 = CellPoint(3, 1);
    Click(under2.x, under2.y);
    EXPECT_EQ(g.GetRowCount(), 3);
    // Two lines down is outside.
    const CPoint far = CellPoint(5, 1);
    Click(far.x, far.y);
    EXPECT_EQ(g.GetRowCount(), 3);

    // A read-only grid adds nothing.
    g.SetReadOnly(TRUE);
    g.DeleteRow(2);
    Click(under.x, under.y);
    EXPECT_EQ(g.GetRowCount(), 3);

    // A double click on a cell tells the owner.
    m_parent.m_notices.clear();
    DoubleClick(p0.x, p0.y);
    EXPECT_EQ(m_parent.Of(static_cast<UINT>(NM_DBLCLK)).size(), 1u);
}

TEST_F(GridTest, MovesOfTheCurrentCell)
{
    CTestGrid& g = MakeGrid(3);
    g.SetRowState(1, GridRowDeleted);
    enum Move
    {
        Left,
        Right,
        Up,
        Down
    };
    struct Case
    {
        const char* what;
        int fromRow, fromCol;
        Move move;
        int row, col, rows;
    };
    const Case cases[] = {
        {"left wraps to the last column of the previous live row", 2, 0, Left, 0, 2, 3},
        {"right wraps to the next live row", 0, 2, Right, 2, 0, 3},
        {"up skips the deleted row", 2, 1, Up, 0, 1, 3},
        {"down skips it too", 0, 1, Down, 2, 1, 3},
        {"down from the last row adds one", 2, 1, Down, 3, 0, 4},
        {"down from a blank last row stays in it", 3, 2, Down, 3, 0, 4},
        {"right past a blank last row returns to its first cell", 3, 2, Right, 3, 0, 4},
        {"left on the first live row stays on it", 0, 0, Left, 0, 2, 4},
        {"up on row 0 does nothing", 0, 1, Up, 0, 1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        g.SetCurCell(c.fromRow, c.fromCol);
        switch (c.move)
        {
        case Left:
            g.MoveLeft();
            break;
        case Right:
            g.MoveRight();
            break;
        case Up:
            g.MoveUp();
            break;
        case Down:
            g.MoveDown();
            break;
        }
        EXPECT_EQ(g.GetCurRow(), c.row);
        EXPECT_EQ(g.GetCurCol(), c.col);
        EXPECT_EQ(g.GetRowCount(), c.rows);
    }
    EXPECT_TRUE(EditVisible()); // the blank row's first cell is open

    // An editable grid skips columns that cannot be edited.
    g.RemoveAllFields();
    g.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 1, 0, nullptr, "");
    g.AddField("Name", "Name", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "");
    g.AddField("Qty", "Qty", GridFieldNumber, 80, 0, "", 0, 1, 0, nullptr, "");
    g.AddKeyField(0);
    g.SetCurCell(0, 0);
    g.MoveRight();
    EXPECT_EQ(g.GetCurCol(), 2);
    g.MoveLeft();
    EXPECT_EQ(g.GetCurCol(), 0);

    // A read-only grid neither skips nor adds.
    g.SetReadOnly(TRUE);
    g.MoveRight();
    EXPECT_EQ(g.GetCurCol(), 1);
    g.SetCurCell(3, 2);
    g.SetCellText(3, 0, "C4");
    g.MoveDown();
    g.MoveRight();
    EXPECT_EQ(g.GetCurRow(), 3);
    EXPECT_EQ(g.GetCurCol(), 0);
    EXPECT_EQ(g.GetRowCount(), 4);
}

TEST_F(GridTest, ARefusedCommitKeepsTheCellAndItsText)
{
    CTestGrid& g = MakeGrid(2);
    const CPoint p01 = CellPoint(0, 1);
    Click(p01.x, p01.y);
    ASSERT_TRUE(EditVisible());
    Type("abc");
    g.m_bRefuseCommit = TRUE;
    m_parent.m_notices.clear();
    const CPoint p12 = CellPoint(1, 2);
    Click(p12.x, p12.y);
    EXPECT_EQ(g.GetCurRow(), 0);
    EXPECT_EQ(g.GetCurCol(), 1);
    EXPECT_TRUE(EditVisible());
    EXPECT_STREQ(EditText(), "abc");
    EXPECT_TRUE(m_parent.Of(GN_CELLCOMMITTED).empty());
    EXPECT_EQ(m_parent.Of(static_cast<UINT>(NM_CLICK)).size(), 1u); // the click still went out

    g.m_bRefuseCommit = FALSE;
    Click(p12.x, p12.y);
    EXPECT_EQ(g.GetCurRow(), 1);
    EXPECT_STREQ(g.GetCellText(0, 1), "abc");
    EXPECT_EQ(g.GetRowState(0), GridRowChanged);
    ASSERT_EQ(m_parent.Of(GN_CELLCOMMITTED).size(), 1u);
}

// Digits typed into a cell just opened replace its value, whether it was
// opened by a double-click (whose second click lands on the edit), by
// Enter in the cell before it and then clicked, or by a key; a click into
// an edit already opened and clicked places the caret.
TEST_F(GridTest, TypingIntoACellJustOpenedReplacesItsValue)
{
    CTestGrid& g = MakeGrid(4);
    auto clickAt = [&](CPoint pt, DWORD nAfterMs)
    {
        m_host.Clock().Advance(nAfterMs);
        ClickClient(g.m_hWnd, POINT{pt.x, pt.y});
        Pump();
    };
    // A double-click on the number: 500 over 1, not 5,001 or 1,500.
    const CPoint p02 = CellPoint(0, 2);
    clickAt(p02, 1000);
    clickAt(p02, 50);
    ASSERT_TRUE(EditVisible());
    Type("500");
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(0, 2), "500");

    // Enter in the cell before opens the next one; a click on it and 5.
    g.SetCurCell(1, 1);
    Pump();
    Press(VK_RETURN);
    ASSERT_EQ(g.GetCurCol(), 2);
    clickAt(CellPoint(1, 2), 1000);
    Type("5");
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(1, 2), "5");

    // Reached by a key: 7 replaces 3.
    g.SetCurCell(1, 2);
    Pump();
    Press(VK_DOWN);
    ASSERT_EQ(g.GetCurRow(), 2);
    Type("7");
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(2, 2), "7");

    // Opened and clicked once: the next click places the caret (at the end
    // of the right-aligned 4), so the 2 typed goes after it.
    const CPoint p32 = CellPoint(3, 2);
    clickAt(p32, 1000);
    const CPoint end(p32.x + g.GetColumnWidth(2) / 2 - 4, p32.y);
    clickAt(end, 1000);
    clickAt(end, 1000);
    Type("2");
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(3, 2), "42");
}

// Tab and Shift+Tab go from cell to cell and from row to row; past the
// last cell of a line that holds something Tab goes on to a new line, and
// only past the last cell of a line still empty does the grid let Tab go
// on (out of the grid) with the cell committed; Shift+Tab before the first
// cell likewise.
TEST_F(GridTest, TabMovesBetweenTheCellsAndLeavesOnlyAfterTheLast)
{
    CTestGrid& g = MakeGrid(2);
    g.SetCurCell(0, 0);
    Pump();
    auto at = [&] { return std::make_pair(g.GetCurRow(), g.GetCurCol()); };
    Press(VK_TAB);
    EXPECT_EQ(at(), std::make_pair(0, 1));
    Press(VK_TAB);
    Press(VK_TAB);
    EXPECT_EQ(at(), std::make_pair(1, 0));
    Press(VK_TAB, ModShift);
    EXPECT_EQ(at(), std::make_pair(0, 2));
    g.SetCurCell(1, 2);
    Pump();
    Type("9");
    MSG msg{g.GetInPlaceEdit()->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(g.PreTranslateMessage(&msg)) << "the last line's last cell goes to a new line";
    EXPECT_STREQ(g.GetCellText(1, 2), "9") << "committed on the way";
    EXPECT_EQ(g.GetRowCount(), 3) << "a line added";
    EXPECT_EQ(at(), std::make_pair(2, 0));
    g.SetCurCell(2, 2);
    Pump();
    msg.hwnd = g.GetInPlaceEdit()->m_hWnd;
    EXPECT_FALSE(g.PreTranslateMessage(&msg)) << "an empty last line lets Tab leave";
    EXPECT_EQ(g.GetRowCount(), 3) << "no further line";
    g.SetCurCell(0, 0);
    Pump();
    Press(VK_TAB, ModShift);
    EXPECT_EQ(at(), std::make_pair(0, 0)) << "the first cell lets Shift+Tab leave";
}

TEST_F(GridTest, KeysInsideTheInPlaceEdit)
{
    CTestGrid& g = MakeGrid(3);
    g.SetCellText(0, 1, "line one\nline two");
    g.SetCellText(0, 2, "1,234.5");
    g.SetCurCell(0, 2);
    EXPECT_STREQ(EditText(), "1234.5"); // numbers lose their separators
    g.SetCurCell(0, 1);
    Pump();
    ASSERT_TRUE(EditVisible());

    // Up and Down move even inside a multi-line text.
    Press(VK_DOWN);
    EXPECT_EQ(g.GetCurRow(), 1);
    Press(VK_UP);
    EXPECT_EQ(g.GetCurRow(), 0);

    // Left moves the caret until it stands before the first character.
    g.SetCurCell(1, 1); // "Name 2"
    Pump();
    Press(VK_HOME);
    Press(VK_RIGHT);
    Press(VK_LEFT);
    EXPECT_EQ(g.GetCurCol(), 1);
    Press(VK_LEFT);
    EXPECT_EQ(g.GetCurCol(), 0);
    // Right at the end of the text moves on; Enter does as Right.
    Press(VK_END);
    Press(VK_RIGHT);
    EXPECT_EQ(g.GetCurCol(), 1);
    Type("x");
    Press(VK_RETURN);
    EXPECT_EQ(g.GetCurCol(), 2);
    EXPECT_STREQ(g.GetCellText(1, 1), "x");

    // Delete on the grid deletes the selected rows.
    g.SelectRow(2, TRUE);
    g.SetFocus();
    Press(VK_DELETE);
    EXPECT_EQ(g.GetRowState(2), GridRowDeleted);
}

TEST_F(GridTest, ScrollBarsFollowRowsAndColumns)
{
    CTestGrid& g = MakeGrid(12, FALSE, CRect(10, 10, 250, 130)); // 4 rows, 1-2 columns fit
    Repaint(g);
    EXPECT_TRUE(g.GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(g.GetStyle() & WS_HSCROLL);
    int nMin = 0, nMax = 0;
    g.GetScrollRange(SB_VERT, &nMin, &nMax);
    EXPECT_EQ(nMax, 11); // read-only: live rows - 1
    g.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(g.GetFirstShownColumn(), 1);
    EXPECT_EQ(g.GetFieldOfScreenColumn(0), 1);
    g.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(g.GetFirstShownColumn(), g.GetFirstColumnForEnd());
}

// Whenever the current cell moves, by key, click or code, the grid
// scrolls sideways just enough to show the whole cell, and the editor
// opens over it: on a grid too narrow for its last column, Tab, Right at
// the end of a text, Enter, a click into the column's shown edge and a move
// by code all bring Qty into view, and a move back to the first column
// scrolls back.
TEST_F(GridTest, TheGridScrollsSidewaysToShowTheCurrentCell)
{
    struct Case
    {
        const char* pszHow;
        std::function<void(CTestGrid&)> move; // from Name on line 0 to Qty
    } cases[] = {
        {"Tab", [](CTestGrid&) { Press(VK_TAB); }},
        {"Right", [](CTestGrid&) { Press(VK_END), Press(VK_RIGHT); }},
        {"Enter", [](CTestGrid&) { Press(VK_RETURN); }},
        {"code", [](CTestGrid& g) { g.SetCurCell(0, 2); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszHow);
        // Code and Name fit; Qty starts inside the client and ends past it.
        CTestGrid& g = MakeGrid(2, TRUE, CRect(10, 10, 250, 130));
        Repaint(g);
        CRect rcClient;
        g.GetClientRect(&rcClient);
        ASSERT_GT(g.GetCellRect(0, 2).right, rcClient.right);
        ASSERT_TRUE(g.GetStyle() & WS_HSCROLL);
        g.SetCurCell(0, 1);
        Pump();
        c.move(g);
        ASSERT_EQ(g.GetCurCol(), 2);
        const CRect rcCell = g.GetCellRect(0, 2);
        EXPECT_LE(rcCell.right, rcClient.right);
        EXPECT_GE(rcCell.left, g.GetRowNumberWidth());
        EXPECT_EQ(g.GetFirstShownColumn(), 1) << "scrolled just enough";
        EXPECT_EQ(g.GetScrollPos(SB_HORZ), 1);
        ASSERT_TRUE(EditVisible());
        CRect rcEdit;
        g.GetInPlaceEdit()->GetWindowRect(&rcEdit);
        g.ScreenToClient(&rcEdit);
        EXPECT_TRUE(rcCell.PtInRect(rcEdit.TopLeft()) && rcEdit.right <= rcCell.right)
            << "the editor stands over the cell shown";
        Type("7");
        Repaint(g);
        EXPECT_TRUE(SaveWindowImage(
            m_parent.m_hWnd, (::testing::TempDir() + "grid-scroll-" + c.pszHow + ".png").c_str()));
        g.SetCurCell(0, 0);
        Pump();
        EXPECT_STREQ(g.GetCellText(0, 2), "7") << "typed into the cell shown";
        EXPECT_EQ(g.GetFirstShownColumn(), 0) << "back to the first column";
        EXPECT_EQ(g.GetScrollPos(SB_HORZ), 0);
    }

    // A click into the edge of Qty that is shown scrolls it in whole.
    CTestGrid& g = MakeGrid(2, TRUE, CRect(10, 10, 250, 130));
    Repaint(g);
    CRect rcClient;
    g.GetClientRect(&rcClient);
    Click(rcClient.right - 2, CellPoint(1, 0).y);
    EXPECT_EQ(std::make_pair(g.GetCurRow(), g.GetCurCol()), std::make_pair(1, 2));
    EXPECT_LE(g.GetCellRect(1, 2).right, rcClient.right);
}

namespace
{
// The in-place editor's whole text replaced, as a paste does, and marked
// changed.
void ReplacePastedText(CTestGrid& g, const char* pszText)
{
    CWnd* pEdit = g.GetInPlaceEdit();
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pszText));
    pEdit->SendMessage(EM_SETMODIFY, TRUE);
}
} // namespace

// A number cell takes only what can make a number: a letter typed is
// refused with a beep, and a text put in whole (pasted) that is not a
// number is refused with a message naming the column, the cell keeping its
// value and the editor its text; a number or nothing is taken.
TEST_F(GridTest, ANumberCellRefusesWhatIsNoNumber)
{
    CTestGrid& g = MakeGrid(2);
    g.SetCurCell(0, 2);
    Pump();
    ASSERT_TRUE(EditVisible());
    const int nBeeps = m_host.BeepCount();
    Type("5o");
    EXPECT_STREQ(EditText(), "5");
    EXPECT_EQ(m_host.BeepCount(), nBeeps + 1);
    Type("0");
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(0, 2), "50");
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // Text cells take letters as they are.
    g.SetCurCell(1, 1);
    Pump();
    Type("So");
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(1, 1), "So");

    for (const char* pszPasted : {"SHOP", "5o", "1.2.3", "-", "1e3"})
    {
        SCOPED_TRACE(pszPasted);
        m_boxes.Clear();
        g.SetCellText(1, 2, "2");
        g.SetCurCell(1, 2);
        Pump();
        ReplacePastedText(g, pszPasted);
        Press(VK_DOWN);
        EXPECT_EQ(g.GetCurRow(), 1) << "the move is refused";
        EXPECT_STREQ(g.GetCellText(1, 2), "2");
        EXPECT_STREQ(EditText(), pszPasted);
        ASSERT_EQ(m_boxes.GetCount(), 1);
        EXPECT_STREQ(m_boxes.GetLast().strText, "The value of 'Qty' is not a number!");
        ReplacePastedText(g, "");
        Press(VK_RETURN);
    }
    EXPECT_STREQ(g.GetCellText(1, 2), "") << "an emptied cell is taken";
    g.SetCurCell(1, 2);
    Pump();
    g.GetInPlaceEdit()->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("-1,234.5"));
    g.GetInPlaceEdit()->SendMessage(EM_SETMODIFY, TRUE);
    Press(VK_RETURN);
    EXPECT_STREQ(g.GetCellText(1, 2), "-1,234.5");
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

// The quantity cells of a goods line refuse a figure below 0 as a number
// cell refuses a text that is not a number, and take 0 and above; a grid
// that names no such column keeps the sign.
TEST_F(GridTest, AQuantityCellRefusesAFigureBelowZero)
{
    CTestGrid& g = MakeGrid(2);
    // The text put into the Qty cell of the second row whole (pasted) and
    // left with Enter.
    auto put = [&](const char* pszText)
    {
        m_boxes.Clear();
        g.SetCellText(1, 2, "2");
        g.SetCurCell(1, 2);
        Pump();
        ReplacePastedText(g, pszText);
        Press(VK_RETURN);
    };
    put("-5");
    EXPECT_STREQ(g.GetCellText(1, 2), "-5") << "no column is named yet";
    g.SetColumnsNotBelowZero(kGoodsQuantityColumns);
    for (const char* pszTyped : {"-5", "-0.01", "-1,000"})
    {
        SCOPED_TRACE(pszTyped);
        put(pszTyped);
        EXPECT_STREQ(g.GetCellText(1, 2), "2");
        EXPECT_STREQ(EditText(), pszTyped) << "the editor keeps the text";
        ASSERT_EQ(m_boxes.GetCount(), 1);
        EXPECT_STREQ(m_boxes.GetLast().strText, "The value of 'Qty' can't be below 0!");
        ReplacePastedText(g, "");
        Press(VK_RETURN);
    }
    for (const char* pszTyped : {"0", "5", "1,000"})
    {
        SCOPED_TRACE(pszTyped);
        put(pszTyped);
        EXPECT_STREQ(g.GetCellText(1, 2), pszTyped);
        EXPECT_EQ(m_boxes.GetCount(), 0);
    }
}

// A date cell takes a date typed as the cell shows it, on every line the
// one picker serves; a date the calendar does not have is refused with a
// beep and the cell keeps its date.
TEST_F(GridTest, ADateCellTakesADateTypedAsItIsShown)
{
    CTestGrid& g = MakeGrid(3, TRUE, CRect(10, 10, 510, 250));
    auto* pDate = new CDateTimeMC();
    ASSERT_TRUE(pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0),
                              &g, 212));
    g.AddField("Due", "Due", GridFieldDate, 90, 2, "Mate.Due", 0, 1, GridEditDate, pDate, "Mate");
    for (int r = 0; r < 3; ++r)
        g.GetRow(r)->arrCells.Add("2026-06-15");
    Repaint(g);
    struct Case
    {
        const char* typed;
        const char* want;
        int beeps;
    } const cases[] = {
        {"2026-11-20", "2026-11-20", 0},
        {"2027/01/05", "2027-01-05", 0},
        {"2026-02-30", "2026-06-15", 1},
    };
    for (int r = 0; r < 3; ++r)
    {
        const Case& c = cases[r];
        SCOPED_TRACE(c.typed);
        const CPoint pt = CellPoint(r, 3);
        Click(pt.x, pt.y);
        Pump();
        ASSERT_TRUE(g.IsEditorVisible(r, 3));
        const int nBeeps = m_host.BeepCount();
        Type(c.typed);
        const CPoint ptCode = CellPoint(r, 0);
        Click(ptCode.x, ptCode.y);
        Pump();
        EXPECT_STREQ(g.GetCellText(r, 3), c.want);
        EXPECT_EQ(m_host.BeepCount() - nBeeps, c.beeps);
    }
}
