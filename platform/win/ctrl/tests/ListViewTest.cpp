// The list view and header driven as a user drives them: insert order under
// the sort styles, sorting by a column click through the caller's
// comparison, selection by clicks and keys, icon layout, hit tests and item
// rectangles, and the header's divider drag and double click.
#include "ListViewFixture.h"

#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/ScrollBar.h"

#include <map>

namespace
{

// Drives real list and header windows with simulated clicks, drags, keys and typed text, then
// reads the outcome back through window messages. Most steps build on the state left by the step
// before, so the order inside a table matters. Input is followed by RunUntilIdle where queued work
// must finish before a check. Parent notifications gather in the fixture's log, while m_onNotify
// lets a test answer them, by sorting the list or refusing a change. Time for type-ahead comes
// from the host's clock, which the tests advance by hand.
class ListViewTest : public ListViewFixture
{
};

// Rows of texts the column sort compares; item values index them.
std::vector<std::vector<std::string>> g_rows;

// a and b are item values and must be valid indexes into g_rows; sort must not be 0, since it is
// turned into a column by subtracting 1. The texts are compared as characters, which suits
// quantities of equal length. With sort = -2 the column is 1: "30" against "10" compares as
// positive, and the negated result puts "30" first.
int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM sort)
{
    // sort: column + 1, negative for a descending order.
    const size_t column = static_cast<size_t>(std::abs(sort) - 1);
    const int c =
        g_rows[static_cast<size_t>(a)][column].compare(g_rows[static_cast<size_t>(b)][column]);
    return sort > 0 ? c : -c;
}

} // namespace

// Runs each style in report and icon view, because the insert position must not depend on the
// view. The last part covers explicit indexes and deletion.
TEST_F(ListViewTest, InsertOrderUnderBothSortStyles)
{
    const char* texts[] = {"天津", "banana", "Apple", "北京", "apricot", "上海", "apple"};
    struct Case
    {
        const char* name;
        DWORD style;
        std::vector<std::string> order;
    };
    // The Chinese names are expected in pinyin order (Beijing, Shanghai, Tianjin), which differs
    // from their Unicode order, where 上 comes before 北.
    const Case cases[] = {
        // Equal labels (ASCII case ignored) keep their insert order.
        {"ascending",
         LVS_SORTASCENDING,
         {"Apple", "apple", "apricot", "banana", "北京", "上海", "天津"}},
        {"descending",
         LVS_SORTDESCENDING,
         {"天津", "上海", "北京", "banana", "apricot", "Apple", "apple"}},
        {"unsorted", 0, {"天津", "banana", "Apple", "北京", "apricot", "上海", "apple"}},
    };
    for (const Case& c : cases)
    {
        for (DWORD view : {LVS_REPORT, LVS_ICON})
        {
            HWND h = List(view | c.style);
            Columns(h, {{"Name", 120}});
            // Values start at 100, so value - 100 is the position in texts. Ascending, "Apple"
            // comes first with value 102, which leads back to texts[2]; "apple" has 106 and
            // texts[6].
            LPARAM data = 100;
            for (const char* t : texts)
                Add(h, t, data++);
            EXPECT_EQ(Labels(h), c.order) << c.name;
            // Values travel with their items.
            for (int i = 0; i < 7; ++i)
            {
                LVITEM lvi{};
                lvi.mask = LVIF_PARAM;
                lvi.iItem = i;
                SendMessage(h, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&lvi));
                const size_t original = static_cast<size_t>(lvi.lParam - 100);
                EXPECT_EQ(Labels(h)[static_cast<size_t>(i)], texts[original]) << c.name;
            }
            DestroyWindow(h);
        }
    }
    // Without a sort style the index counts, clamped to the end.
    HWND h = List(LVS_REPORT);
    LVITEM lvi{};
    lvi.mask = LVIF_TEXT;
    for (const char* t : {"a", "b", "c"})
    {
        // Inserting at 0 each time pushes the earlier items down: a, then b a, then c b a.
        lvi.iItem = 0;
        lvi.pszText = const_cast<char*>(t);
        SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lvi));
    }
    lvi.iItem = 99;
    lvi.pszText = const_cast<char*>("end");
    // Index 99 is past the three items, so the new one goes to the end and the message returns its
    // real index, 3.
    EXPECT_EQ(SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lvi)), 3);
    EXPECT_EQ(Labels(h), (std::vector<std::string>{"c", "b", "a", "end"}));
    EXPECT_TRUE(SendMessage(h, LVM_DELETEITEM, 1, 0));
    // After the first deletion three items are left, with indexes 0 to 2, so index 3 is refused
    // and the list stays as it is.
    EXPECT_FALSE(SendMessage(h, LVM_DELETEITEM, 3, 0));
    EXPECT_EQ(Labels(h), (std::vector<std::string>{"c", "a", "end"}));
}

