// The pixel buffer, format detection, loading from files and the BMP writer.
// The format decoders live in ImageCodec<Format>.cpp.
#include "platform/win/image/ImageCodec.h"

#include "platform/win/image/ImageCodecInternal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <bit>
#include <sys/stat.h>

// The decoders fill 32-bit pixels byte by byte in blue, green, red, alpha
// order, which is the 0xAARRGGBB word only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace imagecodec
{

// The result is FALSE on every path, so a decoder can report and leave in one statement, `return
// Fail(...)`. A null pError only drops the text.
BOOL Fail(CString* pError, const char* pszText)
{
    if (pError) *pError = pszText;
    return FALSE;
}

// The sides are tested before the product, so cx * cy is formed only from values up to
// kMaxImageSide and cannot overflow. The limits are inclusive: 8192 x 8192 is exactly
// kMaxImagePixels and passes, 8193 x 8192 is refused.
BOOL CheckImageSize(long long cx, long long cy, CString* pError)
{
    if (cx <= 0 || cy <= 0) return Fail(pError, "The picture has no pixels");
    if (cx > kMaxImageSide || cy > kMaxImageSide || cx * cy > kMaxImagePixels)
    {
        if (pError) pError->Format("The picture is too large (%lld x %lld pixels)", cx, cy);
        return FALSE;
    }
    return TRUE;
}

} // namespace imagecodec

using namespace imagecodec;

// ---------------------------------------------------------------------------
// Pixels

BOOL ImagePixels::Allocate(int cx, int cy, std::uint32_t fill)
{
    // Clearing first means a refused size leaves an empty picture, not the previous one.
    Clear();
    if (!CheckImageSize(cx, cy, nullptr)) return FALSE;
    // The dimensions are set only after the buffer exists, so if the allocation throws, the
    // picture still counts as empty.
    pixels.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), fill);
    width = cx;
    height = cy;
    return TRUE;
}

void ImagePixels::Clear()
{
    width = 0;
    height = 0;
    pixels.clear();
    // clear() alone keeps the capacity; this asks the vector to give back what may be hundreds of
    // megabytes.
    pixels.shrink_to_fit();
}

bool ImagePixels::HasTransparency() const
{
    for (std::uint32_t px : pixels)
    {
        if ((px >> 24) != 0xFF) return true;
    }
    return false;
}

// Adding 127 before dividing rounds to the nearest value: colour 100 at alpha 128 gives (12800 +
// 127) / 255 = 50. A channel never comes out above its alpha (255 gives exactly a), which the
// blend over white in EncodeBmp relies on.
std::uint32_t MakePremultipliedPixel(BYTE a, BYTE r, BYTE g, BYTE b)
{
    if (a != 0xFF)
    {
        r = static_cast<BYTE>((r * a + 127) / 255);
        g = static_cast<BYTE>((g * a + 127) / 255);
        b = static_cast<BYTE>((b * a + 127) / 255);
    }
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | b;
}

void SplitPixel(std::uint32_t px, BYTE& a, BYTE& r, BYTE& g, BYTE& b)
{
    a = static_cast<BYTE>(px >> 24);
    r = static_cast<BYTE>(px >> 16);
    g = static_cast<BYTE>(px >> 8);
    b = static_cast<BYTE>(px);
    // Opaque pixels need no scaling, and alpha 0 must be caught before undo, which divides by a.
    if (a == 0xFF) return;
    if (a == 0)
    {
        r = g = b = 0;
        return;
    }
    // Reverses the multiplication with rounding: 50 at alpha 128 gives (12750 + 64) / 128 = 100.
    // The clamp matters for a channel larger than its alpha, which would otherwise wrap in the
    // BYTE. At low alpha the original colour cannot be recovered exactly.
    auto undo = [a](BYTE c) { return static_cast<BYTE>(std::min(255, (c * 255 + a / 2) / a)); };
    r = undo(r);
    g = undo(g);
    b = undo(b);
}

// The key carries alpha 0xFF, so only opaque pixels of exactly this colour match; there is no
// tolerance. For example crKey 0x000080FF (red 255, green 128) becomes 0xFFFF8000.
int MakeColorTransparent(ImagePixels& image, DWORD crKey)
{
    // A COLORREF keeps red in its low byte; the pixel keeps it in bits 16-23.
    const std::uint32_t key =
        0xFF000000u | ((crKey & 0xFFu) << 16) | (crKey & 0xFF00u) | ((crKey >> 16) & 0xFFu);
    int nChanged = 0;
    for (std::uint32_t& px : image.pixels)
    {
        if (px == key)
        {
            // With premultiplied colour a fully transparent pixel has to be all zero, not just
            // alpha 0.
            px = 0;
            ++nChanged;
        }
    }
    return nChanged;
}

