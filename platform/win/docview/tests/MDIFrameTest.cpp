// The MDI frame: children numbered from 0xFF00 and listed in the window
// menu with the active one checked; activation by menu, by WM_MDIACTIVATE
// and WM_MDINEXT; a maximised child's system menu and buttons in the
// frame's menu bar and its title in the frame's caption; cascade, tile and
// arrange through the ID_WINDOW_* commands; per-document menus; commands
// and status texts of the active child; the raw WM_MDI* messages.
#include "TestBars.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/res/Menu.h"

#include <gtest/gtest.h>

namespace
{

constexpr UINT kIdChildCmd = 41001;
std::vector<std::string> g_mdiRan;

class CLogChild : public CMDIChildWnd
{
protected:
    afx_msg void OnChildCmd()
    {
        CString s;
        GetWindowText(s);
        g_mdiRan.push_back(std::string(s));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogChild, CMDIChildWnd)
ON_COMMAND(kIdChildCmd, OnChildCmd)
END_MESSAGE_MAP()

HMENU BuildFrameMenu(const char* firstPopup)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kIdChildCmd, "&Run");
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    AppendMenu(window, MF_STRING, ID_WINDOW_TILE_HORZ, "&Tile");
    AppendMenu(window, MF_STRING, ID_WINDOW_ARRANGE, "&Arrange Icons");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, 41002, "&About");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), firstPopup);
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

class MDIFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_mdiRan.clear();
        m_pFrame = new CMDIFrameWnd;
        m_pFrame->SetTitle("Designer");
        ASSERT_TRUE(m_pFrame->CreateEx(0, nullptr, "Designer",
                                       WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_VISIBLE, 0, 0, 800,
                                       600, nullptr, BuildFrameMenu("&File")));
        ASSERT_NE(m_pFrame->m_hWndMDIClient, nullptr);
        ASSERT_TRUE(m_status.Create(m_pFrame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        m_pFrame->RecalcLayout();
        m_a = NewChild("Doc1");
        m_b = NewChild("Doc2");
    }
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }
    CLogChild* NewChild(const char* title)
    {
        auto* p = new CLogChild;
        EXPECT_TRUE(p->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                              CFrameWnd::rectDefault, m_pFrame));
        return p;
    }
    HMENU WindowMenu() const { return m_pFrame->GetWindowMenuPopup(::GetMenu(m_pFrame->m_hWnd)); }
    // The window list: the items after the menu's own three.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> out;
        HMENU h = WindowMenu();
        for (int i = 0; i < ::GetMenuItemCount(h); ++i)
        {
            const UINT id = ::GetMenuItemID(h, i);
            if (id < AFX_IDM_FIRST_MDICHILD) continue;
            char text[64] = "";
            ::GetMenuString(h, i, text, sizeof(text), MF_BYPOSITION);
            const bool checked = ::GetMenuState(h, i, MF_BYPOSITION) & MF_CHECKED;
            out.push_back(std::string(text) + (checked ? " *" : ""));
        }
        return out;
    }
    std::string Title() const
    {
        CString s;
        m_pFrame->GetWindowText(s);
        return std::string(s);
    }
    HWND Client() const { return m_pFrame->m_hWndMDIClient; }

    HeadlessHost m_host;
    CMDIFrameWnd* m_pFrame = nullptr;
    CTestBar m_status{18};
    CLogChild* m_a = nullptr;
    CLogChild* m_b = nullptr;
};

