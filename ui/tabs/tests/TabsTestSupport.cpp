/*
 * Keeps the three tab messages in a vector for the tests to read, and builds icons pixel by pixel.
 */
#include "TabsTest.h"

#include "platform/win/image/ImageCodec.h"
#include "platform/win/image/Icon.h"

LRESULT CTabParentWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ULTWM_TABACTIVATED || message == ULTWM_TABDBLCLICK ||
        message == ULTWM_ACTIVETABCLICK)
    {
        // With an lParam of 0, as SelectTab sends, the record stays zeroed and bHasRecord is
        // false.
        TabMessage m{message, wParam, lParam != 0, {}};
        if (lParam) m.record = *reinterpret_cast<const ULTABACTIVATE*>(lParam);
        m_messages.push_back(m);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

HICON MakeTestIcon(COLORREF clr, int cx)
{
    ImagePixels image;
    image.width = image.height = cx;
    const std::uint32_t argb =
        0xFF000000u | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
    image.pixels.assign(static_cast<size_t>(cx * cx), argb);
    // The arms stop two pixels short of the edges: at 32 pixels they run from 2 to 29 along row
    // and column 16.
    for (int i = 2; i < cx - 2; ++i)
    {
        image.At(i, cx / 2) = 0xFFFFFFFFu;
        image.At(cx / 2, i) = 0xFFFFFFFFu;
    }
    return CreateIconFromPixels(image);
}
