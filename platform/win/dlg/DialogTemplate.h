// Dialog templates: the binary DLGTEMPLATE and DLGTEMPLATEEX layouts the
// resource compiler writes and callers build in memory, read into one
// description; the font a dialog gets and the dialog units it measures in.
//
// A template is a header (style, extended style, item count, position and
// size in dialog units), then the menu, the window class and the caption
// (each a 0xFFFF ordinal or a 0-ended UTF-16 string), with DS_SETFONT the
// point size (the extended form adds weight, italic and character set) and
// the face, then the items on 4-byte boundaries: style, extended style,
// rectangle, id, class, text and the size of the creation data that follows.
//
// Dialog units: a horizontal unit is a quarter of the font's average
// character width (the width of the 52 letters / 26, rounded half up, / 2),
// a vertical unit an eighth of its height.
#pragma once

#include "platform/base/String.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/wm/WinTypes.h"

#include <string>
#include <vector>

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#pragma pack(push, 2)
struct DLGTEMPLATE
{
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE
{
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPDLGTEMPLATE = DLGTEMPLATE*;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// The class name of the dialog windows.
#define WC_DIALOG "#32770"

// One control of a template.
struct AfxDialogItem
{
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    RECT rc{}; // dialog units
    int id = 0;
    std::string cls;  // the class name; ordinals 0x80..0x85 become their names
    std::string text; // UTF-8; empty for an ordinal (a picture id)
    WORD textOrdinal = 0;
    std::vector<BYTE> data; // creation data
};

// A whole template.
struct AfxDialogTemplate
{
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string menu; // a name, or "#n" for an ordinal; empty: none
    std::string cls;  // empty: the dialog class
    std::string caption;
    WORD points = 0; // with DS_SETFONT
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<AfxDialogItem> items;
};

// Reads a template; FALSE for a null pointer. nSize, when not 0, bounds the
// reading and a template that runs past it is refused.
BOOL AfxReadDialogTemplate(const void* pTemplate, AfxDialogTemplate& out, size_t nSize = 0);

// The template in the binary (non-extended) form dialogs are made from,
// for dialogs that build their template in code.
std::vector<BYTE> AfxWriteDialogTemplate(const AfxDialogTemplate& tmpl);

// A visible child item whose text (none when null) is the framework's own,
// shown through the framework translator.
AfxDialogItem AfxFrameworkDialogItem(const char* cls, const char* text, DWORD style, int id,
                                     RECT rc);

// The font a dialog of this template gets: with DS_SETFONT the face and
// size it names, except that a face of 9 points or less becomes the theme's
// user-interface face (which covers Chinese) at no less than its size;
// without DS_SETFONT the user-interface font. The caller deletes it.
HFONT AfxCreateDialogFont(const AfxDialogTemplate& tmpl);

// The average character width and the height of a font, which dialog
// units are measured in.
SIZE AfxGetFontBaseUnits(HFONT hFont);
