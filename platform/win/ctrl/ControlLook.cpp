// The standard controls' shared plumbing and flat faces.
#include "platform/win/ctrl/ControlLook.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/wm/Clipboard.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/DefWindowProc.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowManager.h"

#include <algorithm>
#include <cstring>

namespace ctrl
{

// Gives the standard controls their common plumbing and drawing: a state pointer at offset 0 of
// the window's extra bytes, answers to the messages they treat alike, requests to the parent,
// clipboard text, and flat faces painted from the system colours. StatefulProc stores the pointer
// through SetStateOf at WM_NCCREATE and clears it at WM_NCDESTROY, so StateOf gives null outside
// that span. The face functions turn a FaceState into fill, border and text colours before they
// draw; check boxes and radio buttons share MarkColors for this.
void* StateOf(HWND hWnd)
{
    return reinterpret_cast<void*>(GetWindowLongPtr(hWnd, 0));
}

void SetStateOf(HWND hWnd, void* state)
{
    SetWindowLongPtr(hWnd, 0, reinterpret_cast<LONG_PTR>(state));
}

bool HandleCommonMessage(HWND hWnd, HFONT& font, UINT msg, WPARAM wParam, LPARAM lParam,
                         LRESULT& result)
{
    // Cleared even when the answer is false, so a caller must not keep a value in result across
    // this call.
    result = 0;
    switch (msg)
    {
    case WM_ERASEBKGND:
        // Nonzero tells the sender that erasing is done, so no background flashes up before the
        // paint.
        result = 1; // the paint fills everything
        return true;
    case WM_SETTEXT:
        // The default procedure stores the text, which the coming WM_PAINT then reads.
        result = DefWindowProc(hWnd, msg, wParam, lParam);
        InvalidateRect(hWnd, nullptr, FALSE);
        return true;
    case WM_SETFONT:
        // Only the handle is kept and the old one is not deleted: the sender owns the font and
        // must keep it alive while the control uses it.
        font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hWnd, nullptr, FALSE);
        return true;
    case WM_GETFONT:
        // Null until a font has been set, although drawing then uses the default one.
        result = reinterpret_cast<LRESULT>(font);
        return true;
    case WM_SYSCOLORCHANGE:
    case WM_STYLECHANGED:
    case WM_SIZE:
        // These count as handled, so a control with its own work at WM_SIZE must do it before
        // passing the message here.
        InvalidateRect(hWnd, nullptr, FALSE);
        return true;
    default:
        return false;
    }
}

DWORD WindowStyle(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
}

CString WindowText(HWND hWnd)
{
    const int n = GetWindowTextLength(hWnd);
    CString s;
    // Room for the terminator: a text of 3 characters needs a buffer of 4, and an empty one still
    // needs 1. ReleaseBuffer then measures up to the terminator, which is right even if fewer
    // characters were copied.
    GetWindowText(hWnd, s.GetBuffer(n + 1), n + 1);
    s.ReleaseBuffer();
    return s;
}

void RegisterStatefulClass(LPCSTR name, WNDPROC proc)
{
    // Without CS_DBLCLKS the window would get a second button-down instead of a double-click
    // message.
    RegisterControlClass(name, proc, CS_DBLCLKS);
}

HFONT FontOrDefault(HFONT hFont)
{
    // A stock object, so callers must not delete the result as if it were their own.
    return hFont ? hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

FontMetrics MetricsOf(HFONT hFont)
{
    FontMetrics m;
    // The screen's DC is enough for measuring, so no window is needed.
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, FontOrDefault(hFont));
    TEXTMETRIC tm{};
    if (GetTextMetrics(hdc, &tm))
    {
        m.height = tm.tmHeight + tm.tmExternalLeading;
        m.ascent = tm.tmAscent;
        m.aveWidth = tm.tmAveCharWidth;
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    // At least 1 even when the metrics could not be read, so that layout code can divide by them.
    // The ascent may stay 0.
    m.height = std::max(m.height, 1);
    m.aveWidth = std::max(m.aveWidth, 1);
    return m;
}

HBRUSH AskColors(HWND hWnd, HDC hdc, UINT message)
{
    // The theme's answer first, so a parent that changes only the text
    // colour keeps the theme's background.
    auto theme = reinterpret_cast<HBRUSH>(DefWindowProc(
        hWnd, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hWnd)));
    HWND parent = GetParent(hWnd);
    if (!parent) return theme;
    auto got = reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc),
                                                    reinterpret_cast<LPARAM>(hWnd)));
    // Colours the parent has set in hdc stay in force even when it returns no brush.
    return got ? got : theme;
}

