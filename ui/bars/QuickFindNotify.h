// What the main window's quick-find box tells the shown list, and where a
// list finds that box. The box is the edit (control 100) of the dialog bar
// 59397, a band of the inner rebar 59396 inside the sizable rebar 59646 of
// the main window. Each change of its text, and Enter or F3 in it, reaches
// the list as WM_NOTIFY from the bar with the code and the text.
#pragma once

#include "platform/base/String.h"
#include "platform/win/framework/ChildNotify.h"
#include "ui/bars/SizableReBar.h"

// The notification codes: the text changed, and find the next match.
constexpr UINT kQuickFindChanged = 4096;
constexpr UINT kQuickFindNext = 4097;

// The dialog bar that holds the box, and the box itself.
constexpr UINT kQuickFindBarId = 59397;
constexpr UINT kQuickFindEditId = 100;

// The notification record: the standard header (the bar, its id, the
// code) followed by the edit's text.
struct QuickFindNotify
{
    NMHDR hdr;
    CString strText;
};
