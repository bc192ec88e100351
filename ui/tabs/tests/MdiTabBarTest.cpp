// The view tab bar in a frame with a view: tabs kept in step with a list of
// windows, images at the tab indexes, hiding below the minimum with the
// view growing back, the overlap with the view, the context menu, and a
// picture.
#include "ui/tabs/MdiTabBar.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/image/Icon.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "platform/win/wm/WindowClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{

// A 16 x 16 icon with a white 8 x 8 square in the middle. A COLORREF has red in its low byte while
// the pixels have it above green and blue, so the channels are moved one by one: RGB(200, 40, 40)
// becomes 0xFFC82828.
HICON SolidIcon(COLORREF colour)
{
    ImagePixels img;
    img.width = img.height = 16;
    img.pixels.assign(256, 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                               (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                               GetBValue(colour));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            img.pixels[static_cast<size_t>(y * 16 + x)] = 0xFFFFFFFFu;
    return CreateIconFromPixels(img);
}

// A window the tabs stand for; answers the context-menu question.
class TabWindow : public CWnd
{
public:
    // Not owned. While it is NULL the window answers 0, which stands for no menu.
    HMENU m_hMenu = nullptr;
    std::vector<UINT> m_sysCommands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded and not passed on, so a command picked from a menu can be checked without
        // moving or closing the window.
        if (message == WM_SYSCOMMAND)
        {
            m_sysCommands.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        if (message == WM_MDITAB_GETMENU) return reinterpret_cast<LRESULT>(m_hMenu);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs a function inside whatever loop takes the next posted message (the
// menu loop while a popup is open).
class ProbeWnd : public CWnd
{
public:
    std::function<void()> m_fn;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 1 && m_fn)
        {
            m_fn();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Each test gets a frame with a view and the tab bar, and three popup windows with an icon each
// for the tabs to stand for. Tests change the bar through Update and read it back through Tabs and
// ViewRect.
class MdiTabBarTest : public ::testing::Test
{
protected:
    MdiTabBarTest()
    {
        InstallWindowDrawing();
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300));
        // The view is made before the bar, which is expected to know it from the start.
        m_pView = new CView;
        m_pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 10, 10),
                        m_pFrame, AFX_IDW_PANE_FIRST);
        m_bar.Create(m_pFrame, MTB_ICONS);
        const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 60, 200)};
        const char* captions[] = {"采购订单 PO-001", "Stock check", "生产计划"};
        for (int i = 0; i < 3; ++i)
        {
            HICON hIcon = SolidIcon(colours[i]);
            auto pWnd = std::make_unique<TabWindow>();
            // The class name made here depends on the icon, so each window has a class of its own
            // and the small icon set below belongs to it alone.
            pWnd->CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, hIcon), captions[i],
                           WS_POPUP, CRect(600, 0, 700, 100), nullptr, 0);
            ::SetClassLongPtr(pWnd->m_hWnd, GCL_HICONSM, reinterpret_cast<LONG_PTR>(hIcon));
            // Update hands out the addresses of these records and the tabs keep them, so the
            // vector must not grow after the constructor.
            m_records.push_back({pWnd.get()});
            m_windows.push_back(std::move(pWnd));
        }
        m_pFrame->RecalcLayout();
    }
    ~MdiTabBarTest() override
    {
        // The bar goes first, while the windows behind its tabs still exist.
        m_bar.DestroyWindow();
        for (auto& p : m_windows)
            p->DestroyWindow();
        m_pFrame->DestroyWindow();
    }
    // The numbers are indexes into m_records; an active of -1 means no current tab.
    void Update(std::initializer_list<int> which, int active, BOOL bTexts = FALSE)
    {
        std::vector<MdiTabRecord*> items;
        for (int i : which)
            items.push_back(&m_records[static_cast<size_t>(i)]);
        m_bar.UpdateTabs(items, active < 0 ? nullptr : &m_records[static_cast<size_t>(active)],
                         bTexts);
        // UpdateTabs is expected to use the list up, which is why a new one is built for each
        // call.
        EXPECT_TRUE(items.empty());
    }
    // Reads the records back from the item data in tab order, and checks the image indexes on the
    // way.
    std::vector<MdiTabRecord*> Tabs()
    {
        std::vector<MdiTabRecord*> out;
        for (int i = 0; i < m_bar.GetItemCount(); ++i)
        {
            TCITEM tci{};
            tci.mask = TCIF_PARAM | TCIF_IMAGE;
            m_bar.GetItem(i, &tci);
            EXPECT_EQ(tci.iImage, i); // the image of a tab is at its index
            out.push_back(reinterpret_cast<MdiTabRecord*>(tci.lParam));
        }
        return out;
    }
    CRect ViewRect() const
    {
        CRect rc;
        m_pView->GetWindowRect(&rc);
        m_pFrame->ScreenToClient(&rc);
        return rc;
    }

    // Declared first, so the host is there before the window objects below and outlives them.
    HeadlessHost m_host{SIZE{1024, 768}};
    CFrameWnd* m_pFrame = nullptr; // deletes itself with its window
    CView* m_pView = nullptr;      // likewise
    CMdiTabBar m_bar;
    std::vector<std::unique_ptr<TabWindow>> m_windows;
    std::vector<MdiTabRecord> m_records;
};

