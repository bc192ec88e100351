// GIF pictures through giflib: the first frame of the file on its logical
// screen, with the frame's transparent colour (when it has one) and the
// parts of the screen the frame does not cover left transparent.
#include "platform/win/image/ImageCodecInternal.h"

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

using namespace imagecodec;

namespace
{

// Decodes GIF data held in memory into pixels, either as one still picture or as a list of
// finished animation frames. DecodeGif and DecodeGifFrames each put a MemoryReader on the stack,
// open giflib on it with ReadFromMemory as the read callback, run a record loop and close the
// handle. The loops take records in file order, because a graphics control extension describes the
// image that follows it. Both send rows through ReadImageLines to a storing lambda, which colours
// them with MapColor. If a loop fails, the entry function empties the output.
struct MemoryReader
{
    // Borrowed, not copied: the caller's buffer must stay valid until the GIF handle is closed.
    const BYTE* pData;
    size_t nSize;
    // Never exceeds nSize, so the subtraction in ReadFromMemory cannot wrap around.
    size_t nPos;
};

int ReadFromMemory(GifFileType* pGif, GifByteType* pBuffer, int nWanted)
{
    auto* pReader = static_cast<MemoryReader*>(pGif->UserData);
    const size_t nLeft = pReader->nSize - pReader->nPos;
    // A negative request counts as zero; cast straight to size_t it would become a huge length.
    const size_t n = std::min(nLeft, static_cast<size_t>(std::max(nWanted, 0)));
    memcpy(pBuffer, pReader->pData + pReader->nPos, n);
    pReader->nPos += n;
    // A count below nWanted tells giflib that the data has run out.
    return static_cast<int>(n);
}

BOOL GifFail(CString* pError, int nGifError)
{
    CString strError;
    // Null for a code giflib does not know, hence the fallback text.
    const char* pszWhy = GifErrorString(nGifError);
    strError.Format("The GIF picture cannot be read: %s", pszWhy ? pszWhy : "unknown error");
    return Fail(pError, strError);
}

// The opaque pixel of a colour-table index (black past the table's end).
std::uint32_t MapColor(const ColorMapObject* pMap, int index)
{
    // Pixel values can go up to 255 while the table may be shorter: index 200 in a 128-colour
    // table gives black instead of a read past its end.
    if (index >= pMap->ColorCount) return 0xFF000000u;
    return 0xFF000000u | (static_cast<std::uint32_t>(pMap->Colors[index].Red) << 16) |
           (static_cast<std::uint32_t>(pMap->Colors[index].Green) << 8) | pMap->Colors[index].Blue;
}

// Reads the rows of the image just described into `line`, in the order the
// file holds them (the four passes of an interlaced image), handing each
// row's number to storeLine.
template <typename StoreLine>
BOOL ReadImageLines(GifFileType* pGif, std::vector<GifPixelType>& line, StoreLine storeLine,
                    CString* pError)
{
    const GifImageDesc& desc = pGif->Image;
    // First row and row distance of each interlace pass. For a height of 10 the file holds rows 0,
    // 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int row = start; row < desc.Height; row += step)
        {
            // Overwrites `line` each time, so storeLine must use the row before the next one is
            // read. `line` needs room for desc.Width indices.
            if (DGifGetLine(pGif, line.data(), desc.Width) == GIF_ERROR)
                return GifFail(pError, pGif->Error);
            storeLine(row);
        }
    }
    return TRUE;
}

