// The list box: sorted texts and finds, the three selection modes driven
// by mouse and keys, owner drawing with variable heights, the
// notifications each style sends, type-ahead, and its colours.
#include "WinTestSupport.h"

#include "platform/win/ctrl/ListBox.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/ScrollBar.h"

#include <string>
#include <vector>

namespace
{

// Codes outside the list come back as "?", so an unexpected notification still turns up in the
// recorded notes and fails a comparison.
const char* ListBoxCodeName(int code)
{
    switch (code)
    {
    case LBN_SELCHANGE:
        return "SELCHANGE";
    case LBN_DBLCLK:
        return "DBLCLK";
    case LBN_SELCANCEL:
        return "SELCANCEL";
    case LBN_SETFOCUS:
        return "SETFOCUS";
    case LBN_KILLFOCUS:
        return "KILLFOCUS";
    default:
        return "?";
    }
}

// The parent window's handler stands in for the owner: it answers the measure, compare, delete,
// draw and colour messages and records what it was told. Tests drive a list through messages or
// injected input, then compare the records taken since the last check.
class ListBoxTest : public WinTest
{
protected:
    ListBoxTest()
    {
        InstallWindowDrawing();
        AfxRegisterListBoxClass();
        m_parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
        On("parent",
           [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
           {
               switch (msg)
               {
               case WM_COMMAND:
                   // HIWORD gives an unsigned value. The cast to short restores the sign, since
                   // some list box codes are negative.
                   m_notes.push_back(ListBoxCodeName(static_cast<short>(HIWORD(wParam))));
                   return 0;
               case WM_MEASUREITEM:
               {
                   auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                   // An item's data doubles as its height, so data 30 gives a row 30 high. Zero
                   // data falls back to 20, which is what a fixed owner-drawn list gets when it
                   // measures before it has items.
                   mis->itemHeight = mis->itemData ? static_cast<UINT>(mis->itemData) : 20;
                   m_notes.push_back("MEASURE:" + std::to_string(static_cast<int>(mis->itemID)));
                   return TRUE;
               }
               case WM_COMPAREITEM:
               {
                   auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
                   // The result is -1, 1 or 0: data 10 against 30 gives -1, 30 against 10 gives 1,
                   // and equal values make the last comparison false, which is 0.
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
                   // An entry reads index, "@", top, then "S" if selected: item 1 drawn selected
                   // at y 10 becomes "1@10S".
                   m_drawn.push_back(std::to_string(dis->itemID) + "@" +
                                     std::to_string(dis->rcItem.top) +
                                     ((dis->itemState & ODS_SELECTED) ? "S" : ""));
                   return TRUE;
               }
               case WM_CTLCOLORLISTBOX:
                   // Until a test sets m_brush the message is left unanswered, so the list keeps
                   // its default background.
                   if (m_brush) return reinterpret_cast<LRESULT>(m_brush);
                   return std::nullopt;
               default:
                   return std::nullopt;
               }
           });
    }
    // The windows go first, because the handler can still be called while they are destroyed: it
    // writes to m_notes and may hand out m_brush. The brush is deleted once no list can ask for
    // it.
    ~ListBoxTest() override
    {
        ShutdownWindows();
        if (m_brush) DeleteObject(m_brush);
    }

    // The 7 in the menu argument is the child's control ID. The height is a request: without
    // LBS_NOINTEGRALHEIGHT the list trims itself to whole items.
    HWND List(DWORD style, int height = 120)
    {
        HWND h = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150,
                                height, m_parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        EXPECT_TRUE(h);
        return h;
    }
    static void Add(HWND h, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    // LB_GETTEXT takes no buffer size, so a text must fit in 127 bytes plus its terminator. The
    // zeroed buffer makes a failed read come back as an empty string.
    static std::string TextAt(HWND h, int i)
    {
        char buf[128] = {};
        SendMessage(h, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    // Gives screen coordinates, as the injected mouse needs, at half the row's height: a row from
    // 20 to 40 is hit at y 30. The item must be scrolled into view, or the point falls outside the
    // list.
    static POINT ItemPoint(HWND h, int i)
    {
        RECT rc{};
        SendMessage(h, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        return ClientToScreenPoint(h, POINT{5, (rc.top + rc.bottom) / 2});
    }
    // Swapping empties m_notes, so the next check sees just what arrived after this call.
    std::vector<std::string> TakeNotes()
    {
        std::vector<std::string> n;
        n.swap(m_notes);
        return n;
    }

    HWND m_parent = nullptr;
    HBRUSH m_brush = nullptr;
    std::vector<std::string> m_notes;
    // Kept apart from m_notes so that repaints don't disturb the notification checks. A test that
    // compares it clears it first.
    std::vector<std::string> m_drawn;
};

using Notes = std::vector<std::string>;

} // namespace

// The steps build on one list, so the indexes expected later depend on the inserts and deletions
// before them.
TEST_F(ListBoxTest, SortedTextsAndFinds)
{
    HWND h = List(LBS_SORT | LBS_NOTIFY);
    Add(h, {"天津", "banana", "Apple", "北京", "apricot", "上海"});
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i)
        order.push_back(TextAt(h, i));
    // Latin texts are ordered without regard to case and come before the Chinese ones, which
    // follow their pinyin: Beijing, Shanghai, Tianjin. Plain code point order would put 上海 first.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Apple", "apricot", "banana", "北京", "上海", "天津"}));
    // Unsorted insertion at a place, and -1 for the end.
    EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz")), 1);
    // The list is now Apple, zz, apricot, banana, 北京, 上海, 天津, end, at 0 to 7. The finds below
    // count on these places.
    EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, -1, reinterpret_cast<LPARAM>("end")), 7);
    // An index past the end is refused and adds nothing, so the count stays at 8.
    EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);

