// What the standard controls tell their parent, as one table: the trigger,
// and the messages the parent gets, in order, with their ids and codes.
// The scroll codes of window bars (lParam 0) are in the window system's
// tests.
#include "ControlTest.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"

// Drives real controls on a parent window and compares what the parent logged with a table. In
// both tests a loop runs each row the same way: setup builds the controls, a first Take drops what
// that logged, act pulls the trigger, and a second Take must equal the row's want, so order and
// repeats count. The loop then resets the switches a row may have set, drops the focus, destroys
// the parent's children, moves the clock on and empties the log again. This cleanup is what lets
// the rows share one parent without affecting each other.
class Notifications : public ControlTest
{
};

TEST_F(Notifications, EachTriggerTellsTheParentInOrder)
{
    struct Row
    {
        // Goes to SCOPED_TRACE, so a failure names its row; the checks are EXPECTs and the
        // remaining rows still run.
        const char* what;
        std::function<HWND()> setup; // makes the controls; what it logs is dropped
        // Receives the window that setup returned. Rows with several controls ignore it or find
        // the others by id.
        std::function<void(HWND)> act;
        // An empty list is a check too: the parent must hear nothing.
        Log want;
    };
    // Fixes x at 10 and the size at 160 by 24, so a row with several controls must pass y values
    // at least 24 apart to keep them from overlapping.
    auto make = [this](LPCSTR cls, LPCSTR text, DWORD style, int id, int y = 10)
    { return Make(cls, text, style, 10, y, 160, 24, id); };
    auto click = [this](HWND h) { ClickAt(h, 3, 8); };
    // No clock advance comes between the two clicks, so the second counts as a double click. The
    // queue runs once both are in.
    auto doubleClick = [](HWND h)
    {
        const POINT p = ClientToScreenPoint(h, POINT{3, 8});
        Click(p);
        Click(p);
        RunUntilIdle();
    };
    // Set by the focus-out row's handler and checked after the loop. Starting at false, it also
    // fails the test if EN_KILLFOCUS never arrives.
    bool focusMoved = false;

    const Row rows[] = {
        {"typing: EN_UPDATE then EN_CHANGE, per character",
         [&]
         {
             HWND e = make(WC_EDIT, "", ES_AUTOHSCROLL, 101);
             // Focusing in setup puts EN_SETFOCUS into the part of the log that is dropped;
             // focusing in act would add it to the result.
             SetFocus(e);
             return e;
         },
         [&](HWND) { Type("ab"); },
         {"Edit 101 EN_UPDATE", "Edit 101 EN_CHANGE", "Edit 101 EN_UPDATE", "Edit 101 EN_CHANGE"}},
        {"WM_SETTEXT and EM_REPLACESEL change the text too",
         [&] { return make(WC_EDIT, "", ES_AUTOHSCROLL, 102); },
         [](HWND e)
         {
             SetWindowText(e, "x");
             SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("y"));
         },
         {"Edit 102 EN_UPDATE", "Edit 102 EN_CHANGE", "Edit 102 EN_UPDATE", "Edit 102 EN_CHANGE"}},
        {"selecting, limiting and the modified flag say nothing",
         [&] { return make(WC_EDIT, "abc", ES_AUTOHSCROLL, 103); },
         [](HWND e)
         {
             SendMessage(e, EM_SETSEL, 0, -1);
             // The limit of 2 is below the three characters of "abc", but a limit holds for later
             // input and leaves existing text alone, so no EN_CHANGE is due.
             SendMessage(e, EM_LIMITTEXT, 2, 0);
             SendMessage(e, EM_SETMODIFY, TRUE, 0);
         },
         {}},
        {"typing at the limit: EN_MAXTEXT alone",
         [&] { return make(WC_EDIT, "ab", ES_AUTOHSCROLL, 104); },
         [](HWND e)
         {
             SendMessage(e, EM_LIMITTEXT, 2, 0);
             // An empty selection at the end matters: with text selected, the character would
             // replace it and fit within the limit.
             SendMessage(e, EM_SETSEL, 2, 2);
             // Sent straight to the edit, so it needs no focus and no EN_SETFOCUS gets into the
             // log.
             SendMessage(e, WM_CHAR, 'c', 1);
         },
         {"Edit 104 EN_MAXTEXT"}},
        {"focus in: EN_SETFOCUS",
         [&] { return make(WC_EDIT, "", ES_AUTOHSCROLL, 105); },
         [](HWND e) { SetFocus(e); },
         {"Edit 105 EN_SETFOCUS"}},
        {"focus out: EN_KILLFOCUS once the focus has moved",
         [&]
         {
             HWND e = make(WC_EDIT, "", ES_AUTOHSCROLL, 106);
             // Made without BS_NOTIFY, so the button's gaining the focus adds no code of its own.
             make(WC_BUTTON, "b", BS_PUSHBUTTON, 107, 40);
             SetFocus(e);
             return e;
         },
         [&](HWND)
         {
             HWND b = GetDlgItem(m_parent, 107);
             // b is copied because the handler stays installed after act returns, until the loop
             // clears it. GetFocus must already give the button while EN_KILLFOCUS is being
             // handled.
             m_onCommand = [&, b](UINT code, HWND)
             {
                 if (code == EN_KILLFOCUS) focusMoved = GetFocus() == b;
             };
             SetFocus(b);
         },
         {"Edit 106 EN_KILLFOCUS"}},
        {"a click: BN_CLICKED",
         [&] { return make(WC_BUTTON, "b", BS_PUSHBUTTON, 201); },
         click,
         {"Button 201 BN_CLICKED"}},
        {"BS_NOTIFY adds focus and double clicks",
         [&] { return make(WC_BUTTON, "b", BS_PUSHBUTTON | BS_NOTIFY, 202); },
         [&](HWND b)
         {
             // The first click brings the focus and BN_CLICKED. The second gives BN_DOUBLECLICKED
             // and then BN_CLICKED again, so a double click still counts as two clicks.
             doubleClick(b);
             SetFocus(nullptr);
         },
         {"Button 202 BN_SETFOCUS", "Button 202 BN_CLICKED", "Button 202 BN_DOUBLECLICKED",
          "Button 202 BN_CLICKED", "Button 202 BN_KILLFOCUS"}},
        {"without BS_NOTIFY a double click is two clicks",
         [&] { return make(WC_BUTTON, "b", BS_PUSHBUTTON, 203); },
         doubleClick,
         {"Button 203 BN_CLICKED", "Button 203 BN_CLICKED"}},
        {"the space bar clicks a check box",
         [&]
         {
             HWND c = make(WC_BUTTON, "c", BS_AUTOCHECKBOX, 204);
             SetFocus(c);
             return c;
         },
         [&](HWND) { Press(VK_SPACE); },
         {"Button 204 BN_CLICKED"}},
        {"a static with SS_NOTIFY: STN_CLICKED, and STN_DBLCLK",
         [&] { return make(WC_STATIC, "s", SS_NOTIFY, 301); },
         [&](HWND s)
         {
             click(s);
             // Separates the single click from the pair. Without it the first click of the pair
             // could count as a double click, and the log would not read clicked, clicked,
             // double-clicked.
             m_host.Clock().Advance(1000);
             doubleClick(s);
         },
         {"Static 301 STN_CLICKED", "Static 301 STN_CLICKED", "Static 301 STN_DBLCLK"}},
        {"a static without SS_NOTIFY lets clicks through",
         [&] { return make(WC_STATIC, "s", SS_LEFT, 302); },
         click,
         {}},
        {"a static's enabling, with SS_NOTIFY",
         [&] { return make(WC_STATIC, "s", SS_NOTIFY, 303); },
         [](HWND s)
         {
             EnableWindow(s, FALSE);
             EnableWindow(s, TRUE);
         },
         {"Static 303 STN_DISABLE", "Static 303 STN_ENABLE"}},
        {"a scroll-bar control's arrow: the code, then SB_ENDSCROLL, with the control",
         [&]
         {
             HWND sb = make(WC_SCROLLBAR, "", SBS_HORZ, 401);
             // A scroll-bar control starts with an empty range, which leaves nothing to scroll.
             // The click at x 3 then falls on the left arrow: code 0 is SB_LINELEFT and 8 is
             // SB_ENDSCROLL.
             SetScrollRange(sb, SB_CTL, 0, 10, TRUE);
             return sb;
         },
         click,
         {"HSCROLL 0 ctl", "HSCROLL 8 ctl"}},
        {"a focused vertical scroll bar's keys",
         [&]
         {
             // Calls Make directly because the local helper's 160 by 24 doesn't suit a vertical
             // bar.
             HWND sb = Make(WC_SCROLLBAR, "", SBS_VERT | WS_TABSTOP, 300, 10, 16, 100, 402);
             SetScrollRange(sb, SB_CTL, 0, 10, TRUE);
             SetFocus(sb);
             return sb;
         },
         [&](HWND)
         {
             // Down gives 1 (SB_LINEDOWN), Page Up 2 (SB_PAGEUP) and End 7 (SB_BOTTOM), each
             // followed by its own 8 (SB_ENDSCROLL).
             Press(VK_DOWN);
             Press(VK_PRIOR);
             Press(VK_END);
         },
         {"VSCROLL 1 ctl", "VSCROLL 8 ctl", "VSCROLL 2 ctl", "VSCROLL 8 ctl", "VSCROLL 7 ctl",
          "VSCROLL 8 ctl"}},
        {"WM_CTLCOLOR* by kind and state, in paint order (the last made lies lowest)",
         [&]
         {
             make(WC_EDIT, "", ES_AUTOHSCROLL, 501, 10);
             // A read-only edit asks for its colours as a static does, and so do the check box and
             // the group box below; the push button asks with CTLCOLORBTN.
             make(WC_EDIT, "", ES_READONLY, 502, 40);
             make(WC_STATIC, "s", SS_LEFT, 503, 70);
             make(WC_BUTTON, "c", BS_AUTOCHECKBOX, 504, 100);
             make(WC_BUTTON, "g", BS_GROUPBOX, 505, 130);
             make(WC_BUTTON, "p", BS_PUSHBUTTON, 506, 160);
             return make(WC_SCROLLBAR, "", SBS_HORZ, 507, 190);
         },
         [&](HWND)
         {
             // Switched on only after setup's messages were dropped; the loop switches it off, so
             // other rows don't log colours.
             m_logColors = true;
             RedrawWindow(m_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
         },
         {"CTLCOLORSCROLLBAR 507", "CTLCOLORBTN 506", "CTLCOLORSTATIC 505", "CTLCOLORSTATIC 504",
          "CTLCOLORSTATIC 503", "CTLCOLORSTATIC 502", "CTLCOLOREDIT 501"}},
        {"owner-drawn buttons and statics: WM_DRAWITEM with their type",
         [&]
         {
             // In the log, type 4 is ODT_BUTTON and 5 is ODT_STATIC. The static comes first
             // because it was made last and so is painted first.
             make(WC_BUTTON, "", BS_OWNERDRAW, 601, 10);
             return make(WC_STATIC, "", SS_OWNERDRAW, 602, 40);
         },
         [&](HWND) { RedrawWindow(m_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); },
         {"DRAWITEM 602 type 5 state 0", "DRAWITEM 601 type 4 state 0"}},
        {"WM_MOUSELEAVE goes to the control that tracks the pointer, not the parent",
         [&] { return make(WC_BUTTON, "b", BS_PUSHBUTTON, 701); },
         [](HWND b)
         {
             MouseMove(ClientToScreenPoint(b, POINT{3, 3}));
             RunUntilIdle();
             EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_HOT);
             // y 300 is far below the 24 pixel high button. As the parent must log nothing, the
             // cleared BST_HOT is the evidence that the leave message reached the button.
             MouseMove(ClientToScreenPoint(b, POINT{3, 300}));
             RunUntilIdle();
             EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_HOT);
         },
         {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        HWND h = row.setup();
        Take();
        row.act(h);
        EXPECT_EQ(Take(), row.want);
        m_logColors = false;
        // A handler left in place would compare a later EN_KILLFOCUS with a destroyed button and
        // overwrite focusMoved.
        m_onCommand = nullptr;
        SetFocus(nullptr);
        // Asks for the first child anew each time, since destroying a window takes it out of the
        // list.
        while (HWND child = GetWindow(m_parent, GW_CHILD))
            DestroyWindow(child);
        m_host.Clock().Advance(1000); // no double click across rows
        // Drops what the cleanup itself caused, such as the EN_KILLFOCUS of an edit that still had
        // the focus.
        Take();
    }
    EXPECT_TRUE(focusMoved);
}

