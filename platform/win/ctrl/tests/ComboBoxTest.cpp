// The combo box: sorted items and the finds, the drop list opened by mouse
// and keys and closed by every path with its notifications in order, keys
// and type-ahead, the edit part, owner drawing with variable heights and a
// simple combo box's list.
#include "ControlTest.h"
#include "WinTestSupport.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/GdiWindowPainter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Turns a notification code into the word the expected lists use, so a failed comparison reads as
// a sequence of events. A code not listed becomes "?", which still shows up in the list and breaks
// the match.
const char* ComboBoxCodeName(int code)
{
    switch (code)
    {
    case CBN_SELCHANGE:
        return "SELCHANGE";
    case CBN_DBLCLK:
        return "DBLCLK";
    case CBN_SETFOCUS:
        return "SETFOCUS";
    case CBN_KILLFOCUS:
        return "KILLFOCUS";
    case CBN_EDITCHANGE:
        return "EDITCHANGE";
    case CBN_EDITUPDATE:
        return "EDITUPDATE";
    case CBN_DROPDOWN:
        return "DROPDOWN";
    case CBN_CLOSEUP:
        return "CLOSEUP";
    case CBN_SELENDOK:
        return "SELENDOK";
    case CBN_SELENDCANCEL:
        return "SELENDCANCEL";
    default:
        return "?";
    }
}

using Notes = std::vector<std::string>;

// Sets up a parent window that writes down what its combo box tells it. Notifications and the
// measure and delete requests go to m_notes in order of arrival, draw requests to m_drawn; a test
// makes its box with Combo(), acts, and compares what TakeNotes() hands over.
class ComboBoxTest : public WinTest
{
protected:
    // The combo box class has to be registered before Combo() can create a window of it. The
    // handler is bound to the parent here, ahead of any combo box, so that requests sent during
    // creation are recorded too.
    ComboBoxTest()
    {
        InstallWindowDrawing();
        AfxRegisterComboBoxClass();
        m_parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
        On("parent",
           [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
           {
               switch (msg)
               {
               case WM_COMMAND:
                   // Only id 9, the one Combo() gives, is recorded. The edit with id 5 has the
                   // same parent, and its notifications would otherwise mix into the lists.
                   if (LOWORD(wParam) == 9) m_notes.push_back(ComboBoxCodeName(HIWORD(wParam)));
                   return 0;
               case WM_MEASUREITEM:
               {
                   auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                   // An itemID of -1 stands for the selection field, which gets 22. An item is as
                   // tall as its data says, so data 30 gives a height of 30, and an item without
                   // data gets 18.
                   mis->itemHeight = mis->itemID == static_cast<UINT>(-1) ? 22
                                     : mis->itemData ? static_cast<UINT>(mis->itemData)
                                                     : 18;
                   m_notes.push_back("MEASURE:" + std::to_string(static_cast<int>(mis->itemID)) +
                                     " type " + std::to_string(mis->CtlType));
                   return TRUE;
               }
               case WM_COMPAREITEM:
               {
                   auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
                   // Gives -1, 0 or 1: the second comparison is a bool that turns into 1 when the
                   // first item is larger and 0 when both are equal. Data 10 against 30 gives -1,
                   // so 10 sorts first.
                   return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2;
               }
               case WM_DELETEITEM:
                   m_notes.push_back(
                       "DELETE:" +
                       std::to_string(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData));
                   return TRUE;
               case WM_DRAWITEM:
               {
                   auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                   // "1" is item 1 drawn in the list and "1E" the same item drawn in the selection
                   // field. A trailing "!" means the request named a window other than the combo
                   // box, so a plain entry also proves the sender.
                   m_drawn.push_back(std::to_string(static_cast<int>(dis->itemID)) +
                                     ((dis->itemState & ODS_COMBOBOXEDIT) ? "E" : "") +
                                     (dis->hwndItem == m_combo ? "" : "!"));
                   return TRUE;
               }
               default:
                   return std::nullopt;
               }
           });
        // Somewhere for the focus to go when a test takes it away from the combo box.
        m_other = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 250, 10, 100, 24, m_parent,
                                 reinterpret_cast<HMENU>(5), nullptr, nullptr);
    }
    ~ComboBoxTest() override { ShutdownWindows(); }

