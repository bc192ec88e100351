// The window list over a multiple-document frame with three children: the
// active child selected, the buttons' enable rules, cascading with an
// unselected child minimised first, closing, and a picture.
#include "ui/tabs/WindowListDlg.h"

#include "resources/ui/UiResource.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/image/Icon.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "platform/win/wm/WindowClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

// COLORREF keeps red in its low byte, while the pixels here are 0xAARRGGBB, so the channels are
// taken apart and put back in the other order with full alpha. RGB(40, 60, 200) becomes
// 0xFF283CC8.
HICON SolidIcon(COLORREF colour)
{
    ImagePixels img;
    img.width = img.height = 16;
    // 256 is 16 times 16 and has to follow the width and height set above.
    img.pixels.assign(256, 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                               (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                               GetBValue(colour));
    return CreateIconFromPixels(img);
}

// The fixture builds the whole scene for each test: a frame with a Window menu, three children,
// and the dialog shown over them. List items and m_children use the same indexes, so a test can
// select item 0 and then look at child 0.
class WindowListDlgTest : public ::testing::Test
{
protected:
    WindowListDlgTest()
    {
        InstallWindowDrawing();
        RegisterUiResources();
        HMENU hMenu = ::CreateMenu();
        HMENU hWindow = ::CreatePopupMenu();
        ::AppendMenu(hWindow, MF_STRING, 1000, "&Cascade");
        ::AppendMenu(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hWindow), "&Window");
        // The frame and its children are made with new and never deleted here, because frame
        // window objects delete themselves when their windows are destroyed.
        m_pFrame = new CMDIFrameWnd;
        m_pFrame->CreateEx(0, nullptr, "Tablovex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500,
                           nullptr, hMenu);
        m_pFrame->RecalcLayout();
        const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 60, 200)};
        const char* titles[] = {"报表1 Report", "Sales by month", "库存 Stock"};
        for (int i = 0; i < 3; ++i)
        {
            HICON hIcon = SolidIcon(colours[i]);
            auto* p = new CMDIChildWnd;
            // Passing the icon gives each child a window class of its own. That matters because
            // the small icon is then set on the class, and a shared class would show the last icon
            // for all three children.
            p->Create(AfxRegisterWndClass(0, nullptr, nullptr, hIcon), titles[i],
                      WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                      m_pFrame);
            ::SetClassLongPtr(p->m_hWnd, GCL_HICONSM, reinterpret_cast<LONG_PTR>(hIcon));
            m_children.push_back(p);
        }
        m_pClient = CWnd::FromHandle(m_pFrame->m_hWndMDIClient);
        // The dialog comes after the children, so that they exist when it fills its list.
        m_dlg = std::make_unique<CWindowListDlg>(m_pClient, m_pFrame);
        m_dlg->Create(IDD_WINDOWLIST, m_pFrame);
        m_dlg->ShowWindow(SW_SHOW);
    }
    ~WindowListDlgTest() override
    {
        // The dialog goes before the frame that was passed to it as parent. Its C++ object lives
        // on until the unique_ptr is destroyed, after this body.
        m_dlg->DestroyWindow();
        m_pFrame->DestroyWindow();
    }
    void Select(std::initializer_list<int> items)
    {
        // The old selection is cleared first, so the items given are exactly those selected
        // afterwards; an empty list selects nothing.
        for (int i = 0; i < m_dlg->m_list.GetItemCount(); ++i)
            m_dlg->m_list.SetItemState(i, 0, LVIS_SELECTED);
        for (int i : items)
            m_dlg->m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        // The dialog updates its buttons when idle. Sending the idle message directly does that at
        // once; without it they would still show the state for the previous selection.
        m_dlg->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
    }
    bool Enabled(int nID) { return m_dlg->GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    // The command goes straight to the dialog, as if the button had sent it, so a disabled button
    // would not stop it. Tests have to choose a fitting selection first.
    void Click(int nID)
    {
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_dlg->GetDlgItem(nID)->m_hWnd));
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CMDIFrameWnd* m_pFrame = nullptr;
    CWnd* m_pClient = nullptr;
    std::vector<CMDIChildWnd*> m_children;
    std::unique_ptr<CWindowListDlg> m_dlg;
};

