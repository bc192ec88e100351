// Checks on the pictures of a picture bar as the bar holds and draws them,
// for the tests of both programs. Header only; the tests include it by its
// path from the root.
//
// - Every button has a picture of its own with something drawn in it, so a
//   button whose strip picture is missing, blank or repeats another one
//   (the strip and the button table out of step) is found.
// - No drawn pixel is a blend of the magenta key colour: such a pixel stays
//   opaque when the key becomes transparent and shows as a magenta fringe.
// - A disabled button is drawn differently from the same button enabled,
//   and still shows its picture.
#pragma once

#include "platform/win/docview/ToolBar.h"
#include "platform/win/image/ImageList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace barpictures
{

// A pixel with the hue of the key colour: much red and blue, little green.
inline bool IsKeyFringe(std::uint32_t px)
{
    const unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return r > 150 && b > 150 && g + 60 < std::min(r, b);
}

// The colours the bar shows in button nIndex's rectangle.
inline std::vector<COLORREF> ButtonPixels(CToolBar& bar, int nIndex)
{
    CRect rc;
    bar.GetToolBarCtrl().GetItemRect(nIndex, &rc);
    ::RedrawWindow(bar.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    std::vector<COLORREF> pixels;
    HDC hdc = ::GetDC(bar.m_hWnd);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            pixels.push_back(::GetPixel(hdc, x, y));
    ::ReleaseDC(bar.m_hWnd, hdc);
    return pixels;
}

inline void ExpectBarPictures(CToolBar& bar, const char* pszBar)
{
    SCOPED_TRACE(pszBar);
    CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
    HIMAGELIST hList = ctrl.GetImageList();
    ASSERT_NE(hList, nullptr);
    std::vector<std::vector<std::uint32_t>> pictures;
    int nFirstButton = -1;
    for (int i = 0; i < ctrl.GetButtonCount(); ++i)
    {
        UINT nID = 0, nStyle = 0;
        int iImage = 0;
        bar.GetButtonInfo(i, nID, nStyle, iImage);
        if (nStyle & TBBS_SEPARATOR) continue;
        if (nFirstButton < 0) nFirstButton = i;
        ImagePixels image;
        ASSERT_TRUE(ImageList_GetImagePixels(hList, iImage, image)) << "button " << nID;
        const auto drawn = std::count_if(image.pixels.begin(), image.pixels.end(),
                                         [](std::uint32_t px) { return (px >> 24) != 0; });
        const auto fringe =
            std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint32_t px)
                          { return (px >> 24) != 0 && IsKeyFringe(px); });
        EXPECT_GE(drawn, 12) << "button " << nID << " has no picture";
        EXPECT_EQ(fringe, 0) << "button " << nID << " has key-coloured pixels";
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), image.pixels), 0)
            << "button " << nID << " repeats another button's picture";
        pictures.push_back(image.pixels);
    }
    ASSERT_GE(nFirstButton, 0);

    // The first button drawn enabled and disabled.
    UINT nID = 0, nStyle = 0;
    int iImage = 0;
    bar.GetButtonInfo(nFirstButton, nID, nStyle, iImage);
    const int nState = ctrl.GetState(static_cast<int>(nID));
    ctrl.EnableButton(static_cast<int>(nID), TRUE);
    const std::vector<COLORREF> enabled = ButtonPixels(bar, nFirstButton);
    ctrl.EnableButton(static_cast<int>(nID), FALSE);
    const std::vector<COLORREF> disabled = ButtonPixels(bar, nFirstButton);
    ctrl.SetState(static_cast<int>(nID), nState);
    EXPECT_NE(enabled, disabled) << "a disabled button looks like an enabled one";
    // The disabled picture is still there: more than the button's face.
    std::vector<COLORREF> colours = disabled;
    std::sort(colours.begin(), colours.end());
    EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 2)
        << "a disabled button shows no picture";
}

} // namespace barpictures