void NotifyParent(HWND hWnd, UINT code)
{
    HWND parent = GetParent(hWnd);
    if (!parent) return;
    // The id fills the low word and the code the high word: id 5 with code 3 gives 0x00030005. The
    // call returns only after the parent has handled it, and the parent may have destroyed the
    // control by then.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), code),
                reinterpret_cast<LPARAM>(hWnd));
}

BOOL PutClipboardText(HWND hWnd, const CString& text)
{
    if (!OpenClipboard(hWnd)) return FALSE;
    // From here on the old contents are gone, even if a later step fails.
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(text.GetLength()) + 1);
    BOOL ok = FALSE;
    if (void* p = block ? GlobalLock(block) : nullptr)
    {
        std::memcpy(p, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        GlobalUnlock(block);
        // On success the clipboard owns the block; only after a failure is it still ours to free
        // below.
        ok = SetClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!ok && block) GlobalFree(block);
    CloseClipboard();
    return ok;
}

BOOL TakeClipboardText(HWND hWnd, CString& text)
{
    if (!OpenClipboard(hWnd)) return FALSE;
    BOOL ok = FALSE;
    if (HANDLE block = GetClipboardData(CF_TEXT))
    {
        if (const auto* p = static_cast<const char*>(GlobalLock(block)))
        {
            // The block may be larger than its text or lack a terminator, so the search stops at
            // its size: "abc" with its terminator in a 16-byte block gives length 3. The block
            // stays the clipboard's and is unlocked but not freed.
            const size_t size = GlobalSize(block);
            text = CString(p, static_cast<int>(strnlen(p, size)));
            GlobalUnlock(block);
            ok = TRUE;
        }
    }
    CloseClipboard();
    return ok;
}

void SendDrawItem(HWND hWnd, HDC hdc, UINT ctlType, UINT itemState)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hWnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = hWnd;
    dis.hDC = hdc;
    GetClientRect(hWnd, &dis.rcItem);
    if (HWND parent = GetParent(hWnd))
        SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

