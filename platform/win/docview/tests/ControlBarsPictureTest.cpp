// A picture of a frame's bars, drawn headless and written to a PNG file
// (FAB_FRAME_BARS_PNG names it; else the test's temporary folder): a rebar
// holding a 24x24 tool bar from the sample resources (the pointer's hot
// button with its tip and fly-by prompt, a checked, a disabled and a
// drop-down button, a combo box in a separator) and a status bar with an
// owner-drawn pane and the lock-key indicators, in Chinese and English;
// with a few pixels checked.
#include "MenuTestSupport.h"
#include "ControlBarTest.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/BarLook.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/docview/ReBar.h"
#include "platform/win/docview/StatusBar.h"
#include "platform/win/docview/ToolBar.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{

constexpr UINT ID_STOCK_PANE = 41092;
constexpr UINT ID_FONT_COMBO = 41093;

class CPictureFrame : public CFrameWnd
{
protected:
    afx_msg void OnAny() {}
    afx_msg void OnUpdateCut(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateFont(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPictureFrame, CFrameWnd)
ON_COMMAND(ID_FILE_NEW, OnAny)
ON_COMMAND(ID_FILE_OPEN, OnAny)
ON_COMMAND(ID_FILE_SAVE, OnAny)
ON_COMMAND(ID_EDIT_CUT, OnAny)
ON_COMMAND(ID_FILE_PRINT, OnAny)
ON_COMMAND(ID_APP_ABOUT, OnAny)
ON_COMMAND(ID_EDIT_FIND, OnAny)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_UPDATE_COMMAND_UI(ID_FONT_COMBO, OnUpdateFont)
END_MESSAGE_MAP()

// The stock pane draws a gauge with its text.
class CGaugeStatusBar : public CStatusBar
{
public:
    static constexpr COLORREF kGauge = RGB(70, 160, 90);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        RECT rc = lpDIS->rcItem;
        ::InflateRect(&rc, -1, -1);
        RECT done = rc;
        done.right = rc.left + (rc.right - rc.left) * 62 / 100;
        HBRUSH hGauge = ::CreateSolidBrush(kGauge);
        ::FillRect(lpDIS->hDC, &done, hGauge);
        ::DeleteObject(hGauge);
        ::SetBkMode(lpDIS->hDC, TRANSPARENT);
        ::DrawText(lpDIS->hDC, "库存 Stock 62%", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

TEST(ControlBarsPicture, ReBarWithA24PixelToolBarStatusBarAndTip)
{
    HeadlessHost host{SIZE{1024, 768}};
    RegisterSampleResources();
    RegisterFrameTestStrings();
    static const AFX_STRING_ENTRY kPrompts[] = {
        {ID_FILE_NEW, "新建单据 Create a new document\n新建 New (Ctrl+N)"},
        {ID_FILE_OPEN, "打开单据 Open a document\n打开 Open"},
        {ID_EDIT_CUT, "剪切 Cut the selection\n剪切 Cut"},
        {ID_FILE_PRINT, "打印 Print the document\n打印 Print"},
    };
    AfxRegisterResources(nullptr, 0, kPrompts, sizeof(kPrompts) / sizeof(kPrompts[0]));

    auto* pFrame = new CPictureFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Fabrikon 生产管理", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(20, 20, 700, 300)));
    auto* pView = new CWnd;
    ASSERT_TRUE(pView->Create(AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)), "",
                              WS_VISIBLE | WS_CHILD, CRect(0, 0, 1, 1), pFrame,
                              AFX_IDW_PANE_FIRST));

    CReBar rebar;
    ASSERT_TRUE(rebar.Create(pFrame, RBS_BANDBORDERS | RBS_VARHEIGHT));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(pFrame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE_BAR24));
    ASSERT_EQ(bar.m_sizeImage, CSize(24, 24));
    bar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    const int iPrint = bar.CommandToIndex(ID_FILE_PRINT);
    bar.SetButtonStyle(iPrint, bar.GetButtonStyle(iPrint) | TBBS_DROPDOWN);
    // The second separator makes room for the font box.
    bar.SetButtonInfo(7, ID_FONT_COMBO, TBBS_SEPARATOR, 130);
    CRect rcSep;
    bar.GetItemRect(7, &rcSep);
    CComboBox combo;
    CRect rcCombo(rcSep.left + 2, rcSep.top + 4, rcSep.right - 2, rcSep.top + 200);
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, rcCombo, &bar, ID_FONT_COMBO));
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    combo.AddString("宋体 SimSun");
    combo.SetWindowText("宋体 SimSun");
    ASSERT_TRUE(rebar.AddBar(&bar, "工具 Tools"));

    CGaugeStatusBar status;
    ASSERT_TRUE(status.Create(pFrame));
    const UINT panes[] = {ID_SEPARATOR, ID_STOCK_PANE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    status.SetIndicators(panes, 4);
    status.SetPaneInfo(1, ID_STOCK_PANE, SBPS_OWNERDRAW, 130);
    pFrame->RecalcLayout();
    pFrame->SetActiveWindow();
    pFrame->SetFocus();
    if (!(::GetKeyState(VK_CAPITAL) & 1)) PressKey(VK_CAPITAL);
    PumpMessages();
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    ASSERT_EQ(status.GetStatusBarCtrl().GetText(2), "CAP");

    // The pointer rests on "new": hot, its prompt and, after the delay, its tip.
    CRect rcNew;
    bar.GetItemRect(0, &rcNew);
    MouseMove(ClientToScreenPoint(bar.m_hWnd, rcNew.CenterPoint()));
    PumpMessages();
    host.AdvanceTime(::GetDoubleClickTime() + 10);
    PumpMessages();
    EXPECT_EQ(bar.GetToolBarCtrl().GetHotItem(), 0);
    EXPECT_EQ(status.GetPaneText(0), "新建单据 Create a new document");
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(ID_EDIT_CUT));

    const char* env = std::getenv("FAB_FRAME_BARS_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "frame-bars.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenImage(RECT{0, 0, 740, 340}, path.c_str()));
    std::printf("frame bars picture: %s\n", path.c_str());

    // The hot button's tint, the gauge, the combo over its separator.
    HDC hdc = ::GetDC(bar.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, rcNew.left + 2, rcNew.top + 2), ctrl::ToolHotColor());
    ::ReleaseDC(bar.m_hWnd, hdc);
    CRect rcStock;
    status.GetItemRect(1, &rcStock);
    hdc = ::GetDC(status.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, rcStock.left + 4, rcStock.CenterPoint().y), CGaugeStatusBar::kGauge);
    ::ReleaseDC(status.m_hWnd, hdc);
    EXPECT_EQ(ChildRect(combo).left, rcSep.left + 2);
    pFrame->DestroyWindow();
    delete pView;
}

} // namespace