    // Makes a combo box with id 9 and remembers it as the one draw requests must name, so a second
    // call moves that check to the newer box. For a box that drops, the height is not that of the
    // closed window. Notes from creation are left in place for the caller to read or drop.
    HWND Combo(DWORD style, int height = 150)
    {
        m_combo =
            CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10,
                           150, height, m_parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
        EXPECT_TRUE(m_combo);
        RunUntilIdle();
        return m_combo;
    }
    static void Add(HWND h, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    static std::string TextAt(HWND h, int i)
    {
        // The buffer starts zeroed, so a fetch that writes nothing yields an empty string. Item
        // texts must stay under 128 bytes.
        char buf[128] = {};
        SendMessage(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static std::string Text(HWND h)
    {
        char buf[128] = {};
        GetWindowText(h, buf, sizeof(buf));
        return buf;
    }
    static int Sel(HWND h) { return static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0)); }
    static bool Dropped(HWND h) { return SendMessage(h, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // Gives the screen point at half the item's height, 5 pixels in from the left. The item must
    // be scrolled into view, or the point falls outside the list.
    static POINT ItemPoint(HWND list, int i)
    {
        RECT rc{};
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        return ClientToScreenPoint(list, POINT{5, (rc.top + rc.bottom) / 2});
    }
    void ClickAt(POINT screen)
    {
        // Moves the clock on so that two calls in a row at one point count as separate clicks.
        // Tests that want a double click call Click() directly.
        m_host.Clock().Advance(1000);
        Click(screen);
        RunUntilIdle();
    }
    static void Press(UINT vk, UINT mods = ModNone)
    {
        PressKey(vk, mods);
        RunUntilIdle();
    }
    Notes TakeNotes()
    {
        // Lets pending messages run first, so late notifications land in this batch. The swap
        // leaves m_notes empty for the next one.
        RunUntilIdle();
        Notes n;
        n.swap(m_notes);
        return n;
    }

    HWND m_parent = nullptr;
    HWND m_combo = nullptr;
    HWND m_other = nullptr;
    Notes m_notes;
    std::vector<std::string> m_drawn;
};

} // namespace

TEST_F(ComboBoxTest, SortedItemsFindsAndTheEditPart)
{
    HWND h = Combo(CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL, 160);
    Add(h, {"pear", "Apple", "原料", "banana", "apricot", "成品"});
    // The sorted order is Apple, apricot, banana, pear, 成品, 原料, and the indexes below refer to it.
    ASSERT_EQ(SendMessage(h, CB_GETCOUNT, 0, 0), 6);
    // ASCII case folded; Chinese after Latin by GBK bytes (pinyin).
    EXPECT_EQ(TextAt(h, 0), "Apple");
    EXPECT_EQ(TextAt(h, 1), "apricot");
    EXPECT_EQ(TextAt(h, 4), "成品");
    EXPECT_EQ(TextAt(h, 5), "原料");
    // Two characters of three UTF-8 bytes each give 6: the length counts bytes, not characters.
    EXPECT_EQ(SendMessage(h, CB_GETLBTEXTLEN, 5, 0), 6);

    auto find = [h](UINT msg, int start, const char* text)
    { return static_cast<int>(SendMessage(h, msg, start, reinterpret_cast<LPARAM>(text))); };
    // A search starts with the item after the given index, so -1 covers the list from the top.
    // From 1 it passes items 2 to 5 without a match and wraps round to 0.
    EXPECT_EQ(find(CB_FINDSTRING, -1, "ap"), 0);
    EXPECT_EQ(find(CB_FINDSTRING, 0, "ap"), 1) << "searching after the start";
    EXPECT_EQ(find(CB_FINDSTRING, 1, "ap"), 0) << "wrapping";
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, -1, "APPLE"), 0);
    // "app" only begins "Apple", and the exact find wants the whole text, though it ignores case
    // as the line above shows.
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, -1, "app"), CB_ERR);
    EXPECT_EQ(find(CB_FINDSTRING, -1, "原"), 5);

    // The edit part is an edit with id 1001 and gets the selection's text.
    HWND edit = GetDlgItem(h, IDC_COMBOEDIT);
    ASSERT_TRUE(edit);
    char cls[16] = {};
    GetClassName(edit, cls, sizeof(cls));
    EXPECT_STREQ(cls, "Edit");
    EXPECT_EQ(find(CB_SELECTSTRING, -1, "ban"), 2);
    EXPECT_EQ(Text(edit), "banana");
    EXPECT_EQ(Text(h), "banana");
    EXPECT_EQ(find(CB_SELECTSTRING, -1, "zzz"), CB_ERR);
    EXPECT_EQ(Sel(h), 2) << "a failed select keeps the selection";
    // Index -1 clears the selection and the text. CB_ERR is the answer here even though the call
    // did its work.
    EXPECT_EQ(SendMessage(h, CB_SETCURSEL, -1, 0), CB_ERR);
    EXPECT_EQ(Text(h), "");
    SetWindowText(h, "free text");
    EXPECT_EQ(Text(edit), "free text");
    // Start 1 and end 4 select "ree" in "free text"; the end is one past the last selected
    // character.
    SendMessage(h, CB_SETEDITSEL, 0, MAKELPARAM(1, 4));
    EXPECT_EQ(SendMessage(h, CB_GETEDITSEL, 0, 0), MAKELONG(1, 4));
    // The limit given to the combo box has to arrive at its edit, which is asked directly.
    EXPECT_TRUE(SendMessage(h, CB_LIMITTEXT, 3, 0));
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_TRUE(TakeNotes().empty()) << "messages notify nobody";

    // The window is as tall as its field; the rest drops.
    RECT wr{}, drop{};
    GetWindowRect(h, &wr);
    const int field = static_cast<int>(SendMessage(h, CB_GETITEMHEIGHT, -1, 0));
    EXPECT_GT(field, 0);
    EXPECT_GT(wr.bottom - wr.top, field);
    SendMessage(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(drop.top, wr.bottom);
    EXPECT_EQ(drop.right - drop.left, 150);
    // Its six items all show, though the height it was made with is less.
    EXPECT_GE(drop.bottom - wr.top, 160);
    // Six rows and 2 pixels more for the border.
    EXPECT_EQ(drop.bottom - drop.top,
              6 * static_cast<int>(SendMessage(h, CB_GETITEMHEIGHT, 0, 0)) + 2);
    // Index -1 means the selection field, not an item. Changing it must resize the window itself,
    // which stays taller than the field.
    SendMessage(h, CB_SETITEMHEIGHT, -1, 30);
    GetWindowRect(h, &wr);
    EXPECT_EQ(SendMessage(h, CB_GETITEMHEIGHT, -1, 0), 30);
    EXPECT_GT(wr.bottom - wr.top, 30);

    // A drop list has no edit; its text is the selected item's.
    HWND list = Combo(CBS_DROPDOWNLIST);
    Add(list, {"x", "y"});
    EXPECT_FALSE(GetDlgItem(list, IDC_COMBOEDIT));
    EXPECT_EQ(SendMessage(list, CB_GETEDITSEL, 0, 0), CB_ERR);
    // Setting the text of a drop list selects the item with that text. "y" is item 1; "q" matches
    // nothing, so the call fails and the old selection and text remain.
    EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("y")), TRUE);
    EXPECT_EQ(Sel(list), 1);
    EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("q")), CB_ERR);
    EXPECT_EQ(Text(list), "y");
    // Its list drops no taller than its two items need.
    const int rows = static_cast<int>(SendMessage(list, CB_GETITEMHEIGHT, 0, 0));
    SendMessage(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(drop.bottom - drop.top, 2 * rows + 2);
}

