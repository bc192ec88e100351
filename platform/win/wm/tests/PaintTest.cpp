// Invalidation, paint order, clipping and non-client areas.
#include "WinTestSupport.h"

#include "platform/win/wm/WindowPainter.h"

#include <map>

using Log = std::vector<std::string>;

namespace
{

// Records the clip of every paint device context.
class RecordingPainter : public IWindowPainter
{
public:
    HDC CreatePaintDC(HWND hWnd, const Region& clip) override
    {
        // Assignment keeps just the latest clip for each window, so a test must read it before
        // that window paints again.
        clips[hWnd] = clip;
        return reinterpret_cast<HDC>(this);
    }
    void ReleasePaintDC(HWND, HDC) override {}
    BOOL FillBackground(HWND, HDC, HBRUSH) override
    {
        // One count for all windows together, unlike frames, which is kept per window.
        ++fills;
        return TRUE;
    }
    void DrawNonClient(HWND hWnd, const Region&) override { ++frames[hWnd]; }

    std::map<HWND, Region> clips;
    std::map<HWND, int> frames;
    int fills = 0;
};

} // namespace

class Painting : public WinTest
{
protected:
    Painting() { m_previous = SetWindowPainter(&m_painter); }
    // Runs before ~WinTest shuts the windows down, so m_painter is already uninstalled when it is
    // destroyed and while the remaining windows go.
    ~Painting() override { SetWindowPainter(m_previous); }

    // Paints with BeginPaint and notes rcPaint and fErase.
    void PaintRecorded(const std::string& name)
    {
        // Returning 0 for WM_PAINT keeps RecorderProc from calling DefWindowProc; every other
        // message falls through to it. The PAINTSTRUCT is stored under the window's name, and a
        // later paint overwrites it.
        On(name,
           [this, name](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
           {
               if (m != WM_PAINT) return std::nullopt;
               PAINTSTRUCT ps;
               BeginPaint(h, &ps);
               m_paints[name] = ps;
               EndPaint(h, &ps);
               return 0;
           });
    }

    RecordingPainter m_painter;
    IWindowPainter* m_previous = nullptr;
    std::map<std::string, PAINTSTRUCT> m_paints;
};

TEST_F(Painting, OverlappingInvalidationsMergeIntoOnePaint)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    PaintRecorded("w");
    // Lets the paint caused by creation happen first, so that the log and m_paints afterwards show
    // the invalidations made here.
    RunUntilIdle();
    Watch({WM_PAINT, WM_ERASEBKGND});
    InvalidateRect(w, CRect(10, 10, 50, 50), FALSE);
    // Only this second call asks for an erase, yet the one merged paint must carry the request for
    // both rectangles.
    InvalidateRect(w, CRect(40, 40, 80, 60), TRUE);
    RECT bounds;
    EXPECT_TRUE(GetUpdateRect(w, &bounds, FALSE));
    EXPECT_EQ(CRect(bounds), CRect(10, 10, 80, 60));
    // The update region is the exact union, not its bounding box: 1600 + 800 - 100 = 2300 pixels,
    // where the 70 x 50 bounds would give 3500.
    EXPECT_EQ(GetUpdateRegion(w).Area(), 40 * 40 + 40 * 20 - 10 * 10);
    RunUntilIdle();
    // The erase is logged after the paint because BeginPaint sends it from inside the WM_PAINT
    // handler.
    EXPECT_EQ(TakeLog(), (Log{"w:PAINT", "w:ERASEBKGND"}));
    EXPECT_EQ(CRect(m_paints["w"].rcPaint), CRect(10, 10, 80, 60));
    EXPECT_TRUE(m_paints["w"].fErase); // no class brush: the window erases itself
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));

    InvalidateRect(w, CRect(0, 0, 100, 100), FALSE);
    ValidateRect(w, CRect(0, 0, 100, 50));
    RunUntilIdle();
    // Validating the top half of the 100 x 100 square leaves rows 50 to 100, and rcPaint shrinks
    // to match.
    EXPECT_EQ(CRect(m_paints["w"].rcPaint), CRect(0, 50, 100, 100));
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    RunUntilIdle();
    EXPECT_TRUE(TakeLog().size() == 1u); // only the first paint above
}

