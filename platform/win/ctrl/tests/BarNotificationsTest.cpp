// What the bar controls tell their parent, as one table: the trigger, the
// parent's answers, and the notifications the receiver gets, in order,
// with their sender's id and main values. The behaviour tests of each bar
// hold the rest (hot tracking, clicks, drop-downs, custom-draw stages, the
// customize dialog's sequence).
#include "BarTest.h"

#include <algorithm>
#include <cstring>

// Runs one table of cases against real bar controls and compares the notifications logged by the
// parent with the expected list, entry by entry. The fixture builds a tool bar with id 7 or a
// rebar with id 9, and those ids begin the logged lines. For each row the test builds the control,
// throws away what that logged, installs the row's answer, acts, reads the log and then destroys
// the parent's children. Rows share one parent and one log, so this order is what keeps them
// independent.
class BarNotifications : public BarTest
{
protected:
    HWND MakeToolBar(DWORD style = TBSTYLE_FLAT)
    {
        HWND bar = MakeBar(TOOLBARCLASSNAME, style, 7);
        // Commands are 101, 102 and 103 at indexes 0 to 2; the rows name buttons by index while
        // the log shows commands.
        auto buttons = Buttons(3, 101);
        buttons[1].fsStyle = BTNS_DROPDOWN;
        // This value returns in the lParam of TBN_GETINFOTIP and is checked after the last row.
        buttons[2].dwData = 55;
        SendMessage(bar, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons.data()));
        return bar;
    }
    HWND MakeReBar()
    {
        HWND bar = MakeBar(REBARCLASSNAME, RBS_VARHEIGHT, 9);
        // Both bands are 24 high and neither has RBBS_BREAK, so they share a row. The height cases
        // depend on this: a third band of 20 fits that row, one of 30 with a break adds to the
        // bar.
        for (UINT id = 1; id <= 2; ++id)
            InsertBand(bar, id, 24, 0);
        return bar;
    }
    void InsertBand(HWND bar, UINT id, UINT cy, UINT style, HWND child = nullptr)
    {
        // The static is created in m_parent only because a child needs a parent; inserting the
        // band moves it into the rebar.
        if (!child)
            child = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_parent,
                                   nullptr, nullptr, nullptr);
        REBARBANDINFO info{};
        info.cbSize = sizeof(info);
        // The rebar reads just the fields named in this mask, so a new field set below needs its
        // flag here.
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_STYLE | RBBIM_SIZE;
        info.fStyle = style;
        info.hwndChild = child;
        info.cxMinChild = 40;
        info.cyMinChild = cy;
        info.cx = 200;
        info.wID = id;
        // Index -1 appends. The log shows the zero-based index and not wID, so the band with id 3
        // appears as "band 2".
        SendMessage(bar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
    }
    void ClickAtItem(HWND bar, int i)
    {
        // The rectangle is in the bar's client coordinates; four pixels in from its top left
        // corner lands inside the button.
        RECT rc{};
        SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        ClickAt(bar, rc.left + 4, rc.top + 4);
    }
};