TEST_F(MdiTabBarTest, FindsTheViewAndStartsHidden)
{
    EXPECT_EQ(m_bar.GetViewWindow(), m_pView->m_hWnd);
    EXPECT_EQ(m_bar.GetDlgCtrlID(), 42);
    EXPECT_EQ(m_bar.GetMinTabCount(), 1);
    // No tabs is below the minimum of one.
    EXPECT_FALSE(m_bar.IsWindowVisible());
}

TEST_F(MdiTabBarTest, TabsFollowTheListWithImagesAtTheirIndexes)
{
    const CRect rcAlone = ViewRect();
    Update({0}, 0);
    EXPECT_TRUE(m_bar.IsWindowVisible());
    CRect rcView = ViewRect();
    // The bar is 29 pixels high but lies over the last 2 rows of the view, so the view gives up
    // only 29 - 2 = 27.
    EXPECT_EQ(rcAlone.Height() - rcView.Height(), 27);
    // The bar overlaps the view by two pixels.
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    m_pFrame->ScreenToClient(&rcBar);
    EXPECT_EQ(rcBar.top, rcView.bottom - 2);
    EXPECT_EQ(rcBar.Height(), 29);
    EXPECT_EQ(rcBar.Width(), rcView.Width());

    Update({0, 1, 2}, 2);
    EXPECT_EQ(Tabs(), (std::vector<MdiTabRecord*>{&m_records[0], &m_records[1], &m_records[2]}));
    EXPECT_EQ(m_bar.GetCurSel(), 2);
    EXPECT_EQ(m_bar.GetImageList()->GetImageCount(), 3);

    // The same list again: no tab changes, only the current one.
    Update({2, 0, 1}, 1);
    // The list came as 2, 0, 1, yet tabs that are already there keep their places.
    EXPECT_EQ(Tabs(), (std::vector<MdiTabRecord*>{&m_records[0], &m_records[1], &m_records[2]}));
    EXPECT_EQ(m_bar.GetCurSel(), 1);

    // A renamed window shows its new caption when texts are refreshed.
    m_windows[0]->SetWindowText("PO-002");
    Update({0, 1, 2}, 0, TRUE);
    char text[64] = {};
    TCITEM tci{};
    tci.mask = TCIF_TEXT;
    tci.pszText = text;
    tci.cchTextMax = sizeof text;
    m_bar.GetItem(0, &tci);
    EXPECT_STREQ(text, "PO-002");

    // The middle window closes: its tab and its image go.
    Update({0, 2}, 2);
    // Window 2 moves from tab 2 to tab 1, and Tabs checks that its image index moved along.
    EXPECT_EQ(Tabs(), (std::vector<MdiTabRecord*>{&m_records[0], &m_records[2]}));
    EXPECT_EQ(m_bar.GetImageList()->GetImageCount(), 2);

    // The last one closes: the bar hides and the view grows back.
    Update({}, -1);
    EXPECT_EQ(m_bar.GetItemCount(), 0);
    EXPECT_FALSE(m_bar.IsWindowVisible());
    EXPECT_EQ(ViewRect(), rcAlone);
}

