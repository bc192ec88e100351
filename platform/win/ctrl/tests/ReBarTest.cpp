// The rebar: bands laid out in rows, the bar's own size, hiding and moving
// bands, dragging them by their grips, the chevron of a cut band, and what
// the bands' children tell the parent.
#include "BarTest.h"

#include "platform/win/gdi/SysColors.h"

class ReBarTest : public BarTest
{
protected:
    // A rebar along the parent's top with bands A (id 1: 300 wide, child
    // 30 high), B (id 2: 200 wide, child 22 high) and, on a row of its own,
    // C (id 3: child 24 high). Children are statics.
    HWND MakeThreeBands(DWORD style = RBS_VARHEIGHT | RBS_BANDBORDERS)
    {
        HWND bar = MakeBar(REBARCLASSNAME, style, 9);
        AddBand(bar, 1, 100, 30, 300, 0);
        AddBand(bar, 2, 80, 22, 200, 0);
        AddBand(bar, 3, 50, 24, 0, RBBS_BREAK);
        RunUntilIdle();
        return bar;
    }
    HWND AddBand(HWND bar, UINT id, UINT cxMin, UINT cyMin, UINT cx, UINT style, UINT cxIdeal = 0)
    {
        HWND child = CreateWindowEx(
            0, WC_STATIC, "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_parent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100 + id)), nullptr, nullptr);
        REBARBANDINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_STYLE | RBBIM_IDEALSIZE |
                     (cx ? RBBIM_SIZE : 0);
        info.fStyle = style;
        info.hwndChild = child;
        info.cxMinChild = cxMin;
        info.cyMinChild = cyMin;
        info.cx = cx;
        info.wID = id;
        info.cxIdeal = cxIdeal;
        EXPECT_TRUE(SendMessage(bar, RB_INSERTBAND, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(&info)));
        return child;
    }
    static RECT BandRect(HWND bar, int i)
    {
        RECT rc{};
        SendMessage(bar, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    static std::vector<UINT> Order(HWND bar)
    {
        std::vector<UINT> ids;
        const int n = static_cast<int>(SendMessage(bar, RB_GETBANDCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
        {
            REBARBANDINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = RBBIM_ID;
            SendMessage(bar, RB_GETBANDINFO, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&info));
            ids.push_back(info.wID);
        }
        return ids;
    }
    void Drag(HWND bar, POINT from, POINT to)
    {
        MouseMove(ClientToScreenPoint(bar, from));
        MouseDown(ClientToScreenPoint(bar, from));
        RunUntilIdle();
        MouseMove(ClientToScreenPoint(bar, to));
        RunUntilIdle();
        MouseUp(ClientToScreenPoint(bar, to));
        RunUntilIdle();
    }
};

TEST_F(ReBarTest, BandsFormRowsAndTheBarTakesTheirHeight)
{
    HWND bar = MakeThreeBands();
    EXPECT_EQ(SendMessage(bar, RB_GETBANDCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(bar, RB_GETROWCOUNT, 0, 0), 2);
    const int row0 = static_cast<int>(SendMessage(bar, RB_GETROWHEIGHT, 0, 0));
    const int row1 = static_cast<int>(SendMessage(bar, RB_GETROWHEIGHT, 1, 0));
    EXPECT_EQ(row0, 34); // the highest child and its margins
    EXPECT_EQ(row1, 28);
    const int height = static_cast<int>(SendMessage(bar, RB_GETBARHEIGHT, 0, 0));
    EXPECT_GT(height, row0 + row1);
    RECT wr{}, pr{};
    GetWindowRect(bar, &wr);
    GetClientRect(m_parent, &pr);
    EXPECT_EQ(wr.top, 0);
    EXPECT_EQ(wr.right - wr.left, pr.right);
    EXPECT_EQ(wr.bottom - wr.top, height);

    // A keeps its width; B, last in its row, takes the rest; C a row alone.
    EXPECT_EQ(BandRect(bar, 0).left, 0);
    EXPECT_EQ(BandRect(bar, 0).right, 300);
    EXPECT_GT(BandRect(bar, 1).left, 300);
    EXPECT_EQ(BandRect(bar, 1).right, pr.right);
    EXPECT_EQ(BandRect(bar, 2).top, height - row1);
    EXPECT_EQ(BandRect(bar, 2).right, pr.right);

    // The children became the rebar's, after the band's header.
    RECT border{};
    SendMessage(bar, RB_GETBANDBORDERS, 0, reinterpret_cast<LPARAM>(&border));
    HWND a = GetDlgItem(bar, 101);
    ASSERT_NE(a, nullptr);
    RECT ar{};
    GetWindowRect(a, &ar);
    POINT at{ar.left, ar.top};
    ScreenToClient(bar, &at);
    EXPECT_EQ(at.x, border.left);
    EXPECT_EQ(at.y, (row0 - 30) / 2);
    EXPECT_EQ(ar.bottom - ar.top, 30);

    EXPECT_EQ(SendMessage(bar, RB_IDTOINDEX, 3, 0), 2);
    EXPECT_EQ(SendMessage(bar, RB_IDTOINDEX, 99, 0), -1);

    // Hiding B gives its room to A and hides its child.
    SendMessage(bar, RB_SHOWBAND, 1, FALSE);
    EXPECT_EQ(BandRect(bar, 0).right, pr.right);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar, 102)));
    // Moving C first: A (no break) joins its row.
    SendMessage(bar, RB_MOVEBAND, 2, 0);
    EXPECT_EQ(Order(bar), (std::vector<UINT>{3, 1, 2}));
    EXPECT_EQ(SendMessage(bar, RB_GETROWCOUNT, 0, 0), 1);
    SendMessage(bar, RB_SHOWBAND, 2, TRUE);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(bar, 102)));

