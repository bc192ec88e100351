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

struct MemoryReader
{
    const BYTE* pData;
    size_t nSize;
    size_t nPos;
};

int ReadFromMemory(GifFileType* pGif, GifByteType* pBuffer, int nWanted)
{
    auto* pReader = static_cast<MemoryReader*>(pGif->UserData);
    const size_t nLeft = pReader->nSize - pReader->nPos;
    const size_t n = std::min(nLeft, static_cast<size_t>(std::max(nWanted, 0)));
    memcpy(pBuffer, pReader->pData + pReader->nPos, n);
    pReader->nPos += n;
    return static_cast<int>(n);
}

BOOL GifFail(CString* pError, int nGifError)
{
    CString strError;
    const char* pszWhy = GifErrorString(nGifError);
    strError.Format("The GIF picture cannot be read: %s", pszWhy ? pszWhy : "unknown error");
    return Fail(pError, strError);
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
            if (nCode == GRAPHICS_EXT_FUNC_CODE && pExt && pExt[0] >= 4)
            {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(pExt[0], pExt + 1, &gcb) == GIF_OK)
                    nTransparent = gcb.TransparentColor;
            }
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
        const long long cy = std::max<long long>(pGif->SHeight, desc.Top + desc.Height);
        if (!CheckImageSize(cx, cy, pError)) return FALSE;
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
                if (index == nTransparent)
                    pOut[x] = 0;
                else if (index < pMap->ColorCount)
                    pOut[x] = 0xFF000000u |
                              (static_cast<std::uint32_t>(pMap->Colors[index].Red) << 16) |
                              (static_cast<std::uint32_t>(pMap->Colors[index].Green) << 8) |
                              pMap->Colors[index].Blue;
                else
                    pOut[x] = 0xFF000000u;
            }
        };
        if (desc.Interlace)
        {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
            {
                for (int row = kStart[pass]; row < desc.Height; row += kStep[pass])
                {
                    if (DGifGetLine(pGif, line.data(), desc.Width) == GIF_ERROR)
                        return GifFail(pError, pGif->Error);
                    storeLine(row);
                }
            }
        }
        else
        {
            for (int row = 0; row < desc.Height; ++row)
            {
                if (DGifGetLine(pGif, line.data(), desc.Width) == GIF_ERROR)
                    return GifFail(pError, pGif->Error);
                storeLine(row);
            }
        }
        return TRUE;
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
    if (!pGif) return GifFail(pError, nError);
    const BOOL bOk = ReadFirstFrame(pGif, out, pError);
    DGifCloseFile(pGif, &nError);
    if (!bOk) out.Clear();
    return bOk;
}

} // namespace imagecodec