// "b" is selected first and then followed through four sorts, which shows that the state moves
// with the item and does not stay at an index.
TEST_F(ListViewTest, ColumnClickSortsThroughTheCallback)
{
    g_rows = {{"b", "30"}, {"c", "10"}, {"a", "20"}};
    HWND h = List(LVS_REPORT | LVS_SHOWSELALWAYS);
    Columns(h, {{"Code", 80}, {"Qty", 80}});
    for (size_t i = 0; i < g_rows.size(); ++i)
    {
        // The value is the row's index in g_rows, which CompareRows needs; the item index returned
        // here is used only to set the second text.
        const int item = Add(h, g_rows[i][0].c_str(), static_cast<LPARAM>(i));
        SetText(h, item, 1, g_rows[i][1].c_str());
    }
    // The parent sorts on the click, toggling the direction on a repeat.
    int last = 0;
    // Runs inside the click: the list is sorted before ClickAt returns. The lambda holds h and
    // last by reference, so both must outlive the clicks.
    m_onNotify = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != LVN_COLUMNCLICK) return 0;
        const int column = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem + 1;
        // The column counts from 1 so that its sign can carry the direction. Heading 1 gives 2,
        // clicked again -2; another heading starts ascending again.
        last = last == column ? -column : column;
        SendMessage(h, LVM_SORTITEMS, static_cast<WPARAM>(last),
                    reinterpret_cast<LPARAM>(&CompareRows));
        return 0;
    };
    // The selection and the focus stay with their item.
    ClickAt(ItemPoint(h, 0)); // "b"
    TakeNotes();
    HWND header = Header(h);
    ASSERT_TRUE(header);
    struct Step
    {
        int column;
        std::vector<std::string> labels;
        int selected;
    };
    // Step 1 sorts the quantities 10, 20, 30, which gives c, a, b and moves the selected "b" to
    // index 2. The repeat reverses that and brings it to 0.
    const Step steps[] = {{1, {"c", "a", "b"}, 2},
                          {1, {"b", "a", "c"}, 0},
                          {0, {"a", "b", "c"}, 1},
                          {0, {"c", "b", "a"}, 1}};
    for (const Step& step : steps)
    {
        ClickAt(HeadingPoint(header, step.column));
        // The column click is the only note, although the selected item's index changes: sorting
        // itself announces no state change.
        EXPECT_EQ(TakeNotes(),
                  (Notes{"list:7 LVN_COLUMNCLICK item=-1 sub=" + std::to_string(step.column)}));
        EXPECT_EQ(Labels(h), step.labels);
        EXPECT_EQ(Selected(h), (std::vector<int>{step.selected}));
        EXPECT_EQ(Focused(h), step.selected);
    }
    // The selection mark moved too: Shift-click selects from "b".
    ClickAt(ItemPoint(h, 2), VK_SHIFT);
    // The last order is c, b, a, so the mark is on "b" at index 1 and a Shift-click on index 2
    // selects 1 and 2.
    EXPECT_EQ(Selected(h), (std::vector<int>{1, 2}));
    TakeNotes();

    // Without sortable headings a click tells nothing.
    HWND plain = List(LVS_REPORT | LVS_NOSORTHEADER, 300, 100, 8, 10, 250);
    Columns(plain, {{"Code", 80}});
    ClickAt(HeadingPoint(Header(plain), 0));
    EXPECT_EQ(TakeNotes(), Notes{});
}