    // Without RBS_VARHEIGHT every row is as high as the highest band.
    HWND even = MakeThreeBands(0);
    EXPECT_EQ(SendMessage(even, RB_GETROWHEIGHT, 1, 0), 34);
}

TEST_F(ReBarTest, GripsDragBandsAlongAndBetweenRows)
{
    HWND bar = MakeThreeBands();
    const int height = static_cast<int>(SendMessage(bar, RB_GETBARHEIGHT, 0, 0));
    // C from the second row into the first, past B's start: at its end.
    Drag(bar, POINT{4, BandRect(bar, 2).top + 10}, POINT{450, 10});
    EXPECT_EQ(SendMessage(bar, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(Order(bar), (std::vector<UINT>{1, 2, 3}));
    EXPECT_LT(SendMessage(bar, RB_GETBARHEIGHT, 0, 0), height);
    // A below the last row: a row of its own at the bottom.
    const int now = static_cast<int>(SendMessage(bar, RB_GETBARHEIGHT, 0, 0));
    Drag(bar, POINT{4, 10}, POINT{40, now + 20});
    EXPECT_EQ(SendMessage(bar, RB_GETROWCOUNT, 0, 0), 2);
    EXPECT_EQ(Order(bar), (std::vector<UINT>{2, 3, 1}));
    // Along a row: dragging C's grip left narrows B by as much.
    const int bWidth = BandRect(bar, 0).right - BandRect(bar, 0).left;
    const RECT c = BandRect(bar, 1);
    Drag(bar, POINT{c.left + 4, c.top + 10}, POINT{c.left + 4 - 50, c.top + 10});
    EXPECT_EQ(BandRect(bar, 0).right - BandRect(bar, 0).left, bWidth - 50);
    EXPECT_EQ(BandRect(bar, 1).left, c.left - 50);

    // The parent may refuse a drag.
    m_answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == RBN_BEGINDRAG ? 1 : -1; };
    Drag(bar, POINT{4, BandRect(bar, 2).top + 10}, POINT{450, 10});
    EXPECT_EQ(Order(bar), (std::vector<UINT>{2, 3, 1}));
}

TEST_F(ReBarTest, AFirstBandIsLaidOutAtTheParentsWidth)
{
    HWND bar = MakeBar(REBARCLASSNAME, RBS_VARHEIGHT, 9);
    AddBand(bar, 1, 50, 24, 0, 0);
    RECT pr{};
    GetClientRect(m_parent, &pr);
    EXPECT_EQ(BandRect(bar, 0).right, pr.right);
}

TEST_F(ReBarTest, ACutBandShowsAChevronThatTellsTheParent)
{
    HWND bar = MakeBar(REBARCLASSNAME, RBS_VARHEIGHT | RBS_BANDBORDERS, 9);
    AddBand(bar, 1, 0, 24, 0, RBBS_USECHEVRON, 300);
    SetWindowPos(m_parent, nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOMOVE);
    SendMessage(bar, WM_SIZE, 0, 0);
    REBARBANDINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHEVRONLOCATION;
    SendMessage(bar, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&info));
    const RECT chevron = info.rcChevronLocation;
    EXPECT_EQ(chevron.right, 200);
    RBHITTESTINFO ht{};
    ht.pt = POINT{(chevron.left + chevron.right) / 2, (chevron.top + chevron.bottom) / 2};
    EXPECT_EQ(SendMessage(bar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 0);
    EXPECT_EQ(ht.flags, static_cast<UINT>(RBHT_CHEVRON));
    // The chevron's child area ends before it.
    RECT child{};
    GetWindowRect(GetDlgItem(bar, 101), &child);
    POINT right{child.right, child.top};
    ScreenToClient(bar, &right);
    EXPECT_LE(right.x, chevron.left);

    RECT pushed{};
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code == RBN_CHEVRONPUSHED) pushed = reinterpret_cast<NMREBARCHEVRON*>(hdr)->rc;
        return -1;
    };
    Notes();
    ClickAt(bar, ht.pt.x, ht.pt.y);
    EXPECT_TRUE(EqualRect(&pushed, &chevron));
    SendMessage(bar, RB_PUSHCHEVRON, 0, 42);
    EXPECT_EQ(Notes(),
              (Log{"9 RBN_CHEVRONPUSHED band 0 nm 0", "9 RBN_CHEVRONPUSHED band 0 nm 42"}));

    // Wide enough: no chevron.
    SetWindowPos(m_parent, nullptr, 0, 0, 640, 300, SWP_NOZORDER | SWP_NOMOVE);
    SendMessage(bar, WM_SIZE, 0, 0);
    SendMessage(bar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    EXPECT_EQ(ht.flags, static_cast<UINT>(RBHT_CLIENT));
}