// Each row opens the list one way and closes it another, starting from item 1 of four. The loop
// checks the open state, then the notifications and the selection left behind. The actions in the
// table only need to cause the event, as the loop runs the messages after each of them.
TEST_F(ComboBoxTest, DropListOpensAndClosesByEveryPath)
{
    struct Row
    {
        const char* what;
        std::function<void(HWND combo)> open;
        std::function<void(HWND combo, HWND list)> close;
        Notes want; // after CBN_DROPDOWN
        int sel;    // the selection afterwards (1 before)
    };
    auto clickField = [this](HWND c) { ClickAt(ClientToScreenPoint(c, POINT{20, 8})); };
    auto key = [](UINT vk, UINT mods = ModNone)
    { return [vk, mods](HWND) { PressKey(vk, mods); }; };
    auto closeKey = [](UINT vk, UINT mods = ModNone)
    { return [vk, mods](HWND, HWND) { PressKey(vk, mods); }; };
    // The arrow moves the selection from item 1 to item 2 while the list is open, then the given
    // key closes it. Both rows that use this therefore expect SELCHANGE and a selection of 2, even
    // when the key is Esc.
    auto arrowThen = [](UINT vk)
    {
        return [vk](HWND, HWND)
        {
            PressKey(VK_DOWN);
            PressKey(vk);
        };
    };
    // Three endings: a new item taken, the old item confirmed without SELCHANGE, and the choice
    // called off.
    const Notes ok = {"SELCHANGE", "SELENDOK", "CLOSEUP"};
    const Notes keptOk = {"SELENDOK", "CLOSEUP"};
    const Notes cancel = {"SELENDCANCEL", "CLOSEUP"};
    const Row rows[] = {
        {"click on the field, click on an item", clickField,
         [this](HWND, HWND l) { ClickAt(ItemPoint(l, 2)); }, ok, 2},
        {"F4, hover an item, click outside", key(VK_F4),
         [this](HWND, HWND l)
         {
             // Hovering over item 0 must not count as choosing it: after the click outside, the
             // selection is still 1.
             MouseMove(ItemPoint(l, 0));
             RunUntilIdle();
             ClickAt(ClientToScreenPoint(m_parent, POINT{300, 200}));
         },
         cancel, 1},
        {"Alt+Down, Esc", key(VK_DOWN, ModAlt), closeKey(VK_ESCAPE), cancel, 1},
        {"F4, Enter", key(VK_F4), closeKey(VK_RETURN), keptOk, 1},
        {"Alt+Down, Alt+Up", key(VK_DOWN, ModAlt), closeKey(VK_UP, ModAlt), keptOk, 1},
        {"F4, arrow, F4", key(VK_F4), arrowThen(VK_F4), {"SELCHANGE", "SELENDOK", "CLOSEUP"}, 2},
        {"F4, arrow, Esc keeps what the owner was told",
         key(VK_F4),
         arrowThen(VK_ESCAPE),
         {"SELCHANGE", "SELENDCANCEL", "CLOSEUP"},
         2},
        {"F4, hover, focus moves away",
         key(VK_F4),
         [this](HWND, HWND l)
         {
             // The list must be closed and the choice cancelled before the combo box reports that
             // it lost the focus, hence KILLFOCUS last. The hovered item 3 is not taken.
             MouseMove(ItemPoint(l, 3));
             RunUntilIdle();
             SetFocus(m_other);
         },
         {"SELENDCANCEL", "CLOSEUP", "KILLFOCUS"},
         1},
        {"CB_SHOWDROPDOWN both ways",
         [](HWND c) { SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0); },
         [](HWND c, HWND) { SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0); },
         {"CLOSEUP"},
         1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        HWND c = Combo(CBS_DROPDOWNLIST);
        Add(c, {"one", "two", "three", "four"});
        SendMessage(c, CB_SETCURSEL, 1, 0);
        SetFocus(c);
        RunUntilIdle();
        // Drops the notes from taking the focus, so that the next batch holds only what opening
        // the list causes.
        TakeNotes();
        r.open(c);
        RunUntilIdle();
        ASSERT_TRUE(Dropped(c));
        HWND list = OpenComboList();
        ASSERT_TRUE(list);
        EXPECT_EQ(GetCapture(), list) << "the open list holds the mouse";
        RECT lr{}, cr{};
        GetWindowRect(list, &lr);
        GetWindowRect(c, &cr);
        EXPECT_EQ(lr.top, cr.bottom);
        // Taking the notes here separates opening from closing, which is why the rows' lists leave
        // DROPDOWN out.
        EXPECT_EQ(TakeNotes(), Notes{"DROPDOWN"});
        r.close(c, list);
        RunUntilIdle();
        EXPECT_FALSE(Dropped(c));
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_NE(GetCapture(), list);
        EXPECT_EQ(TakeNotes(), r.want);
        EXPECT_EQ(Sel(c), r.sel);
        DestroyWindow(c);
        // Destroying a box that has the focus may still notify the parent; those notes must not
        // reach the next row.
        TakeNotes();
    }
}