// The steps of one mode run on the same list without a reset, so each expected state depends on
// all the steps before it; inserting a step can change the later ones.
TEST_F(ListViewTest, SelectionByClicksAndKeys)
{
    struct Step
    {
        const char* action; // click, ctrl, shift, none (empty area), key, shiftkey, ctrlkey, type
        // An item index for the clicks, a virtual key for the key actions, a character for type;
        // none, ctrlspace and wait ignore it.
        int arg;
        std::vector<int> selected;
        int focus;
    };
    struct Mode
    {
        const char* name;
        DWORD style;
        std::vector<Step> steps;
    };
    // In the multiple mode, Shift at 5 extends from the mark at 3. Ctrl-click on 4 toggles it off
    // yet leaves the focus there. Ctrl+Up moves only the focus, and Ctrl+Space then adds the
    // focused item. In the single mode Ctrl and Shift act like a plain click or key.
    const Mode modes[] = {
        {"multiple",
         LVS_REPORT,
         {{"click", 1, {1}, 1},
          {"ctrl", 3, {1, 3}, 3},
          {"shift", 5, {3, 4, 5}, 5},
          {"ctrl", 4, {3, 5}, 4},
          {"ctrl", 4, {3, 4, 5}, 4},
          {"none", 0, {}, 4},
          {"key", VK_DOWN, {5}, 5},
          {"shiftkey", VK_DOWN, {5, 6}, 6},
          {"shiftkey", VK_UP, {5}, 5},
          {"ctrlkey", VK_UP, {5}, 4},
          {"ctrlspace", 0, {4, 5}, 4},
          {"key", VK_END, {7}, 7},
          {"key", VK_HOME, {0}, 0},
          {"key", VK_UP, {0}, 0},
          {"key", VK_NEXT, {7}, 7},
          // Typing searches after the focus and wraps.
          {"type", 'b', {1}, 1},
          {"type", 'b', {6}, 6},
          {"type", 'l', {6}, 6},
          {"wait", 0, {6}, 6},
          {"type", 'c', {2}, 2}}},
        {"single",
         LVS_REPORT | LVS_SINGLESEL,
         {{"click", 1, {1}, 1},
          {"ctrl", 3, {3}, 3},
          {"shift", 5, {5}, 5},
          {"shiftkey", VK_UP, {4}, 4},
          {"none", 0, {}, 4}}},
    };
    // "banana" and "blueberry" share a first letter, so typing b twice goes from item 1 to item 6.
    const char* labels[] = {"apple", "banana", "cherry",    "date",
                            "elder", "fig",    "blueberry", "grape"};
    for (const Mode& m : modes)
    {
        HWND h = List(m.style, 300, 300);
        Columns(h, {{"Fruit", 120}, {"Kind", 100}});
        for (const char* label : labels)
            Add(h, label);
        SetFocus(h);
        RunUntilIdle();
        for (const Step& s : m.steps)
        {
            const std::string a = s.action;
            if (a == "click") ClickAt(ItemPoint(h, s.arg));
            if (a == "ctrl") ClickAt(ItemPoint(h, s.arg), VK_CONTROL);
            if (a == "shift") ClickAt(ItemPoint(h, s.arg), VK_SHIFT);
            // The columns end at x = 220, so x = 260 hits no item whatever the row.
            if (a == "none") ClickAt(ClientToScreenPoint(h, POINT{260, 60}));
            if (a == "key") PressKey(static_cast<UINT>(s.arg));
            if (a == "shiftkey") PressKey(static_cast<UINT>(s.arg), ModShift);
            if (a == "ctrlkey") PressKey(static_cast<UINT>(s.arg), ModCtrl);
            if (a == "ctrlspace") PressKey(VK_SPACE, ModCtrl);
            if (a == "type")
            {
                // A short pause keeps successive letters in one type-ahead run; the wait step's
                // 2000 ms ends it, so c starts a new search and finds "cherry".
                m_host.Clock().Advance(100);
                const char text[2] = {static_cast<char>(s.arg), 0};
                TypeText(text);
            }
            if (a == "wait") m_host.Clock().Advance(2000);
            RunUntilIdle();
            EXPECT_EQ(Selected(h), s.selected) << m.name << " " << a << " " << s.arg;
            EXPECT_EQ(Focused(h), s.focus) << m.name << " " << a << " " << s.arg;
            EXPECT_EQ(SendMessage(h, LVM_GETSELECTEDCOUNT, 0, 0),
                      static_cast<LRESULT>(s.selected.size()));
        }
        DestroyWindow(h);
    }
}

