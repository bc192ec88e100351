// The class library's bar objects over their windows: each makes its class
// of window, an owner-drawn status part comes back to the object, and the
// objects' calls reach their controls.
#include "WindowClassName.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ReBar.h"
#include "platform/win/ctrl/StatusBar.h"
#include "platform/win/ctrl/ToolBar.h"

#include <gtest/gtest.h>

namespace
{

// Checks the object wrappers end to end: calls made on the objects are read back through the
// objects or through raw window messages. The derived status bar only records which part it was
// asked to draw and with what data. The fixture supplies a visible popup as parent, and the single
// test creates a status bar, a tool bar and a rebar in it. Later steps build on earlier ones,
// since the tool bar gets the status bar as owner and then becomes the rebar's band.
class CDrawnStatusBar : public CStatusBarCtrl
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        m_part = static_cast<int>(lpDrawItemStruct->itemID);
        m_data = lpDrawItemStruct->itemData;
    }
    // No part has index -1, so a draw request that never arrives fails the check on m_part.
    int m_part = -1;
    ULONG_PTR m_data = 0;
};

} // namespace

class BarObjects : public ::testing::Test
{
protected:
    BarObjects()
    {
        m_parent.CreateEx(0, AfxWndClassName(), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300,
                          nullptr, nullptr);
    }

    // Declared before m_parent so that it is constructed first and destroyed last; the window
    // exists only while the host does.
    HeadlessHost m_host;
    CWnd m_parent;
};

TEST_F(BarObjects, EachObjectMakesItsControlAndCallsIt)
{
    CDrawnStatusBar status;
    CToolBarCtrl tools;
    CReBarCtrl rebar;
    ASSERT_TRUE(status.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_parent, 1));
    ASSERT_TRUE(
        tools.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN,
                     CRect(0, 0, 300, 30), &m_parent, 2));
    ASSERT_TRUE(
        rebar.Create(WS_CHILD | WS_VISIBLE | RBS_VARHEIGHT, CRect(0, 0, 0, 0), &m_parent, 3));
    EXPECT_EQ(ClassOf(status.m_hWnd), STATUSCLASSNAME);
    EXPECT_EQ(ClassOf(tools.m_hWnd), TOOLBARCLASSNAME);
    EXPECT_EQ(ClassOf(rebar.m_hWnd), REBARCLASSNAME);

    // Right edges of the parts: the first ends at 100, and -1 runs the second to the bar's end.
    int rights[2] = {100, -1};
    EXPECT_TRUE(status.SetParts(2, rights));
    EXPECT_TRUE(status.SetText("就绪 Ready", 0, 0));
    // With SBT_OWNERDRAW the text argument is not a string but a value carried to the draw
    // request, so 9 must come back as itemData.
    EXPECT_TRUE(
        status.SetText(reinterpret_cast<LPCTSTR>(static_cast<INT_PTR>(9)), 1, SBT_OWNERDRAW));
    int type = -1;
    EXPECT_STREQ(status.GetText(0, &type), "就绪 Ready");
    EXPECT_EQ(type, 0);
    int h = 0, v = 0, gap = 0;
    EXPECT_TRUE(status.GetBorders(h, v, gap));
    EXPECT_EQ(gap, 2);
    // Drawing happens only when the paint message is handled, so the queue has to run before the
    // recorded part is read.
    status.Invalidate();
    RunUntilIdle();
    EXPECT_EQ(status.m_part, 1);
    EXPECT_EQ(status.m_data, 9U);

    // The list of strings ends with an empty one: the written \0 ends the text and the literal's
    // own terminator ends the list. The result 0 is the index of the first string, which button 11
    // uses below; -1 gives button 12 no text.
    EXPECT_EQ(tools.AddStrings("打开 Open\0"), 0);
    TBBUTTON b[2] = {{0, 11, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
                     {1, 12, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, -1}};
    EXPECT_TRUE(tools.AddButtons(2, b));
    EXPECT_EQ(tools.GetButtonCount(), 2);
    EXPECT_EQ(tools.CommandToIndex(12), 1);
    EXPECT_STREQ(tools.GetButtonText(11), "打开 Open");
    EXPECT_TRUE(tools.CheckButton(12));
    EXPECT_TRUE(tools.IsButtonChecked(12));
    EXPECT_GT(tools.GetButtonSize().cx, 0);
    tools.SetOwner(&status);
    // TB_SETPARENT returns the previous owner, which is how the effect of SetOwner is seen. The
    // same call makes m_parent the owner again.
    EXPECT_EQ(reinterpret_cast<HWND>(
                  tools.SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_parent.m_hWnd))),
              status.m_hWnd);

    REBARBANDINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID;
    info.hwndChild = tools.m_hWnd;
    info.cyMinChild = 30;
    info.wID = 77;
    EXPECT_TRUE(rebar.InsertBand(0, &info));
    EXPECT_EQ(rebar.GetBandCount(), 1U);
    EXPECT_EQ(rebar.IDToIndex(77), 0);
    // Inserting the band moved the tool bar from m_parent into the rebar.
    EXPECT_EQ(::GetParent(tools.m_hWnd), rebar.m_hWnd);
    EXPECT_GE(rebar.GetBarHeight(), 30U);
    CRect fit(0, 0, 300, 60);
    rebar.SizeToRect(fit);
    CRect band;
    EXPECT_TRUE(rebar.GetRect(0, &band));
    // The only band in a row takes the full width given to SizeToRect.
    EXPECT_EQ(band.Width(), 300);
}
