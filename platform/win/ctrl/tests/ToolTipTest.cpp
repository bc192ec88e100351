// Tooltips on the fake clock: tools by rectangle and by window, the delays,
// the text request, and CWnd::EnableToolTips.
#include "CommonControlTest.h"

#include "platform/win/framework/AppLoop.h"

#include <cstdlib>
#include <cstring>

namespace
{

// As UTF-8 this is 96 bytes, more than the 80 of a text request's szText, and the cut falls inside
// a character. The first 48 bytes are 15 + 1 + 31 + 1, then come three-byte characters: ten of
// them end at byte 78, and the eleventh spans bytes 79 to 81.
const char kLong[] = "生产领料单 Production material requisition 按工单发放原材料并记录批次和数量";

} // namespace

class ToolTip : public CommonControlTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tip.Create(CWnd::FromHandle(m_parent), TTS_ALWAYSTIP));
        // Read back from the control, so the waits below follow its own delay instead of a fixed
        // number.
        m_delay = static_cast<DWORD>(m_tip.GetDelayTime(TTDT_INITIAL));
    }
    // A rectangle tool of the parent, watched by the tooltip itself.
    void AddRectTool(LPCTSTR text, UINT flags = TTF_SUBCLASS)
    {
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = flags;
        ti.hwnd = m_parent;
        // This id comes back in the log, as in "TTN_SHOW 7".
        ti.uId = 7;
        ti.rect = RECT{20, 20, 120, 60};
        // The field is not const, hence the cast. It also carries LPSTR_TEXTCALLBACK, which is a
        // marker and not a string: it makes the tooltip ask for the text with TTN_NEEDTEXT.
        ti.lpszText = const_cast<LPSTR>(text);
        ASSERT_TRUE(m_tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    // The queue is run before returning, so the tooltip has seen the move and started its delay
    // before the test's next Wait.
    static void MoveTo(HWND h, int x, int y)
    {
        MouseMove(ClientToScreenPoint(h, POINT{x, y}));
        RunUntilIdle();
    }
    bool Shown() const { return IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }
    CString TipText() const { return TextOf(m_tip.GetSafeHwnd()); }

    CToolTipCtrl m_tip;
    DWORD m_delay = 0;
};

TEST_F(ToolTip, ShowsAfterTheDelayAndPopsAfterThirtySeconds)
{
    AddRectTool("开始日期 Begin date");
    m_tip.SetDelayTime(TTDT_AUTOPOP, 30000);
    EXPECT_EQ(m_delay, GetDoubleClickTime());
    MoveTo(m_parent, 30, 30);
    // One millisecond short of the delay and then the last one, which pins the moment of showing
    // exactly. The pop after 30000 is pinned the same way.
    Wait(m_delay - 1);
    EXPECT_FALSE(Shown());
    Wait(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipText(), "开始日期 Begin date");
    RECT tr;
    GetWindowRect(m_tip.GetSafeHwnd(), &tr);
    const POINT at = ClientToScreenPoint(m_parent, POINT{30, 30});
    EXPECT_GE(tr.top, at.y); // below the pointer
    Wait(30000 - 1);
    EXPECT_TRUE(Shown());
    Wait(1);
    EXPECT_FALSE(Shown());
    Wait(5000); // not again while the pointer stays
    EXPECT_FALSE(Shown());
    // Notes() hands over what was logged since the previous call: the later check expects two
    // pairs, although the tip has by then been shown three times.
    EXPECT_EQ(Notes(), (Log{"TTN_SHOW 7", "TTN_POP 7"}));

    // Leaving hides at once; coming back starts over; a click hides.
    MoveTo(m_parent, 200, 200);
    MoveTo(m_parent, 40, 40);
    Wait(m_delay);
    EXPECT_TRUE(Shown());
    MoveTo(m_parent, 200, 200);
    EXPECT_FALSE(Shown());
    MoveTo(m_parent, 40, 40);
    Wait(m_delay);
    ClickAt(m_parent, 40, 40);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Notes(), (Log{"TTN_SHOW 7", "TTN_POP 7", "TTN_SHOW 7", "TTN_POP 7"}));

    // A new rectangle and a new text.
    MoveTo(m_parent, 200, 200);
    // The new rectangle swaps the two test points: (30, 30) was inside 20..120 by 20..60 and is
    // now outside, while (200, 200) is now inside. A tooltip still using the old rectangle would
    // fail both checks that follow.
    m_tip.SetToolRect(CWnd::FromHandle(m_parent), 7, CRect(150, 150, 250, 250));
    m_tip.UpdateTipText("结束日期 End date", CWnd::FromHandle(m_parent), 7);
    MoveTo(m_parent, 30, 30);
    Wait(m_delay);
    EXPECT_FALSE(Shown());
    MoveTo(m_parent, 200, 200);
    Wait(m_delay);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(TipText(), "结束日期 End date");
    CString text;
    m_tip.GetText(text, CWnd::FromHandle(m_parent), 7);
    EXPECT_EQ(text, "结束日期 End date");
}

