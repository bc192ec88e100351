// Frames with a menu bar: the menu moved into the bar, command states of
// its buttons, keyboard menu mode and popups, MDI caption buttons and
// window menu, menu images and the language manager's hook, and pictures
// of an SDI frame with an open popup and an MDI frame with a maximized child.
#include "common/app/WinAppEx.h"
#include "common/win/LanguageWin.h"
#include "ui/frames/FrameWndEx.h"
#include "ui/tabs/WindowListDlg.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/docview/PreviewView.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/framework/ThreadState.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageCodec.h"
#include "platform/win/res/Resource.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "resources/framework/AfxRes.h"
#include "resources/sample/SampleResource.h"
#include "resources/ui/UiResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace
{

// How CTestFrame's message map treats these ids: the top command has a handler and an update
// handler that follows m_bTopEnabled, the normal and plain items have a handler alone, and the
// disabled item has only an update handler that greys it.
constexpr UINT ID_TOP_COMMAND = 0x7101;
constexpr UINT ID_ITEM_NORMAL = 0x7102;
constexpr UINT ID_ITEM_DISABLED = 0x7103;
constexpr UINT ID_ITEM_PLAIN = 0x7104;

// Notes what the menu code sends to the frame before the base class handles it. Menus run in their
// own message loops, so the tests read these lists after the loop has ended, or from a probe
// inside it.
class CTestFrame : public CFrameWndEx
{
public:
    // Read only when an update pass asks OnUpdateTop, so a change reaches the button at the next
    // IdleUpdate and not at once.
    BOOL m_bTopEnabled = FALSE;
    std::vector<UINT> m_commands;
    std::vector<HMENU> m_popups;   // every popup opened, in order
    std::vector<UINT> m_selected;  // every command item selected, in order
    std::vector<UINT> m_menuChars; // WM_MENUCHAR's wParam: character and menu flags

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP) m_popups.push_back(reinterpret_cast<HMENU>(wParam));
        // Two kinds of WM_MENUSELECT are left out: flags of 0xFFFF report that the menu closed,
        // and for an item with MF_POPUP the low word is a position and not a command id.
        if (message == WM_MENUSELECT && HIWORD(wParam) != 0xFFFF && !(HIWORD(wParam) & MF_POPUP))
            m_selected.push_back(LOWORD(wParam));
        if (message == WM_MENUCHAR) m_menuChars.push_back(static_cast<UINT>(wParam));
        return CFrameWndEx::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnTop() { m_commands.push_back(ID_TOP_COMMAND); }
    // Empty on purpose of the routing: having a handler is what keeps an item enabled, since the
    // MFC update pass greys a command that no target handles.
    afx_msg void OnItem() {}
    afx_msg void OnUpdateTop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bTopEnabled); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWndEx)
