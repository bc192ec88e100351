// The tab control driven by mouse and keys, owner-drawn tabs and the
// geometry messages.
#include "TreeTabTest.h"

#include "platform/win/gdi/SysColors.h"

namespace
{

// Runs a tab control through mouse clicks, arrow keys and TCM_ messages, and checks the current
// tab, the notifications the parent logs, the geometry and the painted colours. Tabs builds a
// filled control, TabRect finds a tab, ClickTab clicks its middle and Cur reads the selection.
// Notes() is called before a step to drop what is already logged, so the next comparison covers
// that step alone. m_answer decides what the parent replies and has to be cleared once a test no
// longer wants to refuse changes.
class TabCtrlTest : public TreeTabTest
{
protected:
    HWND Tabs(DWORD style, int count = 3)
    {
        HWND tab = MakeTab(style, 10, 10, 400, 200);
        // Four names, so count may be at most 4. The literals outlive the control, which lets
        // lParam point straight at them.
        const char* names[] = {"One", "Two", "Three", "Four"};
        for (int i = 0; i < count; ++i)
        {
            TCITEM item{};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = const_cast<char*>(names[i]);
            item.lParam = reinterpret_cast<LPARAM>(names[i]);
            SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&item));
        }
        RunUntilIdle();
        return tab;
    }
    static RECT TabRect(HWND tab, int i)
    {
        RECT rc{};
        SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    void ClickTab(HWND tab, int i, MouseButton button = MouseButton::Left)
    {
        const RECT rc = TabRect(tab, i);
        // Puts a second between clicks so that two in a row are not taken for a double click.
        m_host.Clock().Advance(1000);
        ClickClient(tab, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, button);
        RunUntilIdle();
    }
    static int Cur(HWND tab) { return static_cast<int>(SendMessage(tab, TCM_GETCURSEL, 0, 0)); }
};

TEST_F(TabCtrlTest, MouseAndKeysChangeTheTabUnlessTheParentRefuses)
{
    for (const DWORD style :
         {0UL, static_cast<unsigned long>(TCS_BOTTOM), static_cast<unsigned long>(TCS_BUTTONS)})
    {
        // Names the style in any failure message from this round.
        SCOPED_TRACE(style);
        HWND tab = Tabs(style);
        EXPECT_EQ(Cur(tab), 0);
        Notes();
        ClickTab(tab, 2);
        EXPECT_EQ(Cur(tab), 2);
        EXPECT_EQ(GetFocus(), tab);
        // TCN_SELCHANGING comes while the old tab, 0, is still current, and TCN_SELCHANGE once 2
        // is. The click itself is told last.
        EXPECT_EQ(Notes(), (Log{"TCN_SELCHANGING 0", "TCN_SELCHANGE 2", "NM_CLICK"}));
        // The key reaches the control because the click gave it the focus.
        PressKey(VK_LEFT);
        RunUntilIdle();
        EXPECT_EQ(Cur(tab), 1);
        EXPECT_EQ(Notes(), (Log{"TCN_SELCHANGING 2", "TCN_SELCHANGE 1"}));
        // The current tab and the ends say nothing.
        ClickTab(tab, 1);
        // The first press goes from tab 1 to tab 2. The second finds no tab further right, so the
        // log holds one change for two presses.
        PressKey(VK_RIGHT);
        PressKey(VK_RIGHT);
        RunUntilIdle();
        EXPECT_EQ(Cur(tab), 2);
        EXPECT_EQ(Notes(), (Log{"NM_CLICK", "TCN_SELCHANGING 1", "TCN_SELCHANGE 2"}));

        // TRUE as the answer to TCN_SELCHANGING refuses the change, so no TCN_SELCHANGE follows,
        // for the mouse or for the key.
        m_answer = [](NMHDR* hdr) -> LRESULT { return hdr->code == TCN_SELCHANGING ? TRUE : 0; };
        ClickTab(tab, 0);
        PressKey(VK_LEFT);
        RunUntilIdle();
        EXPECT_EQ(Cur(tab), 2);
        EXPECT_EQ(Notes(), (Log{"TCN_SELCHANGING 2", "NM_CLICK", "TCN_SELCHANGING 2"}));
        m_answer = nullptr;

        // The program's change is silent; a right click tells NM_RCLICK.
        EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 0, 0), 2);
        ClickTab(tab, 1, MouseButton::Right);
        // The right click was on tab 1, yet tab 0 stays current: only the left button selects.
        EXPECT_EQ(Cur(tab), 0);
        EXPECT_EQ(Notes(), Log{"NM_RCLICK"});
        DestroyWindow(tab);
    }
}