TEST_F(ComboBoxTest, KeysAndTypeAheadInAClosedDropList)
{
    HWND c = Combo(CBS_DROPDOWNLIST | CBS_SORT);
    // Sorted, these are Bearing, bolt, nut, washer and 钢板, at 0 to 4. Nothing is selected at
    // first, so Down goes to item 0.
    Add(c, {"钢板", "bolt", "Bearing", "nut", "washer"});
    SetFocus(c);
    TakeNotes();
    Press(VK_DOWN);
    EXPECT_EQ(Sel(c), 0);
    Press(VK_END);
    EXPECT_EQ(Sel(c), 4);
    EXPECT_EQ(Text(c), "钢板");
    EXPECT_EQ(TakeNotes(), (Notes{"SELCHANGE", "SELCHANGE"}));
    m_host.Clock().Advance(2000);
    TypeText("bo");
    RunUntilIdle();
    EXPECT_EQ(Text(c), "bolt") << "typed letters select by prefix";
    // The pause ends the typed prefix. Without it "n" would join the earlier letters to "bon",
    // which no item starts with, and "nut" would not be found.
    m_host.Clock().Advance(2000);
    TypeText("n");
    RunUntilIdle();
    EXPECT_EQ(Text(c), "nut");
    Press(VK_HOME);
    EXPECT_EQ(Sel(c), 0);
    EXPECT_FALSE(Dropped(c)) << "keys move the selection without dropping";
}

