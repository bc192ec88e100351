// PNG pictures through libpng's memory reader. Every colour type and depth
// comes out as 8-bit colour with alpha, which is then premultiplied.
#include "platform/win/image/ImageCodecInternal.h"

#include <cstring>

#include <png.h>

namespace
{

// Whether the chunks after the signature run whole up to the end chunk. The
// reader itself stops after the last pixel row, so a file cut inside its
// last chunks would otherwise pass as whole.
bool ReachesEndChunk(const BYTE* pData, size_t nSize)
{
    size_t pos = 8;
    while (nSize - pos >= 12)
    {
        const size_t nLength = (static_cast<size_t>(pData[pos]) << 24) | (pData[pos + 1] << 16) |
                               (pData[pos + 2] << 8) | pData[pos + 3];
        if (nLength > nSize - pos - 12) return false;
        if (!memcmp(pData + pos + 4, "IEND", 4)) return true;
        pos += 12 + nLength;
    }
    return false;
}

} // namespace

namespace imagecodec
{

BOOL DecodePng(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    if (nSize < 8 || !ReachesEndChunk(pData, nSize))
        return Fail(pError, "The PNG picture is truncated");
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, pData, nSize))
    {
        CString strError;
        strError.Format("The PNG picture is damaged: %s", image.message);
        png_image_free(&image);
        return Fail(pError, strError);
    }
    if (!CheckImageSize(image.width, image.height, pError))
    {
        png_image_free(&image);
        return FALSE;
    }
    // Blue, green, red, alpha bytes: on this little-endian machine one
    // 0xAARRGGBB word per pixel.
    image.format = PNG_FORMAT_BGRA;
    if (!out.Allocate(static_cast<int>(image.width), static_cast<int>(image.height)))
    {
        png_image_free(&image);
        return Fail(pError, "Not enough memory for the picture");
    }
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
    {
        CString strError;
        strError.Format("The PNG picture is damaged: %s", image.message);
        png_image_free(&image);
        out.Clear();
        return Fail(pError, strError);
    }
    png_image_free(&image);
    for (std::uint32_t& px : out.pixels)
    {
        const BYTE a = static_cast<BYTE>(px >> 24);
        if (a != 0xFF)
            px = MakePremultipliedPixel(a, static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8),
                                        static_cast<BYTE>(px));
    }
    return TRUE;
}

} // namespace imagecodec
