// Creating and destroying windows, the tree, z-order and hit-finding.
#include "WinTestSupport.h"

using Log = std::vector<std::string>;

// Exercises windows through the Win32 calls a program makes: creation and destruction order, the
// window tree and z-order, hit-finding, reparenting, class and window values, text and styles.
// Each test builds its windows with Make and compares handles, flags or a message log with what it
// expects. Watch names the messages to record and TakeLog hands the record over as
// "window:MESSAGE" entries, so where Watch stands decides which windows' creation shows up. On
// gives the window of a name a handler, which answers a message with a value and leaves it alone
// with nullopt.
class WindowLife : public WinTest
{
};

TEST_F(WindowLife, CreationSendsItsMessagesInOrder)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    // Watching starts once top exists, so its own creation stays out of the log and its one entry
    // is the PARENTNOTIFY that child's creation causes.
    Watch({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
           WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_PARENTNOTIFY});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(TakeLog(), (Log{"child:NCCREATE", "child:NCCALCSIZE", "child:CREATE", "child:SIZE",
                              "child:MOVE", "top:PARENTNOTIFY", "child:SHOWWINDOW",
                              "child:WINDOWPOSCHANGING", "child:WINDOWPOSCHANGED"}));
    EXPECT_TRUE(IsWindowVisible(child) == FALSE); // its parent is still hidden
    // Only top changes here. IsWindowVisible also asks the ancestors, so child, which had
    // WS_VISIBLE from the start, becomes visible without a call of its own.
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowLife, RefusedCreationLeavesNoWindow)
{
    Watch({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    // Both handlers are set by name before their windows are made, because the messages they
    // refuse arrive while Make is still running.
    On("no-nc",
       [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       { return m == WM_NCCREATE ? std::optional<LRESULT>(FALSE) : std::nullopt; });
    On("no-create",
       [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       { return m == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt; });
    EXPECT_EQ(Make("no-nc", WS_POPUP, 0, 0, 10, 10), nullptr);
    // A refusal at WM_NCCREATE comes before WM_CREATE, so there is no WM_DESTROY to match it, but
    // WM_NCDESTROY is still the last message.
    EXPECT_EQ(TakeLog(), (Log{"no-nc:NCCREATE", "no-nc:NCDESTROY"}));
    EXPECT_EQ(Make("no-create", WS_POPUP, 0, 0, 10, 10), nullptr);
    // Here WM_CREATE did run, so WM_DESTROY is sent as well and a window procedure can release
    // there what it had set up.
    EXPECT_EQ(TakeLog(), (Log{"no-create:NCCREATE", "no-create:CREATE", "no-create:DESTROY",
                              "no-create:NCDESTROY"}));
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(Make("orphan", WS_CHILD, 0, 0, 1, 1, nullptr), nullptr); // a child needs a parent
}

TEST_F(WindowLife, ParentIsDestroyedAroundItsChildrenAndOwnedWindowsGoFirst)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND a1 = Make("a1", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    HWND owned = Make("owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, a); // owner: a's top-level
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    bool childrenAliveInDestroy = false;
    On("top",
       [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       {
           // IsWindow is asked inside top's own WM_DESTROY, because afterwards the children are
           // gone whatever the order was.
           if (m == WM_DESTROY) childrenAliveInDestroy = IsWindow(a) && IsWindow(a1) && IsWindow(b);
           return std::nullopt;
       });
    Watch({WM_DESTROY, WM_NCDESTROY});
    EXPECT_TRUE(DestroyWindow(top));
    // The owned popup is finished completely before top starts. Then WM_DESTROY goes from parent
    // to child (top, a, a1, b), while WM_NCDESTROY goes from child to parent (a1, a, b, top).
    EXPECT_EQ(TakeLog(),
              (Log{"owned:DESTROY", "owned:NCDESTROY", "top:DESTROY", "a:DESTROY", "a1:DESTROY",
                   "b:DESTROY", "a1:NCDESTROY", "a:NCDESTROY", "b:NCDESTROY", "top:NCDESTROY"}));
    EXPECT_TRUE(childrenAliveInDestroy);
    for (HWND h : {top, a, a1, b, owned})
        EXPECT_FALSE(IsWindow(h));
    // The handle is stale now: a second destroy reports failure and a message sent to it is
    // answered with 0.
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(SendMessage(top, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(WindowLife, DestroyingInsideOwnDestroyIsIgnored)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    // The start value is neither TRUE nor FALSE, so finding FALSE later also proves that the
    // handler ran.
    int nested = -1;
    On("w",
       [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       {
           if (m == WM_DESTROY) nested = DestroyWindow(h);
           return std::nullopt;
       });
    Watch({WM_NCDESTROY});
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(nested, FALSE);
    // A single entry shows that the nested call did not tear the window down a second time.
    EXPECT_EQ(TakeLog(), (Log{"w:NCDESTROY"}));
}

TEST_F(WindowLife, TreeWalksAndZOrder)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    HWND first = Make("first", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    HWND second = Make("second", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top);
    HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, second);
    // A new child goes below its siblings: the z-order from the top is the
    // order they were made in.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    // GW_HWNDNEXT steps down the z-order, GW_HWNDPREV steps up, and GW_HWNDLAST goes to the lowest
    // sibling.
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), second);
    EXPECT_EQ(GetParent(inner), second);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(first, inner));
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());

    // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored, so only the z-order changes.
    SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(top), second);
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(top), first);
    SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // just below second
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);

    // A new top-level window goes on top of the others.
    HWND later = Make("later", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // A null parent asks for the topmost child of the desktop, which is the highest top-level
    // window.
    EXPECT_EQ(GetTopWindow(nullptr), later);
}

TEST_F(WindowLife, WindowFromPointFollowsZOrderVisibilityAndState)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND upper = Make("upper", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top);
    HWND lower = Make("lower", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top); // made later: below
    // On the screen upper covers 150 to 250 and lower 100 to 200 in both directions, so 175 lies
    // in both.
    const POINT overlap{100 + 75, 100 + 75};
    EXPECT_EQ(WindowFromPoint(overlap), upper);
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), lower);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 300, 100 + 250}), top);
    // The point is outside top, and the answer is null, not the desktop window.
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), nullptr);

    SetWindowPos(upper, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(overlap), lower);
    ShowWindow(lower, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(overlap), upper);
    EnableWindow(upper, FALSE); // over a disabled child the parent is found
    EXPECT_EQ(WindowFromPoint(overlap), top);
    // Enabled again, so that the next answer comes from HTTRANSPARENT alone and not from the
    // disabled state.
    EnableWindow(upper, TRUE);

    On("upper",
       [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       { return m == WM_NCHITTEST ? std::optional<LRESULT>(HTTRANSPARENT) : std::nullopt; });
    EXPECT_EQ(WindowFromPoint(overlap), top); // a transparent window lets the point through

    // The point is in top's client coordinates, so 75 here is the same place as 175 on the screen.
    // The hidden lower wins because upper was sent to the bottom earlier.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{75, 75}), lower); // hidden ones count here
    // Only lower covers this point; with hidden children skipped, the parent itself is the answer.
    // A point outside the parent gives null.
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{10, 10}, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-1, 0}), nullptr);
}