TEST_F(MDIFrame, ChildrenAreNumberedListedAndActivated)
{
    EXPECT_EQ(m_a->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(m_b->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD + 1);
    EXPECT_EQ(m_pFrame->MDIGetActive(), m_b);
    EXPECT_EQ(::GetMenuItemCount(WindowMenu()), 6); // three items, a separator, two children
    EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc1", "&2 Doc2 *"}));

    // The window menu's item activates its child.
    m_pFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(m_pFrame->MDIGetActive(), m_a);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc1 *", "&2 Doc2"}));
    m_pFrame->MDINext();
    EXPECT_EQ(m_pFrame->MDIGetActive(), m_b);
    EXPECT_EQ(::SendMessage(Client(), WM_MDIGETACTIVE, 0, 0),
              reinterpret_cast<LRESULT>(m_b->m_hWnd));

    // Commands go to the active child first.
    m_pFrame->SendMessage(WM_COMMAND, kIdChildCmd);
    EXPECT_EQ(g_mdiRan, (std::vector<std::string>{"Doc2"}));
    // Its status texts go to the frame's status bar.
    m_b->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("from the child"));
    EXPECT_EQ(m_status.m_texts.back(), "from the child");

    // Closing the first child: the other takes its number and stays active.
    m_pFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    m_a->SendMessage(WM_CLOSE);
    RunUntilIdle();
    EXPECT_EQ(m_b->GetDlgCtrlID(), AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(m_pFrame->MDIGetActive(), m_b);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc2 *"}));
    // The last one closed: the list and its separator go.
    m_b->MDIDestroy();
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(::GetMenuItemCount(WindowMenu()), 3);
}

// A popup of 8 items put after the list is no separator of the list's
// (its state's high byte reads as MF_SEPARATOR): relisting keeps it.
TEST_F(MDIFrame, RelistingKeepsAPopupOfEightItemsAfterTheList)
{
    HMENU hEight = CreatePopupMenu();
    for (UINT id = 1; id <= 8; ++id) AppendMenu(hEight, MF_STRING, 42000 + id, "Item");
    AppendMenu(WindowMenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(hEight), "&Recent");
    m_a->MDIDestroy();
    RunUntilIdle();
    HMENU h = WindowMenu();
    std::vector<std::string> shape;
    for (int i = 0; i < ::GetMenuItemCount(h); ++i)
    {
        char text[64] = "";
        ::GetMenuString(h, i, text, sizeof(text), MF_BYPOSITION);
        shape.push_back(::IsMenuSeparator(h, i) ? std::string("-") : std::string(text));
    }
    EXPECT_EQ(shape, (std::vector<std::string>{"&Cascade", "&Tile", "&Arrange Icons", "-",
                                               "&Recent", "-", "&1 Doc2"}));
}

TEST_F(MDIFrame, AMaximisedChildLivesInTheFramesMenuBarAndCaption)
{
    HMENU hBar = ::GetMenu(m_pFrame->m_hWnd);
    const int nItems = ::GetMenuItemCount(hBar);
    m_b->MDIMaximize();
    BOOL bMax = FALSE;
    EXPECT_EQ(m_pFrame->MDIGetActive(&bMax), m_b);
    EXPECT_TRUE(bMax);
    ASSERT_EQ(::GetMenuItemCount(hBar), nItems + 4);
    EXPECT_EQ(::GetSubMenu(hBar, 0), ::GetSystemMenu(m_b->m_hWnd, FALSE));
    EXPECT_EQ(::GetMenuItemID(hBar, nItems + 1), static_cast<UINT>(SC_MINIMIZE));
    EXPECT_EQ(::GetMenuItemID(hBar, nItems + 2), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(::GetMenuItemID(hBar, nItems + 3), static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(Title(), "Designer - [Doc2]");
    // Its client area is the MDI client's: the caption is out of sight.
    CRect rcChild, rcClient;
    m_b->GetClientRect(&rcChild);
    m_b->ClientToScreen(&rcChild);
    ::GetClientRect(Client(), &rcClient);
    ::MapWindowPoints(Client(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    EXPECT_EQ(rcChild, rcClient);
    // The window menu is still found behind the child's system menu.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc1", "&2 Doc2 *"}));

    // Activating the other child hands the maximised state on.
    m_a->MDIActivate();
    EXPECT_TRUE(m_a->IsZoomed());
    EXPECT_FALSE(m_b->IsZoomed());
    EXPECT_EQ(::GetSubMenu(hBar, 0), ::GetSystemMenu(m_a->m_hWnd, FALSE));
    EXPECT_EQ(Title(), "Designer - [Doc1]");

    // The restore button of the menu bar restores it.
    m_pFrame->SendMessage(WM_COMMAND, SC_RESTORE);
    EXPECT_FALSE(m_a->IsZoomed());
    EXPECT_EQ(::GetMenuItemCount(hBar), nItems);
    EXPECT_EQ(Title(), "Doc1 - Designer");
}

TEST_F(MDIFrame, WindowCommandsArrangeTheChildren)
{
    CRect rcClient;
    ::GetClientRect(Client(), &rcClient);
    m_pFrame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    EXPECT_EQ(ChildRect(*m_b), CRect(0, 0, rcClient.right, rcClient.bottom / 2));
    EXPECT_EQ(ChildRect(*m_a), CRect(0, rcClient.bottom / 2, rcClient.right, rcClient.bottom));

    ::SendMessage(Client(), WM_MDITILE, MDITILE_VERTICAL, 0);
    EXPECT_EQ(ChildRect(*m_b), CRect(0, 0, rcClient.right / 2, rcClient.bottom));

    m_b->MDIMaximize();
    m_pFrame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    EXPECT_FALSE(m_b->IsZoomed()); // restored first
    const CRect a = ChildRect(*m_a), b = ChildRect(*m_b);
    EXPECT_EQ(a.TopLeft(), CPoint(0, 0)); // the one behind
    EXPECT_GT(b.left, 0);
    EXPECT_EQ(b.left, b.top);
    EXPECT_EQ(a.Size(), b.Size());

    m_a->ShowWindow(SW_MINIMIZE);
    m_b->ShowWindow(SW_MINIMIZE);
    m_pFrame->SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
    const int cy = ::GetSystemMetrics(SM_CYMIN);
    EXPECT_EQ(ChildRect(*m_a).TopLeft(), CPoint(0, rcClient.bottom - cy));
    EXPECT_EQ(ChildRect(*m_b).TopLeft(), CPoint(160, rcClient.bottom - cy));

    // Without children the window commands are disabled.
    m_a->MDIDestroy();
    m_b->MDIDestroy();
    EXPECT_FALSE(AfxIsCommandEnabled(m_pFrame, ID_WINDOW_CASCADE, TRUE));
}

TEST_F(MDIFrame, AChildShowsItsDocumentKindsMenuWhileActive)
{
    HMENU hDefault = m_pFrame->m_hMenuDefault;
    ASSERT_EQ(::GetMenu(m_pFrame->m_hWnd), hDefault);
    HMENU hReport = BuildFrameMenu("&Report");
    m_a->m_hMenuShared = hReport;
    m_a->MDIActivate();
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), hReport);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"&1 Doc1 *", "&2 Doc2"}));
    // The default menu's window popup lost its list.
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(hDefault, 1)), 3);
    m_b->MDIActivate();
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), hDefault);
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(hReport, 1)), 3);
    m_a->MDIDestroy();
    ::DestroyMenu(hReport);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return ::DefWindowProc(h, m, w, l);
}

