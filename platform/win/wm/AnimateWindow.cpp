// AnimateWindow without animation.
#include "platform/win/wm/AnimateWindow.h"

#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

// Reduces the flags to a single ShowWindow call: the duration is ignored, and AW_HIDE wins even
// when AW_ACTIVATE is set too.
BOOL AnimateWindow(HWND hWnd, DWORD, DWORD dwFlags)
{
    if (!IsWindow(hWnd)) return FALSE;
    if (dwFlags & AW_HIDE)
        ShowWindow(hWnd, SW_HIDE);
    else
        ShowWindow(hWnd, (dwFlags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNOACTIVATE);
    return TRUE;
}
