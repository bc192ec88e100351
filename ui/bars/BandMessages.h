// What a sizable rebar tells the child window of a band.
#pragma once

#include "platform/win/wm/WinMessages.h"

// The band was sized: wParam the band rectangle, lParam the child rectangle
// (RECT*, the rebar's client coordinates).
#define WM_REBAR_CHILDSIZE (WM_USER + 102)
// The band's chevron was pressed: wParam the chevron rectangle (RECT*,
// screen coordinates), lParam the value given with the push.
#define WM_REBAR_CHEVRONPUSHED (WM_USER + 103)
// The rebar's context menu opens over the band: wParam the popup (CMenu*),
// to which the child may append its own items.
#define WM_REBAR_CONTEXTMENU (WM_USER + 104)
