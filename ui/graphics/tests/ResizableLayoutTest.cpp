// The resizable layout and view: anchor texts and alignments, arranging on
// growing and not below the minimum, the class and type rules, and the
// one batch in which the children move.
#include "GraphicsTest.h"

#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowPos.h"
#include "ui/graphics/ResizableView.h"

#include <functional>
#include <map>
#include <vector>

namespace
{

// The base's constructor is protected, so the tests need a derived class to create one. It
// declares no runtime class of its own and therefore reports the base's.
class CTestResizableView : public CResizableView
{
};

// A top-level window holding the view, which fills it.
class ResizableLayoutTest : public GraphicsTest
{
protected:
    ResizableLayoutTest()
    {
        InstallWindowDrawing();
        // The list box and toolbar classes must be registered before Child can create windows of
        // them.
        AfxRegisterListBoxClass();
        AfxRegisterBarControls();
        // A popup without a border, so its client area has the full size given.
        m_top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600,
                       nullptr, nullptr);
        m_view = new CTestResizableView; // owned by its window
        // Creating the view does not run its initial update; m_bReady stays FALSE until a test
        // calls OnInitialUpdate.
        m_view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &m_top, 1);
        RunUntilIdle();
    }
    // Destroying the top window takes the view and its children with it, and the view object
    // deletes itself. This runs before the base class takes down the host that the windows live
    // in.
    ~ResizableLayoutTest() override { m_top.DestroyWindow(); }

    // The default place, (1, 2) to (11, 12), is one that no anchor in the arranging test gives, so
    // a child still there has not been moved.
    HWND Child(LPCTSTR lpszClass, DWORD dwStyle, const CRect& rc = CRect(1, 2, 11, 12))
    {
        return ::CreateWindowEx(0, lpszClass, "child", WS_CHILD | WS_VISIBLE | dwStyle, rc.left,
                                rc.top, rc.Width(), rc.Height(), m_view->m_hWnd, nullptr, nullptr,
                                nullptr);
    }

    CRect PlaceOf(HWND hWnd) const
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        // GetWindowRect answers in screen coordinates, while anchors count from the view's client
        // corner.
        m_view->ScreenToClient(&rc);
        return rc;
    }

    void SizeView(int cx, int cy)
    {
        m_top.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
        // The top window is a plain CWnd that does not resize its child, so the view is sized by
        // itself; this is what sends it WM_SIZE.
        m_view->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
        RunUntilIdle();
    }

    CWnd m_top;
    CTestResizableView* m_view = nullptr;
};

// The moves the children were given, as the children saw them.
struct MoveLog
{
    static std::map<HWND, WNDPROC>& Procs()
    {
        // Static because a window procedure has no object to keep state in; all watched windows
        // share this map, the log and the hook.
        static std::map<HWND, WNDPROC> procs;
        return procs;
    }
    static std::vector<std::pair<HWND, UINT>>& Moves()
    {
        static std::vector<std::pair<HWND, UINT>> moves;
        return moves;
    }
    // Called when a child has moved; the test's hook.
    static std::function<void(HWND)>& OnMoved()
    {
        static std::function<void(HWND)> hook;
        return hook;
    }

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Noted before the child's own procedure runs, so the flags are those the mover passed,
        // before the child can change them.
        if (msg == WM_WINDOWPOSCHANGING)
            Moves().emplace_back(h, reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        const LRESULT r = ::CallWindowProc(Procs()[h], h, msg, wParam, lParam);
        // Called after the child has handled its move, but possibly while others of the batch are
        // still to be moved.
        if (msg == WM_WINDOWPOSCHANGED && OnMoved()) OnMoved()(h);
        return r;
    }
    static void Watch(HWND h)
    {
        // SetWindowLongPtr returns the procedure it replaces, which Proc then calls for every
        // message. Watch a window only once: a second call would record Proc as its own
        // predecessor, and it would call itself without end.
        Procs()[h] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    static void Clear()
    {
        Moves().clear();
        // The hook may refer to a test's local variables, so it must be dropped before they go
        // away.
        OnMoved() = nullptr;
    }
};

} // namespace

