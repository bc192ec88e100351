// The frame's status, tool and rebar bars: panes that stretch, lose their
// borders, follow the lock keys and the frame's handlers at idle time, an
// owner-drawn pane and a window over a pane; a tool bar from the sample
// resources docked on two sides and floated, its buttons' state from the
// frame's handlers, a combo box in a separator; a rebar holding the tool
// bar at the top of a frame; fly-by prompts and tips of a bar's buttons.
#include "ControlBarTest.h"

#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/docview/ReBar.h"
#include "platform/win/docview/StatusBar.h"
#include "platform/win/docview/ToolBar.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/SystemMetrics.h"

#include <string>
#include <vector>

namespace
{

constexpr UINT ID_PAGE_PANE = 41090;
constexpr UINT ID_FIND_COMBO = 41091;

class CBarsFrame : public CFrameWnd
{
public:
    BOOL m_bSaveEnabled = TRUE;
    int m_nChecked = 0;
    BOOL m_bComboEnabled = TRUE;
    CString m_strPage = "第 3 页 Page 3";
    std::vector<std::string> m_ran;

protected:
    afx_msg void OnSave() { m_ran.push_back("save"); }
    afx_msg void OnCheck() { m_ran.push_back("check"); }
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bSaveEnabled); }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nChecked); }
    afx_msg void OnUpdatePage(CCmdUI* pCmdUI) { pCmdUI->SetText(m_strPage); }
    afx_msg void OnUpdateCombo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bComboEnabled); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
ON_COMMAND(ID_SAMPLE_SAVE, OnSave)
ON_COMMAND(ID_SAMPLE_CHECK, OnCheck)
ON_UPDATE_COMMAND_UI(ID_SAMPLE_SAVE, OnUpdateSave)
ON_UPDATE_COMMAND_UI(ID_SAMPLE_CHECK, OnUpdateCheck)
ON_UPDATE_COMMAND_UI(ID_PAGE_PANE, OnUpdatePage)
ON_UPDATE_COMMAND_UI(ID_FIND_COMBO, OnUpdateCombo)
END_MESSAGE_MAP()

// A status bar that records the panes it is asked to draw.
class COwnerDrawStatusBar : public CStatusBar
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        m_drawn.push_back(static_cast<int>(lpDIS->itemID));
        ::FillRect(lpDIS->hDC, &lpDIS->rcItem, m_hBrush);
    }
    std::vector<int> m_drawn;
    HBRUSH m_hBrush = ::CreateSolidBrush(RGB(0, 160, 0));
    ~COwnerDrawStatusBar() override { ::DeleteObject(m_hBrush); }
};

class ControlBars : public FrameWithBarsTest<CBarsFrame>
{
protected:
    // The application's idle pass over the frame and its windows.
    void Idle()
    {
        m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    static CRect ItemRect(const CStatusBar& bar, int i)
    {
        CRect rc;
        bar.GetItemRect(i, &rc);
        return rc;
    }
    static CRect ItemRect(const CToolBar& bar, int i)
    {
        CRect rc;
        bar.GetItemRect(i, &rc);
        return rc;
    }
    static CString ShownText(CStatusBar& bar, int i, int* pType = nullptr)
    {
        return bar.GetStatusBarCtrl().GetText(i, pType);
    }
    static void MoveTo(HWND hWnd, POINT pt)
    {
        MouseMove(ClientToScreenPoint(hWnd, pt));
        PumpMessages();
    }
};

TEST_F(ControlBars, StatusPanesStretchKeepTheirStylesAndTakeTheFramesText)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    m_pFrame->RecalcLayout();
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    const CRect rcBar = ChildRect(bar);
    EXPECT_EQ(rcBar.bottom, rcClient.bottom);
    EXPECT_EQ(rcBar.Width(), rcClient.Width());
    EXPECT_EQ(rcBar.Height(), bar.CalcFixedLayout(TRUE, TRUE).cy);
    CRect rcLeft;
    m_pFrame->GetClientRectLeft(&rcLeft);
    EXPECT_EQ(rcLeft.bottom, rcBar.top);

