// Files dropped on a window from the desktop. A window that accepts them
// (DragAcceptFiles, the WS_EX_ACCEPTFILES style) gets WM_DROPFILES with an
// HDROP when files are dropped on it or on a child of it that does not
// accept them itself; the drop names the files and the point. The
// receiver reads it with DragQueryFile and DragQueryPoint and frees it
// with DragFinish. A drop no window accepts is discarded.
#pragma once

#include "platform/win/wm/WinTypes.h"

#include <string>
#include <vector>

DECLARE_FAB_HANDLE(HDROP);

void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// iFile 0xFFFFFFFF: the number of files. Otherwise copies file iFile
// (UTF-8, cut to cch - 1 bytes and ended with 0) and returns its length;
// a null buffer returns the length it needs without the ending 0.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
// The drop point in the receiver's client coordinates; TRUE when it lies
// in the client area.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT ppt);
// Frees the drop; an unknown or finished drop is ignored.
void DragFinish(HDROP hDrop);

// The host's drop: files (UTF-8 paths) let go at a screen point. Queued as
// input; when taken it becomes WM_DROPFILES for the accepting window under
// the point.
void InjectDropFiles(POINT screen, const std::vector<std::string>& files);
