// What the list view and its header tell, as one table: the trigger, the
// receiver (the list's parent; the header's notifications pass through the
// list), the order and the parameters. Then the same notifications reaching
// class-library objects: the parent's map, and the control itself through
// reflection.
#include "ListViewFixture.h"

#include "platform/win/framework/WndMsgMap.h"

namespace
{

// Puts a report list through user actions and messages, and compares the notes its parent recorded
// with an exact expected sequence. Report gives every table row the same starting state, on which
// the expected old and new states depend. The notes are one shared log: TakeNotes hands over what
// has gathered and empties it, so setup steps are followed by a TakeNotes whose result is dropped.
// The second test uses class-library objects instead, where the message maps decide whether the
// list or its parent hears a notification.
class ListViewNotifications : public ListViewFixture
{
protected:
    // A report list of four items and two columns, item 1 selected and
    // focused, the keyboard focus elsewhere.
    HWND Report(DWORD style = 0)
    {
        HWND h = List(LVS_REPORT | LVS_SHOWSELALWAYS | style);
        Columns(h, {{"Code", 100}, {"Name", 100}});
        // The value 10 + i differs from the index, so a note with item=2 data=12 shows that index
        // and value were both reported.
        for (int i = 0; i < 4; ++i)
            Add(h, ("item " + std::to_string(i)).c_str(), 10 + i);
        LVITEM lvi{};
        lvi.state = lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // The item index travels in wParam; the structure supplies the new state bits and the mask
        // of bits to touch. The call sends notifications itself, so callers clear the log
        // afterwards.
        SendMessage(h, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&lvi));
        return h;
    }
};

// The arguments are the items' values, not their indexes. With a = 10 and b = 13 the result is 3,
// which puts 13 first.
int CALLBACK ByValueDown(LPARAM a, LPARAM b, LPARAM)
{
    return static_cast<int>(b - a);
}

} // namespace

