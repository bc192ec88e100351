// The status bar: parts and their rectangles, a stretching part, text
// types and their frames, the minimum height, an owner-drawn part and a
// window placed over a part.
#include "BarTest.h"

#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/SystemMetrics.h"

#include <cstring>

// Makes a status bar in the fixture's parent for each test, drives it with SB_ messages and checks
// the replies, the part rectangles and single pixels. PartRect turns a part's index into its
// client rectangle, and the pixel checks take their sample points from it, so they follow the
// bar's real borders and font height. Messages that reach the parent are read back through
// Notes(). A bar that should take a new size must get WM_SIZE before its window is measured again.
class StatusBarTest : public BarTest
{
protected:
    RECT PartRect(HWND bar, int i)
    {
        // A failed SB_GETRECT is reported, but the test goes on with the rectangle as it stands,
        // zeros unless the bar wrote to it.
        RECT rc{};
        EXPECT_TRUE(
            SendMessage(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)));
        return rc;
    }
};

TEST_F(StatusBarTest, PartsStretchToTheGripAndTheBarSitsAtTheParentsBottom)
{
    HWND bar = MakeBar(STATUSCLASSNAME, SBARS_SIZEGRIP, 5);
    RECT parent{}, wr{};
    GetClientRect(m_parent, &parent);
    GetWindowRect(bar, &wr);
    EXPECT_EQ(wr.right - wr.left, parent.right);
    EXPECT_EQ(wr.bottom, parent.bottom); // the parent is at the screen's origin
    const int height = wr.bottom - wr.top;

    // Right edges in client coordinates, not widths; -1 lets the last part run to the end of the
    // bar.
    int rights[3] = {100, 250, -1};
    ASSERT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
    // One slot more than there are parts, so the answer 3 must be the part count and not the size
    // of the array.
    int back[4] = {};
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 3);
    EXPECT_EQ(back[2], -1);
    // In order: the horizontal border, the vertical border and the gap between parts. With a gap
    // of 2, part 1 would start at 102.
    int borders[3] = {};
    ASSERT_TRUE(SendMessage(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    const RECT p0 = PartRect(bar, 0), p1 = PartRect(bar, 1), p2 = PartRect(bar, 2);
    EXPECT_EQ(p0.left, borders[0]);
    EXPECT_EQ(p0.right, 100);
    EXPECT_EQ(p1.left, 100 + borders[2]);
    EXPECT_EQ(p1.right, 250);
    EXPECT_EQ(p2.left, 250 + borders[2]);
    // The stretching part ends where the size grip begins.
    EXPECT_EQ(p2.right, parent.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(p0.top, borders[1]);
    EXPECT_EQ(p0.bottom, height - borders[1]);
    RECT none{};
    // Parts count from 0, so index 3 is the first one past the end.
    EXPECT_FALSE(SendMessage(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&none)));

    // The parent grows: the bar follows when the parent passes WM_SIZE on.
    SetWindowPos(m_parent, nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    // The zero size does not matter: the bar works out its place from the parent's client area.
    SendMessage(bar, WM_SIZE, 0, 0);
    GetWindowRect(bar, &wr);
    GetClientRect(m_parent, &parent);
    EXPECT_EQ(wr.right - wr.left, parent.right);
    EXPECT_EQ(wr.bottom, parent.bottom);
    EXPECT_EQ(PartRect(bar, 2).right, parent.right - GetSystemMetrics(SM_CXVSCROLL));

    // A minimum height above the font's.
    SendMessage(bar, SB_SETMINHEIGHT, 60, 0);
    // The new minimum takes effect when the bar next gets WM_SIZE.
    SendMessage(bar, WM_SIZE, 0, 0);
    GetWindowRect(bar, &wr);
    // The minimum covers the parts only, and the vertical border is added above and below: a
    // border of 2 would give 64.
    EXPECT_EQ(wr.bottom - wr.top, 60 + 2 * borders[1]);
    // The bar grows upwards; its bottom edge stays on the parent's.
    EXPECT_EQ(wr.bottom, parent.bottom);
}

TEST_F(StatusBarTest, TextTypesAndTheirFrames)
{
    HWND bar = MakeBar(STATUSCLASSNAME, 0, 5);
    int rights[3] = {120, 240, 360};
    SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("就绪 Ready"));
    // The part index and the drawing type share wParam, the index in the low byte and the type in
    // the bits above it.
    SendMessage(bar, SB_SETTEXT, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("Plain"));
    SendMessage(bar, SB_SETTEXT, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>("Up"));

    char text[64] = {};
    // The low word of the answer is the text length, here 2 for "Up", and the high word is the
    // drawing type.
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)),
              MAKELONG(2, SBT_POPOUT));
    EXPECT_STREQ(text, "Up");
    EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 1, 0), MAKELONG(5, SBT_NOBORDERS));
    // The length counts bytes, as strlen does, so each Chinese character adds more than one.
    EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 0, 0),
              MAKELONG(static_cast<int>(std::strlen("就绪 Ready")), 0));
    EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("x")));

    // A framed part shows its frame at the left edge, one without borders
    // shows the bar's face there, a raised one is filled light.
    const RECT p0 = PartRect(bar, 0), p1 = PartRect(bar, 1), p2 = PartRect(bar, 2);
    // Half way down the part, a sample at its left edge meets the vertical frame line and no
    // corner.
    const int y = (p0.top + p0.bottom) / 2;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_NE(PixelAt(bar, p0.left, y), face);
    EXPECT_EQ(PixelAt(bar, p1.left, y), face);
    EXPECT_EQ(PixelAt(bar, p2.left + 2, p2.top + 2), GetSysColor(COLOR_BTNHIGHLIGHT));

    // The simple mode shows one part with its own text, and says so.
    SendMessage(bar, SB_SIMPLE, TRUE, 0);
    // SB_SIMPLEID addresses the simple mode's own text, which is kept apart from the texts of the
    // parts.
    SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Menu help"));
    EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(Notes(), (Log{"5 SBN_SIMPLEMODECHANGE"}));
    SendMessage(bar, SB_SIMPLE, FALSE, 0);
    // Part 2 still has its length and type after the simple mode ends.
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)),
              MAKELONG(2, SBT_POPOUT));
}

