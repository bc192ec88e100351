// Decoded pictures meet device contexts and bitmaps: drawing a picture with
// its alpha into a rectangle of any context (stretched, clipped, in any
// mapping mode), and moving pixels between pictures and bitmaps. Image
// lists, icons and picture objects draw through here.
#pragma once

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/image/ImageCodec.h"

// Draws the part rcSrc of the picture stretched into rcDest (logical units
// of hdc), blending by each pixel's alpha and by nAlpha (255: the picture's
// own alpha only). The picture is drawn upright whatever way the mapping
// mode turns the y axis. FALSE without a context or a picture.
BOOL DrawImagePixels(HDC hdc, const RECT& rcDest, const ImagePixels& image, const RECT& rcSrc,
                     BYTE nAlpha = 255);
// The whole picture into rcDest.
BOOL DrawImagePixels(HDC hdc, const RECT& rcDest, const ImagePixels& image, BYTE nAlpha = 255);

// A new colour bitmap holding the picture; transparent parts become black
// (bitmaps have no alpha). Null for an empty picture.
HBITMAP CreateBitmapFromPixels(const ImagePixels& image);
// The pixels of a bitmap, all opaque. FALSE for a handle that is not a
// bitmap.
BOOL ReadBitmapPixels(HBITMAP hBitmap, ImagePixels& out);

// A copy of the picture scaled to cx x cy (nearest pixel).
ImagePixels ScaleImagePixels(const ImagePixels& image, int cx, int cy);
