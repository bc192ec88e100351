// Buttons as the user presses them: check boxes and their three states,
// radio groups, the space bar, pressing and sliding off, default buttons,
// owner drawing and hover.
#include "ControlTest.h"

class ButtonControl : public ControlTest
{
protected:
    // BM_GETCHECK answers 0 for unchecked, 1 for checked and 2 for indeterminate; the tests
    // compare these numbers directly and also add them up.
    static int Check(HWND b) { return static_cast<int>(SendMessage(b, BM_GETCHECK, 0, 0)); }
};

TEST_F(ButtonControl, CheckBoxesStepThroughTheirStates)
{
    struct Case
    {
        const char* what;
        DWORD type;
        int start;
        // Holds one expected state per click, so its length also fixes how many clicks are made
        // and how many log entries must follow. {1, 0, 1} means three clicks and three entries.
        std::vector<int> afterClicks;
    };
    const Case cases[] = {
        {"a plain box leaves its state to the parent", BS_CHECKBOX, 0, {0, 0}},
        {"an automatic box toggles", BS_AUTOCHECKBOX, 0, {1, 0, 1}},
        {"an automatic three-state box cycles", BS_AUTO3STATE, 0, {1, 2, 0}},
        {"a plain three-state box does not", BS_3STATE, 2, {2, 2}},
        // A two-state box told it is indeterminate keeps 2 until clicked.
        {"a two-state box holds 2 until clicked", BS_AUTOCHECKBOX, 2, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HWND b = Make(WC_BUTTON, "box", c.type, 10, 10, 120, 20, 7);
        SendMessage(b, BM_SETCHECK, static_cast<WPARAM>(c.start), 0);
        EXPECT_EQ(Check(b), c.start);
        // Empties the log after creation and BM_SETCHECK, so that the count below covers the
        // clicks alone.
        Take();
        for (int want : c.afterClicks)
        {
            ClickAt(b, 5, 10);
            EXPECT_EQ(Check(b), want);
        }
        const Log log = Take();
        EXPECT_EQ(log.size(), c.afterClicks.size()); // one BN_CLICKED per click
        // Every row puts its box at the same place with the same id, so the old one must go before
        // the next row clicks there.
        DestroyWindow(b);
    }
    HWND push = Make(WC_BUTTON, "push", BS_PUSHBUTTON, 10, 10, 80, 24, 8);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0); // push buttons have no check
    EXPECT_EQ(Check(push), 0);
}

TEST_F(ButtonControl, AutomaticRadioButtonsKeepOneCheckedPerGroup)
{
    // Each below the ones before it, as children are made: the groups run
    // in creation order, the z-order from the top.
    auto radio = [&](LPCSTR text, DWORD style, int x, int y, int id)
    { return Make(WC_BUTTON, text, BS_AUTORADIOBUTTON | style, x, y, 100, 20, id); };
    // WS_GROUP starts a group that runs until the next control with that style: a1, a2 and a3 form
    // one, and b1 closes it by starting the group of b1 and b2.
    HWND a1 = radio("a1", WS_GROUP, 10, 10, 11);
    HWND a2 = radio("a2", 0, 10, 30, 12);
    HWND a3 = radio("a3", 0, 10, 50, 13);
    HWND b1 = radio("b1", WS_GROUP, 150, 10, 21);
    HWND b2 = radio("b2", 0, 150, 30, 22);
    ClickAt(a2, 5, 10);
    ClickAt(b1, 5, 10);
    EXPECT_EQ(Check(a2), 1);
    EXPECT_EQ(Check(b1), 1);
    ClickAt(a3, 5, 10);
    // A sum of 1 shows that checking a3 cleared a2; the next line shows which button holds the
    // check.
    EXPECT_EQ(Check(a1) + Check(a2) + Check(a3), 1);
    EXPECT_EQ(Check(a3), 1);
    EXPECT_EQ(Check(b1), 1); // the other group is untouched
    ClickAt(b2, 5, 10);
    EXPECT_EQ(Check(b1), 0);
    EXPECT_EQ(Check(a3), 1);
    // BST_INDETERMINATE is 2, yet the button reads back 1, since a radio button has no third
    // state.
    SendMessage(a1, BM_SETCHECK, BST_INDETERMINATE, 0); // a radio button is on or off
    EXPECT_EQ(Check(a1), 1);
}