TEST_F(ComboBoxTest, EditPartNotifiesAndFocusCountsOnce)
{
    HWND c = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    Add(c, {"alpha", "beta", "gamma"});
    HWND edit = GetDlgItem(c, IDC_COMBOEDIT);
    SetFocus(c);
    RunUntilIdle();
    EXPECT_EQ(GetFocus(), edit) << "the combo box hands the focus to its edit";
    // The focus goes to the combo box and on to its edit, but the parent hears of it once.
    EXPECT_EQ(TakeNotes(), Notes{"SETFOCUS"});
    TypeText("x");
    RunUntilIdle();
    EXPECT_EQ(TakeNotes(), (Notes{"EDITUPDATE", "EDITCHANGE"}));
    // The arrows leave the edit for the list and put the item's text in.
    Press(VK_DOWN);
    EXPECT_EQ(Text(edit), "alpha");
    EXPECT_EQ(TakeNotes(), Notes{"SELCHANGE"});
    // While dropped, typing highlights the first item the text starts.
    Press(VK_F4);
    // Selects "alpha" so that the typed "g" replaces it; otherwise the letter would be added to
    // the old text and not begin "gamma".
    SendMessage(edit, EM_SETSEL, 0, -1);
    TypeText("g");
    RunUntilIdle();
    Press(VK_RETURN);
    EXPECT_EQ(Sel(c), 2);
    EXPECT_EQ(Text(edit), "gamma");
    // This batch runs from F4 to Enter. The typing reports itself as edit changes, and the
    // selection change comes after them.
    EXPECT_EQ(TakeNotes(),
              (Notes{"DROPDOWN", "EDITUPDATE", "EDITCHANGE", "SELCHANGE", "SELENDOK", "CLOSEUP"}));
    // The dropdown button opens the list; a click on the edit does not.
    RECT rc{};
    GetClientRect(c, &rc);
    ClickAt(ClientToScreenPoint(c, POINT{10, 8}));
    EXPECT_FALSE(Dropped(c));
    // The button sits at the right end of the field, so 5 pixels in from the edge hits it, while x
    // = 10 above lands on the edit.
    ClickAt(ClientToScreenPoint(c, POINT{rc.right - 5, 8}));
    EXPECT_TRUE(Dropped(c));
    Press(VK_ESCAPE);
    // Clears what opening and Esc reported, so that KILLFOCUS has to stand alone below.
    TakeNotes();
    SetFocus(m_other);
    EXPECT_EQ(TakeNotes(), Notes{"KILLFOCUS"});
}