TEST_F(ToolTip, AskedTextComesFromTheBufferOrTheCallersPointer)
{
    AddRectTool(LPSTR_TEXTCALLBACK);
    enum class Answer
    {
        FullBuffer,
        Pointer,
        Empty
    } answer = Answer::FullBuffer;
    // The lambda holds the local by reference, so the loop below changes the reply between rounds
    // without setting a new handler.
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != TTN_NEEDTEXT) return 0;
        auto* info = reinterpret_cast<NMTTDISPINFO*>(hdr);
        // The request arrives with lpszText already pointing at its own buffer, so a handler may
        // just fill szText or redirect the pointer.
        EXPECT_EQ(info->lpszText, info->szText);
        // Fills the whole buffer and leaves no terminating zero, so the reader has to stop at the
        // buffer's end by itself.
        if (answer == Answer::FullBuffer) std::memcpy(info->szText, kLong, sizeof(info->szText));
        // The array is static and so outlives the handler's return. The 80-byte limit does not
        // apply on this path: the full 96 bytes are expected.
        if (answer == Answer::Pointer) info->lpszText = const_cast<LPSTR>(kLong);
        return 0;
    };
    struct Case
    {
        Answer answer;
        std::string want; // empty: no tip
    } const cases[] = {
        // 80 bytes without an end: 79 are read, and the character that the
        // 80th byte belongs to is dropped whole.
        {Answer::FullBuffer, std::string(kLong, 78)},
        {Answer::Pointer, kLong},
        {Answer::Empty, ""},
    };
    for (const Case& c : cases)
    {
        answer = c.answer;
        MoveTo(m_parent, 30, 30);
        Wait(m_delay);
        EXPECT_EQ(Shown(), !c.want.empty());
        if (!c.want.empty())
        {
            EXPECT_EQ(std::string(TipText().GetString()), c.want);
        }
        // Leaving the tool ends the round. The next entry then asks for the text anew, which gives
        // one TTN_NEEDTEXT per case; the empty answer adds no TTN_SHOW after its own.
        MoveTo(m_parent, 200, 200);
    }
    EXPECT_EQ(Notes(), (Log{"TTN_NEEDTEXT 7", "TTN_SHOW 7", "TTN_POP 7", "TTN_NEEDTEXT 7",
                            "TTN_SHOW 7", "TTN_POP 7", "TTN_NEEDTEXT 7"}));
}

TEST_F(ToolTip, AWindowToolByRelayedMessages)
{
    HWND button = Make(WC_BUTTON, "确定 OK", BS_PUSHBUTTON, 300, 20, 100, 30, 60);
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    ti.hwnd = m_parent;
    // With TTF_IDISHWND the id is the window handle itself, and the tool's area is that window, so
    // no rectangle is set.
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    ti.lpszText = LPSTR_TEXTCALLBACK;
    m_tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    UINT_PTR askedFor = 0;
    UINT askedFlags = 0;
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != TTN_NEEDTEXT) return 0;
        auto* info = reinterpret_cast<NMTTDISPINFO*>(hdr);
        askedFor = hdr->idFrom;
        askedFlags = info->uFlags;
        std::strcpy(info->szText, "保存 Save");
        return 0;
    };
    // The tool has no TTF_SUBCLASS, so the tooltip does not see the button's messages unless they
    // are relayed. MoveTo places the pointer first; the relayed copy then carries the same spot in
    // client coordinates in lParam and in screen coordinates in pt.
    auto relayMove = [&](int x, int y)
    {
        MoveTo(button, x, y);
        MSG msg{
            button, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, ClientToScreenPoint(button, POINT{x, y})};
        m_tip.RelayEvent(&msg);
    };
    relayMove(10, 10);
    Wait(m_delay);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipText(), "保存 Save");
    EXPECT_EQ(askedFor, reinterpret_cast<UINT_PTR>(button));
    EXPECT_TRUE(askedFlags & TTF_IDISHWND);
    // TTF_TRANSPARENT: the pointer passes through the tip.
    EXPECT_EQ(m_tip.SendMessage(WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    TOOLINFO current{};
    current.cbSize = sizeof(current);
    EXPECT_TRUE(m_tip.SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(button));

    // Deactivated, no tips; activated again, they come back.
    m_tip.Activate(FALSE);
    EXPECT_FALSE(Shown());
    relayMove(12, 12);
    // Twice the delay, so that a tip that merely came late would be caught too.
    Wait(m_delay * 2);
    EXPECT_FALSE(Shown());
    m_tip.Activate(TRUE);
    relayMove(14, 14);
    Wait(m_delay);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_tip.GetToolCount(), 1);
    m_tip.DelTool(CWnd::FromHandle(button));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_tip.GetToolCount(), 0);
}

