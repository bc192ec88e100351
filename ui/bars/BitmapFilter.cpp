/*
 * Runs a chain of pixel filters over a bitmap and replaces the bitmap with the result.
 * ApplyFilters reads the pixels into one buffer, lets each filter write into a second one and
 * swaps the two, so the output of one step is the input of the next. The gray and lighten filters
 * first let the base class check the arguments and copy the picture, then change the copy in place
 * and skip key pixels. The old bitmap is given up only after the new one is complete.
 */
#include "ui/bars/BitmapFilter.h"

#include "ui/app/ColorHLS.h"

#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DCApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

void CBitmapFilter::SetKeyColor(COLORREF cr)
{
    // The flag, not a special colour value, says whether there is a key, so black can be a key
    // too.
    m_bKey = true;
    m_keyRed = GetRValue(cr);
    m_keyGreen = GetGValue(cr);
    m_keyBlue = GetBValue(cr);
}

BOOL CBitmapFilter::Process(const BYTE* pSrc, int cxSrc, int cySrc, BYTE* pDst, int cxDst,
                            int cyDst) const
{
    // The base filter can't scale: a filter whose GetNewSize changes the size has to write its
    // pixels without this copy.
    if (!pSrc || !pDst || cxSrc != cxDst || cySrc != cyDst) return FALSE;
    std::memcpy(pDst, pSrc, static_cast<size_t>(cxSrc) * static_cast<size_t>(cySrc) * 4);
    return TRUE;
}

BOOL CGrayFilter::Process(const BYTE* pSrc, int cxSrc, int cySrc, BYTE* pDst, int cxDst,
                          int cyDst) const
{
    if (!CBitmapFilter::Process(pSrc, cxSrc, cySrc, pDst, cxDst, cyDst)) return FALSE;
    const size_t nPixels = static_cast<size_t>(cxDst) * static_cast<size_t>(cyDst);
    for (size_t i = 0; i < nPixels; ++i)
    {
        BYTE* p = pDst + i * 4;
        if (IsKeyPixel(p)) continue;
        // The weights add up to 10, so white stays 2550 / 10 = 255 and the result always fits a
        // byte. Pure red gives 765 / 10 = 76.
        const BYTE gray = static_cast<BYTE>((6 * p[1] + 3 * p[2] + p[0]) / 10);
        p[0] = p[1] = p[2] = gray;
    }
    return TRUE;
}

BOOL CLightenFilter::Process(const BYTE* pSrc, int cxSrc, int cySrc, BYTE* pDst, int cxDst,
                             int cyDst) const
{
    if (!CBitmapFilter::Process(pSrc, cxSrc, cySrc, pDst, cxDst, cyDst)) return FALSE;
    const size_t nPixels = static_cast<size_t>(cxDst) * static_cast<size_t>(cyDst);
    for (size_t i = 0; i < nPixels; ++i)
    {
        BYTE* p = pDst + i * 4;
        if (IsKeyPixel(p)) continue;
        CColorHLS colour;
        colour.SetRGB(p[2], p[1], p[0]);
        const float l = colour.GetLightness();
        // A step of 0.2 takes lightness 0.9 to 1, not 1.1. A pixel already at the limit, or a zero
        // step, keeps its copied bytes without a conversion.
        if (m_fStep > 0 && l < 1)
            colour.SetLightness(std::min(1.0f, l + m_fStep));
        else if (m_fStep < 0 && l > 0)
            colour.SetLightness(std::max(0.0f, l + m_fStep));
        else
            continue;
        p[0] = colour.GetBlue();
        p[1] = colour.GetGreen();
        p[2] = colour.GetRed();
    }
    return TRUE;
}

namespace
{

BITMAPINFO TopDownHeader(int cx, int cy)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // The negative height asks for the top row first. Rows of 32-bit pixels have no padding, so
    // pixel i starts at byte i * 4, as the filters assume.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(cx * cy * 4);
    return bmi;
}

void Fill(std::vector<BYTE>& buffer, COLORREF cr)
{
    if (cr == RGB(255, 255, 255) || cr == RGB(0, 0, 0))
    {
        std::fill(buffer.begin(), buffer.end(), cr ? BYTE{255} : BYTE{0});
        return;
    }
    for (size_t i = 0; i + 3 < buffer.size(); i += 4)
    {
        buffer[i] = GetBValue(cr);
        buffer[i + 1] = GetGValue(cr);
        buffer[i + 2] = GetRValue(cr);
        buffer[i + 3] = 0;
    }
}

} // namespace

BOOL CFilterBitmap::ApplyFilters(const CBitmapFilter* const* pFilters, int nCount)
{
    // This test comes before the one for a bitmap, so an empty object with no filters still
    // succeeds.
    if (nCount <= 0 || !pFilters) return TRUE;
    HBITMAP hOld = static_cast<HBITMAP>(m_hObject);
    if (!hOld) return FALSE;
    BITMAP bm{};
    if (!GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;

    int cx = bm.bmWidth, cy = bm.bmHeight;
    HDC hScreen = ::GetDC(nullptr);
    BITMAPINFO bmi = TopDownHeader(cx, cy);
    std::vector<BYTE> source(static_cast<size_t>(cx) * static_cast<size_t>(cy) * 4);
    const int nLines =
        ::GetDIBits(hScreen, hOld, 0, static_cast<UINT>(cy), source.data(), &bmi, DIB_RGB_COLORS);
    if (nLines != cy)
    {
        ::ReleaseDC(nullptr, hScreen);
        return FALSE;
    }

    // The work buffer is as large as the largest picture of the chain.
    int cxMax = cx, cyMax = cy;
    {
        // Width and height are maximised separately: 16x16 turned into 32x8 reserves 32x16.
        int w = cx, h = cy;
        for (int i = 0; i < nCount; ++i)
        {
            const SIZE next = pFilters[i]->GetNewSize(w, h);
            w = next.cx;
            h = next.cy;
            cxMax = std::max(cxMax, w);
            cyMax = std::max(cyMax, h);
        }
    }
    std::vector<BYTE> work(static_cast<size_t>(cxMax) * static_cast<size_t>(cyMax) * 4);
    Fill(work, m_crFill);

    for (int i = 0; i < nCount; ++i)
    {
        const SIZE next = pFilters[i]->GetNewSize(cx, cy);
        const size_t nNeeded = static_cast<size_t>(next.cx) * static_cast<size_t>(next.cy) * 4;
        // After a swap the target is the former source, which may be too small. If a 16x16 picture
        // grows to 32x32, the second step finds 1024 bytes where it needs 4096.
        if (work.size() < nNeeded) work.resize(nNeeded);
        if (!pFilters[i]->Process(source.data(), cx, cy, work.data(), next.cx, next.cy))
        {
            ::ReleaseDC(nullptr, hScreen);
            return FALSE;
        }
        std::swap(source, work);
        cx = next.cx;
        cy = next.cy;
    }

    HBITMAP hNew = ::CreateCompatibleBitmap(hScreen, cx, cy);
    bmi = TopDownHeader(cx, cy);
    const bool bSet = hNew && ::SetDIBits(hScreen, hNew, 0, static_cast<UINT>(cy), source.data(),
                                          &bmi, DIB_RGB_COLORS) == cy;
    ::ReleaseDC(nullptr, hScreen);
    if (!bSet)
    {
        if (hNew) ::DeleteObject(hNew);
        return FALSE;
    }
    // The old handle must be deleted before Attach overwrites it; from then on this object owns
    // the new bitmap.
    DeleteObject();
    Attach(hNew);
    return TRUE;
}
