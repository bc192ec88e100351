// What the common controls tell their parent, as one table: the trigger,
// and the notifications the parent gets, in order, with their parameters
// (the date carried, the position and step, the scroll code and position)
// and what the parent's answer does.
#include "CommonControlTest.h"

#include <cstring>

// Runs a table of scenarios against one parent window: a row builds a control, plays input on it,
// and the strings the parent logged are compared with the expected list. The lambdas before the
// table make the controls and the gestures that several rows share. The parent's reply goes
// through the fixture's m_answer, which is filled from the row after setup and which a row's act
// may replace. The loop empties the log after setup and removes the windows after the check, so
// one row's messages and windows don't reach the next.
class CommonNotifications : public CommonControlTest
{
};

TEST_F(CommonNotifications, EachTriggerTellsTheParentInOrder)
{
    // The rows are brace-initialised in this order, so moving a field means rewriting the table. A
    // row that leaves out the last field gets a null answer, and the parent then replies 0.
    struct Row
    {
        const char* what;
        std::function<HWND()> setup; // makes the control; what it says is dropped
        std::function<void(HWND)> act;
        Log want;
        std::function<LRESULT(NMHDR*)> answer = nullptr;
    };
    // The start date is the day before a leap day, so one step to the right must give 2024-02-29
    // and not 1 March.
    auto picker = [this](DWORD style)
    {
        HWND h = Make(DATETIMEPICK_CLASS, "", WS_TABSTOP | style, 10, 10, 180, 26, 301);
        SYSTEMTIME st = Date(2024, 2, 28);
        SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
        SetFocus(h);
        return h;
    };
    // With position 5 in 0 to 10, one step up is reported as "5 +1" and ends at 6, clear of both
    // limits.
    auto upDown = [this](DWORD style)
    {
        HWND h = Make(UPDOWN_CLASS, "", style, 300, 10, 20, 40, 401);
        SendMessage(h, UDM_SETRANGE32, 0, 10);
        SendMessage(h, UDM_SETPOS32, 0, 5);
        return h;
    };
    auto clickUpper = [this](HWND h) { ClickAt(h, 5, 5); };
    // TTF_SUBCLASS lets the tip watch the parent's mouse messages itself, so no row has to relay
    // them. The text callback makes it ask for its text with TTN_NEEDTEXT, and uId 9 is the number
    // seen in the log.
    auto tool = [this]
    {
        HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                                  0, 0, m_parent, nullptr, nullptr, nullptr);
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = m_parent;
        ti.uId = 9;
        ti.rect = RECT{300, 300, 400, 400};
        ti.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
        return tip;
    };
    // The point lies in the middle of the tool's 300 to 400 square. One wait spans both the delay
    // before the tip shows and the 30000 ms set as its autopop time, so TTN_SHOW and TTN_POP fall
    // in the same row.
    auto hover = [this](HWND)
    {
        MouseMove(ClientToScreenPoint(m_parent, POINT{350, 350}));
        RunUntilIdle();
        Wait(GetDoubleClickTime() + 30000);
    };
    // Fills the text in the structure's own buffer, so no string has to outlive the call. The row
    // without this answer leaves the text empty.
    auto fillText = [](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code == TTN_NEEDTEXT)
            std::strcpy(reinterpret_cast<NMTTDISPINFO*>(hdr)->szText, "提示 Tip");
        return 0;
    };

    const Row rows[] = {
        {"F4 and Enter: DTN_DROPDOWN, DTN_DATETIMECHANGE with the date, DTN_CLOSEUP",
         [&] { return picker(DTS_SHOWNONE); },
         [&](HWND)
         {
             // The arrow moves the mark from the 28th to the 29th and Enter accepts it; the change
             // is expected before the close.
             Press(VK_F4);
             Press(VK_RIGHT);
             Press(VK_RETURN);
         },
         {"DTN_DROPDOWN 301", "DTN_DATETIMECHANGE 301 2024-02-29", "DTN_CLOSEUP 301"}},
        {"the parent may close the calendar from DTN_DROPDOWN",
         [&] { return picker(0); },
         [&](HWND h)
         {
             // The handle is captured by value because m_answer stays set after this act has
             // returned, until the loop clears it.
             m_answer = [h](NMHDR* hdr) -> LRESULT
             {
                 if (hdr->code == DTN_DROPDOWN) SendMessage(h, DTM_CLOSEMONTHCAL, 0, 0);
                 return 0;
             };
             Press(VK_F4);
             EXPECT_EQ(SendMessage(h, DTM_GETMONTHCAL, 0, 0), 0);
         },
         {"DTN_DROPDOWN 301", "DTN_CLOSEUP 301"}},
        {"Space with DTS_SHOWNONE: DTN_DATETIMECHANGE with GDT_NONE, then with the date",
         [&] { return picker(DTS_SHOWNONE); },
         [&](HWND)
         {
             // The first Space unticks the box and reports no date; the second ticks it again and
             // brings back the 28th, which the control had kept.
             Press(VK_SPACE);
             Press(VK_SPACE);
         },
         {"DTN_DATETIMECHANGE 301 none", "DTN_DATETIMECHANGE 301 2024-02-28"}},
        {"setting the date, or none, says nothing",
         [&] { return picker(DTS_SHOWNONE); },
         [](HWND h)
         {
             SYSTEMTIME st = Date(2025, 1, 1);
             SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
             SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
         },
         {}},
        {"an up-down's upper arrow: UDN_DELTAPOS, WM_VSCROLL with the position, SB_ENDSCROLL",
         [&] { return upDown(0); },
         clickUpper,
         {"UDN_DELTAPOS 401 5 +1", "VSCROLL SB_THUMBPOSITION 6", "VSCROLL SB_ENDSCROLL"}},
        {"UDS_HORZ: WM_HSCROLL",
         [&] { return upDown(UDS_HORZ); },
         [&](HWND h) { ClickAt(h, 15, 20); },
         {"UDN_DELTAPOS 401 5 +1", "HSCROLL SB_THUMBPOSITION 6", "HSCROLL SB_ENDSCROLL"}},
        {"UDN_DELTAPOS answered 1: the step is refused",
         [&] { return upDown(0); },
         clickUpper,
         {"UDN_DELTAPOS 401 5 +1", "VSCROLL SB_ENDSCROLL"},
         [](NMHDR* hdr) -> LRESULT { return hdr->code == UDN_DELTAPOS ? 1 : 0; }},
        {"UDS_WRAP past the maximum goes round to the minimum",
         [&]
         {
             // Starting at the maximum, the step is announced as "10 +1", the position before
             // wrapping; the wrapped 0 shows up in the scroll message that follows.
             HWND h = upDown(UDS_WRAP);
             SendMessage(h, UDM_SETPOS32, 0, 10);
             return h;
         },
         clickUpper,
         {"UDN_DELTAPOS 401 10 +1", "VSCROLL SB_THUMBPOSITION 0", "VSCROLL SB_ENDSCROLL"}},
        {"a tip: TTN_NEEDTEXT to the tool's window, TTN_SHOW, TTN_POP after its delay",
         tool,
         hover,
         {"TTN_NEEDTEXT 9", "TTN_SHOW 9", "TTN_POP 9"},
         fillText},
        {"a tip asked for an empty text shows nothing", tool, hover, {"TTN_NEEDTEXT 9"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        HWND h = row.setup();
        Notes();
        // Set after setup, so messages sent while the control is being made are not answered by
        // the row.
        m_answer = row.answer;
        row.act(h);
        EXPECT_EQ(Notes(), row.want);
        m_answer = nullptr;
        SetFocus(nullptr);
        // The tip is a popup owned by the parent and not its child, so the loop below would not
        // find it.
        if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) DestroyWindow(h); // the tooltip
        // Asks for the first child afresh each time, since destroying a window takes it out of the
        // list.
        while (HWND child = GetWindow(m_parent, GW_CHILD))
            DestroyWindow(child);
        // Takes the pointer out of the tool's square, so that the next tip row starts with a move
        // into it.
        MouseMove(ClientToScreenPoint(m_parent, POINT{600, 10}));
        m_host.Clock().Advance(1000);
        Notes();
    }
}
