// The up-down control with and without a buddy, and the progress bar.
#include "CommonControlTest.h"

#include "platform/win/gdi/SysColors.h"

class UpDown : public CommonControlTest
{
protected:
    // A number edit and an up-down made after it that takes it as buddy.
    HWND MakePair(DWORD style, HWND* edit)
    {
        *edit = Make(WC_EDIT, "", WS_BORDER | ES_NUMBER, 10, 10, 120, 24, 400);
        return Make(UPDOWN_CLASS, "", style, 0, 0, 16, 24, 401);
    }
    static int Pos(HWND h) { return static_cast<short>(LOWORD(SendMessage(h, UDM_GETPOS, 0, 0))); }
};

TEST_F(UpDown, ABuddyFollowsTheKeysInsideTheRange)
{
    HWND edit = nullptr;
    HWND ud = MakePair(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, &edit);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_GETBUDDY, 0, 0)), edit);
    // Placed on the buddy's right edge, the buddy narrowed by its width.
    RECT er, ur;
    GetWindowRect(edit, &er);
    GetWindowRect(ud, &ur);
    EXPECT_EQ(ur.right, 130);
    EXPECT_EQ(er.right, ur.left);
    EXPECT_EQ(ur.bottom - ur.top, 24);

    SendMessage(ud, UDM_SETRANGE32, 1, 10);
    SendMessage(ud, UDM_SETPOS32, 0, 9);
    EXPECT_EQ(TextOf(edit), "9");
    SetFocus(edit);
    Notes();
    Press(VK_UP);
    Press(VK_UP); // at the limit: asked, nothing moves
    EXPECT_EQ(TextOf(edit), "10");
    EXPECT_EQ(Notes(),
              (Log{"UDN_DELTAPOS 401 9 +1", "VSCROLL SB_THUMBPOSITION 10", "VSCROLL SB_ENDSCROLL",
                   "UDN_DELTAPOS 401 10 +1", "VSCROLL SB_ENDSCROLL"}));

    // The buddy's own text is where the next step starts.
    SetWindowText(edit, "3");
    Press(VK_DOWN);
    EXPECT_EQ(TextOf(edit), "2");
    EXPECT_EQ(Pos(ud), 2);
    SetWindowText(edit, "x");
    EXPECT_EQ(HIWORD(SendMessage(ud, UDM_GETPOS, 0, 0)), 1); // unreadable
    BOOL error = FALSE;
    EXPECT_EQ(SendMessage(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 2);
    EXPECT_TRUE(error);
    SetWindowText(edit, "2");
    Notes();

    // The parent refuses a step with 1, or changes its size.
    m_answer = [](NMHDR*) -> LRESULT { return 1; };
    Press(VK_UP);
    EXPECT_EQ(TextOf(edit), "2");
    m_answer = [](NMHDR* hdr) -> LRESULT
    {
        reinterpret_cast<NMUPDOWN*>(hdr)->iDelta = 5;
        return 0;
    };
    Press(VK_UP);
    EXPECT_EQ(TextOf(edit), "7");
    m_answer = nullptr;
    EXPECT_EQ(Notes(),
              (Log{"UDN_DELTAPOS 401 2 +1", "VSCROLL SB_ENDSCROLL", "UDN_DELTAPOS 401 2 +1",
                   "VSCROLL SB_THUMBPOSITION 7", "VSCROLL SB_ENDSCROLL"}));

    // The mouse: the lower half steps down; holding it repeats.
    RECT client;
    GetClientRect(ud, &client);
    const POINT lower = ClientToScreenPoint(ud, POINT{client.right / 2, client.bottom * 3 / 4});
    MouseMove(lower);
    MouseDown(lower);
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "6");
    Wait(500 + 100 * 2);
    MouseUp(lower);
    RunUntilIdle();
    EXPECT_EQ(TextOf(edit), "3");
    const Log notes = Notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), "VSCROLL SB_ENDSCROLL");
}

