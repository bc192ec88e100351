/*
 * Builds small image files in memory as byte vectors for tests to decode. The BMP and icon makers
 * share one path: pixel values are packed into padded rows, put in file order and placed behind a
 * 40-byte bitmap header, with integers written low byte first. The GIF makers let the library
 * append its output to a vector through a callback, while the TIFF maker writes a temporary file
 * and reads it back. Input vectors are indexed without size checks, so callers must supply as many
 * pixels as the dimensions imply.
 */
#include "ImageTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

namespace
{

// Writes the low byte first, so 0x1234 becomes 34 12; bits above the 16th are dropped.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}

// Shifting instead of copying memory fixes the byte order whatever the host uses. A negative
// height cast to DWORD keeps its two's complement bits.
void Put32(Bytes& b, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Packs one row of values at the given depth, padded to 4 bytes.
Bytes PackRow(const DWORD* values, int cx, int bitCount)
{
    Bytes row;
    if (bitCount < 8)
    {
        // Pixels sharing one byte: 2 at 4 bits, 8 at 1 bit.
        const int perByte = 8 / bitCount;
        for (int x = 0; x < cx; x += perByte)
        {
            BYTE b = 0;
            for (int i = 0; i < perByte; ++i)
            {
                // Slots past the right edge are filled with 0, so nothing beyond cx values is
                // read.
                const DWORD v = x + i < cx ? values[x + i] : 0;
                // The leftmost pixel takes the highest bits: at 4 bits, values 1 and 2 give 0x10 |
                // 0x02 = 0x12. Values are not masked, so one too wide for the depth would spill
                // into its left neighbour.
                b |= static_cast<BYTE>(v << (8 - bitCount * (i + 1)));
            }
            row.push_back(b);
        }
    }
    else
    {
        for (int x = 0; x < cx; ++x)
        {
            const DWORD v = values[x];
            // Low byte first, which stores a 24-bit 0xRRGGBB value as blue, green, red.
            for (int i = 0; i < bitCount / 8; ++i)
                row.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
    }
    // Three pixels at 24 bits make 9 bytes and are padded to 12.
    while (row.size() % 4)
        row.push_back(0);
    return row;
}

void PutInfoHeader(Bytes& b, int cx, int cy, int bitCount, DWORD compression, DWORD colours)
{
    Put32(b, 40);
    Put32(b, static_cast<DWORD>(cx));
    Put32(b, static_cast<DWORD>(cy));
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(bitCount));
    Put32(b, compression);
    Put32(b, 0);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, colours);
    Put32(b, 0);
}

void PutPalette(Bytes& b, const std::vector<DWORD>& palette)
{
    for (DWORD c : palette)
        Put32(b, c & 0xFFFFFF); // blue, green, red, 0
}

// The sign of cy picks the row order while `rows` stays top row first: cy = 3 emits rows 2, 1, 0
// and cy = -3 emits 0, 1, 2.
Bytes PackRows(int cx, int cy, int bitCount, const std::vector<DWORD>& rows)
{
    const int h = std::abs(cy);
    Bytes bits;
    for (int i = 0; i < h; ++i)
    {
        const int y = cy < 0 ? i : h - 1 - i; // file order
        Bytes row = PackRow(rows.data() + static_cast<size_t>(y) * cx, cx, bitCount);
        bits.insert(bits.end(), row.begin(), row.end());
    }
    return bits;
}

// Puts the 14-byte file header in front, so offsets within the bitmap grow by 14. With a 40-byte
// header and two palette entries the pixels start at 48 in the bitmap and at 62 in the file.
Bytes WrapBmp(Bytes dib, size_t nBitsOffsetInDib)
{
    Bytes file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<DWORD>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, static_cast<DWORD>(14 + nBitsOffsetInDib));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

} // namespace

Bytes MakeBmp(int cx, int cy, int bitCount, const std::vector<DWORD>& rows,
              const std::vector<DWORD>& palette, DWORD compression, const std::vector<DWORD>& masks)
{
    Bytes dib;
    PutInfoHeader(dib, cx, cy, bitCount, compression, static_cast<DWORD>(palette.size()));
    for (DWORD m : masks)
        Put32(dib, m);
    PutPalette(dib, palette);
    // Taken after the masks and palette but before the pixels are appended, so it marks where the
    // pixels begin.
    const size_t offset = dib.size();
    Bytes bits = PackRows(cx, cy, bitCount, rows);
    dib.insert(dib.end(), bits.begin(), bits.end());
    return WrapBmp(std::move(dib), offset);
}

