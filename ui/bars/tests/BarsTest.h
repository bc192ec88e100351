// Shared pieces of the bar tests: a window that paints a striped background
// when it erases (and records the origin it was asked to erase at), the
// button records of the sample 24 x 24 tool bar and a pixel reader.
#pragma once

#include "ui/bars/ToolBar24.h"

#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Color.h"

#include <vector>

// Stripes four pixels wide, running diagonally in client coordinates.
COLORREF StripeColour(int x, int y);
void PaintStripes(HDC hdc, const RECT& rc);

class CStripedWnd : public CWnd
{
public:
    std::vector<POINT> m_erasedAt; // the window origin of each erase

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The sample bar: new, open, save, |, cut, copy, print, |, about, and find
// (available, not shown at first).
std::vector<TBBUTTONEX> SampleRecords();

// The colour of a client pixel of the window as it is on the screen now.
COLORREF ScreenPixel(HWND hWnd, int x, int y);
