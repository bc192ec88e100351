// The default non-client area: border thickness, caption and scroll bars,
// and the hit test over them.
#include "platform/win/wm/DefWindowProc.h"

#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowMenu.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>

namespace
{

// Thickness of the frame on every side, outermost first: the window frame
// (sizing, dialog or thin border) and then the 3-D client edges.
int FrameThickness(DWORD style, DWORD exStyle)
{
    // Only one border counts, tested in this order: a window with both WS_THICKFRAME and WS_BORDER
    // gets the sizing frame alone.
    int t = 0;
    if (style & WS_THICKFRAME)
        t += GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        t += GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        t += GetSystemMetrics(SM_CXBORDER);
    return t;
}

int EdgeThickness(DWORD exStyle)
{
    // Unlike the frame kinds, the two edges add up when both styles are set.
    int t = 0;
    if (exStyle & WS_EX_CLIENTEDGE) t += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) t += GetSystemMetrics(SM_CXBORDER);
    return t;
}

int CaptionHeight(DWORD style, DWORD exStyle)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be present. A test
    // for nonzero would give a caption to a window that has just a border.
    if ((style & WS_CAPTION) != WS_CAPTION) return 0;
    return (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                        : GetSystemMetrics(SM_CYCAPTION);
}

} // namespace

namespace winsys
{

// The client rectangle inside a window rectangle (same coordinates).
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& window)
{
    RECT rc = window;
    if (style & WS_MINIMIZE) return RECT{rc.left, rc.top, rc.left, rc.top};
    // The parts are taken off from the outside in. With a frame of 4, a caption of 20 and an edge
    // of 2, the window 0,0,200,100 leaves the client 6,26,194,94 before scroll bars.
    const int frame = FrameThickness(style, exStyle);
    InflateRect(&rc, -frame, -frame);
    rc.top += CaptionHeight(style, exStyle);
    const int edge = EdgeThickness(exStyle);
    InflateRect(&rc, -edge, -edge);
    // A bar takes space only if it fits: with bars 16 wide, a client 10 wide keeps its width.
    if ((style & WS_VSCROLL) && rc.right - rc.left >= GetSystemMetrics(SM_CXVSCROLL))
        rc.right -= GetSystemMetrics(SM_CXVSCROLL);
    if ((style & WS_HSCROLL) && rc.bottom - rc.top >= GetSystemMetrics(SM_CYHSCROLL))
        rc.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // Shrinking a tiny window can push right past left or bottom past top; the clamp makes the
    // result empty instead of inverted.
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    return rc;
}

void LayOutMenuBar(WindowRecord& rec, const RECT& window, RECT& client)
{
    // Cleared first, so that a minimized window or one without a menu ends up with 0, which
    // MenuBarRect and DefaultHitTest take as no bar.
    rec.menuBar = 0;
    IMenuSystem* menus = GetMenuSystem();
    HMENU hMenu = GetMenu(rec.hwnd);
    if (!menus || !hMenu || (rec.style & WS_MINIMIZE)) return;
    const int frame = FrameThickness(rec.style, rec.exStyle);
    const int width = std::max<int>(0, window.right - window.left - 2 * frame);
    // Capped at the client height, so the bar cannot push client.top below client.bottom.
    const int height = std::min<int>(menus->BarHeight(rec.hwnd, hMenu, width),
                                     std::max<int>(0, client.bottom - client.top));
    client.top += height;
    rec.menuBar = height;
}

RECT MenuBarRect(HWND hWnd)
{
    WindowRecord* rec = Lookup(hWnd);
    if (!rec || !rec->menuBar) return RECT{0, 0, 0, 0};
    // The result is relative to the window's top left corner. The bar lies between the caption and
    // the client edges, so the edge thickness plays no part.
    const int frame = FrameThickness(rec->style, rec->exStyle);
    const int top = frame + CaptionHeight(rec->style, rec->exStyle);
    const int width = rec->window.right - rec->window.left;
    return RECT{frame, top, std::max(frame, width - frame), top + rec->menuBar};
}

