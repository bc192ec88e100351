// A picture of the date picker with its calendar open, an up-down with its
// buddy, a progress bar and a tip, in Chinese and in English, drawn
// headless and written to PNG files (FAB_PICKER_PNG names a folder; else
// the test's temporary folder). The calendar and the tip are popups of
// their own, so the picture lays them over the window where they are on
// the screen. A few pixels are checked: the marked day, the progress and
// the tip's colours.
#include "CommonControlTest.h"

#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"

#include <cairo.h>

#include <cstdlib>
#include <map>

namespace
{

CString Chinese(LPCTSTR text)
{
    static const std::map<std::string, std::string> words = {
        {"Mo", "一"}, {"Tu", "二"}, {"We", "三"}, {"Th", "四"},
        {"Fr", "五"}, {"Sa", "六"}, {"Su", "日"}, {"Today:", "今天:"}};
    auto it = words.find(text);
    return it == words.end() ? CString(text) : CString(it->second.c_str());
}

// The window with the popups it owns laid over it, as a PNG file.
bool SaveWithPopups(HWND parent, std::initializer_list<HWND> popups, const std::string& path)
{
    RECT pr;
    GetWindowRect(parent, &pr);
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pr.right - pr.left, pr.bottom - pr.top);
    cairo_t* cr = cairo_create(out);
    for (HWND h : std::initializer_list<HWND>{parent})
    {
        UpdateWindow(h);
        cairo_set_source_surface(cr, GetWindowSurface(h), 0, 0);
        cairo_paint(cr);
    }
    for (HWND h : popups)
    {
        if (!IsWindowVisible(h)) continue;
        UpdateWindow(h);
        RECT wr;
        GetWindowRect(h, &wr);
        cairo_set_source_surface(cr, GetWindowSurface(h), wr.left - pr.left, wr.top - pr.top);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

COLORREF ScreenPixel(HWND h, int x, int y)
{
    HDC hdc = GetWindowDC(h);
    const COLORREF c = GetPixel(hdc, x, y);
    ReleaseDC(h, hdc);
    return c;
}

} // namespace

class CommonControlsPicture : public CommonControlTest
{
protected:
    void TearDown() override { SetMessageBoxTextTranslator(nullptr); }
};

TEST_F(CommonControlsPicture, PickerCalendarUpDownProgressAndTip)
{
    SetWindowPos(m_parent, nullptr, 0, 0, 720, 330, SWP_NOZORDER | SWP_NOMOVE);
    const char* env = std::getenv("FAB_PICKER_PNG");
    const std::string folder = env && *env ? std::string(env) + "/" : ::testing::TempDir();
    for (const bool chinese : {true, false})
    {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        SetMessageBoxTextTranslator(chinese ? Chinese : nullptr);
        Make(WC_STATIC, chinese ? "开始日期:" : "Begin date:", SS_LEFT, 12, 18, 96, 20, 1);
        HWND picker =
            Make(DATETIMEPICK_CLASS, "", WS_TABSTOP | DTS_SHOWNONE, 110, 14, 190, 26, 252);
        SYSTEMTIME st = Date(2026, 12, 9);
        SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));

        Make(WC_STATIC, chinese ? "表头行:" : "Header row:", SS_LEFT, 370, 18, 96, 20, 2);
        HWND edit = Make(WC_EDIT, "", WS_BORDER | ES_NUMBER, 470, 14, 110, 26, 4105);
        HWND ud =
            Make(UPDOWN_CLASS, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                 0, 0, 18, 26, 4114);
        SendMessage(ud, UDM_SETRANGE32, 1, 10000);
        SendMessage(ud, UDM_SETPOS32, 0, 1);
        SetFocus(edit);
        Press(VK_UP);
        Press(VK_UP); // 3, and the up arrow held by the key
        SendMessage(ud, WM_KEYDOWN, VK_UP, 0);

        Make(WC_STATIC, chinese ? "进度:" : "Progress:", SS_LEFT, 370, 60, 96, 20, 3);
        HWND bar = Make(PROGRESS_CLASS, "", 0, 470, 60, 160, 18, 331);
        SendMessage(bar, PBM_SETPOS, 60, 0);

        HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                                  0, 0, m_parent, nullptr, nullptr, nullptr);
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = m_parent;
        ti.uId = reinterpret_cast<UINT_PTR>(bar);
        ti.lpszText = const_cast<LPSTR>(chinese ? "已完成 60%，还剩 40 条记录"
                                                : "60% done, 40 records to go");
        SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));

        // The calendar, opened from the keyboard, with a fixed today.
        SetFocus(picker);
        Press(VK_F4);
        HWND cal = reinterpret_cast<HWND>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
        ASSERT_TRUE(cal);
        const SYSTEMTIME today = Date(2026, 12, 13);
        SendMessage(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
        Press(VK_RIGHT); // the 10th marked

        // The pointer rests on the progress bar; the calendar holds the
        // mouse, so the move is relayed by hand.
        const POINT on = ClientToScreenPoint(bar, POINT{20, 9});
        MouseMove(on);
        RunUntilIdle();
        MSG msg{bar, WM_MOUSEMOVE, 0, MAKELPARAM(20, 9), 0, on};
        SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        Wait(GetDoubleClickTime());
        ASSERT_TRUE(IsWindowVisible(tip));

        const std::string path =
            folder + (chinese ? "common-controls-zh.png" : "common-controls-en.png");
        ASSERT_TRUE(SaveWithPopups(m_parent, {cal, tip}, path));
        std::printf("common controls picture: %s\n", path.c_str());

        RECT tr;
        GetClientRect(tip, &tr);
        EXPECT_EQ(ScreenPixel(tip, 3, tr.bottom / 2), GetSysColor(COLOR_INFOBK));
        EXPECT_EQ(PixelAt(bar, 20, 9), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_NE(PixelAt(bar, 150, 9), GetSysColor(COLOR_HIGHLIGHT));
        SYSTEMTIME marked{};
        SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&marked));
        EXPECT_EQ(IsoOf(marked), "2026-12-10");

        Press(VK_ESCAPE);
        SendMessage(ud, WM_KEYUP, VK_UP, 0);
        DestroyWindow(tip);
        while (HWND child = GetWindow(m_parent, GW_CHILD))
            DestroyWindow(child);
        Notes();
    }
}
