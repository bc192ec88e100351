// AnimateWindow: shows a window, or hides it with AW_HIDE, at once. The
// look has no window animations (the theme reports menu animation off), so
// every caller gets the same behaviour whatever flags it passes: no frames
// in between, and TRUE for a window that exists.
#pragma once

#include "platform/win/wm/WinTypes.h"

#define AW_HOR_POSITIVE 0x00000001
#define AW_HOR_NEGATIVE 0x00000002
#define AW_VER_POSITIVE 0x00000004
#define AW_VER_NEGATIVE 0x00000008
#define AW_CENTER 0x00000010
#define AW_HIDE 0x00010000
#define AW_ACTIVATE 0x00020000
#define AW_SLIDE 0x00040000
#define AW_BLEND 0x00080000

// Shows (activating it only with AW_ACTIVATE) or hides hWnd. FALSE only for
// a handle that is not a window.
BOOL AnimateWindow(HWND hWnd, DWORD dwTime, DWORD dwFlags);
