// Writing a screen bitmap to a picture file: a Windows bitmap file directly,
// or a JPEG file after turning the bitmap into a device-independent bitmap
// (one block: header, colour table, rows bottom-up padded to 4 bytes).
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/base/String.h"
#include "platform/win/gdi/Bitmap.h"

// Writes the bitmap as a ".bmp" file at the depth of the display. FALSE
// without a bitmap or when the file cannot be written completely (a partly
// written file is removed).
BOOL SaveBitmapFile(HBITMAP hBitmap, LPCTSTR pszPath);
// The same at the depth a display of nDisplayBits (bits per pixel x planes)
// gives: up to 1, 4 and 8 bits with a colour table, else 24 or 32 bits.
BOOL SaveBitmapFileAtDepth(HBITMAP hBitmap, LPCTSTR pszPath, int nDisplayBits);

namespace JpegFileWriter
{

// The bitmap as a device-independent bitmap at its own depth, in a block
// the caller frees with GlobalFree; null on failure.
HGLOBAL BitmapToDib(HBITMAP hBitmap);
// Writes a JPEG file of the given quality (0 to 100). TRUE when the file
// was written and *pError is empty; otherwise *pError says why ("Invalid
// input data", "Invalid bitmap bit count", "Cannot open " + path, ...).
BOOL WriteJpegFile(const BITMAPINFOHEADER* pDib, int nQuality, LPCTSTR pszPath, CString* pError);
// Converts the bitmap's pixels into rows of red, green and blue bytes, top
// row first; each row holds nRowBytes bytes.
BOOL DibToRgbRows(const BITMAPINFOHEADER* pDib, int nRowBytes, BYTE** ppRows, CString* pError);

} // namespace JpegFileWriter
