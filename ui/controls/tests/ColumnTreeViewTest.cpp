// The column tree view: the columns it counts, sideways scrolling and the
// placing of header and tree, the automatic column width, the mouse rules
// of the columns, the column drawing, and a picture of it.
#include "FieldTest.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/SysColors.h"
#include "ui/controls/ColumnTreeView.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A view that records the tree's double clicks, as the record lists do.
class CTestColumnTreeView : public CColumnTreeView
{
public:
    int m_nDoubleClicks = 0;

protected:
    // A zero result lets the tree go on with its own double-click handling, so counting here does
    // not stop a row from opening or closing.
    afx_msg void OnTreeDblClk(NMHDR*, LRESULT* pResult)
    {
        ++m_nDoubleClicks;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Entries here are looked up before those of CColumnTreeView; messages without an entry go on to
// the base class map.
BEGIN_MESSAGE_MAP(CTestColumnTreeView, CColumnTreeView)
ON_NOTIFY(NM_DBLCLK, CColumnTreeView::kTreeId, OnTreeDblClk)
END_MESSAGE_MAP()

} // namespace

class ColumnTree : public FieldTest
{
protected:
    // Creation is checked with EXPECT because ASSERT returns from the function and cannot be used
    // in a constructor.
    ColumnTree()
    {
        m_view = new CTestColumnTreeView; // owned by its window
        EXPECT_TRUE(m_view->Create(nullptr, "tree", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300),
                                   &m_form, 100));
        // No document frame creates this view, so the fixture makes the call that the framework
        // would make after creation.
        m_view->OnInitialUpdate();
        RunUntilIdle();
    }

    CColumnTreeCtrl& Tree() { return m_view->GetTreeCtrl(); }

    // New columns go after the existing ones, since the index starts at the current item count.
    // Repeated calls therefore add up, which the 40-column test relies on.
    void AddColumns(std::initializer_list<std::pair<const char*, int>> columns)
    {
        int i = m_view->GetHeaderCtrl().GetItemCount();
        for (const auto& [pszTitle, cx] : columns)
        {
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            // HDITEM has a writable text pointer because the same structure also serves for
            // reading text back; inserting just reads from it.
            item.pszText = const_cast<char*>(pszTitle);
            item.cxy = cx;
            item.fmt = HDF_LEFT | HDF_STRING;
            m_view->GetHeaderCtrl().InsertItem(i++, &item);
        }
        // The view is told once, after the whole batch is in the header. The width and placing
        // checks of the tests come after this call.
        m_view->UpdateColumns();
        RunUntilIdle();
    }

    // The window rectangle comes in screen coordinates and is mapped to the view's client area, so
    // a child scrolled 15 pixels to the left has a left edge of -15.
    CRect PlaceOf(CWnd& wnd)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        m_view->ScreenToClient(&rc);
        return rc;
    }

    int TextWidth(const char* pszText)
    {
        CClientDC dc(&Tree());
        // A fresh DC carries the system font, so the tree's font must be selected or the widths
        // would not match what the view measures. The old font goes back before the DC is
        // released.
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, Tree().TreeFont());
        const int cx = dc.GetTextExtent(CString(pszText)).cx;
        ::SelectObject(dc.m_hDC, hOld);
        return cx;
    }

    // A client point of the tree in the row of hItem.
    CPoint InRow(HTREEITEM hItem, int x)
    {
        CRect rc;
        // FALSE asks for the whole row instead of the label, so the height is right for any x. The
        // item must be visible, with its parents expanded, or there is no rectangle to use.
        Tree().GetItemRect(hItem, &rc, FALSE);
        return CPoint(x, rc.CenterPoint().y);
    }

    void DoubleClickAt(CWnd& wnd, CPoint pt)
    {
        // The clock jump keeps the first click from pairing with an earlier one. The two clicks
        // then come at the same point with no further jump between them, and so count as one
        // double click.
        m_host.Clock().Advance(1000);
        ClickClient(wnd.m_hWnd, POINT{pt.x, pt.y});
        ClickClient(wnd.m_hWnd, POINT{pt.x, pt.y});
        RunUntilIdle();
    }

    CTestColumnTreeView* m_view = nullptr;
};