TEST_F(BarNotifications, EachTriggerTellsTheReceiverInOrder)
{
    struct Row
    {
        const char* what;
        std::function<HWND()> setup; // what it logs is dropped
        // A null function, or a result of -1, leaves the parent's default answer in force.
        std::function<LRESULT(NMHDR*)> answer;
        std::function<void(HWND)> act;
        Log want;
    };
    // The row lambdas capture these two by reference, so they are declared before the table and
    // outlive it.
    HWND other = nullptr;
    LPARAM tipData = 0;
    // Band 1's grip dragged below the bar.
    auto dragSecondDown = [](HWND b)
    {
        // Band 1 is the second band. The press is just inside its left edge, on the grip, and the
        // pointer then goes 60 pixels straight down, past the bottom of the 24-high row, which
        // asks for a new row. The mouse helpers take screen points, hence the conversion.
        RECT rc{};
        SendMessage(b, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&rc));
        const POINT from = ClientToScreenPoint(b, POINT{rc.left + 4, rc.top + 6});
        MouseMove(from);
        MouseDown(from);
        MouseMove(POINT{from.x, from.y + 60});
        MouseUp(POINT{from.x, from.y + 60});
        RunUntilIdle();
    };
    const Row rows[] = {
        {"a click: NM_RELEASEDCAPTURE as the capture goes, then WM_COMMAND",
         [&] { return MakeToolBar(0); },
         nullptr,
         [&](HWND b) { ClickAtItem(b, 0); },
         {"7 NM_RELEASEDCAPTURE", "COMMAND 101"}},
        {"TBN_DROPDOWN answered TBDDRET_NODEFAULT: the press becomes a click",
         [&] { return MakeToolBar(0); },
         [](NMHDR* h) -> LRESULT { return h->code == TBN_DROPDOWN ? TBDDRET_NODEFAULT : -1; },
         [&](HWND b) { ClickAtItem(b, 1); },
         {"7 TBN_DROPDOWN 102", "7 NM_RELEASEDCAPTURE", "COMMAND 102"}},
        {"TB_SETPARENT: the notifications go to the new owner, not the parent",
         [&]
         {
             // Only m_parent has the logging procedure. The new owner is a plain static that logs
             // nothing, so an empty list shows that neither the drop-down notification nor a
             // command reached the parent.
             HWND b = MakeToolBar(0);
             other = CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 1, 1, m_parent, nullptr,
                                    nullptr, nullptr);
             SendMessage(b, TB_SETPARENT, reinterpret_cast<WPARAM>(other), 0);
             return b;
         },
         nullptr,
         [&](HWND b) { ClickAtItem(b, 1); },
         {}},
        {"TBN_GETINFOTIP: the command id and the button's data",
         [&] { return MakeToolBar(); },
         [&](NMHDR* h) -> LRESULT
         {
             // The structure is read while the notification is being handled, and only the value
             // is kept. Returning -1 afterwards leaves the default answer.
             if (h->code == TBN_GETINFOTIP) tipData = reinterpret_cast<NMTBGETINFOTIP*>(h)->lParam;
             return -1;
         },
         [&](HWND b)
         {
             // Asks for the tip directly, with no hovering or timer. Index 2 is the button with
             // command 103 and data 55.
             char tip[16];
             ToolBarGetInfoTip(b, 2, tip, sizeof(tip));
         },
         {"7 TBN_GETINFOTIP 103"}},
        {"TBN_INITCUSTOMIZE answered TBNRF_ENDCUSTOMIZE: no dialog, the adjustment ends",
         [&]
         {
             RegisterDialogStandIn();
             return MakeToolBar();
         },
         [](NMHDR* h) -> LRESULT { return h->code == TBN_INITCUSTOMIZE ? TBNRF_ENDCUSTOMIZE : -1; },
         [](HWND b) { EXPECT_FALSE(SendMessage(b, TB_CUSTOMIZE, 0, 0)); },
         {"7 TBN_BEGINADJUST", "7 TBN_INITCUSTOMIZE", "7 TBN_ENDADJUST"}},
        {"a band in a new row: RBN_CHILDSIZE for every child, then RBN_HEIGHTCHANGE",
         [&] { return MakeReBar(); },
         nullptr,
         [&](HWND b) { InsertBand(b, 3, 30, RBBS_BREAK); },
         {"9 RBN_CHILDSIZE band 0", "9 RBN_CHILDSIZE band 1", "9 RBN_CHILDSIZE band 2",
          "9 RBN_HEIGHTCHANGE"}},
        {"a band in the same row, no higher: no RBN_HEIGHTCHANGE",
         [&] { return MakeReBar(); },
         nullptr,
         [&](HWND b) { InsertBand(b, 3, 20, 0); },
         {"9 RBN_CHILDSIZE band 0", "9 RBN_CHILDSIZE band 1", "9 RBN_CHILDSIZE band 2"}},
        {"deleting a band: RBN_DELETINGBAND, RBN_DELETEDBAND, then the layout",
         [&] { return MakeReBar(); },
         nullptr,
         [](HWND b) { SendMessage(b, RB_DELETEBAND, 0, 0); },
         {"9 RBN_DELETINGBAND band 0", "9 RBN_DELETEDBAND band 0", "9 RBN_CHILDSIZE band 0"}},
        {"dragging a band into a new row: RBN_BEGINDRAG, the layout, RBN_ENDDRAG, "
         "RBN_LAYOUTCHANGED",
         [&] { return MakeReBar(); },
         [](NMHDR* h) -> LRESULT { return h->code == RBN_CHILDSIZE ? 0 : -1; },
         dragSecondDown,
         {"9 RBN_BEGINDRAG band 1", "9 RBN_CHILDSIZE band 0", "9 RBN_CHILDSIZE band 1",
          "9 RBN_HEIGHTCHANGE", "9 RBN_ENDDRAG band 1", "9 RBN_LAYOUTCHANGED"}},
        {"a refused drag: RBN_BEGINDRAG alone",
         [&] { return MakeReBar(); },
         [](NMHDR* h) -> LRESULT { return h->code == RBN_BEGINDRAG ? 1 : -1; },
         dragSecondDown,
         {"9 RBN_BEGINDRAG band 1"}},
        {"a tool bar in a band: its click reaches the rebar's parent",
         [&]
         {
             // The tool bar is created in m_parent, then moved into the third band. The setup
             // returns the tool bar and not the rebar, because the click has to be aimed at the
             // tool bar's own item rectangle.
             HWND rebar = MakeReBar();
             HWND tools = CreateWindowEx(
                 0, TOOLBARCLASSNAME, "",
                 WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, 0,
                 100, 24, m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr,
                 nullptr);
             auto buttons = Buttons(1, 101);
             SendMessage(tools, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(buttons.data()));
             InsertBand(rebar, 3, 24, 0, tools);
             return tools;
         },
         nullptr,
         [&](HWND t) { ClickAtItem(t, 0); },
         {"7 NM_RELEASEDCAPTURE", "COMMAND 101"}},
        {"the status bar's simple mode: SBN_SIMPLEMODECHANGE on a change only",
         [&] { return MakeBar(STATUSCLASSNAME, 0, 5); },
         nullptr,
         [](HWND s)
         {
             // Three messages give two notifications: off to on is a change, on to on is not, and
             // on to off is.
             SendMessage(s, SB_SIMPLE, TRUE, 0);
             SendMessage(s, SB_SIMPLE, TRUE, 0);
             SendMessage(s, SB_SIMPLE, FALSE, 0);
         },
         {"5 SBN_SIMPLEMODECHANGE", "5 SBN_SIMPLEMODECHANGE"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Setup must run with default answers, not with those of the row before.
        m_answer = nullptr;
        HWND h = row.setup();
        // Called for its effect: it lets pending messages run and empties the log, so that the
        // RBN_CHILDSIZE lines from building a rebar, for example, don't count as the row's result.
        Notes();
        m_answer = [&](NMHDR* hdr) -> LRESULT
        {
            // Hot tracking follows the pointer and would add noise to the click rows, so row
            // answers never see it. The parent logs before it asks for an answer, so the entries
            // still have to be removed below.
            if (hdr->code == TBN_HOTITEMCHANGE) return -1;
            return row.answer ? row.answer(hdr) : -1;
        };
        row.act(h);
        Log got = Notes();
        // The match is on a part of the string because each entry starts with the sender's id and
        // ends with item numbers and flags. The order of the other entries is kept, which the
        // comparison needs.
        got.erase(std::remove_if(got.begin(), got.end(),
                                 [](const std::string& n)
                                 { return n.find("TBN_HOTITEMCHANGE") != std::string::npos; }),
                  got.end());
        EXPECT_EQ(got, row.want);
        // Takes the first child until none is left. Windows inside a rebar go with it, so the
        // handle is fetched anew each time. Anything logged by this teardown is dropped by the
        // next row's first Notes().
        while (HWND child = GetWindow(m_parent, GW_CHILD))
            DestroyWindow(child);
        RunUntilIdle();
        other = nullptr;
    }
    // Stays 0 unless the info tip row ran its answer, so this also proves that the notification
    // carried the button's data.
    EXPECT_EQ(tipData, 55);
}