ON_COMMAND(ID_TOP_COMMAND, OnTop)
ON_COMMAND(ID_ITEM_NORMAL, OnItem)
ON_COMMAND(ID_ITEM_PLAIN, OnItem)
ON_UPDATE_COMMAND_UI(ID_TOP_COMMAND, OnUpdateTop)
ON_UPDATE_COMMAND_UI(ID_ITEM_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()

// Runs functions inside whatever loop takes the next posted message.
class CFrameProbeWnd : public CWnd
{
public:
    // A deque: a probe may add probes while it runs.
    std::deque<std::function<void()>> m_fns;
    void Probe(std::function<void()> fn)
    {
        // The posted message carries the function's index: the first probe is 0, the second 1.
        // Functions are not taken out after running, so an index still in the queue stays right.
        // Whatever fn captures by reference must live until the message has been dispatched.
        m_fns.push_back(std::move(fn));
        PostMessage(WM_APP + 1, m_fns.size() - 1);
    }
    // Runs fn once bReady holds, checking again after the messages queued
    // meanwhile (input synthesized by the bar, posted commands). When it
    // never holds, Esc is pressed a few times instead, so that a failing
    // test ends whatever menu loop is open rather than waiting for input.
    void ProbeWhen(std::function<bool()> bReady, std::function<void()> fn, int nTries = 40)
    {
        // Each failed check posts a new probe, which queues behind the messages already waiting
        // and gives them time to act. With nTries 40 the condition is tested 41 times, for 40 down
        // to 0, before the test fails. The captures are by value because this call has returned
        // long before the probe runs.
        Probe(
            [this, bReady, fn, nTries]
            {
                if (bReady())
                    fn();
                else if (nTries > 0)
                    ProbeWhen(bReady, fn, nTries - 1);
                else
                {
                    ADD_FAILURE() << "the awaited menu state never came";
                    for (int i = 0; i < 3; ++i)
                        PressKey(VK_ESCAPE);
                }
            });
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 1)
        {
            m_fns[wParam]();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// "文件(&F)" with items, a plain command, "编辑(&E)" with a cascaded submenu.
HMENU MakeMenu()
{
    // On the menu bar the three items become buttons 1 to 3, behind the system place at 0. The two
    // with submenus get ids counted from ID_MENUBAR_FIRST by menu position, 0 for File and 2 for
    // Edit, while the plain command between them keeps ID_TOP_COMMAND.
    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenu(hFile, MF_STRING, ID_ITEM_NORMAL, "新建 &New");
    ::AppendMenu(hFile, MF_STRING | MF_GRAYED, ID_ITEM_DISABLED, "关闭 &Close");
    ::AppendMenu(hFile, MF_STRING, ID_ITEM_PLAIN, "退出 E&xit");
    HMENU hEdit = ::CreatePopupMenu();
    // Placed first in the Edit popup because the arrow-key test relies on it: the first item opens
    // a submenu on Right, and the second, reached with Down, has none.
    HMENU hMore = ::CreatePopupMenu();
    ::AppendMenu(hMore, MF_STRING, ID_ITEM_PLAIN, "&Deep");
    ::AppendMenu(hEdit, MF_POPUP, reinterpret_cast<UINT_PTR>(hMore), "更多 &More");
    ::AppendMenu(hEdit, MF_STRING, ID_ITEM_NORMAL, "&Undo");
    ::AppendMenu(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "文件(&F)");
    ::AppendMenu(hMenu, MF_STRING, ID_TOP_COMMAND, "运行(&R)");
    ::AppendMenu(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hEdit), "编辑(&E)");
    // The caller owns the result. Destroying it also destroys the popups, since DestroyMenu works
    // through the submenus.
    return hMenu;
}

// A 16 x 16 icon: a square of the colour on a transparent ground.
HICON MakeIcon(COLORREF colour)
{
    ImagePixels image;
    image.width = 16;
    image.height = 16;
    image.pixels.assign(256, 0);
    // A COLORREF keeps red in its low byte and the pixels want it above green and blue, so the
    // channels are put together again under full alpha. RGB(0, 160, 0) becomes 0xFF00A000.
    const std::uint32_t argb = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                               (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                               GetBValue(colour);
    // Covers 3 to 12 in both directions, 10 x 10 pixels, and leaves a border of three transparent
    // ones. The drawing test samples one point inside the square and one in the border.
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 13; ++x)
            image.At(x, y) = argb;
    return CreateIconFromPixels(image);
}

// Fixture for the SDI frame. The constructor makes only the application and the probe window; each
// test calls MakeFrame itself, so one test can close a frame and make another.
class FrameWndExTest : public ::testing::Test
{
protected:
    FrameWndExTest()
    {
        InstallWindowDrawing();
        RegisterSampleResources();
        m_app.m_bMenuImagesEnabled = true;
        // Never shown. The window exists to receive the messages Probe posts, which any loop that
        // dispatches the thread's messages will hand to it, a menu's own loop included.
        m_probe.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, CRect(0, 0, 1, 1), nullptr,
                         0);
    }
    ~FrameWndExTest() override
    {
        // Frames delete themselves when their window is destroyed, so nothing here deletes the
        // object. A test that closes its frame must set m_pFrame to null, because even reading
        // m_hWnd would then touch freed memory.
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        m_probe.DestroyWindow();
    }

    void MakeFrame()
    {
        m_pFrame = new CTestFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_SAMPLE, WS_OVERLAPPEDWINDOW));
        m_pFrame->SetWindowPos(nullptr, 20, 20, 640, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->UpdateWindow();
        // Lets the messages posted during creation and the first layout run out, so that the
        // button rectangles the tests measure have settled.
        RunUntilIdle();
    }

    CMenuBar& Bar() { return m_pFrame->m_wndMenuBar; }
    CToolBarCtrl& Ctrl() { return Bar().GetToolBarCtrl(); }
    void IdleUpdate()
    {
        // Stands in for the idle pass of a running program. TRUE as wParam lets commands without a
        // handler be greyed. The last two arguments make the message go down through nested
        // children, which the menu bar inside the rebar needs, and only to windows that have a
        // permanent C++ object.
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
    }
    // Narrows the frame until the bar's right edge cuts button nButton.
    bool ClipButton(int nButton)
    {
        // The condition wants more than 4 pixels of the button on each side of the bar's right
        // edge, so that the visible part can be clicked and the cut is certain. Six attempts are
        // allowed, since a resize may lay the bar out anew and move the edge elsewhere than
        // computed.
        for (int i = 0; i < 6; ++i)
        {
            CRect rcButton, rcBar, rcFrame;
            Bar().GetItemRect(nButton, &rcButton);
            Bar().GetClientRect(&rcBar);
            if (rcButton.left + 4 < rcBar.right && rcBar.right < rcButton.right - 4) return true;
            m_pFrame->GetWindowRect(&rcFrame);
            // Aims the edge at the middle of the button. With the bar ending at 600 and the button
            // reaching from 100 to 160, the frame shrinks by 600 - 130 = 470. If the edge is
            // already left of the middle the value is negative and the frame grows.
            const int nShrink = rcBar.right - (rcButton.left + rcButton.right) / 2;
            m_pFrame->SetWindowPos(nullptr, 0, 0, rcFrame.Width() - nShrink, rcFrame.Height(),
                                   SWP_NOMOVE | SWP_NOZORDER);
            RunUntilIdle();
        }
        return false;
    }
    std::string ButtonText(UINT nID)
    {
        return Ctrl().GetButtonText(static_cast<int>(nID)).GetString();
    }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // application and the probe window and outlasts both. Keep it first.
    HeadlessHost m_host{SIZE{1024, 768}};
    CWinAppEx m_app{"Fabrikon"};
    CFrameProbeWnd m_probe;
    CTestFrame* m_pFrame = nullptr;
};

TEST_F(FrameWndExTest, LoadFrameMovesTheWindowMenuIntoTheBar)
{
    MakeFrame();
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr);
    HMENU hMenu = Bar().GetMenu();
    ASSERT_NE(hMenu, nullptr);
    // The one button more than the menu has items is the system place at index 0. Menu item n is
    // therefore button n + 1, which is why the other tests use 1 for the first popup.
    ASSERT_EQ(Ctrl().GetButtonCount(), ::GetMenuItemCount(hMenu) + 1);
    EXPECT_EQ(Bar().GetItemID(0), static_cast<UINT>(ID_MENUBAR_SYSMENU));
    EXPECT_EQ(Bar().GetItemID(1), static_cast<UINT>(ID_MENUBAR_FIRST));
    EXPECT_EQ(ButtonText(ID_MENUBAR_FIRST), "&File");
    EXPECT_EQ(ButtonText(ID_MENUBAR_FIRST + 1), "审核(&K)");
    EXPECT_EQ(Bar().GetDlgCtrlID(), AFX_IDW_MENUBAR);
    EXPECT_EQ(m_pFrame->m_wndReBar.GetDlgCtrlID(), AFX_IDW_SIZABLEREBAR);

    // Without a maximized child the system place and caption buttons are
    // hidden and the band may shrink to nothing.
    EXPECT_TRUE(Ctrl().IsButtonHidden(ID_MENUBAR_SYSMENU));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Bar().GetCaptionButton(i)->IsVisible());
    }
    CReBarCtrl& rebar = m_pFrame->m_wndReBar.GetReBar().GetReBarCtrl();
    REBARBANDINFO rbbi{};
    rbbi.cbSize = sizeof rbbi;
    rbbi.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    ASSERT_TRUE(rebar.GetBandInfo(0, &rbbi));
    EXPECT_EQ(rbbi.cxMinChild, 0u);
    EXPECT_GT(rbbi.cxIdeal, 0u);
}