TEST_F(ResizableLayoutTest, PlacesByTextsAndAlignment)
{
    HWND hChild = Child(WC_EDIT, 0);
    struct Case
    {
        int nAlignment;
        // How the odder texts come out: "0.05%" of 1000 is 0.5 and rounds up to 1, "-2.5" rounds
        // up to -2, and "1e2" is 100, giving a bottom of -2 + 100 = 98. Values far too large are
        // held at 100000000 in either direction, while "nan" and "inf" count as 0.
        const char *x, *y, *w, *h;
        CRect expected;
    };
    // The view is 1000 x 600, so the first five texts give x 100, y 120, width 300 and height 30.
    // For alignments 2 and 4, x is the right edge and the left becomes 100 - 300 = -200; for 3 and
    // 4, y is the bottom edge and the top becomes 120 - 30 = 90.
    const Case cases[] = {
        {0, "10.0000%", "20.0000%", "30.0000%", "5.0000%", CRect(100, 120, 400, 150)},
        {1, "10.0000%", "20.0000%", "30.0000%", "5.0000%", CRect(100, 120, 400, 150)},
        {2, "10.0000%", "20.0000%", "30.0000%", "5.0000%", CRect(-200, 120, 100, 150)},
        {3, "10.0000%", "20.0000%", "30.0000%", "5.0000%", CRect(100, 90, 400, 120)},
        {4, "10.0000%", "20.0000%", "30.0000%", "5.0000%", CRect(-200, 90, 100, 120)},
        {0, "12.5", "12.4", "%", "abc", CRect(13, 12, 13, 12)},  // half up; not numbers are 0
        {0, " +7", "-2.5", "0.05%", "1e2", CRect(7, -2, 8, 98)}, // signs, tiny percent, exponent
        {0, "nan", "inf", "1e30", "-1e30%", CRect(0, 0, 100000000, -100000000)},
        {7, "10", "20", "30", "40", CRect(10, 20, 40, 60)}, // an unknown alignment: top-left
        {-1, "10", "20", "30", "40", CRect(10, 20, 40, 60)},
    };
    for (const Case& c : cases)
    {
        // Built by hand and never added to the view: CalcAnchorRect needs only the fields, and the
        // child does not move.
        LayoutAnchor anchor;
        anchor.hWnd = hChild;
        anchor.nAlignment = c.nAlignment;
        anchor.strX = c.x;
        anchor.strY = c.y;
        anchor.strWidth = c.w;
        anchor.strHeight = c.h;
        EXPECT_EQ(m_view->CalcAnchorRect(anchor), c.expected)
            << c.nAlignment << " " << c.x << " " << c.y << " " << c.w << " " << c.h;
    }
}

TEST_F(ResizableLayoutTest, ArrangesFromTheInitialUpdateOnAndNotBelowTheMinimum)
{
    // Below the minimum in both directions from the start, to show later that the first
    // arrangement ignores it.
    SizeView(300, 200);
    HWND hEdit = Child(WC_EDIT, 0);
    HWND hLabel = Child(WC_STATIC, SS_LEFT);
    m_view->AddAnchor(hEdit, 0, "10%", "10%", "50%", "20");
    m_view->AddAnchor(hLabel, 4, "100%", "100%", "40", "10%");

    // Sizes before the initial update change nothing.
    SizeView(310, 210);
    EXPECT_EQ(PlaceOf(hEdit), CRect(1, 2, 11, 12));
    EXPECT_FALSE(m_view->m_bArranged);

    // The first arrangement runs even below the minimum size.
    m_view->OnInitialUpdate();
    EXPECT_TRUE(m_view->m_bReady);
    // In 310 x 210 the 10% gives 31 and 21, and the width is 155, so the right edge is at 186; the
    // height of 20 is in pixels and does not scale.
    EXPECT_EQ(PlaceOf(hEdit), CRect(31, 21, 186, 41));
    // Anchored by its bottom-right corner at (310, 210), 40 wide and 21 high, so it starts at
    // (270, 189).
    EXPECT_EQ(PlaceOf(hLabel), CRect(270, 189, 310, 210));

    SizeView(700, 500);
    EXPECT_EQ(PlaceOf(hEdit), CRect(70, 50, 420, 70));
    SizeView(900, 600);
    EXPECT_EQ(PlaceOf(hEdit), CRect(90, 60, 540, 80));
    EXPECT_EQ(PlaceOf(hLabel), CRect(860, 540, 900, 600));
    // At or below the minimum in either direction the children stay.
    SizeView(600, 500);
    // The place is still the one from 900 x 600: 600 is below the minimum width, although 500 is
    // high enough.
    EXPECT_EQ(PlaceOf(hEdit), CRect(90, 60, 540, 80));
    // Exactly the minimum height still counts as too small; one pixel more, in the next step,
    // arranges again, with 10% of 421 rounded to 42.
    SizeView(800, 420);
    EXPECT_EQ(PlaceOf(hEdit), CRect(90, 60, 540, 80));
    SizeView(800, 421);
    EXPECT_EQ(PlaceOf(hEdit), CRect(80, 42, 480, 62));
}

