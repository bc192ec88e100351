/*
 * Supplies the background, window, button records and pixel reader that bar tests share. The
 * stripe colour depends on the coordinates alone, so the colour expected at a pixel can be
 * computed and compared with the one ScreenPixel reads.
 */
#include "BarsTest.h"

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/DCApi.h"
#include "resources/framework/AfxRes.h"

COLORREF StripeColour(int x, int y)
{
    // The colour changes each time x + y passes a multiple of 4: (3, 0) gives 0, blue, and (3, 1)
    // gives 1, yellow.
    return ((x + y) / 4) % 2 ? RGB(250, 215, 120) : RGB(120, 170, 230);
}

void PaintStripes(HDC hdc, const RECT& rc)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right;)
        {
            // One run of equal colour at a time.
            int end = x + 1;
            while (end < rc.right && StripeColour(end, y) == StripeColour(x, y))
                ++end;
            RECT run{x, y, end, y + 1};
            HBRUSH brush = ::CreateSolidBrush(StripeColour(x, y));
            ::FillRect(hdc, &run, brush);
            ::DeleteObject(brush);
            x = end;
        }
}

LRESULT CStripedWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
    {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        POINT origin{};
        ::GetWindowOrgEx(hdc, &origin);
        m_erasedAt.push_back(origin);
        CRect rc;
        GetClientRect(&rc);
        // Drawing goes through the DC's window origin, so if the caller has shifted it, the
        // stripes shift with it.
        PaintStripes(hdc, rc);
        // Tells the sender that the background is erased, so no default erase follows.
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<TBBUTTONEX> SampleRecords()
{
    auto Button = [](int iImage, int id, BYTE shown)
    {
        TBBUTTONEX r{};
        r.tbinfo.iBitmap = iImage;
        r.tbinfo.idCommand = id;
        r.tbinfo.fsState = TBSTATE_ENABLED;
        r.tbinfo.fsStyle = id ? TBSTYLE_BUTTON : TBSTYLE_SEP;
        r.tbinfo.iString = -1;
        r.bInitiallyVisible = shown;
        return r;
    };
    return {Button(0, ID_FILE_NEW, 1),   Button(1, ID_FILE_OPEN, 1),
            Button(2, ID_FILE_SAVE, 1),  Button(0, 0, 1),
            Button(3, ID_EDIT_CUT, 1),   Button(4, ID_EDIT_COPY, 1),
            Button(5, ID_FILE_PRINT, 1), Button(0, 0, 1),
            Button(6, ID_APP_ABOUT, 1),  Button(7, ID_EDIT_FIND, 0)};
}

COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    HDC hdc = ::GetDC(hWnd);
    const COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(hWnd, hdc);
    return c;
}
