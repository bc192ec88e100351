// The tab strip: layout in the four positions, shortening with "...", the
// messages to the parent, deleting tabs, the arrow keys, and its picture.
#include "TabsTest.h"

#include "platform/base/Exceptions.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/wm/WinKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{

constexpr UINT kStripId = 52514;

// Each test gets its own headless host and a visible 640 by 480 parent window. The strips are
// locals of the test bodies, so their destructors have run before the fixture takes down the icons
// and the parent.
class TabStripTest : public ::testing::Test
{
protected:
    TabStripTest()
    {
        InstallWindowDrawing();
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, 640, 480), nullptr, 0);
    }
    ~TabStripTest() override
    {
        // The icons go only here because the strips were handed the bare handles and might draw
        // with them until the test body ends.
        for (HICON h : m_icons)
            ::DestroyIcon(h);
        m_parent.DestroyWindow();
    }

    // A strip of the given position and size with the given tabs.
    void MakeStrip(CFixedWidthStrip& strip, DWORD position, CSize size,
                   std::initializer_list<const char*> texts)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with a strip that has no window and no tabs.
        ASSERT_TRUE(
            strip.Create(position | WS_VISIBLE, CRect(CPoint(0, 0), size), &m_parent, kStripId));
        int i = 0;
        // The pages are the numbers 0x100, 0x101 and so on cast to CWnd*, not real windows. They
        // give each tab of a strip a distinct page that tests can compare, and nothing may
        // dereference them. A second strip gets the same values again.
        for (const char* text : texts)
            strip.AddTab(reinterpret_cast<CWnd*>(static_cast<INT_PTR>(0x100 + i++)), text, 0);
    }

    // The fixture keeps every handle made here and destroys it in its destructor, so callers pass
    // the result on without freeing it.
    HICON Icon(COLORREF clr, int cx)
    {
        m_icons.push_back(MakeTestIcon(clr, cx));
        return m_icons.back();
    }

    // The result of GetTabRect is not checked, so the index has to be that of an existing tab.
    CRect TabRect(CULTabWndBuddy& strip, int i)
    {
        CRect rc;
        strip.GetTabRect(i, &rc);
        return rc;
    }

    // Declared first, so it is constructed before the parent window object and destroyed after it;
    // the window calls in the constructor and destructor bodies both run while the host exists.
    HeadlessHost m_host{SIZE{1024, 768}};
    CTabParentWnd m_parent;
    std::vector<HICON> m_icons;
};

