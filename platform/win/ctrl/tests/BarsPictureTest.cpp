// A picture of the bars, drawn headless and written to a PNG file
// (FAB_BARS_PNG names it; else the test's temporary folder): a rebar with
// a 24x24 tool bar (hot, checked, disabled and drop-down buttons, a child
// in a wide separator), a titled band and a cut band with its chevron, and
// a status bar with an owner-drawn part, in Chinese and English; with a few
// pixels checked.
#include "BarTest.h"

#include "platform/win/ctrl/BarLook.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"

#include <cstdlib>

class BarsPicture : public BarTest
{
protected:
    ~BarsPicture() override
    {
        ShutdownWindows();
        for (HIMAGELIST l : m_lists)
            ImageList_Destroy(l);
    }
    HWND ToolBar(int id, int n, int firstImage)
    {
        HWND bar =
            CreateWindowEx(0, TOOLBARCLASSNAME, "",
                           WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE |
                               CCS_NOPARENTALIGN | CCS_NODIVIDER,
                           0, 0, 400, 32, m_parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        HIMAGELIST images = MakeImages(8, 24);
        m_lists.push_back(images);
        SendMessage(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        SendMessage(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
        auto buttons = Buttons(n, id * 100, BTNS_BUTTON);
        for (int i = 0; i < n; ++i)
            buttons[static_cast<size_t>(i)].iBitmap = (firstImage + i) % 8;
        SendMessage(bar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        return bar;
    }
    void Band(HWND rebar, HWND child, UINT id, LPCSTR text, UINT cx, UINT cxIdeal, UINT style)
    {
        SIZE size{};
        SendMessage(child, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
        RECT wr{};
        GetWindowRect(child, &wr);
        REBARBANDINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_STYLE | RBBIM_SIZE |
                     RBBIM_IDEALSIZE | (text ? RBBIM_TEXT : 0);
        info.fStyle = style;
        info.hwndChild = child;
        info.cyMinChild = static_cast<UINT>(size.cy > 0 ? size.cy : wr.bottom - wr.top);
        info.cxMinChild = 0;
        info.cx = cx;
        info.cxIdeal = cxIdeal ? cxIdeal : static_cast<UINT>(size.cx);
        info.lpText = const_cast<LPSTR>(text);
        info.wID = id;
        SendMessage(rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
    }
    std::vector<HIMAGELIST> m_lists;
};

TEST_F(BarsPicture, ReBarToolBarsAndStatusBar)
{
    SetWindowPos(m_parent, nullptr, 0, 0, 760, 300, SWP_NOZORDER | SWP_NOMOVE);
    HWND rebar = MakeBar(REBARCLASSNAME, RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_DBLCLKTOGGLE, 59396);

    // The main tool bar: new, open, save (with text), a separator, cut
    // (checked), copy (disabled), print (drop-down, with text), a wide
    // separator holding a child, and help.
    HWND main = ToolBar(1, 0, 0);
    SendMessage(main, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("保存 Save\0打印 Print\0"));
    const TBBUTTON b[] = {
        {0, 101, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
        {1, 102, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
        {2, 103, TBSTATE_ENABLED, BTNS_AUTOSIZE | BTNS_SHOWTEXT, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1},
        {3, 104, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, -1},
        {4, 105, 0, BTNS_BUTTON, {}, 0, -1},
        {5, 106, TBSTATE_ENABLED, BTNS_DROPDOWN | BTNS_AUTOSIZE | BTNS_SHOWTEXT, {}, 0, 1},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1},
        {130, 110, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1},
        {6, 107, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
    };
    SendMessage(main, TB_ADDBUTTONS, sizeof(b) / sizeof(b[0]), reinterpret_cast<LPARAM>(b));
    RECT slot{};
    SendMessage(main, TB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&slot));
    HWND combo = CreateWindowEx(
        0, WC_EDIT, "宋体 SimSun", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY, slot.left + 2,
        slot.top + 4, slot.right - slot.left - 4, slot.bottom - slot.top - 8, main,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(110)), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    SIZE mainSize{};
    SendMessage(main, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&mainSize));
    Band(rebar, main, 1, nullptr, static_cast<UINT>(mainSize.cx + 16), 0, RBBS_USECHEVRON);

    HWND find = CreateWindowEx(0, WC_EDIT, "订单 Order 1024", WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                               0, 160, 24, m_parent, nullptr, nullptr, nullptr);
    Band(rebar, find, 2, "查找 Find:", 0, 0, 0);
    // A second row: a cut tool bar with its chevron, and a titled band.
    HWND tools = ToolBar(3, 8, 2);
    Band(rebar, tools, 3, "工具 Tools", 180, 0, RBBS_BREAK | RBBS_USECHEVRON);
    HWND view = ToolBar(4, 3, 5);
    Band(rebar, view, 4, "视图 View", 0, 0, 0);

    // The status bar: ready text, an owner-drawn stock gauge, key panes.
    HWND status = MakeBar(STATUSCLASSNAME, SBARS_SIZEGRIP, 59393);
    int rights[5] = {260, 430, 490, 550, -1};
    SendMessage(status, SB_SETPARTS, 5, reinterpret_cast<LPARAM>(rights));
    SendMessage(status, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("就绪 Ready"));
    SendMessage(status, SB_SETTEXT, 1 | SBT_OWNERDRAW, 78);
    SendMessage(status, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("\tCAP"));
    SendMessage(status, SB_SETTEXT, 3 | SBT_POPOUT, reinterpret_cast<LPARAM>("\tNUM"));
    SendMessage(status, SB_SETTEXT, 4 | SBT_NOBORDERS,
                reinterpret_cast<LPARAM>("行 12, 列 5\t\tLn 12"));
    const COLORREF gauge = GetSysColor(COLOR_HIGHLIGHT);
    m_drawItem = [&](const DRAWITEMSTRUCT& dis)
    {
        RECT bar = dis.rcItem;
        InflateRect(&bar, -3, -3);
        FillSolid(dis.hDC, bar, GetSysColor(COLOR_WINDOW));
        RECT done = bar;
        done.right = done.left + static_cast<int>((bar.right - bar.left) * dis.itemData / 100);
        FillSolid(dis.hDC, done, gauge);
        SetBkMode(dis.hDC, TRANSPARENT);
        SetTextColor(dis.hDC, GetSysColor(COLOR_WINDOWTEXT));
        DrawText(dis.hDC, "库存 Stock 78%", -1, &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    RunUntilIdle();

    // States as a user makes them: the pointer over "open".
    RECT open{};
    SendMessage(main, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&open));
    MouseMove(ClientToScreenPoint(
        main, POINT{(open.left + open.right) / 2, (open.top + open.bottom) / 2}));
    RunUntilIdle();
    ASSERT_EQ(SendMessage(main, TB_GETHOTITEM, 0, 0), 1);

    const char* env = std::getenv("FAB_BARS_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "bars.png";
    ASSERT_TRUE(SaveWindowImage(m_parent, path.c_str()));
    std::printf("bars picture: %s\n", path.c_str());

    // The hot button's tint, the checked button's, the gauge, the chevron.
    EXPECT_EQ(PixelAt(main, open.left + 2, open.top + 2), ctrl::ToolHotColor());
    RECT cut{};
    SendMessage(main, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&cut));
    EXPECT_NE(PixelAt(main, cut.left + 2, cut.top + 2), GetSysColor(COLOR_BTNFACE));
    RECT part{};
    SendMessage(status, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
    EXPECT_EQ(PixelAt(status, part.left + 5, part.top + 5), gauge);
    REBARBANDINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHEVRONLOCATION;
    SendMessage(rebar, RB_GETBANDINFO, 2, reinterpret_cast<LPARAM>(&info));
    EXPECT_GT(info.rcChevronLocation.right, info.rcChevronLocation.left);
}