    // The separator pane stretches and has no borders; the indicators are
    // as wide as their texts and end at the size grip.
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 2);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_SCRL), -1);
    EXPECT_EQ(bar.GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));
    EXPECT_EQ(bar.GetPaneText(1), "CAP");
    CRect rcBarClient;
    bar.GetClientRect(&rcBarClient);
    EXPECT_EQ(ItemRect(bar, 2).right, rcBarClient.right - ::GetSystemMetrics(SM_CXVSCROLL));
    UINT nID = 0, nStyle = 0;
    int cxCaps = 0;
    bar.GetPaneInfo(1, nID, nStyle, cxCaps);
    EXPECT_EQ(nID, static_cast<UINT>(ID_INDICATOR_CAPS));
    EXPECT_GT(cxCaps, 0);
    EXPECT_GT(ItemRect(bar, 1).Width(), cxCaps);
    const int cxNum = ItemRect(bar, 2).Width();
    int nType = 0;
    ShownText(bar, 0, &nType);
    EXPECT_EQ(nType & SBT_NOBORDERS, SBT_NOBORDERS);

    // The frame's texts go to the separator pane.
    m_pFrame->SetMessageText("输入框 Input");
    EXPECT_EQ(bar.GetPaneText(0), "输入框 Input");
    EXPECT_EQ(ShownText(bar, 0), "输入框 Input");
    CString strWindow;
    bar.GetWindowText(strWindow);
    EXPECT_EQ(strWindow, "输入框 Input");

    // A fixed first pane hands the stretch to the pane that asks for it.
    bar.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, 120);
    bar.SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_STRETCH | SBPS_POPOUT, cxCaps);
    EXPECT_GT(ItemRect(bar, 0).Width(), 120);
    EXPECT_LT(ItemRect(bar, 0).Width(), 140);
    EXPECT_EQ(ItemRect(bar, 2).Width(), cxNum);
    EXPECT_EQ(ItemRect(bar, 2).right, rcBarClient.right - ::GetSystemMetrics(SM_CXVSCROLL));
    ShownText(bar, 0, &nType);
    EXPECT_EQ(nType & SBT_NOBORDERS, 0);
    ShownText(bar, 1, &nType);
    EXPECT_EQ(nType & SBT_POPOUT, SBT_POPOUT);

    // Wider frame, wider stretching pane.
    const int cxStretch = ItemRect(bar, 1).Width();
    m_pFrame->SetWindowPos(nullptr, 0, 0, 740, 420, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(ItemRect(bar, 1).Width(), cxStretch + 100);
    EXPECT_EQ(ItemRect(bar, 2).Width(), cxNum);
}