// "General" is 56 pixels wide and "Sale" 32: tabs of 6 + text + 6, with an
// icon 12 + 9 + text + 6, one pixel apart from 7 pixels in; the strip is 30
// pixels thick, so tabs are 22.
TEST_F(TabStripTest, LayoutInEachPosition)
{
    struct Case
    {
        // A position of 0, with none of the ULTS_ bits, is a case of its own and is expected to
        // give the same rectangles as ULTS_RIGHT.
        DWORD position;
        bool icons;
        // Traced for the top strip without icons: the first tab runs from 7 to 7 + 68 = 75, the
        // second from 76 to 76 + 44 = 120. When active, the second grows by 3 at both ends, to 73
        // and 123, and across the strip it fills 2 to 27 instead of 5 to 27.
        CRect first, second, secondActive;
    };
    const Case cases[] = {
        {ULTS_TOP, false, {7, 5, 75, 27}, {76, 5, 120, 27}, {73, 2, 123, 27}},
        {ULTS_BOTTOM, false, {7, 2, 75, 24}, {76, 2, 120, 24}, {73, 2, 123, 27}},
        {ULTS_LEFT, false, {5, 7, 27, 75}, {5, 76, 27, 120}, {2, 73, 27, 123}},
        {ULTS_RIGHT, false, {2, 7, 24, 75}, {2, 76, 24, 120}, {2, 73, 27, 123}},
        {0, false, {2, 7, 24, 75}, {2, 76, 24, 120}, {2, 73, 27, 123}},
        {ULTS_TOP, true, {7, 5, 90, 27}, {91, 5, 150, 27}, {88, 2, 153, 27}},
        {ULTS_BOTTOM, true, {7, 2, 90, 24}, {91, 2, 150, 24}, {88, 2, 153, 27}},
        {ULTS_LEFT, true, {5, 7, 27, 90}, {5, 91, 27, 150}, {2, 88, 27, 153}},
        {ULTS_RIGHT, true, {2, 7, 24, 90}, {2, 91, 24, 150}, {2, 88, 27, 153}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " icons " << c.icons);
        // Position 0 has neither bit and so counts as vertical here, which gives it the tall 30 by
        // 400 strip.
        const bool bHorz = c.position & (ULTS_TOP | ULTS_BOTTOM);
        CFixedWidthStrip strip;
        MakeStrip(strip, c.position, bHorz ? CSize(400, 30) : CSize(30, 400), {"General", "Sale"});
        if (c.icons)
        {
            // With a 12-pixel icon the first tab is 12 + 9 + 56 + 6 = 83 long and ends at 90; the
            // second is 59 long and runs from 91 to 150.
            strip.SetTabIcon(0, Icon(RGB(200, 0, 0), 12));
            strip.SetTabIcon(1, Icon(RGB(0, 120, 0), 12));
        }
        EXPECT_TRUE(strip.AreTextsShown());
        EXPECT_EQ(TabRect(strip, 0), c.first);
        EXPECT_EQ(TabRect(strip, 1), c.second);
        strip.SetActiveTab(1);
        EXPECT_EQ(TabRect(strip, 1), c.secondActive);
        // Activating the second tab must leave its neighbour's rectangle alone, although the
        // enlarged active tab now overlaps it: it starts at 73 while the first ends at 75.
        EXPECT_EQ(TabRect(strip, 0), c.first);
        strip.DestroyWindow();
    }
}

