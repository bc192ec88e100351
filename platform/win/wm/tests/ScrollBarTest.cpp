// Window scroll bars: their state, showing and hiding them, and tracking a
// press with the mouse.
#include "WinTestSupport.h"

using Log = std::vector<std::string>;

class ScrollBars : public WinTest
{
protected:
    // A 200 x 200 window at the screen origin with a vertical bar: the bar
    // is x 184..200, its arrows y 0..16 and 184..200, its track between.
    HWND MakeScrolled(DWORD extra = 0)
    {
        return Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL | extra, 0, 0, 200, 200);
    }

    // Records the scroll codes the window gets as "code:pos", and sets the
    // position the way a scrolling view does.
    void RecordScrolls()
    {
        On("w",
           [this](HWND h, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
           {
               if (m == WM_MOUSEMOVE || m == WM_LBUTTONUP) m_sawMouse = true;
               if (m != WM_VSCROLL) return std::nullopt;
               const int code = LOWORD(wParam);
               SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
               GetScrollInfo(h, SB_VERT, &si);
               m_codes.push_back(std::to_string(code) + ":" + std::to_string(HIWORD(wParam)));
               if (code == SB_THUMBTRACK) m_trackPos.push_back(si.nTrackPos);
               if (code == SB_THUMBPOSITION) SetScrollPos(h, SB_VERT, HIWORD(wParam), TRUE);
               if (code == SB_LINEDOWN) SetScrollPos(h, SB_VERT, si.nPos + 1, TRUE);
               if (code == SB_PAGEDOWN)
                   SetScrollPos(h, SB_VERT, si.nPos + static_cast<int>(si.nPage), TRUE);
               return 0;
           });
    }

    static SCROLLINFO Info(HWND h)
    {
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(h, SB_VERT, &si);
        return si;
    }

    Log m_codes;
    std::vector<int> m_trackPos;
    bool m_sawMouse = false;
};

TEST_F(ScrollBars, PageAndPositionAreClampedToTheRange)
{
    struct Case
    {
        int min, max, page, pos;
        UINT wantPage;
        int wantPos;
    };
    const Case cases[] = {
        {0, 99, 10, 50, 10, 50},  // inside
        {0, 99, 10, 95, 10, 90},  // the last page starts at max - page + 1
        {0, 99, 10, -5, 10, 0},   // below the minimum
        {0, 99, 500, 7, 100, 0},  // a page larger than the range shrinks to it
        {10, 20, 0, 25, 0, 20},   // no page: up to max
        {5, 2, 0, 9, 0, 5},       // max below min becomes min
        {-50, 50, 1, -60, 1, -50} // negative ranges
    };
    HWND w = MakeScrolled();
    for (const Case& c : cases)
    {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, c.min,
                      c.max,      static_cast<UINT>(c.page),      c.pos,
                      0};
        const int returned = SetScrollInfo(w, SB_VERT, &si, TRUE);
        const SCROLLINFO got = Info(w);
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page);
        EXPECT_EQ(got.nPage, c.wantPage);
        EXPECT_EQ(got.nPos, c.wantPos);
        EXPECT_EQ(returned, c.wantPos);
        EXPECT_EQ(GetScrollPos(w, SB_VERT), c.wantPos);
    }
    SetScrollRange(w, SB_VERT, 0, 10, FALSE);
    SetScrollPos(w, SB_VERT, 4, FALSE);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 99, TRUE), 4); // the previous position
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10);
    SCROLLINFO none{sizeof(none), 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &none));
    EXPECT_FALSE(GetScrollInfo(w, 7, &none));
}

TEST_F(ScrollBars, ABarThatCannotScrollIsHiddenUnlessKeptDisabled)
{
    HWND w = MakeScrolled();
    RECT rc{};
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, 184); // a new bar has the range 0..100
    Watch({WM_SIZE});

    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 99, 100, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE); // the page covers the range
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, 200);
    EXPECT_EQ(TakeLog(), Log{"w:SIZE"});
    ScrollBarLook look;
    ASSERT_TRUE(GetScrollBarLook(w, SB_VERT, &look));
    EXPECT_FALSE(look.shown);

    si.nPage = 50; // scrollable again: back it comes
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);

    si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nPage = 100;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    ASSERT_TRUE(GetScrollBarLook(w, SB_VERT, &look));
    EXPECT_TRUE(look.shown);
    EXPECT_FALSE(look.enabled);
    EXPECT_TRUE(IsRectEmpty(&look.thumb)); // a disabled bar has no thumb

    // A position change alone leaves the bar as it is.
    SetScrollPos(w, SB_VERT, 3, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_VERT, FALSE);
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, 200);
}