TEST_F(ResizableLayoutTest, MovesEveryChildInOneBatchWithItsFlags)
{
    // Run before any anchor exists, so it moves nothing and each later arrangement is the test's
    // own call.
    m_view->OnInitialUpdate();
    HWND hA = Child(WC_EDIT, 0, CRect(0, 0, 50, 20));
    HWND hB = Child(WC_STATIC, SS_CENTER, CRect(0, 30, 50, 50));
    HWND hC = Child(WC_STATIC, SS_ICON, CRect(0, 60, 50, 80));
    HWND hD = Child(WC_EDIT, 0, CRect(5, 5, 15, 15));
    m_view->AddAnchor(hA, 0, "0", "0", "60", "20");   // wider only
    m_view->AddAnchor(hB, 0, "10", "30", "50", "20"); // moved only, repaints
    m_view->AddAnchor(hC, 0, "10", "60", "60", "20"); // moved and wider
    m_view->AddAnchor(hD, 0, "5", "5", "10", "10");   // where it is
    for (HWND h : {hA, hB, hC, hD})
        MoveLog::Watch(h);
    MoveLog::Clear();

    // A child that, once moved, drops the anchor of a later one: the later
    // child still moves, as its move was in the batch before any was made.
    MoveLog::OnMoved() = [&](HWND h)
    {
        // Runs in the middle of the batch, when hA has moved, and changes the anchor array that
        // ArrangeLayout read its moves from.
        if (h == hA) m_view->RemoveAnchor(hC);
    };
    m_view->ArrangeLayout();
    // Besides the log this drops the hook, so the second round runs without removing anchors.
    MoveLog::Clear();

    const UINT base = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    EXPECT_EQ(PlaceOf(hC), CRect(10, 60, 70, 80));
    EXPECT_EQ(PlaceOf(hD), CRect(5, 5, 15, 15));
    // Four anchors were added and the hook removed hC's.
    EXPECT_EQ(m_view->Anchors().GetSize(), 3);

    // Again with the flags seen by each child.
    m_view->AddAnchorFromRect(hA, 0, "0", "0", "70", "20");
    m_view->AddAnchorFromRect(hB, 0, "20", "30", "50", "20");
    m_view->ArrangeLayout();
    // Only two entries: hC has no anchor any more, and hD is already in place and gets no move at
    // all. hA grows from 60 to 70 where it stands, hence SWP_NOMOVE. hB shifts from 10 to 20 at
    // the same size, hence SWP_NOSIZE, and as centred text it also gets SWP_NOCOPYBITS, which
    // discards the old pixels so that it is painted afresh.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {hA, base | SWP_NOMOVE},
        {hB, base | SWP_NOSIZE | SWP_NOCOPYBITS},
    };
    EXPECT_EQ(MoveLog::Moves(), expected);
    MoveLog::Clear();
}