// Each row gets its own list, and the whole vector of notes is compared, so a surplus, missing or
// reordered notification fails the row named in the message.
TEST_F(ListViewNotifications, EachTriggerTellsTheParentInOrder)
{
    struct Row
    {
        const char* what;
        std::function<void(HWND list)> act;
        Notes want;
    };
    // States: 1 focused, 2 selected, 3 both.
    const Row rows[] = {
        {"a click in an unfocused list: focus, the state changes, then the click",
         [&](HWND h) { ClickAt(ItemPoint(h, 2)); },
         {"list:7 NM_SETFOCUS", "list:7 LVN_ITEMCHANGED item=1 old=3 new=0 changed=8 data=11",
          "list:7 LVN_ITEMCHANGED item=2 old=0 new=3 changed=8 data=12",
          "list:7 NM_CLICK item=2 sub=0 keys=0"}},
        {"a click on the selected item changes nothing",
         [&](HWND h)
         {
             SetFocus(h);
             // Taking the focus sends NM_SETFOCUS, as the first row shows. Dropping it here leaves
             // only the click's own notes to compare.
             TakeNotes();
             ClickAt(ItemPoint(h, 1));
         },
         {"list:7 NM_CLICK item=1 sub=0 keys=0"}},
        {"Ctrl-click: the old item loses the focus, the new one is added",
         [&](HWND h)
         {
             SetFocus(h);
             TakeNotes();
             // keys=2 in the expected note is LVKF_CONTROL. Item 1 goes from 3 to 2: it loses the
             // focused bit but stays selected.
             ClickAt(ItemPoint(h, 3), VK_CONTROL);
         },
         {"list:7 LVN_ITEMCHANGED item=1 old=3 new=2 changed=8 data=11",
          "list:7 LVN_ITEMCHANGED item=3 old=0 new=3 changed=8 data=13",
          "list:7 NM_CLICK item=3 sub=0 keys=2"}},
        {"Shift-click from the mark selects the range",
         [&](HWND h)
         {
             SetFocus(h);
             // This plain click sets the mark at item 1, from which the Shift-click then extends
             // to item 2. keys=4 below is LVKF_SHIFT.
             ClickAt(ItemPoint(h, 1));
             TakeNotes();
             ClickAt(ItemPoint(h, 2), VK_SHIFT);
         },
         {"list:7 LVN_ITEMCHANGED item=1 old=3 new=2 changed=8 data=11",
          "list:7 LVN_ITEMCHANGED item=2 old=0 new=3 changed=8 data=12",
          "list:7 NM_CLICK item=2 sub=0 keys=4"}},
        {"a click on no item clears the selection; the focus stays",
         [&](HWND h)
         {
             SetFocus(h);
             TakeNotes();
             // The two columns end at x = 200, so x = 250 is beside every row. Only the selected
             // bit goes: state 3 becomes 1.
             ClickAt(ClientToScreenPoint(h, POINT{250, 150}));
         },
         {"list:7 LVN_ITEMCHANGED item=1 old=3 new=1 changed=8 data=11",
          "list:7 NM_CLICK item=-1 sub=0 keys=0"}},
        {"a double click: the click, then NM_DBLCLK",
         [&](HWND h)
         {
             SetFocus(h);
             TakeNotes();
             DoubleClickAt(ItemPoint(h, 1));
         },
         {"list:7 NM_CLICK item=1 sub=0 keys=0", "list:7 NM_DBLCLK item=1 sub=0 keys=0"}},
        {"a right click selects the item, NM_RCLICK, then the context menu",
         [&](HWND h)
         {
             SetFocus(h);
             TakeNotes();
             ClickAt(ItemPoint(h, 0), 0, MouseButton::Right);
         },
         {"list:7 LVN_ITEMCHANGED item=1 old=3 new=0 changed=8 data=11",
          "list:7 LVN_ITEMCHANGED item=0 old=0 new=3 changed=8 data=10",
          "list:7 NM_RCLICK item=0 sub=0 keys=0", "CONTEXTMENU"}},
        {"keys: Down moves the selection, Enter says NM_RETURN",
         [&](HWND h)
         {
             SetFocus(h);
             TakeNotes();
             PressKey(VK_DOWN);
             PressKey(VK_RETURN);
         },
         {"list:7 LVN_ITEMCHANGED item=1 old=3 new=0 changed=8 data=11",
          "list:7 LVN_ITEMCHANGED item=2 old=0 new=3 changed=8 data=12", "list:7 NM_RETURN"}},
        {"focus out: NM_KILLFOCUS",
         [&](HWND h)
         {
             SetFocus(h);
             TakeNotes();
             SetFocus(m_parent);
         },
         {"list:7 NM_KILLFOCUS"}},
        {"LVM_SETITEMSTATE announces its changes; a single-selection list drops the old one",
         [&](HWND h)
         {
             SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) | LVS_SINGLESEL);
             LVITEM lvi{};
             // The mask leaves out LVIS_FOCUSED, so the focus stays on item 1 (3 becomes 1) and
             // item 3 gets the selected bit alone (0 becomes 2).
             lvi.state = lvi.stateMask = LVIS_SELECTED;
             SendMessage(h, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&lvi));
         },
         {"list:7 LVN_ITEMCHANGED item=1 old=3 new=1 changed=8 data=11",
          "list:7 LVN_ITEMCHANGED item=3 old=0 new=2 changed=8 data=13"}},
        {"inserting, deleting, texts and sorting say nothing",
         [&](HWND h)
         {
             Add(h, "new");
             SetText(h, 0, 1, "text");
             SendMessage(h, LVM_DELETEITEM, 2, 0);
             SendMessage(h, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByValueDown));
         },
         {}},
        {"a heading click: LVN_COLUMNCLICK with the column",
         [&](HWND h) { ClickAt(HeadingPoint(Header(h), 1)); },
         {"list:7 LVN_COLUMNCLICK item=-1 sub=1"}},
        {"a divider drag: the header's changes, passed on by the list",
         [&](HWND h)
         {
             const POINT p = DividerPoint(Header(h), 0);
             // The drag arrives as two moves, halfway and at the end: 100 + 5 gives 105, then 100
             // + 10 gives 110, each with a changing and changed pair.
             Drag(p, POINT{p.x + 10, p.y});
         },
         {"header:0 HDN_ITEMCHANGING item=0 width=105", "header:0 HDN_ITEMCHANGED item=0 width=105",
          "header:0 HDN_ITEMCHANGING item=0 width=110",
          "header:0 HDN_ITEMCHANGED item=0 width=110"}},
        {"LVM_SETCOLUMNWIDTH changes the header item the same way",
         [&](HWND h) { SendMessage(h, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(60, 0)); },
         {"header:0 HDN_ITEMCHANGING item=1 width=60", "header:0 HDN_ITEMCHANGED item=1 width=60"}},
        {"a divider double click: HDN_DIVIDERDBLCLICK",
         [&](HWND h) { DoubleClickAt(DividerPoint(Header(h), 1)); },
         {"header:0 HDN_DIVIDERDBLCLICK item=1"}},
        {"an owner-drawn heading: WM_DRAWITEM with ODT_HEADER at painting",
         [&](HWND h)
         {
             HDITEM hdi{};
             hdi.mask = HDI_FORMAT;
             hdi.fmt = HDF_OWNERDRAW | HDF_STRING;
             SendMessage(Header(h), HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&hdi));
             TakeNotes();
             m_logDraw = true;
             UpdateWindow(m_parent);
             // RDW_UPDATENOW paints before the call returns, so the draw is in the log when the
             // loop compares it. Only heading 1 is owner-drawn, hence no note for item 0.
             RedrawWindow(Header(h), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         },
         {"DRAWITEM type=100 item=1"}},
    };
    for (const Row& row : rows)
    {
        HWND h = Report();
        SetFocus(m_parent);
        // Drops what creating the list, selecting item 1 and moving the focus have logged.
        TakeNotes();
        row.act(h);
        EXPECT_EQ(TakeNotes(), row.want) << row.what;
        m_logDraw = false;
        DestroyWindow(h);
        // Destroying the list may log notes too; they must not run into the next row.
        TakeNotes();
    }
}

