// Standard cursors, the cursor the mouse shows over windows and their
// frames, and the wait cursor.
#include "WinTestSupport.h"

#include "platform/base/WaitCursor.h"

namespace
{

// Predefined cursors are shared objects, so loading one again gives the same handle. The other
// tests here rely on this when they compare a cursor with a fresh LoadCursor result.
TEST(Cursor, StandardCursorsHaveOneHandleEach)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), arrow);
    // The handle maps back to its resource number: IDC_ARROW is 32512 and IDC_SIZEWE is 32644. A
    // null handle maps to 0.
    EXPECT_EQ(GetStandardCursorId(arrow), 32512u);
    EXPECT_EQ(GetStandardCursorId(LoadCursor(nullptr, IDC_SIZEWE)), 32644u);
    EXPECT_EQ(GetStandardCursorId(nullptr), 0u);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(4101)), nullptr) << "no such resource";
}

TEST(Cursor, WaitCursorShowsWhileCounted)
{
    // The cross is neither the arrow nor the wait cursor, so the last check proves that the
    // earlier cursor came back and not just a default one.
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_CROSS));
    // The argument is added to a count: 1 starts the wait and -1 ends it, and the balancing call
    // restores the cursor shown before.
    AfxDoWaitCursor(1);
    EXPECT_EQ(GetShownCursor(), LoadCursor(nullptr, IDC_WAIT));
    AfxDoWaitCursor(-1);
    EXPECT_EQ(GetShownCursor(), LoadCursor(nullptr, IDC_CROSS));
    SetCursor(previous);
}

class CursorOverWindows : public WinTest
{
};

TEST_F(CursorOverWindows, ChildKeepsItsClassCursorAndFramesShowSizingArrows)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ArrowParent";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
    wc.lpszClassName = "BeamChild";
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    RegisterClass(&wc);
    HWND top = CreateWindowEx(0, "ArrowParent", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                              300, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "BeamChild", "edit", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top, nullptr,
                   nullptr, nullptr);
    RunUntilIdle();

    // The child covers client x 10 to 109 and y 10 to 29, so (20, 15) lies inside it.
    MouseMove(ClientToScreenPoint(top, POINT{20, 15}));
    RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_IBEAM));

    // Outside the child but still in the parent's client area, so the parent's class cursor
    // applies.
    MouseMove(ClientToScreenPoint(top, POINT{200, 100}));
    RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));

    RECT wr{};
    GetWindowRect(top, &wr);
    // Half way down the left edge hits the side border and not a corner, which gives the
    // horizontal arrow.
    MouseMove(POINT{wr.left + 1, (wr.top + wr.bottom) / 2});
    RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
    // The right and bottom edges are exclusive, so subtracting 1 gives the last pixel, in the
    // bottom right corner.
    MouseMove(POINT{wr.right - 1, wr.bottom - 1});
    RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENWSE));
}

// Keys whose characters the host sends itself type nothing more through
// TranslateMessage: the desktop's layout decides, not the US one.
TEST_F(CursorOverWindows, HostTypedKeysGetOnlyTheHostsCharacters)
{
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    SetFocus(w);
    RunUntilIdle();
    Watch({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    InjectKey(VK_SHIFT, KeyAction::Down);
    InjectKey('7', KeyAction::Down, KeyText::FromHost);
    InjectChar('/');
    InjectKey('7', KeyAction::Up);
    InjectKey(VK_SHIFT, KeyAction::Up);
    InjectKey('7', KeyAction::Down); // translated: the US layout's '7'
    RunUntilIdle();
    // The first CHAR is the injected '/', since the press marked FromHost adds none of its own.
    // The second comes from translating the last '7'.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"w:KEYDOWN", "w:KEYDOWN", "w:CHAR", "w:KEYUP",
                                                   "w:KEYUP", "w:KEYDOWN", "w:CHAR"}));
}

} // namespace