TEST_F(WindowLife, TopMostWindowsStayAboveOthers)
{
    HWND pinned = Make("pinned", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, WS_EX_TOPMOST);
    HWND later = Make("later", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_EQ(GetTopWindow(nullptr), pinned);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), pinned);
    // Raising a window moves it only within its own group, so it stays below the topmost one.
    BringWindowToTop(later);
    EXPECT_EQ(GetTopWindow(nullptr), pinned);
    SetWindowPos(pinned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HWND_NOTOPMOST leaves pinned above the other ordinary windows, so later has to be raised
    // once more to come first.
    BringWindowToTop(later);
    EXPECT_EQ(GetTopWindow(nullptr), later);
}

TEST_F(WindowLife, ReparentedWindowKeepsItsRelativePlace)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    HWND left = Make("left", WS_CHILD | WS_VISIBLE, 0, 0, 200, 300, frame);
    HWND right = Make("right", WS_CHILD | WS_VISIBLE, 200, 0, 200, 300, frame);
    HWND view = Make("view", WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, left);
    EXPECT_EQ(SetParent(view, right), left);
    EXPECT_EQ(GetParent(view), right);
    EXPECT_TRUE(IsWindowVisible(view));
    RECT rc;
    GetWindowRect(view, &rc);
    // The offset (10, 20) is now counted from right, which starts at (300, 100): the 50 by 50 view
    // covers 310 to 360 across and 120 to 170 down.
    EXPECT_EQ(CRect(rc), CRect(100 + 200 + 10, 100 + 20, 100 + 200 + 60, 100 + 70));
    // view is already inside right, so putting right under view would close a loop in the tree.
    EXPECT_EQ(SetParent(right, view), nullptr); // no cycles
}

