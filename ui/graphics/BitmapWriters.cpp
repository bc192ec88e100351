/*
 * Turns a GDI bitmap into a picture file along two paths that share the row-size and colour-table
 * rules at the top. The bitmap path reads the pixels at a depth chosen from the display's and
 * writes headers, colour table and rows straight out. The JPEG path is left to the caller to join
 * up: BitmapToDib fills a global memory block, and WriteJpegFile takes its locked header, unpacks
 * the pixels through DibToRgbRows and hands the rows to the encoder. Nothing is kept between
 * calls.
 */
#include "ui/graphics/BitmapWriters.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/image/ImageCodec.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

#pragma pack(push, 2)
// The layout goes to disk as it stands. With default packing bfSize would move from offset 2 to
// offset 4 and the header would grow from 14 to 16 bytes, hence the packing and the size check.
struct BitmapFileHeader
{
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 14);

// Rows are padded to whole 32-bit units. A row 10 pixels wide at 24 bits takes 240 bits: (240 +
// 31) / 32 is 8 units, so 32 bytes, 2 of them padding.
int DibStride(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// Returns 0 for depths that store colours directly and -1 for depths not supported here. Callers
// must test for -1 before using the result as a size, unless the depth comes from FileDepth, which
// gives supported ones only.
int ColorTableEntries(int bits)
{
    switch (bits)
    {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 16:
    case 24:
    case 32:
        return 0;
    default:
        return -1;
    }
}

// The depth the display's bits per pixel x planes give a bitmap file.
int FileDepth(int nDisplayBits)
{
    // Each depth is rounded up to the next one in this list, so a 16-bit display gives a 24-bit
    // file and no 16-bit file is written.
    if (nDisplayBits <= 1) return 1;
    if (nDisplayBits <= 4) return 4;
    if (nDisplayBits <= 8) return 8;
    if (nDisplayBits <= 24) return 24;
    return 32;
}

int DisplayBits()
{
    HDC hdc = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Without a display context, 32 makes FileDepth choose the depth that needs no colour table.
    if (!hdc) return 32;
    const int bits = ::GetDeviceCaps(hdc, BITSPIXEL) * ::GetDeviceCaps(hdc, PLANES);
    ::DeleteDC(hdc);
    return bits;
}

// Reads the bitmap's bits in the header's format with the default palette
// selected in the screen context. TRUE when every row was read.
BOOL ReadBits(HBITMAP hBitmap, BITMAPINFO* pInfo, void* pBits, int nHeight)
{
    HDC hdc = ::GetDC(nullptr);
    HPALETTE hOld =
        ::SelectPalette(hdc, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), FALSE);
    ::RealizePalette(hdc);
    // For depths of up to 8 bits GetDIBits also fills the colour table behind the header, so pInfo
    // must have room for it. The bitmap must not be selected into a device context during the
    // call.
    const int lines =
        ::GetDIBits(hdc, hBitmap, 0, static_cast<UINT>(nHeight), pBits, pInfo, DIB_RGB_COLORS);
    if (hOld) ::SelectPalette(hdc, hOld, FALSE);
    ::ReleaseDC(nullptr, hdc);
    return lines == nHeight;
}

} // namespace

BOOL SaveBitmapFile(HBITMAP hBitmap, LPCTSTR pszPath)
{
    if (!hBitmap) return FALSE;
    return SaveBitmapFileAtDepth(hBitmap, pszPath, DisplayBits());
}