TEST_F(MdiTabBarTest, WindowWithoutIconKeepsImagesAtTabIndexes)
{
    TabWindow plain;
    plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    MdiTabRecord record{&plain};
    std::vector<MdiTabRecord*> items{&record, &m_records[0]};
    m_bar.UpdateTabs(items, &record, FALSE);
    EXPECT_EQ(Tabs(), (std::vector<MdiTabRecord*>{&record, &m_records[0]}));
    // The window without an icon takes an image too. Otherwise the image of window 0 would be at
    // index 0 while its tab is at 1.
    EXPECT_EQ(m_bar.GetImageList()->GetImageCount(), 2);
    items = {&m_records[0]};
    // This also takes away the tab that points at the local record before that record goes out of
    // scope.
    m_bar.UpdateTabs(items, nullptr, FALSE);
    EXPECT_EQ(Tabs(), std::vector<MdiTabRecord*>{&m_records[0]});
    EXPECT_EQ(m_bar.GetImageList()->GetImageCount(), 1);
    plain.DestroyWindow();
}

TEST_F(MdiTabBarTest, ContextMenuFromTheWindowOrItsSystemMenu)
{
    Update({0, 1}, 0);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 4711, "Close tab");
    // The window's top child answers for it.
    TabWindow child;
    child.m_hMenu = menu.GetSafeHmenu();
    child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_windows[1].get(),
                 1);
    ProbeWnd probe;
    probe.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    // Opens the menu of a tab and presses the keys in it. The menu keeps SendMessage from
    // returning while it is open, so the key presses are posted to the probe beforehand and run
    // inside the menu's own message loop. Returns the tab's centre in screen coordinates, which
    // WM_CONTEXTMENU carries.
    auto openAt = [&](int nTab, std::vector<UINT> keys)
    {
        CRect rcTab;
        m_bar.GetItemRect(nTab, &rcTab);
        POINT pt = rcTab.CenterPoint();
        m_bar.ClientToScreen(&pt);
        bool bRan = false;
        // Refers to locals of this call, so the message has to be handled before openAt returns.
        probe.m_fn = [&]
        {
            bRan = true;
            for (UINT vk : keys)
                PressKey(vk);
        };
        probe.PostMessage(WM_APP + 1);
        m_bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_bar.m_hWnd),
                          MAKELPARAM(pt.x, pt.y));
        RunUntilIdle();
        EXPECT_TRUE(bRan);
        return pt;
    };
    // Down marks the first item and Return picks it. The child supplied the menu, but the command
    // is expected at the window of the tab.
    openAt(1, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(m_bar.GetCurSel(), 1);
    ASSERT_EQ(m_windows[1]->m_sysCommands.size(), 1u);
    EXPECT_EQ(m_windows[1]->m_sysCommands[0], 4711u);

    // Window 0 has no child to answer: its system menu opens.
    ASSERT_NE(::GetSystemMenu(m_windows[0]->m_hWnd, FALSE), nullptr);
    // (Its first items are disabled for a restored window: Esc closes it.)
    const POINT pt = openAt(0, {VK_ESCAPE});
    EXPECT_EQ(m_bar.GetCurSel(), 0);
    // Esc closes the menu without a command, so nothing was recorded.
    EXPECT_TRUE(m_windows[0]->m_sysCommands.empty());
    CRect rcTab;
    m_bar.GetItemRect(0, &rcTab);

    // A point on no tab does nothing.
    POINT none{rcTab.left, rcTab.top};
    m_bar.ClientToScreen(&none);
    // Level with the tab but 400 pixels right of its centre. No key presses are posted this time,
    // because no menu should open.
    none.x = pt.x + 400;
    m_bar.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(none.x, none.y));
    EXPECT_EQ(m_bar.GetCurSel(), 0);
    // The child goes before its parent window, and the menu it lent out goes after it.
    child.DestroyWindow();
    probe.DestroyWindow();
    menu.DestroyMenu();
}

TEST_F(MdiTabBarTest, PictureOfAViewWithTheTabBar)
{
    Update({0, 1, 2}, 0);
    // Lets pending painting finish before the screen is saved.
    RunUntilIdle();
    const std::string path = ::testing::TempDir() + "view-tab-bar.png";
    // A picture found here afterwards can then only come from this run. The test checks that
    // saving works, not what the picture shows.
    std::filesystem::remove(path);
    CRect rc;
    m_pFrame->GetWindowRect(&rc);
    EXPECT_TRUE(SaveScreenImage(rc, path.c_str()));
    std::printf("view tab bar picture: %s\n", path.c_str());
}

} // namespace
