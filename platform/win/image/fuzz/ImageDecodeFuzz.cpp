// Feeds arbitrary bytes to the picture decoders as a picture file or a
// picture from the database: BMP, GIF, JPEG, PNG, TIFF and icon or cursor
// files, each reached through its signature as every loader reaches it,
// and every frame of a GIF file as the movie player reads them.
// Icon and cursor files are also decoded for other display sizes, with the
// cursor's hot spot. A picture decodes into a buffer of exactly its size or
// is refused; anything else (a crash, a sanitizer report, a leak, a buffer
// of another size) is a fault.
#include "platform/win/image/ImageCodec.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void CheckDecoded(BOOL bDecoded, const ImagePixels& image)
{
    const bool bSized =
        image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (bDecoded ? image.IsEmpty() || !bSized : !image.pixels.empty()) std::abort();
}
} // namespace

void FuzzImageDecode(const uint8_t* pData, size_t nSize)
{
    ImagePixels image;
    CString strError;
    CheckDecoded(DecodeImage(pData, nSize, image, &strError), image);
    if (DetectImageFormat(pData, nSize) == ImageFormat::Gif)
    {
        // Every frame of an animated picture, each on the whole screen.
        GifMovie movie;
        const BOOL bMovie = DecodeGifFrames(pData, nSize, movie);
        if (bMovie == movie.frames.empty()) std::abort();
        for (const GifFrame& frame : movie.frames)
        {
            CheckDecoded(TRUE, frame.image);
            if (frame.image.width != movie.width || frame.image.height != movie.height)
                std::abort();
        }
    }
    if (DetectImageFormat(pData, nSize) != ImageFormat::Ico) return;
    for (int nSide : {16, 48})
    {
        ImagePixels icon;
        CheckDecoded(DecodeIcon(pData, nSize, nSide, nSide, icon), icon);
        int x = 0, y = 0;
        GetCursorFileHotSpot(pData, nSize, nSide, nSide, x, y);
    }
}

FAB_FUZZ_TARGET(FuzzImageDecode)
