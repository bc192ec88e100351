// CColorHLS: a colour that converts between RGB and the HLS model (hue in
// degrees, lightness and saturation from 0 to 1) on demand, so that the
// tool-bar image filters can change a pixel's lightness and keep its hue.
#pragma once

#include "platform/base/Types.h"

class CColorHLS
{
public:
    CColorHLS() = default;
    explicit CColorHLS(COLORREF cr);

    // RGB becomes the valid value; HLS is computed again when asked for.
    void SetRGB(BYTE r, BYTE g, BYTE b);
    BYTE GetRed();
    BYTE GetGreen();
    BYTE GetBlue();
    COLORREF GetRGB();

    float GetHue();
    float GetSaturation();
    float GetLightness();
    // Keeps hue and saturation; RGB is computed again when asked for.
    void SetLightness(float fLightness);

private:
    void ToHLS();
    void ToRGB();

    BYTE m_red = 0;
    BYTE m_blue = 0;
    BYTE m_green = 0;
    float m_hue = 0;
    float m_saturation = 0;
    float m_lightness = 0;
    bool m_bRGBValid = true;
    bool m_bHLSValid = false;
};