TEST_F(ResizableLayoutTest, AListBoxScrolledSidewaysRepaintsWhenItsEndWouldShow)
{
    m_view->OnInitialUpdate();
    // A list box does not work out its horizontal range from its strings; the extent of 500 set
    // below is what makes it scrollable sideways.
    HWND hList = Child(WC_LISTBOX, WS_HSCROLL, CRect(0, 0, 200, 100));
    ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a long line"));
    ::SendMessage(hList, LB_SETHORIZONTALEXTENT, 500, 0);
    ::SendMessage(hList, WM_HSCROLL, SB_PAGEDOWN, 0);
    RunUntilIdle();
    // One page is the width of the list box, 200, and the figures below rest on that position.
    ASSERT_EQ(::GetScrollPos(hList, SB_HORZ), 200);
    m_view->AddAnchor(hList, 0, "0", "0", "200", "100");
    MoveLog::Watch(hList);
    MoveLog::Clear();

    const UINT base = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOMOVE;
    // 500 + 200 - 250 = 450 is not below the position 200: no repaint.
    m_view->AddAnchorFromRect(hList, 0, "0", "0", "250", "100");
    m_view->ArrangeLayout();
    // 500 + 250 - (751 - pos) = pos - 1 is below it: repaint.
    const int nPos = ::GetScrollPos(hList, SB_HORZ);
    ASSERT_GT(nPos, 0);
    // With the position at 200 the new width is 551, and 500 + 250 - 551 = 199 lies just below it.
    // A width of 550 would give 200, which is not below, so this is the narrowest width that
    // repaints.
    m_view->AddAnchorFromRect(hList, 0, "0", "0", CString(std::to_string(751 - nPos).c_str()),
                              "100");
    m_view->ArrangeLayout();
    const std::vector<std::pair<HWND, UINT>> expected = {
        {hList, base},
        {hList, base | SWP_NOCOPYBITS},
    };
    // (The list box then hides its bar itself, a move of its own.)
    std::vector<std::pair<HWND, UINT>> moves = MoveLog::Moves();
    // Only extra moves at the end are cut off; too few would still fail the comparison.
    if (moves.size() > expected.size()) moves.resize(expected.size());
    EXPECT_EQ(moves, expected);
    MoveLog::Clear();
    EXPECT_TRUE(m_view->Anchors()[0].bListBox);
}

TEST_F(ResizableLayoutTest, TheControlsAreRegisteredUnderTheNamesTheRulesCompare)
{
    const std::pair<HWND, const char*> controls[] = {
        {Child(WC_STATIC, SS_LEFT), "Static"},
        {Child(WC_BUTTON, BS_PUSHBUTTON), "Button"},
        {Child(WC_LISTBOX, 0), "ListBox"},
        {Child(TOOLBARCLASSNAME, 0), "ToolbarWindow32"},
    };
    for (const auto& [hWnd, pszName] : controls)
    {
        // GetClassName gives the name as it was registered, whatever case the creating call used,
        // so this checks the very text that the rules see.
        char szClass[64] = {};
        ::GetClassName(hWnd, szClass, sizeof(szClass));
        EXPECT_STREQ(szClass, pszName); // exactly, case included
    }
}

TEST_F(ResizableLayoutTest, ClipAndRepaintRulesByClassAndType)
{
    struct Case
    {
        const char* pszClass;
        DWORD dwStyle;
        BOOL bClip;
        BOOL bRepaint;
    };
    // The low bits of a static or button style hold one type number, not separate flags, while
    // SS_CENTERIMAGE and BS_LEFT are bits beside it. The pairs with and without SS_CENTERIMAGE
    // show where that bit changes an answer. The edit control carries the same bit to show that
    // the static rules do not reach other classes.
    const Case cases[] = {
        {WC_STATIC, SS_LEFT, FALSE, TRUE},
        {WC_STATIC, SS_CENTER, FALSE, TRUE},
        {WC_STATIC, SS_RIGHT, FALSE, TRUE},
        {WC_STATIC, SS_ICON, TRUE, FALSE},
        {WC_STATIC, SS_ICON | SS_CENTERIMAGE, FALSE, FALSE},
        {WC_STATIC, SS_BLACKRECT, TRUE, FALSE},
        {WC_STATIC, SS_BLACKRECT | SS_CENTERIMAGE, TRUE, TRUE},
        {WC_STATIC, SS_WHITERECT, TRUE, FALSE},
        {WC_STATIC, SS_BLACKFRAME, FALSE, FALSE},
        {WC_STATIC, SS_SIMPLE, FALSE, FALSE},
        {WC_STATIC, SS_SIMPLE | SS_CENTERIMAGE, FALSE, FALSE},
        {WC_STATIC, SS_OWNERDRAW, FALSE, FALSE},
        {WC_STATIC, SS_OWNERDRAW | SS_CENTERIMAGE, FALSE, TRUE},
        {WC_STATIC, SS_BITMAP, TRUE, TRUE},
        {WC_STATIC, SS_ENHMETAFILE, TRUE, TRUE},
        {WC_STATIC, SS_ENHMETAFILE | SS_CENTERIMAGE, FALSE, TRUE},
        {WC_STATIC, SS_ETCHEDHORZ, TRUE, FALSE},
        {WC_STATIC, SS_ETCHEDVERT | SS_CENTERIMAGE, TRUE, FALSE},
        {WC_STATIC, SS_ETCHEDFRAME, FALSE, FALSE},
        {WC_STATIC, SS_ETCHEDFRAME | SS_CENTERIMAGE, FALSE, TRUE},
        {WC_BUTTON, BS_GROUPBOX, FALSE, FALSE},
        {WC_BUTTON, BS_PUSHBUTTON, TRUE, FALSE},
        {WC_BUTTON, BS_CHECKBOX | BS_LEFT, TRUE, FALSE},
        {TOOLBARCLASSNAME, TBSTYLE_TRANSPARENT, FALSE, FALSE},
        {TOOLBARCLASSNAME, TBSTYLE_FLAT, TRUE, FALSE},
        {WC_LISTBOX, 0, TRUE, FALSE},
        {WC_EDIT, SS_CENTERIMAGE, TRUE, FALSE},
    };
    for (const Case& c : cases)
    {
        // Asked directly of a window without an anchor; both answers come from its class and
        // style.
        HWND hWnd = Child(c.pszClass, c.dwStyle);
        ASSERT_TRUE(hWnd) << c.pszClass;
        EXPECT_EQ(m_view->CanClipChild(hWnd), c.bClip) << c.pszClass << " " << c.dwStyle;
        EXPECT_EQ(m_view->NeedsRepaintOnResize(hWnd), c.bRepaint) << c.pszClass << " " << c.dwStyle;
    }
}

