/*
 * Converts a colour between RGB and HLS lazily, with one validity flag for each form. Setting one
 * form marks the other stale, and the getters convert first if theirs is stale. At least one form
 * is valid at any time, so a conversion has a good source to read.
 */
#include "ui/app/ColorHLS.h"

#include "platform/win/wm/Color.h"

#include <algorithm>

namespace
{

// A channel from 0..1 to 0..255, truncated. The values are float, so an
// exact channel (128 from a lightness of 256/510) can come out a hair
// below its integer; the small allowance keeps it from dropping to 127.
BYTE ToChannel(double v)
{
    const double scaled = v * 255.0 + 1e-3;
    if (scaled <= 0) return 0;
    if (scaled >= 255) return 255;
    return static_cast<BYTE>(scaled);
}

// Gives one channel for a hue in degrees, brought into 0 to 360 first: it climbs from m1 to m2 up
// to 60, stays at m2 to 180, falls back by 240 and is m1 beyond. A hue of 30 lies halfway between
// m1 and m2.
double HueValue(double m1, double m2, double h)
{
    while (h < 0)
        h += 360;
    while (h >= 360)
        h -= 360;
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

} // namespace

CColorHLS::CColorHLS(COLORREF cr)
{
    SetRGB(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

void CColorHLS::SetRGB(BYTE r, BYTE g, BYTE b)
{
    m_red = r;
    m_green = g;
    m_blue = b;
    m_bRGBValid = true;
    m_bHLSValid = false;
}

BYTE CColorHLS::GetRed()
{
    ToRGB();
    return m_red;
}

BYTE CColorHLS::GetGreen()
{
    ToRGB();
    return m_green;
}

BYTE CColorHLS::GetBlue()
{
    ToRGB();
    return m_blue;
}

COLORREF CColorHLS::GetRGB()
{
    ToRGB();
    return RGB(m_red, m_green, m_blue);
}

float CColorHLS::GetHue()
{
    ToHLS();
    return m_hue;
}

float CColorHLS::GetSaturation()
{
    ToHLS();
    return m_saturation;
}

float CColorHLS::GetLightness()
{
    ToHLS();
    return m_lightness;
}

void CColorHLS::SetLightness(float fLightness)
{
    // Hue and saturation must be computed before RGB is marked stale, or they would be lost. The
    // lightness is stored unclamped; ToChannel limits the channels later.
    ToHLS();
    m_lightness = fLightness;
    m_bRGBValid = false;
}

void CColorHLS::ToHLS()
{
    if (m_bHLSValid) return;
    const int r = m_red, g = m_green, b = m_blue;
    const int nMax = std::max({r, g, b});
    const int nMin = std::min({r, g, b});
    m_lightness = static_cast<float>(nMax + nMin) / 510.0f;
    if (nMax == nMin)
    {
        m_saturation = 0;
        m_hue = 0;
    }
    else
    {
        const double delta = nMax - nMin;
        // The channels differ here, so neither divisor can be zero. For 200, 100, 100 the
        // lightness is 300/510, above a half, and the saturation 100/210.
        m_saturation = static_cast<float>(m_lightness <= 0.5f ? delta / (nMax + nMin)
                                                              : delta / (510 - nMax - nMin));
        double hue;
        if (r == nMax)
            hue = 60 * (g - b) / delta;
        else if (g == nMax)
            hue = 60 * (2 + (b - r) / delta);
        else
            hue = 60 * (4 + (r - g) / delta);
        // Negative when red is largest and blue exceeds green: 255, 0, 128 gives about -30, stored
        // as 330.
        if (hue < 0) hue += 360;
        if (hue >= 360) hue -= 360;
        m_hue = static_cast<float>(hue);
    }
    m_bHLSValid = true;
}

void CColorHLS::ToRGB()
{
    if (m_bRGBValid) return;
    const double l = m_lightness, s = m_saturation;
    if (s == 0)
    {
        m_red = m_green = m_blue = ToChannel(l);
    }
    else
    {
        const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
        const double m1 = 2 * l - m2;
        // Pure red has hue 0 and m1 0, m2 1: red is read at 120 and gives 1, green at 0 and blue
        // at 240 give 0.
        m_red = ToChannel(HueValue(m1, m2, m_hue + 120));
        m_green = ToChannel(HueValue(m1, m2, m_hue));
        m_blue = ToChannel(HueValue(m1, m2, m_hue - 120));
    }
    m_bRGBValid = true;
}
