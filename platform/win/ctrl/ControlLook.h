// What the standard controls share: their state object in the window's
// extra bytes, the font, the colours asked of the parent, notifications,
// clipboard text, and the flat faces of buttons, check boxes and radio
// buttons drawn from the theme table.
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/base/String.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/wm/DefWindowProc.h"
#include "platform/win/wm/WinMessages.h"

namespace ctrl
{

// The control's state object lives in the first extra bytes of its window
// (the classes reserve room for one pointer).
void* StateOf(HWND hWnd);
void SetStateOf(HWND hWnd, void* state);

// Registers a control class once (later calls do nothing): the procedure,
// class styles, the cursor (null: the arrow) and room for the state object.
void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor = nullptr);

// The window procedure of a control with a state object: make(hWnd,
// createStruct) makes the object at WM_NCCREATE, it is freed after
// WM_NCDESTROY, and every message between goes to handle(hWnd, state, msg,
// wParam, lParam).
template <typename State, typename Make, typename Handle>
LRESULT StatefulProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, Make make, Handle handle)
{
    if (msg == WM_NCCREATE)
    {
        SetStateOf(hWnd, make(hWnd, reinterpret_cast<const CREATESTRUCT*>(lParam)));
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
    auto* st = static_cast<State*>(StateOf(hWnd));
    if (!st) return DefWindowProc(hWnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
    {
        SetStateOf(hWnd, nullptr);
        delete st;
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
    return handle(hWnd, *st, msg, wParam, lParam);
}

// Registers a control class once: double clicks, room for the state
// object, the arrow cursor.
void RegisterStatefulClass(LPCSTR name, WNDPROC proc);

// What buttons and statics do alike: their font (WM_SETFONT, WM_GETFONT),
// painting everything in WM_PAINT (no erasing), and repainting when their
// text, size, style or the theme changes. False for other messages.
bool HandleCommonMessage(HWND hWnd, HFONT& font, UINT msg, WPARAM wParam, LPARAM lParam,
                         LRESULT& result);

DWORD WindowStyle(HWND hWnd);
CString WindowText(HWND hWnd);

// The font a control draws with: its own (WM_SETFONT) or the theme's.
HFONT FontOrDefault(HFONT hFont);
struct FontMetrics
{
    int height = 0; // line height
    int ascent = 0;
    int aveWidth = 0;
};
FontMetrics MetricsOf(HFONT hFont);

// Sets the theme's colours for the message's kind into hdc, then asks the
// parent (WM_CTLCOLOR*: wParam hdc, lParam the control), which may change
// them. Returns the parent's brush, or the theme's when it gives none.
HBRUSH AskColors(HWND hWnd, HDC hdc, UINT message);

// WM_COMMAND to the parent: MAKEWPARAM(id, code) and the control's handle.
void NotifyParent(HWND hWnd, UINT code);

BOOL PutClipboardText(HWND hWnd, const CString& text);
BOOL TakeClipboardText(HWND hWnd, CString& text);

// Asks the parent to draw an owner-drawn control (WM_DRAWITEM for the
// whole item, ODT_* type, ODS_* state).
void SendDrawItem(HWND hWnd, HDC hdc, UINT ctlType, UINT itemState);

// A picture of a button or static: a bitmap (IMAGE_BITMAP) at its own size,
// or an icon (IMAGE_ICON) at iconSide.
SIZE PictureSize(HANDLE image, UINT imageType, int iconSide);
void DrawPicture(HDC hdc, HANDLE image, UINT imageType, int x, int y, SIZE size);

// How a face is drawn.
struct FaceState
{
    bool hot = false;     // the pointer is over it
    bool pressed = false; // held down
    bool disabled = false;
    bool focused = false;
    bool isDefault = false; // the default push button
};

// A flat push button face over rc; returns the caption colour.
COLORREF DrawPushFace(HDC hdc, const RECT& rc, const FaceState& face);
// A check box (check 0, 1 or 2 for indeterminate) or radio button in box.
void DrawCheckBox(HDC hdc, const RECT& box, int check, const FaceState& face);
void DrawRadioButton(HDC hdc, const RECT& box, bool checked, const FaceState& face);
// The focus ring around rc, in the accent colour (or the given colour).
void DrawFocusRing(HDC hdc, const RECT& rc);
void DrawFocusRing(HDC hdc, const RECT& rc, COLORREF color);

} // namespace ctrl