TEST_F(TabCtrlTest, OwnerDrawnTabsAreDrawnByTheParent)
{
    HWND tab = Tabs(TCS_OWNERDRAWFIXED);
    // Width in the low word and height in the high word: tabs 90 wide and 30 high.
    SendMessage(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(90, 30));
    // Keeps the parent's colour messages out of the log, which should hold only the draw requests.
    m_logColors = false;
    Notes();
    InvalidateRect(tab, nullptr, TRUE);
    UpdateWindow(tab);
    // Tab 0 is selected without any TCM_SETCURSEL, as the first tab inserted becomes the current
    // one.
    EXPECT_EQ(Notes(), (Log{"DRAWITEM tab 0 selected", "DRAWITEM tab 1", "DRAWITEM tab 2"}));
    const RECT rc = TabRect(tab, 1);
    EXPECT_EQ(rc.right - rc.left, 90);
    EXPECT_EQ(rc.bottom - rc.top, 30);
    // The fixture's parent paints the current tab in the accent colour and
    // the others in the tool-tip colour.
    const RECT r0 = TabRect(tab, 0);
    EXPECT_EQ(PixelAt(tab, r0.left + 2, r0.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(PixelAt(tab, rc.left + 2, rc.top + 2), GetSysColor(COLOR_INFOBK));
}

TEST_F(TabCtrlTest, GeometryImagesAndItems)
{
    for (const DWORD style :
         {0UL, static_cast<unsigned long>(TCS_BOTTOM), static_cast<unsigned long>(TCS_BUTTONS)})
    {
        SCOPED_TRACE(style);
        HWND tab = Tabs(style);
        // The control's own size as Tabs makes it, with the origin at its corner.
        RECT window{0, 0, 400, 200};
        RECT display = window;
        SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        const RECT r0 = TabRect(tab, 0);
        // The display area leaves the tab row out, and growing it back gives
        // the window rectangle.
        if (style & TCS_BOTTOM)
            EXPECT_LE(display.bottom, r0.top);
        else
            EXPECT_GE(display.top, r0.bottom);
        SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
        EXPECT_TRUE(EqualRect(&display, &window));

        TCHITTESTINFO hit{{TabRect(tab, 1).left + 3, (r0.top + r0.bottom) / 2}, 0};
        EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
        EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
        // Half way down the control and right of the three short tabs, so no tab is hit.
        hit.pt = POINT{390, 100};
        EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
        EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));
        DestroyWindow(tab);
    }

    // Images: removing one shifts the later tabs' indexes down.
    HWND tab = Tabs(TCS_FORCEICONLEFT);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 3, 0);
    ImagePixels px;
    // A strip 48 wide gives three images of 16, one for each tab.
    px.Allocate(48, 16, MakePremultipliedPixel(255, 0, 0, 200));
    ImageList_AddPixels(images, px);
    SendMessage(tab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    for (int i = 0; i < 3; ++i)
    {
        TCITEM item{};
        // With only TCIF_IMAGE in the mask the tab keeps its text and lParam.
        item.mask = TCIF_IMAGE;
        item.iImage = i;
        SendMessage(tab, TCM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    SendMessage(tab, TCM_REMOVEIMAGE, 1, 0);
    EXPECT_EQ(ImageList_GetImageCount(images), 2);
    std::vector<int> got;
    for (int i = 0; i < 3; ++i)
    {
        TCITEM item{};
        item.mask = TCIF_IMAGE | TCIF_PARAM;
        SendMessage(tab, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        got.push_back(item.iImage);
    }
    // The tabs had images 0, 1 and 2. Image 1 is gone, so its tab has none (-1), and image 2 has
    // moved down to 1.
    EXPECT_EQ(got, (std::vector<int>{0, -1, 1}));
    // Deleting tabs keeps the current one where it can.
    SendMessage(tab, TCM_SETCURSEL, 2, 0);
    SendMessage(tab, TCM_DELETEITEM, 0, 0);
    // Tab 2 was current, and deleting tab 0 before it makes the same tab number 1.
    EXPECT_EQ(Cur(tab), 1);
    SendMessage(tab, TCM_DELETEITEM, 1, 0);
    // Deleting the current tab itself leaves no selection; no neighbour takes over.
    EXPECT_EQ(Cur(tab), -1);
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 1);
    DestroyWindow(tab);
    // The list belongs to the test, not to the control, and goes after the window that used it.
    ImageList_Destroy(images);
}

} // namespace
