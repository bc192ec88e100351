// The tab container: its page area, the strip's place, activation and the
// notify window, removing tabs, keyboard focus, a strip that cannot be made,
// and its picture with dialog pages.
#include "TabsTest.h"

#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/image/Icon.h"
#include "platform/win/wm/HostInput.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WinKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{

constexpr UINT kContainerId = 59648;
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// A page: a child dialog with a label, two edits and a check box.
class CTestPage : public CDialog
{
public:
    BOOL Make(CWnd* pParent, const char* pszLabel)
    {
        AfxDialogTemplate tmpl;
        tmpl.style = WS_CHILD | DS_SETFONT;
        tmpl.cx = 200;
        tmpl.cy = 80;
        tmpl.points = 9;
        tmpl.face = "宋体";
        auto Item = [](const char* cls, const char* text, DWORD style, int id, RECT rc)
        {
            AfxDialogItem item;
            item.cls = cls;
            item.text = text;
            item.style = WS_CHILD | WS_VISIBLE | style;
            item.id = id;
            item.rc = rc;
            return item;
        };
        tmpl.items = {
            Item("Static", pszLabel, 0, 1000, {8, 8, 70, 18}),
            Item("Edit", "", WS_TABSTOP | WS_BORDER, 1001, {72, 6, 190, 20}),
            Item("Edit", "", WS_TABSTOP | WS_BORDER, 1002, {72, 26, 190, 40}),
            Item("Button", "打印 Print", WS_TABSTOP | BS_AUTOCHECKBOX, 1003, {72, 46, 190, 58})};
        return CreateFromTemplate(tmpl, pParent);
    }
    CWnd* First() { return GetDlgItem(1001); }
    CWnd* Last() { return GetDlgItem(1003); }
};

class TabContainerTest : public ::testing::Test
{
protected:
    TabContainerTest()
    {
        InstallWindowDrawing();
        m_parent.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, 520, 400), nullptr, 0);
    }
    ~TabContainerTest() override
    {
        for (HICON h : m_icons)
            ::DestroyIcon(h);
        m_parent.DestroyWindow();
    }

    // A container over most of the parent with two dialog pages, and two
    // controls after it.
    void MakeDialogSetup(DWORD position = ULTS_TOP)
    {
        ASSERT_TRUE(m_tabs.Create(&m_parent, kStyle | position, kContainerId));
        m_tabs.MoveWindow(10, 10, 420, 300);
        m_after.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(10, 320, 200, 344),
                       &m_parent, 1);
        m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(220, 320, 300, 344), &m_parent,
                    IDOK);
        ASSERT_TRUE(m_general.Make(&m_tabs, "常规 General"));
        ASSERT_TRUE(m_sale.Make(&m_tabs, "销售 Sale"));
        m_tabs.GetBuddy()->SetTabHeight(32);
        m_tabs.SetTabAreaSize(48, TRUE);
        m_tabs.AddTab(&m_general, "常规 General");
        m_tabs.AddTab(&m_sale, "销售 Sale");
        m_icons.push_back(MakeTestIcon(RGB(200, 40, 40)));
        m_icons.push_back(MakeTestIcon(RGB(40, 140, 40)));
        m_tabs.SetTabIcon(0, m_icons[0]);
        m_tabs.SetTabIcon(1, m_icons[1]);
        m_tabs.SetActiveTab(0);
        RunUntilIdle();
    }

    // Offers a Tab key press, with Shift held or not, to the container.
    BOOL OfferTab(bool bShift)
    {
        if (bShift)
        {
            InjectKey(VK_SHIFT, KeyAction::Down);
            RunUntilIdle();
        }
        MSG msg{};
        msg.hwnd = ::GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_TAB;
        const BOOL bTaken = m_tabs.PreTranslateMessage(&msg);
        if (bShift)
        {
            InjectKey(VK_SHIFT, KeyAction::Up);
            RunUntilIdle();
        }
        return bTaken;
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CTabParentWnd m_parent;
    CULTabCtrl m_tabs;
    CTestPage m_general, m_sale;
    CEdit m_after;
    CButton m_ok;
    std::vector<HICON> m_icons;
};