// The command in the middle of the bar has its real id, so the frame's update handler decides its
// state. The submenu buttons have ids made up by the bar, for which CTestFrame has no handler, and
// must stay enabled through the same pass that would grey an unhandled command.
TEST_F(FrameWndExTest, PlainCommandButtonFollowsRoutingWhileSubmenuButtonsStayEnabled)
{
    MakeFrame();
    HMENU hMenu = MakeMenu();
    ASSERT_TRUE(Bar().LoadMenu(hMenu));
    ASSERT_EQ(Ctrl().GetButtonCount(), 4);
    EXPECT_EQ(Bar().GetItemID(2), ID_TOP_COMMAND);
    EXPECT_EQ(Bar().GetItemID(3), static_cast<UINT>(ID_MENUBAR_FIRST + 2));

    m_pFrame->m_bTopEnabled = FALSE;
    IdleUpdate();
    EXPECT_FALSE(Ctrl().IsButtonEnabled(ID_TOP_COMMAND));
    EXPECT_TRUE(Ctrl().IsButtonEnabled(ID_MENUBAR_FIRST));
    EXPECT_TRUE(Ctrl().IsButtonEnabled(ID_MENUBAR_FIRST + 2));
    m_pFrame->m_bTopEnabled = TRUE;
    // The second pass is needed after the flag changes, and the click below depends on it: the
    // button has to be enabled to send its command.
    IdleUpdate();
    EXPECT_TRUE(Ctrl().IsButtonEnabled(ID_TOP_COMMAND));

    // A click on the command button sends its command to the frame.
    CRect rc;
    Bar().GetItemRect(2, &rc);
    ClickClient(Bar().m_hWnd, rc.CenterPoint());
    RunUntilIdle();
    ASSERT_EQ(m_pFrame->m_commands.size(), 1u);
    Bar().LoadMenu(nullptr);
    ::DestroyMenu(hMenu);
}

TEST_F(FrameWndExTest, MenuKeyEntersMenuModeAndEscLeavesIt)
{
    MakeFrame();
    // F10 and a lone Alt must behave alike. The hot button is 1 and not 0 because the system place
    // is hidden while no child is maximized. Each round ends outside menu mode, so the second key
    // starts from the same state as the first.
    for (UINT vk : {VK_F10, VK_MENU})
    {
        PressKey(vk);
        RunUntilIdle();
        EXPECT_TRUE(Bar().IsInMenuMode()) << vk;
        EXPECT_EQ(Ctrl().GetHotItem(), 1) << vk;
        PressKey(VK_ESCAPE);
        RunUntilIdle();
        EXPECT_FALSE(Bar().IsInMenuMode()) << vk;
    }
}

TEST_F(FrameWndExTest, ArrowKeysWalkThePopupsAndEscStaysInMenuMode)
{
    MakeFrame();
    HMENU hMenu = MakeMenu();
    Bar().LoadMenu(hMenu);
    HMENU hFile = ::GetSubMenu(hMenu, 0);
    HMENU hEdit = ::GetSubMenu(hMenu, 2);
    HMENU hMore = ::GetSubMenu(hEdit, 0);
    // One walk through the menus: the button whose popup is opened, the keys pressed once it is
    // open, and the exact list of menus that must open, in order.
    struct Case
    {
        int nButton;
        std::vector<UINT> keys;
        std::vector<HMENU> opened;
        bool bStays; // Esc in the top-level popup: the bar stays in menu mode
    };
    // Buttons 1 and 3 are File and Edit, the first and last on the bar, so moving left from 1 or
    // right from 3 wraps to the other one. In the last row Down goes from the first Edit item to
    // the second, and Right then has no submenu to open.
    const Case cases[] = {
        // Left in the top-level popup: the previous button (wrapping past
        // the hidden system place to the last) opens.
        {1, {VK_LEFT, VK_ESCAPE, VK_ESCAPE}, {hFile, hEdit}, false},
        // Right on the first item opens its submenu, Left closes only
        // that; Esc then closes the top-level popup and keeps menu mode.
        {3, {VK_RIGHT, VK_LEFT, VK_ESCAPE}, {hEdit, hMore}, true},
        // Right on an item without a submenu moves on to the next button.
        {3, {VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, {hEdit, hFile}, false},
    };
    for (const Case& c : cases)
    {
        m_pFrame->m_popups.clear();
        // Must be queued before the popup is opened. The SendMessage below does not return while
        // the menu is being tracked, so the keys can only come from a probe that the menu's own
        // loop dispatches.
        m_probe.Probe(
            [&]
            {
                for (UINT vk : c.keys)
                    PressKey(vk);
            });
        Bar().SendMessage(WM_MENUBAR_OPENPOPUP, static_cast<WPARAM>(c.nButton), 0x10001);
        RunUntilIdle();
        EXPECT_EQ(m_pFrame->m_popups, c.opened) << c.nButton << " " << c.keys.size();
        if (c.bStays)
        {
            EXPECT_TRUE(Bar().IsInMenuMode()) << "Esc in the top-level popup keeps menu mode";
        }
        // Needed by the row that stays in menu mode, where this Esc leaves it. The other rows
        // already end with two presses, and for them it changes nothing, so all rows can share the
        // check that follows.
        PressKey(VK_ESCAPE);
        RunUntilIdle();
        EXPECT_FALSE(Bar().IsInMenuMode());
    }
    Bar().LoadMenu(nullptr);
    ::DestroyMenu(hMenu);
}

TEST_F(FrameWndExTest, SpaceInMenuModeOpensTheSystemMenu)
{
    MakeFrame();
    PressKey(VK_F10);
    RunUntilIdle();
    ASSERT_TRUE(Bar().IsInMenuMode());
    m_pFrame->m_popups.clear();
    // With FALSE the call returns the handle of the window's own system menu without resetting it,
    // the same handle that WM_INITMENUPOPUP carries when the menu opens.
    const HMENU hSys = ::GetSystemMenu(m_pFrame->m_hWnd, FALSE);
    // Both are filled in while the system menu is open, as nothing of that state is left after
    // RunUntilIdle. The starting values are the wrong answers, 0 popups and still in menu mode, so
    // a probe that never got to run makes the test fail.
    size_t nOpen = 0;
    BOOL bMenuMode = TRUE;
    PressKey(VK_SPACE);
    m_probe.ProbeWhen([&] { return !m_pFrame->m_popups.empty(); },
                      [&]
                      {
                          nOpen = OpenPopups().size();
                          bMenuMode = Bar().IsInMenuMode();
                          PressKey(VK_ESCAPE);
                      });
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_popups, std::vector<HMENU>{hSys});
    EXPECT_EQ(nOpen, 1u);
    EXPECT_FALSE(bMenuMode) << "the bar leaves menu mode before the system menu opens";
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(Bar().IsInMenuMode());
}