// The coded bytes go in unchanged: row order, padding and end markers are up to the caller.
Bytes MakeBmpRaw(int cx, int cy, int bitCount, DWORD compression, const std::vector<DWORD>& palette,
                 const Bytes& bits)
{
    Bytes dib;
    PutInfoHeader(dib, cx, cy, bitCount, compression, static_cast<DWORD>(palette.size()));
    PutPalette(dib, palette);
    const size_t offset = dib.size();
    dib.insert(dib.end(), bits.begin(), bits.end());
    return WrapBmp(std::move(dib), offset);
}

IconImage MakeIconDib(int cx, int cy, int bitCount, const std::vector<DWORD>& rows,
                      const std::vector<int>& mask, const std::vector<DWORD>& palette)
{
    IconImage image;
    image.cx = cx;
    image.cy = cy;
    image.bitCount = bitCount;
    Bytes& b = image.data;
    // The header height counts the colour rows and the mask rows together, so a 16-pixel-high icon
    // states 32.
    PutInfoHeader(b, cx, cy * 2, bitCount, 0, static_cast<DWORD>(palette.size()));
    PutPalette(b, palette);
    Bytes bits = PackRows(cx, cy, bitCount, rows);
    b.insert(b.end(), bits.begin(), bits.end());
    std::vector<DWORD> maskValues(mask.begin(), mask.end());
    // The mask goes through the same packer at 1 bit, giving it the same bottom-up order and
    // 4-byte padding: a 16-pixel row takes 2 bytes plus 2 of padding.
    Bytes maskBits = PackRows(cx, cy, 1, maskValues);
    b.insert(b.end(), maskBits.begin(), maskBits.end());
    return image;
}

Bytes MakeIco(const std::vector<IconImage>& images)
{
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and 16 bytes per directory entry. For two images
    // the first lies at 38; if it is 100 bytes long, the second lies at 138.
    DWORD offset = static_cast<DWORD>(6 + 16 * images.size());
    for (const IconImage& image : images)
    {
        // The size has one byte here, and 256 wraps to 0, which is how the icon format writes 256.
        b.push_back(static_cast<BYTE>(image.cx & 0xFF));
        b.push_back(static_cast<BYTE>(image.cy & 0xFF));
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(image.bitCount));
        Put32(b, static_cast<DWORD>(image.data.size()));
        Put32(b, offset);
        offset += static_cast<DWORD>(image.data.size());
    }
    // Must follow the same order as the directory loop, or the offsets written there point at the
    // wrong image.
    for (const IconImage& image : images)
        b.insert(b.end(), image.data.begin(), image.data.end());
    return b;
}

