// The theme: system colours (GetSysColor, GetSysColorBrush) and the
// system parameters that callers read (SystemParametersInfo), the menu and
// user-interface fonts among them. The look is flat: light faces, one
// accent colour for selection and focus, 1-pixel borders; the user-
// interface font is a sans face that covers Chinese. The sizes of borders,
// captions, menus and scroll bars are in SystemMetrics.h.
#pragma once

#include "platform/win/wm/Color.h"
#include "platform/win/wm/WinTypes.h"

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
// The highest colour index.
#define FAB_COLOR_MAX COLOR_MENUBAR

// The colour of a display element; black for an index outside the table.
DWORD GetSysColor(int nIndex);
// A brush of that colour owned by the system (deleting it does nothing);
// null for an index outside the table.
HBRUSH GetSysColorBrush(int nIndex);
// Changes colours of the theme (the brushes follow). Tests and the settings
// dialog use it; windows learn of it through WM_SYSCOLORCHANGE sent by the
// caller.
BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues);
// Restores the theme's colours.
void ResetSysColors();

#define SPI_GETWORKAREA 0x0030
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETKEYBOARDCUES 0x100A
#define SPI_GETMENUANIMATION 0x1002
#define SPI_GETMENUFADE 0x1012
#define SPI_GETUIEFFECTS 0x103E
#define SPI_GETDRAGFULLWINDOWS 0x0026
#define SPI_GETFLATMENU 0x1022
#define SPI_GETWHEELSCROLLLINES 0x0068

// Reads a system parameter into pvParam. SPI_GETNONCLIENTMETRICS fills a
// NONCLIENTMETRICS (Font.h); SPI_GETWORKAREA a RECT (the whole screen);
// SPI_GETWHEELSCROLLLINES a UINT (3); the BOOL switches of menu animation,
// fading, keyboard cues, interface effects and flat menus answer FALSE and
// full-window dragging TRUE. FALSE for a parameter nobody reads.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// Control metrics of the theme, in pixels; controls read them when they
// paint, like the colours.
#define FAB_METRIC_PADDING 0     // between a control's frame and its text
#define FAB_METRIC_CHECKSIZE 1   // side of a check box or radio button
#define FAB_METRIC_CHECKGAP 2    // between a check box and its text
#define FAB_METRIC_FOCUSWIDTH 3  // thickness of the focus ring
#define FAB_METRIC_BORDERWIDTH 4 // thickness of control frames
#define FAB_METRIC_SCROLLWIDTH 5 // thickness of scroll bars (SM_CXVSCROLL; read only)
#define FAB_METRIC_SCROLLINSET 6 // space between a scroll bar's side and its thumb
#define FAB_METRIC_MAX FAB_METRIC_SCROLLINSET

// 0 for an index outside the table.
int GetThemeMetric(int nIndex);
// Changes metrics (the read-only ones and unknown indexes are skipped);
// windows learn of it through WM_SYSCOLORCHANGE sent by the caller.
BOOL SetThemeMetrics(int cElements, const int* lpaElements, const int* lpaValues);
// Restores the metrics of the standard look.
void ResetThemeMetrics();