BOOL SaveBitmapFileAtDepth(HBITMAP hBitmap, LPCTSTR pszPath, int nDisplayBits)
{
    BITMAP bm{};
    if (!hBitmap || !pszPath || !*pszPath || !::GetObject(hBitmap, sizeof bm, &bm)) return FALSE;
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 ||
        static_cast<long long>(bm.bmWidth) * bm.bmHeight > kMaxImagePixels)
        return FALSE;
    const int bits = FileDepth(nDisplayBits);
    const size_t colorBytes = static_cast<size_t>(ColorTableEntries(bits)) * sizeof(RGBQUAD);
    const size_t imageBytes = static_cast<size_t>(bm.bmHeight) * DibStride(bm.bmWidth, bits);

    // Header, colour table and rows lie in one block in file order, so GetDIBits can fill it in
    // place and a single write puts it all out.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + colorBytes + imageBytes);
    auto* pInfo = reinterpret_cast<BITMAPINFO*>(block.data());
    BITMAPINFOHEADER& h = pInfo->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    BYTE* pBits = block.data() + sizeof(BITMAPINFOHEADER) + colorBytes;
    if (!ReadBits(hBitmap, pInfo, pBits, bm.bmHeight)) return FALSE;
    // The file states the image size the rows take, as computed here.
    h.biSizeImage = 0;

    BitmapFileHeader fh{};
    fh.bfType = 0x4D42; // "BM"
    fh.bfSize = static_cast<DWORD>(sizeof fh + block.size());
    // The pixels start after both headers and the table: at 8 bits that is 14 + 40 + 256 * 4 =
    // 1078.
    fh.bfOffBits = static_cast<DWORD>(sizeof fh + sizeof(BITMAPINFOHEADER) + colorBytes);

    FILE* f = std::fopen(pszPath, "wb");
    if (!f) return FALSE;
    // Every write and the close are checked: a short file would pass for a
    // picture, so it is removed.
    bool ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 &&
              std::fwrite(block.data(), block.size(), 1, f) == 1;
    // Closing flushes what is still buffered, so a full disk may show up only here, after both
    // writes seemed to succeed.
    if (std::fclose(f) != 0) ok = false;
    if (!ok)
    {
        RemovePartialImageFile(pszPath);
        return FALSE;
    }
    return TRUE;
}

namespace JpegFileWriter
{

HGLOBAL BitmapToDib(HBITMAP hBitmap)
{
    BITMAP bm{};
    if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm)) return nullptr;
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 ||
        static_cast<long long>(bm.bmWidth) * bm.bmHeight > kMaxImagePixels)
        return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    h.biCompression = BI_RGB;
    const int entries = ColorTableEntries(h.biBitCount);
    if (entries < 0) return nullptr;
    const size_t headBytes = sizeof h + static_cast<size_t>(entries) * sizeof(RGBQUAD);

    // The block starts with room for the header and colour table only; it grows once the size of
    // the rows is known from the query below.
    HGLOBAL hDib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headBytes);
    if (!hDib) return nullptr;
    auto* pHead = static_cast<BITMAPINFOHEADER*>(::GlobalLock(hDib));
    *pHead = h;
    HDC hdc = ::GetDC(nullptr);
    HPALETTE hOld =
        ::SelectPalette(hdc, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), FALSE);
    ::RealizePalette(hdc);
    // Let the system state the image size; compute it when it does not.
    ::GetDIBits(hdc, hBitmap, 0, static_cast<UINT>(h.biHeight), nullptr,
                reinterpret_cast<BITMAPINFO*>(pHead), DIB_RGB_COLORS);
    if (pHead->biSizeImage == 0)
        pHead->biSizeImage = static_cast<DWORD>(DibStride(h.biWidth, h.biBitCount) * h.biHeight);
    const size_t total = headBytes + pHead->biSizeImage;
    ::GlobalUnlock(hDib);

    // Growing a moveable block may move it, so it is unlocked first and the header pointer is
    // fetched again afterwards. When growing fails the old block still exists under hDib, and the
    // common failure exit frees it.
    bool ok = ::GlobalReAlloc(hDib, total, GMEM_MOVEABLE | GMEM_ZEROINIT) != nullptr;
    if (ok)
    {
        pHead = static_cast<BITMAPINFOHEADER*>(::GlobalLock(hDib));
        ok = ::GetDIBits(hdc, hBitmap, 0, static_cast<UINT>(h.biHeight),
                         reinterpret_cast<BYTE*>(pHead) + headBytes,
                         reinterpret_cast<BITMAPINFO*>(pHead), DIB_RGB_COLORS) == h.biHeight;
        ::GlobalUnlock(hDib);
    }
    if (hOld) ::SelectPalette(hdc, hOld, FALSE);
    ::ReleaseDC(nullptr, hdc);
    if (!ok)
    {
        ::GlobalFree(hDib);
        return nullptr;
    }
    return hDib;
}