TEST_F(UpDown, WithoutABuddyOnlyItsOwnPositionMoves)
{
    HWND edit = Make(WC_EDIT, "42", WS_BORDER, 10, 10, 120, 24, 400);
    HWND ud = Make(UPDOWN_CLASS, "", UDS_ARROWKEYS | UDS_SETBUDDYINT, 140, 10, 16, 24, 401);
    EXPECT_EQ(SendMessage(ud, UDM_GETBUDDY, 0, 0), 0);
    // The default range runs from 100 down to 0: up goes towards 0.
    EXPECT_EQ(SendMessage(ud, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    SendMessage(ud, UDM_SETPOS, 0, MAKELPARAM(50, 0));
    SetFocus(ud);
    Press(VK_UP);
    EXPECT_EQ(Pos(ud), 49);
    EXPECT_EQ(TextOf(edit), "42");
    SendMessage(ud, UDM_SETRANGE, 0, MAKELPARAM(5, 1)); // 1 to 5
    EXPECT_EQ(Pos(ud), 5);                              // kept inside the new range
    Press(VK_UP);
    EXPECT_EQ(Pos(ud), 5);
    SendMessage(ud, UDM_SETPOS, 0, MAKELPARAM(-3, 0));
    EXPECT_EQ(Pos(ud), 1);
    EXPECT_EQ(Notes(),
              (Log{"UDN_DELTAPOS 401 50 -1", "VSCROLL SB_THUMBPOSITION 49", "VSCROLL SB_ENDSCROLL",
                   "UDN_DELTAPOS 401 5 +1", "VSCROLL SB_ENDSCROLL"}));
}

TEST_F(UpDown, TheObjectSetsRangePositionAndBuddy)
{
    CWnd* parent = CWnd::FromHandle(m_parent);
    HWND edit = Make(WC_EDIT, "", WS_BORDER, 10, 10, 120, 24, 400);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNLEFT, CRect(0, 0, 16, 24),
                            parent, 401));
    spin.SetBuddy(CWnd::FromHandle(edit));
    spin.SetRange32(1, 10000);
    spin.SetPos32(1);
    int lo = 0, hi = 0;
    spin.GetRange32(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 10000);
    EXPECT_EQ(TextOf(edit), "1");
    EXPECT_EQ(spin.SetPos32(12345), 1);
    EXPECT_EQ(TextOf(edit), "10000"); // no thousands separator
    EXPECT_EQ(spin.GetPos32(), 10000);
    EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), edit);
    RECT er, ur;
    GetWindowRect(edit, &er);
    GetWindowRect(spin.GetSafeHwnd(), &ur);
    EXPECT_EQ(ur.left, 10); // UDS_ALIGNLEFT
    EXPECT_EQ(er.left, ur.right);
}

class Progress : public CommonControlTest
{
};

TEST_F(Progress, RangePositionAndStep)
{
    HWND h = Make(PROGRESS_CLASS, "", 0, 10, 10, 200, 20, 331);
    struct Step
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result; // what the message answers
        int pos;        // the position after it
    } const steps[] = {
        {PBM_GETPOS, 0, 0, 0, 0},
        {PBM_SETPOS, 40, 0, 0, 40},
        {PBM_SETPOS, 150, 0, 40, 100}, // kept inside the range
        {PBM_SETPOS, 0, 0, 100, 0},
        {PBM_STEPIT, 0, 0, 0, 10}, // the default step is 10
        {PBM_SETSTEP, 35, 0, 10, 10},
        {PBM_STEPIT, 0, 0, 10, 45},
        {PBM_STEPIT, 0, 0, 45, 80},
        {PBM_STEPIT, 0, 0, 80, 15}, // past the end it goes round
        {PBM_DELTAPOS, static_cast<WPARAM>(-20), 0, 15, 0},
        {PBM_SETRANGE, 0, MAKELPARAM(10, 20), MAKELONG(0, 100), 10},
        {PBM_SETRANGE32, static_cast<WPARAM>(-5), 5, MAKELONG(10, 20), 5},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.msg);
        EXPECT_EQ(SendMessage(h, s.msg, s.wParam, s.lParam), s.result);
        EXPECT_EQ(SendMessage(h, PBM_GETPOS, 0, 0), s.pos);
    }
    PBRANGE range{};
    EXPECT_EQ(SendMessage(h, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), -5);
    EXPECT_EQ(range.iHigh, 5);

    // Drawn: the done part in the accent colour, the rest not.
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(10, 40, 210, 60), CWnd::FromHandle(m_parent), 332));
    bar.SetRange(0, 100);
    bar.SetPos(50);
    EXPECT_EQ(PixelAt(bar.GetSafeHwnd(), 40, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(PixelAt(bar.GetSafeHwnd(), 160, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(bar.OffsetPos(10), 50);
    EXPECT_EQ(bar.GetPos(), 60);
}