TEST_F(ResizableLayoutTest, AnchoringAGroupBoxMakesItClipItsSiblings)
{
    HWND hBox = Child(WC_BUTTON, BS_GROUPBOX);
    HWND hButton = Child(WC_BUTTON, BS_PUSHBUTTON);
    m_view->AddAnchor(hBox, 0, "0", "0", "100", "100");
    m_view->AddAnchor(hButton, 0, "0", "0", "100", "100");
    // The style changes as soon as the anchor is added, without an arrangement; Child does not ask
    // for this bit itself.
    EXPECT_TRUE(::GetWindowLong(hBox, GWL_STYLE) & WS_CLIPSIBLINGS);
    EXPECT_FALSE(::GetWindowLong(hButton, GWL_STYLE) & WS_CLIPSIBLINGS);
    EXPECT_FALSE(m_view->Anchors()[0].bListBox);
}

TEST_F(ResizableLayoutTest, RemovingAnAnchorTwiceIsHarmless)
{
    HWND hA = Child(WC_EDIT, 0);
    HWND hB = Child(WC_EDIT, 0);
    m_view->AddAnchor(hA, 0, "0", "0", "1", "1");
    m_view->AddAnchor(hB, 0, "0", "0", "1", "1");
    // A second anchor for the same window is kept beside the first, as AddAnchor does not look for
    // an existing one.
    m_view->AddAnchor(hA, 0, "5", "5", "1", "1");
    m_view->RemoveAnchor(hA); // the first of hA's two
    ASSERT_EQ(m_view->Anchors().GetSize(), 2);
    EXPECT_EQ(m_view->Anchors()[0].hWnd, hB);
    EXPECT_EQ(m_view->Anchors()[1].strX, "5");
    m_view->RemoveAnchor(hA);
    // The call before took hA's last anchor, so this one finds none and must leave hB's alone.
    m_view->RemoveAnchor(hA);
    ASSERT_EQ(m_view->Anchors().GetSize(), 1);
    EXPECT_EQ(m_view->Anchors()[0].hWnd, hB);
    // Replacing an anchor the window no longer has does nothing.
    m_view->AddAnchorFromRect(hA, 0, "9", "9", "9", "9");
    EXPECT_EQ(m_view->Anchors().GetSize(), 1);
}

TEST_F(ResizableLayoutTest, TheViewErasesNothing)
{
    CClientDC dc(m_view);
    // A result of 0 tells the system that the background was not erased.
    EXPECT_EQ(m_view->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC)), 0);
    // The name comes from the nearest class with runtime information, which is the base and not
    // the test's own class.
    EXPECT_STREQ(m_view->GetRuntimeClass()->m_lpszClassName, "CResizableView");
}
