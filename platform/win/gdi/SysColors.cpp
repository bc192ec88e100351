// The theme table: the colours, their brushes, and the system parameters.
#include "platform/win/gdi/SysColors.h"

#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>
#include <array>

namespace
{

// Serves the theme's colours, system brushes, control metrics and a few system parameters.
// Constant tables hold the standard look, and function-local statics start as copies of them,
// which the setters change and the reset functions overwrite. Colours and metrics are separate
// tables, so resetting one leaves the other as it was. Nothing here notifies windows of a change.
constexpr int kColorCount = FAB_COLOR_MAX + 1;

// Light faces, one accent colour for selection, focus and the active
// caption, and mid-grey 1-pixel lines.
constexpr COLORREF kAccent = RGB(0, 103, 192);

// The position in the table is the colour index, so the order must follow the COLOR_ values. The
// filler at 25 keeps COLOR_HOTLIGHT at 26; without it every later colour would move down one.
constexpr std::array<COLORREF, kColorCount> kTheme = {
    RGB(240, 240, 240), // COLOR_SCROLLBAR
    RGB(45, 100, 150),  // COLOR_BACKGROUND
    kAccent,            // COLOR_ACTIVECAPTION
    RGB(235, 235, 235), // COLOR_INACTIVECAPTION
    RGB(250, 250, 250), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(160, 160, 160), // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(240, 240, 240), // COLOR_ACTIVEBORDER
    RGB(240, 240, 240), // COLOR_INACTIVEBORDER
    RGB(204, 204, 204), // COLOR_APPWORKSPACE
    kAccent,            // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240), // COLOR_BTNFACE
    RGB(160, 160, 160), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(110, 110, 110), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105), // COLOR_3DDKSHADOW
    RGB(227, 227, 227), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // (unused index 25)
    kAccent,            // COLOR_HOTLIGHT
    kAccent,            // COLOR_GRADIENTACTIVECAPTION
    RGB(235, 235, 235), // COLOR_GRADIENTINACTIVECAPTION
    kAccent,            // COLOR_MENUHILIGHT
    RGB(245, 245, 245), // COLOR_MENUBAR
};

std::array<COLORREF, kColorCount>& Colors()
{
    // Copied from the standard table once, on the first call; later calls return the same array,
    // so changes last until a reset.
    static std::array<COLORREF, kColorCount> colors = kTheme;
    return colors;
}

bool ValidIndex(int i)
{
    return i >= 0 && i < kColorCount;
}

} // namespace

DWORD GetSysColor(int nIndex)
{
    // Black is also a real entry, so a result of 0 does not tell a caller that the index was bad.
    return ValidIndex(nIndex) ? Colors()[static_cast<size_t>(nIndex)] : 0;
}

HBRUSH GetSysColorBrush(int nIndex)
{
    if (!ValidIndex(nIndex)) return nullptr;
    // One handle per index, made on first request and then reused, so repeated calls add no
    // further objects.
    static std::array<HBRUSH, kColorCount> brushes{};
    HBRUSH& h = brushes[static_cast<size_t>(nIndex)];
    if (!h)
    {
        auto b = std::make_shared<gdi::BrushObj>();
        // The brush records the index instead of a colour value, which lets a cached brush follow
        // SetSysColors.
        b->sysColor = nIndex;
        b->stock = true;
        h = static_cast<HBRUSH>(gdi::AddObject(b));
    }
    return h;
}

BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues)
{
    // Null arrays are accepted only with a count of zero, which changes nothing and succeeds.
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues))) return FALSE;
    // Unknown indexes are skipped without failing the call, and for a repeated index the last
    // value wins. The mask keeps the three colour bytes: 0x02F0F0F0 is stored as 0x00F0F0F0.
    for (int i = 0; i < cElements; ++i)
        if (ValidIndex(lpaElements[i]))
            Colors()[static_cast<size_t>(lpaElements[i])] = lpaRgbValues[i] & 0xFFFFFF;
    return TRUE;
}

void ResetSysColors()
{
    Colors() = kTheme;
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
    // Every action below writes through this pointer, and its type must match the action.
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

// Ordered by FAB_METRIC_ index. The scroll width's 0 only holds its place, as GetThemeMetric
// answers that index before reading the table.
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
        // Skipping the scroll width keeps it in step with SM_CXVSCROLL.
        if (index < 0 || index > FAB_METRIC_MAX || index == FAB_METRIC_SCROLLWIDTH) continue;
        // Negative sizes are raised to zero, so -4 is stored as 0.
        Metrics()[static_cast<size_t>(index)] = std::max(0, lpaValues[i]);
    }
    return TRUE;
}

void ResetThemeMetrics()
{
    Metrics() = kStandardMetrics;
}