// Full texts need 68 + 44 + 12 = 124 pixels; each narrower strip costs the
// widest text one more character, "..." standing for what is cut.
TEST_F(TabStripTest, ShortensTheWidestTextOneCharacterAtATime)
{
    struct Case
    {
        int width;
        const char* first;
        const char* second;
    };
    // At 8 pixels a character, "Gen..." is 48 wide, so 60 + 44 + 12 = 116 fits in 120, while
    // "Gene..." would be as wide as "General". At 100 both texts are 32 wide and the sum is
    // exactly 100. At 95 the first tab gives way before the second, and at 85 both are down to
    // dots: 36 + 36 + 12 = 84.
    const Case cases[] = {
        {130, "General", "Sale"}, {120, "Gen...", "Sale"}, {110, "Ge...", "Sale"},
        {100, "G...", "Sale"},    {95, "...", "Sale"},     {85, "...", "..."},
    };
    CFixedWidthStrip strip;
    MakeStrip(strip, ULTS_TOP, CSize(130, 30), {"General", "Sale"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // The same strip is narrowed step by step, so each layout starts from a text that may
        // already be shortened and must still give the result for the new width.
        strip.MoveWindow(0, 0, c.width, 30);
        EXPECT_EQ(strip.GetTab(0)->m_strDisplayText, c.first);
        EXPECT_EQ(strip.GetTab(1)->m_strDisplayText, c.second);
        EXPECT_TRUE(strip.AreTextsShown());
        // The full texts stay.
        CString text;
        ASSERT_TRUE(strip.GetTabInfo(0, &text, nullptr, nullptr, nullptr));
        EXPECT_EQ(text, "General");
    }

    // The shortened tab's tooltip shows its full text; the whole one has none.
    strip.MoveWindow(0, 0, 95, 30);
    TOOLINFO ti{};
    EXPECT_EQ(strip.OnToolHitTest(TabRect(strip, 0).CenterPoint(), &ti), 1);
    ASSERT_NE(ti.lpszText, nullptr);
    EXPECT_STREQ(ti.lpszText, "General");
    EXPECT_EQ(ti.hwnd, strip.m_hWnd);
    EXPECT_EQ(ti.uId, 1u);
    // The tip text is a malloc-style copy that belongs to the caller, so it is released with free
    // once it has been compared.
    std::free(ti.lpszText);
    // A result of -1 means no tip. The TOOLINFO pointer may be null here, as nothing is filled in
    // for a whole text.
    EXPECT_EQ(strip.OnToolHitTest(TabRect(strip, 1).CenterPoint(), nullptr), -1);

    // Wide again: the full texts come back and the tip goes.
    strip.MoveWindow(0, 0, 300, 30);
    EXPECT_EQ(strip.GetTab(0)->m_strDisplayText, "General");
    EXPECT_EQ(strip.OnToolHitTest(TabRect(strip, 0).CenterPoint(), nullptr), -1);
}

TEST_F(TabStripTest, ShorteningEndsAtAnyWidthAndSparesTwoCharacterTexts)
{
    CFixedWidthStrip strip;
    MakeStrip(strip, ULTS_TOP, CSize(300, 30), {"AB", "Purchase", "Sale", "X"});
    // The widths run from 300 down to 3. Most are too small for the four tabs, so a shortening
    // loop that waited for the texts to fit, without noticing that nothing is left to cut, would
    // hang here.
    for (int width = 300; width >= 1; width -= 3)
    {
        SCOPED_TRACE(width);
        strip.MoveWindow(0, 0, width, 30); // returns: the layout ends
        EXPECT_EQ(strip.GetTab(0)->m_strDisplayText.Find("..."), -1);
        EXPECT_EQ(strip.GetTab(3)->m_strDisplayText.Find("..."), -1);
    }
    // Room for no text at all: the texts are hidden and the tabs are as long
    // as their icon part.
    strip.MoveWindow(0, 0, 20, 30);
    EXPECT_FALSE(strip.AreTextsShown());
    // Without an icon the icon part is just the 6 pixels of leading margin.
    EXPECT_EQ(TabRect(strip, 0).Width(), 6);

    // Chinese texts lose whole characters.
    CFixedWidthStrip chinese;
    MakeStrip(chinese, ULTS_TOP, CSize(300, 30), {"系统参数设置", "销售"});
    chinese.MoveWindow(0, 0, 90, 30);
    // Each of these characters takes three bytes in UTF-8, so a cut made by bytes could leave part
    // of a character before the dots; the validity check would catch that.
    EXPECT_TRUE(IsValidUtf8(chinese.GetTab(0)->m_strDisplayText.GetString(),
                            chinese.GetTab(0)->m_strDisplayText.GetLength()));
    EXPECT_EQ(chinese.GetTab(0)->m_strDisplayText, "系...");
    EXPECT_EQ(chinese.GetTab(1)->m_strDisplayText, "销售");
}

TEST_F(TabStripTest, ActivationAndClicksNotifyTheParent)
{
    CFixedWidthStrip strip;
    MakeStrip(strip, ULTS_TOP, CSize(400, 30), {"General", "Sale", "Request"});
    // The page pointers are taken up front, to be compared with the new and old pages in the
    // records sent to the parent.
    CWnd* page0 = strip.GetTab(0)->m_pPage;
    CWnd* page1 = strip.GetTab(1)->m_pPage;

    strip.SetActiveTab(0);
    ASSERT_EQ(m_parent.m_messages.size(), 1u);
    // This is a copy, so it stays usable when the parent's list is cleared further down.
    TabMessage m = m_parent.m_messages[0];
    EXPECT_EQ(m.message, ULTWM_TABACTIVATED);
    EXPECT_EQ(m.wParam, 0u);
    ASSERT_TRUE(m.bHasRecord);
    EXPECT_EQ(m.record.nCtrlId, static_cast<int>(kStripId));
    EXPECT_EQ(m.record.nNewIndex, 0);
    // Before the first activation there is no active tab, which the record shows as old index -1
    // and a null old page.
    EXPECT_EQ(m.record.nOldIndex, -1);
    EXPECT_EQ(m.record.pNewPage, page0);
    EXPECT_EQ(m.record.pOldPage, nullptr);

    // Once more: nothing.
    strip.SetActiveTab(0);
    EXPECT_EQ(m_parent.m_messages.size(), 1u);

    // A click on the active tab: +412 only.
    m_parent.m_messages.clear();
    ClickClient(strip.m_hWnd, TabRect(strip, 0).CenterPoint());
    // The click has to be worked off before the messages are counted; the messages sent directly
    // to the strip further down need no such step.
    RunUntilIdle();
    ASSERT_EQ(m_parent.m_messages.size(), 1u);
    EXPECT_EQ(m_parent.m_messages[0].message, ULTWM_ACTIVETABCLICK);
    EXPECT_EQ(m_parent.m_messages[0].wParam, 0u);

    // A click on another tab activates it, with the previous one recorded.
    m_host.AdvanceTime(2000);
    m_parent.m_messages.clear();
    ClickClient(strip.m_hWnd, TabRect(strip, 1).CenterPoint());
    RunUntilIdle();
    ASSERT_EQ(m_parent.m_messages.size(), 1u);
    m = m_parent.m_messages[0];
    EXPECT_EQ(m.message, ULTWM_TABACTIVATED);
    EXPECT_EQ(m.record.nNewIndex, 1);
    EXPECT_EQ(m.record.nOldIndex, 0);
    EXPECT_EQ(m.record.pNewPage, page1);
    EXPECT_EQ(m.record.pOldPage, page0);
    EXPECT_FALSE(strip.GetTab(0)->m_bSelected);
    EXPECT_TRUE(strip.GetTab(1)->m_bSelected);

    // A double click: +411 with the tab's index.
    m_host.AdvanceTime(2000);
    m_parent.m_messages.clear();
    // This point stays good for the rest of the test: tab 2 never becomes active, so its rectangle
    // does not grow or move.
    const POINT p2 = TabRect(strip, 2).CenterPoint();
    strip.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p2.x, p2.y));
    ASSERT_EQ(m_parent.m_messages.size(), 1u);
    EXPECT_EQ(m_parent.m_messages[0].message, ULTWM_TABDBLCLICK);
    EXPECT_EQ(m_parent.m_messages[0].wParam, 2u);

    // A disabled tab takes no click.
    m_parent.m_messages.clear();
    strip.EnableTab(2, FALSE);
    strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p2.x, p2.y));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p2.x, p2.y));
    strip.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p2.x, p2.y));
    EXPECT_TRUE(m_parent.m_messages.empty());

    // SelectTab marks without activating.
    strip.SelectTab(0);
    ASSERT_EQ(m_parent.m_messages.size(), 1u);
    EXPECT_EQ(m_parent.m_messages[0].wParam, 1u);
    EXPECT_FALSE(m_parent.m_messages[0].bHasRecord);
    int nActive = -1;
    EXPECT_TRUE(strip.GetActiveTab(&nActive));
    EXPECT_EQ(nActive, 1);
}

