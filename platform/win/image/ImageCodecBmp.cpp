// Windows bitmaps: BMP files and the device-independent bitmaps inside icon
// files. Reads the core (12-byte) and the information headers (40 bytes and
// the longer versions with colour masks), 1, 4, 8, 16, 24 and 32 bits per
// pixel, uncompressed, colour-masked and run-length coded (RLE8, RLE4),
// bottom-up and top-down.
#include "platform/win/image/ImageCodecInternal.h"

#include <array>

namespace imagecodec
{

namespace
{

constexpr DWORD kBiRgb = 0;
constexpr DWORD kBiRle8 = 1;
constexpr DWORD kBiRle4 = 2;
constexpr DWORD kBiBitfields = 3;
constexpr DWORD kBiAlphaBitfields = 6;

// One colour channel of a masked pixel: where its bits are and how many.
struct Channel
{
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;

    void Set(DWORD m)
    {
        mask = m;
        shift = 0;
        bits = 0;
        if (!m) return;
        while (!((m >> shift) & 1))
            ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1))
            ++bits;
    }
    // The channel's value scaled to 0-255.
    BYTE Get(DWORD v) const
    {
        if (!bits) return 0;
        const unsigned long long raw = (v & mask) >> shift;
        const unsigned long long maxRaw = (1ULL << bits) - 1;
        return static_cast<BYTE>((raw * 255 + maxRaw / 2) / maxRaw);
    }
};

// What the header of a device-independent bitmap says.
struct DibHeader
{
    long long width = 0;
    long long height = 0; // rows of the colour image, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = kBiRgb;
    Channel red, green, blue, alpha;
    std::array<std::uint32_t, 256> palette{}; // opaque pixels
    size_t pixelOffset = 0;                   // from the header's start, for packed bitmaps
};

// Reads the header, the masks and the colour table. For an icon the height
// is halved (icons count the mask rows in it). Offsets are relative to pDib.
BOOL ParseDibHeader(const BYTE* pDib, size_t nSize, bool bIcon, DibHeader& h, CString* pError)
{
    if (nSize < 4) return Fail(pError, "The bitmap is truncated");
    const DWORD nHeader = ReadLE32(pDib);
    size_t nPaletteEntry = 4;
    DWORD nColorsUsed = 0;
    if (nHeader == 12)
    {
        if (nSize < 12) return Fail(pError, "The bitmap is truncated");
        h.width = ReadLE16(pDib + 4);
        h.height = ReadLE16(pDib + 6);
        h.bitCount = ReadLE16(pDib + 10);
        nPaletteEntry = 3;
    }
    else if (nHeader >= 40 && nHeader <= 1024)
    {
        if (nSize < nHeader) return Fail(pError, "The bitmap is truncated");
        h.width = static_cast<std::int32_t>(ReadLE32(pDib + 4));
        h.height = static_cast<std::int32_t>(ReadLE32(pDib + 8));
        h.bitCount = ReadLE16(pDib + 14);
        h.compression = ReadLE32(pDib + 16);
        nColorsUsed = ReadLE32(pDib + 32);
    }
    else
    {
        return Fail(pError, "The bitmap has an unknown header");
    }
    if (h.height < 0)
    {
        h.topDown = true;
        h.height = -h.height;
    }
    if (bIcon) h.height /= 2;
    if (!CheckImageSize(h.width, h.height, pError)) return FALSE;

    const int bpp = h.bitCount;
    const DWORD c = h.compression;
    const bool bValid = (c == kBiRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 ||
                                         bpp == 24 || bpp == 32)) ||
                        (c == kBiRle8 && bpp == 8) || (c == kBiRle4 && bpp == 4) ||
                        ((c == kBiBitfields || c == kBiAlphaBitfields) && (bpp == 16 || bpp == 32));
    if (!bValid)
    {
        if (pError)
            pError->Format(
                "The bitmap's format (%d bits per pixel, compression %u) is not supported", bpp,
                static_cast<unsigned>(c));
        return FALSE;
    }
    if ((c == kBiRle8 || c == kBiRle4) && (h.topDown || bIcon))
        return Fail(pError, "The bitmap is damaged (a run-length coded bitmap must be bottom-up)");

    size_t pos = nHeader;
    if (c == kBiBitfields || c == kBiAlphaBitfields)
    {
        // Masks live in the longer headers, or right after a 40-byte one.
        const size_t nMasks = (c == kBiAlphaBitfields) ? 4 : 3;
        const BYTE* pMasks = pDib + 40;
        if (nHeader < 40 + 4 * nMasks)
        {
            if (nSize < pos + 4 * nMasks) return Fail(pError, "The bitmap is truncated");
            pos += 4 * nMasks;
        }
        h.red.Set(ReadLE32(pMasks));
        h.green.Set(ReadLE32(pMasks + 4));
        h.blue.Set(ReadLE32(pMasks + 8));
        if (nMasks == 4 || nHeader >= 56) h.alpha.Set(ReadLE32(pMasks + 12));
    }
    else if (bpp == 16)
    {
        h.red.Set(0x7C00);
        h.green.Set(0x03E0);
        h.blue.Set(0x001F);
    }
    else if (bpp == 24 || bpp == 32)
    {
        h.red.Set(0x00FF0000);
        h.green.Set(0x0000FF00);
        h.blue.Set(0x000000FF);
        if (bpp == 32) h.alpha.Set(0xFF000000);
    }

    // The colour table; depths above 8 may carry one that nothing uses.
    size_t nEntries = 0;
    if (bpp <= 8)
    {
        nEntries = nColorsUsed ? nColorsUsed : (1u << bpp);
        if (nEntries > 256) return Fail(pError, "The bitmap's colour table is damaged");
    }
    else if (nColorsUsed <= 256)
    {
        nEntries = nColorsUsed;
    }
    if (nSize < pos + nEntries * nPaletteEntry)
        return Fail(pError, "The bitmap's colour table is truncated");
    h.palette.fill(0xFF000000u);
    if (bpp <= 8)
    {
        for (size_t i = 0; i < nEntries; ++i)
        {
            const BYTE* e = pDib + pos + i * nPaletteEntry;
            h.palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                           (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
        }
    }
    h.pixelOffset = pos + nEntries * nPaletteEntry;
    return TRUE;
}

