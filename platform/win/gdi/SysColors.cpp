// The theme table: the classic colours, their brushes, and the system
// parameters.
#include "platform/win/gdi/SysColors.h"

#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>
#include <array>

namespace
{

constexpr int kColorCount = FAB_COLOR_MAX + 1;

constexpr std::array<COLORREF, kColorCount> kClassic = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // (unused index 25)
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),     // COLOR_MENUHILIGHT
    RGB(192, 192, 192), // COLOR_MENUBAR
};

std::array<COLORREF, kColorCount>& Colors()
{
    static std::array<COLORREF, kColorCount> colors = kClassic;
    return colors;
}

bool ValidIndex(int i)
{
    return i >= 0 && i < kColorCount;
}

} // namespace

DWORD GetSysColor(int nIndex)
{
    return ValidIndex(nIndex) ? Colors()[static_cast<size_t>(nIndex)] : 0;
}

HBRUSH GetSysColorBrush(int nIndex)
{
    if (!ValidIndex(nIndex)) return nullptr;
    static std::array<HBRUSH, kColorCount> brushes{};
    HBRUSH& h = brushes[static_cast<size_t>(nIndex)];
    if (!h)
    {
        auto b = std::make_shared<gdi::BrushObj>();
        b->sysColor = nIndex;
        b->stock = true;
        h = static_cast<HBRUSH>(gdi::AddObject(b));
    }
    return h;
}

BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues)
{
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues))) return FALSE;
    for (int i = 0; i < cElements; ++i)
        if (ValidIndex(lpaElements[i]))
            Colors()[static_cast<size_t>(lpaElements[i])] = lpaRgbValues[i] & 0xFFFFFF;
    return TRUE;
}

void ResetSysColors()
{
    Colors() = kClassic;
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
    if (!pvParam) return FALSE;
    switch (uiAction)
    {
    case SPI_GETWORKAREA:
    {
        const SIZE screen = GetScreenSize();
        *static_cast<RECT*>(pvParam) = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS:
        return gdi::FillNonClientMetrics(pvParam);
    case SPI_GETWHEELSCROLLLINES:
        *static_cast<UINT*>(pvParam) = 3;
        return TRUE;
    case SPI_GETKEYBOARDCUES:
    case SPI_GETMENUANIMATION:
    case SPI_GETMENUFADE:
    case SPI_GETUIEFFECTS:
    case SPI_GETFLATMENU:
        *static_cast<BOOL*>(pvParam) = FALSE;
        return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
        *static_cast<BOOL*>(pvParam) = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

namespace
{

constexpr std::array<int, FAB_METRIC_MAX + 1> kStandardMetrics = {
    3,  // FAB_METRIC_PADDING
    13, // FAB_METRIC_CHECKSIZE
    5,  // FAB_METRIC_CHECKGAP
    1,  // FAB_METRIC_FOCUSWIDTH
    1,  // FAB_METRIC_BORDERWIDTH
    0,  // FAB_METRIC_SCROLLWIDTH: the window system's
    3,  // FAB_METRIC_SCROLLINSET
};

std::array<int, FAB_METRIC_MAX + 1>& Metrics()
{
    static std::array<int, FAB_METRIC_MAX + 1> metrics = kStandardMetrics;
    return metrics;
}

} // namespace

int GetThemeMetric(int nIndex)
{
    if (nIndex == FAB_METRIC_SCROLLWIDTH) return GetSystemMetrics(SM_CXVSCROLL);
    if (nIndex < 0 || nIndex > FAB_METRIC_MAX) return 0;
    return Metrics()[static_cast<size_t>(nIndex)];
}

BOOL SetThemeMetrics(int cElements, const int* lpaElements, const int* lpaValues)
{
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaValues))) return FALSE;
    for (int i = 0; i < cElements; ++i)
    {
        const int index = lpaElements[i];
        if (index < 0 || index > FAB_METRIC_MAX || index == FAB_METRIC_SCROLLWIDTH) continue;
        Metrics()[static_cast<size_t>(index)] = std::max(0, lpaValues[i]);
    }
    return TRUE;
}

void ResetThemeMetrics()
{
    Metrics() = kStandardMetrics;
}