TEST_F(ReBarTest, ChildrenSpeakToTheParentAndTheParentMayResizeThem)
{
    HWND bar = MakeBar(REBARCLASSNAME, RBS_VARHEIGHT | RBS_DBLCLKTOGGLE, 9);
    HWND tools = CreateWindowEx(
        0, TOOLBARCLASSNAME, "",
        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0,
        0, 200, 30, m_parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
    auto buttons = Buttons(3, 101);
    SendMessage(tools, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons.data()));
    // The parent keeps 20 pixels free right of the child.
    m_answer = [](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code == RBN_CHILDSIZE)
            reinterpret_cast<NMREBARCHILDSIZE*>(hdr)->rcChild.right -= 20;
        return -1;
    };
    REBARBANDINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    info.hwndChild = tools;
    info.cyMinChild = 30;
    info.cx = 640;
    info.wID = 1;
    SendMessage(bar, RB_INSERTBAND, 0, reinterpret_cast<LPARAM>(&info));
    RunUntilIdle();
    RECT tr{};
    GetWindowRect(tools, &tr);
    POINT right{tr.right, tr.top};
    ScreenToClient(bar, &right);
    EXPECT_EQ(right.x, BandRect(bar, 0).right - 2 - 20);
    Notes();

    // The tool bar's notifications come through the rebar.
    RECT b0{};
    SendMessage(tools, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&b0));
    MouseMove(ClientToScreenPoint(tools, POINT{b0.left + 4, b0.top + 4}));
    RunUntilIdle();
    EXPECT_EQ(Notes(), (Log{"7 TBN_HOTITEMCHANGE 0->101 0x11"}));

    // RBS_DBLCLKTOGGLE: a double click on the grip shrinks the band to its
    // minimum, another brings it back.
    m_answer = nullptr;
    SendMessage(bar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
    const int wide = BandRect(bar, 0).right - BandRect(bar, 0).left;
    const POINT grip = ClientToScreenPoint(bar, POINT{4, 10});
    m_host.Clock().Advance(1000);
    Click(grip);
    Click(grip);
    RunUntilIdle();
    const int narrow = BandRect(bar, 0).right - BandRect(bar, 0).left;
    EXPECT_LT(narrow, wide);
    m_host.Clock().Advance(1000);
    Click(grip);
    Click(grip);
    RunUntilIdle();
    EXPECT_GT(BandRect(bar, 0).right - BandRect(bar, 0).left, narrow);
}
