// Font handles, the face-name table, the stock and theme fonts, CFont, and
// the metrics of the selected font.
#include "platform/win/gdi/FontInternal.h"

#include "platform/base/CodePage.h"

#include "platform/win/gdi/DC.h"
#include "platform/win/wm/SystemMetrics.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace gdi
{

namespace
{

// Folds a face name for the table lookup; a null name becomes an empty string.
std::string Lower(const char* s)
{
    std::string out = s ? s : "";
    // The cast matters because bytes of a UTF-8 Chinese name are negative where char is signed,
    // and tolower is undefined for negative values other than EOF.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The interface's one sans family. Its Latin letters, digits and
// punctuation are its own (drawn to the same metrics as its Chinese), so a
// text run never mixes faces of different heights and baselines.
constexpr const char* kSansSC = "Noto Sans CJK SC";
constexpr const char* kSansTC = "Noto Sans CJK TC";
constexpr const char* kSerifSC = "Noto Serif CJK SC";
constexpr const char* kSerifTC = "Noto Serif CJK TC";

// Decides in MapFaceName whether an entry's own family counts. An Interface entry gives way to the
// sans chosen by character set, while a Named one keeps its family whatever the character set.
enum class FaceKind
{
    Interface, // a name the system uses for its dialogs, forms, grids, menus
    Named,     // a face a template or a user asks for by name
};

// One row of the face table. FindFace compares the folded request with name, so a row whose name
// holds a capital Latin letter would not be found.
struct FaceEntry
{
    const char* name; // lower case
    const char* family;
    // Answers FaceCharset, and through it GetTextCharset when a font was created with
    // DEFAULT_CHARSET. MapFaceName does not read it.
    BYTE charset;
    FaceKind kind;
    bool narrow;
};

// The faces the system's code and templates name, and the installed
// families that stand in for them. A Latin family is followed by the CJK
// family of its style, so Chinese in it falls back to a chosen face rather
// than to whatever fontconfig's language order puts first.
constexpr FaceEntry kFaces[] = {
    {"宋体", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"新宋体", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"simsun", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"nsimsun", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"仿宋_gb2312", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"仿宋", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"楷体_gb2312", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"楷体", kSerifSC, GB2312_CHARSET, FaceKind::Named, false},
    {"黑体", kSansSC, GB2312_CHARSET, FaceKind::Named, false},
    {"simhei", kSansSC, GB2312_CHARSET, FaceKind::Named, false},
    {"新細明體", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"細明體", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"新细明体", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"细明体", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"pmingliu", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"mingliu", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"標楷體", kSerifTC, CHINESEBIG5_CHARSET, FaceKind::Named, false},
    {"arial", "Liberation Sans, Noto Sans CJK SC", ANSI_CHARSET, FaceKind::Named, false},
    {"arial narrow", "Liberation Sans Narrow, Noto Sans CJK SC", ANSI_CHARSET, FaceKind::Named,
     true},
    {"times new roman", "Liberation Serif, Noto Serif CJK SC", ANSI_CHARSET, FaceKind::Named,
     false},
    {"times", "Liberation Serif, Noto Serif CJK SC", ANSI_CHARSET, FaceKind::Named, false},
    {"courier new", "Liberation Mono, Noto Sans Mono CJK SC", ANSI_CHARSET, FaceKind::Named,
     false},
    {"courier", "Liberation Mono, Noto Sans Mono CJK SC", ANSI_CHARSET, FaceKind::Named, false},
    {"fixedsys", "Noto Sans Mono CJK SC", ANSI_CHARSET, FaceKind::Named, false},
    {"terminal", "Noto Sans Mono CJK SC", OEM_CHARSET, FaceKind::Named, false},
    // The names of the interface's own fonts: dialog templates, the theme,
    // the account and password dialogs, forms, grids and menus.
    {"微软雅黑", kSansSC, GB2312_CHARSET, FaceKind::Interface, false},
    {"microsoft yahei", kSansSC, GB2312_CHARSET, FaceKind::Interface, false},
    {"ms sans serif", kSansSC, ANSI_CHARSET, FaceKind::Interface, false},
    {"microsoft sans serif", kSansSC, ANSI_CHARSET, FaceKind::Interface, false},
    {"ms shell dlg", kSansSC, ANSI_CHARSET, FaceKind::Interface, false},
    {"ms shell dlg 2", kSansSC, ANSI_CHARSET, FaceKind::Interface, false},
    {"tahoma", kSansSC, ANSI_CHARSET, FaceKind::Interface, false},
    {"verdana", kSansSC, ANSI_CHARSET, FaceKind::Interface, false},
    {"system", kSansSC, GB2312_CHARSET, FaceKind::Interface, false},
    {"systemfont", kSansSC, GB2312_CHARSET, FaceKind::Interface, false},
};

// Matches the whole name, ignoring case: "ARIAL" finds a row, "Arial Bold" does not. A null or
// empty face gives null. The pointer leads into the constant table, so it stays valid and is not
// to be freed.
const FaceEntry* FindFace(const char* face)
{
    const std::string key = Lower(face);
    for (const FaceEntry& e : kFaces)
        if (key == e.name) return &e;
    return nullptr;
}

// Builds a description whose other members stay 0. face must not be null.
LOGFONT MakeLogFont(int height, int weight, const char* face, BYTE charset)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    // Copies at most 31 bytes into the zeroed array, so the last byte remains the terminator.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Copies lf into a new font object and registers it, so the caller's structure need not outlive
// the call. Both global creation functions end here.
HFONT NewFont(const LOGFONT& lf)
{
    auto f = std::make_shared<FontObj>();
    f->lf = lf;
    // A caller's LOGFONT may fill all 32 bytes of the name; GetTextFace later runs strlen on it,
    // which needs a terminator.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddObject(f));
}

// The user-interface and menu font: the interface sans, 13 pixels to the
// em at 96 dots per inch.
constexpr int kUiFontHeight = -13;
// Listed in kFaces as an Interface name, so it resolves to the interface sans and not to a
// fontconfig lookup.
constexpr const char* kUiFace = "SystemFont";

// Built once, on the first call; the reference stays valid for the rest of the program, and
// callers copy from it.
const LOGFONT& UiFont()
{
    static const LOGFONT lf = MakeLogFont(kUiFontHeight, FW_NORMAL, kUiFace, GB2312_CHARSET);
    return lf;
}

} // namespace

// Turns a requested face into a family list for fontconfig. "Tahoma" with CHINESEBIG5_CHARSET
// gives "Noto Sans CJK TC", while "Arial" gives "Liberation Sans, Noto Sans CJK SC" for any
// character set.
std::string MapFaceName(const char* face, BYTE charset, bool* narrow)
{
    // Set before the early returns, so that an empty or unlisted face also leaves a defined value.
    if (narrow) *narrow = false;
    const bool traditional = charset == CHINESEBIG5_CHARSET;
    if (!face || !*face) return traditional ? kSansTC : kSansSC;
    if (const FaceEntry* e = FindFace(face))
    {
        if (narrow) *narrow = e->narrow;
        // The row's family is passed over here because only the character set separates the
        // simplified from the traditional sans.
        if (e->kind == FaceKind::Interface) return traditional ? kSansTC : kSansSC;
        return e->family;
    }
    // Any other name goes to fontconfig as it stands, the interface family
    // behind it for what it lacks (or for all of it, when not installed).
    return std::string(face) + ", " + (traditional ? kSansTC : kSansSC);
}

// An unlisted face answers ANSI_CHARSET, the same as a listed Latin one; GetTextCharset treats
// both as having no Chinese character set of their own.
BYTE FaceCharset(const char* face)
{
    const FaceEntry* e = FindFace(face);
    return e ? e->charset : ANSI_CHARSET;
}

// Makes the description for a stock index without registering a handle, unlike NewFont. The
// heights of 12 and 16 are positive and so mean the cell, whereas the interface font's -13 means
// the em.
std::shared_ptr<GdiObj> StockFontObject(int i)
{
    LOGFONT lf{};
    switch (i)
    {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        lf = MakeLogFont(16, FW_BOLD, "System", GB2312_CHARSET);
        break;
    case DEFAULT_GUI_FONT:
        lf = UiFont();
        break;
    case ANSI_VAR_FONT:
        lf = MakeLogFont(12, FW_NORMAL, "MS Sans Serif", ANSI_CHARSET);
        break;
    case ANSI_FIXED_FONT:
        lf = MakeLogFont(12, FW_NORMAL, "Courier", ANSI_CHARSET);
        break;
    case OEM_FIXED_FONT:
        lf = MakeLogFont(12, FW_NORMAL, "Terminal", OEM_CHARSET);
        break;
    case SYSTEM_FIXED_FONT:
        lf = MakeLogFont(16, FW_NORMAL, "Fixedsys", GB2312_CHARSET);
        break;
    // An index that is not one of the stock fonts above gives null, which the caller has to
    // expect.
    default:
        return nullptr;
    }
    auto f = std::make_shared<FontObj>();
    f->lf = lf;
    return f;
}

CGdiObject* NewFontWrapper()
{
    return new CFont;
}

// Fills the whole structure with the theme's sizes and fonts. The caption font differs from the
// others only in being bold.
BOOL FillNonClientMetrics(void* pvMetrics)
{
    auto* m = static_cast<NONCLIENTMETRICS*>(pvMetrics);
    // A size of 0 is accepted as not filled in. A smaller structure is refused, since the
    // assignment below writes a full NONCLIENTMETRICS and would run past its end.
    if (m->cbSize != 0 && m->cbSize < sizeof(NONCLIENTMETRICS)) return FALSE;
    const UINT size = sizeof(NONCLIENTMETRICS);
    *m = NONCLIENTMETRICS{};
    // The clearing above wiped cbSize too. It gets this structure's size, even if the caller
    // passed a larger one.
    m->cbSize = size;
    m->iBorderWidth = 1;
    m->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
    m->lfCaptionFont = MakeLogFont(kUiFontHeight, FW_BOLD, kUiFace, GB2312_CHARSET);
    m->iSmCaptionWidth = 12;
    m->iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
    m->lfSmCaptionFont = MakeLogFont(kUiFontHeight, FW_NORMAL, kUiFace, GB2312_CHARSET);
    m->iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
    m->iMenuHeight = GetSystemMetrics(SM_CYMENU);
    m->lfMenuFont = UiFont();
    m->lfStatusFont = UiFont();
    m->lfMessageFont = UiFont();
    return TRUE;
}

} // namespace gdi

using namespace gdi;

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

HFONT CreateFontIndirect(const LOGFONT* lplf)
{
    // A null description gives a null handle, which CFont::CreateFontIndirect hands on to Attach.
    return lplf ? NewFont(*lplf) : nullptr;
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                 LPCSTR pszFaceName)
{
    // Zeroed so that the name is terminated after the bounded copy and is empty when no face is
    // given.
    LOGFONT lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    // The DWORD arguments from here on keep only their low byte, the width of the LOGFONT members.
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // Without a face the name stays empty, and MapFaceName then picks the interface sans by
    // character set.
    if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return NewFont(lf);
}

// Combines two sources: the sizes come from the loaded device font, in pixels, and the weight,
// style and character set from the LOGFONT the program selected. Fails on an unknown context or a
// null lptm, before anything is written.
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lptm) return FALSE;
    const DeviceFont& f = FontForDC(*dc);
    const LOGFONT& lf = SelectedLogFont(*dc);
    // Device pixels to logical units, as magnitudes.
    const double sy = std::fabs(ScaleY(dc->st)), sx = std::fabs(ScaleX(dc->st));
    // Divides by device units per logical unit: 15 pixels at a scale of 2 are 7.5, rounded to 8.
    // The scales are taken as magnitudes because an axis may be flipped, and a height must not
    // come out negative.
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    *lptm = TEXTMETRIC{};
    lptm->tmAscent = ly(f.ascent);
    lptm->tmDescent = ly(f.descent);
    // Rounded from the sum, so it can differ from tmAscent plus tmDescent. At a scale of 2, 15 and
    // 5 pixels give 8 and 3, but a height of 10.
    lptm->tmHeight = ly(f.ascent + f.descent);
    lptm->tmInternalLeading = ly(f.internalLeading);
    lptm->tmExternalLeading = 0;
    lptm->tmAveCharWidth = lx(f.aveWidth);
    lptm->tmMaxCharWidth = lx(f.maxWidth);
    // A weight of 0 (FW_DONTCARE) is reported as FW_NORMAL, 400.
    lptm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    lptm->tmDigitizedAspectX = dc->dpiX;
    lptm->tmDigitizedAspectY = dc->dpiY;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFF;
    lptm->tmDefaultChar = 0x1F;
    lptm->tmBreakChar = 0x20;
    lptm->tmItalic = lf.lfItalic;
    lptm->tmUnderlined = lf.lfUnderline;
    lptm->tmStruckOut = lf.lfStrikeOut;
    // Variable pitch (the bit is set for proportional fonts), TrueType.
    lptm->tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | 0x06);
    // Asked through GetTextCharset rather than copied from lf, so that DEFAULT_CHARSET is resolved
    // to a real one.
    lptm->tmCharSet = static_cast<BYTE>(GetTextCharset(hdc));
    return TRUE;
}

