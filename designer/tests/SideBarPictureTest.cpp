// A picture of the designer's side bar, drawn headless and written to a PNG
// file (FAB_SIDE_BAR_PNG names it; else the test's temporary folder): the
// bar docked on the right of a frame with its grip and close square, a
// panel of three pages whose open page is a field list sorted by its first
// column, with the sort mark in the heading; Chinese and English captions.
#include "SideBarTestSupport.h"

#include "MenuTestSupport.h"
#include "designer/LayoutListCtrl.h"
#include "designer/VQPanelCtrl.h"
#include "platform/base/WinApp.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{

PANELPAGE Page(const char* pszCaption, CWnd* pWnd)
{
    PANELPAGE page{};
    std::strncpy(page.szCaption, pszCaption, sizeof(page.szCaption) - 1);
    page.pWnd = pWnd;
    return page;
}

TEST_F(SideBarTest, PictureOfTheSideBarWithItsPagesAndASortedFieldList)
{
    CWinApp app;
    VQPanelCtrl panel;
    ASSERT_TRUE(panel.Create(CRect(0, 0, 0, 0), &m_bar, 100));
    CWnd sheet, sub;
    ASSERT_TRUE(sheet.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), &panel, 131));
    ASSERT_TRUE(
        sub.Create(nullptr, "Sub Field List:0", WS_CHILD, CRect(0, 0, 1, 1), &panel, 40060));
    CLayoutListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTDESCENDING,
                    CRect(0, 0, 1, 1), &panel, 40052));
    list.SetWindowText("Main Field List:0");
    ASSERT_TRUE(list.SetHeadings("Field,100,0;Desc,70,0;"));
    for (const char* name : {"Code", "Name", "Qty", "Price", "单据日期", "客户名称"})
        list.AddRow({name, "Field Desc"});
    list.SortColumn(0, TRUE);

    panel.AddPage(Page("对象属性表", &sheet));
    panel.AddPage(Page("SubFieldList", &list));
    panel.AddPage(Page("SubFieldList", &sub));
    panel.SetActivePage(1);
    m_bar.SendMessage(WM_SIZE, 0, MAKELPARAM(0, 0));
    Layout();
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    m_bar.SendMessage(WM_SIZE, 0, MAKELPARAM(rcClient.Width(), rcClient.Height()));
    RunUntilIdle();
    // The panel fills the bar's client area; the list fills the open page.
    CRect rcPanel;
    panel.GetClientRect(&rcPanel);
    EXPECT_EQ(rcPanel.Size(), rcClient.Size());
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_FALSE(sheet.IsWindowVisible());

    const char* env = std::getenv("FAB_SIDE_BAR_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "side-bar.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenImage(WindowRect(*m_pFrame), path.c_str()));
    std::printf("side bar picture: %s\n", path.c_str());

    // The grip's first raised line: highlight above, shadow below, left of
    // the close square.
    HDC hdc = ::GetWindowDC(m_bar.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, 8, 6), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(::GetPixel(hdc, 8, 8), ::GetSysColor(COLOR_BTNSHADOW));
    ::ReleaseDC(m_bar.m_hWnd, hdc);
    list.DestroyWindow();
}

} // namespace
