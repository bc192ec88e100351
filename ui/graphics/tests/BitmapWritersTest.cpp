// Bitmap files at each display depth, and JPEG files through the
// device-independent bitmap.
#include "GraphicsTest.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/image/ImageCodec.h"
#include "ui/graphics/BitmapWriters.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{

class BitmapWritersTest : public GraphicsTest
{
protected:
    // A colour bitmap with each pixel set by fill(x, y).
    template <typename F> HBITMAP MakeBitmap(int cx, int cy, F fill)
    {
        HDC screen = ::GetDC(nullptr);
        // Made from the screen's context, not the memory one: a new memory context holds a one-bit
        // bitmap, and a bitmap compatible with it would be black and white.
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, cx, cy);
        HDC dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        // The context's first bitmap is kept and selected back before DeleteDC, so that the new
        // bitmap is no longer held by a context when the caller uses or deletes it.
        HGDIOBJ old = ::SelectObject(dc, bmp);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                ::SetPixel(dc, x, y, fill(x, y));
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        // The caller owns the bitmap and must call DeleteObject on it.
        return bmp;
    }
    static std::vector<BYTE> ReadAll(const std::string& path)
    {
        std::vector<BYTE> bytes;
        // A failed read is recorded but does not stop the test, so callers check the size before
        // they index the bytes.
        EXPECT_TRUE(ReadImageFileBytes(path.c_str(), bytes));
        return bytes;
    }
    static DWORD Dword(const std::vector<BYTE>& b, size_t at)
    {
        // Little-endian, as bitmap headers are stored. The top byte is widened to DWORD first,
        // since shifting an int-promoted byte of 128 or more by 24 would run into the sign bit.
        // The bytes from at to at + 3 must exist.
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
    }
};