// The row height is not assumed: expectations are worked out from the page size that the list
// reports.
TEST_F(ListViewTest, KeysScrollTheFocusIntoView)
{
    HWND h = List(LVS_REPORT, 300, 130);
    Columns(h, {{"Row", 120}});
    for (int i = 0; i < 40; ++i)
        Add(h, ("row " + std::to_string(i)).c_str());
    const int page = static_cast<int>(SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 1);
    SetFocus(h);
    PressKey(VK_END);
    RunUntilIdle();
    // With the last row at the bottom, the first visible index is the count less one page: a page
    // of 6 would give 34.
    EXPECT_EQ(SendMessage(h, LVM_GETTOPINDEX, 0, 0), 40 - page);
    PressKey(VK_HOME);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(h, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(SendMessage(h, LVM_ENSUREVISIBLE, 20, FALSE));
    // The list scrolls only as far as needed, leaving item 20 as the last whole row. With a page
    // of 6 the top index would be 15.
    EXPECT_EQ(SendMessage(h, LVM_GETTOPINDEX, 0, 0), 20 - page + 1);
    // The item's rectangle follows the scroll; the header sits above row 0.
    RECT header{};
    GetClientRect(Header(h), &header);
    EXPECT_EQ(ItemRect(h, 20 - page + 1, LVIR_BOUNDS).top, header.bottom);
    // Valid indexes run from 0 to 39, so 40 is refused.
    EXPECT_FALSE(SendMessage(h, LVM_ENSUREVISIBLE, 40, FALSE));

    // The window bars show the rows and the columns; a wide column brings
    // the horizontal bar, and the page shrinks by what it takes.
    SCROLLINFO v{sizeof(v), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &v));
    // nMax is the last row's index, not the count, since a scroll bar's range includes both ends.
    EXPECT_EQ(v.nMax, 39);
    EXPECT_EQ(static_cast<int>(v.nPage), page);
    EXPECT_EQ(v.nPos, 20 - page + 1);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    // 500 pixels exceed the 300 pixel wide list, so the horizontal bar appears and takes height
    // from the rows.
    SendMessage(h, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(500, 0));
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    const int smaller = static_cast<int>(SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_LT(smaller, page);
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &v));
    EXPECT_EQ(static_cast<int>(v.nPage), smaller);
    // Scrolling right moves the rows and the header alike.
    SendMessage(h, WM_HSCROLL, SB_LINERIGHT, 0);
    // One line to the right is 20 pixels, so the row's left edge goes from 0 to -20. The header
    // window must shift by the same amount to stay over its columns.
    EXPECT_EQ(ItemRect(h, 20, LVIR_BOUNDS).left, -20);
    RECT heading{};
    GetWindowRect(Header(h), &heading);
    EXPECT_EQ(heading.left, ClientToScreenPoint(h, POINT{-20, 0}).x);
}

