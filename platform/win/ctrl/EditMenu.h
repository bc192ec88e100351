// The edit control's context menu: Undo, Cut, Copy, Paste, Delete and
// Select All, which of them can run now, and running the chosen one. Each
// item's id is the message that does it (WM_UNDO, WM_CUT, WM_COPY,
// WM_PASTE, WM_CLEAR; EM_SETSEL for Select All).
#pragma once

#include "platform/win/wm/WinTypes.h"

#include <vector>

struct EditMenuItem
{
    UINT id; // 0 for a separator
    const char* text;
    bool enabled;
};

// The items for the edit as it is now.
std::vector<EditMenuItem> EditMenuItems(HWND hEdit);
// Runs a chosen item; 0 (nothing chosen) does nothing.
void RunEditMenuCommand(HWND hEdit, UINT id);
// Shows the menu at a screen point and returns the chosen item's id, 0 when
// none was chosen.
UINT TrackEditContextMenu(HWND hEdit, POINT screen);
