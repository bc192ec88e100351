// The window procedures of the standard controls, for their registration.
// Not for use outside platform/win/ctrl.
#pragma once

#include "platform/win/wm/WinTypes.h"

namespace ctrl
{

LRESULT EditWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ButtonWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace ctrl