TEST_F(ComboBoxTest, OwnerDrawnVariableHeightsSortedByTheOwner)
{
    HWND c = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT);
    EXPECT_EQ(TakeNotes(), Notes{"MEASURE:-1 type 3"}) << "the selection field is measured";
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, -1, 0), 22);
    for (LPARAM data : {30, 10, 20})
        SendMessage(c, CB_ADDSTRING, 0, data);
    // Each item is measured under the index it is sorted to: 30 goes to 0 in the empty list, 10
    // goes before it at 0, and 20 goes between them at 1.
    EXPECT_EQ(TakeNotes(), (Notes{"MEASURE:0 type 3", "MEASURE:0 type 3", "MEASURE:1 type 3"}));
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 2, 0), 30);
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 2, 0), 30);
    // The box is owner drawn without CBS_HASSTRINGS, so the last argument is the item data itself
    // and not a pointer to text. Data 20 is at index 1.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, -1, 20), 1) << "without strings the data is found";

    SendMessage(c, CB_SETCURSEL, 1, 0);
    // Drops the draws made so far, so only the repaint of the field with its new selection is
    // compared.
    m_drawn.clear();
    UpdateWindow(m_parent);
    EXPECT_EQ(m_drawn, std::vector<std::string>{"1E"}) << "the field in the combo box's name";
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    m_drawn.clear();
    UpdateWindow(OpenComboList());
    EXPECT_EQ(m_drawn, (std::vector<std::string>{"0", "1", "2"}));
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    TakeNotes();
    // Emptying the box must report each item's data once, so that an owner can release what the
    // data stands for. They come in list order, not in the order they were added.
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(TakeNotes(), (Notes{"DELETE:10", "DELETE:20", "DELETE:30"}));
}

TEST_F(ComboBoxTest, SimpleComboShowsItsListAlways)
{
    HWND c = Combo(CBS_SIMPLE, 120);
    Add(c, {"red", "green", "blue"});
    RECT wr{};
    GetWindowRect(c, &wr);
    EXPECT_EQ(wr.bottom - wr.top, 120) << "a simple combo box keeps its height";
    // The list of a simple combo box is a child with id 1000, so it is found without opening
    // anything.
    HWND list = GetDlgItem(c, 1000);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    TakeNotes();
    ClickAt(ItemPoint(list, 1));
    EXPECT_EQ(Text(c), "green");
    EXPECT_EQ(GetFocus(), GetDlgItem(c, IDC_COMBOEDIT)) << "the list leaves the focus to the edit";
    const POINT p = ItemPoint(list, 1);
    // The clock moves once to set the pair apart from the earlier click, but not between the two,
    // so they make a double click. The first of them lands on the item already selected and adds
    // no SELCHANGE: SETFOCUS and SELCHANGE come from the earlier click, DBLCLK from the pair.
    m_host.Clock().Advance(1000);
    Click(p);
    Click(p);
    RunUntilIdle();
    EXPECT_EQ(TakeNotes(), (Notes{"SETFOCUS", "SELCHANGE", "DBLCLK"}));
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(Dropped(c)) << "nothing drops";
}

