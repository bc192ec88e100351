// The drawing layer's side of painting windows: every top-level window has
// an image surface as large as the window, into which it and its children
// paint through device contexts clipped to what is visible of them. The
// painter draws class backgrounds and non-client areas (frames, edges,
// captions, scroll bars) in the theme's colours, and a window can be
// written to a PNG file as it currently looks.
//
// Linking any drawing call installs the painter and the region handles
// (see InstallWindowDrawing); the headless host learns of the image writer
// through SetWindowImageWriter(WriteWindowImage).
#pragma once

#include "platform/win/wm/WinTypes.h"

struct _cairo_surface;

// Installs the painter and the region resolver into the window system;
// doing it again does nothing.
void InstallWindowDrawing();
// The surface a top-level window paints into (made or resized to the
// window's size on demand); null for a window that is not top-level.
_cairo_surface* GetWindowSurface(HWND hTopLevel);
// Paints what is pending in hWnd's top-level window, then writes hWnd's
// area (non-client part included) as it appears to a PNG file. FALSE when
// hWnd is not a window or the file cannot be written.
BOOL WriteWindowImage(HWND hWnd, const char* pszPath);
