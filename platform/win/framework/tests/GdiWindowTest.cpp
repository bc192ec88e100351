// Windows paint into their top-level window's surface: class backgrounds,
// frames, captions and scroll bars, children clipped out, and the whole
// window written to a PNG file.
#include "GdiTestSupport.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/WinApi.h"

#include <cairo.h>

#include <filesystem>

using namespace gditest;

namespace
{

LRESULT SampleProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT) return DefWindowProc(hWnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 192));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    Rectangle(hdc, 10, 10, 110, 60);
    Ellipse(hdc, 120, 10, 200, 60);
    const POINT tri[] = {{210, 60}, {250, 10}, {290, 60}};
    Polygon(hdc, tri, 3);
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    HPEN dash = CreatePen(PS_DASH, 1, RGB(128, 0, 0));
    SelectObject(hdc, dash);
    RoundRect(hdc, 10, 70, 150, 120, 20, 20);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    RECT hatched{160, 70, 290, 120};
    FillRect(hdc, &hatched, hatch);
    RECT button{10, 130, 90, 155};
    DrawFrameControl(hdc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT check{100, 135, 115, 150};
    DrawFrameControl(hdc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT edge{130, 130, 200, 155};
    DrawEdge(hdc, &edge, EDGE_ETCHED, BF_RECT);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    for (HGDIOBJ h : std::initializer_list<HGDIOBJ>{pen, brush, dash, hatch})
        DeleteObject(h);
    EndPaint(hWnd, &ps);
    return 0;
}

class WindowDrawing : public ::testing::Test
{
protected:
    WindowDrawing()
    {
        m_previousWriter = SetWindowImageWriter(&WriteWindowImage);
        WNDCLASS wc{};
        wc.lpfnWndProc = &SampleProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "GdiSample";
        RegisterClass(&wc);
        WNDCLASS plain{};
        plain.lpfnWndProc = &DefWindowProc;
        plain.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        plain.lpszClassName = "GdiPlain";
        RegisterClass(&plain);
    }
    ~WindowDrawing() override
    {
        ShutdownWindows();
        UnregisterClass("GdiSample", nullptr);
        UnregisterClass("GdiPlain", nullptr);
        SetWindowImageWriter(m_previousWriter);
    }

    // The colour of a pixel of a top-level window's surface.
    static COLORREF SurfaceAt(HWND top, int x, int y)
    {
        cairo_surface_t* s = GetWindowSurface(top);
        cairo_surface_flush(s);
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    HeadlessHost m_host;
    WindowImageWriter m_previousWriter = nullptr;
};

TEST_F(WindowDrawing, FramesCaptionsBackgroundsAndChildrenLandWhereTheyBelong)
{
    HWND top = CreateWindowEx(0, "GdiSample", "Sample 样例", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 50,
                              50, 340, 240, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, "GdiPlain", "", WS_CHILD | WS_VISIBLE, 200, 130,
                                80, 40, top, nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);

    // The flat sizing frame (a 1-pixel line, then the border's face), then
    // the caption bar in the active caption colour.
    EXPECT_EQ(SurfaceAt(top, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(SurfaceAt(top, 1, 1), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(SurfaceAt(top, 60, 6), GetSysColor(COLOR_ACTIVECAPTION));
    // The client area starts below the caption, filled with the class brush.
    POINT client{0, 0};
    ClientToScreen(top, &client);
    RECT wr;
    GetWindowRect(top, &wr);
    const int cx = client.x - wr.left, cy = client.y - wr.top;
    EXPECT_EQ(SurfaceAt(top, cx + 5, cy + 5), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(SurfaceAt(top, cx + 10, cy + 10), RGB(0, 0, 128));     // rectangle outline
    EXPECT_EQ(SurfaceAt(top, cx + 50, cy + 30), RGB(255, 255, 192)); // its inside
    // The child's sunken edge and its own background.
    EXPECT_EQ(SurfaceAt(top, cx + 200, cy + 130), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(SurfaceAt(top, cx + 240, cy + 150), GetSysColor(COLOR_BTNFACE));
    // The scroll bar right of the client area.
    RECT rc;
    GetClientRect(top, &rc);
    EXPECT_EQ(SurfaceAt(top, cx + rc.right + 8, cy + rc.bottom / 2), GetSysColor(COLOR_SCROLLBAR));

    // A client context of the parent cannot draw over the child when the
    // parent clips its children.
    SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
    HDC hdc = GetDC(top);
    RECT all{0, 0, 400, 400};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(top, hdc);
    EXPECT_EQ(SurfaceAt(top, cx + 5, cy + 5), kBlack);
    EXPECT_EQ(SurfaceAt(top, cx + 240, cy + 150), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(SurfaceAt(top, 60, 6), GetSysColor(COLOR_ACTIVECAPTION));

    // Repaint, write the image and check it is the window's size.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    const std::string path = TempPath("gdi_sample_window.png");
    ASSERT_TRUE(SaveWindowImage(top, path.c_str()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 340);
    EXPECT_EQ(cairo_image_surface_get_height(png), 240);
    cairo_surface_destroy(png);
    if (const char* keep = std::getenv("FAB_KEEP_IMAGES"))
        std::filesystem::copy_file(path, std::string(keep) + "/gdi_sample_window.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // A child alone.
    const std::string childPath = TempPath("gdi_sample_child.png");
    ASSERT_TRUE(WriteWindowImage(child, childPath.c_str()));
    png = cairo_image_surface_create_from_png(childPath.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 80);
    cairo_surface_destroy(png);
}

TEST_F(WindowDrawing, ClassLibraryContextsPaintAndReleaseTheirWindow)
{
    HWND top = CreateWindowEx(0, "GdiPlain", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
    UpdateWindow(top);
    CWnd wnd;
    wnd.m_hWnd = top;
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(0, 0, 10, 10, kRed);
        EXPECT_EQ(dc.GetWindow(), CWnd::FromHandle(top));
        CWindowDC whole(&wnd);
        whole.SetPixel(49, 49, kBlue);
    }
    EXPECT_EQ(SurfaceAt(top, 5, 5), kRed);
    EXPECT_EQ(SurfaceAt(top, 49, 49), kBlue);
    InvalidateRect(top, nullptr, TRUE);
    {
        CPaintDC dc(&wnd);
        EXPECT_EQ(CRect(dc.m_ps.rcPaint), CRect(0, 0, 50, 50));
        dc.FillSolidRect(20, 20, 5, 5, kBlue);
    }
    EXPECT_EQ(SurfaceAt(top, 5, 5), GetSysColor(COLOR_BTNFACE)); // erased by BeginPaint
    EXPECT_EQ(SurfaceAt(top, 22, 22), kBlue);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    wnd.m_hWnd = nullptr;
}

// A new window may take the surface of one that went away, but starts white
// as a new surface does, and never takes one a device context still holds.
TEST_F(WindowDrawing, ANewWindowStartsWhiteOnTheSurfaceOfOneThatWentAway)
{
    auto popup = []
    {
        HWND h = CreateWindowEx(0, "GdiPlain", "", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80, nullptr,
                                nullptr, nullptr, nullptr);
        EXPECT_NE(nullptr, h);
        return h;
    };
    auto paintRed = [](HWND h)
    {
        HDC hdc = GetDC(h);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, 120, 80};
        FillRect(hdc, &all, red);
        DeleteObject(red);
        return hdc;
    };
    HWND first = popup();
    ReleaseDC(first, paintRed(first));
    const cairo_surface_t* firstSurface = GetWindowSurface(first);
    ASSERT_EQ(RGB(255, 0, 0), SurfaceAt(first, 60, 40));
    DestroyWindow(first);

    HWND second = popup();
    EXPECT_EQ(firstSurface, GetWindowSurface(second));
    for (const POINT p : {POINT{0, 0}, POINT{60, 40}, POINT{119, 79}})
        EXPECT_EQ(RGB(255, 255, 255), SurfaceAt(second, p.x, p.y)) << p.x << "," << p.y;

    // A context left open on a window that goes away keeps its surface.
    HDC open = paintRed(second);
    const cairo_surface_t* secondSurface = GetWindowSurface(second);
    DestroyWindow(second);
    HWND third = popup();
    EXPECT_NE(secondSurface, GetWindowSurface(third));
    EXPECT_EQ(RGB(255, 255, 255), SurfaceAt(third, 60, 40));
    DeleteDC(open);
    DestroyWindow(third);
}

} // namespace