TEST_F(TabStripTest, DeletingTabsMovesTheActivation)
{
    CFixedWidthStrip strip;
    MakeStrip(strip, ULTS_TOP, CSize(400, 30), {"General", "Sale", "Request", "Purchase"});
    // Indexes shift as tabs come and go, so the tab is followed by its page pointer instead.
    CWnd* page2 = strip.GetTab(2)->m_pPage;
    strip.SetActiveTab(3);
    m_parent.m_messages.clear();

    // The active last tab goes: the new last one becomes active.
    strip.DeleteTab(3);
    ASSERT_EQ(m_parent.m_messages.size(), 1u);
    EXPECT_EQ(m_parent.m_messages[0].wParam, 2u);
    EXPECT_EQ(m_parent.m_messages[0].record.pNewPage, page2);
    int nActive = -1;
    EXPECT_TRUE(strip.GetActiveTab(&nActive));
    EXPECT_EQ(nActive, 2);

    // A tab before the active one goes: the same tab stays active.
    m_parent.m_messages.clear();
    // The active index drops from 2 to 1 but the page is the same, so the parent must not be told
    // of a change.
    strip.DeleteTab(0);
    EXPECT_TRUE(strip.GetActiveTab(&nActive));
    EXPECT_EQ(nActive, 1);
    EXPECT_EQ(strip.GetTab(1)->m_pPage, page2);
    EXPECT_TRUE(strip.GetTab(1)->m_bSelected);
    EXPECT_TRUE(m_parent.m_messages.empty());

    // Inserting before it moves it on.
    strip.InsertTab(0, nullptr, "Stock", 7);
    EXPECT_TRUE(strip.GetActiveTab(&nActive));
    EXPECT_EQ(nActive, 2);

    // Out of range: nothing.
    strip.DeleteTab(9);
    EXPECT_EQ(strip.GetTabCount(), 3);

    // Down to the only tab, then none: nothing is sent for the last one.
    strip.DeleteTab(0);
    strip.DeleteTab(0);
    // Clearing here, after the two deletions, means that only what the last deletion sends is
    // checked.
    m_parent.m_messages.clear();
    ASSERT_EQ(strip.GetTabCount(), 1);
    strip.DeleteTab(0);
    EXPECT_TRUE(m_parent.m_messages.empty());
    EXPECT_FALSE(strip.GetActiveTab(nullptr));
}