TEST_F(FrameWndExTest, AltLetterOpensItsPopupThroughMenuChar)
{
    MakeFrame();
    HMENU hMenu = MakeMenu();
    Bar().LoadMenu(hMenu);
    // The frame has no window menu: the default handling asks it about the
    // character as for its system menu, and the bar opens the popup with
    // its first item selected.
    PressKey('F', ModAlt);
    // Waits for a selected item rather than for the popup, because the selection is reported after
    // WM_INITMENUPOPUP and the first selected item is what the test is about. Of the two Esc
    // presses the first closes the popup and the second ends menu mode if the bar has stayed in
    // it.
    m_probe.ProbeWhen([&] { return !m_pFrame->m_selected.empty(); },
                      [&]
                      {
                          PressKey(VK_ESCAPE);
                          PressKey(VK_ESCAPE);
                      });
    RunUntilIdle();
    // F pressed without Shift arrives as the character 'f', in the low word. The high word names
    // the kind of menu that was asked, here the system menu, as the frame has no menu of its own.
    EXPECT_EQ(m_pFrame->m_menuChars, std::vector<UINT>{MAKEWPARAM('f', MF_SYSMENU)});
    EXPECT_EQ(m_pFrame->m_popups, std::vector<HMENU>{::GetSubMenu(hMenu, 0)});
    ASSERT_FALSE(m_pFrame->m_selected.empty());
    EXPECT_EQ(m_pFrame->m_selected.front(), ID_ITEM_NORMAL);
    EXPECT_FALSE(Bar().IsInMenuMode());

    // A character no button has is left to the default handling.
    m_pFrame->m_popups.clear();
    // The letters marked in the test menu's top level are F, R and E, so Q matches no button.
    PressKey('Q', ModAlt);
    RunUntilIdle();
    EXPECT_TRUE(m_pFrame->m_popups.empty());
    EXPECT_FALSE(Bar().IsInMenuMode());
    Bar().LoadMenu(nullptr);
    ::DestroyMenu(hMenu);
}

TEST_F(FrameWndExTest, ClippedItemOpensByKeyThroughTheChevronAndByClickDirectly)
{
    MakeFrame();
    HMENU hMenu = MakeMenu();
    Bar().LoadMenu(hMenu);
    HMENU hEdit = ::GetSubMenu(hMenu, 2);
    // Edit is the last button, so it is the one the narrowed frame cuts and also the last entry of
    // the chevron menu. The probes below find it there as item n - 1.
    ASSERT_TRUE(ClipButton(3));

    // Alt+E: the chevron menu lists the clipped item and opens its submenu.
    m_pFrame->m_popups.clear();
    HMENU hChevronItem = nullptr;
    PressKey('E', ModAlt);
    // Two popups are expected, the chevron menu and then the submenu opened from it. Acting after
    // the first alone would press Esc before Edit had a chance to open.
    m_probe.ProbeWhen([&] { return m_pFrame->m_popups.size() >= 2; },
                      [&]
                      {
                          HMENU hChevron = m_pFrame->m_popups[0];
                          const int n = ::GetMenuItemCount(hChevron);
                          // Has to be read while the menu is open: the chevron menu is gone once
                          // tracking ends, as the checks below require.
                          hChevronItem = n > 0 ? ::GetSubMenu(hChevron, n - 1) : nullptr;
                          PressKey(VK_ESCAPE);
                          PressKey(VK_ESCAPE);
                      });
    RunUntilIdle();
    ASSERT_EQ(m_pFrame->m_popups.size(), 2u);
    EXPECT_NE(m_pFrame->m_popups[0], hEdit);
    EXPECT_EQ(m_pFrame->m_popups[1], hEdit);
    EXPECT_EQ(hChevronItem, hEdit);
    EXPECT_FALSE(::IsMenu(m_pFrame->m_popups[0])) << "the chevron menu is destroyed";
    // The chevron menu only borrows the Edit popup. DestroyMenu destroys submenus along with their
    // parent, so the borrowed one must be taken out of the chevron menu first; otherwise the bar
    // would be left with a dead handle.
    EXPECT_EQ(::GetSubMenu(hMenu, 2), hEdit) << "the shared submenu survives";
    EXPECT_TRUE(::IsMenu(hEdit));

    // A click on the visible part of the clipped button opens its popup.
    m_pFrame->m_popups.clear();
    CRect rcButton, rcBar;
    Bar().GetItemRect(3, &rcButton);
    Bar().GetClientRect(&rcBar);
    // The button's own centre may lie beyond the edge of the bar, so the click goes midway between
    // the button's left side and that edge. With the button starting at 100 and the bar ending at
    // 130, x is 115.
    ClickClient(Bar().m_hWnd, POINT{(rcButton.left + rcBar.right) / 2, rcButton.CenterPoint().y});
    m_probe.ProbeWhen([&] { return !m_pFrame->m_popups.empty(); },
                      [&]
                      {
                          PressKey(VK_ESCAPE);
                          PressKey(VK_ESCAPE);
                      });
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_popups, std::vector<HMENU>{hEdit});
    EXPECT_FALSE(Bar().IsInMenuMode());

    // In menu mode the mouse over the band's chevron opens the chevron menu.
    CReBarCtrl& rebar = m_pFrame->m_wndReBar.GetReBar().GetReBarCtrl();
    REBARBANDINFO rbbi{};
    rbbi.cbSize = sizeof rbbi;
    rbbi.fMask = RBBIM_CHEVRONLOCATION;
    ASSERT_TRUE(rebar.GetBandInfo(0, &rbbi));
    const CRect rcChevron(rbbi.rcChevronLocation);
    // A band has a chevron only while it is narrower than its ideal width. An empty rectangle
    // would mean that the clipping set up earlier is gone, and the mouse move would then prove
    // nothing.
    ASSERT_FALSE(rcChevron.IsRectEmpty());
    PressKey(VK_F10);
    RunUntilIdle();
    ASSERT_TRUE(Bar().IsInMenuMode());
    m_pFrame->m_popups.clear();
    hChevronItem = nullptr;
    // The rectangle is in the rebar's client coordinates and the mouse input in those of the
    // screen. No button is pressed: in menu mode moving over the chevron is enough.
    MouseMove(ClientToScreenPoint(rebar.m_hWnd, rcChevron.CenterPoint()));
    m_probe.ProbeWhen([&] { return !m_pFrame->m_popups.empty(); },
                      [&]
                      {
                          HMENU hChevron = m_pFrame->m_popups[0];
                          const int n = ::GetMenuItemCount(hChevron);
                          hChevronItem = n > 0 ? ::GetSubMenu(hChevron, n - 1) : nullptr;
                          PressKey(VK_ESCAPE);
                      });
    RunUntilIdle();
    ASSERT_EQ(m_pFrame->m_popups.size(), 1u);
    EXPECT_EQ(hChevronItem, hEdit);
    EXPECT_FALSE(Bar().IsInMenuMode());
    Bar().LoadMenu(nullptr);
    ::DestroyMenu(hMenu);
}

