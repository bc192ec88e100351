// Bitmaps: pixel buffers that memory device contexts draw into. Colour
// bitmaps hold 32-bit pixels; monochrome bitmaps (1 bit per pixel) hold only
// black and white. Device-independent bitmaps move pixels in and out at 1,
// 4, 8, 24 and 32 bits per pixel (bottom-up rows, or top-down with a
// negative height, rows padded to 4 bytes).
#pragma once

#include "platform/win/gdi/GdiObjects.h"

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

struct tagBITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
using RGBQUAD = tagRGBQUAD;

struct tagBITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1]; // the colour table of 1, 4 and 8-bit pixels follows the header
};
using BITMAPINFO = tagBITMAPINFO;
using LPBITMAPINFO = BITMAPINFO*;

// Bits per pixel 1 gives a monochrome bitmap; anything else a colour one.
// lpBits, when given, holds rows padded to 2 bytes as the classic call
// takes them (1 bit: a set bit is white).
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBITMAP CreateBitmapIndirect(const BITMAP* pbm);
// A bitmap like the one selected into hdc: monochrome for a fresh memory
// context, colour for window and screen contexts. New pixels are black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// A bitmap whose pixels the caller reads and writes through *ppvBits (24 or
// 32 bits per pixel, or 1 for masks); drawing and the caller's writes meet
// at every drawing call, as after GdiFlush.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         void* hSection, DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage);
// Copies scan lines from the bitmap into lpvBits in the format the header
// asks for (1, 4, 8, 16, 24 or 32 bits per pixel; 4 and 8 bits take the
// nearest colour of a fixed 16- or 256-colour table, which is copied after
// the header; 16 bits are 5-5-5). With null lpvBits only the header is
// filled in (size of the image). Returns the number of lines copied.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
              UINT usage);
// Sets scan lines of the bitmap from pixels in the header's format. Returns
// the number of lines set, 0 on failure.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
              const BITMAPINFO* lpbmi, UINT ColorUse);
// Draws pixels in the header's format stretched into a rectangle of hdc.
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop);
LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
BOOL GdiFlush();

// The Cairo surface behind a bitmap (ARGB32, alpha always opaque), for the
// image writer and the text layer; null for a handle that is not a bitmap.
struct _cairo_surface;
_cairo_surface* GetBitmapSurface(HBITMAP hbm);
// Writes a bitmap, or the bitmap selected into a memory context, to a PNG
// file. FALSE when the handle is not one or the file cannot be written.
BOOL WriteBitmapImage(HBITMAP hbm, const char* pszPath);
BOOL WriteDCImage(HDC hdc, const char* pszPath);
