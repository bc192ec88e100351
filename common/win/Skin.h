// Skins: the look of the main window and of dialogs.
//
// A skin is a theme file of our own, UTF-8 INI text (extension ".esf" or
// ".smf"):
//
//     [MainFrame]
//     BtnFace=#DCE4EC
//     WindowText=#1A2633
//     [Dialog]
//     BtnFace=#D4DEE8
//
// Keys are the names of the system colours (the COLOR_ names without
// "COLOR_", in any case: BtnFace, Window, WindowText, Highlight, Menu, ...),
// values "#RRGGBB". Section "MainFrame" is required: its colours go into
// the theme (SetSysColors). Section "Dialog" may give the face (BtnFace),
// text (WindowText) and control-background (Window) colours of dialogs; a
// colour it lacks is the theme's. Keys that name no system colour are
// skipped. Lines starting with ';' or '#' are comments.
//
// The skin number chosen by the user is kept in the settings file, section
// "Options", key "Skin": 0 or less no skin; 1 the skin built into the
// program (resource "DEFAULT" of type "SKINMAGIC"); n >= 2 the (n-1)th file
// of Skins/ in the program folder and its subfolders ("*.esf|*.smf", in
// FindFilesByExt's order). A number past the list, or an empty list, gives
// the built-in skin.
#pragma once

#include "platform/base/String.h"
#include "platform/win/dlg/DialogSkin.h"
#include "platform/win/wm/WinTypes.h"

#include <optional>
#include <utility>
#include <vector>

// A skin as read from its file.
struct CSkinColors
{
    // The theme colours of the main window: colour index and value.
    std::vector<std::pair<int, COLORREF>> mainFrame;
    // The dialog colours; empty without a "Dialog" section.
    std::optional<AfxDialogSkin> dialog;
};

// Reads a skin from its text; nothing when it lacks "MainFrame" or holds a
// value that is not a "#RRGGBB" colour.
std::optional<CSkinColors> ParseSkin(const CString& strText);

// Stores the number in the settings file and applies the skin: with a
// window, the "MainFrame" colours become the theme's (skin 0: the theme's
// own colours again) and every top-level window gets WM_SYSCOLORCHANGE and
// is repainted; the "Dialog" colours become the dialog skin of dialogs
// opened from now on (skin 0: none). A skin that cannot be loaded shows
// "Can't load skin success. May be the file format is wrong." and changes
// no look; the number stays stored.
void ApplySkinSetting(HWND hWnd, int nSkin);
