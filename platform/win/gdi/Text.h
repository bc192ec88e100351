// Text output and measuring: TextOut, ExtTextOut and DrawText, laid out
// and drawn with Pango. Texts are UTF-8; lengths are byte counts (-1: up
// to the terminating zero), and a character is never cut. Measurements are
// in logical units and equal what drawing the same text produces.
#pragma once

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"

// Text alignment (SetTextAlign).
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// Extra space after every character, logical units.
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c);
// lpDx, when given, holds the advance of every character (one entry per
// character, not per byte).
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                const int* lpDx);
// Draws (or with DT_CALCRECT measures, setting the rectangle's right and
// bottom edges) formatted text; returns the text's height in logical units,
// 0 on failure.
int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
// Widths of the characters (Unicode code points) iFirst to iLast.
BOOL GetCharWidth32(HDC hdc, UINT iFirst, UINT iLast, int* lpBuffer);
BOOL GetCharWidth(HDC hdc, UINT iFirst, UINT iLast, int* lpBuffer);