// A box given its field's height alone (as the forms make it) still drops
// its items, up to thirty; near the screen's bottom it opens upwards.
TEST_F(ComboBoxTest, TheDropListShowsItsItemsAndOpensUpwardsWithoutRoomBelow)
{
    // A height of 20 leaves no room for a list, so the list has to take its size from its items.
    HWND c = Combo(CBS_DROPDOWNLIST, 20);
    Add(c, {"one", "two", "three", "four", "five", "six"});
    const int nItem = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    SetFocus(c);
    Press(VK_F4);
    HWND list = OpenComboList();
    ASSERT_TRUE(list);
    RECT lr{}, cr{};
    GetWindowRect(list, &lr);
    GetWindowRect(c, &cr);
    EXPECT_EQ(lr.top, cr.bottom);
    EXPECT_GE(lr.bottom - lr.top, 6 * nItem) << "every item shows";
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    Press(VK_ESCAPE);

    // Moved to the screen's bottom: the list opens above the field.
    const int nScreen = GetSystemMetrics(SM_CYSCREEN);
    POINT pt{0, 0};
    ClientToScreen(m_parent, &pt);
    // The position is relative to the parent's client area, so its screen origin is taken off. The
    // field's top ends up 30 pixels above the screen's bottom, too little for six rows below it.
    SetWindowPos(c, nullptr, 10, nScreen - pt.y - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RunUntilIdle();
    Press(VK_F4);
    list = OpenComboList();
    ASSERT_TRUE(list);
    GetWindowRect(list, &lr);
    GetWindowRect(c, &cr);
    EXPECT_EQ(lr.bottom, cr.top);
    EXPECT_GE(lr.bottom - lr.top, 6 * nItem);
    // The picture is for looking at; the test checks only that it could be saved.
    const std::string path = ::testing::TempDir() + "combo-drop-upwards.png";
    EXPECT_TRUE(SaveWindowImage(list, path.c_str()));
    std::printf("dropped list picture: %s\n", path.c_str());
    Press(VK_ESCAPE);
}

TEST_F(ComboBoxTest, TheOpenListScrollsByItsBarAndTheWheelWithoutClosing)
{
    HWND c = Combo(CBS_DROPDOWNLIST, 100);
    // Forty items are more than the thirty a list shows at most, so a scroll bar is certain.
    // Counting from 100 keeps the texts equally long, "item 100" to "item 139".
    for (int i = 0; i < 40; ++i)
        Add(c, {("item " + std::to_string(100 + i)).c_str()});
    SetFocus(c);
    Press(VK_F4);
    HWND list = OpenComboList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "more items than fit";
    TakeNotes();
    // A press on the bar's lower arrow scrolls the list; it stays open and
    // holds the mouse again.
    RECT wr{};
    GetWindowRect(list, &wr);
    // 4 pixels in from the lower right corner falls on the bar's lower arrow. A scroll bar takes
    // the mouse while pressed, so the list must get the capture back afterwards or it would miss
    // the next click outside.
    ClickAt(POINT{wr.right - 4, wr.bottom - 4});
    EXPECT_TRUE(Dropped(c));
    EXPECT_EQ(GetCapture(), list);
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(top, 0);
    // So does the wheel.
    Wheel(ItemPoint(list, static_cast<int>(top)), -120);
    RunUntilIdle();
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), top);
    EXPECT_TRUE(Dropped(c));
    EXPECT_TRUE(TakeNotes().empty());
    // Clicks the topmost visible item. The list has scrolled, so its index is above 0, and a
    // selection of 0 would mean the scroll offset was ignored.
    ClickAt(ItemPoint(list, static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0))));
    EXPECT_FALSE(Dropped(c));
    EXPECT_GT(Sel(c), 0);

    // A window that goes while its list is open takes the list along.
    Press(VK_F4);
    ASSERT_TRUE(OpenComboList());
    // The list is open and holds the mouse when its owner's parent goes. The list window must go
    // too, and the capture must not stay with a dead window.
    DestroyWindow(m_parent);
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
}