// Sends WM_DRAWITEM to the frame with a memory bitmap as the target, so the drawing of one item
// can be checked pixel by pixel without opening a menu.
TEST_F(FrameWndExTest, DisabledImageItemIsASilhouetteInTheTextColours)
{
    MakeFrame();
    // Both ids get the same green picture, so any difference in the drawn colour comes from the
    // item's state and not from its image.
    m_app.AddMenuImage(ID_ITEM_DISABLED, MakeIcon(RGB(0, 160, 0)));
    m_app.AddMenuImage(ID_ITEM_NORMAL, MakeIcon(RGB(0, 160, 0)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(40, 20, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    struct Case
    {
        UINT nID;
        UINT state;
        COLORREF centre;
    };
    // The expected colours at the middle of the picture: a greyed item is filled with the button
    // text colour, or with the grey text colour when it is also selected, and an enabled item
    // keeps its green.
    const Case cases[] = {
        {ID_ITEM_DISABLED, ODS_GRAYED, ::GetSysColor(COLOR_BTNTEXT)},
        {ID_ITEM_DISABLED, ODS_GRAYED | ODS_SELECTED, ::GetSysColor(COLOR_GRAYTEXT)},
        {ID_ITEM_NORMAL, 0, RGB(0, 160, 0)},
    };
    for (const Case& c : cases)
    {
        dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
        // The colours a popup leaves after drawing a highlighted item.
        dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = c.nID;
        dis.itemState = c.state;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{2, 2, 38, 18};
        m_pFrame->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        // The item starts at (2, 2), so these two points are picture pixels (8, 8), inside the
        // square, and (1, 1), in its transparent border. The second must still be the white of the
        // background, or the silhouette was drawn as a full block.
        EXPECT_EQ(dc.GetPixel(2 + 8, 2 + 8), c.centre) << c.state;
        EXPECT_EQ(dc.GetPixel(2 + 1, 2 + 1), RGB(255, 255, 255)) << c.state;
    }
    // The bitmap has to leave the device context before it is destroyed, since GDI does not delete
    // a bitmap that is still selected.
    dc.SelectObject(pOld);

    // The item id stays 0, for which the test has added no picture, and the size is expected all
    // the same: 16 high, as tall as a picture, and 20 wide.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    m_pFrame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemWidth, 20u);
    EXPECT_EQ(mis.itemHeight, 16u);
}

// Closes two frames in turn. The first never has a section set by the test and must leave nothing
// in the profile; the second gets one after loading, which is early enough because the placement
// is written on closing.
TEST_F(FrameWndExTest, PlacementIsWrittenOnlyUnderASection)
{
    MakeFrame();
    m_pFrame->SendMessage(WM_CLOSE);
    // The object went with its window. Clearing the pointer lets MakeFrame set a new one and keeps
    // the destructor from using the old.
    m_pFrame = nullptr;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    EXPECT_FALSE(m_app.GetProfileBinary("", "FrameWndPlacement", &pData, &nBytes));
    // The buffer GetProfileBinary hands out belongs to the caller. After a failed read pData is
    // null, and deleting that does nothing.
    delete[] pData;

    MakeFrame();
    m_pFrame->m_strPlacementSection = "MenuBarTestFrame";
    m_pFrame->SetWindowPos(nullptr, 30, 40, 500, 300, SWP_NOZORDER);
    m_pFrame->SendMessage(WM_CLOSE);
    m_pFrame = nullptr;
    ASSERT_TRUE(m_app.GetProfileBinary("MenuBarTestFrame", "FrameWndPlacement", &pData, &nBytes));
    EXPECT_EQ(nBytes, 44u);
    delete[] pData;
}

TEST_F(FrameWndExTest, PictureOfAnOpenPopupWithImages)
{
    MakeFrame();
    HMENU hMenu = MakeMenu();
    Bar().LoadMenu(hMenu);
    m_app.AddMenuImage(ID_ITEM_DISABLED, MakeIcon(RGB(0, 160, 0)));
    m_app.AddMenuImage(ID_ITEM_NORMAL, MakeIcon(RGB(200, 0, 0)));
    m_app.AddMenuImage(ID_ITEM_PLAIN, MakeIcon(RGB(0, 0, 200)));
    const std::string path = ::testing::TempDir() + "menubar-sdi.png";
    // A picture left by an earlier run must not pass for the one made now.
    std::filesystem::remove(path);
    bool bSaved = false;
    bool bTracked = false;
    m_probe.Probe(
        [&]
        {
            // Taken inside the menu's loop, the only time the thread has a tracked menu. It shows
            // that the popup on screen is the bar's first submenu.
            bTracked = AfxGetThreadState()->m_hTrackingMenu == ::GetSubMenu(Bar().GetMenu(), 0);
            PressKey(VK_DOWN);
            // A second probe, because the Down key has only been queued so far. This one comes
            // behind it, so the picture shows the item already highlighted.
            m_probe.Probe(
                [&]
                {
                    // Paint messages are handed out only when nothing else is waiting, so the
                    // popups are painted here at once; the picture could otherwise catch them
                    // before they are drawn.
                    for (HWND h : OpenPopups())
                        ::UpdateWindow(h);
                    bSaved = SaveScreenImage(RECT{0, 0, 700, 460}, path.c_str());
                    PressKey(VK_ESCAPE);
                    PressKey(VK_ESCAPE);
                });
        });
    Bar().SendMessage(WM_MENUBAR_OPENPOPUP, 1, 0);
    RunUntilIdle();
    EXPECT_TRUE(bTracked);
    EXPECT_TRUE(bSaved);
    std::printf("menu bar picture: %s\n", path.c_str());
    Bar().LoadMenu(nullptr);
    ::DestroyMenu(hMenu);
}

TEST_F(FrameWndExTest, LanguageSwitchLoadsTheMenuIntoTheBar)
{
    MakeFrame();
    RegisterFrameWndExMenuHook();
    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_SAMPLE));
    // The hook the language manager calls after loading and translating.
    CMenuBarFrameHook hook = SetMenuBarFrameHook(CMenuBarFrameHook{});
    // The hook was read by putting an empty one in its place, which hands back the one registered
    // just before. The test then calls its functions directly, as the language manager would, and
    // no hook stays behind for later tests.
    ASSERT_NE(hook.pfnHasMenuBar, nullptr);
    EXPECT_TRUE(hook.pfnHasMenuBar(m_pFrame));
    ::ModifyMenu(hMenu, 0, MF_BYPOSITION | MF_POPUP,
                 reinterpret_cast<UINT_PTR>(::GetSubMenu(hMenu, 0)), "文件(&F)");
    // Renaming the first item stands for the translation and keeps its submenu. The new text on
    // the button shows that the bar was rebuilt from this menu. The test does not destroy the
    // menu, because the bar and the frame's m_hMenuDefault refer to it from here on.
    EXPECT_TRUE(hook.pfnLoadMenu(m_pFrame, hMenu));
    EXPECT_EQ(Bar().GetMenu(), hMenu);
    EXPECT_EQ(m_pFrame->m_hMenuDefault, hMenu);
    EXPECT_EQ(ButtonText(ID_MENUBAR_FIRST), "文件(&F)");
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr);
}

} // namespace