// Runs everything with and without full-row selection, since that style decides whether the second
// column belongs to the item for hits and clicks.
TEST_F(ListViewTest, ReportHitTestsAndRectangles)
{
    for (bool fullRow : {false, true})
    {
        HWND h = List(LVS_REPORT);
        if (fullRow)
            SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                        LVS_EX_FULLROWSELECT);
        Columns(h, {{"Code", 100}, {"Name", 120}});
        Add(h, "A1");
        Add(h, "B2");
        SetText(h, 1, 1, "second");
        const RECT bounds = ItemRect(h, 1, LVIR_BOUNDS);
        // The bounds span both columns, 100 + 120, in either mode, even where the second column
        // does not count as a hit.
        EXPECT_EQ(bounds.right - bounds.left, 220);
        const RECT label = ItemRect(h, 1, LVIR_LABEL);
        EXPECT_EQ(label.right, 100);
        struct Case
        {
            POINT pt;
            int item;
            UINT flags;
            int sub;
        };
        const int y = (bounds.top + bounds.bottom) / 2;
        // x = 150 lies in the second column, so its result depends on the mode. x = 250 is past
        // the columns at 220 but still in the client area, while 400 is beyond it, hence
        // LVHT_TORIGHT.
        const Case cases[] = {
            {{20, y}, 1, LVHT_ONITEMLABEL, 0},
            {{150, y},
             fullRow ? 1 : -1,
             fullRow ? static_cast<UINT>(LVHT_ONITEMLABEL) : LVHT_NOWHERE,
             1},
            {{250, y}, -1, LVHT_NOWHERE, 0},
            {{20, bounds.bottom + 40}, -1, LVHT_NOWHERE, 0},
            {{20, -5}, -1, LVHT_ABOVE, 0},
            {{400, y}, -1, LVHT_TORIGHT, 0},
        };
        for (const Case& c : cases)
        {
            LVHITTESTINFO info{};
            info.pt = c.pt;
            EXPECT_EQ(SendMessage(h, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item)
                << c.pt.x << "," << c.pt.y << " full " << fullRow;
            EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
            // The column is checked only on a hit; for the misses the table's sub value has no
            // meaning.
            if (c.item >= 0)
            {
                EXPECT_EQ(info.iSubItem, c.sub);
            }
        }
        // A click on the second column selects only with full-row selection.
        ClickAt(ClientToScreenPoint(h, POINT{150, y}));
        EXPECT_EQ(Selected(h), fullRow ? std::vector<int>{1} : std::vector<int>{});
        DestroyWindow(h);
    }
}