TEST_F(MDIFrame, RawMessagesCreateAndDestroyChildren)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "PlainMDIChild";
    ::RegisterClass(&wc);
    MDICREATESTRUCT mcs{"PlainMDIChild",         "Plain", nullptr, 10, 10, 200, 150,
                        WS_VISIBLE | WS_CAPTION, 0};
    auto h = reinterpret_cast<HWND>(
        ::SendMessage(Client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(h), static_cast<int>(AFX_IDM_FIRST_MDICHILD + 2));
    EXPECT_EQ(::SendMessage(Client(), WM_MDIGETACTIVE, 0, 0), reinterpret_cast<LRESULT>(h));
    ::SendMessage(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0);
    BOOL bMax = FALSE;
    ::SendMessage(Client(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMax));
    EXPECT_TRUE(bMax);
    ::SendMessage(Client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(h), 0);
    EXPECT_FALSE(::IsZoomed(h));
    ::SendMessage(Client(), WM_MDINEXT, 0, 1); // the one at the back
    EXPECT_EQ(m_pFrame->MDIGetActive(), m_a);
    EXPECT_EQ(::SendMessage(Client(), WM_MDIREFRESHMENU, 0, 0),
              reinterpret_cast<LRESULT>(::GetMenu(m_pFrame->m_hWnd)));
    ::SendMessage(Client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    EXPECT_FALSE(::IsWindow(h));
    ::UnregisterClass("PlainMDIChild", nullptr);
}

} // namespace
