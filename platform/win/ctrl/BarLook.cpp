// The bar controls' shared pieces and the registration of their classes.
#include "platform/win/ctrl/BarLook.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ReBar.h"
#include "platform/win/ctrl/StatusBar.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowManager.h"

#include <algorithm>

namespace
{

// Linking any bar registers the classes, so that windows made by class name
// find them.
const bool g_registered = (AfxRegisterBarControls(), true);

} // namespace

// Runs during static initialisation through g_registered, before main. What it calls must not
// depend on globals of other source files that are set up at run time, because the order between
// files is not fixed.
void AfxRegisterBarControls()
{
    ctrl::RegisterStatefulClass(STATUSCLASSNAME, ctrl::StatusBarWndProc);
    ctrl::RegisterStatefulClass(TOOLBARCLASSNAME, ctrl::ToolBarWndProc);
    ctrl::RegisterStatefulClass(REBARCLASSNAME, ctrl::ReBarWndProc);
}

namespace ctrl
{

LRESULT SendNotify(HWND hFrom, UINT code, NMHDR* pHeader, HWND hTo)
{
    // The receiver gets the header's address as lParam, so a larger record can be read through it
    // only when NMHDR is its first member. SendMessage returns after the receiver has answered, so
    // the record may live on the caller's stack.
    pHeader->hwndFrom = hFrom;
    pHeader->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hFrom));
    pHeader->code = code;
    HWND to = hTo ? hTo : GetParent(hFrom);
    if (!to) return 0;
    return SendMessage(to, WM_NOTIFY, pHeader->idFrom, reinterpret_cast<LPARAM>(pHeader));
}

void DrawThinSeparator(HDC hdc, const RECT& rc)
{
    const COLORREF line = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 35);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A square counts as vertical. For a rectangle 8 wide and 22 high at 0, 0 the line is at x 4,
    // from y 3 to 19.
    if (h >= w)
    {
        const int x = rc.left + w / 2;
        FillSolid(hdc, RECT{x, rc.top + 3, x + 1, rc.bottom - 3}, line);
    }
    else
    {
        const int y = rc.top + h / 2;
        FillSolid(hdc, RECT{rc.left + 3, y, rc.right - 3, y + 1}, line);
    }
}

void DrawDottedGrip(HDC hdc, const RECT& rc, bool horizontal)
{
    const COLORREF dot = GetSysColor(COLOR_BTNSHADOW);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (!horizontal)
    {
        const int x = rc.left + (w - 2) / 2;
        // Dots start every 4 pixels, leaving gaps of 2, and stop 3 short of the end. In a
        // rectangle 8 by 22 they stand at x 3 and y 3, 7, 11 and 15; one at 19 would end at 21,
        // past the limit of 19.
        for (int y = rc.top + 3; y + 2 <= rc.bottom - 3; y += 4)
            FillSolid(hdc, RECT{x, y, x + 2, y + 2}, dot);
    }
    else
    {
        const int y = rc.top + (h - 2) / 2;
        for (int x = rc.left + 3; x + 2 <= rc.right - 3; x += 4)
            FillSolid(hdc, RECT{x, y, x + 2, y + 2}, dot);
    }
}

// The hot, checked and pressed tints blend the same two colours with rising weights, 14, 28 and
// 40, so the three states stay apart in whatever theme is set.
COLORREF ToolHotColor()
{
    return BlendSysColor(COLOR_BTNFACE, COLOR_HIGHLIGHT, 14);
}

COLORREF ToolCheckedColor()
{
    return BlendSysColor(COLOR_BTNFACE, COLOR_HIGHLIGHT, 28);
}

COLORREF ToolPressedColor()
{
    return BlendSysColor(COLOR_BTNFACE, COLOR_HIGHLIGHT, 40);
}

// The brush belongs to this function. Callers must not delete it or keep it across a theme change,
// since the next call with a new colour deletes the old one.
HBRUSH ToolDitherBrush()
{
    // One brush per theme colour, kept for the program's life.
    static COLORREF made = CLR_INVALID;
    static HBRUSH brush = nullptr;
    const COLORREF c = BlendSysColor(COLOR_BTNFACE, COLOR_HIGHLIGHT, 20);
    if (c != made || !brush)
    {
        if (brush) DeleteObject(brush);
        brush = CreateSolidBrush(c);
        made = c;
    }
    return brush;
}

// Pressed wins over checked, and checked over hot.
void DrawToolFace(HDC hdc, const RECT& rc, const ToolFace& face)
{
    // A disabled button shows a face only when it is checked, even if hot or pressed is set.
    if (face.disabled && !face.checked) return;
    COLORREF fill = CLR_NONE, frame = CLR_NONE;
    if (face.pressed)
    {
        fill = ToolPressedColor();
        frame = GetSysColor(COLOR_HIGHLIGHT);
    }
    else if (face.checked)
    {
        fill = face.hot ? ToolPressedColor() : ToolCheckedColor();
        frame = GetSysColor(COLOR_HIGHLIGHT);
        if (face.disabled) frame = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 50);
        // Once the brush has filled the face, fill goes back to CLR_NONE so that the solid fill
        // below does not cover it.
        if (!face.hot && face.checkedBrush && !face.noBackground)
        {
            FillRect(hdc, &rc, face.checkedBrush);
            fill = CLR_NONE;
        }
    }
    else if (face.hot)
    {
        fill = face.hotColor != CLR_DEFAULT ? face.hotColor : ToolHotColor();
        frame = BlendSysColor(COLOR_BTNSHADOW, COLOR_HIGHLIGHT, 60);
    }
    if (fill != CLR_NONE && !face.noBackground) FillSolid(hdc, rc, fill);
    // The frame comes after the fill, which would otherwise paint over it.
    if (frame != CLR_NONE && !face.noEdges) FrameSolid(hdc, rc, frame);
}

} // namespace ctrl
