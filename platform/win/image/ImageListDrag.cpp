// Dragging an image list's image: the drag image shown as a popup placed
// exactly under the pointer, following it.
#include "platform/win/image/ImageList.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/WinApi.h"
#include "platform/win/wm/WindowClass.h"

#include <algorithm>

namespace
{

// Window class of the popup; Update registers it when the first popup is made.
constexpr const char* kDragClass = "FabDragImage";

// All the state of a drag. The ImageList_ functions below change these fields and then call
// Update, which alone creates, moves or destroys the popup, while DragWndProc reads shown from
// here when it paints.
struct DragState
{
    bool active = false;
    ImagePixels image;  // the drag image
    POINT hot{0, 0};    // its hot spot
    ImagePixels cursor; // the image SetDragCursorImage adds, may be empty
    POINT cursorHot{0, 0};
    HIMAGELIST shown = nullptr; // the composed picture the popup draws
    // This is hot shifted by however far the cursor image sticks out to the left of or above the
    // drag image.
    POINT origin{0, 0};         // hot spot of the composed picture
    // Null means pos is in screen coordinates.
    HWND lock = nullptr;
    bool entered = false;
    bool showFlag = true;
    POINT pos{0, 0}; // in the lock window
    HWND popup = nullptr;
};

DragState& Drag()
{
    static DragState state;
    return state;
}

// Premultiplied src drawn over dst.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst)
{
    // Each channel, alpha included, becomes s + d * (255 - a) / 255. Half-transparent red
    // 0x80800000 over opaque blue 0xFF0000FF gives 0xFF80007F.
    const std::uint32_t a = src >> 24;
    if (a == 255) return src;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        // A source channel larger than its alpha could push the sum past 255; the clamp keeps it
        // from spilling into the next channel.
        out |= std::min<std::uint32_t>(255, s + d * (255 - a) / 255) << shift;
    }
    return out;
}

// The drag image with the cursor image over it, hot spots together.
void Compose(DragState& d)
{
    // Handles given out earlier by ImageList_GetDragImage end here, since the picture is built
    // anew as a new list.
    if (d.shown) ImageList_Destroy(d.shown);
    d.shown = nullptr;
    if (d.image.IsEmpty()) return;
    int left = 0, top = 0, right = d.image.width, bottom = d.image.height;
    // May be negative. With a 32 x 32 image, hot spot (4, 4), and a 16 x 16 cursor image, hot spot
    // (8, 8), cx and cy are -4, so the union runs from -4 to 32 and the result is 36 x 36 with its
    // hot spot at (8, 8).
    const int cx = d.hot.x - d.cursorHot.x; // cursor image's place in the drag image
    const int cy = d.hot.y - d.cursorHot.y;
    if (!d.cursor.IsEmpty())
    {
        left = std::min(left, cx);
        top = std::min(top, cy);
        right = std::max(right, cx + d.cursor.width);
        bottom = std::max(bottom, cy + d.cursor.height);
    }
    ImagePixels out;
    if (!out.Allocate(right - left, bottom - top)) return;
    // The drag image must go in first, because Over blends the cursor image with what is already
    // there.
    for (int y = 0; y < d.image.height; ++y)
        for (int x = 0; x < d.image.width; ++x)
            out.At(x - left, y - top) = d.image.At(x, y);
    if (!d.cursor.IsEmpty())
        for (int y = 0; y < d.cursor.height; ++y)
            for (int x = 0; x < d.cursor.width; ++x)
            {
                std::uint32_t& px = out.At(cx + x - left, cy + y - top);
                px = Over(d.cursor.At(x, y), px);
            }
    d.origin = POINT{d.hot.x - left, d.hot.y - top};
    // The list's image size is the whole picture, so AddPixels adds exactly one image, index 0,
    // which WM_PAINT draws.
    d.shown = ImageList_Create(out.width, out.height, ILC_COLOR32 | ILC_MASK, 1, 0);
    ImageList_AddPixels(d.shown, out);
}

LRESULT DragWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_NCHITTEST:
        // The pointer goes through to the windows under the image.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Claims the background is erased; WM_PAINT fills the whole client area itself, which
        // avoids a flash between the two.
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
        if (Drag().shown) ImageList_Draw(Drag().shown, 0, hdc, 0, 0, ILD_TRANSPARENT);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

POINT ScreenPos(const DragState& d)
{
    // The position counts from the window's outer corner, borders and caption included, not from
    // its client area. With the window at x 200, pos.x 50 and origin.x 8 the popup's left edge is
    // at 242.
    POINT p = d.pos;
    if (d.lock)
    {
        RECT wr;
        GetWindowRect(d.lock, &wr);
        p.x += wr.left;
        p.y += wr.top;
    }
    return POINT{p.x - d.origin.x, p.y - d.origin.y};
}

