// What the combo box and its list tell each other. Not for use outside
// platform/win/ctrl.
#pragma once

#include "platform/win/wm/WinTypes.h"

namespace ctrl
{

// The procedure of "ComboLBox": the list box's, for a list made with its
// combo box as the creation parameter. Such a list sends its notifications
// (LBN_SELCHANGE, LBN_DBLCLK) to the combo box whatever its style, and the
// owner-draw messages to the combo box's parent in the combo box's name.
LRESULT ComboListWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The dropped list to its combo box: close, accepting the highlighted item
// (wParam TRUE) or cancelling (FALSE).
constexpr UINT kComboCloseList = 0x016E;

} // namespace ctrl