// Reads the records up to the first image and decodes it into `out`.
BOOL ReadFirstFrame(GifFileType* pGif, ImagePixels& out, CString* pError)
{
    int nTransparent = NO_TRANSPARENT_COLOR;
    for (;;)
    {
        GifRecordType type;
        if (DGifGetRecordType(pGif, &type) == GIF_ERROR) return GifFail(pError, pGif->Error);
        if (type == TERMINATE_RECORD_TYPE) return Fail(pError, "The GIF picture holds no image");
        if (type == EXTENSION_RECORD_TYPE)
        {
            int nCode = 0;
            GifByteType* pExt = nullptr;
            if (DGifGetExtension(pGif, &nCode, &pExt) == GIF_ERROR)
                return GifFail(pError, pGif->Error);
            // An extension block starts with its length byte, so the data begins at pExt + 1; a
            // control block needs four data bytes.
            if (nCode == GRAPHICS_EXT_FUNC_CODE && pExt && pExt[0] >= 4)
            {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(pExt[0], pExt + 1, &gcb) == GIF_OK)
                    nTransparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks must be read until giflib returns null, or the next record
            // would be looked for in the middle of this extension.
            while (pExt)
            {
                if (DGifGetExtensionNext(pGif, &pExt) == GIF_ERROR)
                    return GifFail(pError, pGif->Error);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(pGif) == GIF_ERROR) return GifFail(pError, pGif->Error);
        const GifImageDesc& desc = pGif->Image;
        if (!CheckImageSize(desc.Width, desc.Height, pError)) return FALSE;
        if (desc.Left < 0 || desc.Top < 0) return Fail(pError, "The GIF picture is damaged");
        // The screen holds the frame; a screen smaller than its first
        // frame is grown to fit it.
        const long long cx = std::max<long long>(pGif->SWidth, desc.Left + desc.Width);
        // With a screen height of 100, a frame at Top 90 with Height 20 gives 110.
        const long long cy = std::max<long long>(pGif->SHeight, desc.Top + desc.Height);
        // Checked again because the frame's offset can push the grown screen past the limits even
        // when the frame alone passed.
        if (!CheckImageSize(cx, cy, pError)) return FALSE;
        // The image's own colour table takes precedence over the one shared by the whole file.
        const ColorMapObject* pMap = desc.ColorMap ? desc.ColorMap : pGif->SColorMap;
        if (!pMap || !pMap->Colors || pMap->ColorCount <= 0)
            return Fail(pError, "The GIF picture has no colour table");
        if (!out.Allocate(static_cast<int>(cx), static_cast<int>(cy)))
            return Fail(pError, "Not enough memory for the picture");

        std::vector<GifPixelType> line(desc.Width);
        auto storeLine = [&](int nRow)
        {
            std::uint32_t* pOut = &out.At(desc.Left, desc.Top + nRow);
            for (int x = 0; x < desc.Width; ++x)
            {
                const int index = line[x];
                // Zero has no alpha, so the pixel is fully transparent.
                pOut[x] = index == nTransparent ? 0 : MapColor(pMap, index);
            }
        };
        return ReadImageLines(pGif, line, storeLine, pError);
    }
}

} // namespace

namespace imagecodec
{

BOOL DecodeGif(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    MemoryReader reader{pData, nSize, 0};
    int nError = 0;
    GifFileType* pGif = DGifOpen(&reader, ReadFromMemory, &nError);
    // There is no handle to ask for the error here, so the code comes from nError.
    if (!pGif) return GifFail(pError, nError);
    const BOOL bOk = ReadFirstFrame(pGif, out, pError);
    // Closed after success and failure alike; any error text was already built while the handle
    // was open.
    DGifCloseFile(pGif, &nError);
    if (!bOk) out.Clear();
    return bOk;
}

} // namespace imagecodec

// ---------------------------------------------------------------------------
// Every frame of an animated GIF picture.