SIZE PictureSize(HANDLE image, UINT imageType, int iconSide)
{
    if (!image) return SIZE{0, 0};
    // Icons are not asked for their size; they are drawn scaled to iconSide.
    if (imageType != IMAGE_BITMAP) return SIZE{iconSide, iconSide};
    BITMAP bm{};
    if (!GetObject(image, sizeof(bm), &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

void DrawPicture(HDC hdc, HANDLE image, UINT imageType, int x, int y, SIZE size)
{
    if (!image) return;
    if (imageType != IMAGE_BITMAP)
    {
        DrawIconEx(hdc, x, y, static_cast<HICON>(image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, image);
    // Copied pixel for pixel: a size smaller than the bitmap cuts it off rather than shrinking it.
    BitBlt(hdc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
    // The bitmap belongs to the caller and can be selected into only one DC at a time, so it is
    // let go before the DC is deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
}

COLORREF DrawPushFace(HDC hdc, const RECT& rc, const FaceState& face)
{
    COLORREF fill = GetSysColor(COLOR_BTNFACE);
    COLORREF border = GetSysColor(COLOR_BTNSHADOW);
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // The order sets the priority: disabled wins over default, and default over the plain pressed
    // and hot looks. Pressed is tested before hot because a button held down usually has the
    // pointer over it too.
    if (face.disabled)
    {
        border = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 50);
        text = GetSysColor(COLOR_GRAYTEXT);
    }
    else if (face.isDefault)
    {
        fill = GetSysColor(COLOR_HIGHLIGHT);
        if (face.pressed)
            fill = BlendSysColor(COLOR_HIGHLIGHT, COLOR_BTNTEXT, 30);
        else if (face.hot)
            fill = BlendSysColor(COLOR_HIGHLIGHT, COLOR_BTNTEXT, 15);
        border = fill;
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    else if (face.pressed)
    {
        fill = BlendSysColor(COLOR_BTNFACE, COLOR_HIGHLIGHT, 30);
        border = GetSysColor(COLOR_HIGHLIGHT);
    }
    else if (face.hot)
    {
        fill = BlendSysColor(COLOR_BTNFACE, COLOR_HIGHLIGHT, 12);
        border = BlendSysColor(COLOR_BTNSHADOW, COLOR_HIGHLIGHT, 60);
    }
    FillSolid(hdc, rc, fill);
    FrameSolid(hdc, rc, border, GetThemeMetric(FAB_METRIC_BORDERWIDTH));
    if (face.focused && !face.disabled)
    {
        RECT ring = rc;
        // The ring lies inside the border with a gap: a border of 1 gives an inset of 3.
        const int inset = GetThemeMetric(FAB_METRIC_BORDERWIDTH) + 2;
        InflateRect(&ring, -inset, -inset);
        DrawFocusRing(hdc, ring,
                      face.isDefault ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : GetSysColor(COLOR_HIGHLIGHT));
    }
    return text;
}

namespace
{

// The frame and fill of a check box or radio button.
void MarkColors(const FaceState& face, bool on, COLORREF& fill, COLORREF& border)
{
    fill = GetSysColor(COLOR_WINDOW);
    border = GetSysColor(COLOR_BTNSHADOW);
    if (face.disabled)
    {
        fill = GetSysColor(COLOR_BTNFACE);
        border = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 50);
        // A disabled mark ignores on, hot and pressed.
        return;
    }
    if (on) fill = GetSysColor(COLOR_HIGHLIGHT);
    if (face.pressed)
        fill = on ? BlendSysColor(COLOR_HIGHLIGHT, COLOR_BTNTEXT, 25)
                  : BlendSysColor(COLOR_WINDOW, COLOR_HIGHLIGHT, 25);
    if (face.hot || face.pressed || on) border = GetSysColor(COLOR_HIGHLIGHT);
}

} // namespace

void DrawCheckBox(HDC hdc, const RECT& box, int check, const FaceState& face)
{
    COLORREF fill, border;
    // Indeterminate (2) counts as not on, so the box keeps its light fill and the inner square
    // stands out.
    MarkColors(face, check == 1, fill, border);
    FillSolid(hdc, box, fill);
    FrameSolid(hdc, box, border);
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (check == 1)
    {
        // A tick, two pixels thick.
        const COLORREF ink =
            face.disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHTTEXT);
        HPEN pen = CreatePen(PS_SOLID, 1, ink);
        HGDIOBJ old = SelectObject(hdc, pen);
        for (int d = 0; d < 2; ++d)
        {
            // The points lie on a 13-unit grid scaled to the box. A 13-pixel box at the origin
            // gives (3,6), (5,9), (10,3), and the second pass repeats them one pixel lower.
            const POINT tick[3] = {{box.left + w * 3 / 13, box.top + h * 6 / 13 + d},
                                   {box.left + w * 5 / 13, box.top + h * 9 / 13 + d},
                                   {box.left + w * 10 / 13, box.top + h * 3 / 13 + d}};
            Polyline(hdc, tick, 3);
        }
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
    else if (check == 2)
    {
        RECT inner = box;
        // A 13-pixel box loses 3 on each side and leaves a square of 7; a 20-pixel box loses 5 and
        // leaves 10.
        InflateRect(&inner, -std::max(3, w / 4), -std::max(3, h / 4));
        FillSolid(hdc, inner,
                  face.disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHT));
    }
}

void DrawRadioButton(HDC hdc, const RECT& box, bool checked, const FaceState& face)
{
    COLORREF fill, border;
    // Passed as not on, since a checked radio button shows a dot instead of a filled face; its
    // accent border is set next.
    MarkColors(face, false, fill, border);
    if (checked && !face.disabled) border = GetSysColor(COLOR_HIGHLIGHT);
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, border);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    if (checked)
    {
        const COLORREF dot =
            face.disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHT);
        HBRUSH dotBrush = CreateSolidBrush(dot);
        HPEN dotPen = CreatePen(PS_SOLID, 1, dot);
        SelectObject(hdc, dotBrush);
        SelectObject(hdc, dotPen);
        // A 13-pixel box gives 13 / 4 + 1 = 4, so the dot spans 4 to 9.
        const int inset = std::max(3, (box.right - box.left) / 4 + 1);
        Ellipse(hdc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
        // The outer brush and pen go back in first, because a selected object must not be deleted.
        SelectObject(hdc, brush);
        SelectObject(hdc, pen);
        DeleteObject(dotPen);
        DeleteObject(dotBrush);
    }
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawFocusRing(HDC hdc, const RECT& rc)
{
    DrawFocusRing(hdc, rc, GetSysColor(COLOR_HIGHLIGHT));
}

void DrawFocusRing(HDC hdc, const RECT& rc, COLORREF color)
{
    // A theme width of 0 still gives a visible ring of one pixel.
    FrameSolid(hdc, rc, color, std::max(1, GetThemeMetric(FAB_METRIC_FOCUSWIDTH)));
}

} // namespace ctrl
