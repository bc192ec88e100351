// What the status bar, tool bar and rebar share: WM_NOTIFY to the parent,
// the flat look's pieces (thin separators, dotted grips, the faces of tool
// buttons from the theme table) and the window procedures for registering
// the classes. Not for use outside platform/win/ctrl.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/gdi/DCApi.h"

namespace ctrl
{

LRESULT StatusBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ToolBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ReBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Fills the header of a control's record (its window, id and the code) and
// sends it as WM_NOTIFY to hTo (the control's parent when null); the
// answer, or 0 without a receiver.
LRESULT SendNotify(HWND hFrom, UINT code, NMHDR* pHeader, HWND hTo = nullptr);

// A thin line across the middle of rc: vertical when rc is taller than
// wide, else horizontal.
void DrawThinSeparator(HDC hdc, const RECT& rc);
// A column (or, with horizontal, a row) of 2x2 dots centred in rc.
void DrawDottedGrip(HDC hdc, const RECT& rc, bool horizontal = false);

// The face of a flat tool button: nothing when it is plain; a tint and a
// frame in the accent colour when hot, pressed or checked. A checked button
// that is not hot takes checkedBrush when given (the tool bar's dither
// brush), else the solid checked tint.
struct ToolFace
{
    bool hot = false;
    bool pressed = false;
    bool checked = false;
    bool disabled = false;
    bool noEdges = false;      // no frame
    bool noBackground = false; // no fill
    HBRUSH checkedBrush = nullptr;
    COLORREF hotColor = CLR_DEFAULT; // fill of a hot button; CLR_DEFAULT: the theme's
};
void DrawToolFace(HDC hdc, const RECT& rc, const ToolFace& face);
// The theme's tint of hot, checked and pressed tool buttons.
COLORREF ToolHotColor();
COLORREF ToolCheckedColor();
COLORREF ToolPressedColor();
// The brush a tool bar offers as NMTBCUSTOMDRAW::hbrMonoDither: the light
// checked tint the theme gives checked buttons that are not hot.
HBRUSH ToolDitherBrush();

} // namespace ctrl