TEST_F(TabContainerTest, PageAreaAndStripPlace)
{
    struct Case
    {
        DWORD position;
        int areaSize;
        CRect page; // in a 400 x 300 client area
        CRect strip;
    };
    const Case cases[] = {
        {ULTS_TOP, 32, {6, 33, 393, 296}, {6, 0, 393, 33}},
        {ULTS_TOP, 48, {6, 49, 393, 296}, {6, 0, 393, 49}},
        {ULTS_BOTTOM, 32, {6, 4, 393, 267}, {6, 268, 393, 301}},
        {ULTS_LEFT, 32, {33, 4, 393, 294}, {0, 4, 33, 294}},
        {ULTS_RIGHT, 32, {6, 4, 367, 294}, {367, 0, 400, 290}},
        {0, 32, {6, 4, 367, 294}, {367, 0, 400, 290}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " size " << c.areaSize);
        CULTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(&m_parent, kStyle | c.position, kContainerId));
        ASSERT_NE(tabs.GetBuddy(), nullptr);
        EXPECT_EQ(tabs.GetBuddy()->GetDlgCtrlID(), static_cast<int>(ULTC_BUDDY_ID));
        EXPECT_EQ(tabs.GetNotifyWnd(), &m_parent);
        // The position bits go to the strip, not to the container.
        EXPECT_EQ(tabs.GetStyle() & 0x0FF0, 0u);
        EXPECT_EQ(tabs.GetBuddy()->GetStyle() & 0xF0, c.position);
        tabs.MoveWindow(0, 0, 400, 300);
        tabs.SetTabAreaSize(c.areaSize, TRUE);
        CRect rcPage, rcStrip;
        tabs.GetPageRect(&rcPage);
        EXPECT_EQ(rcPage, c.page);
        tabs.GetBuddy()->GetWindowRect(&rcStrip);
        tabs.ScreenToClient(&rcStrip);
        EXPECT_EQ(rcStrip, c.strip);
        tabs.DestroyWindow();
    }
    // The parent lost its client edge.
    EXPECT_EQ(m_parent.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
}