    struct Case
    {
        UINT msg;
        // The search begins at the item after this one, so -1 starts at the top. From 0, "ap"
        // passes zz and finds apricot at 2; from 2 it runs off the end and wraps round to Apple at
        // 0.
        int start;
        const char* text;
        // LB_ERR when nothing matches: 北京市 is longer than the item 北京, so it is no prefix of it,
        // and the exact find wants the whole text, so "app" does not match Apple.
        int found;
    };
    // Finds search after the start index and wrap; prefixes ignore case.
    const Case cases[] = {{LB_FINDSTRING, -1, "AP", 0},
                          {LB_FINDSTRING, 0, "ap", 2},
                          {LB_FINDSTRING, 2, "ap", 0},
                          {LB_FINDSTRING, -1, "北", 4},
                          {LB_FINDSTRING, -1, "北京市", LB_ERR},
                          {LB_FINDSTRINGEXACT, -1, "APPLE", 0},
                          {LB_FINDSTRINGEXACT, -1, "app", LB_ERR},
                          {LB_FINDSTRING, 99, "end", 7},
                          {LB_FINDSTRING, -1, "", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(
            SendMessage(h, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
            c.found)
            << c.text << " after " << c.start;
    // LB_SELECTSTRING selects without notifying.
    EXPECT_EQ(SendMessage(h, LB_SELECTSTRING, -1, reinterpret_cast<LPARAM>("上")), 5);
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), 5);
    EXPECT_TRUE(TakeNotes().empty());
    // Deleting before the selection moves it; deleting it clears it.
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 0, 0), 7);
    // The selected text is the same as before, but its index drops from 5 to 4. LB_DELETESTRING
    // itself returned 7, the number of items left.
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), 4);
    SendMessage(h, LB_DELETESTRING, 4, 0);
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 40, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectionModesByMouseAndKeys)
{
    struct Step
    {
        // "shiftkey VK" is also accepted and presses the key with Shift held. For "space" the
        // argument is unused.
        const char* action; // "click N", "shift N", "ctrl N", "key VK", "space", "dbl N"
        int arg;
        std::vector<int> selected;
        // What the parent hears during this step, in order. For "dbl" that means the second click
        // alone.
        Notes notes;
    };
    struct Mode
    {
        const char* name;
        DWORD style;
        // The steps share one list, so selection, caret and anchor carry over from one to the
        // next.
        std::vector<Step> steps;
    };
    // In multiple mode a click toggles its item and Down moves the caret alone: after the click
    // that clears 1, Down goes to 2 and Space adds it, giving 2 and 3. In extended mode
    // Shift+click on 3 selects 1 to 3 from the anchor at 1, Ctrl+click takes 2 out, Down selects 3
    // alone and Shift+Down stretches that to 4.
    const Mode modes[] = {
        {"single",
         LBS_NOTIFY,
         {{"click", 1, {1}, {"SETFOCUS", "SELCHANGE"}},
          {"click", 1, {1}, {}},
          {"key", VK_DOWN, {2}, {"SELCHANGE"}},
          {"key", VK_END, {4}, {"SELCHANGE"}},
          {"key", VK_DOWN, {4}, {}},
          {"key", VK_HOME, {0}, {"SELCHANGE"}},
          {"dbl", 3, {3}, {"DBLCLK"}}}},
        {"multiple",
         LBS_NOTIFY | LBS_MULTIPLESEL,
         {{"click", 1, {1}, {"SETFOCUS", "SELCHANGE"}},
          {"click", 3, {1, 3}, {"SELCHANGE"}},
          {"click", 1, {3}, {"SELCHANGE"}},
          {"key", VK_DOWN, {3}, {}},
          {"space", 0, {2, 3}, {"SELCHANGE"}}}},
        {"extended",
         LBS_NOTIFY | LBS_EXTENDEDSEL,
         {{"click", 1, {1}, {"SETFOCUS", "SELCHANGE"}},
          {"shift", 3, {1, 2, 3}, {"SELCHANGE"}},
          {"ctrl", 2, {1, 3}, {"SELCHANGE"}},
          {"key", VK_DOWN, {3}, {"SELCHANGE"}},
          {"shiftkey", VK_DOWN, {3, 4}, {"SELCHANGE"}}}},
        {"single without LBS_NOTIFY", 0, {{"click", 2, {2}, {"SETFOCUS"}}, {"dbl", 2, {2}, {}}}},
    };
    for (const Mode& m : modes)
    {
        SCOPED_TRACE(m.name);
        HWND h = List(m.style);
        Add(h, {"a", "b", "c", "d", "e"});
        // Focus starts on the parent so that the first click has to move it, which gives the
        // SETFOCUS each table begins with. The notes gathered up to here are then dropped.
        SetFocus(m_parent);
        RunUntilIdle();
        TakeNotes();
        for (const Step& s : m.steps)
        {
            const std::string a = s.action;
            m_host.AdvanceTime(1000); // no double clicks across steps
            if (a == "click") Click(ItemPoint(h, s.arg));
            if (a == "dbl")
            {
                Click(ItemPoint(h, s.arg));
                RunUntilIdle();
                // Throws away what the first click reported. The clock does not move between the
                // two clicks, so the second counts as a double click.
                TakeNotes();
                Click(ItemPoint(h, s.arg));
            }
            if (a == "shift")
            {
                InjectKey(VK_SHIFT, KeyAction::Down);
                Click(ItemPoint(h, s.arg));
                // The modifier is released inside the step, or the following steps would run with
                // it still held.
                InjectKey(VK_SHIFT, KeyAction::Up);
            }
            if (a == "ctrl")
            {
                InjectKey(VK_CONTROL, KeyAction::Down);
                Click(ItemPoint(h, s.arg));
                InjectKey(VK_CONTROL, KeyAction::Up);
            }
            if (a == "key") PressKey(static_cast<UINT>(s.arg));
            if (a == "shiftkey") PressKey(static_cast<UINT>(s.arg), ModShift);
            if (a == "space") PressKey(VK_SPACE);
            // The injected input must be worked through before the selection and notes are read,
            // as TakeNotes does not do that itself.
            RunUntilIdle();
            std::vector<int> selected;
            // LB_GETSEL gives LB_ERR, which is negative, for a bad index, so the test is for more
            // than zero and not for nonzero.
            for (int i = 0; i < 5; ++i)
                if (SendMessage(h, LB_GETSEL, i, 0) > 0) selected.push_back(i);
            EXPECT_EQ(selected, s.selected) << a << " " << s.arg;
            EXPECT_EQ(TakeNotes(), s.notes) << a << " " << s.arg;
        }
        if (m.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        {
            int items[5] = {};
            const int n = static_cast<int>(
                SendMessage(h, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(items)));
            EXPECT_EQ(n, SendMessage(h, LB_GETSELCOUNT, 0, 0));
            // LB_SETCURSEL belongs to single selection lists and fails here. The selection is
            // changed with LB_SETSEL instead, where index -1 means all the items.
            EXPECT_EQ(SendMessage(h, LB_SETCURSEL, 0, 0), LB_ERR);
            SendMessage(h, LB_SETSEL, TRUE, -1);
            EXPECT_EQ(SendMessage(h, LB_GETSELCOUNT, 0, 0), 5);
        }
        SetFocus(m_parent);
        // Focus notes arrive even for the list without LBS_NOTIFY. The exact match also shows that
        // the LB_SETSEL above sent no notification.
        EXPECT_EQ(TakeNotes(), Notes{"KILLFOCUS"});
        // Every mode creates its list in the same place, so the old one has to go before the next
        // is clicked.
        DestroyWindow(h);
    }
}

TEST_F(ListBoxTest, OwnerDrawnVariableHeightsSortedByTheOwner)
{
    HWND h = List(LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOTIFY, 200);
    // The item data is the height the owner measures.
    for (int data : {30, 10, 20})
        SendMessage(h, LB_ADDSTRING, 0, data);
    // Items are measured at the index the sort gives them: 30 goes to 0, 10 goes in front of it at
    // 0, and 20 lands between them at 1.
    EXPECT_EQ(TakeNotes(), (Notes{"MEASURE:0", "MEASURE:0", "MEASURE:1"}));
    struct Row
    {
        int index;
        int data;
        int top;
        int height;
    };
    // A top is the sum of the heights above it: 0, then 10, then 10 + 20 = 30.
    const Row rows[] = {{0, 10, 0, 10}, {1, 20, 10, 20}, {2, 30, 30, 30}};
    for (const Row& r : rows)
    {
        EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, r.index, 0), r.data);
        RECT rc{};
        SendMessage(h, LB_GETITEMRECT, r.index, reinterpret_cast<LPARAM>(&rc));
        EXPECT_EQ(rc.top, r.top);
        EXPECT_EQ(SendMessage(h, LB_GETITEMHEIGHT, r.index, 0), r.height);
        // The low word is the item and the high word is 0 when the point lies on one. One pixel
        // below a row's top must already belong to that row.
        EXPECT_EQ(SendMessage(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, r.top + 1)),
                  MAKELONG(r.index, 0));
    }
    // The rows end at 30 + 30 = 60, so y 150 is below the last item and the high word becomes 1.
    EXPECT_EQ(HIWORD(SendMessage(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 150))), 1);
    // Without strings a find compares the item data.
    EXPECT_EQ(SendMessage(h, LB_FINDSTRING, -1, 20), 1);
    SendMessage(h, LB_SETCURSEL, 1, 0);
    // Earlier painting may have left entries. UpdateWindow paints before it returns, so the list
    // of drawn items is complete when it is compared.
    m_drawn.clear();
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(m_drawn, (std::vector<std::string>{"0@0", "1@10S", "2@30"}));
    // The owner frees item data: every deletion path tells it.
    SendMessage(h, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(TakeNotes(), Notes{"DELETE:10"});
    SendMessage(h, LB_RESETCONTENT, 0, 0);
    // A reset reports the remaining items one by one in index order.
    EXPECT_EQ(TakeNotes(), (Notes{"DELETE:20", "DELETE:30"}));
    SendMessage(h, LB_ADDSTRING, 0, 40);
    // Drops the MEASURE note of the new item, leaving the deletion sent by DestroyWindow as the
    // one note to compare.
    TakeNotes();
    DestroyWindow(h);
    EXPECT_EQ(TakeNotes(), Notes{"DELETE:40"});

    // Fixed owner-drawn lists measure once, at creation.
    HWND fixed = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    EXPECT_EQ(TakeNotes(), Notes{"MEASURE:0"});
    Add(fixed, {"x", "y"});
    EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 1, 0), 20);
    EXPECT_EQ(TextAt(fixed, 1), "y");
    // In a fixed-height list the height set through index 0 applies to all rows, so item 1 then
    // starts at 24.
    EXPECT_EQ(SendMessage(fixed, LB_SETITEMHEIGHT, 0, MAKELPARAM(24, 0)), LB_OKAY);
    RECT rc{};
    SendMessage(fixed, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc.top, 24);
}

