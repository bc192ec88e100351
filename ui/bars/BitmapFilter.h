// Bitmap filters for the tool-bar images: a chain of pixel steps over
// 32-bit top-down pixels (blue, green, red, unused), with a key colour that
// passes every step unchanged (the transparent colour of the images), and
// CFilterBitmap, a bitmap that runs a chain over its own pixels.
#pragma once

#include "platform/win/gdi/GdiObject.h"

class CBitmapFilter
{
public:
    CBitmapFilter() = default;
    virtual ~CBitmapFilter() = default;

    // Pixels of this colour pass unchanged.
    void SetKeyColor(COLORREF cr);
    void ClearKeyColor() { m_bKey = false; }
    bool IsKeyPixel(const BYTE* pBGRA) const
    {
        return m_bKey && pBGRA[0] == m_keyBlue && pBGRA[1] == m_keyGreen && pBGRA[2] == m_keyRed;
    }

    // The size the filter makes of a cx by cy picture; the base keeps it.
    virtual SIZE GetNewSize(int cx, int cy) const { return SIZE{cx, cy}; }
    // Writes the filtered pixels of pSrc into pDst; the base copies.
    virtual BOOL Process(const BYTE* pSrc, int cxSrc, int cySrc, BYTE* pDst, int cxDst,
                         int cyDst) const;

protected:
    bool m_bKey = false;
    BYTE m_keyRed = 0;
    BYTE m_keyGreen = 0;
    BYTE m_keyBlue = 0;
};

// Every pixel but the key colour becomes gray = (6 green + 3 red + blue) / 10.
class CGrayFilter : public CBitmapFilter
{
public:
    BOOL Process(const BYTE* pSrc, int cxSrc, int cySrc, BYTE* pDst, int cxDst,
                 int cyDst) const override;
};

// Every pixel but the key colour gets its HLS lightness moved by the step,
// up to 1 or down to 0; hue and saturation stay.
class CLightenFilter : public CBitmapFilter
{
public:
    explicit CLightenFilter(float fStep = 0) : m_fStep(fStep) {}
    BOOL Process(const BYTE* pSrc, int cxSrc, int cySrc, BYTE* pDst, int cxDst,
                 int cyDst) const override;

private:
    float m_fStep;
};

class CFilterBitmap : public CBitmap
{
public:
    // The colour the work buffer starts with.
    COLORREF m_crFill = RGB(255, 255, 255);

    // Runs the filters in order over the bitmap's pixels and makes the result
    // the bitmap. No filters: success, nothing changes; no bitmap or a
    // failing filter: failure, the old bitmap stays.
    BOOL ApplyFilters(const CBitmapFilter* const* pFilters, int nCount);
};