TEST_F(Notifications, ListAndComboBoxesTellTheParentInOrder)
{
    struct Row
    {
        const char* what;
        std::function<HWND()> setup;
        std::function<void(HWND)> act;
        Log want;
    };
    // The three strings go in unsorted, so index 0 is alpha, 1 beta and 2 gamma. For a combo box,
    // cy covers the dropped list as well as the field.
    auto make = [this](LPCSTR cls, DWORD style, int id, int y = 10, int cy = 100)
    {
        HWND h = Make(cls, "", style, 10, y, 160, cy, id);
        // The std::string makes this a comparison of text; two plain char pointers would compare
        // addresses.
        const UINT add = std::string(cls) == WC_COMBOBOX ? CB_ADDSTRING : LB_ADDSTRING;
        for (const char* t : {"alpha", "beta", "gamma"})
            SendMessage(h, add, 0, reinterpret_cast<LPARAM>(t));
        return h;
    };
    // Gives the screen point 5 pixels into item i at mid-height: an item from 16 to 32 is hit at y
    // 24. It serves combo boxes too, given their list window instead of the combo.
    auto itemPoint = [](HWND list, int i)
    {
        RECT rc{};
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rc));
        return ClientToScreenPoint(list, POINT{5, (rc.top + rc.bottom) / 2});
    };
    const Row rows[] = {
        {"list box, click: LBN_SETFOCUS then LBN_SELCHANGE",
         [&] { return make(WC_LISTBOX, LBS_NOTIFY, 801); },
         [&](HWND l)
         {
             Click(itemPoint(l, 1));
             RunUntilIdle();
         },
         {"ListBox 801 LBN_SETFOCUS", "ListBox 801 LBN_SELCHANGE"}},
        {"list box without LBS_NOTIFY: the focus codes only",
         [&] { return make(WC_LISTBOX, 0, 802); },
         [&](HWND l)
         {
             Click(itemPoint(l, 1));
             RunUntilIdle();
             // A second change of selection, by key this time, which must stay as silent as the
             // click.
             Press(VK_DOWN);
         },
         {"ListBox 802 LBN_SETFOCUS"}},
        {"list box, double click: LBN_SELCHANGE, LBN_DBLCLK",
         [&]
         {
             HWND l = make(WC_LISTBOX, LBS_NOTIFY, 803);
             SetFocus(l);
             return l;
         },
         [&](HWND l)
         {
             const POINT p = itemPoint(l, 2);
             Click(p);
             // The first click selects item 2 and gives LBN_SELCHANGE. The second hits the item
             // already selected, so only LBN_DBLCLK follows.
             Click(p);
             RunUntilIdle();
         },
         {"ListBox 803 LBN_SELCHANGE", "ListBox 803 LBN_DBLCLK"}},
        {"list box, messages and focus out: LBN_KILLFOCUS only",
         [&]
         {
             HWND l = make(WC_LISTBOX, LBS_NOTIFY, 804);
             SetFocus(l);
             return l;
         },
         [&](HWND l)
         {
             // Both messages work on the list from code, while LBN_SELCHANGE reports the user's
             // choices, so only the loss of focus is logged.
             SendMessage(l, LB_SETCURSEL, 2, 0);
             SendMessage(l, LB_DELETESTRING, 0, 0);
             SetFocus(nullptr);
         },
         {"ListBox 804 LBN_KILLFOCUS"}},
        {"drop list, mouse: CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP",
         [&] { return make(WC_COMBOBOX, CBS_DROPDOWNLIST, 901); },
         [&](HWND c)
         {
             Click(ClientToScreenPoint(c, POINT{10, 8}));
             RunUntilIdle();
             // Keeps the click on the item from pairing with the click that opened the list.
             m_host.Clock().Advance(1000);
             Click(itemPoint(OpenComboList(), 2));
             RunUntilIdle();
         },
         {"ComboBox 901 CBN_SETFOCUS", "ComboBox 901 CBN_DROPDOWN", "ComboBox 901 CBN_SELCHANGE",
          "ComboBox 901 CBN_SELENDOK", "ComboBox 901 CBN_CLOSEUP"}},
        {"drop list, Esc: CBN_SELENDCANCEL, CBN_CLOSEUP",
         [&]
         {
             HWND c = make(WC_COMBOBOX, CBS_DROPDOWNLIST, 902);
             SetFocus(c);
             return c;
         },
         [&](HWND)
         {
             // F4 opens the list and Esc closes it without accepting, hence CBN_SELENDCANCEL where
             // the mouse row has CBN_SELENDOK.
             Press(VK_F4);
             Press(VK_ESCAPE);
         },
         {"ComboBox 902 CBN_DROPDOWN", "ComboBox 902 CBN_SELENDCANCEL",
          "ComboBox 902 CBN_CLOSEUP"}},
        {"drop-down combo, typing and leaving: CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_KILLFOCUS",
         [&]
         {
             HWND c = make(WC_COMBOBOX, CBS_DROPDOWN | CBS_AUTOHSCROLL, 903);
             SetFocus(c);
             return c;
         },
         [&](HWND)
         {
             Type("q");
             SetFocus(nullptr);
         },
         {"ComboBox 903 CBN_EDITUPDATE", "ComboBox 903 CBN_EDITCHANGE",
          "ComboBox 903 CBN_KILLFOCUS"}},
        {"simple combo, double click on an item: CBN_SELCHANGE, CBN_DBLCLK",
         [&]
         {
             HWND c = make(WC_COMBOBOX, CBS_SIMPLE, 904);
             SetFocus(c);
             return c;
         },
         [&](HWND c)
         {
             // A simple combo's list is a child of the combo, reached here by id 1000, and needs
             // no opening first.
             const POINT p = itemPoint(GetDlgItem(c, 1000), 1);
             Click(p);
             Click(p);
             RunUntilIdle();
         },
         {"ComboBox 904 CBN_SELCHANGE", "ComboBox 904 CBN_DBLCLK"}},
        {"combo messages notify nobody",
         [&] { return make(WC_COMBOBOX, CBS_DROPDOWN, 905); },
         [&](HWND c)
         {
             SendMessage(c, CB_SETCURSEL, 1, 0);
             // Starting at -1 searches from the first item, and "g" matches gamma by its
             // beginning.
             SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>("g"));
             // Differs from a plain edit, where the same call gives EN_UPDATE and EN_CHANGE.
             SetWindowText(c, "free");
             SendMessage(c, CB_RESETCONTENT, 0, 0);
         },
         {}},
        {"WM_CTLCOLOREDIT for a combo box's field, WM_CTLCOLORLISTBOX from a list box and an "
         "open combo list, in paint order",
         [&]
         {
             make(WC_LISTBOX, 0, 806);
             return make(WC_COMBOBOX, CBS_DROPDOWNLIST, 906, 130, 100);
         },
         [&](HWND c)
         {
             SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
             // Paints the newly opened list now, so that its first painting is over before logging
             // starts.
             UpdateWindow(OpenComboList());
             Take();
             m_logColors = true;
             RedrawWindow(m_parent, nullptr, nullptr,
                          RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
             // The dropped list is not among the parent's children, so the redraw above misses it.
             // RDW_UPDATENOW makes both calls paint at once, which puts this list, logged with id
             // 0, last.
             RedrawWindow(OpenComboList(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         },
         {"CTLCOLOREDIT 906", "CTLCOLORLISTBOX 806", "CTLCOLORLISTBOX 0"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        HWND h = row.setup();
        Take();
        row.act(h);
        EXPECT_EQ(Take(), row.want);
        // No row here sets m_onCommand, so the colour switch is all there is to reset.
        m_logColors = false;
        SetFocus(nullptr);
        while (HWND child = GetWindow(m_parent, GW_CHILD))
            DestroyWindow(child);
        m_host.Clock().Advance(1000);
        Take();
    }
}
