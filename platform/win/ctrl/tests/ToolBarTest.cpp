// The tool bar: adding, wrapping and sizing buttons, hot tracking, clicks
// and check groups, drop-down buttons, custom drawing, and its images.
#include "BarTest.h"

#include "platform/win/ctrl/BarLook.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"

#include <algorithm>
#include <array>
#include <cstring>

class ToolBarTest : public BarTest
{
protected:
    // A flat bar of 24x24 images along the top of the parent, with n buttons
    // from id 101.
    HWND MakeToolBar(int n, DWORD style = 0, BYTE buttonStyle = BTNS_BUTTON)
    {
        HWND bar = MakeBar(TOOLBARCLASSNAME, TBSTYLE_FLAT | style, 7);
        m_images = MakeImages(8, 24);
        SendMessage(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
        auto buttons = Buttons(n, 101, buttonStyle);
        SendMessage(bar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        SendMessage(bar, TB_AUTOSIZE, 0, 0);
        RunUntilIdle();
        return bar;
    }
    static RECT ItemRect(HWND bar, int i)
    {
        RECT rc{};
        SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    static POINT Centre(const RECT& rc)
    {
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void MoveTo(HWND h, POINT client)
    {
        MouseMove(ClientToScreenPoint(h, client));
        RunUntilIdle();
    }
    void ClickButton(HWND bar, int i)
    {
        ClickAt(bar, Centre(ItemRect(bar, i)).x, Centre(ItemRect(bar, i)).y);
    }

    ~ToolBarTest() override
    {
        ShutdownWindows();
        if (m_images) ImageList_Destroy(m_images);
    }
    HIMAGELIST m_images = nullptr;
};

namespace
{

// The notes without the hot-item changes the pointer makes on its way.
Log Clicks(Log notes)
{
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const std::string& n)
                               { return n.find("TBN_HOTITEMCHANGE") != std::string::npos; }),
                notes.end());
    return notes;
}

// The parent's answer that gives every button the same info tip.
std::function<LRESULT(NMHDR*)> InfoTip(const char* text)
{
    return [text](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != TBN_GETINFOTIP) return -1;
        auto* tip = reinterpret_cast<NMTBGETINFOTIP*>(hdr);
        std::strncpy(tip->pszText, text, static_cast<size_t>(tip->cchTextMax) - 1);
        return 0;
    };
}

} // namespace

TEST_F(ToolBarTest, ButtonsAreAddedWrappedAndTheBarSizesItself)
{
    HWND bar = MakeToolBar(4, TBSTYLE_WRAPABLE);
    // TB_AUTOSIZE: along the top of the parent, as high as one row.
    RECT wr{}, pr{};
    GetWindowRect(bar, &wr);
    GetClientRect(m_parent, &pr);
    EXPECT_EQ(wr.left, 0);
    EXPECT_EQ(wr.top, 0);
    EXPECT_EQ(wr.right, pr.right);
    const RECT b0 = ItemRect(bar, 0), b1 = ItemRect(bar, 1);
    EXPECT_EQ(b1.left, b0.right);
    EXPECT_GE(b0.right - b0.left, 24);
    EXPECT_EQ(wr.bottom - wr.top, b0.bottom);
    EXPECT_EQ(SendMessage(bar, TB_GETROWS, 0, 0), 1);

    // A separator, a wide separator (a place for a combo box) and a button
    // inserted before the first.
    TBBUTTON sep{0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1};
    TBBUTTON wide{150, 110, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1};
    TBBUTTON first{5, 100, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
    SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&sep));
    SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&wide));
    SendMessage(bar, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 110, 0), 6);
    EXPECT_EQ(ItemRect(bar, 5).right - ItemRect(bar, 5).left, 6);
    EXPECT_EQ(ItemRect(bar, 6).right - ItemRect(bar, 6).left, 150);
    TBBUTTON got{};
    ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.idCommand, 100);
    EXPECT_EQ(got.iBitmap, 5);

    // Narrower than the buttons: they wrap onto more rows, and the bar grows
    // to hold them when it sizes itself again.
    const int w = b0.right - b0.left;
    SetWindowPos(m_parent, nullptr, 0, 0, 3 * w + 10, 300, SWP_NOZORDER | SWP_NOMOVE);
    SendMessage(bar, TB_AUTOSIZE, 0, 0);
    EXPECT_EQ(SendMessage(bar, TB_GETROWS, 0, 0), 3);
    EXPECT_EQ(ItemRect(bar, 3).left, 0);
    EXPECT_EQ(ItemRect(bar, 3).top, ItemRect(bar, 0).bottom);
    GetWindowRect(bar, &wr);
    EXPECT_EQ(wr.bottom - wr.top, ItemRect(bar, 6).bottom);

    // An explicit wrap, and a hidden button that takes no room.
    SetWindowPos(m_parent, nullptr, 0, 0, 640, 300, SWP_NOZORDER | SWP_NOMOVE);
    SendMessage(bar, TB_SETSTATE, 101, MAKELONG(TBSTATE_ENABLED | TBSTATE_WRAP, 0));
    SendMessage(bar, TB_HIDEBUTTON, 102, TRUE);
    SendMessage(bar, TB_AUTOSIZE, 0, 0);
    EXPECT_EQ(SendMessage(bar, TB_GETROWS, 0, 0), 2);
    EXPECT_EQ(ItemRect(bar, 3).left, 0); // 103 starts the second row, 102 is hidden
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONHIDDEN, 102, 0));

    // Deleting shifts the rest.
    SendMessage(bar, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 110, 0), 5);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 100, 0), -1);
}

