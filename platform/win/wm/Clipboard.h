// The clipboard: data blocks (HGLOBAL) by format. Plain text (CF_TEXT,
// UTF-8 with its terminating zero) is shared with every program of the
// desktop through the host; formats registered by name stay among the
// programs' own processes: each process keeps them in memory and writes
// them, with a copy of the text, to a private file in the per-user folder
// ("Clipboard.dat"), where another process of ours finds them. When another
// program has put text on the desktop's clipboard since, those formats are
// gone, as they would be after EmptyClipboard. (An empty desktop clipboard
// keeps them: the process of ours that held the text may have ended.)
//
// As with the system's clipboard, a window opens it, empties it, sets data
// and closes it; what was set reaches the desktop and the file when it is
// closed. Reading opens it, gets the data and closes it. The calls run on
// the user-interface thread.
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/win/wm/WinTypes.h"

#define CF_TEXT 1

// FALSE while another window has it open (the same window may open it
// again). The contents are brought up to date with the desktop and the
// other processes.
BOOL OpenClipboard(HWND hWndNewOwner);
// Publishes what was set since EmptyClipboard; FALSE when it was not open.
BOOL CloseClipboard();
// Removes every format; FALSE when the clipboard is not open.
BOOL EmptyClipboard();
// Puts the block on the clipboard under the format (replacing that format's
// data); the clipboard owns the block from now on. Returns hMem, or null
// when the clipboard is not open, the format is 0 or the block is not one.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The format's block, owned by the clipboard (valid until it changes); null
// when the clipboard is not open or has no data in the format.
HANDLE GetClipboardData(UINT uFormat);
// Whether the clipboard holds data in the format (it need not be open).
BOOL IsClipboardFormatAvailable(UINT format);
// The format number of a name (0xC000 and above; the same number for the
// same name, compared without regard to case); 0 for a null or empty name.
UINT RegisterClipboardFormat(LPCSTR lpszFormat);
