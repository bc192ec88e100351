// HLS colours (the conversion both ways, lightness changes) and the look
// data taken from the theme.
#include "ui/app/ColorHLS.h"
#include "ui/app/LookData.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Color.h"
#include "platform/win/wm/SystemMetrics.h"

#include <gtest/gtest.h>

namespace
{

// The hue comparison is absolute, so the two zero-hue kinds of case, pure red and the grays,
// expect exactly 0 degrees and not 360.
TEST(ColorHLS, KnownColoursConvertBothWays)
{
    // Hue is in degrees; saturation and lightness run from 0 to 1. Lightness is (largest +
    // smallest channel) / 510, so gray 128 gives 256 / 510. For RGB(200, 100, 50) it is 250 / 510
    // = 0.4902, the saturation is 150 / 250 = 0.6 and the hue 60 * (100 - 50) / 150 = 20.
    struct Case
    {
        COLORREF rgb;
        float hue, saturation, lightness;
    } const cases[] = {
        {RGB(255, 0, 0), 0, 1, 0.5f},
        {RGB(0, 255, 0), 120, 1, 0.5f},
        {RGB(0, 0, 255), 240, 1, 0.5f},
        {RGB(255, 0, 255), 300, 1, 0.5f},
        {RGB(128, 128, 128), 0, 0, 256.0f / 510},
        {RGB(255, 255, 255), 0, 0, 1},
        {RGB(0, 0, 0), 0, 0, 0},
        {RGB(200, 100, 50), 20, 0.6f, 0.4902f},
    };
    for (const Case& c : cases)
    {
        CColorHLS colour(c.rgb);
        EXPECT_NEAR(colour.GetHue(), c.hue, 1e-3) << std::hex << c.rgb;
        EXPECT_NEAR(colour.GetSaturation(), c.saturation, 1e-3) << std::hex << c.rgb;
        EXPECT_NEAR(colour.GetLightness(), c.lightness, 1e-3) << std::hex << c.rgb;
        // Setting the lightness it has gives the colour back.
        colour.SetLightness(colour.GetLightness());
        EXPECT_EQ(colour.GetRGB(), c.rgb);
    }
}

TEST(ColorHLS, EveryColourComesBackUnchanged)
{
    // Every gray, and a grid through the colour cube.
    for (int v = 0; v < 256; ++v)
    {
        CColorHLS gray;
        gray.SetRGB(static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v));
        // Exactly zero, not nearly: a gray with any saturation could come back with unequal
        // channels.
        EXPECT_EQ(gray.GetSaturation(), 0.0f);
        gray.SetLightness(gray.GetLightness());
        ASSERT_EQ(gray.GetRed(), v);
        ASSERT_EQ(gray.GetGreen(), v);
        ASSERT_EQ(gray.GetBlue(), v);
    }
    // Steps of 15 hit both 0 and 255, so 18 values per channel give 5832 colours, the corners of
    // the cube included.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
            {
                CColorHLS colour(RGB(r, g, b));
                colour.SetLightness(colour.GetLightness());
                // ASSERT ends the test at the first mismatch, so a broken conversion names one
                // colour instead of thousands.
                ASSERT_EQ(colour.GetRGB(), RGB(r, g, b)) << r << "," << g << "," << b;
            }
}

TEST(ColorHLS, LighteningKeepsHueAndStopsAtWhite)
{
    CColorHLS white(RGB(255, 255, 255));
    EXPECT_EQ(white.GetLightness(), 1.0f);
    CColorHLS red(RGB(255, 0, 0));
    red.SetLightness(0.75f);
    // At lightness 0.75 the lower channels of pure red are 0.5 * 255 = 127.5; expecting 127 pins
    // down that the fraction is cut off. The 0.25 case and the gray below rest on the same cut.
    EXPECT_EQ(red.GetRGB(), RGB(255, 127, 127));
    EXPECT_NEAR(red.GetHue(), 0, 1e-6);
    red.SetLightness(0.25f);
    EXPECT_EQ(red.GetRGB(), RGB(127, 0, 0));
    CColorHLS gray(RGB(0, 0, 0));
    gray.SetLightness(0.5f);
    EXPECT_EQ(gray.GetRGB(), RGB(127, 127, 127));
}

TEST(LookData, TakesTheThemeAndMakesBothFonts)
{
    // The host and the drawing must be in place first, because constructing the look data reads
    // the theme and creates fonts.
    HeadlessHost host{SIZE{1024, 768}};
    InstallWindowDrawing();
    CLookData look;
    EXPECT_EQ(look.m_crBtnFace, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(look.m_crBtnShadow2, look.m_crBtnShadow);
    EXPECT_EQ(look.m_crBtnHilite2, look.m_crBtnHilite);
    EXPECT_EQ(look.m_crHighlightText, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The accent is checked against a fixed blue, not against a theme colour.
    EXPECT_EQ(look.m_crAccent, RGB(0, 0, 255));
    EXPECT_EQ(look.m_cxScreen, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(look.m_cxVScroll, ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_GT(look.m_nScreenBits, 0);
    EXPECT_FALSE(look.m_bOldNT);

    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    LOGFONT horz{}, vert{};
    ASSERT_TRUE(look.m_fontHorz.GetLogFont(&horz));
    ASSERT_TRUE(look.m_fontVert.GetLogFont(&vert));
    EXPECT_EQ(horz.lfHeight, ncm.lfMenuFont.lfHeight);
    EXPECT_STREQ(horz.lfFaceName, ncm.lfMenuFont.lfFaceName);
    EXPECT_EQ(horz.lfEscapement, 0);
    EXPECT_EQ(vert.lfHeight, ncm.lfMenuFont.lfHeight);
    EXPECT_STREQ(vert.lfFaceName, "Arial");
    // Tenths of a degree, counter-clockwise: a baseline at 270 degrees runs downwards.
    EXPECT_EQ(vert.lfEscapement, 2700);
    EXPECT_EQ(vert.lfOrientation, 900);
    // One program-wide object.
    EXPECT_EQ(&GetLookData(), &GetLookData());
}

} // namespace