TEST_F(ListViewTest, IconLayout)
{
    HIMAGELIST icons = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
    // At 330 pixels wide there is room for three cells of 100, which the grid checks below rely
    // on.
    HWND h = List(LVS_ICON | LVS_AUTOARRANGE | LVS_SORTDESCENDING | LVS_SHOWSELALWAYS, 330, 260);
    SendMessage(h, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    const LRESULT old = SendMessage(h, LVM_SETICONSPACING, 0, MAKELPARAM(100, 100));
    EXPECT_GT(LOWORD(old), 32);
    for (const char* t : {"01销售", "02采购", "03库存", "04生产", "05财务"})
        Add(h, t);
    EXPECT_EQ(Labels(h),
              (std::vector<std::string>{"05财务", "04生产", "03库存", "02采购", "01销售"}));
    // Three cells a row, 100 x 100 each, in item order.
    for (int i = 0; i < 5; ++i)
    {
        // Item 4 falls in column 4 % 3 = 1 and row 4 / 3 = 1, so its cell starts at 100, 100.
        const RECT cell = ItemRect(h, i, LVIR_BOUNDS);
        EXPECT_EQ(cell.left, (i % 3) * 100) << i;
        EXPECT_EQ(cell.top, (i / 3) * 100) << i;
        EXPECT_EQ(cell.right - cell.left, 100);
        const RECT icon = ItemRect(h, i, LVIR_ICON);
        // The 32 pixel icon is centred in the 100 pixel cell: (100 - 32) / 2 = 34.
        EXPECT_EQ(icon.left, cell.left + 34) << i;
        EXPECT_EQ(icon.right - icon.left, 32);
        const RECT label = ItemRect(h, i, LVIR_LABEL);
        EXPECT_GE(label.top, icon.bottom);
        EXPECT_LE(label.bottom, cell.bottom);
    }
    struct Case
    {
        POINT pt;
        int item;
        UINT flags;
    };
    const RECT label4 = ItemRect(h, 4, LVIR_LABEL);
    // Cell 1 has its icon from x = 134 to 166, so 150 hits it and 105 hits only the empty margin.
    // (250, 150) is in the sixth cell, which has no item. The label's point is computed because
    // its size depends on the font.
    const Case cases[] = {{{150, 20}, 1, LVHT_ONITEMICON},
                          {{(label4.left + label4.right) / 2, label4.top + 2}, 4, LVHT_ONITEMLABEL},
                          {{105, 20}, -1, LVHT_NOWHERE},
                          {{250, 150}, -1, LVHT_NOWHERE}};
    for (const Case& c : cases)
    {
        LVHITTESTINFO info{};
        info.pt = c.pt;
        EXPECT_EQ(SendMessage(h, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item)
            << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    }
    // Neighbours by direction, and the arrows moving through the grid.
    struct Next
    {
        int from;
        UINT flags;
        int next;
    };
    // Directions do not wrap: item 2 has nothing to its right, and the cell below it is empty.
    // With LVNI_ALL, -1 starts before the first item and 4, the last, finds no successor.
    const Next nexts[] = {{0, LVNI_BELOW, 3},    {3, LVNI_ABOVE, 0},   {1, LVNI_TORIGHT, 2},
                          {2, LVNI_TORIGHT, -1}, {3, LVNI_TOLEFT, -1}, {2, LVNI_BELOW, -1},
                          {-1, LVNI_ALL, 0},     {4, LVNI_ALL, -1}};
    for (const Next& n : nexts)
        EXPECT_EQ(SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(n.from), n.flags), n.next)
            << n.from << " " << n.flags;
    // The point is on item 0's icon. Right goes to item 1, then Down adds a row of three and
    // reaches item 4.
    ClickAt(ClientToScreenPoint(h, POINT{50, 20}));
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    RunUntilIdle();
    EXPECT_EQ(Selected(h), (std::vector<int>{4}));
    PressKey(VK_DOWN); // no row below: the focus stays
    PressKey(VK_LEFT);
    RunUntilIdle();
    EXPECT_EQ(Selected(h), (std::vector<int>{3}));
    // The image list stays its owner's when the list goes.
    DestroyWindow(h);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(icons, &cx, &cy));
    EXPECT_TRUE(ImageList_Destroy(icons));
}

