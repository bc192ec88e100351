// The look of an MDI frame, drawn headless and written to a PNG file to be
// looked at: the menu bar with a maximised child's system menu and
// buttons, a tool bar docked at the top and one on the left, a floating
// bar in its own small frame, the status bar, and two children (the
// active one maximised).
#include "MenuTestSupport.h"
#include "TestBars.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Menu.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

HMENU BuildMenu()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&Open...");
    HMENU view = CreatePopupMenu();
    AppendMenu(view, MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar");
    AppendMenu(view, MF_STRING, ID_VIEW_STATUS_BAR, "&Status Bar");
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    AppendMenu(window, MF_STRING, ID_WINDOW_TILE_HORZ, "&Tile");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, 102, "&About");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "文件(&F)");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

TEST(FramePicture, MDIFrameWithDockedAndFloatingBarsLooksRight)
{
    HeadlessHost host{SIZE{1024, 768}};
    RegisterFrameTestStrings();
    auto* pFrame = new CMDIFrameWnd;
    pFrame->SetTitle("Tablovex");
    ASSERT_TRUE(pFrame->CreateEx(0, nullptr, "Tablovex",
                                 WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_VISIBLE, 20, 20, 760,
                                 520, nullptr, BuildMenu()));
    CTestBar status(20, ::GetSysColor(COLOR_BTNFACE));
    ASSERT_TRUE(status.Create(pFrame, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CTestBar tools(26, RGB(214, 228, 242)), box(34, RGB(226, 236, 214)),
        fields(24, RGB(246, 232, 206));
    ASSERT_TRUE(
        tools.Create(pFrame, WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, AFX_IDW_TOOLBAR, "Standard"));
    ASSERT_TRUE(box.Create(pFrame, WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER, 40050, "Box"));
    ASSERT_TRUE(fields.Create(pFrame, WS_VISIBLE | CBRS_TOP, 40052, "Fields"));
    for (CTestBar* p : {&tools, &box, &fields})
        p->EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
    pFrame->DockControlBar(&box, AFX_IDW_DOCKBAR_LEFT);
    pFrame->FloatControlBar(&fields, CPoint(560, 380));

    auto* pChild1 = new CMDIChildWnd;
    ASSERT_TRUE(pChild1->Create(nullptr, "Invoice.rpt", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                CFrameWnd::rectDefault, pFrame));
    auto* pChild2 = new CMDIChildWnd;
    ASSERT_TRUE(pChild2->Create(nullptr, "报表 Stock.rpt",
                                WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                pFrame));
    pChild2->MDIMaximize();
    pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    pFrame->SetActiveWindow();
    RunUntilIdle();

    // The layout under the picture: the client fills what the bars leave.
    CRect rcLeft, rcClient;
    pFrame->GetClientRectLeft(&rcLeft);
    rcClient = ChildRect(*CWnd::FromHandle(pFrame->m_hWndMDIClient));
    EXPECT_EQ(rcClient, rcLeft);
    EXPECT_EQ(rcClient.top, 26);
    EXPECT_EQ(rcClient.left, 34);

    const std::string path = ::testing::TempDir() + "mdi-frame.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenImage(RECT{0, 0, 820, 600}, path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(path));
    // Read back: the floating bar's colour inside its small frame.
    CRect rcFields;
    fields.GetClientRect(&rcFields);
    HDC hdc = ::GetDC(fields.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, rcFields.right - 3, rcFields.bottom - 3), RGB(246, 232, 206));
    ::ReleaseDC(fields.m_hWnd, hdc);
    pFrame->DestroyWindow();
}

} // namespace