TEST_F(ColumnTree, SplitsItemTextsAtTabs)
{
    struct Case
    {
        const char* pszText;
        int nColumn;
        const char* pszValue;
    };
    // The cases include a column past the last tab, empty values between or before tabs, and an
    // empty text. In "A\t\tC" column 1 lies between the two tabs and is empty, while C is column
    // 2.
    const Case cases[] = {
        {"A001\tBolt\t5", 0, "A001"},
        {"A001\tBolt\t5", 1, "Bolt"},
        {"A001\tBolt\t5", 2, "5"},
        {"A001\tBolt\t5", 3, ""},
        {"A001", 0, "A001"},
        {"A001", 1, ""},
        {"\t\t螺栓", 2, "螺栓"},
        {"A\t\tC", 1, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColumnTreeCtrl::ColumnText(c.pszText, c.nColumn), c.pszValue)
            << c.pszText << " " << c.nColumn;
}

TEST_F(ColumnTree, CountsOnlyTheFirst32HeaderItems)
{
    // The widths run from 10 to 49, all different, so a wrong column or a wrong count shows up in
    // the numbers. The first 32 add up to 320 + 496 = 816.
    for (int i = 0; i < 40; ++i)
        AddColumns({{"C", 10 + i}});
    EXPECT_EQ(m_view->GetHeaderCtrl().GetItemCount(), 40);
    int nTotal = 0;
    for (int i = 0; i < 32; ++i)
        nTotal += 10 + i;
    EXPECT_EQ(m_view->GetTotalWidth(), nTotal);
    EXPECT_EQ(m_view->GetColumnWidth(31), 41);
    // Header item 32 exists and is 42 wide, but it lies past the counted columns, so its width
    // reads as 0.
    EXPECT_EQ(m_view->GetColumnWidth(32), 0);
    EXPECT_EQ(Tree().m_cxTotal, nTotal);
    EXPECT_EQ(Tree().m_cxFirstCol, 10);
}

TEST_F(ColumnTree, ScrollsSidewaysOnlyWhenTheColumnsAreWider)
{
    // The metrics of version 6 of the common controls.
    EXPECT_EQ(m_view->GetTextInset(), 9);
    {
        CClientDC dc(&Tree());
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, Tree().TreeFont());
        EXPECT_EQ(m_view->GetHeaderHeight(), dc.GetTextExtent(CString("A")).cy + 4 + 3);
        ::SelectObject(dc.m_hDC, hOld);
    }

    AddColumns({{"Code", 100}, {"Name", 150}, {"Qty", 100}});
    CRect rcClient;
    m_view->GetClientRect(&rcClient);
    EXPECT_FALSE(m_view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(PlaceOf(m_view->GetHeaderCtrl()),
              CRect(0, 0, rcClient.Width(), m_view->GetHeaderHeight()));
    EXPECT_EQ(PlaceOf(Tree()),
              CRect(0, m_view->GetHeaderHeight(), rcClient.Width(), rcClient.bottom));

    // Narrower than the columns: the bar shows and moves both children.
    m_view->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    RunUntilIdle();
    EXPECT_TRUE(m_view->GetStyle() & WS_HSCROLL);
    m_view->GetClientRect(&rcClient);
    // Read again after the resize, because the scroll limit is the column total less the client
    // width: 350 - cx, or 150 for a client 200 wide.
    const int cx = rcClient.Width();
    m_view->SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(m_view->GetScrollPosition(), 15);
    EXPECT_EQ(m_view->GetScrollPos(SB_HORZ), 15);
    // The header moves left by the offset but its right edge stays at the view's edge, so it is cx
    // + 15 wide and leaves no gap.
    EXPECT_EQ(PlaceOf(m_view->GetHeaderCtrl()), CRect(-15, 0, cx, m_view->GetHeaderHeight()));
    EXPECT_EQ(PlaceOf(Tree()).left, -15);
    m_view->SendMessage(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(m_view->GetScrollPosition(), 350 - cx); // clamped
    m_view->SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(m_view->GetScrollPosition(), 335 - cx);
    m_view->SendMessage(WM_HSCROLL, SB_LEFT);
    EXPECT_EQ(m_view->GetScrollPosition(), 0);
    m_view->SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(m_view->GetScrollPosition(), 350 - cx);
    // The low word carries the scroll code and the high word the thumb position, here 40.
    m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40));
    EXPECT_EQ(m_view->GetScrollPosition(), 40);
    EXPECT_EQ(PlaceOf(m_view->GetHeaderCtrl()).left, -40);

    // Wide again: back at the left edge, and the bar goes.
    m_view->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    RunUntilIdle();
    EXPECT_EQ(m_view->GetScrollPosition(), 0);
    EXPECT_FALSE(m_view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(PlaceOf(Tree()).left, 0);
}

TEST_F(ColumnTree, ADividerDoubleClickFitsTheWidestExpandedValue)
{
    Tree().ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    AddColumns({{"Code", 80}, {"Name", 90}, {"Notes", 60}});
    HTREEITEM hBom = Tree().InsertItem("P100\tBicycle\tmain");
    Tree().InsertItem("P110\tFrame", hBom);
    HTREEITEM hWheel = Tree().InsertItem("P120\tWheel with a long name", hBom);
    Tree().InsertItem("P121-LONGER-CODE\tSpoke with the longest name of all", hWheel);
    // Only the root is opened. The wheel's branch stays closed, so the longer texts of its child
    // must not count yet.
    Tree().Expand(hBom, TVE_EXPAND);
    RunUntilIdle();

    // The header divider of column 1, double-clicked.
    CRect rcItem;
    m_view->GetHeaderCtrl().GetItemRect(1, &rcItem);
    // One pixel inside the right edge is still on the divider, and there it belongs to column 1,
    // not to the column after it.
    DoubleClickAt(m_view->GetHeaderCtrl(), CPoint(rcItem.right - 1, rcItem.CenterPoint().y));
    EXPECT_EQ(m_view->GetColumnWidth(1), TextWidth("Wheel with a long name") + 20);
    EXPECT_EQ(m_view->GetTotalWidth(), 80 + TextWidth("Wheel with a long name") + 20 + 60);

    // Column 0 counts the indent: one level per depth, one for the lines
    // at the root.
    const int nIndent = static_cast<int>(Tree().GetIndent());
    m_view->AdjustColumnWidth(0);
    // The widest sum of text and indent wins, not the widest text. With codes 40 wide and an
    // indent of 19, the root needs 59 and the child 78, so the column becomes 98.
    EXPECT_EQ(m_view->GetColumnWidth(0),
              std::max(TextWidth("P100") + nIndent, TextWidth("P120") + 2 * nIndent) + 20);

    // Once the branch is open its values count.
    Tree().Expand(hWheel, TVE_EXPAND);
    m_view->AdjustColumnWidth(1);
    EXPECT_EQ(m_view->GetColumnWidth(1), TextWidth("Spoke with the longest name of all") + 20);
    m_view->AdjustColumnWidth(0);
    // The row is at depth 2: two levels for its depth and one for the lines at the root make three
    // indents.
    EXPECT_EQ(m_view->GetColumnWidth(0), TextWidth("P121-LONGER-CODE") + 3 * nIndent + 20);
}

TEST_F(ColumnTree, TheFurtherColumnsSelectAndOpenRows)
{
    Tree().ModifyStyle(0, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_FULLROWSELECT);
    AddColumns({{"Code", 100}, {"Name", 150}, {"Qty", 100}});
    HTREEITEM hFirst = Tree().InsertItem("A001\tBolt\t5");
    HTREEITEM hSecond = Tree().InsertItem("A002\tNut\t8");
    Tree().InsertItem("A002-1\tWasher\t2", hSecond);
    RunUntilIdle();

    // The columns span 0 to 100, 100 to 250 and 250 to 350, so x = 160 is in the second, 300 in
    // the third and 400 past them all.
    ClickAt(Tree(), 160, InRow(hSecond, 0).y); // the second column
    EXPECT_EQ(Tree().GetSelectedItem(), hSecond);
    EXPECT_EQ(CWnd::GetFocus(), &Tree());
    EXPECT_EQ(m_view->m_nDoubleClicks, 0);

    DoubleClickAt(Tree(), InRow(hSecond, 300)); // the third column
    EXPECT_EQ(m_view->m_nDoubleClicks, 1);
    EXPECT_TRUE(Tree().GetItemState(hSecond, TVIS_EXPANDED) & TVIS_EXPANDED);
    // The same double click on an open row closes it again, and the parent is notified this time
    // too.
    DoubleClickAt(Tree(), InRow(hSecond, 300));
    EXPECT_EQ(m_view->m_nDoubleClicks, 2);
    EXPECT_FALSE(Tree().GetItemState(hSecond, TVIS_EXPANDED) & TVIS_EXPANDED);

    // Past the last column nothing more happens.
    ClickAt(Tree(), 400, InRow(hFirst, 0).y);
    EXPECT_EQ(Tree().GetSelectedItem(), hSecond);

    // Without full-row selection the columns only take the focus; the text
    // of the first value is the tree's own.
    Tree().ModifyStyle(TVS_FULLROWSELECT, 0);
    // The tree still has the focus from the clicks above. Moving it away first makes the later
    // focus check prove that the click took it.
    m_form.SetFocus();
    ClickAt(Tree(), 160, InRow(hFirst, 0).y);
    EXPECT_EQ(Tree().GetSelectedItem(), hSecond);
    EXPECT_EQ(CWnd::GetFocus(), &Tree());
    CRect rcLabel;
    // TRUE gives the rectangle of the label alone, so the click a little inside it hits the first
    // value's text.
    Tree().GetItemRect(hFirst, &rcLabel, TRUE);
    ClickAt(Tree(), rcLabel.left + 3, rcLabel.CenterPoint().y);
    EXPECT_EQ(Tree().GetSelectedItem(), hFirst);
}

TEST_F(ColumnTree, ATextWithoutTabsFillsTheFirstColumnOnly)
{
    AddColumns({{"Code", 120}, {"Name", 150}, {"Qty", 100}});
    HTREEITEM hPlain = Tree().InsertItem("WWWWWWWW");
    HTREEITEM hFull = Tree().InsertItem("WWWW\tWWWW\tWWWW");
    RunUntilIdle();
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    // Counts the pixels that have exactly the window text colour; blended edge pixels do not
    // count. Two lines at the top and bottom of the row are left out.
    auto inkIn = [&](HTREEITEM hItem, int xFrom, int xTo)
    {
        CRect rc;
        Tree().GetItemRect(hItem, &rc, FALSE);
        int n = 0;
        for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
            for (int x = xFrom; x < xTo; ++x)
                n += PixelAt(Tree(), x, y) == text;
        return n;
    };
    EXPECT_GT(inkIn(hPlain, 0, 118), 0);
    // The columns meet at 120 and 270. The range starts and ends 2 pixels inside the outer borders
    // and covers both further columns, so any text running out of the first would be found.
    EXPECT_EQ(inkIn(hPlain, 122, 368), 0);
    EXPECT_GT(inkIn(hFull, 122, 268), 0);
    EXPECT_GT(inkIn(hFull, 272, 368), 0);
}

TEST_F(ColumnTree, Picture)
{
    Tree().ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_FULLROWSELECT |
                              TVS_SHOWSELALWAYS);
    // The columns below total 420, so a view at most 380 wide can scroll by at least 40, and the
    // offset of 30 is not clamped.
    m_view->SetWindowPos(nullptr, 0, 0, 380, 220, SWP_NOMOVE | SWP_NOZORDER);
    AddColumns({{"MateCode", 140}, {"Name", 170}, {"WasteRate(%)", 110}});
    HTREEITEM hBike = Tree().InsertItem("P100\t自行车 Bicycle\t0");
    Tree().InsertItem("P110\t车架 Frame\t1.5", hBike);
    HTREEITEM hWheel = Tree().InsertItem("P120\t车轮 Wheel\t2", hBike);
    Tree().InsertItem("P121\t辐条 Spoke\t5", hWheel);
    Tree().InsertItem("P200\t三轮车 Tricycle\t0");
    Tree().Expand(hBike, TVE_EXPAND);
    Tree().Expand(hWheel, TVE_EXPAND);
    // With the focus in the tree, the selected row is drawn in the active highlight colour that
    // the last check expects.
    Tree().SetFocus();
    Tree().SelectItem(hWheel);
    m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30));
    RunUntilIdle();
    EXPECT_EQ(m_view->GetScrollPosition(), 30);

    const char* env = std::getenv("FAB_COLUMN_TREE_PNG");
    // An unset or empty variable falls back to the test's temporary folder.
    const std::string path = env && *env ? env : ::testing::TempDir() + "column-tree.png";
    ASSERT_TRUE(SaveWindowImage(m_form.m_hWnd, path.c_str()));
    std::printf("column tree picture: %s\n", path.c_str());

    // The selected row is highlighted across the further columns.
    CRect rc;
    Tree().GetItemRect(hWheel, &rc, FALSE);
    // The point is in the tree's own coordinates, which move with the scrolling: 330 lies in the
    // third column (310 to 420) and shows at x = 300 in the view.
    EXPECT_EQ(PixelAt(Tree(), 300 + 30, rc.top + 3), ::GetSysColor(COLOR_HIGHLIGHT));
}
