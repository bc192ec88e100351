// Helpers for drawing tests: a white memory canvas to draw on and read
// back, and the bounds of what was drawn.
#pragma once

#include "platform/win/gdi/DC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gditest
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory context with a 32-bit bitmap of the given size, filled white.
class Canvas
{
public:
    Canvas(int cx, int cy, COLORREF fill = kWhite);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const;
    // The pixel in device coordinates, whatever the mapping.
    COLORREF At(int x, int y) const;
    // The smallest device rectangle holding every pixel that is not the
    // background colour; empty when there is none.
    CRect Ink(COLORREF background = kWhite) const;
    // Number of pixels of the colour.
    int Count(COLORREF c) const;

    HDC hdc = nullptr;
    HBITMAP bitmap = nullptr;
    int cx;
    int cy;

private:
    HGDIOBJ m_old = nullptr;
};

// A path in the test's temporary folder.
std::string TempPath(const std::string& name);

} // namespace gditest