Bytes MakePng(int cx, int cy, const std::vector<DWORD>& argb)
{
    Bytes rgba;
    // Reorders 0xAARRGGBB into the red, green, blue, alpha bytes that PNG_FORMAT_RGBA expects.
    for (DWORD px : argb)
    {
        rgba.push_back(static_cast<BYTE>(px >> 16));
        rgba.push_back(static_cast<BYTE>(px >> 8));
        rgba.push_back(static_cast<BYTE>(px));
        rgba.push_back(static_cast<BYTE>(px >> 24));
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(cx);
    image.height = static_cast<png_uint_32>(cy);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer the library only reports the size needed; the second call does the
    // writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(size);
    return out;
}

namespace
{

// A colour table of the palette's 0xRRGGBB colours, sized to a power of 2.
ColorMapObject* MakeGifColorMap(const std::vector<DWORD>& palette)
{
    // GifMakeMapObject reads `size` entries, which can be more than the palette holds, so the rest
    // are zeroed here. The palette may have at most 256 colours.
    std::vector<GifColorType> colours(256);
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = {static_cast<GifByteType>(palette[i] >> 16),
                      static_cast<GifByteType>(palette[i] >> 8),
                      static_cast<GifByteType>(palette[i])};
    // The library accepts only powers of 2 as table sizes: 5 colours give 8, and a single colour
    // gives 2.
    int size = 2;
    while (size < static_cast<int>(palette.size()))
        size *= 2;
    return GifMakeMapObject(size, colours.data());
}

// Output callback for EGifOpen, whose first argument comes back as UserData. Returning n tells the
// library that the whole chunk was written.
int AppendGif(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

} // namespace

Bytes MakeGif(int cx, int cy, int left, int top, int fx, int fy, const std::vector<BYTE>& indexes,
              const std::vector<DWORD>& palette, int transparent, bool interlaced)
{
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &err);
    ColorMapObject* map = MakeGifColorMap(palette);
    // Selects GIF89a, which the extension blocks need. It has to come before the screen
    // descriptor, because that call writes the version signature.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, cx, cy, 8, 0, map);
    if (transparent >= 0)
    {
        GraphicsControlBlock gcb = {};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        // A graphics control block applies to the image that follows, so it goes before the image
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    }
    EGifPutImageDesc(gif, left, top, fx, fy, interlaced, nullptr);
    // EGifPutLine takes a non-const buffer, so each row is copied out of `indexes` first.
    std::vector<GifPixelType> line(fx);
    auto putRow = [&](int y)
    {
        for (int x = 0; x < fx; ++x)
            line[x] = indexes[static_cast<size_t>(y) * fx + x];
        EGifPutLine(gif, line.data(), fx);
    };
    // The interlace flag only marks the frame; the rows must be sent in pass order by hand. For 8
    // rows that is 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
    if (interlaced)
    {
        const int start[4] = {0, 4, 2, 1};
        const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < fy; y += step[pass])
                putRow(y);
    }
    else
    {
        for (int y = 0; y < fy; ++y)
            putRow(y);
    }
    // Closing writes the trailer and frees `gif`, so `out` is complete only after it. The library
    // keeps its own copy of the colour table, hence the separate free.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

Bytes MakeGifMovie(int cx, int cy, const std::vector<DWORD>& palette,
                   const std::vector<GifMovieFrame>& frames, int loopCount)
{
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &err);
    ColorMapObject* map = MakeGifColorMap(palette);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, cx, cy, 8, 0, map);
    if (loopCount >= 0)
    {
        const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // Sub-block id 1, then the count low byte first: 300 becomes 44, 1. A count of 0 means
        // loop forever.
        const GifByteType loop[] = {1, static_cast<GifByteType>(loopCount & 0xFF),
                                    static_cast<GifByteType>(loopCount >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof app, app);
        EGifPutExtensionBlock(gif, sizeof loop, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifMovieFrame& f : frames)
    {
        // Written even for frames without transparency, since it also carries the delay and
        // disposal; -1 is the library's value for no transparent colour.
        GraphicsControlBlock gcb = {};
        gcb.DisposalMode = f.disposal;
        gcb.DelayTime = f.delay;
        gcb.TransparentColor = f.transparent;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
        EGifPutImageDesc(gif, f.left, f.top, f.cx, f.cy, false, nullptr);
        std::vector<GifPixelType> line(f.cx);
        for (int y = 0; y < f.cy; ++y)
        {
            for (int x = 0; x < f.cx; ++x)
                line[x] = f.indexes[static_cast<size_t>(y) * f.cx + x];
            EGifPutLine(gif, line.data(), f.cx);
        }
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

Bytes MakeTiff(int cx, int cy, const std::vector<DWORD>& argb, bool withAlpha)
{
    // Must outlive the read at the end: the return value is built before the folder is destroyed.
    TempFolder folder;
    const std::string path = folder.Path("t.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) throw std::runtime_error("tiff open");
    const int samples = withAlpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(cx));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(cy));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    if (withAlpha)
    {
        uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        // Declares the fourth sample as straight alpha; it comes after the sample count, against
        // which the library checks it.
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    Bytes row(static_cast<size_t>(cx) * samples);
    for (int y = 0; y < cy; ++y)
    {
        for (int x = 0; x < cx; ++x)
        {
            const DWORD px = argb[static_cast<size_t>(y) * cx + x];
            BYTE* p = &row[static_cast<size_t>(x) * samples];
            p[0] = static_cast<BYTE>(px >> 16);
            p[1] = static_cast<BYTE>(px >> 8);
            p[2] = static_cast<BYTE>(px);
            if (withAlpha) p[3] = static_cast<BYTE>(px >> 24);
        }
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    // Closing flushes the image directory to disk, so it must precede ReadAll.
    TIFFClose(tif);
    return ReadAll(path);
}

// A file that cannot be opened yields an empty vector, not an error. Binary mode keeps line-end
// bytes unchanged.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}