namespace
{

// Fixture for the MDI frame, which every one of its tests needs and which is therefore made in the
// constructor. Children are added by the tests, and the frame destroys them with itself.
class MDIFrameWndExTest : public ::testing::Test
{
protected:
    MDIFrameWndExTest()
    {
        InstallWindowDrawing();
        RegisterSampleResources();
        RegisterUiResources();
        m_app.m_bMenuImagesEnabled = true;
        m_pFrame = new CMDIFrameWndEx;
        // EXPECT and not ASSERT, since the fatal macros return from the function and GoogleTest
        // does not allow that in a constructor.
        EXPECT_TRUE(m_pFrame->LoadFrame(IDR_SAMPLE, WS_OVERLAPPEDWINDOW));
        m_pFrame->SetWindowPos(nullptr, 20, 20, 640, 400, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        RunUntilIdle();
        m_probe.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, CRect(0, 0, 1, 1), nullptr,
                         0);
    }
    ~MDIFrameWndExTest() override
    {
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        m_probe.DestroyWindow();
    }

    CMDIChildWndEx* AddChild(const char* title)
    {
        auto* pChild = new CMDIChildWndEx;
        // A class with its icon alone, as a frame loaded from a resource
        // has: the window menu and the menu bar show it as the small one.
        const LPCTSTR cls = "FabMenuBarTestChild";
        WNDCLASSEX wc{};
        // A window class stays registered for the whole process and a second registration under
        // the same name fails, so only the first child makes it and later ones find it.
        if (!::GetClassInfoEx(AfxGetInstanceHandle(), cls, &wc))
        {
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = ::DefWindowProc;
            wc.hInstance = AfxGetInstanceHandle();
            wc.hIcon = m_icon;
            wc.hbrBackground = ::GetSysColorBrush(COLOR_WINDOW);
            wc.lpszClassName = cls;
            ::RegisterClassEx(&wc);
        }
        EXPECT_TRUE(pChild->Create(cls, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   CFrameWnd::rectDefault, m_pFrame));
        RunUntilIdle();
        return pChild;
    }
    // The idle pass of the application: the frame (its menu) and its bars.
    void IdleUpdate()
    {
        // Sending to the descendants leaves out the frame itself, so it gets its own message
        // first. The tests call this after maximizing or restoring a child and before they ask the
        // bar which child is maximized.
        m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        RunUntilIdle();
    }
    CMenuBar& Bar() { return m_pFrame->m_wndMenuBar; }