// Returns the name as the program gave it, not the family it was mapped to. Lengths are in UTF-8
// bytes: "宋体" counts 6.
int GetTextFace(HDC hdc, int c, LPSTR lpName)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return 0;
    const LOGFONT& lf = SelectedLogFont(*dc);
    const int len = static_cast<int>(std::strlen(lf.lfFaceName));
    // A null buffer asks for the size needed, terminator included: 7 for "宋体". The copying path
    // below returns the length without it.
    if (!lpName) return len + 1;
    if (c <= 0) return 0;
    // One byte of the c is kept back for the terminator, which the copy below takes along with its
    // + 1.
    const CString cut = Utf8CutBytes(CString(lf.lfFaceName), c - 1);
    std::memcpy(lpName, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
    return cut.GetLength();
}

int GetTextCharset(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return DEFAULT_CHARSET;
    const LOGFONT& lf = SelectedLogFont(*dc);
    // A character set named by the program wins over the one its face would suggest.
    if (lf.lfCharSet != DEFAULT_CHARSET) return lf.lfCharSet;
    const BYTE own = FaceCharset(lf.lfFaceName);
    // With DEFAULT_CHARSET the face decides: "PMingLiU" gives CHINESEBIG5_CHARSET and "Terminal"
    // gives OEM_CHARSET, while "Arial" and unlisted names become GB2312_CHARSET.
    return own == ANSI_CHARSET ? GB2312_CHARSET : own;
}