TEST_F(Painting, ClassBrushErasesTheBackground)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(16);
    wc.lpszClassName = "Brushed";
    RegisterClass(&wc);
    // This window does not use RecorderProc, so nothing reaches the log; the painter's counters
    // are the evidence. The class brush lets DefWindowProc answer the erase through
    // FillBackground.
    HWND w = CreateWindowEx(0, "Brushed", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            nullptr, nullptr);
    RunUntilIdle();
    EXPECT_EQ(m_painter.fills, 1);
    InvalidateRect(w, nullptr, FALSE); // no erase asked for
    RunUntilIdle();
    EXPECT_EQ(m_painter.fills, 1);
    EXPECT_EQ(m_painter.frames[w], 1); // the frame was drawn when the window appeared
    // The window has to go first, since a class cannot be unregistered while a window of it
    // exists.
    DestroyWindow(w);
    UnregisterClass("Brushed", nullptr);
}

TEST_F(Painting, ParentPaintsFirstThenChildrenFromTheBottomUp)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    // Each child made goes below the ones before it.
    HWND upper = Make("upper", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 60, 60, 100, 100, top);
    HWND lower = Make("lower", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 100, 100, top);
    HWND loose =
        Make("loose", WS_CHILD | WS_VISIBLE, 150, 10, 100, 100, top); // no sibling clipping
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the
    // stacking order is set.
    SetWindowPos(loose, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RunUntilIdle();
    Watch({WM_PAINT});
    InvalidateRect(top, nullptr, TRUE); // without WS_CLIPCHILDREN the children repaint too
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"top:PAINT", "loose:PAINT", "lower:PAINT", "upper:PAINT"}));

    // The lower child may not draw where the upper one lies.
    Region expected(RECT{0, 0, 100, 100});
    // Clips are in the window's own client coordinates: "upper" starts at 60,60 in the parent and
    // "lower" at 10,10, so the covered corner starts at 50,50. That leaves 10000 - 2500 = 7500
    // pixels.
    expected.Subtract(RECT{50, 50, 100, 100});
    EXPECT_TRUE(m_painter.clips[lower].SameArea(expected));
    // Nothing lies above "upper", so WS_CLIPSIBLINGS takes nothing away from it.
    EXPECT_EQ(m_painter.clips[upper].Area(), 100 * 100);
    // "loose" lies under "upper" and does not clip itself against siblings.
    EXPECT_EQ(m_painter.clips[loose].Area(), 100 * 100);
    // The parent, without WS_CLIPCHILDREN, may draw everywhere.
    EXPECT_EQ(m_painter.clips[top].Area(), 300 * 200);
}

TEST_F(Painting, ClipChildrenKeepsChildrenOutOfTheParentsPaint)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    RunUntilIdle();
    Watch({WM_PAINT});
    InvalidateRect(top, nullptr, FALSE);
    RunUntilIdle();
    // The whole parent was invalidated, but WS_CLIPCHILDREN keeps the child's area out of the
    // update, so the child gets no paint.
    EXPECT_EQ(TakeLog(), (Log{"top:PAINT"}));
    EXPECT_EQ(m_painter.clips[top].Area(), 300 * 200 - 100 * 100);

    // Moving the child uncovers part of the parent and repaints the child.
    MoveWindow(child, 150, 10, 100, 100, TRUE);
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"top:PAINT", "child:PAINT"}));
    // The child leaves a hole in the middle of the visible region, which does not change its
    // bounds; this checks the outline and not the area.
    EXPECT_EQ(CRect(GetVisibleRegion(top, VisibleArea::Client).GetBounds()), CRect(0, 0, 300, 200));
}

TEST_F(Painting, AChildOverItsParentsBorderLeavesTheBorderShown)
{
    // A maximised MDI child lies with its own frame over its parent's edge;
    // only what lies inside the parent's client area shows, so the parent's
    // edge is still the parent's to paint.
    HWND top = Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200);
    HWND area = Make("area", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 10, 10, 100, 100,
                     top);
    // The border makes the client area start at 1,1, so a child at -1,-1 of size 100 x 100 covers
    // the window rectangle of "area" exactly, border included.
    Make("child", WS_CHILD | WS_VISIBLE, -1, -1, 100, 100, area);
    RunUntilIdle();
    const Region frame = GetVisibleRegion(area, VisibleArea::Window);
    // The child is first cut to the 98 x 98 client area and then subtracted, leaving a ring one
    // pixel wide: 10000 - 9604 = 396.
    EXPECT_EQ(frame.Area(), 100 * 100 - 98 * 98);
    EXPECT_TRUE(frame.Contains(POINT{0, 0}));
    EXPECT_FALSE(frame.Contains(POINT{50, 50}));
}