    HeadlessHost m_host{SIZE{1024, 768}};
    CWinAppEx m_app{"Fabrikon"};
    HICON m_icon = MakeIcon(RGB(0, 120, 200));
    CMDIFrameWndEx* m_pFrame = nullptr;
    CFrameProbeWnd m_probe;
};

// Caption buttons are numbered 0 minimize, 1 restore and 2 close. The test follows one child
// through maximizing, a picture, a press on the restore button, and closing by a double click on
// the system place.
TEST_F(MDIFrameWndExTest, MaximizedChildShowsItsCaptionButtonsWhichPostTheirCommands)
{
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr);
    CMDIChildWndEx* pChild = AddChild("子窗口 Child");
    pChild->MDIMaximize();
    IdleUpdate();
    ASSERT_EQ(Bar().GetMaximizedChild(), pChild->m_hWnd);
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr) << "the system never sets a window menu";
    EXPECT_FALSE(Bar().GetToolBarCtrl().IsButtonHidden(ID_MENUBAR_SYSMENU));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Bar().GetCaptionButton(i)->IsVisible()) << i;
    }
    EXPECT_EQ(Bar().GetCaptionButton(1)->GetCommand(), static_cast<UINT>(SC_RESTORE));

    const std::string path = ::testing::TempDir() + "menubar-mdi.png";
    std::filesystem::remove(path);
    ::RedrawWindow(m_pFrame->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RunUntilIdle();
    EXPECT_TRUE(SaveScreenImage(RECT{0, 0, 700, 460}, path.c_str()));
    std::printf("MDI menu bar picture: %s\n", path.c_str());

    // Pressing the restore button presses it; moving off releases it; the
    // release over it restores the child.
    CMenuBarButton* pMax = Bar().GetCaptionButton(1);
    RECT rc;
    pMax->GetButtonRect(&rc);
    const POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    MouseDown(ClientToScreenPoint(Bar().m_hWnd, centre));
    RunUntilIdle();
    EXPECT_TRUE(pMax->IsPressed());
    // 40 pixels below the centre is off the button while the mouse button is still held. The
    // button must show itself released there and pressed again on return, without having run its
    // command.
    MouseMove(ClientToScreenPoint(Bar().m_hWnd, POINT{centre.x, centre.y + 40}));
    RunUntilIdle();
    EXPECT_FALSE(pMax->IsPressed());
    MouseMove(ClientToScreenPoint(Bar().m_hWnd, centre));
    RunUntilIdle();
    EXPECT_TRUE(pMax->IsPressed());
    MouseUp(ClientToScreenPoint(Bar().m_hWnd, centre));
    RunUntilIdle();
    EXPECT_FALSE(pMax->IsPressed());
    // Read only after the queue has run empty, because the button posts its command instead of
    // sending it.
    EXPECT_FALSE(::IsZoomed(pChild->m_hWnd));
    IdleUpdate();
    EXPECT_EQ(Bar().GetMaximizedChild(), nullptr);
    EXPECT_TRUE(Bar().GetToolBarCtrl().IsButtonHidden(ID_MENUBAR_SYSMENU));

    // A double click on the system place closes the maximized child.
    pChild->MDIMaximize();
    IdleUpdate();
    // Kept apart because closing destroys the child object too. Afterwards pChild must not be
    // read, whereas asking IsWindow about the old handle is allowed.
    const HWND hChild = pChild->m_hWnd;
    CRect rcSys;
    Bar().GetItemRect(0, &rcSys);
    Bar().SendMessage(WM_LBUTTONDBLCLK, 0,
                      MAKELPARAM(rcSys.CenterPoint().x, rcSys.CenterPoint().y));
    RunUntilIdle();
    EXPECT_FALSE(::IsWindow(hChild));
}

TEST_F(MDIFrameWndExTest, CaptionButtonsHaveTheirTipsAndMenuButtonsNone)
{
    CMDIChildWndEx* pChild = AddChild("子窗口 Child");
    pChild->MDIMaximize();
    IdleUpdate();
    struct Case
    {
        int nButton;
        INT_PTR nTip;
    };
    const Case cases[] = {
        {0, AFX_IDS_TIP_MINIMIZE}, {1, AFX_IDS_TIP_RESTORE}, {2, AFX_IDS_TIP_CLOSE}};
    for (const Case& c : cases)
    {
        RECT rc;
        Bar().GetCaptionButton(c.nButton)->GetButtonRect(&rc);
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        // The hit test's result is both the tool's id and the id of the tip text, so the loop can
        // go on to load the string of the same number and prove that it exists.
        EXPECT_EQ(
            Bar().OnToolHitTest(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), &ti),
            c.nTip)
            << c.nButton;
        // With this flag the tip passes mouse messages on to the window below, so a tip lying over
        // a caption button does not swallow the click.
        EXPECT_TRUE(ti.uFlags & TTF_TRANSPARENT) << c.nButton;
        EXPECT_EQ(CRect(ti.rect), CRect(rc)) << c.nButton;
        EXPECT_EQ(ti.hwnd, Bar().m_hWnd) << c.nButton;
        CString strTip;
        EXPECT_TRUE(strTip.LoadString(static_cast<UINT>(c.nTip))) << c.nButton;
    }
    CRect rcFile;
    Bar().GetItemRect(1, &rcFile);
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    // -1 is the hit test's answer for no tool at this point. Menu buttons show their text already
    // and get no tip.
    EXPECT_EQ(Bar().OnToolHitTest(rcFile.CenterPoint(), &ti), -1);
}

