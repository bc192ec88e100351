// The page panel: three pages with the second open put two captions at the
// top and one at the bottom; clicking the last caption opens its page with
// every caption at the top; the caption under a resting pointer lights up.
#include "designer/VQPanelCtrl.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"

#include "platform/win/gdi/DC.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// The tests place a 240 by 400 panel with three page windows inside a popup and check where
// captions and windows land as pages open. Opening goes either through a direct call or through a
// simulated click that the panel hit-tests. The hover test moves the pointer and the host's clock
// in turn, because the highlight needs both a rest and a move after it. Expected rectangles follow
// from the 20-pixel captions: three of them take 60 pixels, which leaves 340 for the open page.
PANELPAGE Page(const char* pszCaption, CWnd* pWnd)
{
    PANELPAGE page{};
    // The copy stops one byte short of the buffer and the page starts zeroed, so the text stays
    // terminated even when it is cut.
    std::strncpy(page.szCaption, pszCaption, sizeof(page.szCaption) - 1);
    page.pWnd = pWnd;
    return page;
}

class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "Panel", WS_POPUP | WS_VISIBLE, 100, 100, 240, 400,
                                   nullptr, nullptr));
        ASSERT_TRUE(m_panel.Create(CRect(0, 0, 240, 400), &m_top, 100));
        // The page windows start hidden and one pixel in size, so any visibility or size seen
        // later is the panel's doing. The middle one has no text, which makes the panel fall back
        // on the page's own caption.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_pages[i].Create(nullptr, i == 1 ? "" : "page", WS_CHILD,
                                          CRect(0, 0, 1, 1), &m_panel, 200 + i));
        EXPECT_EQ(m_panel.AddPage(Page("对象属性表", &m_pages[0])), 0);
        EXPECT_EQ(m_panel.AddPage(Page("Main Field List:0", &m_pages[1])), 1);
        EXPECT_EQ(m_panel.AddPage(Page("Sub Field List:0", &m_pages[2])), 2);
        RunUntilIdle();
    }
    void TearDown() override
    {
        // Destroying the popup destroys the panel and the page windows with it, since they are its
        // descendants.
        if (m_top.m_hWnd) m_top.DestroyWindow();
    }
    static CRect ChildRect(const CWnd& wnd)
    {
        // The window rectangle is in screen coordinates. A CRect is two points in a row, so its
        // two corners can be converted one after the other to the parent's client area.
        CRect rc;
        wnd.GetWindowRect(&rc);
        ::ScreenToClient(::GetParent(wnd.m_hWnd), reinterpret_cast<POINT*>(&rc.left));
        ::ScreenToClient(::GetParent(wnd.m_hWnd), reinterpret_cast<POINT*>(&rc.right));
        return rc;
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CWnd m_top;
    VQPanelCtrl m_panel;
    CWnd m_pages[3];
};

TEST_F(PanelTest, TheFirstPageAddedIsOpen)
{
    EXPECT_EQ(m_panel.m_nActivePage, 0);
    EXPECT_TRUE(m_pages[0].IsWindowVisible());
    EXPECT_FALSE(m_pages[1].IsWindowVisible());
    EXPECT_FALSE(m_pages[2].IsWindowVisible());
    // Caption 0 on top, 1 and 2 at the bottom; the page between them.
    EXPECT_EQ(m_panel.GetCaptionRect(0), CRect(0, 0, 240, 20));
    // Two captions follow the open page, so they start at 400 - 2 * 20 = 360, and the page's
    // window runs from 20 to 360.
    EXPECT_EQ(m_panel.GetCaptionRect(1), CRect(0, 360, 240, 380));
    EXPECT_EQ(m_panel.GetCaptionRect(2), CRect(0, 380, 240, 400));
    EXPECT_EQ(ChildRect(m_pages[0]), CRect(0, 20, 240, 360));
}

