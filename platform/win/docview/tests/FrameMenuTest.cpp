// A frame's menus: when a popup opens the frame runs its command-state
// pass, so an item whose update handler disables it, or whose command
// nobody handles, can neither be chosen nor run; chosen commands reach the
// frame's handlers; the system menu's items are left alone.
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/res/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_menuRan;

class CMenuFrame : public CFrameWnd
{
protected:
    afx_msg void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnOff() { g_menuRan.push_back("off"); }
    afx_msg void OnOn() { g_menuRan.push_back("on"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWnd)
ON_UPDATE_COMMAND_UI(100, OnUpdateOff)
ON_UPDATE_COMMAND_UI(101, OnUpdateChecked)
ON_COMMAND(100, OnOff)
ON_COMMAND(101, OnOn)
END_MESSAGE_MAP()

TEST(FrameMenu, PopupItemsTakeTheirStateFromTheCommandRoute)
{
    HeadlessHost host;
    g_menuRan.clear();
    auto* frame = new CMenuFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame"));
    frame->ShowWindow(SW_SHOW);
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 100, "&Off");
    popup.AppendMenu(MF_STRING, 101, "O&n");
    popup.AppendMenu(MF_STRING, 102, "&Nobody");

    // Off is disabled by its handler, Nobody for want of one: Enter on
    // either does nothing; On runs.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    ASSERT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN, 100, 100, frame));
    RunUntilIdle();
    EXPECT_EQ(g_menuRan, (std::vector<std::string>{"on"}));
    EXPECT_TRUE(popup.GetMenuState(100, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(popup.GetMenuState(102, MF_BYCOMMAND) & MF_GRAYED);

    // The system menu keeps its items however the frame's route goes.
    CMenu* sys = frame->GetSystemMenu(FALSE);
    ASSERT_NE(sys, nullptr);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sys->m_hMenu), MAKELPARAM(0, 1));
    EXPECT_FALSE(sys->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    frame->DestroyWindow();
}

} // namespace