TEST_F(ControlBars, IndicatorsFollowTheLockKeysAndTheFramesHandlersAtIdleTime)
{
    COwnerDrawStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    const UINT ids[] = {ID_SEPARATOR, ID_PAGE_PANE, ID_INDICATOR_CAPS, ID_INDICATOR_SCRL};
    EXPECT_FALSE(bar.SetIndicators(ids, 4)); // the page pane has no string
    bar.SetPaneInfo(1, ID_PAGE_PANE, SBPS_NORMAL, 100);
    m_pFrame->RecalcLayout();
    m_pFrame->SetFocus();

    const bool bCapsOn = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    Idle();
    EXPECT_EQ(bar.GetPaneText(1), "第 3 页 Page 3");
    EXPECT_EQ(ShownText(bar, 1), "第 3 页 Page 3");
    // The text stays with the pane; it shows only while the key is on.
    EXPECT_EQ(bar.GetPaneText(2), "CAP");
    EXPECT_EQ(ShownText(bar, 2), bCapsOn ? "CAP" : "");
    EXPECT_EQ(bar.GetPaneStyle(2) & SBPS_DISABLED, bCapsOn ? 0u : SBPS_DISABLED);
    EXPECT_EQ(ShownText(bar, 3), "");

    PressKey(VK_CAPITAL);
    RunUntilIdle();
    Idle();
    EXPECT_EQ(ShownText(bar, 2), bCapsOn ? "" : "CAP");
    PressKey(VK_CAPITAL);
    RunUntilIdle();
    Idle();
    EXPECT_EQ(ShownText(bar, 2), bCapsOn ? "CAP" : "");
    EXPECT_EQ(bar.GetPaneText(2), "CAP");

    m_pFrame->m_strPage = "第 4 页 Page 4";
    Idle();
    EXPECT_EQ(ShownText(bar, 1), "第 4 页 Page 4");

    // An owner-drawn pane is the bar's to draw, with its index.
    bar.SetPaneStyle(1, SBPS_OWNERDRAW);
    bar.m_drawn.clear();
    bar.Invalidate();
    bar.UpdateWindow();
    EXPECT_EQ(bar.m_drawn, (std::vector<int>{1}));
    const CRect rcPane = ItemRect(bar, 1);
    HDC hdc = ::GetDC(bar.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, rcPane.CenterPoint().x, rcPane.CenterPoint().y), RGB(0, 160, 0));

    // A window a caller puts over a pane stays on top when the pane changes.
    HBRUSH hRed = ::CreateSolidBrush(RGB(220, 0, 0));
    CWnd over;
    ASSERT_TRUE(over.Create(AfxRegisterWndClass(0, nullptr, hRed), "", WS_CHILD | WS_VISIBLE,
                            ItemRect(bar, 0), &bar, 1));
    RunUntilIdle();
    m_pFrame->SetMessageText("很长的提示 A long prompt under the window");
    bar.UpdateWindow();
    RunUntilIdle();
    const CPoint center = ItemRect(bar, 0).CenterPoint();
    EXPECT_EQ(::GetPixel(hdc, center.x, center.y), RGB(220, 0, 0));
    ::ReleaseDC(bar.m_hWnd, hdc);
    over.DestroyWindow();
    ::DeleteObject(hRed);
}

TEST_F(ControlBars, ToolBarFromTheSampleResourceDocksFloatsAndTakesItsButtonsStateAtIdleTime)
{
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(m_pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE));
    EXPECT_EQ(bar.GetToolBarCtrl().GetButtonCount(), 3);
    EXPECT_EQ(bar.m_sizeImage, CSize(16, 15));
    EXPECT_EQ(bar.m_sizeButton, CSize(23, 22));
    EXPECT_EQ(bar.CommandToIndex(ID_SAMPLE_CHECK), 2);
    EXPECT_EQ(bar.GetItemID(1), static_cast<UINT>(ID_SEPARATOR));
    EXPECT_EQ(bar.GetButtonStyle(1), static_cast<UINT>(TBBS_SEPARATOR));
    int iImage = -1;
    UINT nID = 0, nStyle = 0;
    bar.GetButtonInfo(2, nID, nStyle, iImage);
    EXPECT_EQ(nID, static_cast<UINT>(ID_SAMPLE_CHECK));
    EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_BUTTON));
    EXPECT_EQ(iImage, 1); // images go to the buttons in order

    // Docked at the top: one row, as high as a button and the border.
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(ItemRect(bar, 0), CRect(0, 0, 23, 22));
    EXPECT_EQ(ItemRect(bar, 2).top, 0);
    CRect rcLeft;
    m_pFrame->GetClientRectLeft(&rcLeft);
    EXPECT_EQ(rcLeft.top, 23);

    // Clicks reach the frame; at idle time the frame's handlers decide.
    ClickClient(bar.m_hWnd, ItemRect(bar, 0).CenterPoint());
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_ran, (std::vector<std::string>{"save"}));
    m_pFrame->m_bSaveEnabled = FALSE;
    m_pFrame->m_nChecked = 1;
    Idle();
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_SAMPLE_SAVE));
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(ID_SAMPLE_CHECK));
    EXPECT_EQ(bar.GetButtonStyle(0) & TBBS_DISABLED, static_cast<UINT>(TBBS_DISABLED));
    EXPECT_EQ(bar.GetButtonStyle(2), static_cast<UINT>(TBBS_CHECKBOX | TBBS_CHECKED));
    ClickClient(bar.m_hWnd, ItemRect(bar, 0).CenterPoint());
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_ran.size(), 1u); // disabled
    m_pFrame->m_bSaveEnabled = TRUE;
    m_pFrame->m_nChecked = 2;
    Idle();
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonEnabled(ID_SAMPLE_SAVE));
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonIndeterminate(ID_SAMPLE_CHECK));

    // Docked on the left: one button to a row.
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(ItemRect(bar, 0).left, ItemRect(bar, 2).left);
    EXPECT_GT(ItemRect(bar, 2).top, ItemRect(bar, 0).bottom - 1);
    m_pFrame->GetClientRectLeft(&rcLeft);
    EXPECT_EQ(rcLeft.top, 0);
    EXPECT_EQ(rcLeft.left, ChildRect(*bar.GetParent()).right);

    // Floating: a row again, in its own small frame; clicks still reach
    // the frame and the idle pass still updates it.
    m_pFrame->FloatControlBar(&bar, CPoint(300, 200));
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(ItemRect(bar, 2).top, ItemRect(bar, 0).top);
    EXPECT_GT(ItemRect(bar, 2).left, ItemRect(bar, 0).right);
    ClickClient(bar.m_hWnd, ItemRect(bar, 2).CenterPoint());
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_ran, (std::vector<std::string>{"save", "check"}));
    m_pFrame->m_bSaveEnabled = FALSE;
    Idle();
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_SAMPLE_SAVE));
    m_pFrame->GetClientRectLeft(&rcLeft);
    EXPECT_EQ(rcLeft.TopLeft(), CPoint(0, 0));
}