TEST_F(MDIFrameWndExTest, WindowMenuEndsWithTheWindowListAndShowsChildIcons)
{
    // Eleven children are more than the nine that an MDI client lists in the window menu. This is
    // the case where the system adds its own entry for more windows, which must be missing from
    // the result.
    for (int i = 0; i < 11; ++i)
    {
        AddChild(("文档 Document " + std::to_string(i + 1)).c_str());
    }
    HMENU hWindowMenu = m_pFrame->m_wndMDIClient.m_hWindowMenu;
    ASSERT_NE(hWindowMenu, nullptr);
    ::SendMessage(m_pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    RunUntilIdle();
    const int nCount = ::GetMenuItemCount(hWindowMenu);
    ASSERT_GT(nCount, 0);
    EXPECT_EQ(::GetMenuItemID(hWindowMenu, nCount - 1), static_cast<UINT>(ID_WINDOW_LIST));
    char text[64] = {};
    ::GetMenuString(hWindowMenu, ID_WINDOW_LIST, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Windows...");
    // 0xFFFFFFFF is what GetMenuState returns when the menu has no such item.
    EXPECT_EQ(::GetMenuState(hWindowMenu, ID_MDI_MOREWINDOWS, MF_BYCOMMAND), 0xFFFFFFFFu);
    int nChildEntries = 0;
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nID = ::GetMenuItemID(hWindowMenu, i);
        // Only ids above 0xFEFF are taken for entries of children. GetMenuItemID gives 0xFFFFFFFF
        // for an item that opens a submenu, which would pass that comparison and so is left out by
        // name.
        if (nID > 0xFEFF && nID != 0xFFFFFFFF && nID != ID_MDI_MOREWINDOWS)
        {
            ++nChildEntries;
            EXPECT_GE(m_app.GetMenuImage(nID), 0) << nID;
        }
    }
    // Without this check a menu that listed no child at all would pass, as the loop would have had
    // nothing to examine.
    EXPECT_GT(nChildEntries, 0);
}

TEST_F(MDIFrameWndExTest, ClassicMenuFlipAndPreviewHidesTheBandList)
{
    EXPECT_FALSE(m_pFrame->m_bClassicMenu);
    // Each call with a null menu flips between the bar and the classic window menu, so two calls
    // bring the frame back to where it began.
    m_pFrame->DelayUpdateFrameMenu(nullptr);
    EXPECT_TRUE(m_pFrame->m_bClassicMenu);
    m_pFrame->DelayUpdateFrameMenu(nullptr);
    EXPECT_FALSE(m_pFrame->m_bClassicMenu);

    // In print preview the rebar's band list is off and closing writes no
    // placement.
    CPrintPreviewState state;
    m_pFrame->OnSetPreviewMode(TRUE, &state);
    EXPECT_TRUE(m_pFrame->m_bInPreview);
    // A section is set on purpose. The missing profile entry can then only come from closing
    // during preview and not from the lack of a place to write to.
    m_pFrame->m_strPlacementSection = "MDIPreview";
    m_pFrame->SendMessage(WM_CLOSE);
    m_pFrame = nullptr;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    EXPECT_FALSE(m_app.GetProfileBinary("MDIPreview", "FrameWndPlacement", &pData, &nBytes));
    delete[] pData;
}

TEST_F(MDIFrameWndExTest, ClassicMenuFlipBackTakesTheMaximizedChildOutOfTheMenu)
{
    CMDIChildWndEx* pChild = AddChild("子窗口 Child");
    pChild->MDIMaximize();
    IdleUpdate();
    // Counted while the menu is in the bar, where it holds none of the child's items. The same
    // number must come back after the round trip, or the flip has left something behind or taken
    // too much.
    const int nItems = ::GetMenuItemCount(Bar().GetMenu());

    // Classic: the window's own menu, which carries the maximized child's
    // system menu first and its three buttons last.
    m_pFrame->DelayUpdateFrameMenu(nullptr);
    IdleUpdate();
    const HMENU hMenu = ::GetMenu(m_pFrame->m_hWnd);
    ASSERT_NE(hMenu, nullptr);
    const HMENU hChildSys = ::GetSystemMenu(pChild->m_hWnd, FALSE);
    // The handle is compared and not the text: the frame's menu shows the child's real system
    // menu, so removing it wrongly could destroy a menu that the child still needs.
    ASSERT_EQ(::GetSubMenu(hMenu, 0), hChildSys);
    ASSERT_NE(::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    // The child lent its system menu to the frame's menu.
    pChild->ModifyStyle(WS_SYSMENU, 0);

    // Back to the bar: the window menu goes, without the child's items,
    // and the child has its system menu again.
    m_pFrame->DelayUpdateFrameMenu(nullptr);
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr);
    EXPECT_NE(::GetSubMenu(hMenu, 0), hChildSys);
    // These are looked up by command, so a leftover button would be found at whatever position it
    // ended up.
    for (UINT nID : {SC_MINIMIZE, SC_RESTORE, SC_CLOSE})
    {
        EXPECT_EQ(::GetMenuState(hMenu, nID, MF_BYCOMMAND), 0xFFFFFFFFu) << nID;
    }
    EXPECT_EQ(::GetMenuItemCount(hMenu), nItems);
    EXPECT_TRUE(pChild->GetStyle() & WS_SYSMENU);
    EXPECT_TRUE(::IsMenu(hChildSys));
    // A further update pass must not bring the window menu or the child's items back: the bar
    // still has the menu and only takes note of the maximized child.
    IdleUpdate();
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), nullptr);
    EXPECT_EQ(Bar().GetMenu(), hMenu);
    EXPECT_EQ(Bar().GetMaximizedChild(), pChild->m_hWnd);
}

TEST_F(MDIFrameWndExTest, WindowListCommandOpensTheWindowListDialog)
{
    AddChild("文档 A");
    AddChild("文档 B");
    // Answers the dialog from code. The function pushed below runs when the next dialog opens, and
    // it has to be in place before the command is dispatched, or the dialog would wait for input
    // that never comes.
    CDialogScript script;
    // -1 cannot be a count, so it tells a dialog that never opened from one with an empty list.
    int nListed = -1;
    script.Push(
        [&](CDialog* pDlg)
        {
            auto* pList = dynamic_cast<CWindowListDlg*>(pDlg);
            ASSERT_NE(pList, nullptr);
            nListed = pList->m_list.GetItemCount();
            pDlg->EndDialog(IDOK);
        });
    m_pFrame->PostMessage(WM_COMMAND, ID_WINDOW_LIST);
    RunUntilIdle();
    EXPECT_EQ(script.GetPendingCount(), 0);
    EXPECT_EQ(script.GetLast().nTemplateID, static_cast<UINT>(IDD_WINDOWLIST));
    EXPECT_EQ(nListed, 2);
}

TEST_F(MDIFrameWndExTest, PrintPreviewTakesTheBandListOutOfTheRebarMenu)
{
    CStatic format;
    ASSERT_TRUE(format.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 22),
                              &m_pFrame->m_wndReBar.GetReBar(), 0x7201));
    ASSERT_TRUE(m_pFrame->m_wndReBar.AddBar(&format, nullptr, nullptr, RBBS_GRIPPERALWAYS,
                                            "格式栏 Format bar"));
    RunUntilIdle();
    // The items of the rebar's menu opened over the band; empty when none.
    auto BandMenu = [&]
    {
        std::vector<std::string> items;
        // Queued before the context menu is asked for, and it works either way. If a menu opens,
        // its loop runs the probe while the items can be read; if none does, the probe runs in
        // RunUntilIdle, finds no tracked menu and leaves the list empty.
        m_probe.Probe(
            [&]
            {
                if (HMENU hMenu = AfxGetThreadState()->m_hTrackingMenu)
                    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
                    {
                        char text[64] = {};
                        ::GetMenuString(hMenu, static_cast<UINT>(i), text, sizeof text,
                                        MF_BYPOSITION);
                        items.emplace_back(text);
                    }
                PressKey(VK_ESCAPE);
            });
        CRect rc;
        format.GetWindowRect(&rc);
        m_pFrame->m_wndReBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(format.m_hWnd),
                                         MAKELPARAM(rc.left + 5, rc.top + 5));
        // Must come before the return: the probe writes to items by reference, and without a menu
        // it is still waiting in the queue at this point.
        RunUntilIdle();
        return items;
    };
    EXPECT_EQ(BandMenu(), std::vector<std::string>{"格式栏 Format bar"});
    CPrintPreviewState state;
    m_pFrame->OnSetPreviewMode(TRUE, &state);
    EXPECT_TRUE(BandMenu().empty());
    // Leaving preview has to bring the list back, which shows that preview only switches it off
    // and does not remove the band's entry for good.
    m_pFrame->OnSetPreviewMode(FALSE, &state);
    EXPECT_EQ(BandMenu(), std::vector<std::string>{"格式栏 Format bar"});
}

} // namespace
