// The caret: one per program, owned by one window, a solid (or grey) bar
// at a place of the owner's client area that blinks on the clock. It starts
// hidden; each HideCaret needs a ShowCaret to undo it. While it is shown it
// is drawn after every paint of its window, and blinking off repaints what
// lies under it. The host learns of its rectangle (screen coordinates) so
// that an input method's candidate window can follow it.
#pragma once

#include "platform/win/wm/WinTypes.h"

DECLARE_FAB_HANDLE(HBITMAP);

// hBitmap null gives a solid caret, (HBITMAP)1 a grey one; a width or
// height of 0 takes the border size. Destroys the previous caret. FALSE
// when hWnd is not a window.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
// hWnd: the owner or null. FALSE when there is no caret of that window.
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
// Client coordinates of the owner.
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);