TEST_F(Painting, RedrawOffHoldsPaintingUntilTurnedOn)
{
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    RunUntilIdle();
    Watch({WM_PAINT});
    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    RunUntilIdle();
    // UpdateWindow normally skips the wait for an idle queue, so it is tried as well: it must not
    // get round the hold.
    UpdateWindow(w);
    EXPECT_TRUE(TakeLog().empty());
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    // No further InvalidateRect is made; turning redraw on has to be enough to bring the paint.
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"w:PAINT"}));
}

TEST_F(Painting, UpdateWindowAndRedrawWindowPaintAtOnce)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200);
    Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    RunUntilIdle();
    Watch({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
    InvalidateRect(top, nullptr, FALSE);
    UpdateWindow(top);
    // The log is read without running the message loop, which proves that WM_PAINT was sent during
    // UpdateWindow.
    EXPECT_EQ(TakeLog(), (Log{"top:PAINT"}));
    // RDW_ALLCHILDREN reaches the child in spite of WS_CLIPCHILDREN, RDW_FRAME asks for the
    // WM_NCPAINT, and RDW_UPDATENOW finishes it all before the call returns.
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The child has no non-client area, so only the parent's frame is drawn.
    EXPECT_EQ(TakeLog(), (Log{"top:NCPAINT", "top:PAINT", "top:ERASEBKGND", "child:PAINT",
                              "child:ERASEBKGND"}));
    // An idle run with an empty log shows that the immediate paints left no update region behind.
    RunUntilIdle();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Painting, HiddenWindowsAreNotPainted)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 100, 100);
    Watch({WM_PAINT});
    InvalidateRect(w, nullptr, TRUE);
    RunUntilIdle();
    EXPECT_TRUE(TakeLog().empty());
    ShowWindow(w, SW_SHOWNA);
    RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"w:PAINT"}));
}

// Works without the RecordingPainter, because these tests check rectangles, hit codes and messages
// rather than clips.
class NonClient : public WinTest
{
};

TEST_F(NonClient, DefaultBordersShrinkTheClientArea)
{
    struct Case
    {
        DWORD style;
        DWORD exStyle;
        RECT client; // in window coordinates of a 100 x 80 window
    };
    // Edges add up: WS_BORDER takes 1 pixel per side and WS_EX_CLIENTEDGE 2 more, so the client
    // runs from 3 to 97. A caption adds 19 rows below its 3 pixel frame, and each scroll bar takes
    // 16 pixels at the right or bottom.
    const Case cases[] = {
        {0, 0, {0, 0, 100, 80}},
        {WS_BORDER, 0, {1, 1, 99, 79}},
        {WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 97, 77}},
        {0, WS_EX_STATICEDGE, {1, 1, 99, 79}},
        {WS_DLGFRAME, 0, {3, 3, 97, 77}},
        {WS_THICKFRAME, 0, {4, 4, 96, 76}},
        {WS_CAPTION, 0, {3, 3 + 19, 97, 77}},
        {WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 84, 64}},
    };
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 500, 500);
    for (const Case& c : cases)
    {
        HWND w = Make("w", WS_CHILD | c.style, 10, 20, 100, 80, top, c.exStyle);
        RECT rc;
        GetClientRect(w, &rc);
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(CRect(rc),
                  CRect(0, 0, c.client.right - c.client.left, c.client.bottom - c.client.top))
            << std::hex << c.style << " " << c.exStyle;
        // The parent has no frame and sits at the screen origin, so screen and parent coordinates
        // agree. For WS_CAPTION the origin is 10 + 3 = 13 across and 20 + 22 = 42 down.
        EXPECT_EQ(origin.x, 10 + c.client.left);
        EXPECT_EQ(origin.y, 20 + c.client.top);
        DestroyWindow(w);
    }
}