int DefaultHitTest(HWND hWnd, POINT pt)
{
    // The point is in screen coordinates. After the client area the tests go from the frame
    // inwards, and each relies on the earlier ones having failed, so their order matters.
    WindowRecord* rec = Lookup(hWnd);
    if (!rec) return HTNOWHERE;
    const RECT wr = ScreenWindowRect(*rec);
    if (!PtInRect(&wr, pt)) return HTNOWHERE;
    const RECT cr = ScreenClientRect(*rec);
    if (PtInRect(&cr, pt)) return HTCLIENT;
    const DWORD style = rec->style;
    const DWORD ex = rec->exStyle;

    const int frame = FrameThickness(style, ex);
    RECT inner = wr;
    InflateRect(&inner, -frame, -frame);
    if (!PtInRect(&inner, pt))
    {
        if (!(style & WS_THICKFRAME)) return HTBORDER;
        // Corner zones reach further along the sides than the frame is thick. With a frame of 4
        // and a corner of 18 on a window 200 wide at 0,0, the point 10,2 gives HTTOPLEFT and 30,2
        // gives HTTOP.
        const int corner = GetSystemMetrics(SM_CXSIZE);
        const bool left = pt.x < wr.left + corner, right = pt.x >= wr.right - corner;
        const bool top = pt.y < wr.top + corner, bottom = pt.y >= wr.bottom - corner;
        if (pt.y < inner.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (pt.y >= inner.bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (pt.x < inner.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }

    const int caption = CaptionHeight(style, ex);
    if (caption && pt.y < inner.top + caption)
    {
        const int button = GetSystemMetrics(SM_CXSIZE);
        if (style & WS_SYSMENU)
        {
            if (pt.x < inner.left + button && !(ex & WS_EX_TOOLWINDOW)) return HTSYSMENU;
            // Buttons are claimed from the right, one width each. With inner.right at 196 and a
            // width of 18, close starts at 178, maximize at 160 and minimize at 142; without
            // WS_MAXIMIZEBOX, minimize moves up to 160.
            int right = inner.right;
            if (pt.x >= right - button) return HTCLOSE;
            right -= button;
            if (style & WS_MAXIMIZEBOX)
            {
                if (pt.x >= right - button) return HTMAXBUTTON;
                right -= button;
            }
            if ((style & WS_MINIMIZEBOX) && pt.x >= right - button) return HTMINBUTTON;
        }
        return HTCAPTION;
    }
    if (rec->menuBar && pt.y < inner.top + caption + rec->menuBar) return HTMENU;

    // Scroll bars lie just outside the client area.
    if ((style & WS_VSCROLL) && pt.x >= cr.right &&
        pt.x < cr.right + GetSystemMetrics(SM_CXVSCROLL) && pt.y >= cr.top && pt.y < cr.bottom)
        return HTVSCROLL;
    if ((style & WS_HSCROLL) && pt.y >= cr.bottom &&
        pt.y < cr.bottom + GetSystemMetrics(SM_CYHSCROLL) && pt.x >= cr.left && pt.x < cr.right)
        return HTHSCROLL;
    // The two bar tests above stop at the far edges of the client area, so the square where the
    // bars meet gets here.
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL) && pt.x >= cr.right && pt.y >= cr.bottom)
        return (style & WS_THICKFRAME) ? HTGROWBOX : HTNOWHERE;

    const int edge = EdgeThickness(ex);
    RECT inside = inner;
    inside.top += caption;
    InflateRect(&inside, -edge, -edge);
    if (edge && !PtInRect(&inside, pt)) return HTBORDER;
    return HTNOWHERE;
}

} // namespace winsys

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect) return FALSE;
    // Reverses DefaultClientRect, except that scroll bars are not counted and a menu counts as one
    // SM_CYMENU row. With the same sizes as there, 6,26,194,94 grows by 6 to 0,20,200,100, and the
    // caption then lifts the top to 0.
    const int frame = FrameThickness(dwStyle, dwExStyle) + EdgeThickness(dwExStyle);
    InflateRect(lpRect, frame, frame);
    lpRect->top -= CaptionHeight(dwStyle, dwExStyle);
    if (bMenu) lpRect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}
