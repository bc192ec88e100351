// Focus, activation, capture, mouse and keyboard input.
#include "WinTestSupport.h"

using Log = std::vector<std::string>;

class Input : public WinTest
{
};

// Moving the focus sends WM_KILLFOCUS to the loser, with the gaining window in wParam, and then
// WM_SETFOCUS to the gainer, with the loser in wParam. The two handlers record these handles so
// that both ends of the move can be checked.
TEST_F(Input, FocusMovesWithKillBeforeSet)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    // Done before Watch, so this first focus change stays out of the log.
    SetFocus(a);
    HWND killNew = nullptr, setOld = nullptr;
    On("a",
       [&](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
       {
           if (m == WM_KILLFOCUS) killNew = reinterpret_cast<HWND>(wParam);
           return std::nullopt;
       });
    On("b",
       [&](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
       {
           if (m == WM_SETFOCUS) setOld = reinterpret_cast<HWND>(wParam);
           return std::nullopt;
       });
    Watch({WM_SETFOCUS, WM_KILLFOCUS});
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(TakeLog(), (Log{"a:KILLFOCUS", "b:SETFOCUS"}));
    EXPECT_EQ(killNew, b);
    EXPECT_EQ(setOld, a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(SetFocus(b), b);
    EXPECT_TRUE(TakeLog().empty()); // no change, no messages

    ShowWindow(b, SW_HIDE); // a hidden focus window hands the focus to its parent
    EXPECT_EQ(GetFocus(), top);
    SetFocus(a);
    EnableWindow(a, FALSE); // so does a disabled one, to nobody
    EXPECT_EQ(GetFocus(), nullptr);
    EnableWindow(a, TRUE);
    SetFocus(a);
    // Destroying the focus window behaves like hiding it: the focus goes to the parent.
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), top);
}

// A disabled window, or one inside a disabled window, is refused the focus,
// so the keys typed go on to the window that has it.
TEST_F(Input, ADisabledWindowTakesNoFocusAndNoKeys)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND on = Make("on", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top);
    HWND off = Make("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 30, 100, 20, top);
    HWND box = Make("box", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 60, 200, 100, top);
    HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, box);
    SetFocus(on);
    Watch({WM_SETFOCUS, WM_CHAR});
    // "off" is disabled itself, while "inner" is enabled but sits in the disabled "box". Both must
    // be refused.
    for (HWND h : {off, inner})
    {
        // Null reports the refusal, and the focus stays where it was.
        EXPECT_EQ(SetFocus(h), nullptr);
        EXPECT_EQ(GetFocus(), on);
    }
    TypeText("k");
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"on:CHAR"}));
    // Enabling the parent is enough, since "inner" was never disabled itself.
    EnableWindow(box, TRUE);
    EXPECT_EQ(SetFocus(inner), on);
    EXPECT_EQ(GetFocus(), inner);
}