// ---------------------------------------------------------------------------
// Formats

ImageFormat DetectImageFormat(const BYTE* pData, size_t nSize)
{
    if (!pData) return ImageFormat::Unknown;
    // The length is passed explicitly because the TIFF signatures contain a zero byte, and it is
    // compared with nSize before any byte is read.
    auto starts = [&](const char* sig, size_t n) { return nSize >= n && !memcmp(pData, sig, n); };
    if (starts("BM", 2)) return ImageFormat::Bmp;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return ImageFormat::Gif;
    if (starts("\xFF\xD8\xFF", 3)) return ImageFormat::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n", 8)) return ImageFormat::Png;
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return ImageFormat::Tiff;
    // Icons and cursors: reserved 0, type 1 or 2, at least one image.
    if (nSize >= 6 && ReadLE16(pData) == 0 &&
        (ReadLE16(pData + 2) == 1 || ReadLE16(pData + 2) == 2) && ReadLE16(pData + 4) > 0)
        return ImageFormat::Ico;
    return ImageFormat::Unknown;
}

ImageFormat ImageFormatFromExtension(const char* pszPath)
{
    if (!pszPath) return ImageFormat::Unknown;
    const char* pszDot = strrchr(pszPath, '.');
    const char* pszSlash = strrchr(pszPath, '/');
    // A dot before the last slash belongs to a directory: "a.b/picture" has no extension.
    if (!pszDot || (pszSlash && pszDot < pszSlash)) return ImageFormat::Unknown;
    CString ext(pszDot);
    ext.MakeLower();
    if (ext == ".bmp") return ImageFormat::Bmp;
    if (ext == ".gif") return ImageFormat::Gif;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".ico") return ImageFormat::Ico;
    if (ext == ".tif" || ext == ".tiff") return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

BOOL DecodeImage(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    out.Clear();
    if (!pData || nSize == 0) return Fail(pError, "The picture is empty");
    BOOL bOk = FALSE;
    switch (DetectImageFormat(pData, nSize))
    {
    case ImageFormat::Bmp:
        bOk = DecodeBmp(pData, nSize, out, pError);
        break;
    case ImageFormat::Gif:
        bOk = DecodeGif(pData, nSize, out, pError);
        break;
    case ImageFormat::Jpeg:
        bOk = DecodeJpeg(pData, nSize, out, pError);
        break;
    case ImageFormat::Png:
        bOk = DecodePng(pData, nSize, out, pError);
        break;
    case ImageFormat::Ico:
        // Size 0, 0 asks for the default choice, the image nearest 32 x 32.
        bOk = DecodeIcon(pData, nSize, 0, 0, out, pError);
        break;
    case ImageFormat::Tiff:
        bOk = DecodeTiff(pData, nSize, out, pError);
        break;
    case ImageFormat::Unknown:
        return Fail(pError, "The data is not a picture in a known format");
    }
    // A decoder can fail after it has allocated and partly filled the buffer, as DecodeRle does on
    // truncated runs, so the half picture is dropped here.
    if (!bOk) out.Clear();
    return bOk;
}

// ---------------------------------------------------------------------------
// Files

BOOL ReadImageFileBytes(const char* pszPath, std::vector<BYTE>& bytes, CString* pError)
{
    bytes.clear();
    if (!pszPath || !*pszPath) return Fail(pError, "No file name");
    FILE* pFile = fopen(pszPath, "rb");
    if (!pFile)
    {
        if (pError) pError->Format("Cannot open %s: %s", pszPath, strerror(errno));
        return FALSE;
    }
    struct stat st = {};
    // The check is made on the open file, not on the path, so it describes the same file that is
    // read below. Directories, pipes and devices are refused, as their st_size does not tell how
    // much to read.
    if (fstat(fileno(pFile), &st) != 0 || !S_ISREG(st.st_mode))
    {
        fclose(pFile);
        if (pError) pError->Format("Cannot read %s: not a file", pszPath);
        return FALSE;
    }
    // Must come before the resize, which allocates the full size.
    if (st.st_size > kMaxImageFileBytes)
    {
        fclose(pFile);
        if (pError) pError->Format("The file %s is too large for a picture", pszPath);
        return FALSE;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    const size_t nRead = bytes.empty() ? 0 : fread(bytes.data(), 1, bytes.size(), pFile);
    // The error flag has to be read before fclose ends the stream's life.
    const bool bError = ferror(pFile) != 0;
    fclose(pFile);
    if (bError)
    {
        bytes.clear();
        if (pError) pError->Format("Cannot read %s", pszPath);
        return FALSE;
    }
    // If the file shrank after fstat, fread returns less without an error; the buffer is cut to
    // what was really read. An empty file succeeds with no bytes, and DecodeImage then refuses it.
    bytes.resize(nRead);
    return TRUE;
}

BOOL LoadImageFile(const char* pszPath, ImagePixels& out, CString* pError)
{
    // DecodeImage clears too, but it is not reached when reading fails.
    out.Clear();
    std::vector<BYTE> bytes;
    if (!ReadImageFileBytes(pszPath, bytes, pError)) return FALSE;
    return DecodeImage(bytes.data(), bytes.size(), out, pError);
}

void RemovePartialImageFile(const char* pszPath)
{
    struct stat st = {};
    // lstat looks at a link itself, not its target, and remove likewise deletes only the link.
    if (!pszPath || lstat(pszPath, &st) != 0) return;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) remove(pszPath);
}

