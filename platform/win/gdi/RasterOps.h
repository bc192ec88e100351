// Raster operations: copying pixels between device contexts and combining
// them with the destination and the selected brush (the pattern).
//
// A raster operation code names, in its third byte, the result for each of
// the eight combinations of pattern, source and destination bits, so every
// code works; the named ones are those callers use. Between a monochrome
// and a colour context the classic conversions apply: a monochrome source
// paints its black pixels in the destination's text colour and its white
// pixels in the destination's background colour; a colour source becomes
// white where it has the source's background colour and black elsewhere.
#pragma once

#include "platform/win/gdi/GdiObjects.h"

#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Negative widths or heights mirror the picture. Pixels are picked, not
// blended.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// Copies (stretching) every source pixel except those of the key colour.
BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                    int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent);
// Where the monochrome mask is white the foreground operation (low byte of
// the third byte of rop) applies, where it is black the background one.
BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc,
             int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop);

// DrawState.
#define DST_COMPLEX 0x0000
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000

using DRAWSTATEPROC = BOOL (*)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);
// Draws a bitmap, a text or what a callback draws, plain, as a silhouette in
// the brush's colour (DSS_MONO), or disabled (DSS_DISABLED): the picture's
// dark pixels (those that are neither white, button face nor button
// highlight) are drawn in the highlight colour one pixel down and right,
// then in the shadow colour in place. cx and cy 0 take the picture's size.
BOOL DrawState(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData,
               int x, int y, int cx, int cy, UINT uFlags);