size_t RowBytes(long long width, int bitCount)
{
    return static_cast<size_t>(((width * bitCount + 31) / 32) * 4);
}

// Uncompressed pixels. Alpha from a 32-bit or masked 16-bit bitmap is used
// only when some pixel has a non-zero alpha: most writers leave it 0.
BOOL DecodeUncompressed(const DibHeader& h, const BYTE* pBits, size_t nAvail, ImagePixels& out,
                        bool& bAlphaUsed, CString* pError)
{
    const size_t nStride = RowBytes(h.width, h.bitCount);
    const size_t nLastRow = static_cast<size_t>((h.width * h.bitCount + 7) / 8);
    // The last row's padding may be missing; its pixels may not.
    if (nAvail < nStride * (h.height - 1) + nLastRow)
        return Fail(pError, "The bitmap's pixels are truncated");
    if (!out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height)))
        return Fail(pError, "Not enough memory for the picture");

    bool bAnyAlpha = false;
    if (h.alpha.bits)
    {
        for (long long y = 0; y < h.height && !bAnyAlpha; ++y)
        {
            const BYTE* pRow = pBits + nStride * y;
            for (long long x = 0; x < h.width; ++x)
            {
                const DWORD v = h.bitCount == 32 ? ReadLE32(pRow + 4 * x) : ReadLE16(pRow + 2 * x);
                if (h.alpha.Get(v))
                {
                    bAnyAlpha = true;
                    break;
                }
            }
        }
    }
    bAlphaUsed = bAnyAlpha;

    for (long long row = 0; row < h.height; ++row)
    {
        const BYTE* pRow = pBits + nStride * row;
        const int y = static_cast<int>(h.topDown ? row : h.height - 1 - row);
        std::uint32_t* pOut = &out.At(0, y);
        for (long long x = 0; x < h.width; ++x)
        {
            switch (h.bitCount)
            {
            case 1:
                pOut[x] = h.palette[(pRow[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                pOut[x] = h.palette[(pRow[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
                break;
            case 8:
                pOut[x] = h.palette[pRow[x]];
                break;
            case 24:
                pOut[x] = 0xFF000000u | (static_cast<std::uint32_t>(pRow[3 * x + 2]) << 16) |
                          (static_cast<std::uint32_t>(pRow[3 * x + 1]) << 8) | pRow[3 * x];
                break;
            default:
            {
                const DWORD v = h.bitCount == 32 ? ReadLE32(pRow + 4 * x) : ReadLE16(pRow + 2 * x);
                const BYTE a = bAnyAlpha ? h.alpha.Get(v) : 0xFF;
                pOut[x] = MakePremultipliedPixel(a, h.red.Get(v), h.green.Get(v), h.blue.Get(v));
                break;
            }
            }
        }
    }
    return TRUE;
}

// Run-length coded pixels (8 or 4 bits). Pixels the runs skip stay
// transparent. Data that ends before the last row is refused.
BOOL DecodeRle(const DibHeader& h, const BYTE* pBits, size_t nAvail, ImagePixels& out,
               CString* pError)
{
    if (!out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height)))
        return Fail(pError, "Not enough memory for the picture");
    const bool b4 = h.compression == kBiRle4;
    long long x = 0;
    long long row = 0; // counted from the bottom
    size_t pos = 0;
    auto put = [&](unsigned index)
    {
        if (x < h.width && row < h.height)
            out.At(static_cast<int>(x), static_cast<int>(h.height - 1 - row)) = h.palette[index];
        ++x;
    };
    for (;;)
    {
        if (pos + 2 > nAvail)
        {
            // Some writers stop after the last row without an end mark.
            if (row >= h.height) return TRUE;
            return Fail(pError, "The bitmap's pixels are truncated");
        }
        const BYTE n = pBits[pos];
        const BYTE v = pBits[pos + 1];
        pos += 2;
        if (n > 0)
        {
            for (int i = 0; i < n; ++i)
                put(b4 ? ((i % 2) ? (v & 0x0F) : (v >> 4)) : v);
            continue;
        }
        if (v == 0)
        {
            x = 0;
            ++row;
        }
        else if (v == 1)
        {
            return TRUE;
        }
        else if (v == 2)
        {
            if (pos + 2 > nAvail) return Fail(pError, "The bitmap's pixels are truncated");
            x += pBits[pos];
            row += pBits[pos + 1];
            pos += 2;
        }
        else
        {
            const size_t nBytes = b4 ? (v + 1u) / 2 : v;
            const size_t nPadded = (nBytes + 1) & ~size_t(1);
            if (pos + nBytes > nAvail) return Fail(pError, "The bitmap's pixels are truncated");
            for (int i = 0; i < v; ++i)
                put(b4 ? ((i % 2) ? (pBits[pos + i / 2] & 0x0F) : (pBits[pos + i / 2] >> 4))
                       : pBits[pos + i]);
            pos += nPadded;
        }
        if (row > h.height) return Fail(pError, "The bitmap's pixels are damaged");
    }
}

} // namespace

BOOL DecodeBmp(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    if (nSize < 14 + 12 || pData[0] != 'B' || pData[1] != 'M')
        return Fail(pError, "The bitmap file is truncated");
    const DWORD nOffBits = ReadLE32(pData + 10);
    DibHeader h;
    if (!ParseDibHeader(pData + 14, nSize - 14, false, h, pError)) return FALSE;
    // The pixels start where the file header says; 0 is taken as "right
    // after the colour table", as some writers leave it.
    const size_t nBits = nOffBits ? nOffBits : 14 + h.pixelOffset;
    if (nBits >= nSize) return Fail(pError, "The bitmap's pixels are missing");
    if (h.compression == kBiRle8 || h.compression == kBiRle4)
        return DecodeRle(h, pData + nBits, nSize - nBits, out, pError);
    bool bAlphaUsed = false;
    return DecodeUncompressed(h, pData + nBits, nSize - nBits, out, bAlphaUsed, pError);
}

BOOL DecodeIconDib(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    DibHeader h;
    if (!ParseDibHeader(pData, nSize, true, h, pError)) return FALSE;
    if (h.pixelOffset > nSize) return Fail(pError, "The icon's pixels are missing");
    bool bAlphaUsed = false;
    if (!DecodeUncompressed(h, pData + h.pixelOffset, nSize - h.pixelOffset, out, bAlphaUsed,
                            pError))
        return FALSE;
    if (bAlphaUsed && h.bitCount == 32)
        return TRUE; // the alpha channel decides; the mask is only for old systems

    // The 1-bit mask below the colour image: a set bit is transparent.
    const size_t nMaskOffset = h.pixelOffset + RowBytes(h.width, h.bitCount) * h.height;
    const size_t nMaskStride = RowBytes(h.width, 1);
    if (nMaskOffset > nSize || nSize - nMaskOffset < nMaskStride * h.height)
        return Fail(pError, "The icon's mask is truncated");
    const BYTE* pMask = pData + nMaskOffset;
    for (long long row = 0; row < h.height; ++row)
    {
        const BYTE* pRow = pMask + nMaskStride * row;
        const int y = static_cast<int>(h.topDown ? row : h.height - 1 - row);
        for (long long x = 0; x < h.width; ++x)
        {
            if ((pRow[x / 8] >> (7 - x % 8)) & 1) out.At(static_cast<int>(x), y) = 0;
        }
    }
    return TRUE;
}

} // namespace imagecodec