TEST_F(ScrollBars, ThumbDragSendsTrackCodesThenPositionThenEnd)
{
    HWND w = MakeScrolled();
    RecordScrolls();
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    ScrollBarLook look;
    ASSERT_TRUE(GetScrollBarLook(w, SB_VERT, &look));
    ASSERT_FALSE(IsRectEmpty(&look.thumb));
    const POINT grab{192, look.thumb.top + 4};

    MouseMove(grab);
    MouseDown(grab);
    RunUntilIdle();
    EXPECT_TRUE(IsScrollBarTracking(w, SB_VERT));
    EXPECT_EQ(GetCapture(), w);
    MouseMove(POINT{192, grab.y + 40});
    MouseMove(POINT{192, grab.y + 80});
    RunUntilIdle();
    EXPECT_EQ(Info(w).nPos, 0); // the position waits for the receiver
    ASSERT_TRUE(GetScrollBarLook(w, SB_VERT, &look));
    EXPECT_EQ(look.pressed, ScrollPart::Thumb);
    EXPECT_GE(look.thumb.top, grab.y + 80 - 4 - 1); // the thumb follows the pointer

    MouseMove(POINT{192, 400}); // past the end: the last position
    MouseUp(POINT{192, 400});
    RunUntilIdle();
    ASSERT_EQ(m_codes.size(), 5u);
    ASSERT_EQ(m_trackPos.size(), 3u);
    EXPECT_LT(m_trackPos[0], m_trackPos[1]);
    EXPECT_EQ(m_trackPos[2], 90);
    EXPECT_EQ(m_codes[0], "5:" + std::to_string(m_trackPos[0]));
    EXPECT_EQ(m_codes[2], "5:90");
    EXPECT_EQ(m_codes[3], "4:90"); // SB_THUMBPOSITION
    EXPECT_EQ(m_codes[4], "8:0");  // SB_ENDSCROLL
    EXPECT_EQ(Info(w).nPos, 90);
    EXPECT_EQ(Info(w).nTrackPos, 90);
    EXPECT_FALSE(IsScrollBarTracking(w, SB_VERT));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(m_sawMouse); // the drag's mouse messages stay with the bar
}

TEST_F(ScrollBars, ArrowsAndPagesRepeatWhileHeld)
{
    HWND w = MakeScrolled();
    RecordScrolls();
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);

    const POINT down{192, 190}; // the lower arrow
    MouseMove(down);
    MouseDown(down);
    RunUntilIdle();
    EXPECT_EQ(m_codes, Log{"1:0"});
    m_host.AdvanceTime(200);
    EXPECT_EQ(m_codes.size(), 1u); // not yet
    m_host.AdvanceTime(200);       // the delay, then one per period
    EXPECT_EQ(m_codes.size(), 4u);
    MouseMove(POINT{100, 100}); // off the arrow: repeats pause
    RunUntilIdle();
    m_host.AdvanceTime(200);
    EXPECT_EQ(m_codes.size(), 4u);
    MouseUp(POINT{100, 100});
    RunUntilIdle();
    EXPECT_EQ(m_codes.back(), "8:0");
    EXPECT_EQ(Info(w).nPos, 4);

    m_codes.clear();
    const POINT page{192, 170}; // the track below the thumb
    Click(page);
    RunUntilIdle();
    EXPECT_EQ(m_codes, (Log{"3:0", "8:0"}));
    EXPECT_EQ(Info(w).nPos, 14);

    // Held, the page area repeats until the thumb reaches the pointer.
    m_codes.clear();
    MouseDown(page);
    RunUntilIdle();
    m_host.AdvanceTime(2000);
    MouseUp(page);
    RunUntilIdle();
    ScrollBarLook look;
    ASSERT_TRUE(GetScrollBarLook(w, SB_VERT, &look));
    EXPECT_GE(look.thumb.bottom, page.y);
    EXPECT_LT(Info(w).nPos, 90);
    EXPECT_EQ(m_codes.back(), "8:0");
}

TEST_F(ScrollBars, DisabledArrowsAndBarsTakeNoPress)
{
    HWND w = MakeScrolled();
    RecordScrolls();
    EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN));
    EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN)); // no change
    Click(POINT{192, 190});
    Click(POINT{192, 5}); // the other arrow still works
    RunUntilIdle();
    EXPECT_EQ(m_codes, (Log{"0:0", "8:0"}));
    EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH);
    Click(POINT{192, 5});
    RunUntilIdle();
    EXPECT_EQ(m_codes.size(), 2u);
}

TEST_F(ScrollBars, HoverLightsThePartUnderThePointerUntilItLeaves)
{
    HWND w = MakeScrolled();
    MouseMove(POINT{192, 5});
    RunUntilIdle();
    ScrollBarLook look;
    GetScrollBarLook(w, SB_VERT, &look);
    EXPECT_EQ(look.hot, ScrollPart::LineUp);
    MouseMove(POINT{50, 50}); // into the client area
    RunUntilIdle();
    GetScrollBarLook(w, SB_VERT, &look);
    EXPECT_EQ(look.hot, ScrollPart::None);
}

TEST_F(ScrollBars, ScrollWindowMovesChildrenAndRepaintsTheArea)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND kid = Make("kid", WS_CHILD | WS_VISIBLE, 10, 20, 30, 30, top);
    RunUntilIdle();
    RECT update{};
    const int kind = ScrollWindowEx(top, 0, -15, nullptr, nullptr, nullptr, &update,
                                    SW_SCROLLCHILDREN | SW_INVALIDATE);
    EXPECT_EQ(kind, 2);
    RECT rc{};
    GetWindowRect(kid, &rc);
    EXPECT_EQ(rc.top, 5);
    EXPECT_TRUE(GetUpdateRect(top, &rc, FALSE));
    EXPECT_EQ(rc.bottom, 200);
    EXPECT_EQ(update.bottom, 200);
    EXPECT_EQ(ScrollWindowEx(top, 0, 0, nullptr, nullptr, nullptr, nullptr, 0), 1);
}
