// CDataClear: the two commands that empty parts of the open account. Data
// Clear asks what to clear (CDataClearDlg) and runs the clear with those
// options; UnInitial clears the general pages and journals and sets every
// remaining page unchecked. Both ask first, since nothing can be undone,
// and report success. The commands build it on the stack; it keeps no
// state.
#pragma once

#include "platform/base/Types.h"

// The main window's commands: File > Data Clear and the period command
// UnInitial.
constexpr UINT kDataClearCommand = 41925;
constexpr UINT kUnInitialCommand = 41924;

class CDataClear
{
public:
    virtual ~CDataClear() = default;

    // The dialog, the question, the clear. TRUE when the clear ran to the
    // end ("DataClear Success!" shown); FALSE on Cancel, on No, or when the
    // clear stopped early (its error shown, no success message).
    BOOL RunDataClear();
    // The question and the clear of general pages and all accounts with
    // the unchecking. TRUE when it ran to the end ("UnInit Success!").
    BOOL UnInitial();
};

// Lends both commands to the main window (CNamedActions), under their ids.
void RegisterDataClearActions();