TEST_F(ToolBarTest, AutosizedButtonsFitTheirTextAndRowsCanBeSet)
{
    HWND bar =
        MakeBar(TOOLBARCLASSNAME, TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NOPARENTALIGN | CCS_NORESIZE, 7,
                0, 0, 600, 40);
    HIMAGELIST images = MakeImages(4, 16);
    SendMessage(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    const int first = static_cast<int>(
        SendMessage(bar, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Short\0A much longer text\0")));
    EXPECT_EQ(first, 0);
    TBBUTTON b[3] = {
        {0, 1, TBSTATE_ENABLED, BTNS_AUTOSIZE, {}, 0, 0},
        {1, 2, TBSTATE_ENABLED, BTNS_AUTOSIZE, {}, 0, 1},
        {2, 3, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>("保存 Save")}};
    SendMessage(bar, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(b));
    const int w0 = ItemRect(bar, 0).right - ItemRect(bar, 0).left;
    const int w1 = ItemRect(bar, 1).right - ItemRect(bar, 1).left;
    EXPECT_LT(w0, w1);
    char text[32] = {};
    EXPECT_EQ(SendMessage(bar, TB_GETBUTTONTEXT, 3, reinterpret_cast<LPARAM>(text)), 11);
    EXPECT_STREQ(text, "保存 Save");

    // TB_SETROWS: one button per row, and the rectangle that holds them.
    RECT box{};
    SendMessage(bar, TB_SETROWS, MAKEWPARAM(3, TRUE), reinterpret_cast<LPARAM>(&box));
    EXPECT_EQ(SendMessage(bar, TB_GETROWS, 0, 0), 3);
    EXPECT_EQ(box.bottom, ItemRect(bar, 2).bottom);
    EXPECT_EQ(box.right,
              std::max({ItemRect(bar, 0).right, ItemRect(bar, 1).right, ItemRect(bar, 2).right}));

    // No text rows: the buttons lose their texts and shrink.
    SendMessage(bar, TB_SETMAXTEXTROWS, 0, 0);
    EXPECT_EQ(ItemRect(bar, 0).right - ItemRect(bar, 0).left,
              ItemRect(bar, 1).right - ItemRect(bar, 1).left);
    EXPECT_LT(ItemRect(bar, 1).right - ItemRect(bar, 1).left, w1);
    ImageList_Destroy(images);
}

TEST_F(ToolBarTest, HotTrackingFollowsThePointerAndEndsWhenItLeaves)
{
    HWND bar = MakeToolBar(3);
    SendMessage(bar, TB_ENABLEBUTTON, 103, FALSE);
    Notes();
    MoveTo(bar, Centre(ItemRect(bar, 0)));
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), 0);
    MoveTo(bar, Centre(ItemRect(bar, 1)));
    MoveTo(bar, Centre(ItemRect(bar, 2))); // disabled: not hot
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), -1);
    MoveTo(bar, Centre(ItemRect(bar, 1)));
    MoveTo(m_parent, POINT{300, 300}); // off the bar: WM_MOUSELEAVE
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), -1);
    EXPECT_EQ(Notes(), (Log{"7 TBN_HOTITEMCHANGE 0->101 0x11", "7 TBN_HOTITEMCHANGE 101->102 0x1",
                            "7 TBN_HOTITEMCHANGE 102->0 0x21", "7 TBN_HOTITEMCHANGE 0->102 0x11",
                            "7 TBN_HOTITEMCHANGE 102->0 0x21"}));

    // The parent may keep the hot item where it is.
    m_answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == TBN_HOTITEMCHANGE ? 1 : -1; };
    MoveTo(bar, Centre(ItemRect(bar, 0)));
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), -1);
    m_answer = nullptr;
    // TB_SETHOTITEM answers the old hot item and says HICF_OTHER.
    Notes();
    EXPECT_EQ(SendMessage(bar, TB_SETHOTITEM, 1, 0), -1);
    EXPECT_EQ(SendMessage(bar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0), 1);
    EXPECT_EQ(Notes(), (Log{"7 TBN_HOTITEMCHANGE 0->102 0x10", "7 TBN_HOTITEMCHANGE 102->0 0x20"}));

    // The arrow keys move the hot item round the ends, past the disabled one.
    SendMessage(bar, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(bar, WM_KEYDOWN, VK_LEFT, 0);
    SendMessage(bar, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM, 0, 0), 0);
    EXPECT_EQ(Notes(), (Log{"7 TBN_HOTITEMCHANGE 0->101 0x12", "7 TBN_HOTITEMCHANGE 101->102 0x2",
                            "7 TBN_HOTITEMCHANGE 102->101 0x2"}));

    // A hot button shows the theme's hot tint.
    SendMessage(bar, TB_SETHOTITEM, 0, 0);
    EXPECT_EQ(PixelAt(bar, ItemRect(bar, 0).left + 2, ItemRect(bar, 0).top + 2),
              ctrl::ToolHotColor());

    // A button cut by the right edge is drawn only without
    // TBSTYLE_EX_HIDECLIPPEDBUTTONS.
    RECT client{};
    GetClientRect(bar, &client);
    SetWindowPos(bar, nullptr, 0, 0, ItemRect(bar, 1).left + 10, client.bottom,
                 SWP_NOZORDER | SWP_NOMOVE);
    SendMessage(bar, TB_SETHOTITEM, 1, 0);
    const RECT cut = ItemRect(bar, 1);
    EXPECT_EQ(PixelAt(bar, cut.left + 2, cut.top + 2), ctrl::ToolHotColor());
    SendMessage(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    EXPECT_EQ(PixelAt(bar, cut.left + 2, cut.top + 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ToolBarTest, ClicksCommandCheckAndKeepOneOfACheckGroup)
{
    HWND bar = MakeToolBar(0);
    TBBUTTON b[5] = {{0, 201, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
                     {1, 202, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, -1},
                     {2, 203, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECKGROUP, {}, 0, -1},
                     {3, 204, TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, -1},
                     {4, 205, TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, -1}};
    SendMessage(bar, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(b));
    Notes();
    ClickButton(bar, 0);
    EXPECT_EQ(Clicks(Notes()), (Log{"7 NM_RELEASEDCAPTURE", "COMMAND 201"}));
    ClickButton(bar, 1);
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 202, 0));
    ClickButton(bar, 1);
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, 202, 0));
    ClickButton(bar, 3);
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, 203, 0));
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 204, 0));
    ClickButton(bar, 3); // a checked group button stays checked
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 204, 0));
    SendMessage(bar, TB_CHECKBUTTON, 205, TRUE);
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, 204, 0));
    Notes();

    // Pressed, then released off the button: no command.
    const RECT r0 = ItemRect(bar, 0);
    MouseDown(ClientToScreenPoint(bar, Centre(r0)));
    RunUntilIdle();
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONPRESSED, 201, 0));
    MouseMove(ClientToScreenPoint(bar, POINT{r0.left, r0.bottom + 40}));
    RunUntilIdle();
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONPRESSED, 201, 0));
    MouseUp(ClientToScreenPoint(bar, POINT{r0.left, r0.bottom + 40}));
    RunUntilIdle();
    Log notes = Notes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "COMMAND 201"), 0);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "7 NM_RELEASEDCAPTURE"), 1);

    // A disabled button does nothing; TB_PRESSBUTTON holds one down.
    SendMessage(bar, TB_ENABLEBUTTON, 201, FALSE);
    ClickButton(bar, 0);
    EXPECT_EQ(Clicks(Notes()), Log{});
    SendMessage(bar, TB_PRESSBUTTON, 202, TRUE);
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONPRESSED, 202, 0));
    EXPECT_EQ(PixelAt(bar, ItemRect(bar, 1).left + 2, ItemRect(bar, 1).top + 2),
              ctrl::ToolPressedColor());
}

