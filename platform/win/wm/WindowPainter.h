// The seam between the window system and the drawing layer. The window
// system decides what to paint and when; the painter makes the device
// context for it and draws what the default window procedure draws (the
// class background, borders and edges). Until a drawing layer installs its
// painter, device contexts are opaque dummies and nothing is drawn.
#pragma once

#include "platform/win/wm/Region.h"
#include "platform/win/wm/WinTypes.h"

class IWindowPainter
{
public:
    virtual ~IWindowPainter() = default;
    // A device context for the client area of hWnd, origin at the client's
    // top-left, limited to clip (client coordinates): the area to paint
    // less what overlapping children and siblings hide.
    virtual HDC CreatePaintDC(HWND hWnd, const Region& clip) = 0;
    virtual void ReleasePaintDC(HWND hWnd, HDC hdc) = 0;
    // Fills the whole clip area of hdc with brush (a brush handle or a
    // system colour index + 1). TRUE when the background was erased.
    virtual BOOL FillBackground(HWND hWnd, HDC hdc, HBRUSH brush) = 0;
    // Draws the non-client area of hWnd (borders, edges, caption, scroll
    // bars) within clip (window coordinates).
    virtual void DrawNonClient(HWND hWnd, const Region& clip) = 0;
    // The default answer to WM_CTLCOLOR* (message): sets the theme's text
    // and background colours of the control's kind into hdc and returns
    // the brush of its background.
    virtual HBRUSH ControlColors(HWND /*hWnd*/, HDC /*hdc*/, UINT /*message*/) { return nullptr; }
    // Draws the caret over the client area of hWnd (rc in client
    // coordinates), solid or grey; the window's next paint removes it.
    virtual void DrawCaret(HWND /*hWnd*/, const RECT& /*rc*/, bool /*gray*/) {}
};

// Installs the painter (the caller keeps ownership; null restores the
// dummy one) and returns the previous one.
IWindowPainter* SetWindowPainter(IWindowPainter* pPainter);
IWindowPainter* GetWindowPainter();

// Region handles belong to the drawing layer; it tells the window system
// how to reach the area behind one. Without a resolver, calls that take a
// region handle fail.
using RegionResolver = Region* (*)(HRGN);
RegionResolver SetRegionResolver(RegionResolver resolver);

enum class VisibleArea
{
    Client, // client coordinates
    Window  // window coordinates, non-client area included
};

// The part of a window that drawing may touch: its area less what its
// children hide (with WS_CLIPCHILDREN), less what siblings above it hide
// (with WS_CLIPSIBLINGS, at every level up to the top-level window), and
// within every ancestor's client area. Empty for a hidden window.
Region GetVisibleRegion(HWND hWnd, VisibleArea area);
// The window's pending update area (client coordinates).
Region GetUpdateRegion(HWND hWnd);
