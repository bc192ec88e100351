// Fonts: LOGFONT descriptions behind HFONT handles, the stock fonts, the
// theme's fonts, font enumeration, and the class library's CFont.
//
// A face name is mapped to an installed family: the interface's own names
// ("SystemFont", "System", "MS Sans Serif", "Tahoma", ...) to one sans that
// covers Chinese and draws Latin, digits and punctuation to its metrics; a
// face asked for by name ("宋体", "新細明體", "黑体", "Arial", "Times New
// Roman", ...) to the family of its style, a serif only for a serif. Other
// names go to fontconfig as they are, the interface family behind them.
//
// Heights are logical units of the context the font is used in: negative
// for the character height (the em), positive for the cell height (ascent
// plus descent), 0 for the default size. Escapement turns the text by
// tenths of a degree counter-clockwise.
#pragma once

#include "platform/win/gdi/GdiObject.h"

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define MAC_CHARSET 77

#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

struct tagLOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE]; // UTF-8
};
using LOGFONT = tagLOGFONTA;
using LPLOGFONT = LOGFONT*;

struct tagTEXTMETRICA
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = tagTEXTMETRICA;
using LPTEXTMETRIC = TEXTMETRIC*;

struct tagNEWTEXTMETRICA : TEXTMETRIC
{
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
using NEWTEXTMETRIC = tagNEWTEXTMETRICA;

struct tagFONTSIGNATURE
{
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
using FONTSIGNATURE = tagFONTSIGNATURE;

struct tagNEWTEXTMETRICEXA
{
    NEWTEXTMETRIC ntmTm;
    FONTSIGNATURE ntmFontSig;
};
using NEWTEXTMETRICEX = tagNEWTEXTMETRICEXA;

struct tagENUMLOGFONTEXA
{
    LOGFONT elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
using ENUMLOGFONTEX = tagENUMLOGFONTEXA;

struct tagNONCLIENTMETRICSA
{
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
using NONCLIENTMETRICS = tagNONCLIENTMETRICSA;

HFONT CreateFontIndirect(const LOGFONT* lplf);
HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                 LPCSTR pszFaceName);

// Metrics of the selected font in the context's logical units.
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
// The selected font's face name as the program named it.
int GetTextFace(HDC hdc, int c, LPSTR lpName);
// The character set of the selected font (GB2312_CHARSET for the default).
int GetTextCharset(HDC hdc);
int GetTextCharsetInfo(HDC hdc, FONTSIGNATURE* lpSig, DWORD dwFlags);

// Calls the procedure (with an ENUMLOGFONTEX and a NEWTEXTMETRICEX) once for
// every family, or for the family named in lpLogfont, until it returns 0.
// The classic names come first, then the installed families. Returns the
// last value the procedure returned.
using FONTENUMPROC = int (*)(const LOGFONT* lpelfe, const TEXTMETRIC* lpntme, DWORD FontType,
                             LPARAM lParam);
int EnumFontFamiliesEx(HDC hdc, LOGFONT* lpLogfont, FONTENUMPROC lpProc, LPARAM lParam,
                       DWORD dwFlags);
int EnumFontFamilies(HDC hdc, LPCSTR lpLogfont, FONTENUMPROC lpProc, LPARAM lParam);
// The same families with the same LOGFONT (an ENUMLOGFONTEX) and font type,
// but unmeasured: the procedure gets a null TEXTMETRIC and no font is loaded.
// For lists of face names, where loading every installed font to measure it
// would cost far more than the list itself.
int EnumFontFamiliesExUnmeasured(const LOGFONT* lpLogfont, FONTENUMPROC lpProc, LPARAM lParam);

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT hFont);
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    LPCSTR lpszFacename);
    // nPointSize in tenths of a point, converted to the logical units of
    // pDC (the screen when null).
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