TEST_F(ListViewTest, HeaderDividerDragAndDoubleClick)
{
    HWND h = List(LVS_REPORT);
    Columns(h, {{"Code", 100}, {"Name", 80}});
    HWND header = Header(h);
    TakeNotes();
    // The sizing cursor over a divider, the arrow elsewhere.
    MouseMove(DividerPoint(header, 0));
    RunUntilIdle();
    // LoadCursor returns the same shared handle for a system cursor, so handles can be compared
    // directly.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
    MouseMove(HeadingPoint(header, 0));
    RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));

    // A full drag changes the width on every move; the list's column and
    // the row rectangles follow; the parent hears each step.
    const POINT from = DividerPoint(header, 0);
    // The two moves give 100 + 15 and 100 + 30. The 3 pixels of vertical movement have no effect
    // on the width.
    Drag(from, POINT{from.x + 30, from.y + 3});
    EXPECT_EQ(SendMessage(h, LVM_GETCOLUMNWIDTH, 0, 0), 130);
    EXPECT_EQ(TakeNotes(), (Notes{"header:0 HDN_ITEMCHANGING item=0 width=115",
                                  "header:0 HDN_ITEMCHANGED item=0 width=115",
                                  "header:0 HDN_ITEMCHANGING item=0 width=130",
                                  "header:0 HDN_ITEMCHANGED item=0 width=130"}));
    Add(h, "x");
    // The row now ends at 130 + 80 = 210, which shows that the list follows the header's new
    // width.
    EXPECT_EQ(ItemRect(h, 0, LVIR_BOUNDS).right, 210);
    // Dragging left stops at zero width.
    Drag(DividerPoint(header, 1), POINT{0, from.y});
    EXPECT_EQ(SendMessage(h, LVM_GETCOLUMNWIDTH, 1, 0), 0);
    TakeNotes();

    // The parent may refuse a change.
    m_onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == HDN_ITEMCHANGING ? 1 : 0; };
    const POINT again = DividerPoint(header, 0);
    Drag(again, POINT{again.x + 40, again.y});
    EXPECT_EQ(SendMessage(h, LVM_GETCOLUMNWIDTH, 0, 0), 130);
    // So does the list's own width change, which goes through the header.
    SendMessage(h, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(50, 0));
    EXPECT_EQ(SendMessage(h, LVM_GETCOLUMNWIDTH, 0, 0), 130);
    // Must be cleared before the steps below, or the bare header's width change would be refused
    // as well.
    m_onNotify = nullptr;
    TakeNotes();

    // A double click on a divider, and one on a heading (two clicks).
    DoubleClickAt(DividerPoint(header, 0));
    EXPECT_EQ(TakeNotes(), (Notes{"header:0 HDN_DIVIDERDBLCLICK item=0"}));
    // The double click is only reported; the control does not resize the column by itself.
    EXPECT_EQ(SendMessage(h, LVM_GETCOLUMNWIDTH, 0, 0), 130);

    // Without HDS_FULLDRAG the width changes once, at the release.
    AfxRegisterHeaderClass();
    // For a child window the menu argument is the control ID, which is why the notes below read
    // header:3.
    HWND bare = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE, 10, 300, 400, 24, m_parent,
                               reinterpret_cast<HMENU>(3), nullptr, nullptr);
    HDITEM hdi{};
    hdi.mask = HDI_WIDTH | HDI_TEXT;
    hdi.cxy = 60;
    hdi.pszText = const_cast<char*>("数量");
    SendMessage(bare, HDM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&hdi));
    const POINT div = DividerPoint(bare, 0);
    Drag(div, POINT{div.x + 20, div.y});
    // One pair with the final 60 + 20 = 80 and no intermediate width, unlike the list's header
    // above.
    EXPECT_EQ(TakeNotes(), (Notes{"header:3 HDN_ITEMCHANGING item=0 width=80",
                                  "header:3 HDN_ITEMCHANGED item=0 width=80"}));
    // Without HDS_BUTTONS a heading click says nothing.
    ClickAt(HeadingPoint(bare, 0));
    EXPECT_EQ(TakeNotes(), Notes{});
}

