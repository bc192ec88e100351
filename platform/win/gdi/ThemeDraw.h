// The flat look, drawn from the theme table: solid fills and 1-pixel
// frames in theme colours (or blends of two of them), arrow glyphs and the
// scroll bar. The window painter draws window scroll bars with it and the
// controls draw themselves with it.
#pragma once

#include "platform/win/gdi/DCApi.h"
#include "platform/win/wm/ScrollBar.h"

// a mixed with b: percentB 0 gives a, 100 gives b.
COLORREF BlendColor(COLORREF a, COLORREF b, int percentB);
// A theme colour mixed with another (COLOR_* indexes).
COLORREF BlendSysColor(int a, int b, int percentB);

void FillSolid(HDC hdc, const RECT& rc, COLORREF color);
// A frame of the given thickness just inside rc.
void FrameSolid(HDC hdc, const RECT& rc, COLORREF color, int thickness = 1);

enum class ArrowDirection
{
    Up,
    Down,
    Left,
    Right
};

// A filled triangle centred in rc, about half its size.
void DrawArrowGlyph(HDC hdc, const RECT& rc, ArrowDirection direction, COLORREF color);

// A scroll bar in its state; rectangles as the look gives them, in the
// context's coordinates. The track takes the brush when one is given (a
// scroll-bar control's WM_CTLCOLORSCROLLBAR answer), else the theme's.
void DrawScrollBar(HDC hdc, const ScrollBarLook& look, HBRUSH track = nullptr);
