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

std::string Lower(const char* s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct FaceEntry
{
    const char* name; // lower case
    const char* family;
    BYTE charset;
    bool narrow;
};

// The faces the system's code and templates name, and the installed
// families that stand in for them.
constexpr FaceEntry kFaces[] = {
    {"宋体", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"新宋体", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"simsun", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"nsimsun", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"仿宋_gb2312", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"仿宋", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"楷体_gb2312", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"楷体", "Noto Serif CJK SC", GB2312_CHARSET, false},
    {"黑体", "Noto Sans CJK SC", GB2312_CHARSET, false},
    {"simhei", "Noto Sans CJK SC", GB2312_CHARSET, false},
    {"微软雅黑", "Noto Sans CJK SC", GB2312_CHARSET, false},
    {"microsoft yahei", "Noto Sans CJK SC", GB2312_CHARSET, false},
    {"新細明體", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"細明體", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"新细明体", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"细明体", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"pmingliu", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"mingliu", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"標楷體", "Noto Serif CJK TC", CHINESEBIG5_CHARSET, false},
    {"arial", "sans-serif", ANSI_CHARSET, false},
    {"arial narrow", "sans-serif", ANSI_CHARSET, true},
    {"times new roman", "serif", ANSI_CHARSET, false},
    {"times", "serif", ANSI_CHARSET, false},
    {"courier new", "monospace", ANSI_CHARSET, false},
    {"courier", "monospace", ANSI_CHARSET, false},
    {"ms sans serif", "sans-serif", ANSI_CHARSET, false},
    {"microsoft sans serif", "sans-serif", ANSI_CHARSET, false},
    {"ms shell dlg", "sans-serif", ANSI_CHARSET, false},
    {"ms shell dlg 2", "sans-serif", ANSI_CHARSET, false},
    {"tahoma", "sans-serif", ANSI_CHARSET, false},
    {"verdana", "sans-serif", ANSI_CHARSET, false},
    {"system", "Noto Sans CJK SC", GB2312_CHARSET, false},
    // The account dialog's face where the language file names none
    // (English): a narrow sans, as its labels are sized for.
    {"systemfont", "Liberation Sans Narrow", ANSI_CHARSET, false},
    {"fixedsys", "monospace", ANSI_CHARSET, false},
    {"terminal", "monospace", OEM_CHARSET, false},
};

const FaceEntry* FindFace(const char* face)
{
    const std::string key = Lower(face);
    for (const FaceEntry& e : kFaces)
        if (key == e.name) return &e;
    return nullptr;
}

LOGFONT MakeLogFont(int height, int weight, const char* face, BYTE charset)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

HFONT NewFont(const LOGFONT& lf)
{
    auto f = std::make_shared<FontObj>();
    f->lf = lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddObject(f));
}

// The user-interface and menu font: a sans face that covers Chinese, 13
// pixels to the em at 96 dots per inch.
constexpr int kUiFontHeight = -13;
constexpr const char* kUiFace = "微软雅黑";

const LOGFONT& UiFont()
{
    static const LOGFONT lf = MakeLogFont(kUiFontHeight, FW_NORMAL, kUiFace, GB2312_CHARSET);
    return lf;
}

} // namespace

std::string MapFaceName(const char* face, bool* narrow)
{
    if (narrow) *narrow = false;
    if (!face || !*face) return "Noto Sans CJK SC";
    if (const FaceEntry* e = FindFace(face))
    {
        if (narrow) *narrow = e->narrow;
        return e->family;
    }
    return face;
}

BYTE FaceCharset(const char* face)
{
    const FaceEntry* e = FindFace(face);
    return e ? e->charset : ANSI_CHARSET;
}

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

BOOL FillNonClientMetrics(void* pvMetrics)
{
    auto* m = static_cast<NONCLIENTMETRICS*>(pvMetrics);
    if (m->cbSize != 0 && m->cbSize < sizeof(NONCLIENTMETRICS)) return FALSE;
    const UINT size = sizeof(NONCLIENTMETRICS);
    *m = NONCLIENTMETRICS{};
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
    return lplf ? NewFont(*lplf) : nullptr;
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                 LPCSTR pszFaceName)
{
    LOGFONT lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return NewFont(lf);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lptm) return FALSE;
    const DeviceFont& f = FontForDC(*dc);
    const LOGFONT& lf = SelectedLogFont(*dc);
    // Device pixels to logical units, as magnitudes.
    const double sy = std::fabs(ScaleY(dc->st)), sx = std::fabs(ScaleX(dc->st));
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    *lptm = TEXTMETRIC{};
    lptm->tmAscent = ly(f.ascent);
    lptm->tmDescent = ly(f.descent);
    lptm->tmHeight = ly(f.ascent + f.descent);
    lptm->tmInternalLeading = ly(f.internalLeading);
    lptm->tmExternalLeading = 0;
    lptm->tmAveCharWidth = lx(f.aveWidth);
    lptm->tmMaxCharWidth = lx(f.maxWidth);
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
    lptm->tmCharSet = static_cast<BYTE>(GetTextCharset(hdc));
    return TRUE;
}

int GetTextFace(HDC hdc, int c, LPSTR lpName)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return 0;
    const LOGFONT& lf = SelectedLogFont(*dc);
    const int len = static_cast<int>(std::strlen(lf.lfFaceName));
    if (!lpName) return len + 1;
    if (c <= 0) return 0;
    const CString cut = Utf8CutBytes(CString(lf.lfFaceName), c - 1);
    std::memcpy(lpName, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
    return cut.GetLength();
}

int GetTextCharset(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return DEFAULT_CHARSET;
    const LOGFONT& lf = SelectedLogFont(*dc);
    if (lf.lfCharSet != DEFAULT_CHARSET) return lf.lfCharSet;
    const BYTE own = FaceCharset(lf.lfFaceName);
    return own == ANSI_CHARSET ? GB2312_CHARSET : own;
}

int GetTextCharsetInfo(HDC hdc, FONTSIGNATURE* lpSig, DWORD)
{
    if (lpSig) *lpSig = FONTSIGNATURE{};
    return GetTextCharset(hdc);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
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
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName) std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont) return FALSE;
    HDC hdc = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    LOGFONT lf = *lpLogFont;
    // Tenths of a point to device pixels, then to the context's units.
    POINT pt{0, MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
    POINT origin{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &origin, 1);
    lf.lfHeight = -std::abs(pt.y - origin.y);
    if (!pDC) ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}
