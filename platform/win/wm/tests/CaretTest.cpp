// The caret, TrackMouseEvent and MessageBeep.
#include "WinTestSupport.h"

#include "platform/win/wm/WindowPainter.h"

namespace
{

// Counts caret drawing; everything else does nothing.
class CaretPainter : public IWindowPainter
{
public:
    // The address of a member serves as a handle that is not null and is never drawn through.
    HDC CreatePaintDC(HWND, const Region&) override { return reinterpret_cast<HDC>(&m_dummy); }
    void ReleasePaintDC(HWND, HDC) override {}
    BOOL FillBackground(HWND, HDC, HBRUSH) override { return TRUE; }
    void DrawNonClient(HWND, const Region&) override {}
    void DrawCaret(HWND, const RECT& rc, bool) override
    {
        // Both are plain records for the tests: the number of times the caret was drawn and the
        // rectangle it was last drawn at.
        ++draws;
        last = rc;
    }

    int draws = 0;
    RECT last{};

private:
    int m_dummy = 0;
};

} // namespace

// Puts the counting painter in place for the length of a test. The destructor body runs before the
// members are destroyed, so the previous painter is back before m_painter goes.
class Feedback : public WinTest
{
protected:
    Feedback() { m_previous = SetWindowPainter(&m_painter); }
    ~Feedback() override { SetWindowPainter(m_previous); }

    CaretPainter m_painter;
    IWindowPainter* m_previous = nullptr;
};

TEST_F(Feedback, CaretBlinksAndTellsTheHostWhereItIs)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200);
    HWND w = Make("w", WS_CHILD | WS_VISIBLE, 20, 10, 200, 100, top);
    RunUntilIdle();
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 14));
    EXPECT_EQ(m_painter.draws, 0); // a new caret is hidden
    SetCaretPos(10, 5);
    EXPECT_EQ(m_host.CaretWindow(), w);
    // In screen coordinates: 100 + 20 + 10 = 130 across and 50 + 10 + 5 = 65 down, then the
    // caret's size of 2 by 14 gives 132 and 79.
    const RECT want{130, 65, 132, 79};
    const RECT told = m_host.CaretRect();
    EXPECT_TRUE(EqualRect(&told, &want)) << told.left << "," << told.top;
    POINT pt{};
    GetCaretPos(&pt);
    EXPECT_EQ(pt.x, 10);

    // Showing draws at once, without waiting for a blink.
    ShowCaret(w);
    EXPECT_EQ(m_painter.draws, 1);
    Watch({WM_PAINT});
    m_host.AdvanceTime(GetCaretBlinkTime()); // off: what lies under it is painted again
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"w:PAINT"});
    EXPECT_EQ(m_painter.draws, 1);
    m_host.AdvanceTime(GetCaretBlinkTime()); // on again
    EXPECT_EQ(m_painter.draws, 2);
    InvalidateRect(w, nullptr, FALSE); // a paint redraws it while it is on
    RunUntilIdle();
    EXPECT_EQ(m_painter.draws, 3);

    // Hiding is counted, so two calls need two ShowCaret calls. Three blink periods pass in
    // between to prove that the timer draws nothing while one hide is outstanding.
    HideCaret(w);
    HideCaret(w);
    ShowCaret(w); // still hidden once
    m_host.AdvanceTime(GetCaretBlinkTime() * 3);
    EXPECT_EQ(m_painter.draws, 3);
    ShowCaret(w);
    EXPECT_EQ(m_painter.draws, 4);
    EXPECT_FALSE(ShowCaret(top)); // not its caret

    DestroyWindow(w); // the caret goes with its window
    EXPECT_EQ(m_host.CaretWindow(), nullptr);
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(Feedback, MouseLeaveAndHoverComeOncePerRequest)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
    Make("b", WS_CHILD | WS_VISIBLE, 150, 0, 100, 100, top);
    std::vector<std::string> got;
    // Limits the handler to one request. Without it each later move over the window would ask
    // again, and the test could not show that a request is used up.
    bool tracking = false;
    On("a",
       [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT>
       {
           if (m == WM_MOUSEMOVE && !tracking)
           {
               tracking = true;
               TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, h, HOVER_DEFAULT};
               TrackMouseEvent(&tme);
           }
           if (m == WM_MOUSELEAVE) got.push_back("leave");
           if (m == WM_MOUSEHOVER)
               got.push_back("hover " + std::to_string(GET_X_LPARAM(l)) + "," +
                             std::to_string(GET_Y_LPARAM(l)));
           return std::nullopt;
       });
    MouseMove(POINT{40, 40});
    RunUntilIdle();
    m_host.AdvanceTime(200);
    MouseMove(POINT{42, 41}); // resting still: small moves do not count
    RunUntilIdle();
    m_host.AdvanceTime(250);
    // The hover reports where the pointer rests after the small move, not 40,40 where tracking
    // began. Window a sits at the origin of a parent placed at 0,0, so client and screen positions
    // agree.
    EXPECT_EQ(got, std::vector<std::string>{"hover 42,41"});
    // Two moves inside b still yield a single leave, because the first one used up the request.
    MouseMove(POINT{200, 40}); // into b
    MouseMove(POINT{210, 40});
    RunUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"hover 42,41", "leave"}));

    // Asked for while the pointer is already elsewhere, the leave comes at once.
    got.clear();
    // The pointer is still at 210,40 over b, while the point 10,10 picks window a.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, ChildWindowFromPoint(top, POINT{10, 10}), 0};
    TrackMouseEvent(&tme);
    RunUntilIdle();
    EXPECT_EQ(got, std::vector<std::string>{"leave"});
}

TEST_F(Feedback, MessageBeepReachesTheHost)
{
    EXPECT_EQ(m_host.BeepCount(), 0);
    // Different sound values count alike: each call is one beep for the host.
    MessageBeep(0xFFFFFFFF);
    MessageBeep(0);
    EXPECT_EQ(m_host.BeepCount(), 2);
}
