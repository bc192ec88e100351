// The window painter: surfaces of top-level windows, window device
// contexts, backgrounds and non-client areas, and window images.
#include "platform/win/gdi/GdiWindowPainter.h"

#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/ScrollBar.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPainter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

using namespace gdi;

namespace
{

// Gives top-level windows their image surfaces and makes the device contexts that draw on them.
// GetWindowSurface finds, creates or replaces a surface in the shared SurfaceTable, and
// CreateWindowDC aims a context at it, shifted to the window's place and limited to the visible
// region passed in. Painting, frames, GetDC and GetWindowDC all take that path.
// InstallWindowDrawing hands the painter to the window system, which then calls SurfacePainter for
// backgrounds, frames and carets. ReleaseDC tells the host about drawing done through a released
// context.
struct SurfaceTable
{
    ~SurfaceTable()
    {
        for (auto& entry : map)
            cairo_surface_destroy(entry.second);
        if (spare) cairo_surface_destroy(spare);
    }
    std::map<HWND, cairo_surface_t*> map;
    // The surface of the last window that went away, for the next new
    // window of its size: windows of one size come and go all the time
    // (a frame, a dialog), and a surface made anew maps fresh memory.
    cairo_surface_t* spare = nullptr;
};

SurfaceTable& Table()
{
    static SurfaceTable table;
    return table;
}

std::map<HWND, cairo_surface_t*>& Surfaces()
{
    return Table().map;
}

// Forgets the surfaces of windows that are gone (handles are never reused);
// the last one is kept as the spare.
void Prune()
{
    auto& s = Surfaces();
    for (auto it = s.begin(); it != s.end();)
    {
        if (!IsWindow(it->first))
        {
            // The table's reference to the dead window's surface passes to the spare slot, so only
            // the previous spare is destroyed here. With several dead windows in one pass, the
            // last in map order stays.
            if (Table().spare) cairo_surface_destroy(Table().spare);
            Table().spare = it->second;
            it = s.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// The spare surface for a new window of the size, painted white as a new
// surface starts; null when there is none of that size or something (a
// device context) still holds it.
cairo_surface_t* TakeSpare(int w, int h)
{
    cairo_surface_t*& spare = Table().spare;
    // A count of one means the table alone holds the surface. Reusing it while a context still
    // held it would let that context draw into the new window.
    if (!spare || cairo_surface_get_reference_count(spare) != 1 ||
        cairo_image_surface_get_width(spare) != w || cairo_image_surface_get_height(spare) != h)
        return nullptr;
    // Ownership leaves the slot together with the pointer, so neither Prune nor the table's
    // destructor can destroy a surface that is in use again.
    cairo_surface_t* surface = std::exchange(spare, nullptr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
    {
        // The stride counts bytes, so the row is found from the byte pointer before it is treated
        // as 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        std::fill(row, row + w, 0xFFFFFFFFu);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

HWND TopLevelOf(HWND hWnd)
{
    return GetAncestor(hWnd, GA_ROOT);
}

POINT TopOrigin(HWND top)
{
    RECT rc{};
    GetWindowRect(top, &rc);
    return POINT{rc.left, rc.top};
}

// Where a window's client area (or whole window) lies on its top-level
// window's surface.
POINT SurfaceOffset(HWND hWnd, bool wholeWindow)
{
    // Both points are in screen coordinates, so their difference is the place on the surface. With
    // the top-level window at 100,50 and a child's client origin at 108,80 the result is 8,30.
    const POINT top = TopOrigin(TopLevelOf(hWnd));
    POINT origin{0, 0};
    if (wholeWindow)
    {
        RECT rc{};
        GetWindowRect(hWnd, &rc);
        origin = POINT{rc.left, rc.top};
    }
    else
    {
        ClientToScreen(hWnd, &origin);
    }
    return POINT{origin.x - top.x, origin.y - top.y};
}

class SurfacePainter : public IWindowPainter
{
public:
    HDC CreatePaintDC(HWND hWnd, const Region& clip) override
    {
        return CreateWindowDC(hWnd, false, clip);
    }

    void ReleasePaintDC(HWND, HDC hdc) override { DeleteDC(hdc); }

    BOOL FillBackground(HWND hWnd, HDC hdc, HBRUSH brush) override
    {
        RECT rc{};
        GetClientRect(hWnd, &rc);
        // The context may have a mapping of the caller's: fill in device units.
        const int saved = SaveDC(hdc);
        // The mapping mode and both origins are reset so that the client rectangle means pixels;
        // RestoreDC then gives the caller's mapping back, whether or not the fill worked.
        SetMapMode(hdc, MM_TEXT);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetViewportOrgEx(hdc, 0, 0, nullptr);
        const int done = FillRect(hdc, &rc, brush);
        RestoreDC(hdc, saved);
        return done ? TRUE : FALSE;
    }

    void DrawNonClient(HWND hWnd, const Region& clip) override
    {
        // The context covers the whole window, so PaintFrame can work with 0,0 as the window's
        // outer corner.
        HDC hdc = CreateWindowDC(hWnd, true, clip);
        if (!hdc) return;
        PaintFrame(hWnd, hdc);
        DeleteDC(hdc);
    }

    HBRUSH ControlColors(HWND, HDC hdc, UINT message) override
    {
        // One index serves both the text background and the returned brush, so the boxes behind
        // the text match the control's filled area.
        int back = COLOR_3DFACE;
        if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
            back = COLOR_WINDOW;
        else if (message == WM_CTLCOLORSCROLLBAR)
            back = COLOR_SCROLLBAR;
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(back));
        return GetSysColorBrush(back);
    }

    void DrawCaret(HWND hWnd, const RECT& rc, bool gray) override
    {
        // Going through GetDC and ReleaseDC clips the caret to the visible client area and reports
        // the change to the host.
        HDC hdc = GetDC(hWnd);
        if (!hdc) return;
        FillRect(hdc, &rc, GetSysColorBrush(gray ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        ReleaseDC(hWnd, hdc);
    }

private:
    // The rectangle is the caller's own and shrinks by a pixel on all sides per ring. Calls in a
    // row therefore nest, and afterwards rc is what remains inside the frame. A thickness of zero
    // or less draws nothing.
    static void FillRing(HDC hdc, RECT& rc, int thickness, int colorIndex)
    {
        HBRUSH brush = GetSysColorBrush(colorIndex);
        for (int i = 0; i < thickness; ++i)
        {
            FrameRect(hdc, &rc, brush);
            InflateRect(&rc, -1, -1);
        }
    }

    static void PaintFrame(HWND hWnd, HDC hdc)
    {
        const DWORD style = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
        const DWORD ex = static_cast<DWORD>(GetWindowLong(hWnd, GWL_EXSTYLE));
        RECT wr{};
        GetWindowRect(hWnd, &wr);
        RECT rc{0, 0, wr.right - wr.left, wr.bottom - wr.top};

        // Flat frames: a 1-pixel line, then the frame's face.
        if (style & WS_THICKFRAME)
        {
            FillRing(hdc, rc, 1, COLOR_BTNSHADOW);
            FillRing(hdc, rc, GetSystemMetrics(SM_CXFRAME) - 1, COLOR_ACTIVEBORDER);
        }
        else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
        {
            FillRing(hdc, rc, 1, COLOR_BTNSHADOW);
            FillRing(hdc, rc, GetSystemMetrics(SM_CXDLGFRAME) - 1, COLOR_3DFACE);
        }
        else if (style & WS_BORDER)
        {
            FillRing(hdc, rc, 1, COLOR_WINDOWFRAME);
        }

        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask must match;
        // a window with only a border has no caption.
        if ((style & WS_CAPTION) == WS_CAPTION)
        {
            const bool tool = (ex & WS_EX_TOOLWINDOW) != 0;
            const int height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
            // The last row of the caption height is kept for the separating line. With rc.top 4
            // and a height of 20 the bar covers rows 4 to 22 and the line is row 23.
            PaintCaption(hWnd, hdc, RECT{rc.left, rc.top, rc.right, rc.top + height - 1}, style,
                         tool);
            RECT line{rc.left, rc.top + height - 1, rc.right, rc.top + height};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_3DFACE));
        }

        // Client edges and scroll bars lie around the client area.
        RECT client{};
        GetClientRect(hWnd, &client);
        const POINT at = SurfaceOffset(hWnd, false);
        const POINT win = SurfaceOffset(hWnd, true);
        // GetClientRect starts at 0,0 of the client area; the difference of the two offsets moves
        // it into the coordinates of the whole-window context.
        OffsetRect(&client, at.x - win.x, at.y - win.y);
        // The rectangle is widened over the scroll bars first, so that the edges go around client
        // area and bars together.
        RECT inner = client;
        if (style & WS_VSCROLL) inner.right += GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_HSCROLL) inner.bottom += GetSystemMetrics(SM_CYHSCROLL);
        PaintScrollBars(hWnd, hdc, client, style);
        if (ex & WS_EX_STATICEDGE)
        {
            // The edges grow outward from the inside: one pixel for the static edge, then two more
            // for the client edge. A window with both styles gets them nested, so this order
            // matters.
            InflateRect(&inner, 1, 1);
            DrawEdge(hdc, &inner, BDR_SUNKENOUTER, BF_RECT);
        }
        if (ex & WS_EX_CLIENTEDGE)
        {
            InflateRect(&inner, 2, 2);
            DrawEdge(hdc, &inner, EDGE_SUNKEN, BF_RECT);
        }
    }

    static void PaintCaption(HWND hWnd, HDC hdc, RECT bar, DWORD style, bool tool)
    {
        // A window counts as active when it or its top-level window is the active one, so a child
        // with a caption follows its parent.
        const bool active = GetActiveWindow() == TopLevelOf(hWnd) || GetActiveWindow() == hWnd;
        FillRect(hdc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        RECT text = bar;
        text.left += 4;
        if (style & WS_SYSMENU)
        {
            // For a bar 19 high ending at x = 200, size is 15 and the close button spans 181 to
            // 198. The maximize button then lies at 162 to 179 and the minimize button directly
            // beside it at 145 to 162, where the title must end.
            const int size = bar.bottom - bar.top - 4;
            RECT button{bar.right - 2 - size - 2, bar.top + 2, bar.right - 2, bar.bottom - 2};
            DrawFrameControl(hdc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
            text.right = button.left;
            if (!tool && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)))
            {
                OffsetRect(&button, -(button.right - button.left) - 2, 0);
                DrawFrameControl(hdc, &button, DFC_CAPTION,
                                 (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
                OffsetRect(&button, -(button.right - button.left), 0);
                DrawFrameControl(hdc, &button, DFC_CAPTION, DFCS_CAPTIONMIN);
                text.right = button.left;
            }
        }
        char title[256];
        const int len = GetWindowText(hWnd, title, sizeof(title));
        // Without a title there is no need for a font; the bar and its buttons are already drawn.
        if (len <= 0) return;
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = sizeof(ncm);
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
        HFONT font = CreateFontIndirect(tool ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont);
        HGDIOBJ old = SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(hdc, title, len, &text,
                 DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The old font goes back into the context before the new one is deleted, so the context is
        // not left with a deleted font selected.
        SelectObject(hdc, old);
        DeleteObject(font);
    }

    static void PaintScrollBars(HWND hWnd, HDC hdc, const RECT& client, DWORD style)
    {
        for (int bar : {SB_VERT, SB_HORZ})
        {
            ScrollBarLook look;
            if (GetScrollBarLook(hWnd, bar, &look)) DrawScrollBar(hdc, look);
        }
        // With both bars present, the square where they meet belongs to neither and is filled
        // here.
        if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
        {
            const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
            RECT corner{client.right, client.bottom, client.right + cx, client.bottom + cy};
            FillRect(hdc, &corner, GetSysColorBrush(COLOR_3DFACE));
        }
    }
};

SurfacePainter g_painter;

Region* ResolveRegion(HRGN hrgn)
{
    return GetRegionArea(hrgn);
}

} // namespace

namespace gdi
{

HDC CreateWindowDC(HWND hWnd, bool wholeWindow, const Region& area)
{
    HWND top = TopLevelOf(hWnd);
    // The context always targets the surface of the top-level window, also for a child; dc->hwnd
    // still names the window asked for, which ReleaseDC reads back.
    cairo_surface_t* surface = top ? GetWindowSurface(top) : nullptr;
    if (!surface) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Window;
    dc->hwnd = hWnd;
    dc->offset = SurfaceOffset(hWnd, wholeWindow);
    dc->visible = area;
    SetDCTarget(*dc, surface);
    return AddDC(std::move(dc));
}

} // namespace gdi

void InstallWindowDrawing()
{
    if (GetWindowPainter() != &g_painter) SetWindowPainter(&g_painter);
    SetRegionResolver(&ResolveRegion);
}

_cairo_surface* GetWindowSurface(HWND hTopLevel)
{
    if (!IsWindow(hTopLevel) || TopLevelOf(hTopLevel) != hTopLevel) return nullptr;
    RECT rc{};
    GetWindowRect(hTopLevel, &rc);
    // A window without width or height still gets a surface of at least one pixel each way.
    const int w = std::max<int>(1, rc.right - rc.left), h = std::max<int>(1, rc.bottom - rc.top);
    auto& s = Surfaces();
    auto it = s.find(hTopLevel);
    if (it != s.end())
    {
        // An unchanged size returns the same surface with its contents. After a resize the old one
        // is dropped and the new one starts white, so the window has to be painted again.
        if (cairo_image_surface_get_width(it->second) == w &&
            cairo_image_surface_get_height(it->second) == h)
            return it->second;
        cairo_surface_destroy(it->second);
        s.erase(it);
    }
    // Pruning comes before TakeSpare so that a window that has just gone can supply the surface
    // for this one.
    Prune();
    cairo_surface_t* surface = TakeSpare(w, h);
    if (!surface)
    {
        // A new window surface starts white.
        auto bmp = NewBitmap(w, h, 32, 0xFFFFFFFFu);
        if (!bmp) return nullptr;
        // The surface outlives the bitmap record that made it.
        surface = cairo_surface_reference(bmp->surface);
    }
    s[hTopLevel] = surface;
    // The table keeps the reference; callers borrow the pointer and must not destroy it.
    return surface;
}

BOOL WriteWindowImage(HWND hWnd, const char* pszPath)
{
    if (!IsWindow(hWnd) || !pszPath) return FALSE;
    HWND top = TopLevelOf(hWnd);
    // Pending painting runs before the surface is fetched, since it may resize the window and so
    // replace the surface.
    UpdateWindow(top);
    cairo_surface_t* surface = GetWindowSurface(top);
    if (!surface) return FALSE;
    RECT wr{};
    GetWindowRect(hWnd, &wr);
    const POINT at = SurfaceOffset(hWnd, true);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (w <= 0 || h <= 0) return FALSE;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    // The negative shift brings the window's own corner to 0,0 of the image, so a child is cut out
    // of its top-level window's surface.
    cairo_set_source_surface(cr, surface, -at.x, -at.y);
    // The source operator copies pixels with their alpha as they are instead of blending them over
    // the empty image.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    const BOOL ok = cairo_surface_write_to_png(out, pszPath) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

HDC GetDC(HWND hWnd)
{
    // No window means the screen, so the context comes from CreateDC and uses no window surface.
    if (!hWnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!IsWindow(hWnd)) return nullptr;
    return CreateWindowDC(hWnd, false, GetVisibleRegion(hWnd, VisibleArea::Client));
}

HDC GetWindowDC(HWND hWnd)
{
    if (!hWnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!IsWindow(hWnd)) return nullptr;
    return CreateWindowDC(hWnd, true, GetVisibleRegion(hWnd, VisibleArea::Window));
}

int ReleaseDC(HWND, HDC hDC)
{
    // The window must be read from the context before DeleteDC, after which the handle no longer
    // leads to it.
    HWND hWnd = WindowFromDC(hDC);
    if (!DeleteDC(hDC)) return 0;
    // What was drawn outside painting must still reach the screen.
    if (hWnd && IsWindow(hWnd))
        if (IWindowHost* host = GetWindowHost()) host->TopLevelDrawn(TopLevelOf(hWnd));
    return 1;
}
