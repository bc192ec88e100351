// The rich-edit character and paragraph format records that carry text
// style between text editors, the format bar and the report's text objects:
// CHARFORMAT (60 bytes) and PARAFORMAT (156 bytes), with the mask and
// effect bits their callers set and test.
#pragma once

#include "platform/base/Types.h"

// The longest face name a CHARFORMAT holds, with its terminator.
constexpr int kCharFormatFaceSize = 32;
#define MAX_TAB_STOPS 32

struct CHARFORMAT
{
    UINT cbSize;
    DWORD dwMask;    // CFM_*: which of the fields below are valid
    DWORD dwEffects; // CFE_*
    LONG yHeight;    // character height in twips
    LONG yOffset;    // baseline offset in twips
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[kCharFormatFaceSize]; // UTF-8
};
static_assert(sizeof(CHARFORMAT) == 60, "CHARFORMAT is a 60-byte record");

struct PARAFORMAT
{
    UINT cbSize;
    DWORD dwMask; // PFM_*: which of the fields below are valid
    WORD wNumbering;
    WORD wReserved;
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment; // PFA_*
    SHORT cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS];
};
static_assert(sizeof(PARAFORMAT) == 156, "PARAFORMAT is a 156-byte record");

// CHARFORMAT mask bits.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000

// CHARFORMAT effect bits.
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_PROTECTED 0x0010
#define CFE_AUTOCOLOR 0x40000000

// PARAFORMAT mask bits.
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020

// PARAFORMAT alignments.
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