TEST_F(TabContainerTest, ActivationShowsPagesAndNotifiesOnce)
{
    MakeDialogSetup();
    CTabParentWnd notify;
    notify.CreateEx(0, AfxRegisterWndClass(0), "notify", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    EXPECT_EQ(m_tabs.SetNotifyWnd(&notify), &notify);

    m_tabs.SetActiveTab(1);
    RunUntilIdle();
    ASSERT_EQ(notify.m_messages.size(), 1u);
    EXPECT_EQ(notify.m_messages[0].message, ULTWM_TABACTIVATED);
    EXPECT_EQ(notify.m_messages[0].wParam, 1u);
    EXPECT_EQ(notify.m_messages[0].record.pNewPage, &m_sale);
    EXPECT_EQ(notify.m_messages[0].record.pOldPage, &m_general);
    EXPECT_TRUE(m_sale.IsWindowVisible());
    EXPECT_FALSE(m_general.IsWindowVisible());
    EXPECT_TRUE(m_sale.IsChild(CWnd::GetFocus()) || CWnd::GetFocus() == &m_sale);
    // The page fills the page area less one pixel on the right.
    CRect rcPage, rcShown;
    m_tabs.GetPageRect(&rcPage);
    m_sale.GetWindowRect(&rcShown);
    m_tabs.ScreenToClient(&rcShown);
    EXPECT_EQ(rcShown, CRect(rcPage.left, rcPage.top, rcPage.right - 1, rcPage.bottom));

    // The active tab again: shown and focused again, nothing sent.
    m_after.SetFocus();
    m_tabs.SetActiveTab(1);
    RunUntilIdle();
    EXPECT_EQ(notify.m_messages.size(), 1u);
    EXPECT_TRUE(m_sale.IsChild(CWnd::GetFocus()) || CWnd::GetFocus() == &m_sale);

    // A click on the active tab: no notification; the strip, whose parent
    // is a tab stop, keeps the focus after the press.
    m_after.SetFocus();
    CRect rcTab;
    m_tabs.GetBuddy()->GetTabRect(1, &rcTab);
    ClickClient(m_tabs.GetBuddy()->m_hWnd, rcTab.CenterPoint());
    RunUntilIdle();
    EXPECT_EQ(notify.m_messages.size(), 1u);
    EXPECT_EQ(CWnd::GetFocus(), m_tabs.GetBuddy());
    EXPECT_TRUE(m_sale.IsWindowVisible());

    // A NULL notify window means the parent.
    EXPECT_EQ(m_tabs.SetNotifyWnd(nullptr), &m_parent);
    notify.DestroyWindow();
}

TEST_F(TabContainerTest, RemovingTabs)
{
    MakeDialogSetup();
    // A page without a tab: nothing happens.
    CWnd stranger;
    m_tabs.RemoveTab(&stranger);
    m_tabs.SetTabText(&stranger, "x");
    EXPECT_EQ(m_tabs.GetTabCount(), 2);

    m_tabs.SetTabText(&m_sale, "销售");
    CString text;
    EXPECT_TRUE(m_tabs.GetTabInfo(1, &text, nullptr, nullptr, nullptr));
    EXPECT_EQ(text, "销售");

    // The other page goes first; then the active page's own tab: the page
    // stays visible.
    m_tabs.RemoveTab(&m_sale);
    EXPECT_EQ(m_tabs.GetTabCount(), 1);
    EXPECT_EQ(m_tabs.GetActivePage(), &m_general);
    m_parent.m_messages.clear();
    m_tabs.RemoveTab(0);
    EXPECT_EQ(m_tabs.GetTabCount(), 0);
    EXPECT_EQ(m_tabs.GetActivePage(), nullptr);
    EXPECT_TRUE(m_general.IsWindowVisible());
    EXPECT_FALSE(m_tabs.GetActiveTab(nullptr));
    EXPECT_TRUE(m_parent.m_messages.empty());
    EXPECT_EQ(m_tabs.FocusActiveTab(), nullptr);
}

TEST_F(TabContainerTest, TabKeyMovesBetweenPageStripAndSiblings)
{
    MakeDialogSetup();
    CULTabWndBuddy* pStrip = m_tabs.GetBuddy();

    // Tab from the page's last control: the next tab stop after the container.
    m_general.Last()->SetFocus();
    EXPECT_TRUE(OfferTab(false));
    EXPECT_EQ(CWnd::GetFocus(), &m_after);

    // Tab inside the page: the page's own navigation.
    m_general.First()->SetFocus();
    EXPECT_TRUE(OfferTab(false));
    EXPECT_EQ(CWnd::GetFocus(), m_general.GetDlgItem(1002));

    // Shift+Tab from the page's first control: the strip.
    m_general.First()->SetFocus();
    EXPECT_TRUE(OfferTab(true));
    EXPECT_EQ(CWnd::GetFocus(), pStrip);

    // Tab with the focus on the strip: into the page.
    EXPECT_TRUE(OfferTab(false));
    EXPECT_TRUE(m_general.IsChild(CWnd::GetFocus()) || CWnd::GetFocus() == &m_general);

    // Arrow keys and Ctrl+Tab on the strip move the activation.
    pStrip->SetFocus();
    MSG msg{};
    msg.hwnd = pStrip->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RIGHT;
    EXPECT_TRUE(m_tabs.PreTranslateMessage(&msg));
    int nActive = -1;
    EXPECT_TRUE(m_tabs.GetActiveTab(&nActive));
    EXPECT_EQ(nActive, 1);
    EXPECT_TRUE(m_sale.IsWindowVisible());
    EXPECT_FALSE(m_general.IsWindowVisible());
    pStrip->SetFocus();
    InjectKey(VK_CONTROL, KeyAction::Down);
    InjectKey(VK_SHIFT, KeyAction::Down);
    RunUntilIdle();
    msg.wParam = VK_TAB;
    EXPECT_TRUE(m_tabs.PreTranslateMessage(&msg));
    InjectKey(VK_SHIFT, KeyAction::Up);
    InjectKey(VK_CONTROL, KeyAction::Up);
    RunUntilIdle();
    EXPECT_TRUE(m_tabs.GetActiveTab(&nActive));
    EXPECT_EQ(nActive, 0);

    // The focus coming back from the following sibling (Shift+Tab there)
    // lands on the page's last control; from elsewhere on the strip.
    m_after.SetFocus();
    m_tabs.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), m_general.Last());
    m_ok.SetFocus();
    m_tabs.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), pStrip);

    // Without WS_TABSTOP the container leaves the keys alone.
    m_tabs.ModifyStyle(WS_TABSTOP, 0);
    m_general.Last()->SetFocus();
    EXPECT_FALSE(OfferTab(false));
    EXPECT_EQ(CWnd::GetFocus(), m_general.Last());
}

class CNoStripTabCtrl : public CULTabCtrl
{
public:
    BOOL CreateBuddy(UINT) override { return FALSE; }
};

TEST_F(TabContainerTest, AStripThatCannotBeMadeIsReported)
{
    CMessageBoxScript boxes;
    CNoStripTabCtrl tabs;
    EXPECT_FALSE(tabs.Create(&m_parent, kStyle | ULTS_TOP, kContainerId));
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetLast().strCaption, "ERROR:CULTabCtrl::Create");
    EXPECT_FALSE(::IsWindow(tabs.m_hWnd));
}

// The container as the system parameter dialog uses it: strip above the
// pages with 32-pixel icons and a 48-pixel tab area, a dialog page shown.
TEST_F(TabContainerTest, Picture)
{
    MakeDialogSetup();
    m_general.First()->SetWindowText("Fabrikon 工厂");
    m_tabs.GetBuddy()->SetFocus();
    RunUntilIdle();
    const char* env = std::getenv("FAB_TAB_CONTAINER_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "tab-container.png";
    std::filesystem::remove(path);
    EXPECT_TRUE(SaveWindowImage(m_parent.m_hWnd, path.c_str()));
    std::printf("tab container picture: %s\n", path.c_str());
}

} // namespace