TEST_F(Input, FocusingAWindowOfAnInactiveTopLevelActivatesItFirst)
{
    HWND one = Make("one", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND two = Make("two", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND field = Make("field", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, one);
    EXPECT_EQ(GetActiveWindow(), two); // the last one shown
    EXPECT_EQ(GetFocus(), two);
    Watch({WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    SetFocus(field);
    // Activation first gives the focus to "one" itself, and only then does it move on to the
    // child. That is why "one" gains and loses the focus within a single SetFocus call.
    EXPECT_EQ(TakeLog(), (Log{"two:NCACTIVATE", "two:ACTIVATE", "one:NCACTIVATE", "one:ACTIVATE",
                              "two:KILLFOCUS", "one:SETFOCUS", "one:KILLFOCUS", "field:SETFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), one);
    EXPECT_EQ(GetTopWindow(nullptr), one); // activation raises the window

    DestroyWindow(one); // the other window takes over
    EXPECT_EQ(GetActiveWindow(), two);
    EXPECT_EQ(GetFocus(), two);
}

TEST_F(Input, CaptureChangesAreAnnouncedToTheLoser)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    // Lists are used, not single values, so that an unexpected or repeated WM_CAPTURECHANGED would
    // show up.
    std::vector<LPARAM> aGot, bGot;
    On("a",
       [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT>
       {
           if (m == WM_CAPTURECHANGED) aGot.push_back(l);
           return std::nullopt;
       });
    On("b",
       [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT>
       {
           if (m == WM_CAPTURECHANGED) bGot.push_back(l);
           return std::nullopt;
       });
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_TRUE(aGot.empty());
    EXPECT_EQ(SetCapture(b), a);
    // The message carries the window that takes the capture in lParam. After ReleaseCapture nobody
    // takes it, so b gets 0 below.
    EXPECT_EQ(aGot, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(b)}));
    ReleaseCapture();
    EXPECT_EQ(bGot, (std::vector<LPARAM>{0}));
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(b);
    EnableWindow(b, FALSE); // WM_CANCELMODE lets go of the capture
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, ClickReachesTheWindowUnderThePointerWithItsPreludes)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    Make("btn", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top);
    POINT got{};
    On("btn",
       [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT>
       {
           if (m == WM_LBUTTONDOWN) got = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
           return std::nullopt;
       });
    // Handles what creating and showing the windows queued, so that the log starts with the click.
    RunUntilIdle();
    Watch(
        {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    Click(POINT{100 + 15, 100 + 12});
    RunUntilIdle();
    // The click arrives as three inputs: a move, a press and a release. Each one is hit-tested and
    // asks for a cursor first, and the press also asks about activation. WM_SETCURSOR and
    // WM_MOUSEACTIVATE appear for "top" too, because a child's default handling offers them to its
    // parent.
    EXPECT_EQ(TakeLog(), (Log{"btn:NCHITTEST", "btn:SETCURSOR", "top:SETCURSOR", "btn:MOUSEMOVE",
                              "btn:NCHITTEST", "btn:SETCURSOR", "top:SETCURSOR",
                              "btn:MOUSEACTIVATE", "top:MOUSEACTIVATE", "btn:LBUTTONDOWN",
                              "btn:NCHITTEST", "btn:SETCURSOR", "top:SETCURSOR", "btn:LBUTTONUP"}));
    // The popup has no frame, so the button's client origin is at screen (110, 110), and (115,
    // 112) becomes (5, 2).
    EXPECT_EQ(got.x, 5);
    EXPECT_EQ(got.y, 2);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleAndAShortPause)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    Make("dbl", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    // This window belongs to another class, "Plain", and two clicks on the same spot there stay
    // two ordinary presses.
    Make("plain", WS_CHILD | WS_VISIBLE, 150, 0, 100, 100, top, 0, "Plain");
    Watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    Click(POINT{10, 10});
    // One pixel away from the first click still counts as the same place.
    Click(POINT{11, 11});
    Click(POINT{160, 10});
    Click(POINT{160, 10});
    RunUntilIdle();
    m_host.AdvanceTime(100);
    // The previous click landed on "plain", so this one starts a new sequence on "dbl" although
    // little time has passed.
    Click(POINT{10, 10});
    // One millisecond beyond the limit, so the next click at the same spot is a single click
    // again.
    m_host.AdvanceTime(GetDoubleClickTime() + 1);
    Click(POINT{10, 10});
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"dbl:LBUTTONDOWN", "dbl:LBUTTONDBLCLK", "plain:LBUTTONDOWN",
                              "plain:LBUTTONDOWN", "dbl:LBUTTONDOWN", "dbl:LBUTTONDOWN"}));
}

// Once a window holds the capture, mouse input goes to it wherever the pointer is, in its client
// coordinates and without hit-testing to other windows.
TEST_F(Input, CapturedMouseInputGoesToTheCaptureWindowAsClientInput)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    HWND drag = Make("drag", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    std::vector<POINT> moves;
    On("drag",
       [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT>
       {
           if (m == WM_LBUTTONDOWN) SetCapture(h);
           // The first move comes before the press and so before the capture, which is why one
           // move is recorded and not two.
           if (m == WM_MOUSEMOVE && GetCapture() == h)
               moves.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
           if (m == WM_LBUTTONUP) ReleaseCapture();
           return std::nullopt;
       });
    // All queued at once: the later moves must already see the capture.
    MouseMove(POINT{120, 120});
    MouseDown(POINT{120, 120});
    // This point lies outside "top", which spans x 100 to 399 and y 100 to 299, so the capture
    // alone brings it to "drag".
    MouseMove(POINT{500, 90});
    MouseUp(POINT{500, 90});
    Watch({WM_LBUTTONUP});
    RunUntilIdle();
    ASSERT_EQ(moves.size(), 1u);
    // The client origin of "drag" is at 100 + 10 = 110 on both axes, which gives (390, -20). The
    // negative y shows that the coordinates must be unpacked as signed words.
    EXPECT_EQ(moves[0].x, 500 - 110);
    EXPECT_EQ(moves[0].y, 90 - 110);
    EXPECT_EQ(TakeLog(), (Log{"drag:LBUTTONUP"}));
    EXPECT_EQ(GetCapture(), nullptr);
    (void)drag;
}

TEST_F(Input, NonClientAndDisabledTargets)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND framed = Make("framed", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, top);
    HWND off = Make("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, top);
    WPARAM hit = 0;
    On("framed",
       [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT>
       {
           // For non-client messages wParam holds the hit-test code.
           if (m == WM_NCLBUTTONDOWN) hit = w;
           return std::nullopt;
       });
    Watch({WM_LBUTTONDOWN, WM_NCLBUTTONDOWN});
    // "framed" starts at x = 10 and its border is part of the window, so this pixel is outside its
    // client area.
    Click(POINT{10, 30});  // the border pixel of "framed"
    Click(POINT{110, 30}); // over the disabled child: its parent gets it
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"framed:NCLBUTTONDOWN", "top:LBUTTONDOWN"}));
    EXPECT_EQ(hit, static_cast<WPARAM>(HTBORDER));
    (void)framed;
    (void)off;
}

TEST_F(Input, MouseActivationCanEatTheClick)
{
    HWND back = Make("back", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Shown last, so it is the active window when the click on "back" arrives.
    Make("front", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    On("back",
       [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
           // Activates the window but discards the press, so the log holds two WM_ACTIVATE and no
           // WM_LBUTTONDOWN.
           return m == WM_MOUSEACTIVATE ? std::optional<LRESULT>(MA_ACTIVATEANDEAT) : std::nullopt;
       });
    Watch({WM_LBUTTONDOWN, WM_ACTIVATE});
    Click(POINT{50, 50});
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"front:ACTIVATE", "back:ACTIVATE"}));
    EXPECT_EQ(GetActiveWindow(), back);
}

// Default handling of the right button's release produces WM_CONTEXTMENU, and a window that does
// not deal with it passes it to its parent. "grid" has no handler, so "top" receives it.
TEST_F(Input, RightButtonUpAsksForTheContextMenuUpTheChain)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
    Make("grid", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    LPARAM where = 0;
    On("top",
       [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT>
       {
           if (m == WM_CONTEXTMENU) where = l;
           return std::nullopt;
       });
    Click(POINT{130, 140}, MouseButton::Right);
    RunUntilIdle();
    // The position is in screen coordinates, so it equals the clicked point. In the client
    // coordinates of "grid" it would be (20, 30).
    EXPECT_EQ(GET_X_LPARAM(where), 130);
    EXPECT_EQ(GET_Y_LPARAM(where), 140);
}

TEST_F(Input, TypedKeysBecomeCharactersForTheFocusWindow)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top);
    SetFocus(edit);
    // One WM_CHAR carries a whole code point here, so characters are collected as 32-bit units and
    // 物 counts as one.
    std::u32string chars;
    bool ctrlSeen = false;
    On("edit",
       [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT>
       {
           if (m == WM_CHAR) chars.push_back(static_cast<char32_t>(w));
           // The key state has to be read while the message is handled, because Ctrl is up again
           // by the time the queue is empty. A held key sets the top bit, which makes the value
           // negative.
           if (m == WM_KEYDOWN && w == 'C') ctrlSeen = GetKeyState(VK_CONTROL) < 0;
           return std::nullopt;
       });
    Watch({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    TypeText("a");
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"edit:KEYDOWN", "edit:CHAR", "edit:KEYUP"}));
    TypeText("B!.\t物");
    PressKey('C', ModCtrl);
    RunUntilIdle();
    // Ctrl with a letter gives that letter's position in the alphabet, so Ctrl+C types character
    // 3.
    EXPECT_EQ(chars, U"aB!.\t物\x03");
    EXPECT_TRUE(ctrlSeen);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0); // released again
}

TEST_F(Input, AltF4ClosesTheTopLevelWindow)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND field = Make("field", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top);
    SetFocus(field);
    Watch({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE});
    PressKey(VK_F4, ModAlt);
    RunUntilIdle();
    // The first WM_SYSKEYDOWN is Alt itself and the second is F4, both sent to the focus window.
    // Default handling turns the pair into a close command for the top-level window, and the
    // WM_CLOSE that follows destroys it.
    EXPECT_EQ(TakeLog(),
              (Log{"field:SYSKEYDOWN", "field:SYSKEYDOWN", "top:SYSCOMMAND", "top:CLOSE"}));
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(Input, WheelGoesToTheFocusAndUpToItsParent)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top);
    SetFocus(child);
    short delta = 0;
    On("top",
       [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT>
       {
           if (m == WM_MOUSEWHEEL) delta = GET_WHEEL_DELTA_WPARAM(w);
           return std::nullopt;
       });
    // The pointer is over "top" and outside the child, yet wheel input follows the focus. The
    // child has no handler, so default handling passes the message up to "top".
    Wheel(POINT{250, 150}, -WHEEL_DELTA);
    RunUntilIdle();
    // The distance is a signed word in the upper half of wParam, so turning the wheel backwards
    // must arrive as a negative number.
    EXPECT_EQ(delta, -WHEEL_DELTA);
}