TEST_F(StatusBarTest, OwnerDrawnPartIsDrawnByTheParentInsideItsFrame)
{
    HWND bar = MakeBar(STATUSCLASSNAME, 0, 5);
    int rights[3] = {100, 200, -1};
    SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
    // For an owner-drawn part lParam is a value for the parent, not a string. It comes back from
    // SB_GETTEXT and as the item data in the draw request.
    SendMessage(bar, SB_SETTEXT, 2 | SBT_OWNERDRAW, 77);
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 2, 0), 77);
    InvalidateRect(bar, nullptr, TRUE);
    // Paints at once, so the draw request is in the log before Notes() reads it.
    UpdateWindow(bar);
    EXPECT_EQ(Notes(), (Log{"DRAWITEM 5 part 2 data 77"}));
    const RECT p2 = PartRect(bar, 2);
    const int y = (p2.top + p2.bottom) / 2;
    EXPECT_EQ(PixelAt(bar, p2.left + 1, y), m_ownerDrawColor);
    EXPECT_NE(PixelAt(bar, p2.left, y), m_ownerDrawColor); // the frame stays the bar's
    EXPECT_NE(PixelAt(bar, p2.left - 1, y), m_ownerDrawColor);
}

TEST_F(StatusBarTest, WindowOverAPartStaysOnTopWhenThePartRepaints)
{
    HWND bar = MakeBar(STATUSCLASSNAME, 0, 5);
    int rights[2] = {150, -1};
    SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights));
    const RECT p1 = PartRect(bar, 1);
    // The edit is a child of the bar and starts 2 right of and 1 below the part's corner. Its
    // point (60, 3) is therefore the bar's point (p1.left + 62, p1.top + 4), the one read at the
    // end.
    HWND edit = CreateWindowEx(0, WC_EDIT, "42", WS_CHILD | WS_VISIBLE | ES_READONLY, p1.left + 2,
                               p1.top + 1, 80, p1.bottom - p1.top - 2, bar,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(9)), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // The edit has to be painted before its colour is taken as the reference.
    RunUntilIdle();
    const COLORREF under = PixelAt(edit, 60, 3);
    // The text is long so that it reaches under the edit; a bar that painted over its child would
    // change the sampled pixel.
    SendMessage(bar, SB_SETTEXT, 1,
                reinterpret_cast<LPARAM>("一段很长的状态文字 A long status text"));
    InvalidateRect(bar, nullptr, TRUE);
    RunUntilIdle();
    EXPECT_EQ(PixelAt(edit, 60, 3), under);
    EXPECT_EQ(PixelAt(bar, p1.left + 2 + 60, p1.top + 4), under);
}
