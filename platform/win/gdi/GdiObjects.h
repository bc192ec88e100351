// GDI objects: pens, brushes, bitmaps, fonts and regions behind handles.
// A handle is an opaque value that is never reused, so a handle kept after
// DeleteObject is simply no longer an object. Stock objects and the system
// colour brushes belong to the system: deleting them does nothing.
//
// An object selected into a device context stays usable there after it was
// deleted (the context keeps it alive until it is selected out), so a
// caller's slip cannot make drawing touch freed memory.
#pragma once

#include "platform/win/wm/Color.h"
#include "platform/win/wm/WinTypes.h"

DECLARE_FAB_HANDLE(HPEN);
DECLARE_FAB_HANDLE(HBITMAP);
DECLARE_FAB_HANDLE(HFONT);
DECLARE_FAB_HANDLE(HPALETTE);
using HGDIOBJ = void*;

#define CLR_INVALID 0xFFFFFFFF
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000

// Brush styles and hatches.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

struct tagLOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth; // only x counts
    COLORREF lopnColor;
};
using LOGPEN = tagLOGPEN;

struct tagEXTLOGPEN
{
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    DWORD elpStyleEntry[1];
};
using EXTLOGPEN = tagEXTLOGPEN;

struct tagLOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch; // hatch style, or the pattern bitmap's handle
};
using LOGBRUSH = tagLOGBRUSH;

struct tagBITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits; // the pixels of a DIB section, null for other bitmaps
};
using BITMAP = tagBITMAP;
using LPBITMAP = BITMAP*;

// A*B/C rounded to the nearest integer (halves away from zero); -1 when C
// is 0 or the result does not fit.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* plpen);
// Geometric pens keep their width in any mapping; styled user patterns are
// not supported (solid instead).
HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                  const DWORD* pstyle);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
// The brush keeps its own copy of the bitmap's pixels (the bitmap may be
// deleted afterwards). A monochrome pattern paints its black pixels in the
// text colour and its white ones in the background colour.
HBRUSH CreatePatternBrush(HBITMAP hbm);
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);

HGDIOBJ GetStockObject(int i);
// The screen has no palette (no RC_PALETTE): selecting a palette only
// records it in the context and answers the one selected before (the
// default palette at first); realizing maps no entries and answers 0
// (GDI_ERROR for a handle that is not a context).
#define GDI_ERROR 0xFFFFFFFFL
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
UINT RealizePalette(HDC hdc);
// FALSE for a handle that is not an object (stock objects answer TRUE and
// stay).
BOOL DeleteObject(HGDIOBJ ho);
// Copies the object's description: LOGPEN, LOGBRUSH, BITMAP, LOGFONT. With a
// null buffer the size needed; 0 for a handle that is not an object.
int GetObject(HGDIOBJ h, int c, LPVOID pv);
DWORD GetObjectType(HGDIOBJ h);