namespace imagecodec
{

// Opening with "wb" empties an existing file, so after a failed write its former contents are gone
// as well.
BOOL WriteWholeFile(const char* pszPath, const std::vector<BYTE>& bytes, CString* pError)
{
    if (!pszPath || !*pszPath) return Fail(pError, "Invalid input data");
    FILE* pFile = fopen(pszPath, "wb");
    if (!pFile)
    {
        if (pError) pError->Format("Cannot open %s", pszPath);
        return FALSE;
    }
    bool bOk = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // Buffered bytes may fail only now, for instance on a full disk. The call stands left of && so
    // that it runs even after a short fwrite; fclose below does the same, so the file is closed on
    // every path.
    bOk = (fflush(pFile) == 0) && bOk;
    // Saved at once, because fclose and the removal can change errno before the message is built.
    const int nErr = errno;
    bOk = (fclose(pFile) == 0) && bOk;
    if (!bOk)
    {
        RemovePartialImageFile(pszPath);
        if (pError) pError->Format("Cannot write %s: %s", pszPath, strerror(nErr ? nErr : EIO));
        return FALSE;
    }
    return TRUE;
}

} // namespace imagecodec

// ---------------------------------------------------------------------------
// BMP writer

std::vector<BYTE> EncodeBmp(const ImagePixels& image)
{
    std::vector<BYTE> out;
    if (image.IsEmpty()) return out;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes (15 + 3) & ~3 =
    // 16.
    const size_t nStride = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t(3);
    const size_t nImage = nStride * image.height;
    const size_t nFile = 14 + 40 + nImage;
    // The zero fill supplies the header fields not set below, such as compression 0
    // (uncompressed), and the row padding.
    out.assign(nFile, 0);
    auto put16 = [&](size_t at, unsigned v)
    {
        out[at] = static_cast<BYTE>(v);
        out[at + 1] = static_cast<BYTE>(v >> 8);
    };
    auto put32 = [&](size_t at, DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<DWORD>(nFile));
    put32(10, 14 + 40);
    put32(14, 40);
    put32(18, static_cast<DWORD>(image.width));
    // A positive height means bottom-up rows, so it must agree with the row order used in the loop
    // below.
    put32(22, static_cast<DWORD>(image.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<DWORD>(nImage));
    // 96 pixels per inch, in pixels per metre.
    put32(38, 3780);
    put32(42, 3780);
    for (int y = 0; y < image.height; ++y)
    {
        // The top row goes last in the file: with height 3, row 0 starts at 54 + 2 * nStride.
        BYTE* pRow = out.data() + 54 + nStride * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x)
        {
            // Premultiplied colour over white: c + (255 - alpha).
            const std::uint32_t px = image.At(x, y);
            // Half-transparent red 0x80800000 has under = 127 and gives red 255, green and blue
            // 127; pixel 0 gives pure white. The sums fit a byte as long as no channel exceeds its
            // alpha.
            const unsigned under = 255 - (px >> 24);
            pRow[3 * x] = static_cast<BYTE>((px & 0xFF) + under);
            pRow[3 * x + 1] = static_cast<BYTE>(((px >> 8) & 0xFF) + under);
            pRow[3 * x + 2] = static_cast<BYTE>(((px >> 16) & 0xFF) + under);
        }
    }
    return out;
}

BOOL WriteBmpFile(const ImagePixels& image, const char* pszPath, CString* pError)
{
    // Without this test EncodeBmp would return no bytes, and WriteWholeFile would create an empty
    // file and report success.
    if (image.IsEmpty()) return Fail(pError, "Invalid input data");
    return WriteWholeFile(pszPath, EncodeBmp(image), pError);
}
