// What the scroll-bar files share: the state of one bar, its geometry and
// the tracking of a press. Not for use outside platform/win/wm.
#pragma once

#include "platform/win/wm/ScrollBar.h"

namespace winsys
{

struct BarState
{
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT disabledArrows = 0; // ESB_DISABLE_* bits
    bool keepShown = false;  // last set with SIF_DISABLENOSCROLL
    ScrollPart hot = ScrollPart::None;
};

// The bar's state, made on first use; null when hWnd is not a window or
// nBar is not SB_HORZ, SB_VERT or SB_CTL.
BarState* FindBar(HWND hWnd, int nBar);
void ForgetScrollBars(HWND hWnd);
void ResetScrollBars();

int MaxScrollPos(const BarState& s);
bool CanScroll(const BarState& s);
void RedrawBar(HWND hWnd, int nBar);
// The bar's rectangle (window coordinates for window bars, client
// coordinates for a control); empty when the bar is not shown.
RECT BarRect(HWND hWnd, int nBar, bool* vertical);
// Places the arrows, the thumb (at thumbPos) and the page areas in look.bar.
void LayOutBar(ScrollBarLook& look, const BarState& s, int thumbPos);
ScrollPart PartAt(const ScrollBarLook& look, POINT pt);
// A screen point in the coordinates of the bar's rectangle.
POINT ToBarCoordinates(HWND hWnd, int nBar, POINT screen);

// Tracking (ScrollTrack.cpp).
bool IsTracking(HWND hWnd, int nBar);
// Whether the thumb of the bar is being dragged (nTrackPos holds its place).
bool IsThumbTracking(HWND hWnd, int nBar);
ScrollPart PressedPart(HWND hWnd, int nBar);
// Clears the hot part of the window's bars (the pointer left them).
void ClearScrollBarHot(HWND hWnd);
// Ends a press on one of the window's bars without further messages.
void CancelScrollTracking(HWND hWnd);
// Mouse input while a bar is pressed goes to the tracking; true when it
// took the input.
struct RawInput;
bool ScrollTrackingInput(const RawInput& raw);

} // namespace winsys