TEST_F(ControlBars, ASeparatorMadeWideHoldsAComboBoxThatTheIdlePassUpdates)
{
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(m_pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    const UINT ids[] = {ID_SAMPLE_SAVE, ID_SEPARATOR, ID_SEPARATOR, ID_SAMPLE_CHECK};
    ASSERT_TRUE(bar.SetButtons(ids, 4));
    m_pFrame->RecalcLayout();
    const int cxBefore = bar.CalcFixedLayout(FALSE, TRUE).cx;
    bar.SetButtonInfo(2, ID_FIND_COMBO, TBBS_SEPARATOR, 150);
    EXPECT_EQ(bar.GetItemID(2), ID_FIND_COMBO);
    EXPECT_EQ(bar.CommandToIndex(ID_FIND_COMBO), 2);
    const CRect rcSep = ItemRect(bar, 2);
    EXPECT_EQ(rcSep.Width(), 150);
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cx, cxBefore + 150 - ItemRect(bar, 1).Width());
    EXPECT_EQ(ItemRect(bar, 3).left, rcSep.right);

    CComboBox combo;
    CRect rcCombo = rcSep;
    rcCombo.bottom = rcCombo.top + 160;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rcCombo, &bar, ID_FIND_COMBO));
    EXPECT_EQ(ChildRect(combo).left, rcSep.left);
    m_pFrame->m_bComboEnabled = FALSE;
    Idle();
    EXPECT_FALSE(combo.IsWindowEnabled());
    m_pFrame->m_bComboEnabled = TRUE;
    Idle();
    EXPECT_TRUE(combo.IsWindowEnabled());
    // The separator is no button: nothing to press, no command.
    EXPECT_EQ(bar.OnToolHitTest(CPoint(ItemRect(bar, 1).CenterPoint()), nullptr), -1);
}