TEST_F(ToolBarTest, DropDownButtonsAskTheParent)
{
    HWND bar = MakeToolBar(0);
    TBBUTTON b[2] = {{0, 301, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1},
                     {1, 302, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN, {}, 0, -1}};
    SendMessage(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(b));
    RECT asked{};
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code == TBN_DROPDOWN) asked = reinterpret_cast<NMTOOLBAR*>(hdr)->rcButton;
        return -1;
    };
    // Without TBSTYLE_EX_DRAWDDARROWS the whole button drops down.
    ClickButton(bar, 0);
    EXPECT_EQ(Clicks(Notes()), (Log{"7 TBN_DROPDOWN 301"}));
    const RECT whole = ItemRect(bar, 0);
    EXPECT_TRUE(EqualRect(&asked, &whole));
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONPRESSED, 301, 0));

    // With it, the arrow part drops down and the rest is a button.
    const int before = ItemRect(bar, 0).right - ItemRect(bar, 0).left;
    SendMessage(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    const RECT r0 = ItemRect(bar, 0);
    EXPECT_GT(r0.right - r0.left, before);
    ClickAt(bar, r0.left + 4, (r0.top + r0.bottom) / 2);
    EXPECT_EQ(Clicks(Notes()), (Log{"7 NM_RELEASEDCAPTURE", "COMMAND 301"}));
    ClickAt(bar, r0.right - 3, (r0.top + r0.bottom) / 2);
    EXPECT_EQ(Clicks(Notes()), (Log{"7 TBN_DROPDOWN 301"}));
    ClickButton(bar, 1);
    EXPECT_EQ(Clicks(Notes()), (Log{"7 TBN_DROPDOWN 302"}));

    // TBDDRET_TREATPRESSED: the press goes on as a button's.
    m_answer = [](NMHDR* hdr) -> LRESULT
    { return hdr->code == TBN_DROPDOWN ? TBDDRET_TREATPRESSED : -1; };
    ClickButton(bar, 1);
    EXPECT_EQ(Clicks(Notes()), (Log{"7 TBN_DROPDOWN 302", "7 NM_RELEASEDCAPTURE", "COMMAND 302"}));
}