TEST_F(TabStripTest, ArrowKeysSkipDisabledTabsAndStopAtTheEnds)
{
    CFixedWidthStrip strip;
    MakeStrip(strip, ULTS_TOP, CSize(400, 30), {"A1", "B2", "C3", "D4", "E5"});
    // Only tabs 1 and 3 stay enabled. Both end tabs are disabled, so a key pressed on 1 or 3
    // towards the nearer end finds nowhere to go.
    strip.EnableTab(0, FALSE);
    strip.EnableTab(2, FALSE);
    strip.EnableTab(4, FALSE);
    strip.SetActiveTab(1);
    EXPECT_FALSE(strip.IsTabEnabled(2));
    struct Step
    {
        UINT vk;
        int expected;
    };
    // Each step starts from the tab the previous one left active. Right and Down both go forward,
    // Left and Up both go back, even though this strip is horizontal: 1 to 3, stay at 3, back to
    // 1, stay at 1, then 3 again.
    const Step steps[] = {{VK_RIGHT, 3}, {VK_DOWN, 3}, {VK_LEFT, 1}, {VK_UP, 1}, {VK_DOWN, 3}};
    for (const Step& s : steps)
    {
        m_parent.m_messages.clear();
        int nBefore = -1;
        strip.GetActiveTab(&nBefore);
        strip.SendMessage(WM_KEYDOWN, s.vk, 0);
        int nActive = -1;
        strip.GetActiveTab(&nActive);
        EXPECT_EQ(nActive, s.expected);
        // A key that cannot move the activation must not send a message either, so the parent sees
        // one message per real change.
        EXPECT_EQ(m_parent.m_messages.size(), nBefore == s.expected ? 0u : 1u);
    }
}