namespace
{

// A list that sorts itself when its heading is clicked (the notification
// reflected to it) and marks the sorted column in an owner-drawn heading.
class CMarkHeader : public CHeaderCtrl
{
public:
    // Records which heading asked to be drawn and paints nothing, so the test can tell that
    // drawing reached this object.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        m_drawn.push_back(static_cast<int>(lpDrawItemStruct->itemID));
    }
    std::vector<int> m_drawn;
};

// m_header creates no window of its own; the test attaches it to the header window that the list
// already has.
class CSortingList : public CListCtrl
{
public:
    CMarkHeader m_header;
    std::vector<int> m_clicked;

protected:
    // NMLISTVIEW begins with an NMHDR, which makes the cast valid for this code; iSubItem holds
    // the clicked column. Since the reflected handler takes the notification, the parent's map
    // does not get it.
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_clicked.push_back(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSortingList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

class CListParent : public CWnd
{
public:
    std::vector<std::string> m_heard;

protected:
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT*)
    {
        m_heard.push_back("dblclk " +
                          std::to_string(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem));
    }
    // Stays unheard in the test: an entry here would mean that the reflected notification had also
    // gone to the parent.
    afx_msg void OnColumnClick(NMHDR*, LRESULT*) { m_heard.push_back("columnclick"); }
    DECLARE_MESSAGE_MAP()
};

// The map entries match on the control ID, so 9109 must be the same number that the test passes to
// list.Create.
BEGIN_MESSAGE_MAP(CListParent, CWnd)
ON_NOTIFY(NM_DBLCLK, 9109, OnDblClk)
ON_NOTIFY(LVN_COLUMNCLICK, 9109, OnColumnClick)
END_MESSAGE_MAP()

} // namespace

// Both objects have a handler for the column click, so the test shows which one wins as well as
// that the notification arrives.
TEST_F(ListViewNotifications, ObjectsHearThroughMapsAndReflection)
{
    CListParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxWndClassName(), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr));
    CSortingList list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 310, 210), &parent, 9109));
    list.InsertColumn(0, "Code", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Name", LVCFMT_RIGHT, 120);
    EXPECT_EQ(list.InsertItem(0, "A"), 0);
    EXPECT_EQ(list.InsertItem(1, "B"), 1);
    list.SetItemText(1, 1, "名称");
    EXPECT_EQ(list.GetItemText(1, 1), CString("名称"));
    ASSERT_TRUE(list.GetHeaderCtrl());
    // Subclassing routes the header window's messages through m_header; without it the object's
    // DrawItem would not be called.
    ASSERT_TRUE(list.m_header.SubclassWindow(list.GetHeaderCtrl()->m_hWnd));
    EXPECT_EQ(list.m_header.GetItemCount(), 2);
    HDITEM hdi{};
    hdi.mask = HDI_FORMAT;
    list.m_header.GetItem(1, &hdi);
    EXPECT_EQ(hdi.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    // The flag is added to the format just read, which keeps HDF_RIGHT. Setting HDF_OWNERDRAW
    // alone would lose the alignment.
    hdi.fmt |= HDF_OWNERDRAW;
    list.m_header.SetItem(1, &hdi);
    RunUntilIdle();

    // The heading's click is the list's own business; the parent hears the
    // double click through its map.
    ClickAt(HeadingPoint(list.m_header.m_hWnd, 0));
    DoubleClickAt(ItemPoint(list.m_hWnd, 1));
    EXPECT_EQ(list.m_clicked, std::vector<int>{0});
    EXPECT_EQ(parent.m_heard, std::vector<std::string>{"dblclk 1"});
    // The owner-drawn heading was drawn by the header object.
    EXPECT_FALSE(list.m_header.m_drawn.empty());
    // The number of paints is not fixed, so the test asks for at least one and checks that none
    // was for heading 0.
    for (int item : list.m_header.m_drawn)
        EXPECT_EQ(item, 1);

    // Selection through the object's calls.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Without LVS_SINGLESEL this adds to the selection, so items 0 and 1 both count.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2U);
    std::vector<int> walked;
    // GetNextSelectedItem returns the item at pos and moves pos on; it becomes null after the last
    // selected item, which ends the loop.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
        walked.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(walked, (std::vector<int>{0, 1}));
    list.SetItemData(1, 77);
    EXPECT_EQ(list.GetItemData(1), 77U);
    // The object lets go of the header window while that window still exists; destroying the list
    // then takes the header with it.
    list.m_header.UnsubclassWindow();
    list.DestroyWindow();
    parent.DestroyWindow();
}