TEST_F(BitmapWritersTest, BitmapFileHeadersFollowTheDisplayDepth)
{
    HBITMAP bmp =
        MakeBitmap(3, 2, [](int x, int) { return x == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
    struct Case
    {
        int displayBits;
        // The file's depth follows the display's except at 16 bits, where the file is written with
        // 24.
        int fileBits;
        // Where the pixels start: 14 bytes of file header, 40 of info header and 4 for each colour
        // table entry. At 8 bits that is 54 + 256 * 4 = 1078, at 4 bits 54 + 64 = 118, at 1 bit 54
        // + 8 = 62; deeper files have no table.
        DWORD offset;
        DWORD size;
    };
    // 3 pixels of 24 bits pad to 12 bytes a row; 1, 4 and 8 bits to 4.
    const Case cases[] = {{24, 24, 54, 78},   {8, 8, 1078, 1078 + 8}, {4, 4, 118, 118 + 8},
                          {1, 1, 62, 62 + 8}, {32, 32, 54, 54 + 24},  {16, 24, 54, 78}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.displayBits);
        // The same path serves every case, so a save must also cut off a longer file from before:
        // the 4-bit file of 126 bytes follows the 8-bit one of 1086.
        const std::string path = PathIn("page.bmp");
        ASSERT_TRUE(SaveBitmapFileAtDepth(bmp, path.c_str(), c.displayBits));
        const std::vector<BYTE> b = ReadAll(path);
        // An assertion, because the header checks below index the bytes without looking at the
        // length.
        ASSERT_EQ(c.size, b.size());
        EXPECT_EQ('B', b[0]);
        EXPECT_EQ('M', b[1]);
        EXPECT_EQ(c.size, Dword(b, 2));
        EXPECT_EQ(0u, Dword(b, 6));
        EXPECT_EQ(c.offset, Dword(b, 10));
        EXPECT_EQ(40u, Dword(b, 14));
        EXPECT_EQ(3u, Dword(b, 18));
        // A positive height means that the rows are stored bottom row first.
        EXPECT_EQ(2u, Dword(b, 22));
        // The low byte of the two-byte bit count; the depths used here fit in it.
        EXPECT_EQ(c.fileBits, b[28]);
        // The file decodes back to its pixels (red on the left, blue after).
        ImagePixels px;
        // At 4 bits and 1 bit only the size and the headers are checked.
        if (c.fileBits >= 8)
        {
            ASSERT_TRUE(DecodeImage(b.data(), b.size(), px));
            BYTE a, r, g, bl;
            // Bottom left here and top right below: together they show that columns are not
            // mirrored and that red and blue are not exchanged.
            SplitPixel(px.At(0, 1), a, r, g, bl);
            EXPECT_EQ(255, r);
            EXPECT_EQ(0, bl);
            SplitPixel(px.At(2, 0), a, r, g, bl);
            EXPECT_EQ(0, r);
            EXPECT_EQ(255, bl);
        }
    }
    // The screen's own depth (32 bits here) by the plain call.
    const std::string path = PathIn("screen.bmp");
    // At 32 bits a row is 3 * 4 = 12 bytes and needs no padding, so the two rows take 24.
    ASSERT_TRUE(SaveBitmapFile(bmp, path.c_str()));
    EXPECT_EQ(54u + 24u, ReadAll(path).size());
    EXPECT_FALSE(SaveBitmapFile(nullptr, path.c_str()));
    ::DeleteObject(bmp);
}

TEST_F(BitmapWritersTest, FailedBitmapWritesLeaveNoFile)
{
    HBITMAP bmp = MakeBitmap(4, 4, [](int, int) { return RGB(1, 2, 3); });
    // The parent folders do not exist, so the file cannot be opened at all, unlike the full device
    // below, where the failure comes after the open.
    const std::string missing = PathIn("no/such/folder/page.bmp");
    EXPECT_FALSE(SaveBitmapFile(bmp, missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The always-full device takes the open but not the bytes; the link to
    // it is removed, the device itself stays.
    if (std::filesystem::exists("/dev/full"))
    {
        const std::string full = PathIn("full.bmp");
        std::filesystem::create_symlink("/dev/full", full);
        EXPECT_FALSE(SaveBitmapFile(bmp, full.c_str()));
        // is_symlink looks at the link itself, while exists would follow it to the device and stay
        // true as long as the link was there.
        EXPECT_FALSE(std::filesystem::is_symlink(full));
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
    ::DeleteObject(bmp);
}

// A DIB block of the given depth, colour table and rows.
std::vector<BYTE> MakeDib(int cx, int cy, int bits, const std::vector<RGBQUAD>& colors,
                          const std::vector<BYTE>& rows)
{
    // The zeroed fields matter: a compression of 0 means plain RGB, and a used-colour count of 0
    // means a full table for the depth, so callers pass 2 entries for 1 bit and 16 for 4 bits.
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = cx;
    // Positive, so the caller gives the rows bottom first, each already padded to a multiple of 4
    // bytes.
    h.biHeight = cy;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    std::vector<BYTE> dib(sizeof h + colors.size() * sizeof(RGBQUAD) + rows.size());
    std::memcpy(dib.data(), &h, sizeof h);
    // An empty vector may give a null pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!colors.empty())
        std::memcpy(dib.data() + sizeof h, colors.data(), colors.size() * sizeof(RGBQUAD));
    std::memcpy(dib.data() + sizeof h + colors.size() * sizeof(RGBQUAD), rows.data(), rows.size());
    return dib;
}

TEST_F(BitmapWritersTest, DibRowsConvertEachDepth)
{
    using JpegFileWriter::DibToRgbRows;
    // 16 bits, width 3: rows pad from 6 to 8 bytes. Bottom row first.
    const std::vector<BYTE> rows16 = {
        0x21, 0x04, 0x00, 0x00, 0x1F, 0x00, 0, 0, // bottom: 0x0421, black, blue
        0xFF, 0x7F, 0x00, 0x7C, 0x42, 0x08, 0, 0, // top: white, red, 0x0842
    };
    auto dib16 = MakeDib(3, 2, 16, {}, rows16);
    BYTE top[9], bottom[9];
    // The output pointers run from the top row down, the reverse of the order in the block.
    BYTE* out[2] = {top, bottom};
    CString err;
    // 9 is the length of an output row: 3 pixels of 3 bytes.
    ASSERT_TRUE(DibToRgbRows(reinterpret_cast<BITMAPINFOHEADER*>(dib16.data()), 9, out, &err));
    // Each pixel holds five bits a channel, red highest. 0x0842 is 2 in each channel and gives 24,
    // 0x0421 is 1 and gives 16, 31 gives 255 and 0 stays 0; a plain shift by three would give 16
    // and 8 for the first two.
    const BYTE wantTop[9] = {255, 255, 255, 255, 0, 0, 24, 24, 24};
    const BYTE wantBottom[9] = {16, 16, 16, 0, 0, 0, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(wantTop, top, 9));
    EXPECT_EQ(0, std::memcmp(wantBottom, bottom, 9));

    // 1 bit, 100 pixels: 13 bytes of pixels, padded to 16; the last byte
    // gives 4 pixels.
    std::vector<BYTE> row1(16, 0);
    // 0xAA is 10101010, so white and black pixels alternate from the left, the highest bit first.
    for (int i = 0; i < 13; ++i)
        row1[i] = 0xAA;
    row1[12] = 0xF0 | 0x0F; // the low half lies past the width
    auto dib1 = MakeDib(100, 1, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}, row1);
    // The 3 extra bytes, filled with 77, stand guard: the unused bits of the last byte are all
    // set, so a pixel too many would turn them to 255.
    std::vector<BYTE> wide(300 + 3, 77);
    BYTE* one[1] = {wide.data()};
    ASSERT_TRUE(DibToRgbRows(reinterpret_cast<BITMAPINFOHEADER*>(dib1.data()), 300, one, &err));
    EXPECT_EQ(255, wide[0]);
    EXPECT_EQ(0, wide[3]);
    // Pixel 96 is the first one taken from the thirteenth byte, and pixel 99 the last.
    EXPECT_EQ(255, wide[96 * 3]);
    EXPECT_EQ(255, wide[99 * 3]);
    EXPECT_EQ(77, wide[300]); // nothing past the 100th pixel

    // 4 bits: the high half first.
    std::vector<RGBQUAD> table(16, RGBQUAD{0, 0, 0, 0});
    // An RGBQUAD runs blue, green, red, so this entry is red 200 and the next is blue 100. The
    // byte 0x12 picks entry 1, then entry 2, which the output gives in red, green, blue order.
    table[1] = RGBQUAD{0, 0, 200, 0};
    table[2] = RGBQUAD{100, 0, 0, 0};
    auto dib4 = MakeDib(2, 1, 4, table, {0x12, 0, 0, 0});
    BYTE px4[6];
    BYTE* r4[1] = {px4};
    ASSERT_TRUE(DibToRgbRows(reinterpret_cast<BITMAPINFOHEADER*>(dib4.data()), 6, r4, &err));
    const BYTE want4[6] = {200, 0, 0, 0, 0, 100};
    EXPECT_EQ(0, std::memcmp(want4, px4, 6));

    // Errors.
    auto dib7 = MakeDib(1, 1, 7, {}, {0, 0, 0, 0});
    EXPECT_FALSE(DibToRgbRows(reinterpret_cast<BITMAPINFOHEADER*>(dib7.data()), 3, r4, &err));
    EXPECT_STREQ("Invalid bitmap bit count", err);
    // Emptied so that the next message can only come from the next call.
    err.Empty();
    EXPECT_FALSE(DibToRgbRows(reinterpret_cast<BITMAPINFOHEADER*>(dib4.data()), 0, r4, &err));
    EXPECT_STREQ("Invalid input data", err);
    // Without an error string the refusal shows in the result alone.
    EXPECT_FALSE(DibToRgbRows(nullptr, 3, r4, nullptr));
}

TEST_F(BitmapWritersTest, JpegFromTheScreenBitmapDecodesBack)
{
    HBITMAP bmp = MakeBitmap(40, 30,
                             [](int x, int y) {
                                 return x < 20 ? RGB(220, 40, 40)
                                               : (y < 15 ? RGB(30, 160, 60) : RGB(20, 40, 200));
                             });
    // The block comes as a global memory handle, which must be locked to be read; the test unlocks
    // and frees it at the end.
    HGLOBAL hDib = JpegFileWriter::BitmapToDib(bmp);
    ASSERT_NE(nullptr, hDib);
    auto* pDib = static_cast<BITMAPINFOHEADER*>(::GlobalLock(hDib));
    EXPECT_EQ(40, pDib->biWidth);
    EXPECT_EQ(30, pDib->biHeight);
    const std::string path = PathIn("page.jpg");
    CString err;
    ASSERT_TRUE(JpegFileWriter::WriteJpegFile(pDib, 100, path.c_str(), &err)) << err;
    EXPECT_TRUE(err.IsEmpty());
    ImagePixels px;
    ASSERT_TRUE(LoadImageFile(path.c_str(), px));
    ASSERT_EQ(40, px.width);
    ASSERT_EQ(30, px.height);
    struct Probe
    {
        int x, y;
        int r, g, b;
    };
    // One point in each colour area, ten pixels or more from the nearest border, because JPEG
    // blurs sharp colour edges. Even at quality 100 the coding loses a little, hence the tolerance
    // of 8 below.
    const Probe probes[] = {{5, 5, 220, 40, 40}, {30, 5, 30, 160, 60}, {30, 25, 20, 40, 200}};
    for (const Probe& p : probes)
    {
        BYTE a, r, g, b;
        SplitPixel(px.At(p.x, p.y), a, r, g, b);
        EXPECT_NEAR(p.r, r, 8);
        EXPECT_NEAR(p.g, g, 8);
        EXPECT_NEAR(p.b, b, 8);
    }

    // Refusals: quality out of range, no error text, a missing folder.
    for (int quality : {101, -1})
    {
        const std::string bad = PathIn("bad.jpg");
        // Old text, which the refusal must replace and not add to.
        err = "x";
        EXPECT_FALSE(JpegFileWriter::WriteJpegFile(pDib, quality, bad.c_str(), &err));
        EXPECT_STREQ("Invalid input data", err);
        EXPECT_FALSE(std::filesystem::exists(bad));
    }
    // The error string is required here: all other arguments would do, yet the call is refused.
    EXPECT_FALSE(JpegFileWriter::WriteJpegFile(pDib, 50, path.c_str(), nullptr));
    EXPECT_FALSE(JpegFileWriter::WriteJpegFile(pDib, 50, "", &err));
    EXPECT_STREQ("Invalid input data", err);
    const std::string missing = PathIn("none/page.jpg");
    EXPECT_FALSE(JpegFileWriter::WriteJpegFile(pDib, 50, missing.c_str(), &err));
    EXPECT_STREQ(("Cannot open " + missing).c_str(), err);
    if (std::filesystem::exists("/dev/full"))
    {
        const std::string full = PathIn("full.jpg");
        std::filesystem::create_symlink("/dev/full", full);
        EXPECT_FALSE(JpegFileWriter::WriteJpegFile(pDib, 50, full.c_str(), &err));
        // Only that there is some text is checked, as the failure comes while writing and not from
        // one of the fixed refusals above.
        EXPECT_FALSE(err.IsEmpty());
        EXPECT_FALSE(std::filesystem::is_symlink(full));
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
    ::GlobalUnlock(hDib);
    ::GlobalFree(hDib);
    ::DeleteObject(bmp);
}

} // namespace