namespace
{

// A window with tips: the left part is a rectangle tool of its own, its
// child controls are tools through the base hit test.
class TipsWnd : public CWnd
{
public:
    // Returning a value other than -1 reports a hit. The text is allocated with strdup because the
    // framework takes ownership of lpszText and releases it with free; a literal must not be
    // stored here.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override
    {
        if (point.x >= 100) return CWnd::OnToolHitTest(point, pTI);
        pTI->hwnd = m_hWnd;
        pTI->uId = 5;
        pTI->rect = RECT{0, 0, 100, 100};
        pTI->lpszText = strdup("左边 Left part");
        return 5;
    }

protected:
    // Answers for the child controls, whose tools use the window handle as id. GetDlgCtrlID turns
    // that handle into the control's number, so the button with id 61 gives "控件 61". Other
    // messages must go on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXT)
        {
            auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
            std::snprintf(info->szText, sizeof(info->szText), "控件 %d",
                          ::GetDlgCtrlID(reinterpret_cast<HWND>(info->hdr.idFrom)));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Walks the top-level windows from the top of the z-order and returns the first tooltip, visible
// or hidden. Null therefore means that no such window exists, which is stronger than not being
// shown.
HWND ThreadTip()
{
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        char cls[32] = {};
        GetClassName(h, cls, sizeof(cls));
        if (std::string(cls) == TOOLTIPS_CLASS) return h;
    }
    return nullptr;
}

} // namespace

class WndToolTips : public CommonControlTest
{
protected:
    // The application's loop: each message is offered to PreTranslateMessage.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!AfxPreTranslateMessage(&msg))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    }
    // The move goes through Pump because the framework runs the tool hit test from
    // PreTranslateMessage; a plain dispatch loop would skip it.
    static void MoveTo(HWND h, int x, int y)
    {
        MouseMove(ClientToScreenPoint(h, POINT{x, y}));
        Pump();
    }
};

TEST_F(WndToolTips, TheHitTestDrivesTheThreadsTooltip)
{
    TipsWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxWndClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                             m_parent, reinterpret_cast<HMENU>(50)));
    HWND button = CreateWindowEx(0, WC_BUTTON, "b", WS_CHILD | WS_VISIBLE, 150, 20, 80, 30,
                                 wnd.m_hWnd, reinterpret_cast<HMENU>(61), nullptr, nullptr);
    const DWORD delay = GetDoubleClickTime();
    MoveTo(wnd.m_hWnd, 30, 30);
    Wait(delay);
    EXPECT_EQ(ThreadTip(), nullptr); // tips are off until enabled

    wnd.EnableToolTips(TRUE);
    // A different point from the move above, so the pointer really changes position now that tips
    // are enabled.
    MoveTo(wnd.m_hWnd, 32, 32);
    Wait(delay);
    HWND tip = ThreadTip();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(TextOf(tip), "左边 Left part");

    // From one tool straight to another: the old tip goes at once, and the same tooltip window
    // comes back with the new text after the delay.
    MoveTo(button, 10, 10);
    EXPECT_FALSE(IsWindowVisible(tip));
    Wait(delay);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(TextOf(tip), "控件 61");

    MoveTo(wnd.m_hWnd, 250, 150); // nothing there
    EXPECT_FALSE(IsWindowVisible(tip));
    wnd.EnableToolTips(FALSE);
    // This point lies in the left part, which had a tip while they were enabled, so the hidden tip
    // is due to the switch.
    MoveTo(wnd.m_hWnd, 30, 30);
    Wait(delay);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTip, WithoutAlwaysTipOnlyWhileItsWindowIsActive)
{
    CToolTipCtrl tip;
    // Created without TTS_ALWAYSTIP, unlike the fixture's m_tip, which has no tools in this test
    // and stays out of the way.
    ASSERT_TRUE(tip.Create(CWnd::FromHandle(m_parent)));
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_parent;
    ti.uId = 3;
    ti.rect = RECT{20, 20, 120, 60};
    ti.lpszText = const_cast<LPSTR>("仅活动时 Only when active");
    tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));

    HWND other = CreateWindowEx(0, "ControlTestParent", "other", WS_POPUP | WS_VISIBLE, 700, 0, 100,
                                100, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    MoveTo(m_parent, 30, 30);
    Wait(m_delay * 2);
    EXPECT_FALSE(IsWindowVisible(tip.GetSafeHwnd()));
    // The pointer leaves before activation changes, so the move back is a fresh entry into the
    // rectangle and starts a new delay.
    MoveTo(m_parent, 200, 200);
    SetActiveWindow(m_parent);
    MoveTo(m_parent, 30, 30);
    Wait(m_delay);
    EXPECT_TRUE(IsWindowVisible(tip.GetSafeHwnd()));
    DestroyWindow(other);
}
