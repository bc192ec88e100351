// Printer settings as programs pass them around: DEVMODE (paper, orientation,
// paper source, form name, resolution, each member valid when its dmFields
// bit is set) and DEVNAMES (driver, device and output names after a header
// of offsets), both usually held in HGLOBAL blocks. The standard paper codes
// and their sizes.
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/base/Types.h"

#include <string>

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

struct DEVMODE
{
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre
    short dmPaperWidth;  // tenths of a millimetre
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality; // dots per inch when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
using DEVMODEA = DEVMODE;
using LPDEVMODE = DEVMODE*;

#define DM_SPECVERSION 0x0401

// dmFields.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

// Paper codes.
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12
#define DMPAPER_B5 13
#define DMPAPER_USER 256

// Paper sources.
#define DMBIN_UPPER 1
#define DMBIN_ONLYONE 1
#define DMBIN_LOWER 2
#define DMBIN_MIDDLE 3
#define DMBIN_MANUAL 4
#define DMBIN_ENVELOPE 5
#define DMBIN_ENVMANUAL 6
#define DMBIN_AUTO 7
#define DMBIN_TRACTOR 8
#define DMBIN_SMALLFMT 9
#define DMBIN_LARGEFMT 10
#define DMBIN_LARGECAPACITY 11
#define DMBIN_CASSETTE 14
#define DMBIN_FORMSOURCE 15
#define DMBIN_USER 256

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

struct DEVNAMES
{
    WORD wDriverOffset; // characters from the start of the record
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
using LPDEVNAMES = DEVNAMES*;

#define DN_DEFAULTPRN 0x0001

namespace print
{

// A standard paper: its code, form name, portrait size in tenths of a
// millimetre, and its media name at the print queues.
struct Paper
{
    short code;
    const char* formName;
    int width;
    int length;
    const char* media;
};

// The paper of a code, by form name, or whose portrait size matches within
// a millimetre; null when none does.
const Paper* PaperByCode(short code);
const Paper* PaperByForm(const char* formName);
const Paper* PaperBySize(int width, int length);

// New blocks (GMEM_MOVEABLE | GMEM_ZEROINIT) the caller owns; null when the
// memory cannot be had.
HGLOBAL NewDevModeBlock(const DEVMODE& dm);
HGLOBAL NewDevNamesBlock(const std::string& driver, const std::string& device,
                         const std::string& output, bool isDefault);
// The names a DEVNAMES block holds; false for a bad block.
bool ReadDevNames(HGLOBAL hDevNames, std::string& driver, std::string& device, std::string& output);

} // namespace print