TEST_F(WindowLife, ClassesAndWindowValues)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // Room for two pointer-sized values: the second starts at sizeof(LONG_PTR), and 2 *
    // sizeof(LONG_PTR) is the first offset past the end.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(16);
    wc.hIcon = reinterpret_cast<HICON>(0x51);
    wc.lpszClassName = "ValuesClass";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0); // names are unique
    HWND top = Make("top", WS_POPUP, 0, 0, 10, 10);
    // The class is found whatever the case of its name. For a WS_CHILD window the menu argument
    // carries the control id, here 42.
    HWND w = CreateWindowEx(0, "valuesclass", "text", WS_CHILD, 0, 0, 10, 10, top,
                            reinterpret_cast<HMENU>(42), nullptr, nullptr);
    ASSERT_TRUE(w);
    EXPECT_FALSE(UnregisterClass("ValuesClass", nullptr)); // a window still uses it
    char name[6];
    // Six bytes hold five characters and the terminator, so the name is cut to "Value" and the
    // count leaves the terminator out.
    EXPECT_EQ(GetClassName(w, name, sizeof(name)), 5);
    EXPECT_STREQ(name, "Value");
    EXPECT_EQ(GetClassLongPtr(w, GCLP_HBRBACKGROUND), 16u);
    // Without a small icon of its own the class answers its large one.
    EXPECT_EQ(GetClassLongPtr(w, GCLP_HICONSM), 0x51u);
    SetClassLongPtr(w, GCLP_HICONSM, 0x52);
    EXPECT_EQ(GetClassLongPtr(w, GCLP_HICONSM), 0x52u);
    EXPECT_EQ(GetClassLongPtr(w, GCLP_HICON), 0x51u);
    EXPECT_EQ(GetDlgCtrlID(w), 42);
    EXPECT_EQ(GetDlgItem(top, 42), w);
    SetWindowLongPtr(w, sizeof(LONG_PTR), 1234);
    EXPECT_EQ(GetWindowLongPtr(w, sizeof(LONG_PTR)), 1234);
    EXPECT_EQ(GetWindowLongPtr(w, 2 * sizeof(LONG_PTR)), 0); // past the extra bytes
    SetWindowLongPtr(w, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 77);
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("ValuesClass", nullptr));
}

TEST_F(WindowLife, TextIsUtf8AndNeverCutInsideACharacter)
{
    HWND w = Make("起始", WS_POPUP, 0, 0, 10, 10);
    char buf[64];
    // Lengths are counted in bytes: each of the two characters takes three in UTF-8. With the
    // added A the next text has 3 + 3 + 1 = 7.
    EXPECT_EQ(GetWindowText(w, buf, sizeof(buf)), 6);
    EXPECT_STREQ(buf, "起始");
    SetWindowText(w, "物料A");
    EXPECT_EQ(GetWindowTextLength(w), 7);
    // The second character would need bytes 4 to 6, and byte 6 of the buffer belongs to the
    // terminator, so the copy stops after 3.
    EXPECT_EQ(GetWindowText(w, buf, 6), 3); // 5 bytes fit: one whole character
    EXPECT_STREQ(buf, "物");
}

TEST_F(WindowLife, StyleChangesAreAnnounced)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    Watch({WM_STYLECHANGING, WM_STYLECHANGED});
    const LONG old = SetWindowLong(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    // WS_POPUP is the top bit, which makes the LONG negative, so both sides are compared as DWORD.
    EXPECT_EQ(static_cast<DWORD>(old), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)),
              static_cast<DWORD>(WS_POPUP | WS_BORDER));
    // One message before the change and one after it; the count alone is tested, not their order.
    EXPECT_EQ(TakeLog().size(), 2u);
}