namespace
{

// The shortest delay a frame keeps: files that ask for none or for less
// than this are shown at the usual pace of such files.
constexpr int kMinFrameDelayMs = 20;
constexpr int kDefaultFrameDelayMs = 100;

// Keeps one canvas for the whole animation: each image is drawn over what earlier ones left, the
// result is copied out as a frame, and then the image's disposal mode prepares the canvas for the
// next.
BOOL ReadAllFrames(GifFileType* pGif, GifMovie& out, CString* pError)
{
    const long long cx = pGif->SWidth;
    const long long cy = pGif->SHeight;
    if (cx <= 0 || cy <= 0) return Fail(pError, "The GIF picture is damaged");
    if (!CheckImageSize(cx, cy, pError)) return FALSE;
    out.width = static_cast<int>(cx);
    out.height = static_cast<int>(cy);
    ImagePixels canvas;
    if (!canvas.Allocate(out.width, out.height))
        return Fail(pError, "Not enough memory for the picture");
    long long totalPixels = 0;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    // Set by an extension's first sub-block and read while its later ones are walked.
    bool bNetscape = false;
    for (;;)
    {
        GifRecordType type;
        if (DGifGetRecordType(pGif, &type) == GIF_ERROR) return GifFail(pError, pGif->Error);
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE)
        {
            int nCode = 0;
            GifByteType* pExt = nullptr;
            if (DGifGetExtension(pGif, &nCode, &pExt) == GIF_ERROR)
                return GifFail(pError, pGif->Error);
            if (nCode == GRAPHICS_EXT_FUNC_CODE && pExt && pExt[0] >= 4)
            {
                if (DGifExtensionToGCB(pExt[0], pExt + 1, &gcb) != GIF_OK)
                    gcb = GraphicsControlBlock{0, false, 0, NO_TRANSPARENT_COLOR};
            }
            if (nCode == APPLICATION_EXT_FUNC_CODE && pExt && pExt[0] == 11)
                bNetscape = memcmp(pExt + 1, "NETSCAPE2.0", 11) == 0;
            while (pExt)
            {
                if (DGifGetExtensionNext(pGif, &pExt) == GIF_ERROR)
                    return GifFail(pError, pGif->Error);
                // The looping sub-block: 1, then the count (low byte first).
                if (bNetscape && pExt && pExt[0] >= 3 && pExt[1] == 1)
                    out.nLoopCount = pExt[2] | (pExt[3] << 8);
            }
            bNetscape = false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(pGif) == GIF_ERROR) return GifFail(pError, pGif->Error);
        const GifImageDesc& desc = pGif->Image;
        if (!CheckImageSize(desc.Width, desc.Height, pError)) return FALSE;
        if (desc.Left < 0 || desc.Top < 0) return Fail(pError, "The GIF picture is damaged");
        // Each frame is charged a full screen, however small its image, because a copy of the
        // whole canvas is stored for it.
        totalPixels += cx * cy;
        if (totalPixels > kMaxImagePixels)
            return Fail(pError, "The GIF picture has too many frames");
        const ColorMapObject* pMap = desc.ColorMap ? desc.ColorMap : pGif->SColorMap;
        if (!pMap || !pMap->Colors || pMap->ColorCount <= 0)
            return Fail(pError, "The GIF picture has no colour table");

        ImagePixels previous;
        // Must be saved before any row is drawn, as it is what the canvas returns to afterwards.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
        std::vector<GifPixelType> line(desc.Width);
        // Only the part of the frame on the screen is drawn.
        auto storeLine = [&](int nRow)
        {
            const int y = desc.Top + nRow;
            // The row is dropped only after being decoded, so giflib still reaches the end of the
            // image data.
            if (y >= out.height) return;
            for (int x = 0; x < desc.Width && desc.Left + x < out.width; ++x)
            {
                const int index = line[x];
                // Leaves the earlier frame's pixel showing, where the still picture stores a
                // transparent one.
                if (index == gcb.TransparentColor) continue;
                canvas.At(desc.Left + x, y) = MapColor(pMap, index);
            }
        };
        if (!ReadImageLines(pGif, line, storeLine, pError)) return FALSE;
        GifFrame frame;
        frame.image = canvas;
        const int delay = gcb.DelayTime * 10;
        // DelayTime is in hundredths of a second: 1 gives 10 ms and is replaced by 100, while 2
        // gives 20 ms and is kept.
        frame.nDelayMs = delay < kMinFrameDelayMs ? kDefaultFrameDelayMs : delay;
        out.frames.push_back(std::move(frame));

        // What the frame leaves for the next one.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
        {
            for (int y = desc.Top; y < desc.Top + desc.Height && y < out.height; ++y)
                for (int x = desc.Left; x < desc.Left + desc.Width && x < out.width; ++x)
                    canvas.At(x, y) = 0;
        }
        else if (gcb.DisposalMode == DISPOSE_PREVIOUS)
        {
            canvas = std::move(previous);
        }
        // A control block applies to one image only; without the reset, a following image that has
        // none would inherit its transparency, delay and disposal.
        gcb = GraphicsControlBlock{0, false, 0, NO_TRANSPARENT_COLOR};
    }
    if (out.frames.empty()) return Fail(pError, "The GIF picture holds no image");
    return TRUE;
}

} // namespace

BOOL DecodeGifFrames(const BYTE* pData, size_t nSize, GifMovie& out, CString* pError)
{
    out = GifMovie{};
    if (!pData || DetectImageFormat(pData, nSize) != ImageFormat::Gif)
        return Fail(pError, "The file is not a GIF picture");
    MemoryReader reader{pData, nSize, 0};
    int nError = 0;
    GifFileType* pGif = DGifOpen(&reader, ReadFromMemory, &nError);
    if (!pGif) return GifFail(pError, nError);
    const BOOL bOk = ReadAllFrames(pGif, out, pError);
    DGifCloseFile(pGif, &nError);
    // Frames completed before the error are discarded too, so a caller never gets part of an
    // animation.
    if (!bOk) out = GifMovie{};
    return bOk;
}
