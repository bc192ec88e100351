// A window showing Chinese and English text in the faces the program uses,
// written to a PNG file.
#include "GdiTestSupport.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/WinApi.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>

using namespace gditest;

namespace
{

// Paints a window with one text row per entry of a font table, then boxed and turned text below,
// saves the window as a PNG and counts dark pixels in each row's band. The paint procedure and the
// test share no results, only the table, the row height and the start offset of 8, so a change to
// the layout in one must be made in the other. The boxes and the turned caption are drawn but not
// checked.
struct Line
{
    const char* face;
    int height;
    int weight;
    BYTE italic;
    BYTE underline;
};

// Negative heights ask for the character height, positive ones for the whole cell, leading
// included. Both loops run over this table, so a new row is drawn and checked without further
// changes, but it pushes the boxes 24 pixels further down in a window 330 high.
const Line kLines[] = {
    {"宋体", -16, FW_NORMAL, 0, 0},
    {"新細明體", -16, FW_NORMAL, 0, 0},
    {"黑体", -16, FW_BOLD, 0, 0},
    {"Arial", -16, FW_NORMAL, 0, 1},
    {"Arial Narrow", -16, FW_NORMAL, 0, 0},
    {"Times New Roman", -16, FW_NORMAL, 1, 0},
    {"MS Sans Serif", -13, FW_NORMAL, 0, 0},
    {"System", 16, FW_BOLD, 0, 0},
};
constexpr int kLineHeight = 24;

LRESULT TextProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT) return DefWindowProc(hWnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    SetBkMode(hdc, TRANSPARENT);
    int y = 8;
    for (const Line& l : kLines)
    {
        HFONT f = CreateFont(l.height, 0, 0, 0, l.weight, l.italic, l.underline, 0, DEFAULT_CHARSET,
                             0, 0, 0, 0, l.face);
        HGDIOBJ old = SelectObject(hdc, f);
        char text[128];
        std::snprintf(text, sizeof(text), "%s: 报表设计 Report Designer 新細明體 123", l.face);
        TextOut(hdc, 10, y, text, static_cast<int>(std::strlen(text)));
        // The font must be out of the context before it can be deleted.
        SelectObject(hdc, old);
        DeleteObject(f);
        y += kLineHeight;
    }
    // Word-broken and cut text in boxes, and a tab strip's turned caption.
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ old = SelectObject(hdc, gui);
    // After the eight rows y is 8 + 8 * 24 = 200, so this box spans 204 to 280.
    RECT wrap{10, y + 4, 200, y + 80};
    FrameRect(hdc, &wrap, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DrawText(hdc, "报表眉的高度不能超出一页！ The band is taller than the page.", -1, &wrap,
             DT_WORDBREAK | DT_CENTER);
    RECT cut{210, y + 4, 330, y + 24};
    FrameRect(hdc, &cut, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DrawText(hdc, "&Ellipsis at the end of a long caption", -1, &cut,
             DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(hdc, old);
    // Escapement counts tenths of a degree, so 900 turns the text a quarter turn and it runs
    // upwards from y + 80.
    HFONT turned =
        CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    old = SelectObject(hdc, turned);
    TextOut(hdc, 350, y + 80, "Vertical 竖排", static_cast<int>(std::strlen("Vertical 竖排")));
    SelectObject(hdc, old);
    DeleteObject(turned);
    EndPaint(hWnd, &ps);
    return 0;
}

TEST(TextWindow, ChineseAndEnglishInSeveralFacesIsWrittenToAnImage)
{
    HeadlessHost host;
    // The writer is set for the whole process, so the previous one is kept and put back at the
    // end.
    WindowImageWriter previous = SetWindowImageWriter(&WriteWindowImage);
    WNDCLASS wc{};
    wc.lpfnWndProc = &TextProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "GdiTextSample";
    RegisterClass(&wc);
    HWND top = CreateWindowEx(0, "GdiTextSample", "文字样例 Text sample",
                              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 560, 330,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    const std::string path = TempPath("gdi_text_window.png");
    ASSERT_TRUE(SaveWindowImage(top, path.c_str()));

    // Every line left some ink in its band of the client area.
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    POINT client{0, 0};
    ClientToScreen(top, &client);
    RECT wr;
    GetWindowRect(top, &wr);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (size_t i = 0; i < std::size(kLines); ++i)
    {
        int dark = 0;
        // The image covers the whole window, frame included, so client positions are shifted by
        // the client origin's offset within the window. Row 2 starts 8 + 48 = 56 pixels below the
        // client top.
        const int top0 = client.y - wr.top + 8 + static_cast<int>(i) * kLineHeight;
        // Leaves out the last 4 of the 24 rows, next to the following line.
        for (int y = top0; y < top0 + kLineHeight - 4; ++y)
            for (int x = client.x - wr.left + 10; x < 500; ++x)
            {
                // The stride is in bytes, so the row is found before the cast to 32-bit pixels.
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                // Bits 8 to 15 are green, which serves as the brightness of dark text on a light
                // ground.
                if (((p >> 8) & 0xFF) < 96) ++dark;
            }
        EXPECT_GT(dark, 200) << kLines[i].face;
    }
    cairo_surface_destroy(png);
    // Runs before the cleanup and only when the variable is set; a copy from an earlier run is
    // replaced.
    if (const char* keep = std::getenv("FAB_KEEP_IMAGES"))
        std::filesystem::copy_file(path, std::string(keep) + "/gdi_text_window.png",
                                   std::filesystem::copy_options::overwrite_existing);
    DestroyWindow(top);
    UnregisterClass("GdiTextSample", nullptr);
    SetWindowImageWriter(previous);
}

} // namespace