TEST_F(WindowListDlgTest, ListsTheChildrenWithTheActiveOneSelected)
{
    ASSERT_EQ(m_dlg->m_list.GetItemCount(), 3);
    const auto hActive = reinterpret_cast<HWND>(m_pClient->SendMessage(WM_MDIGETACTIVE));
    // The child created last is the active one.
    EXPECT_EQ(hActive, m_children[2]->m_hWnd);
    EXPECT_EQ(m_dlg->m_list.GetSelectedCount(), 1u);
    const int nSel = m_dlg->m_list.GetNextItem(-1, LVNI_SELECTED);
    // Each item's data is the window handle of its child, which ties a row to a window whatever
    // its title.
    EXPECT_EQ(reinterpret_cast<HWND>(m_dlg->m_list.GetItemData(nSel)), hActive);
    EXPECT_EQ(m_dlg->m_list.GetItemText(0, 0), "报表1 Report");
}

TEST_F(WindowListDlgTest, ButtonsFollowTheNumberSelected)
{
    struct Case
    {
        std::initializer_list<int> items;
        bool activate, many, some;
    };
    // The rows cover none, one and two selected: activating needs exactly one, arranging at least
    // two, and closing, saving or minimising at least one.
    const Case cases[] = {
        {{}, false, false, false}, {{1}, true, false, true}, {{0, 2}, false, true, true}};
    for (const Case& c : cases)
    {
        Select(c.items);
        EXPECT_EQ(Enabled(IDC_WINDOWLIST_ACTIVATE), c.activate);
        for (int nID : {IDC_WINDOWLIST_CASCADE, IDC_WINDOWLIST_TILEHORZ, IDC_WINDOWLIST_TILEVERT})
            EXPECT_EQ(Enabled(nID), c.many) << nID;
        for (int nID : {IDC_WINDOWLIST_CLOSE, IDC_WINDOWLIST_SAVE, IDC_WINDOWLIST_MINIMIZE})
            EXPECT_EQ(Enabled(nID), c.some) << nID;
    }
}

TEST_F(WindowListDlgTest, CascadeMinimisesTheUnselectedChildFirst)
{
    ::ShowWindow(m_children[0]->m_hWnd, SW_MINIMIZE);
    // Child 0 starts minimised but selected and child 1 open but unselected, so the cascade has to
    // change the state of both.
    Select({0, 2});
    Click(IDC_WINDOWLIST_CASCADE);
    EXPECT_FALSE(::IsIconic(m_children[0]->m_hWnd)); // selected: restored
    EXPECT_TRUE(::IsIconic(m_children[1]->m_hWnd));  // not selected: minimised
    EXPECT_FALSE(::IsIconic(m_children[2]->m_hWnd));
    CRect rc0, rc2;
    m_children[0]->GetWindowRect(&rc0);
    m_children[2]->GetWindowRect(&rc2);
    EXPECT_NE(rc0.TopLeft(), rc2.TopLeft()); // cascaded apart

    // Close the selected ones: the list is filled again.
    Click(IDC_WINDOWLIST_CLOSE);
    // After this the first and third child are closed and their pointers in m_children must not be
    // used; the test looks only at the list.
    RunUntilIdle();
    EXPECT_EQ(m_dlg->m_list.GetItemCount(), 1);
}

TEST_F(WindowListDlgTest, ActivateRestoresOrActivatesAndCloses)
{
    ::ShowWindow(m_children[0]->m_hWnd, SW_MINIMIZE);
    Select({0});
    Click(IDC_WINDOWLIST_ACTIVATE);
    EXPECT_FALSE(::IsIconic(m_children[0]->m_hWnd));
    RunUntilIdle();
    // The dialog counts as closed whether its window has been destroyed or is only hidden.
    EXPECT_FALSE(::IsWindow(m_dlg->m_hWnd) && m_dlg->IsWindowVisible());
}

TEST_F(WindowListDlgTest, PictureOfTheWindowList)
{
    Select({0, 2});
    RunUntilIdle();
    CRect rc;
    m_dlg->GetWindowRect(&rc);
    const std::string path = ::testing::TempDir() + "window-list.png";
    std::filesystem::remove(path);
    // The picture is cut out of the screen, so it takes the dialog's rectangle in screen
    // coordinates, as GetWindowRect gives it.
    EXPECT_TRUE(SaveScreenImage(rc, path.c_str()));
    std::printf("window list picture: %s\n", path.c_str());
}

} // namespace