TEST_F(TabStripTest, TabDataAndLookups)
{
    CFixedWidthStrip strip;
    MakeStrip(strip, ULTS_TOP, CSize(400, 30), {"General", "Sale"});
    strip.SetTabData(1, 42);
    DWORD data = 0;
    EXPECT_TRUE(strip.GetTabInfo(1, nullptr, nullptr, nullptr, &data));
    EXPECT_EQ(data, 42u);
    // Setting data at a bad index throws, whereas the lookups below report the same mistake by
    // their return value: FALSE or a null pointer.
    EXPECT_THROW(strip.SetTabData(2, 1), CNotSupportedException);
    EXPECT_THROW(strip.SetTabData(-1, 1), CNotSupportedException);
    EXPECT_FALSE(strip.GetTabInfo(2, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(strip.GetTab(-1), nullptr);
    EXPECT_FALSE(strip.HitTestTab(5, CPoint(10, 10)));

    // Two tabs on one page: the last is found.
    CWnd* page = strip.GetTab(0)->m_pPage;
    // The new tab has index 2 and shares its page with tab 0.
    strip.AddTab(page, "Again", 0);
    int nIndex = -1;
    EXPECT_TRUE(strip.FindTab(page, &nIndex));
    EXPECT_EQ(nIndex, 2);
    EXPECT_FALSE(strip.FindTab(&m_parent, &nIndex));

    EXPECT_EQ(strip.GetWidestTab(), 0);
    // The widest tab follows text changes: "General" leads with 7 characters until "Purchasing"
    // brings 10.
    strip.SetTabText(1, "Purchasing");
    EXPECT_EQ(strip.GetWidestTab(), 1);
}

TEST_F(TabStripTest, ShadeColorAndColours)
{
    struct Case
    {
        COLORREF in;
        int lightness, saturation;
        COLORREF out;
    };
    // Negative lightness takes that percentage off: 200 less 10 per cent is 180. Positive
    // lightness goes that share of the way to white: 100 plus half of 155 is 177.5, expected as
    // 177. Half of 255 is expected as 128, so the table also pins the rounding. Saturation is 0 in
    // all four rows, which leaves it unchanged.
    const Case cases[] = {
        {RGB(200, 200, 200), -10, 0, RGB(180, 180, 180)},
        {RGB(100, 100, 100), 50, 0, RGB(177, 177, 177)},
        {RGB(255, 0, 0), -50, 0, RGB(128, 0, 0)},
        {RGB(0, 0, 0), 100, 0, RGB(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CULTabWndBuddy::ShadeColor(c.in, c.lightness, c.saturation), c.out);

    // This strip is never given a window: the default colours must be available before Create.
    CFixedWidthStrip strip;
    EXPECT_EQ(strip.GetFaceColor(),
              CULTabWndBuddy::ShadeColor(::GetSysColor(COLOR_BTNFACE), -10, 0));
    EXPECT_EQ(strip.GetTextColor(), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(strip.GetLineColor(), RGB(0, 0, 0));
}

// Strips in the four positions with 32-pixel icons, a shortened tab, a
// disabled one and the focus rectangle on the active tab.
TEST_F(TabStripTest, Picture)
{
    CTabParentWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "strips", WS_POPUP | WS_VISIBLE | WS_TABSTOP,
                  CRect(0, 0, 560, 560), nullptr, 0);
    struct Strip
    {
        DWORD position;
        CRect rc;
    };
    const Strip layout[] = {
        {ULTS_TOP, {10, 10, 550, 58}},
        {ULTS_BOTTOM, {10, 70, 550, 118}},
        {ULTS_LEFT, {10, 130, 58, 550}},
        {ULTS_RIGHT, {70, 130, 118, 550}},
    };
    CULTabWndBuddy strips[4];
    const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 140, 40), RGB(40, 80, 200),
                                RGB(200, 150, 0)};
    for (int s = 0; s < 4; ++s)
    {
        CULTabWndBuddy& strip = strips[s];
        ASSERT_TRUE(strip.Create(layout[s].position | WS_VISIBLE, layout[s].rc, &host, 100 + s));
        strip.SetTabHeight(32);
        const bool bHorz = layout[s].position & (ULTS_TOP | ULTS_BOTTOM);
        // The second text mixes Chinese and Latin letters, so the picture shows both in one tab.
        const char* texts[] = {"General", "销售 Sale", "Request", "Purchase orders"};
        for (int i = 0; i < 4; ++i)
        {
            strip.AddTab(nullptr, texts[i], 0);
            strip.SetTabIcon(i, Icon(colours[i], 32));
        }
        // The vertical strips are 420 pixels long against 540 for the horizontal ones, so their
        // last tab gets a text that needs less room.
        if (!bHorz) strip.SetTabText(3, "采购");
        strip.EnableTab(2, FALSE);
        strip.SetActiveTab(1);
    }
    // The first strip is short of room: its last text is shortened.
    strips[0].MoveWindow(10, 10, 470, 48);
    strips[0].SetFocus();
    // Pending work is finished before the picture is taken, so that it shows the new size and the
    // focus.
    RunUntilIdle();
    EXPECT_TRUE(strips[0].GetTab(3)->m_bShortened);

    const char* env = std::getenv("FAB_TAB_STRIP_PNG");
    // An unset variable and an empty one both fall back to the test's temporary directory.
    const std::string path = env && *env ? env : ::testing::TempDir() + "tab-strips.png";
    // A picture left by an earlier run is removed first, so a file found afterwards can only come
    // from this one. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    EXPECT_TRUE(SaveWindowImage(host.m_hWnd, path.c_str()));
    std::printf("tab strip picture: %s\n", path.c_str());
    host.DestroyWindow();
}

} // namespace