int GetTextCharsetInfo(HDC hdc, FONTSIGNATURE* lpSig, DWORD)
{
    // The signature is only cleared; no coverage bits are reported. The flags argument is ignored.
    if (lpSig) *lpSig = FONTSIGNATURE{};
    return GetTextCharset(hdc);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    // The cast is unchecked, so hFont has to be the handle of a font.
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    // The leading :: is needed: inside the class the plain name would find this member instead of
    // the global function.
    return Attach(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCSTR lpszFacename)
{
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                               bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                               nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    // Leaves the character set to be worked out from the face by GetTextCharset.
    lf.lfCharSet = DEFAULT_CHARSET;
    // Holds tenths of a point for now; CreatePointFontIndirect replaces it with a height in
    // logical units.
    lf.lfHeight = nPointSize;
    if (lpszFaceName) std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

// Reads lfHeight as tenths of a point. For 9 points, 90 at 96 dots per inch gives 96 * 90 / 720 =
// 12 pixels, which under MM_TEXT becomes a height of -12. The 720 is 72 points to the inch times
// ten.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont) return FALSE;
    HDC hdc = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    // Works on a copy, so the caller's structure keeps its point size.
    LOGFONT lf = *lpLogFont;
    // Tenths of a point to device pixels, then to the context's units.
    POINT pt{0, MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
    // The origin is converted as well and subtracted below; otherwise a shifted window or viewport
    // origin would be added to the height.
    POINT origin{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &origin, 1);
    // The magnitude is used because the mapping may run upwards, and the minus sign marks the
    // result as an em height, not a cell height.
    lf.lfHeight = -std::abs(pt.y - origin.y);
    // Only the screen context fetched above is released, and only after both conversions have used
    // it; pDC's handle stays with its owner.
    if (!pDC) ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}