TEST_F(ControlBars, ARebarHoldsTheToolBarAtTheTopAndItsRowsLayTheFrameOut)
{
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(m_pFrame));
    CToolBar bar;
    ASSERT_TRUE(
        bar.CreateEx(m_pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE));
    ASSERT_TRUE(rebar.AddBar(&bar, "工具 Tools"));
    EXPECT_EQ(bar.GetParent(), &rebar);
    EXPECT_EQ(bar.GetBarStyle() & (CBRS_BORDER_ANY | CBRS_GRIPPER), 0u);
    EXPECT_EQ(rebar.GetReBarCtrl().GetBandCount(), 1u);
    EXPECT_EQ(rebar.GetReBarCtrl().IDToIndex(AFX_IDW_TOOLBAR), 0);
    m_pFrame->RecalcLayout();

    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    const CRect rcRebar = ChildRect(rebar);
    EXPECT_EQ(rcRebar.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(rcRebar.Width(), rcClient.Width());
    EXPECT_GE(rcRebar.Height(), 22);
    EXPECT_EQ(ChildRect(*m_pView).top, rcRebar.bottom);
    // The tool bar sits in its band, its buttons whole.
    CRect rcBand;
    rebar.GetReBarCtrl().GetRect(0, &rcBand);
    const CRect rcBar = ChildRect(bar);
    EXPECT_TRUE(rcBand.PtInRect(rcBar.TopLeft()));
    EXPECT_GE(rcBar.Width(), ItemRect(bar, 2).right);

    // Its buttons' commands reach the frame through the rebar.
    ClickClient(bar.m_hWnd, ItemRect(bar, 2).CenterPoint());
    RunUntilIdle();
    EXPECT_EQ(m_pFrame->m_ran, (std::vector<std::string>{"check"}));

    // A band on a row of its own: the rebar grows and the view moves down
    // without the caller laying the frame out.
    CToolBar second;
    ASSERT_TRUE(second.CreateEx(m_pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(),
                                AFX_IDW_TOOLBAR + 1));
    ASSERT_TRUE(second.LoadToolBar(IDR_SAMPLE));
    ASSERT_TRUE(rebar.AddBar(&second, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_BREAK));
    RunUntilIdle();
    const CRect rcTwoRows = ChildRect(rebar);
    EXPECT_GT(rcTwoRows.Height(), rcRebar.Height() + 20);
    EXPECT_EQ(ChildRect(*m_pView).top, rcTwoRows.bottom);
    EXPECT_EQ(rebar.CalcFixedLayout(TRUE, TRUE).cy, rcTwoRows.Height());
    // And back when the band goes.
    rebar.GetReBarCtrl().DeleteBand(1);
    RunUntilIdle();
    EXPECT_EQ(ChildRect(rebar).Height(), rcRebar.Height());
    EXPECT_EQ(ChildRect(*m_pView).top, rcRebar.bottom);
    second.DestroyWindow();
}

TEST_F(ControlBars, FlyByPromptsInTheStatusBarAndTipsOnTheFakeClock)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(m_pFrame));
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    ASSERT_TRUE(status.SetIndicators(ids, 2));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(m_pFrame, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE));
    m_pFrame->RecalcLayout();
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RunUntilIdle();
    ASSERT_EQ(status.GetPaneText(0), "Ready");

    // Over a button: the prompt, the part of the string before "\n".
    MoveTo(bar.m_hWnd, ItemRect(bar, 0).CenterPoint());
    EXPECT_EQ(status.GetPaneText(0), "Save the record");
    // The tip after the delay: the part after "\n".
    m_host.AdvanceTime(::GetDoubleClickTime() + 10);
    PumpMessages();
    HWND hTip = nullptr;
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        char cls[32] = {};
        ::GetClassName(h, cls, sizeof(cls));
        if (std::string(cls) == TOOLTIPS_CLASS) hTip = h;
    }
    ASSERT_NE(hTip, nullptr);
    EXPECT_TRUE(::IsWindowVisible(hTip));
    char szTip[80] = {};
    ::GetWindowText(hTip, szTip, sizeof(szTip));
    EXPECT_STREQ(szTip, "Save (Ctrl+S)");

    // Over the separator: the idle text again, and no tip.
    MoveTo(bar.m_hWnd, ItemRect(bar, 1).CenterPoint());
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    EXPECT_FALSE(::IsWindowVisible(hTip));
    // A button whose command has no string: no prompt, no tip.
    MoveTo(bar.m_hWnd, ItemRect(bar, 2).CenterPoint());
    EXPECT_EQ(status.GetPaneText(0), "");
    m_host.AdvanceTime(::GetDoubleClickTime() + 10);
    PumpMessages();
    EXPECT_FALSE(::IsWindowVisible(hTip));
    // Back to the first button, then off the bar into the view.
    MoveTo(bar.m_hWnd, ItemRect(bar, 0).CenterPoint());
    EXPECT_EQ(status.GetPaneText(0), "Save the record");
    MoveTo(m_pView->m_hWnd, CPoint(100, 100));
    EXPECT_EQ(status.GetPaneText(0), "Ready");
}

} // namespace