TEST_F(PanelTest, ClickingTheLastCaptionOpensItsPageBelowAllCaptions)
{
    m_panel.SetActivePage(1);
    EXPECT_EQ(m_panel.GetCaptionRect(0).top, 0);
    EXPECT_EQ(m_panel.GetCaptionRect(1).top, 20);
    EXPECT_EQ(m_panel.GetCaptionRect(2).top, 380);
    EXPECT_TRUE(m_pages[1].IsWindowVisible());
    EXPECT_FALSE(m_pages[0].IsWindowVisible());
    EXPECT_EQ(ChildRect(m_pages[1]), CRect(0, 40, 240, 380));

    // With page 1 open the last caption covers 380 to 400, so y = 390 hits it. After the click all
    // three captions are stacked from the top and the page begins at 3 * 20 = 60.
    EXPECT_EQ(m_panel.HitTestCaption(CPoint(100, 390)), 2);
    ClickClient(m_panel.m_hWnd, POINT{100, 390});
    RunUntilIdle();
    EXPECT_EQ(m_panel.m_nActivePage, 2);
    EXPECT_EQ(m_panel.GetCaptionRect(2).top, 40);
    EXPECT_TRUE(m_pages[2].IsWindowVisible());
    EXPECT_FALSE(m_pages[1].IsWindowVisible());
    EXPECT_EQ(ChildRect(m_pages[2]), CRect(0, 60, 240, 400));

    // The open caption and the space between captions do nothing.
    ClickClient(m_panel.m_hWnd, POINT{100, 45});
    ClickClient(m_panel.m_hWnd, POINT{100, 200});
    RunUntilIdle();
    EXPECT_EQ(m_panel.m_nActivePage, 2);
}

TEST_F(PanelTest, TheCaptionUnderARestingPointerIsHot)
{
    const POINT ptCaption1 = ClientToScreenPoint(m_panel.m_hWnd, POINT{100, 370});
    MouseMove(ptCaption1);
    RunUntilIdle();
    // Not before the pointer rested.
    EXPECT_EQ(m_panel.m_nHotPage, -1);
    // Moving the clock lets the hover arrive, which arms the panel. The next move, one pixel away
    // and still inside caption 1 (360 to 380), is what the test relies on to find the hot page.
    m_host.AdvanceTime(10);
    RunUntilIdle();
    EXPECT_TRUE(m_panel.m_bHoverArmed);
    MouseMove(ClientToScreenPoint(m_panel.m_hWnd, POINT{101, 371}));
    RunUntilIdle();
    EXPECT_EQ(m_panel.m_nHotPage, 1);
    HDC hdc = ::GetDC(m_panel.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, 5, 365), RGB(230, 230, 200));
    EXPECT_EQ(::GetPixel(hdc, 5, 385), RGB(200, 200, 200));
    ::ReleaseDC(m_panel.m_hWnd, hdc);

    // Leaving the panel: nothing is hot, and the hover must come again.
    MouseMove(POINT{600, 600});
    // The popup covers 100 to 340 across and 100 to 500 down on the screen, so (600, 600) is
    // outside it.
    RunUntilIdle();
    EXPECT_EQ(m_panel.m_nHotPage, -1);
    EXPECT_FALSE(m_panel.m_bHoverArmed);
}

TEST_F(PanelTest, ACaptionLongerThanItsBufferIsCut)
{
    // All 56 bytes are filled, so the text has no terminator. The stored copy must have one in its
    // last byte, which leaves 55 characters; without it strlen would run past the buffer. A page
    // without a window is accepted.
    PANELPAGE page{};
    std::memset(page.szCaption, 'x', sizeof(page.szCaption));
    page.pWnd = nullptr;
    const int nPage = m_panel.AddPage(page);
    EXPECT_EQ(std::strlen(m_panel.m_arrPages[static_cast<size_t>(nPage)].szCaption),
              sizeof(page.szCaption) - 1);
}

} // namespace