TEST_F(ListViewTest, HeaderItemsLayoutAndHitTests)
{
    AfxRegisterHeaderClass();
    HWND h = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0, 300, 24,
                            m_parent, reinterpret_cast<HMENU>(4), nullptr, nullptr);
    for (int w : {50, 70})
    {
        HDITEM hdi{};
        hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_LPARAM | HDI_TEXT;
        hdi.cxy = w;
        hdi.fmt = HDF_RIGHT | HDF_STRING;
        hdi.lParam = w * 2;
        hdi.pszText = const_cast<char*>("Qty");
        // Index 9 is past the end, so both items are appended in loop order: width 50 at index 0,
        // width 70 at index 1.
        SendMessage(h, HDM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&hdi));
    }
    EXPECT_EQ(SendMessage(h, HDM_GETITEMCOUNT, 0, 0), 2);
    HDITEM got{};
    char text[8] = {};
    got.mask = HDI_WIDTH | HDI_FORMAT | HDI_LPARAM | HDI_TEXT;
    got.pszText = text;
    // The limit includes the terminating null, so three characters hold "Qt" and the "y" of "Qty"
    // is cut off.
    got.cchTextMax = 3;
    EXPECT_TRUE(SendMessage(h, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.cxy, 70);
    EXPECT_EQ(got.fmt, HDF_RIGHT | HDF_STRING);
    EXPECT_EQ(got.lParam, 140);
    EXPECT_STREQ(text, "Qt");
    EXPECT_FALSE(SendMessage(h, HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&got)));

    RECT rc{};
    EXPECT_TRUE(SendMessage(h, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc)));
    // Item 1 starts where item 0 ends: 50 to 50 + 70 = 120.
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.right, 120);

    RECT space{5, 10, 205, 110};
    WINDOWPOS wp{};
    HDLAYOUT layout{&space, &wp};
    // HDM_LAYOUT moves nothing: it fills wp with the place for the header at the top of space, and
    // lowers space.top by the header's height to leave the rest for the rows.
    EXPECT_TRUE(SendMessage(h, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(wp.x, 5);
    EXPECT_EQ(wp.y, 10);
    EXPECT_EQ(wp.cx, 200);
    EXPECT_GT(wp.cy, 10);
    EXPECT_EQ(space.top, 10 + wp.cy);

    struct Case
    {
        int x, y;
        int item;
        UINT flags;
    };
    // The divider at x = 50 catches points on both sides, and both 49 and 52 belong to item 0,
    // whose width it changes. x = 200 is past the last item at 120, and y = 30 is below the 24
    // pixel header.
    const Case cases[] = {{20, 5, 0, HHT_ONHEADER},  {49, 5, 0, HHT_ONDIVIDER},
                          {52, 5, 0, HHT_ONDIVIDER}, {60, 5, 1, HHT_ONHEADER},
                          {200, 5, -1, HHT_NOWHERE}, {20, -3, -1, HHT_ABOVE},
                          {20, 30, -1, HHT_BELOW},   {-2, 5, -1, HHT_TOLEFT}};
    for (const Case& c : cases)
    {
        HDHITTESTINFO info{};
        info.pt = POINT{c.x, c.y};
        EXPECT_EQ(SendMessage(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item) << c.x;
        EXPECT_EQ(info.flags, c.flags) << c.x << "," << c.y;
    }
    // A press released outside the item is no click.
    const POINT in = HeadingPoint(h, 1);
    // The release 60 pixels lower is outside the header, so the single note expected below comes
    // from the ordinary click after it.
    Drag(in, POINT{in.x, in.y + 60});
    ClickAt(in);
    EXPECT_EQ(TakeNotes(), (Notes{"header:4 HDN_ITEMCLICK item=1"}));
    EXPECT_TRUE(SendMessage(h, HDM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(h, HDM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListViewTest, TypeAheadFindsChineseAndEnglishPrefixes)
{
    HWND h = List(LVS_REPORT);
    Columns(h, {{"仓库 Store", 150}});
    // Items 0 and 3 share their first character, so only the second one typed can tell them apart.
    for (const char* t : {"北京仓库", "Beijing depot", "上海仓库", "北海"})
        Add(h, t);
    SetFocus(h);
    struct Step
    {
        const char* typed;
        DWORD pauseMs; // before typing
        int selected;
    };
    // Characters typed within a second make one prefix, which may still
    // match the focused item; after a pause a new search starts after it.
    const Step steps[] = {{"北", 2000, 0}, {"海", 100, 3}, {"b", 2000, 1}, {"上", 2000, 2},
                          {"x", 2000, 2}};
    for (const Step& s : steps)
    {
        m_host.Clock().Advance(s.pauseMs);
        TypeText(s.typed);
        RunUntilIdle();
        EXPECT_EQ(Selected(h), std::vector<int>{s.selected}) << s.typed;
    }
}
