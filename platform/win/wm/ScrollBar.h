// Scroll bars: the bars of a window with WS_HSCROLL or WS_VSCROLL, which
// lie in its non-client area (SB_HORZ, SB_VERT), and the state of
// scroll-bar controls (SB_CTL, kept here so that the same calls serve
// both); tracking a bar with the mouse; scrolling a window's contents.
//
// Each bar holds a range nMin..nMax, a page (0: none) and a position. The
// page is kept within the range's size (nMax - nMin + 1) and the position
// within nMin..nMax - max(nPage - 1, 0). A bar can scroll when its range's
// size is larger than its page (with no page, when nMax > nMin). A window
// bar that cannot scroll is hidden by SetScrollInfo and SetScrollRange (its
// style bit goes and the frame is recalculated), and shown again when it
// can; with SIF_DISABLENOSCROLL it stays shown, drawn disabled. A window
// created with WS_HSCROLL or WS_VSCROLL starts with the range 0..100.
//
// A press on a bar (WM_NCLBUTTONDOWN on HTHSCROLL/HTVSCROLL for window
// bars, TrackScrollBar for controls) holds the capture until the button
// is released, and sends WM_HSCROLL/WM_VSCROLL (for a control to its
// parent with lParam the control, else to the window with lParam 0):
// arrows SB_LINE* at once and then repeating while held over the arrow;
// the track beside the thumb SB_PAGE* the same way until the thumb reaches
// the pointer; the thumb SB_THUMBTRACK on every move (nTrackPos follows)
// and SB_THUMBPOSITION on release; every press ends with SB_ENDSCROLL. The
// mouse messages of the drag do not reach the window. The position itself
// changes only when the receiver sets it.
#pragma once

#include "platform/win/wm/WinTypes.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

// Scroll codes (LOWORD of the wParam of WM_HSCROLL and WM_VSCROLL).
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// EnableScrollBar: which arrows are disabled.
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_LTUP ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN ESB_DISABLE_RIGHT

// Scroll-bar control styles: the orientation of an SB_CTL bar.
#define SBS_HORZ 0x0000
#define SBS_VERT 0x0001

// ScrollWindowEx options.
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

struct tagSCROLLINFO
{
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos; // the thumb's place during a drag; read only
};
using SCROLLINFO = tagSCROLLINFO;
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Sets what fMask names and returns the position after clamping; 0 when
// hWnd is not a window or nBar is not a bar.
// Where a scroll request (the LOWORD of WM_HSCROLL or WM_VSCROLL) moves a
// position: a line or a page either way, the thumb's place (track), the
// first or the last position. Any other code (SB_ENDSCROLL) leaves pos.
// Clamping is the caller's.
int ScrollRequestTarget(UINT nCode, int pos, int line, int page, int track, int first, int last);

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
// Reads what fMask names; FALSE when hWnd is not a window, nBar is not a
// bar or fMask names nothing.
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
// Returns the previous position.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);
// Shows or hides a window's bars (SB_HORZ, SB_VERT, SB_BOTH) or a
// scroll-bar control (SB_CTL).
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
// Enables or disables the arrows of a bar (wSBflags SB_HORZ, SB_VERT,
// SB_BOTH or SB_CTL); FALSE when nothing changed.
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// Scrolls the client area (or prcScroll) by dx, dy within prcClip: with
// SW_SCROLLCHILDREN (always for ScrollWindow without prcScroll) the child
// windows move along. The contents are not copied: the whole scrolled area
// is invalidated (with SW_INVALIDATE or for ScrollWindow; SW_ERASE erases
// too) and reported in prcUpdate. Returns the region kind of the update
// area (NULLREGION, SIMPLEREGION), ERROR (0) when hWnd is not a window.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);

// For scroll-bar controls: starts tracking the control's bar with the
// button pressed at a screen point (its WM_LBUTTONDOWN), as a press on a
// window bar does.
void TrackScrollBar(HWND hWnd, int nBar, POINT screen);
// Whether a bar of the window is being tracked now.
BOOL IsScrollBarTracking(HWND hWnd, int nBar);
// The part under a screen point becomes the bar's hot part (drawn
// highlighted); a point off the bar clears it.
void SetScrollBarHot(HWND hWnd, int nBar, POINT screen);

// The parts of a bar, in the order they lie along it.
enum class ScrollPart
{
    None,
    LineUp, // the arrow at the top or left
    PageUp, // the track before the thumb
    Thumb,
    PageDown, // the track after the thumb
    LineDown  // the arrow at the bottom or right
};

// Everything needed to draw a bar. Rectangles are in window coordinates for
// window bars and client coordinates for controls; empty parts are absent
// (a bar too short for a thumb has none).
struct ScrollBarLook
{
    RECT bar{};
    bool vertical = false;
    bool shown = false;
    bool enabled = false;    // it can scroll and is not disabled
    UINT disabledArrows = 0; // ESB_DISABLE_* bits
    RECT arrowUp{};
    RECT pageUp{};
    RECT thumb{};
    RECT pageDown{};
    RECT arrowDown{};
    ScrollPart hot = ScrollPart::None;
    ScrollPart pressed = ScrollPart::None; // pressed while the pointer is over it
};

// FALSE when hWnd is not a window or nBar not a bar; a window bar that is
// not shown comes back with shown false.
BOOL GetScrollBarLook(HWND hWnd, int nBar, ScrollBarLook* pLook);