// Shows, moves or hides the popup to match the drag.
void Update(DragState& d)
{
    // A failed Compose leaves shown null, so the popup is then hidden too.
    const bool visible = d.active && d.entered && d.showFlag && d.shown;
    if (!visible)
    {
        // Hiding destroys the window, so popup is non-null only while the image is on show, as
        // ImageList_GetDragWindow reports.
        if (d.popup) DestroyWindow(d.popup);
        d.popup = nullptr;
        return;
    }
    int cx = 0, cy = 0;
    ImageList_GetIconSize(d.shown, &cx, &cy);
    const POINT at = ScreenPos(d);
    if (!d.popup)
    {
        WNDCLASS existing{};
        // The class outlives each popup, and registering the same name again would fail.
        if (!GetClassInfo(nullptr, kDragClass, &existing))
        {
            WNDCLASS wc{};
            wc.lpfnWndProc = DragWndProc;
            wc.lpszClassName = kDragClass;
            RegisterClass(&wc);
        }
        d.popup =
            CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT, kDragClass, "",
                           WS_POPUP, at.x, at.y, cx, cy, nullptr, nullptr, nullptr, nullptr);
        // Shown without activation, so the window that runs the drag keeps the focus.
        ShowWindow(d.popup, SW_SHOWNOACTIVATE);
        UpdateWindow(d.popup);
        return;
    }
    // The size is passed as well, because SetDragCursorImage can change the composed picture while
    // the popup is up.
    SetWindowPos(d.popup, HWND_TOPMOST, at.x, at.y, cx, cy, SWP_NOACTIVATE);
    InvalidateRect(d.popup, nullptr, FALSE);
    // Paints at once instead of waiting for the message queue, so the picture keeps up with the
    // pointer.
    UpdateWindow(d.popup);
}

} // namespace

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot)
{
    DragState& d = Drag();
    ImagePixels image;
    // The copy is taken before the running drag is ended: a bad index leaves that drag untouched,
    // and himlTrack may even be the list that EndDrag destroys.
    if (!ImageList_GetImagePixels(himlTrack, iTrack, image)) return FALSE;
    if (d.active) ImageList_EndDrag();
    d.active = true;
    d.image = std::move(image);
    d.hot = POINT{dxHotspot, dyHotspot};
    d.entered = false;
    Compose(d);
    return TRUE;
}

BOOL ImageList_SetDragCursorImage(HIMAGELIST himlDrag, int iDrag, int dxHotspot, int dyHotspot)
{
    DragState& d = Drag();
    ImagePixels image;
    if (!ImageList_GetImagePixels(himlDrag, iDrag, image)) return FALSE;
    d.cursor = std::move(image);
    d.cursorHot = POINT{dxHotspot, dyHotspot};
    Compose(d);
    // The popup may be showing the list Compose has just replaced, so it is resized and repainted
    // now.
    Update(d);
    return TRUE;
}

BOOL ImageList_DragEnter(HWND hwndLock, int x, int y)
{
    DragState& d = Drag();
    if (!d.active) return FALSE;
    d.lock = hwndLock;
    d.pos = POINT{x, y};
    d.entered = true;
    Update(d);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    DragState& d = Drag();
    if (!d.active) return FALSE;
    // Recorded even while the image is hidden, so it appears at the latest position when shown
    // again.
    d.pos = POINT{x, y};
    Update(d);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    DragState& d = Drag();
    if (!d.active) return FALSE;
    // Only the display stops: the images, lock window and position stay, and DragEnter can show
    // the image again.
    d.entered = false;
    Update(d);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL fShow)
{
    DragState& d = Drag();
    d.showFlag = fShow != FALSE;
    Update(d);
    return TRUE;
}

void ImageList_EndDrag()
{
    DragState& d = Drag();
    d.active = false;
    d.entered = false;
    // With active false this destroys the popup, and it has to come before the list is destroyed
    // so that no paint can use a dead handle.
    Update(d);
    if (d.shown) ImageList_Destroy(d.shown);
    d.shown = nullptr;
    d.image.Clear();
    d.cursor.Clear();
    d.lock = nullptr;
}

HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot)
{
    const DragState& d = Drag();
    if (!d.active) return nullptr;
    if (ppt) *ppt = d.pos;
    // The hot spot is that of the composed picture, which can differ from the one passed to
    // BeginDrag once a cursor image is added.
    if (pptHotspot) *pptHotspot = d.origin;
    return d.shown;
}

HWND ImageList_GetDragWindow()
{
    return Drag().popup;
}
