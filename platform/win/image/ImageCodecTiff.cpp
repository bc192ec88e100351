// TIFF pictures through libtiff, read from memory: the first page, in any
// layout libtiff's RGBA reader handles, with alpha when the file has it.
// libtiff's messages go to our handlers, never to the terminal; the first
// error becomes the error text.
#include "platform/win/image/ImageCodecInternal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

using namespace imagecodec;

namespace
{

struct MemoryFile
{
    const BYTE* pData;
    toff_t nSize;
    toff_t nPos;
    char error[256];
};

tmsize_t ReadProc(thandle_t h, void* pBuffer, tmsize_t nWanted)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (nWanted <= 0 || f->nPos >= f->nSize) return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(nWanted), f->nSize - f->nPos);
    memcpy(pBuffer, f->pData + f->nPos, n);
    f->nPos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekProc(thandle_t h, toff_t nOffset, int nWhence)
{
    auto* f = static_cast<MemoryFile*>(h);
    std::int64_t base = 0;
    if (nWhence == SEEK_CUR)
        base = static_cast<std::int64_t>(f->nPos);
    else if (nWhence == SEEK_END)
        base = static_cast<std::int64_t>(f->nSize);
    // Relative moves arrive as unsigned offsets; read them back as signed.
    const std::int64_t delta = static_cast<std::int64_t>(nOffset);
    if (nWhence == SEEK_SET ? delta < 0
                            : (delta > 0 && base > INT64_MAX - delta) || base + delta < 0)
        return static_cast<toff_t>(-1);
    f->nPos = static_cast<toff_t>(base + delta);
    return f->nPos;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return static_cast<MemoryFile*>(h)->nSize;
}

int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int OnTiffError(TIFF*, void* pUser, const char*, const char* pszFormat, va_list args)
{
    auto* f = static_cast<MemoryFile*>(pUser);
    if (!f->error[0]) vsnprintf(f->error, sizeof f->error, pszFormat, args);
    return 1; // handled: nothing goes to the terminal
}

int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

BOOL TiffFail(CString* pError, const MemoryFile& file, const char* pszFallback)
{
    CString strError;
    strError.Format("The TIFF picture cannot be read: %s",
                    file.error[0] ? file.error : pszFallback);
    return Fail(pError, strError);
}

BOOL ReadFirstPage(TIFF* pTiff, MemoryFile& file, ImagePixels& out, CString* pError)
{
    uint32_t cx = 0, cy = 0;
    TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &cx);
    TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &cy);
    if (!CheckImageSize(cx, cy, pError)) return FALSE;
    char why[1024] = {};
    if (!TIFFRGBAImageOK(pTiff, why)) return TiffFail(pError, file, why);
    if (!out.Allocate(static_cast<int>(cx), static_cast<int>(cy)))
        return Fail(pError, "Not enough memory for the picture");
    if (!TIFFReadRGBAImageOriented(pTiff, cx, cy, out.pixels.data(), ORIENTATION_TOPLEFT, 1))
        return TiffFail(pError, file, "the image data is damaged");
    // libtiff gives red in the low byte and colours already multiplied by
    // alpha; swap red and blue into our order.
    for (std::uint32_t& px : out.pixels)
        px = (px & 0xFF00FF00u) | ((px & 0xFFu) << 16) | ((px >> 16) & 0xFFu);
    return TRUE;
}

} // namespace

namespace imagecodec
{

BOOL DecodeTiff(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    MemoryFile file{pData, static_cast<toff_t>(nSize), 0, {}};
    TIFFOpenOptions* pOptions = TIFFOpenOptionsAlloc();
    if (!pOptions) return Fail(pError, "Not enough memory for the picture");
    TIFFOpenOptionsSetErrorHandlerExtR(pOptions, OnTiffError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(pOptions, OnTiffWarning, &file);
    // No single allocation of the library may exceed what the largest
    // accepted picture needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(pOptions, static_cast<tmsize_t>(kMaxImagePixels * 4));
    // "m": never map the data as a file; it is already in memory.
    TIFF* pTiff = TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                    SizeProc, MapProc, UnmapProc, pOptions);
    TIFFOpenOptionsFree(pOptions);
    if (!pTiff) return TiffFail(pError, file, "not a TIFF file");
    const BOOL bOk = ReadFirstPage(pTiff, file, out, pError);
    TIFFClose(pTiff);
    if (!bOk) out.Clear();
    return bOk;
}

} // namespace imagecodec