TEST_F(ToolBarTest, CustomDrawStagesAndWhatTheAnswersChange)
{
    HWND bar = MakeToolBar(3, TBSTYLE_CUSTOMERASE);
    SendMessage(bar, TB_CHECKBUTTON, 101, TRUE);
    SendMessage(bar, TB_CHECKBUTTON, 103, TRUE);
    SendMessage(bar, TB_ENABLEBUTTON, 102, FALSE);
    SendMessage(bar, TB_SETHOTITEM, 0, 0);
    m_logCustomDraw = true;
    std::vector<std::pair<DWORD_PTR, UINT>> states;
    bool sawDither = false;
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != NM_CUSTOMDRAW) return -1;
        auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(hdr);
        switch (cd->nmcd.dwDrawStage)
        {
        case CDDS_PREERASE:
            return CDRF_NOTIFYPOSTERASE;
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            states.emplace_back(cd->nmcd.dwItemSpec, cd->nmcd.uItemState);
            sawDither = sawDither || cd->hbrMonoDither != nullptr;
            if (cd->nmcd.dwItemSpec == 101)
                cd->hbrMonoDither = nullptr; // checked and hot: no dither
            if (cd->nmcd.dwItemSpec == 102) return CDRF_NOTIFYPOSTPAINT;
            if (cd->nmcd.dwItemSpec == 103) return CDRF_SKIPDEFAULT;
            return CDRF_DODEFAULT;
        default:
            return 0;
        }
    };
    Notes();
    states.clear();
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    EXPECT_EQ(Notes(), (Log{"7 NM_CUSTOMDRAW PREERASE", "7 NM_CUSTOMDRAW POSTERASE",
                            "7 NM_CUSTOMDRAW PREPAINT", "7 NM_CUSTOMDRAW ITEMPREPAINT 101",
                            "7 NM_CUSTOMDRAW ITEMPREPAINT 102", "7 NM_CUSTOMDRAW ITEMPOSTPAINT 102",
                            "7 NM_CUSTOMDRAW ITEMPREPAINT 103", "7 NM_CUSTOMDRAW POSTPAINT"}));
    ASSERT_EQ(states.size(), 3U);
    EXPECT_EQ(states[0].second, static_cast<UINT>(CDIS_CHECKED | CDIS_HOT));
    EXPECT_EQ(states[1].second, static_cast<UINT>(CDIS_DISABLED));
    EXPECT_EQ(states[2].second, static_cast<UINT>(CDIS_CHECKED));
    EXPECT_TRUE(sawDither);
    // The skipped checked button shows the bare face; the drawn one its tint.
    const RECT r0 = ItemRect(bar, 0), r2 = ItemRect(bar, 2);
    EXPECT_EQ(PixelAt(bar, r2.left + 2, r2.top + 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(bar, r0.left + 2, r0.top + 2), ctrl::ToolPressedColor());

    // A checked button that is not hot fills with the dither brush; taking
    // the brush away gives the solid checked tint.
    SendMessage(bar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    bool dither = true;
    m_answer = [&](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != NM_CUSTOMDRAW) return -1;
        auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(hdr);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (!dither) cd->hbrMonoDither = nullptr;
        return CDRF_DODEFAULT;
    };
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    EXPECT_NE(PixelAt(bar, r0.left + 2, r0.top + 2), ctrl::ToolCheckedColor());
    dither = false;
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    EXPECT_EQ(PixelAt(bar, r0.left + 2, r0.top + 2), ctrl::ToolCheckedColor());
    Notes();

    // Without item notifications only the bar's stages come.
    m_answer = [](NMHDR* hdr) -> LRESULT
    { return hdr->code == NM_CUSTOMDRAW ? CDRF_DODEFAULT : -1; };
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    EXPECT_EQ(Notes(), (Log{"7 NM_CUSTOMDRAW PREERASE", "7 NM_CUSTOMDRAW PREPAINT"}));
    // Skipping the pre-paint draws no button: the checked one is bare.
    m_answer = [](NMHDR* hdr) -> LRESULT
    {
        if (hdr->code != NM_CUSTOMDRAW) return -1;
        return reinterpret_cast<NMCUSTOMDRAW*>(hdr)->dwDrawStage == CDDS_PREPAINT ? CDRF_SKIPDEFAULT
                                                                                  : 0;
    };
    InvalidateRect(bar, nullptr, TRUE);
    UpdateWindow(bar);
    EXPECT_EQ(PixelAt(bar, r0.left + 2, r0.top + 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ToolBarTest, DisabledImagesComeGreyFromTheNormalOnesWithoutADisabledList)
{
    HWND bar = MakeToolBar(2, TBSTYLE_LIST);
    SendMessage(bar, TB_ENABLEBUTTON, 101, FALSE);
    // A point inside the image's coloured ring.
    POINT p = Centre(ItemRect(bar, 0));
    p.x -= 9;
    const COLORREF grey = PixelAt(bar, p.x, p.y);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_NE(grey, GetSysColor(COLOR_BTNFACE));

    // A disabled list is used as it is; a hot list for the hot button.
    HIMAGELIST disabled = MakeImages(8, 24);
    HIMAGELIST hot = MakeImages(8, 24);
    ImageList_Remove(disabled, 0); // image 0 of these lists is the normal list's image 1
    ImageList_Remove(hot, 0);
    SendMessage(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    SendMessage(bar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
    EXPECT_EQ(PixelAt(bar, p.x, p.y), ImageColor(1));
    POINT q = Centre(ItemRect(bar, 1));
    q.x -= 9;
    EXPECT_EQ(PixelAt(bar, q.x, q.y), ImageColor(1));
    SendMessage(bar, TB_SETHOTITEM, 1, 0);
    EXPECT_EQ(PixelAt(bar, q.x, q.y), ImageColor(2));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(bar, TB_GETHOTIMAGELIST, 0, 0)), hot);
    DestroyWindow(bar);
    ImageList_Destroy(disabled);
    ImageList_Destroy(hot);
}

TEST_F(ToolBarTest, AcceleratorsTextFlagsAndButtonInfo)
{
    HWND bar = MakeBar(TOOLBARCLASSNAME, TBSTYLE_FLAT | TBSTYLE_LIST, 7);
    SendMessage(bar, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("&File\0Edit\0&View\0"));
    TBBUTTON b[3] = {{-1, 1, TBSTATE_ENABLED, BTNS_AUTOSIZE, {}, 0, 0},
                     {-1, 2, TBSTATE_ENABLED, BTNS_AUTOSIZE, {}, 0, 1},
                     {-1, 3, 0, BTNS_AUTOSIZE, {}, 0, 2}};
    SendMessage(bar, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(b));
    UINT id = 0;
    EXPECT_TRUE(SendMessage(bar, TB_MAPACCELERATOR, 'f', reinterpret_cast<LPARAM>(&id)));
    EXPECT_EQ(id, 1U);
    EXPECT_TRUE(SendMessage(bar, TB_MAPACCELERATOR, 'E', reinterpret_cast<LPARAM>(&id)));
    EXPECT_EQ(id, 2U); // no '&': the first letter
    EXPECT_FALSE(
        SendMessage(bar, TB_MAPACCELERATOR, 'v', reinterpret_cast<LPARAM>(&id))); // disabled
    EXPECT_EQ(SendMessage(bar, TB_SETDRAWTEXTFLAGS, DT_HIDEPREFIX, DT_HIDEPREFIX), 0);
    EXPECT_EQ(SendMessage(bar, TB_SETDRAWTEXTFLAGS, DT_HIDEPREFIX, 0), DT_HIDEPREFIX);

    // TB_SETBUTTONINFO by id and by index; a separator wide enough for a combo.
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT | TBIF_SIZE | TBIF_COMMAND;
    char text[] = "Tools";
    info.pszText = text;
    info.cx = 90;
    info.idCommand = 9;
    EXPECT_TRUE(SendMessage(bar, TB_SETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(ItemRect(bar, 1).right - ItemRect(bar, 1).left, 90);
    char back[16] = {};
    TBBUTTONINFO read{};
    read.cbSize = sizeof(read);
    read.dwMask = TBIF_TEXT | TBIF_BYINDEX | TBIF_COMMAND;
    read.pszText = back;
    read.cchText = sizeof(back);
    EXPECT_EQ(SendMessage(bar, TB_GETBUTTONINFO, 1, reinterpret_cast<LPARAM>(&read)), 1);
    EXPECT_STREQ(back, "Tools");
    EXPECT_EQ(read.idCommand, 9);
    read.dwMask = TBIF_COMMAND;
    EXPECT_EQ(SendMessage(bar, TB_GETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&read)), -1);

    // The tip of a button comes from the parent.
    m_answer = InfoTip("打开文件 Open a file");
    char tip[80] = {};
    EXPECT_EQ(ToolBarGetInfoTip(bar, 0, tip, sizeof(tip)),
              static_cast<int>(std::strlen("打开文件 Open a file")));
    EXPECT_STREQ(tip, "打开文件 Open a file");
    EXPECT_EQ(Notes(), (Log{"7 TBN_GETINFOTIP 1"}));

    // A tip window gets the bar's mouse messages; what it asks goes on to
    // the bar's parent.
    static std::vector<UINT> relayed;
    relayed.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT
    {
        if (msg == WM_USER + 7) relayed.push_back(reinterpret_cast<const MSG*>(lParam)->message);
        return DefWindowProc(h, msg, wParam, lParam);
    };
    wc.lpszClassName = "TipRecorder";
    RegisterClass(&wc);
    HWND tips = CreateWindowEx(0, "TipRecorder", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               nullptr, nullptr);
    SendMessage(bar, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tips), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0)), tips);
    ClickAt(bar, ItemRect(bar, 0).left + 3, ItemRect(bar, 0).top + 3);
    EXPECT_EQ(relayed, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    NMHDR ask{tips, 0, TTN_FIRST - 0};
    SendMessage(bar, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    EXPECT_EQ(Clicks(Notes()), (Log{"7 NM_RELEASEDCAPTURE", "COMMAND 1", "0 TTN_NEEDTEXT"}));
}

namespace
{

// The tip windows there are; only the shown ones with onlyShown.
std::vector<HWND> TipWindows(bool onlyShown)
{
    struct Found
    {
        bool onlyShown;
        std::vector<HWND> tips;
    } found{onlyShown, {}};
    EnumWindows(
        [](HWND h, LPARAM lParam) -> BOOL
        {
            auto* f = reinterpret_cast<Found*>(lParam);
            char cls[32] = {};
            GetClassName(h, cls, sizeof(cls));
            if (std::strcmp(cls, TOOLTIPS_CLASS) == 0 && (!f->onlyShown || IsWindowVisible(h)))
                f->tips.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.tips;
}

std::array<LONG, 4> Box(const RECT& rc)
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}

HWND TipsOf(HWND bar)
{
    return reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
}

RECT ToolRect(HWND bar, UINT_PTR id)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = bar;
    ti.uId = id;
    if (!SendMessage(TipsOf(bar), TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)))
        return RECT{-1, -1, -1, -1};
    return ti.rect;
}

} // namespace

class ToolBarTips : public ToolBarTest
{
protected:
    // The parent's tips by command id, into the tip's 80-byte buffer.
    void AnswerTips()
    {
        m_answer = [](NMHDR* hdr) -> LRESULT
        {
            if (hdr->code != TTN_NEEDTEXT) return -1;
            const char* text = hdr->idFrom == 100   ? "保存 Save"
                               : hdr->idFrom == 101 ? "新建 New"
                               : hdr->idFrom == 102 ? "打开文件 Open a file"
                                                    : "";
            std::strcpy(reinterpret_cast<NMTTDISPINFO*>(hdr)->szText, text);
            return 0;
        };
    }
    // Takes the pointer off the bar long enough for a tip to go, rests it
    // on a client point of the bar for the tip's delay; the text of the tip
    // shown then, "" when none shows.
    std::string TipAt(HWND bar, POINT pt)
    {
        MoveTo(m_parent, POINT{600, 400});
        m_host.AdvanceTime(200);
        MoveTo(bar, pt);
        m_host.AdvanceTime(Delay(bar));
        const std::vector<HWND> shown = TipWindows(true);
        return shown.size() == 1 ? std::string(TextOf(shown[0]).GetString())
               : shown.empty()   ? ""
                                 : "several tips";
    }
    static DWORD Delay(HWND bar)
    {
        return static_cast<DWORD>(SendMessage(TipsOf(bar), TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    }
};

TEST_F(ToolBarTips, TheStyleMakesATipThatShowsTheParentsTextAfterTheDelay)
{
    HWND bar = MakeToolBar(3, TBSTYLE_TOOLTIPS);
    HWND tips = TipsOf(bar);
    ASSERT_TRUE(IsWindow(tips));
    EXPECT_EQ(TipWindows(false), (std::vector<HWND>{tips}));
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_EQ(Box(ToolRect(bar, 102)), Box(ItemRect(bar, 1)));
    AnswerTips();
    Notes();

    MoveTo(bar, Centre(ItemRect(bar, 1)));
    m_host.AdvanceTime(Delay(bar) - 1);
    EXPECT_FALSE(IsWindowVisible(tips));
    m_host.AdvanceTime(1);
    ASSERT_TRUE(IsWindowVisible(tips));
    EXPECT_EQ(TextOf(tips), "打开文件 Open a file");
    // The bar asks for an info tip first; given none, the tip's own request
    // reaches the parent with the command id.
    EXPECT_EQ(Clicks(Notes()), (Log{"7 TBN_GETINFOTIP 102", "102 TTN_NEEDTEXT", "102 TTN_SHOW"}));

    // An info tip, when the parent gives one, is the text.
    m_answer = InfoTip("新建一张生产领料单 New requisition");
    EXPECT_EQ(TipAt(bar, Centre(ItemRect(bar, 0))), "新建一张生产领料单 New requisition");
    EXPECT_EQ(Clicks(Notes()), (Log{"102 TTN_POP", "7 TBN_GETINFOTIP 101", "101 TTN_SHOW"}));
}

TEST_F(ToolBarTips, ToolsFollowTheButtonsAndSeparatorsHaveNone)
{
    HWND bar = MakeToolBar(2, TBSTYLE_TOOLTIPS);
    HWND tips = TipsOf(bar);
    AnswerTips();
    const RECT was = ToolRect(bar, 102);

    // A button inserted before the others: the tools move with their
    // buttons, and the new one has its own.
    TBBUTTON first{5, 100, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
    SendMessage(bar, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_NE(Box(was), Box(ToolRect(bar, 102)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Box(ToolRect(bar, static_cast<UINT_PTR>(100 + i))), Box(ItemRect(bar, i))) << i;
    EXPECT_EQ(TipAt(bar, Centre(ItemRect(bar, 2))), "打开文件 Open a file");
    EXPECT_EQ(TipAt(bar, Centre(ItemRect(bar, 0))), "保存 Save");

    // Separators, thin and wide, get no tool and show no tip.
    TBBUTTON seps[] = {{0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1},
                       {60, 110, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1}};
    SendMessage(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(seps));
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_EQ(TipAt(bar, Centre(ItemRect(bar, 4))), "");

    // A hidden button loses its tool and gets it back when shown; a
    // deleted or moved one likewise.
    SendMessage(bar, TB_HIDEBUTTON, 101, TRUE);
    EXPECT_EQ(ToolRect(bar, 101).left, -1);
    EXPECT_EQ(Box(ToolRect(bar, 102)), Box(ItemRect(bar, 2)));
    SendMessage(bar, TB_HIDEBUTTON, 101, FALSE);
    EXPECT_EQ(Box(ToolRect(bar, 101)), Box(ItemRect(bar, 1)));
    SendMessage(bar, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(ToolRect(bar, 100).left, -1);
    SendMessage(bar, TB_MOVEBUTTON, 0, 1);
    EXPECT_EQ(Box(ToolRect(bar, 101)), Box(ItemRect(bar, 1)));
    EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(TipAt(bar, Centre(ItemRect(bar, 0))), "打开文件 Open a file");

    // TB_SETTOOLTIPS puts another tip in its place: the bar's mouse goes to
    // that one. The bar's own tip goes with the bar; the given one stays.
    HWND other = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                                0, 0, m_parent, nullptr, nullptr, nullptr);
    SendMessage(bar, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(other), 0);
    EXPECT_EQ(TipsOf(bar), other);
    EXPECT_EQ(TipAt(bar, Centre(ItemRect(bar, 0))), "");
    DestroyWindow(bar);
    EXPECT_FALSE(IsWindow(tips));
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(ToolBarTips, ABarWithoutTheStyleMakesNoTipAndTheTipGoesWithItsBar)
{
    HWND plain = MakeToolBar(2);
    EXPECT_EQ(TipsOf(plain), nullptr);
    EXPECT_TRUE(TipWindows(false).empty());
    MoveTo(plain, Centre(ItemRect(plain, 0)));
    m_host.AdvanceTime(GetDoubleClickTime() * 2);
    EXPECT_TRUE(TipWindows(false).empty());

    HWND bar = MakeBar(TOOLBARCLASSNAME, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, 8);
    HWND tips = TipsOf(bar);
    EXPECT_EQ(TipWindows(false), (std::vector<HWND>{tips}));
    DestroyWindow(bar);
    EXPECT_FALSE(IsWindow(tips));
    EXPECT_TRUE(TipWindows(false).empty());
}
