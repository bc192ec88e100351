// What the standard controls share: their state object in the window's
// extra bytes, the font, the colours asked of the parent, notifications,
// clipboard text, and the flat faces of buttons, check boxes and radio
// buttons drawn from the theme table.
#pragma once

#include "platform/base/String.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"

namespace ctrl
{

// The control's state object lives in the first extra bytes of its window
// (the classes reserve room for one pointer).
void* StateOf(HWND hWnd);
void SetStateOf(HWND hWnd, void* state);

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