TEST_F(NonClient, ChildsOwnNonClientAreaChangesItsClientRectangle)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    int strip = 0; // a button strip on the right, like an edit with a browse button
    On("edit",
       [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT>
       {
           if (m != WM_NCCALCSIZE) return std::nullopt;
           // The default runs first, so the border is already off when the strip is taken. A
           // non-zero wParam means lParam points to NCCALCSIZE_PARAMS, otherwise to a plain RECT,
           // and both forms must be adjusted.
           DefWindowProc(h, m, w, l);
           RECT* rc =
               w ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(l)->rgrc[0] : reinterpret_cast<RECT*>(l);
           rc->right -= strip;
           // An answer here stops RecorderProc from calling DefWindowProc again, which would take
           // the border off twice.
           return 0;
       });
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 24, top);
    RECT rc;
    GetClientRect(edit, &rc);
    EXPECT_EQ(CRect(rc), CRect(0, 0, 118, 22));

    Watch({WM_SIZE, WM_MOVE, WM_NCCALCSIZE});
    strip = 18;
    // A changed strip has no effect until the frame is calculated again; SWP_FRAMECHANGED forces
    // that although neither position nor size changes.
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(TakeLog(), (Log{"edit:NCCALCSIZE", "edit:SIZE"})); // the client did not move
    GetClientRect(edit, &rc);
    EXPECT_EQ(CRect(rc), CRect(0, 0, 100, 22));
    // The strip is non-client: the default hit test finds nothing there.
    POINT inStrip{10 + 1 + 100 + 5, 10 + 10};
    EXPECT_EQ(SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(inStrip.x, inStrip.y)), HTNOWHERE);
    // On screen the window starts at x 10 and its client spans 11..111, so x 10 is the border
    // column and x 20 is inside the client.
    EXPECT_EQ(SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(10, 15)), HTBORDER);
    EXPECT_EQ(SendMessage(edit, WM_NCHITTEST, 0, MAKELPARAM(20, 15)), HTCLIENT);

    // Nothing changed: no WM_SIZE again.
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(TakeLog(), (Log{"edit:NCCALCSIZE"}));
}

TEST_F(NonClient, HitTestOfAFramedTopLevelWindow)
{
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    struct Case
    {
        POINT pt;
        LRESULT hit;
    };
    // Points are in screen coordinates and the window covers 100..400 by 100..300, so 398,298 lies
    // two pixels inside the bottom right corner. The three button points are 18 pixels apart,
    // going left from the close button.
    const Case cases[] = {
        {{101, 101}, HTTOPLEFT}, {{250, 101}, HTTOP},       {{398, 298}, HTBOTTOMRIGHT},
        {{101, 200}, HTLEFT},    {{250, 110}, HTCAPTION},   {{106, 110}, HTSYSMENU},
        {{390, 110}, HTCLOSE},   {{372, 110}, HTMAXBUTTON}, {{354, 110}, HTMINBUTTON},
        {{250, 200}, HTCLIENT},  {{50, 50}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.hit)
            << c.pt.x << "," << c.pt.y;
}

TEST_F(NonClient, MovesSendSizeAndMoveOnlyForWhatChanged)
{
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    HWND w = Make("w", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    Watch({WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGING});
    MoveWindow(w, 20, 10, 50, 50, TRUE);
    EXPECT_EQ(TakeLog(), (Log{"w:WINDOWPOSCHANGING", "w:MOVE"}));
    SetWindowPos(w, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(TakeLog(), (Log{"w:WINDOWPOSCHANGING", "w:SIZE"}));

    HDWP dwp = BeginDeferWindowPos(2);
    // Both entries name the same window and must apply in order: this one moves it to 0,0 and
    // makes it 10 x 10, the next moves it to 5,5 and keeps that size. The result is 5,5 to 15,15.
    dwp = DeferWindowPos(dwp, w, nullptr, 0, 0, 10, 10, SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, w, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(EndDeferWindowPos(dwp));
    RECT rc;
    GetWindowRect(w, &rc);
    EXPECT_EQ(CRect(rc), CRect(5, 5, 15, 15));
}
