// The members of the application base that the format bar reads: the
// screen context, the stock bar font, the Windows-4 flag and the list of
// windows that want printer-change notices.
#include "common/app/WinAppEx.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <list>

namespace
{

TEST(WinAppExScreen, ScreenContextAndBarFontOfWindowsFour)
{
    HeadlessHost host{SIZE{800, 600}};
    CWinAppEx app{"Fabrikon"};
    EXPECT_TRUE(app.m_bWin4);
    HDC hdc = app.GetScreenDC();
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(app.GetScreenDC(), hdc); // one context for the life of the object
    EXPECT_EQ(::GetDeviceCaps(hdc, HORZRES), 800);
    EXPECT_EQ(app.GetStdBarFont(), ::GetStockObject(DEFAULT_GUI_FONT));
    app.m_bWin4 = FALSE;
    EXPECT_EQ(app.GetStdBarFont(), ::GetStockObject(ANSI_VAR_FONT));
}

TEST(WinAppExScreen, PrinterNoticeListAddsOnceAndEmpties)
{
    CWinAppEx app{"Fabrikon"};
    auto* h1 = reinterpret_cast<HWND>(0x10);
    auto* h2 = reinterpret_cast<HWND>(0x20);
    app.AddPrinterNotifyWindow(h1);
    app.AddPrinterNotifyWindow(h2);
    app.AddPrinterNotifyWindow(h1);
    app.AddPrinterNotifyWindow(nullptr);
    EXPECT_EQ(app.GetPrinterNotifyWindows(), (std::list<HWND>{h1, h2}));
    app.RemovePrinterNotifyWindow(h1);
    EXPECT_EQ(app.GetPrinterNotifyWindows(), std::list<HWND>{h2});
    app.RemovePrinterNotifyWindow(h1); // not there: nothing happens
    app.RemovePrinterNotifyWindow(h2);
    EXPECT_TRUE(app.GetPrinterNotifyWindows().empty());
}

} // namespace