// Expects uncompressed rows behind a colour table of full length (2, 16 or 256 entries, none above
// 8 bits), and one pointer in ppRows for each row of the picture. Rows wider than nRowBytes / 3
// pixels are cut; in wider buffers the bytes after the last pixel stay untouched.
BOOL DibToRgbRows(const BITMAPINFOHEADER* pDib, int nRowBytes, BYTE** ppRows, CString* pError)
{
    if (!pDib || nRowBytes <= 0 || !ppRows)
    {
        if (pError) *pError = "Invalid input data";
        return FALSE;
    }
    const int entries = ColorTableEntries(pDib->biBitCount);
    if (entries < 0)
    {
        if (pError) *pError = "Invalid bitmap bit count";
        return FALSE;
    }
    const int width = pDib->biWidth;
    const int height = pDib->biHeight < 0 ? -pDib->biHeight : pDib->biHeight;
    const int bits = pDib->biBitCount;
    // Never write past the caller's rows.
    const int cx = std::min(width, nRowBytes / 3);
    const auto* colors =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(pDib) + pDib->biSize);
    const BYTE* pPixels = reinterpret_cast<const BYTE*>(colors + entries);
    const int stride = DibStride(width, bits);
    auto fromTable = [&](int index, BYTE* out)
    {
        const RGBQUAD& q = colors[index < entries ? index : 0];
        out[0] = q.rgbRed;
        out[1] = q.rgbGreen;
        out[2] = q.rgbBlue;
    };
    // Spreads a 5-bit channel over a byte: 2 gives 24 and 30 gives 248. The top value needs its
    // own case, because 8 * 31 + 8 is 256, which would wrap to 0 in a byte.
    auto expand5 = [](unsigned v) -> BYTE
    {
        if (v == 0) return 0;
        if (v == 1) return 16;
        if (v == 31) return 255;
        return static_cast<BYTE>(8 * v + 8);
    };
    for (int y = 0; y < height; ++y)
    {
        // Bottom-up rows: the last source row is the top of the picture.
        const int srcRow = pDib->biHeight < 0 ? y : height - 1 - y;
        const BYTE* src = pPixels + static_cast<size_t>(srcRow) * stride;
        BYTE* out = ppRows[y];
        for (int x = 0; x < cx; ++x, out += 3)
        {
            switch (bits)
            {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 9 reads byte 1 and shifts by 6.
                // At 4 bits, likewise, even pixels take the upper half of the byte.
                fromTable((src[x >> 3] >> (7 - (x & 7))) & 1, out);
                break;
            case 4:
                fromTable((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF, out);
                break;
            case 8:
                fromTable(src[x], out);
                break;
            case 16:
            {
                const unsigned v = src[x * 2] | (src[x * 2 + 1] << 8);
                out[0] = expand5((v >> 10) & 0x1F);
                out[1] = expand5((v >> 5) & 0x1F);
                out[2] = expand5(v & 0x1F);
                break;
            }
            case 24:
                // Source pixels are stored blue first, so the outer two bytes change places.
                out[0] = src[x * 3 + 2];
                out[1] = src[x * 3 + 1];
                out[2] = src[x * 3];
                break;
            default:
                out[0] = src[x * 4 + 2];
                out[1] = src[x * 4 + 1];
                out[2] = src[x * 4];
                break;
            }
        }
    }
    return TRUE;
}

BOOL WriteJpegFile(const BITMAPINFOHEADER* pDib, int nQuality, LPCTSTR pszPath, CString* pError)
{
    if (nQuality < 0 || nQuality > 100 || !pDib)
    {
        if (pError) *pError = "Invalid input data";
        return FALSE;
    }
    // From here on pError is required, since the result is judged by whether it stays empty. The
    // check above can still fail without it.
    if (!pError) return FALSE;
    if (!pszPath || !*pszPath)
    {
        *pError = "Invalid input data";
        return FALSE;
    }
    pError->Empty();
    const int width = pDib->biWidth;
    const int height = pDib->biHeight < 0 ? -pDib->biHeight : pDib->biHeight;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxImagePixels)
    {
        *pError = "Invalid input data";
        return FALSE;
    }
    const int rowBytes = width * 3;
    std::vector<BYTE> rgb(static_cast<size_t>(rowBytes) * height);
    // The row pointers all point into rgb, which therefore must not be resized while they are in
    // use.
    std::vector<BYTE*> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = rgb.data() + static_cast<size_t>(y) * rowBytes;
    if (!DibToRgbRows(pDib, rowBytes, rows.data(), pError)) return FALSE;
    CString strError;
    if (!WriteJpegRgbRows(rows.data(), width, height, nQuality, pszPath, &strError))
    {
        *pError = strError;
        return FALSE;
    }
    return pError->IsEmpty();
}

} // namespace JpegFileWriter
