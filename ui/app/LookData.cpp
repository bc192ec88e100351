/*
 * Reads the system colours, window metrics and screen depth once and builds a horizontal and a
 * vertical font from the menu font's settings. All of it sits in one object, created by the first
 * call of GetLookData and shared by its callers. CreateFonts drops the old fonts before making new
 * ones, while the constructor alone reads the colours and metrics.
 */
#include "ui/app/LookData.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/SystemMetrics.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

CLookData::CLookData()
    : m_crBtnFace(::GetSysColor(COLOR_BTNFACE)), m_crBtnHilite(::GetSysColor(COLOR_3DHILIGHT)),
      m_crBtnShadow(::GetSysColor(COLOR_BTNSHADOW)), m_crBtnText(::GetSysColor(COLOR_BTNTEXT)),
      m_crDarkShadow(::GetSysColor(COLOR_3DDKSHADOW)),
      m_crBtnShadow2(::GetSysColor(COLOR_BTNSHADOW)),
      m_crBtnHilite2(::GetSysColor(COLOR_3DHILIGHT)), m_crLight(::GetSysColor(COLOR_3DLIGHT)),
      m_crActiveCaption(::GetSysColor(COLOR_ACTIVECAPTION)),
      m_crInactiveCaption(::GetSysColor(COLOR_INACTIVECAPTION)),
      m_crInactiveCaptionText(::GetSysColor(COLOR_INACTIVECAPTIONTEXT)),
      m_crDesktop(::GetSysColor(COLOR_BACKGROUND)),
      m_crAppWorkspace(::GetSysColor(COLOR_APPWORKSPACE)),
      m_crWindowFrame(::GetSysColor(COLOR_WINDOWFRAME)),
      m_crHighlight(::GetSysColor(COLOR_HIGHLIGHT)),
      m_crWindowText(::GetSysColor(COLOR_WINDOWTEXT)), m_crGrayText(::GetSysColor(COLOR_GRAYTEXT)),
      m_crHighlightText(::GetSysColor(COLOR_HIGHLIGHTTEXT)), m_crAccent(RGB(0, 0, 255)),
      m_cxEdge(::GetSystemMetrics(SM_CXEDGE)), m_cyEdge(::GetSystemMetrics(SM_CYEDGE)),
      m_cxBorder(::GetSystemMetrics(SM_CXBORDER)), m_cxScreen(::GetSystemMetrics(SM_CXSCREEN)),
      m_cyScreen(::GetSystemMetrics(SM_CYSCREEN)), m_cxVScroll(::GetSystemMetrics(SM_CXVSCROLL)),
      m_cxFrame(::GetSystemMetrics(SM_CXFRAME)), m_cyFrame(::GetSystemMetrics(SM_CYFRAME))
{
    HDC hdc = ::GetDC(nullptr);
    // The depth is 0 if no screen DC could be had.
    m_nScreenBits = hdc ? ::GetDeviceCaps(hdc, BITSPIXEL) : 0;
    if (hdc) ::ReleaseDC(nullptr, hdc);
    // Seeds std::rand for the whole program, as a side effect of the first GetLookData call.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    CreateFonts();
}

CLookData::~CLookData() = default;

void CLookData::CreateFonts()
{
    NONCLIENTMETRICS ncm{};
    // Windows requires the structure's size to be filled in before the call.
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    const LOGFONT& menu = ncm.lfMenuFont;

    LOGFONT horz{};
    horz.lfHeight = menu.lfHeight;
    horz.lfWeight = menu.lfWeight;
    horz.lfItalic = menu.lfItalic;
    // Both are arrays of one size; the last byte of the zeroed copy ends it.
    std::memcpy(horz.lfFaceName, menu.lfFaceName, sizeof(horz.lfFaceName) - 1);
    HDC hdc = ::GetDC(nullptr);
    // The character set is that of the font selected in the screen DC, not the menu font's own;
    // without a DC the default set is used.
    horz.lfCharSet =
        static_cast<BYTE>(hdc ? ::GetTextCharsetInfo(hdc, nullptr, 0) : DEFAULT_CHARSET);
    if (hdc) ::ReleaseDC(nullptr, hdc);
    // Releases the font of an earlier call, so the object is empty when the new one is attached.
    m_fontHorz.DeleteObject();
    m_fontHorz.CreateFontIndirect(&horz);

    LOGFONT vert{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(vert), &vert);
    vert.lfHeight = menu.lfHeight;
    vert.lfWeight = menu.lfWeight;
    vert.lfItalic = menu.lfItalic;
    // Clearing the whole name first guarantees the closing zero, since the copy below leaves the
    // last byte untouched.
    std::memset(vert.lfFaceName, 0, sizeof(vert.lfFaceName));
    std::strncpy(vert.lfFaceName, "Arial", sizeof(vert.lfFaceName) - 1);
    // Angles are in tenths of a degree, counter-clockwise: 2700 is 270 degrees, so the text runs
    // downwards.
    vert.lfEscapement = 2700;
    vert.lfOrientation = 900;
    m_fontVert.DeleteObject();
    m_fontVert.CreateFontIndirect(&vert);
}

CLookData& GetLookData()
{
    static CLookData data;
    return data;
}
