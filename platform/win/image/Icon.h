// Icons and cursor images behind HICON and HCURSOR handles: a picture with
// alpha (an icon file's mask becomes transparency when it is decoded), drawn
// with DrawIconEx. A handle is never reused; a destroyed handle is simply no
// longer an icon.
#pragma once

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/image/ImageCodec.h"

// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// A new icon (or cursor) showing the picture. Null for an empty picture.
HICON CreateIconFromPixels(const ImagePixels& image);
// A new cursor showing the picture, pointing with the pixel at hotSpot.
// Null for an empty picture.
HCURSOR CreateCursorFromPixels(const ImagePixels& image, POINT hotSpot);
// A new cursor from monochrome planes, one bit per pixel, the top row
// first, each row padded to a whole number of 16-bit words, the leftmost
// pixel in the highest bit: AND 1 and XOR 0 is transparent, AND 0 shows
// the XOR bit as white (1) or black (0); AND 1 with XOR 1 (inverting the
// screen) is shown black, as the desktop cannot invert. Null for a bad
// size or missing planes.
HCURSOR CreateCursor(HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight,
                     const void* pvANDPlane, const void* pvXORPlane);
// The pixel a cursor points with (0, 0 for a cursor made from an icon).
// FALSE for a handle that is not an icon or cursor.
BOOL GetCursorHotSpot(HCURSOR hCursor, POINT& hotSpot);
// The picture of an icon or cursor. FALSE for a handle that is not one.
BOOL GetIconPixels(HICON hIcon, ImagePixels& out);
// Whether the handle is a live icon or cursor.
BOOL IsIconHandle(HICON hIcon);

// A new icon with the same picture.
HICON CopyIcon(HICON hIcon);
// Frees the icon. Icons loaded as shared (LoadIcon, LR_SHARED) belong to the
// system and stay; the call still succeeds. FALSE for a handle that is not
// an icon.
BOOL DestroyIcon(HICON hIcon);
BOOL DestroyCursor(HCURSOR hCursor);

// Draws the icon into (x, y, x + cx, y + cy), logical units. cx or cy 0
// takes the icon's own size, or the system icon size with DI_DEFAULTSIZE.
// DI_NORMAL blends by the icon's transparency; DI_IMAGE alone draws the
// colours opaque (transparent parts black); DI_MASK alone draws the mask
// (black where the icon shows, white where it is transparent). With
// hbrFlickerFreeDraw the rectangle is first filled with that brush. FALSE
// without a context or for a handle that is not an icon.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
// Draws the icon at the system icon size.
BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon);

// Marks an icon as shared (used by the loaders).
void MarkIconShared(HICON hIcon);