TEST_F(ListBoxTest, TypeAheadAndTopIndex)
{
    HWND h = List(LBS_NOTIFY | LBS_SORT);
    Add(h, {"alpha", "beta", "bravo", "charlie", "北京", "delta", "echo", "foxtrot", "golf",
            "hotel", "india", "juliet"});
    SetFocus(h);
    // The two letters arrive without a pause and form one prefix, "br", which passes beta and
    // selects bravo at 2.
    TypeText("br");
    RunUntilIdle();
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), 2);
    // A pause this long on the test clock makes the list forget the prefix, so the next letter
    // starts a new one.
    m_host.AdvanceTime(1500);
    TypeText("b");
    RunUntilIdle();
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), 1); // a new search from after the caret
    TypeText("北");
    RunUntilIdle();
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), 1); // "b北" matches nothing
    m_host.AdvanceTime(1500);
    TypeText("北");
    RunUntilIdle();
    EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), 11); // Chinese after the letters
    // The same letter typed again steps through the items it starts.
    m_host.AdvanceTime(1500);
    // The caret is on 11, so the first "b" wraps round to beta at 1, the second goes to bravo at 2
    // and the third back to beta. No time passes between them, yet they are not joined into "bbb",
    // which would match nothing.
    for (int expected : {1, 2, 1})
    {
        TypeText("b");
        RunUntilIdle();
        EXPECT_EQ(SendMessage(h, LB_GETCURSEL, 0, 0), expected);
    }
    // The caret stays visible; the top index follows.
    PressKey(VK_HOME);
    PressKey(VK_END);
    RunUntilIdle();
    const int top = static_cast<int>(SendMessage(h, LB_GETTOPINDEX, 0, 0));
    // Twelve items do not fit the height, so End has to scroll for the last one to show.
    EXPECT_GT(top, 0);
    RECT rc{}, client{};
    SendMessage(h, LB_GETITEMRECT, 11, reinterpret_cast<LPARAM>(&rc));
    GetClientRect(h, &client);
    EXPECT_LE(rc.bottom, client.bottom);
    // Without LBS_NOINTEGRALHEIGHT the height is whole items.
    const int itemHeight = static_cast<int>(SendMessage(h, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(client.bottom % itemHeight, 0);
    EXPECT_EQ(SendMessage(h, LB_SETTOPINDEX, 3, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 3);
    SendMessage(h, LB_SETHORIZONTALEXTENT, 400, 0);
    // The extent is stored and read back although this list has no WS_HSCROLL.
    EXPECT_EQ(SendMessage(h, LB_GETHORIZONTALEXTENT, 0, 0), 400);
}

TEST_F(ListBoxTest, ColoursFromTheOwnerAndTheAccentForSelection)
{
    // LBS_NOINTEGRALHEIGHT keeps the full height of 120, so the probe at y 100 stays inside the
    // list and below its two items.
    HWND h = List(LBS_NOINTEGRALHEIGHT);
    Add(h, {"one", "two"});
    SendMessage(h, LB_SETCURSEL, 1, 0);
    UpdateWindow(h);
    RECT sel{};
    SendMessage(h, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&sel));
    HDC hdc = GetDC(h);
    // x 140 is far to the right of the short text, so the pixel shows the row's fill and not a
    // letter.
    EXPECT_EQ(GetPixel(hdc, 140, sel.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(hdc, 140, 100), GetSysColor(COLOR_WINDOW));
    ReleaseDC(h, hdc);
    m_brush = CreateSolidBrush(RGB(200, 220, 10));
    // The list asks its parent for a brush when it paints, so the new one shows after a repaint.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    hdc = GetDC(h);
    EXPECT_EQ(GetPixel(hdc, 140, 100), RGB(200, 220, 10));
    ReleaseDC(h, hdc);
}

TEST_F(ListBoxTest, VerticalBarFollowsTheItemsAndScrollsThem)
{
    // The list sets and clears WS_VSCROLL itself as its bar comes and goes, so the live style
    // tells whether it is shown.
    const auto shown = [](HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_VSCROLL) != 0; };
    // Returns minimum, maximum, page and position; the checks on index 3 below read the position.
    const auto bar = [](HWND h)
    {
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(h, SB_VERT, &si);
        return std::vector<int>{si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos};
    };
    HWND h = List(WS_VSCROLL, 100);
    const int rows = static_cast<int>(SendMessage(h, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(h, &client);
    const int page = client.bottom / rows;
    // The steps below expect one page down to bring both hidden rows into view, which a page of
    // one row could not do.
    ASSERT_GE(page, 2);
    EXPECT_FALSE(shown(h)) << "nothing to scroll";
    for (int i = 0; i < page; ++i)
        Add(h, {"item"});
    EXPECT_FALSE(shown(h)) << "all items fit";
    Add(h, {"one more", "and another"});
    // With two items more than fit, the highest top index is count - page = 2.
    const int count = page + 2;
    EXPECT_TRUE(shown(h));
    // The range is counted in items and its maximum is inclusive, hence count - 1.
    EXPECT_EQ(bar(h), (std::vector<int>{0, count - 1, page, 0}));

    struct Step
    {
        WPARAM request;
        int top;
    };
    // Moves stop at both ends: the third line down stays at 2, and a page up from 1 stops at 0.
    const Step steps[] = {{SB_LINEDOWN, 1}, {SB_LINEDOWN, 2}, {SB_LINEDOWN, 2}, {SB_LINEUP, 1},
                          {SB_PAGEUP, 0},   {SB_PAGEDOWN, 2}, {SB_TOP, 0},      {SB_BOTTOM, 2}};
    for (const Step& s : steps)
    {
        SendMessage(h, WM_VSCROLL, s.request, 0);
        EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), s.top) << "request " << s.request;
        EXPECT_EQ(bar(h)[3], s.top);
    }
    SendMessage(h, LB_SETTOPINDEX, 1, 0);
    EXPECT_EQ(bar(h)[3], 1);
    SendMessage(h, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(shown(h));

    // LBS_DISABLENOSCROLL keeps the bar shown while there is nothing to
    // scroll.
    HWND kept = List(WS_VSCROLL | LBS_DISABLENOSCROLL, 100);
    Add(kept, {"a"});
    EXPECT_TRUE(shown(kept));
    ScrollBarLook look;
    ASSERT_TRUE(GetScrollBarLook(kept, SB_VERT, &look));
    EXPECT_TRUE(look.shown);
    EXPECT_FALSE(look.enabled);
    for (int i = 0; i < page + 1; ++i)
        Add(kept, {"b"});
    // One "a" and page + 1 times "b" make page + 2 items, so the maximum is page + 1.
    EXPECT_EQ(bar(kept), (std::vector<int>{0, page + 1, page, 0}));
}

TEST_F(ListBoxTest, HorizontalExtentGivesABarThatScrollsTheItems)
{
    const auto shown = [](HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_HSCROLL) != 0; };
    const auto bar = [](HWND h)
    {
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(h, SB_HORZ, &si);
        return std::vector<int>{si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos};
    };
    // The left edge of item 0 is 0 when unscrolled and goes negative as the list scrolls right.
    const auto left = [](HWND h)
    {
        RECT rc{};
        SendMessage(h, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
        return static_cast<int>(rc.left);
    };
    HWND h = List(WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 100);
    Add(h, {"a long line that runs past the right edge"});
    EXPECT_FALSE(shown(h)) << "no extent, no bar";
    SendMessage(h, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(SendMessage(h, LB_GETHORIZONTALEXTENT, 0, 0), 400);
    ASSERT_TRUE(shown(h));
    RECT client{};
    GetClientRect(h, &client);
    const int page = client.right;
    // This bar counts pixels: an extent of 400 gives 0 to 399, with the client width as the page.
    EXPECT_EQ(bar(h), (std::vector<int>{0, 399, page, 0}));

    SendMessage(h, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(bar(h)[3], page);
    EXPECT_EQ(left(h), -page) << "the items move with the bar";
    SendMessage(h, WM_HSCROLL, SB_BOTTOM, 0);
    // The last position leaves one page in view: a client 150 wide stops at 250.
    EXPECT_EQ(bar(h)[3], 400 - page) << "no further than the extent";
    SendMessage(h, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(left(h), 0);

    // A smaller extent brings the items back and hides the bar.
    SendMessage(h, WM_HSCROLL, SB_BOTTOM, 0);
    SendMessage(h, LB_SETHORIZONTALEXTENT, 50, 0);
    // An extent of 50 is narrower than the client, so the old position is no longer valid and
    // falls back to 0.
    EXPECT_EQ(left(h), 0);
    EXPECT_FALSE(shown(h));

    // LBS_DISABLENOSCROLL keeps it shown and disabled.
    HWND kept = List(WS_HSCROLL | LBS_DISABLENOSCROLL, 100);
    // 20 pixels fit the client easily, so there is nothing to scroll and the style alone keeps the
    // bar.
    SendMessage(kept, LB_SETHORIZONTALEXTENT, 20, 0);
    ScrollBarLook look;
    ASSERT_TRUE(GetScrollBarLook(kept, SB_HORZ, &look));
    EXPECT_TRUE(look.shown);
    EXPECT_FALSE(look.enabled);
}