TEST_F(ButtonControl, SpacePressesAndReleaseClicks)
{
    HWND b = Make(WC_BUTTON, "ok", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    SetFocus(b);
    Take();
    InjectKey(VK_SPACE, KeyAction::Down);
    RunUntilIdle();
    // The mask picks out the two bits under test, as BM_GETSTATE reports check and hover state in
    // the same value.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & (BST_PUSHED | BST_FOCUS), BST_PUSHED | BST_FOCUS);
    EXPECT_TRUE(Take().empty()); // nothing until the release
    InjectKey(VK_SPACE, KeyAction::Up);
    RunUntilIdle();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(Take(), Log{"Button 1 BN_CLICKED"});
}

TEST_F(ButtonControl, SlidingOffBeforeTheReleaseIsNoClick)
{
    HWND b = Make(WC_BUTTON, "ok", BS_AUTOCHECKBOX, 10, 10, 80, 24, 1);
    const POINT in = ClientToScreenPoint(b, POINT{5, 5});
    // The button is 80 wide, so x = 200 lies well outside it while y stays level with the press.
    const POINT out = ClientToScreenPoint(b, POINT{200, 5});
    MouseMove(in);
    MouseDown(in);
    RunUntilIdle();
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The button is still held down here: leaving it must lift the pushed look before the release,
    // and the release outside must then neither toggle the box nor notify.
    MouseMove(out);
    RunUntilIdle();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    MouseUp(out);
    RunUntilIdle();
    EXPECT_EQ(Check(b), 0);
    EXPECT_TRUE(Take().empty());
    SendMessage(b, BM_CLICK, 0, 0); // a click from code does click
    EXPECT_EQ(Check(b), 1);
    EXPECT_EQ(Take(), Log{"Button 1 BN_CLICKED"});
}

TEST_F(ButtonControl, DefaultButtonsSayWhatTheyAre)
{
    HWND b = Make(WC_BUTTON, "ok", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // BM_SETSTYLE swaps the button type on a live window, so the dialog code asked for below must
    // follow the new style and not the one given at creation.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    HWND r = Make(WC_BUTTON, "r", BS_AUTORADIOBUTTON, 10, 40, 80, 24, 2);
    EXPECT_EQ(SendMessage(r, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    HWND g = Make(WC_BUTTON, "g", BS_GROUPBOX, 10, 70, 80, 24, 3);
    EXPECT_EQ(SendMessage(g, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ButtonControl, OwnerDrawnButtonsAskTheirParentToDraw)
{
    HWND b = Make(WC_BUTTON, "", BS_OWNERDRAW, 10, 10, 80, 24, 31);
    EXPECT_EQ(Take(), Log{"DRAWITEM 31 type 4 state 0"});
    const POINT in = ClientToScreenPoint(b, POINT{5, 5});
    MouseMove(in);
    MouseDown(in);
    RunUntilIdle();
    // The move and the press may each cause a redraw, so only the last entry is compared. The
    // assertion guards back(), which must not be called on an empty log.
    const Log pressed = Take();
    ASSERT_FALSE(pressed.empty());
    // The states combine to 1 + 16 + 64, so the entry ends in "state 81".
    const std::string want =
        "DRAWITEM 31 type 4 state " + std::to_string(ODS_SELECTED | ODS_FOCUS | ODS_HOTLIGHT);
    EXPECT_EQ(pressed.back(), want);
    MouseUp(in);
    RunUntilIdle();
    const Log released = Take();
    // The click must be the first entry, ahead of any redraw the release causes.
    EXPECT_EQ(released.front(), "Button 31 BN_CLICKED");
    EnableWindow(b, FALSE);
    // The pointer has not moved, so the hover bit stays while the focus bit is gone: 4 + 64 gives
    // "state 68".
    EXPECT_EQ(Take().back(),
              "DRAWITEM 31 type 4 state " + std::to_string(ODS_DISABLED | ODS_HOTLIGHT));
}

TEST_F(ButtonControl, HoverLastsUntilThePointerLeaves)
{
    HWND b = Make(WC_BUTTON, "ok", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    MouseMove(ClientToScreenPoint(b, POINT{5, 5}));
    RunUntilIdle();
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_HOT);
    // At x = 300 the pointer is past the 80 wide button, with no button press involved at any
    // point.
    MouseMove(ClientToScreenPoint(b, POINT{300, 5}));
    RunUntilIdle();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_HOT);
}
