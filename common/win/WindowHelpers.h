// Small window conveniences the common services share: putting a text on
// the clipboard, moving a window by an offset, and notifying a control's
// owner.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

class CWnd;

// Places the text on the clipboard as plain text (CF_TEXT). FALSE when the
// program has no main window or the clipboard cannot be opened.
BOOL CopyTextToClipboard(const CString& strText);

// Moves the window by dx, dy: its rectangle in its parent's client
// coordinates (screen coordinates for a window without parent), keeping its
// size and Z order. The result of the move.
BOOL OffsetWindow(CWnd* pWnd, int dx, int dy);

// Sends WM_NOTIFY (a header with the control's window, its id and the code)
// to the control's owner window, or to its parent when it has no owner.
// The answer; 0 when there is no such window.
LRESULT CNotifyOwner(CWnd* pCtrl, UINT nCode);
