// Decoding every picture format into pixels, refusing truncated, damaged
// and oversized files, and writing BMP and JPEG files.
#include "ImageTestSupport.h"

#include "platform/win/image/ImageCodec.h"
#include "testing/FuzzSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The picture fuzz target's body (fuzz/ImageDecodeFuzz.cpp, built into
// these tests too).
void FuzzImageDecode(const uint8_t* pData, size_t nSize);

namespace
{

// The reference picture of the bitmap cases, 4 x 2:
//   red    green   blue   white
//   black  yellow  cyan   magenta
const std::vector<DWORD> kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                     0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};
// Pixel n has palette index n, so a paletted bitmap with kColours as its palette shows the
// reference picture.
const std::vector<DWORD> kIndexes = {0, 1, 2, 3, 4, 5, 6, 7};

// Turns 0xRRGGBB values into the opaque pixels the decoder should give, in the same order.
Pixels Opaque(const std::vector<DWORD>& colours)
{
    Pixels out;
    for (DWORD c : colours)
        out.push_back(Rgb(c));
    return out;
}

// Keeps the top five bits of each channel: yellow 0xFFFF00 becomes 31 << 10 | 31 << 5 = 0x7FE0.
// The reference channels are 0 or 255, so nothing is lost if the decoder widens 31 back to 255.
std::vector<DWORD> To555(const std::vector<DWORD>& colours)
{
    std::vector<DWORD> out;
    for (DWORD c : colours)
        out.push_back((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31));
    return out;
}

// As To555, but green keeps six bits and red moves up one: yellow becomes 0xF800 | 0x07E0 =
// 0xFFE0. The layout must agree with the masks passed along with these pixels in BitmapCases.
std::vector<DWORD> To565(const std::vector<DWORD>& colours)
{
    std::vector<DWORD> out;
    for (DWORD c : colours)
        out.push_back((((c >> 19) & 31) << 11) | (((c >> 10) & 63) << 5) | ((c >> 3) & 31));
    return out;
}

// One picture file with the size and pixels it must decode to. The expected pixels run row by row
// from the top, whatever row order the file uses, and colours are premultiplied by their alpha.
struct DecodeCase
{
    const char* name;
    Bytes bytes;
    int cx;
    int cy;
    Pixels expected;
};

// The ASSERTs return from this helper only, so a caller's loop goes on to its next case. The size
// is checked before the pixels, so a wrong shape is not reported as a wrong colour.
void ExpectDecodes(const DecodeCase& c)
{
    SCOPED_TRACE(c.name);
    ImagePixels image;
    CString error;
    ASSERT_TRUE(DecodeImage(c.bytes.data(), c.bytes.size(), image, &error)) << error.GetString();
    ASSERT_EQ(image.width, c.cx);
    ASSERT_EQ(image.height, c.cy);
    EXPECT_EQ(image.pixels, c.expected);
}

// The pixels handed to MakeBmp are in display order in both row layouts; a negative height asks
// for a top-down file. Both layouts must therefore give the same reference picture.
std::vector<DecodeCase> BitmapCases()
{
    std::vector<DecodeCase> cases;
    const Pixels reference = Opaque(kColours);
    cases.push_back({"4-bit bottom-up", MakeBmp(4, 2, 4, kIndexes, kColours), 4, 2, reference});
    cases.push_back({"8-bit top-down", MakeBmp(4, -2, 8, kIndexes, kColours), 4, 2, reference});
    cases.push_back({"24-bit", MakeBmp(4, 2, 24, kColours), 4, 2, reference});
    cases.push_back({"32-bit without alpha", MakeBmp(4, 2, 32, kColours), 4, 2, reference});
    cases.push_back({"16-bit 555", MakeBmp(4, 2, 16, To555(kColours)), 4, 2, reference});
    cases.push_back({"16-bit 565 masks",
                     MakeBmp(4, 2, 16, To565(kColours), {}, 3, {0xF800, 0x07E0, 0x001F}), 4, 2,
                     reference});

    // 32 bits with alpha: magenta half transparent, the rest opaque.
    std::vector<DWORD> withAlpha;
    // Here the top byte of each pixel is non-zero, so it counts as alpha. In the case "32-bit
    // without alpha" above it is zero throughout, and the picture must come out opaque instead of
    // invisible.
    for (DWORD c : kColours)
        withAlpha.push_back((c == 0xFF00FF ? 0x80000000u : 0xFF000000u) | c);
    Pixels alphaExpected = reference;
    // Pixel 7 is the magenta one, last in the bottom row. Argb premultiplies, so its colour
    // channels are about halved too.
    alphaExpected[7] = Argb(0x80, 0xFF, 0x00, 0xFF);
    cases.push_back({"32-bit with alpha", MakeBmp(4, 2, 32, withAlpha), 4, 2, alphaExpected});
    cases.push_back({"32-bit alpha masks",
                     MakeBmp(4, 2, 32, withAlpha, {}, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), 4,
                     2, alphaExpected});

    cases.push_back({"1-bit", MakeBmp(4, 2, 1, {1, 0, 1, 0, 0, 0, 1, 1}, {0x000000, 0xFFFFFF}), 4,
                     2, Opaque({0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0xFFFFFF, 0xFFFFFF})});

    // Run-length coded, bottom row first: the bottom row absolute, the top
    // row as runs.
    cases.push_back(
        {"RLE8", MakeBmpRaw(4, 2, 8, 1, kColours, {0, 4, 4, 5, 6, 7, 0, 0, 2, 0, 1, 1, 1, 2, 0, 1}),
         4, 2, Opaque({0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFF00, 0x00FFFF, 0xFF00FF})});
    // Four bits an index: after the count 4, the bytes 0x45 and 0x67 hold the bottom row 4, 5, 6,
    // 7. In the top row the run of 4 with 0x01 alternates between indexes 0 and 1, which gives
    // red, green, red, green.
    cases.push_back(
        {"RLE4", MakeBmpRaw(4, 2, 4, 2, kColours, {0, 4, 0x45, 0x67, 0, 0, 4, 0x01, 0, 1}), 4, 2,
         Opaque({0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0, 0xFFFF00, 0x00FFFF, 0xFF00FF})});
    // A delta move skips pixels, which stay transparent.
    cases.push_back({"RLE8 with a skip",
                     MakeBmpRaw(4, 1, 8, 1, kColours, {0, 2, 2, 0, 2, 1, 0, 1}),
                     4,
                     1,
                     {0, 0, Rgb(0x00FF00), Rgb(0x00FF00)}});
    return cases;
}

TEST(ImageCodecBmp, DecodesEveryDepthAndLayout)
{
    for (const DecodeCase& c : BitmapCases())
        ExpectDecodes(c);
}

TEST(ImageCodecBmp, RefusesUnsupportedCompressionAndDamagedTables)
{
    // 24 bits with run-length compression does not exist.
    Bytes bad = MakeBmp(4, 2, 24, kColours, {}, 1);
    // An 8-bit table claiming 300 colours.
    Bytes table = MakeBmp(4, 2, 8, kIndexes, kColours);
    // The colour count lies 32 bytes into the info header, which follows the 14-byte file header.
    // It is little-endian: 0x2C, 0x01 is 0x012C = 300, more than the 256 colours 8 bits can index.
    table[14 + 32] = 0x2C;
    table[14 + 33] = 0x01;
    for (const Bytes* b : {&bad, &table})
    {
        ImagePixels image;
        CString error;
        // A refusal has three parts: the FALSE result, a text for the user and an empty picture.
        EXPECT_FALSE(DecodeImage(b->data(), b->size(), image, &error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_TRUE(image.IsEmpty());
    }
}

// ---------------------------------------------------------------------------
// PNG, GIF, TIFF

TEST(ImageCodecPng, DecodesColourAndAlphaPremultiplied)
{
    // Covers full, half, quarter and zero alpha. A pixel with zero alpha must come out as plain 0,
    // with no colour left in it.
    const std::vector<DWORD> argb = {0xFFFF0000, 0x80FF0000, 0x00000000,
                                     0xFF123456, 0x40FFFFFF, 0xFF000000};
    Pixels expected;
    // The shifts leave the higher channels in place (0x80FF0000 >> 16 is 0x80FF), so this relies
    // on Argb using just the low byte of each argument.
    for (DWORD px : argb)
        expected.push_back(Argb(px >> 24, px >> 16, px >> 8, px));
    ExpectDecodes({"png", MakePng(3, 2, argb), 3, 2, expected});
}

TEST(ImageCodecGif, FirstFrameOnItsScreenWithTransparency)
{
    // Screen 3 x 2, frame 2 x 2 at x 1; index 1 is transparent, and so is
    // the column the frame does not cover.
    const Bytes gif = MakeGif(3, 2, 1, 0, 2, 2, {0, 1, 2, 0}, {0xFF0000, 0x00FF00, 0x0000FF}, 1);
    // The top row is the uncovered column, index 0 (red) and index 1 (transparent); the bottom row
    // is the uncovered column, index 2 (blue) and index 0 (red).
    ExpectDecodes({"gif", gif, 3, 2, {0, Rgb(0xFF0000), 0, 0, Rgb(0x0000FF), Rgb(0xFF0000)}});
}

TEST(ImageCodecGif, InterlacedRowsLandInOrder)
{
    // An interlaced GIF stores ten rows in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. Ten rows put at
    // least one row in each of the four passes, and a colour of its own for each row shows where
    // it landed.
    std::vector<BYTE> indexes;
    Pixels expected;
    const std::vector<DWORD> palette = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444,
                                        0x555555, 0x666666, 0x777777, 0x888888, 0x999999};
    for (int y = 0; y < 10; ++y)
    {
        indexes.push_back(static_cast<BYTE>(y));
        expected.push_back(Rgb(palette[y]));
    }
    ExpectDecodes(
        {"interlaced", MakeGif(1, 10, 0, 0, 1, 10, indexes, palette, -1, true), 1, 10, expected});
}

// Every frame is composed over what the earlier ones left: kept, cleared
// to transparent, or put back as it was.
TEST(ImageCodecGif, FramesComposeWithTheirDisposal)
{
    // Each frame below gives its x, y, width and height, its indexes, the delay in hundredths of a
    // second, the disposal, and the transparent index or -1 for none.
    const std::vector<DWORD> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    const std::vector<GifMovieFrame> frames = {
        {0, 0, 2, 1, {0, 0}, 5, 1, -1}, // red, kept; 50 ms
        {1, 0, 1, 1, {1}, 0, 2, -1},    // green at x 1, then cleared; no delay
        {0, 0, 2, 1, {3, 2}, 30, 3, 3}, // index 3 transparent, blue at x 1, then undone
        {0, 0, 1, 1, {3}, 10, 0, 3},    // nothing drawn
    };
    GifMovie movie;
    const Bytes gif = MakeGifMovie(2, 1, palette, frames, 3);
    ASSERT_TRUE(DecodeGifFrames(gif.data(), gif.size(), movie));
    EXPECT_EQ(2, movie.width);
    EXPECT_EQ(1, movie.height);
    EXPECT_EQ(3, movie.nLoopCount);
    ASSERT_EQ(4u, movie.frames.size());
    const std::uint32_t red = Rgb(0xFF0000), green = Rgb(0x00FF00), blue = Rgb(0x0000FF);
    // Frame 1 puts green at x 1, and its disposal then clears that pixel, leaving red and
    // transparent. Frame 2 shows blue there and is undone afterwards, back to red and transparent.
    // Frame 3 draws nothing, so it shows exactly that state: red, 0.
    const std::uint32_t want[4][2] = {{red, red}, {red, green}, {red, blue}, {red, 0}};
    // File delays of 5, 0, 30 and 10 hundredths. The missing delay is reported as 100 ms, so a
    // player never gets a zero wait for it.
    const int delays[4] = {50, 100, 300, 100};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(want[i][0], movie.frames[i].image.At(0, 0));
        EXPECT_EQ(want[i][1], movie.frames[i].image.At(1, 0));
        EXPECT_EQ(delays[i], movie.frames[i].nDelayMs);
    }
    // Without a looping block the movie plays for ever.
    const Bytes once = MakeGifMovie(2, 1, palette, {frames[0]}, -1);
    // The same movie object is used again on purpose: a decode has to replace the frames and the
    // loop count of the one before, here the count 3.
    ASSERT_TRUE(DecodeGifFrames(once.data(), once.size(), movie));
    EXPECT_EQ(0, movie.nLoopCount);
    // Not a GIF picture, or a cut one: nothing.
    const Bytes png = MakePng(1, 1, {0xFF000000});
    CString why;
    // The movie still holds the single frame decoded above, so the check for empty frames proves
    // that a failed decode clears old contents.
    EXPECT_FALSE(DecodeGifFrames(png.data(), png.size(), movie, &why));
    EXPECT_TRUE(movie.frames.empty());
    EXPECT_FALSE(why.IsEmpty());
    // Half the file may hold some complete frames; they must not be handed out as a shorter movie.
    EXPECT_FALSE(DecodeGifFrames(gif.data(), gif.size() / 2, movie));
    EXPECT_TRUE(movie.frames.empty());
}

// All frames together stay within the pixel limit.
TEST(ImageCodecGif, FramesPastThePixelLimitAreRefused)
{
    // A 4096 x 4096 screen is 16 Mi pixels: the fifth frame passes 64 Mi.
    std::vector<GifMovieFrame> frames(5, GifMovieFrame{0, 0, 1, 1, {0}, 10, 0, -1});
    // Each frame draws a single pixel but is kept as a picture of the whole screen, so a small
    // file asks for 5 x 16 Mi = 80 Mi pixels. A limit applied to each frame by itself would let it
    // pass.
    const Bytes gif = MakeGifMovie(4096, 4096, {0xFFFFFF, 0}, frames, 0);
    GifMovie movie;
    CString why;
    EXPECT_FALSE(DecodeGifFrames(gif.data(), gif.size(), movie, &why));
    EXPECT_TRUE(movie.frames.empty());
}

TEST(ImageCodecTiff, DecodesRgbAndUnassociatedAlpha)
{
    const std::vector<DWORD> argb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    ExpectDecodes({"rgb", MakeTiff(2, 2, argb, false), 2, 2,
                   Opaque({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})});

    // libtiff premultiplies with its own rounding; allow one step.
    const std::vector<DWORD> alpha = {0xFFFF0000, 0x80FF0000, 0x00FFFFFF, 0x40FFFFFF};
    // The last argument adds an alpha channel. The colours are stored unmultiplied, so the decoder
    // has to premultiply them.
    const Bytes tiff = MakeTiff(2, 2, alpha, true);
    ImagePixels image;
    CString error;
    ASSERT_TRUE(DecodeImage(tiff.data(), tiff.size(), image, &error)) << error.GetString();
    for (size_t i = 0; i < alpha.size(); ++i)
    {
        const DWORD px = alpha[i];
        const std::uint32_t want = Argb(px >> 24, px >> 16, px >> 8, px);
        // The four channels are compared one by one, since a rounding step in a high channel would
        // look like a huge difference in the packed value.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(static_cast<int>((image.pixels[i] >> shift) & 0xFF),
                        static_cast<int>((want >> shift) & 0xFF), 1)
                << "pixel " << i;
    }
}

// ---------------------------------------------------------------------------
// Icons

TEST(ImageCodecIco, ChoosesTheImageForTheSizeAsked)
{
    // The small image is stored as a bitmap and the large one as a PNG, so both kinds of icon
    // entry are read. The mask of zeros hides no pixel and leaves the transparency to the alpha.
    std::vector<DWORD> small(16 * 16, 0x80FF0000); // half-transparent red
    std::vector<DWORD> large(32 * 32, 0xFF0000FF); // blue
    const Bytes ico = MakeIco({MakeIconDib(16, 16, 32, small, std::vector<int>(256, 0)),
                               {32, 32, 32, MakePng(32, 32, large)}});
    // Size 0 gives the larger image, an exact size gives its own, 24 lies between the two and
    // takes the larger, and 48 is beyond both and gets the largest there is. The image comes back
    // in its own size, not scaled.
    struct
    {
        int cx;
        int want;
    } cases[] = {{0, 32}, {16, 16}, {24, 32}, {32, 32}, {48, 32}};
    for (const auto& c : cases)
    {
        ImagePixels image;
        CString error;
        ASSERT_TRUE(DecodeIcon(ico.data(), ico.size(), c.cx, c.cx, image, &error))
            << error.GetString();
        EXPECT_EQ(image.width, c.want) << "asked " << c.cx;
        // The colour proves which entry was read; the width alone could also come from scaling the
        // other one.
        EXPECT_EQ(image.At(0, 0), c.want == 16 ? Argb(0x80, 0xFF, 0, 0) : Rgb(0x0000FF));
    }
    ImagePixels image;
    // DecodeImage has no size to go by and must choose as DecodeIcon does for size 0.
    ASSERT_TRUE(DecodeImage(ico.data(), ico.size(), image));
    EXPECT_EQ(image.width, 32);
}

TEST(ImageCodecIco, MaskMakesPixelsTransparent)
{
    // A 4-bit icon, and a 32-bit one whose alpha is all zero (old style):
    // both take their transparency from the mask.
    const std::vector<int> mask = {0, 1, 1, 0};
    // The masked pixels are green in the colour data of both icons, so any green in the result
    // means the mask was not applied.
    const Pixels expected = {Rgb(0xFF0000), 0, 0, Rgb(0x0000FF)};
    const Bytes ico4 =
        MakeIco({MakeIconDib(2, 2, 4, {0, 1, 1, 2}, mask, {0xFF0000, 0x00FF00, 0x0000FF})});
    // The colours have a zero top byte. Taken as alpha, it would make the whole icon invisible, so
    // the decoder must notice that no pixel has alpha and use the mask.
    const Bytes ico32 =
        MakeIco({MakeIconDib(2, 2, 32, {0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF}, mask)});
    ExpectDecodes({"4-bit", ico4, 2, 2, expected});
    ExpectDecodes({"32-bit", ico32, 2, 2, expected});
}

// ---------------------------------------------------------------------------
// Damaged input

struct Sample
{
    const char* name;
    Bytes bytes;
    size_t optionalTail; // bytes at the end a reader may do without
};

// Small valid files that the damage tests cut and change. The order matters:
// OversizedPicturesAreRefusedBeforeAllocating takes entry 4 as the JPEG, so new samples belong at
// the end.
std::vector<Sample> Samples()
{
    // Red rises by 4 a pixel while blue falls: pixel 1 is 0xFF0400FB. All are opaque, so the same
    // values serve as file input and as premultiplied pixels.
    std::vector<DWORD> gradient;
    for (int i = 0; i < 64; ++i)
        gradient.push_back(0xFF000000u | (i * 4u << 16) | (255u - i * 4u));
    ImagePixels image;
    image.Allocate(8, 8);
    for (int i = 0; i < 64; ++i)
        image.pixels[i] = gradient[i];
    // The JPEG sample is made by WriteJpegFile, which needs a path, so it goes through a file that
    // is read back while the folder is still in scope.
    TempFolder folder;
    const std::string jpg = folder.Path("s.jpg");
    WriteJpegFile(image, 90, jpg.c_str());

    std::vector<Sample> samples;
    samples.push_back({"bmp", MakeBmp(4, 2, 24, kColours), 0});
    samples.push_back(
        {"rle8", MakeBmpRaw(4, 2, 8, 1, kColours, {0, 4, 4, 5, 6, 7, 0, 0, 2, 0, 1, 1, 1, 2, 0, 1}),
         0});
    samples.push_back({"png", MakePng(8, 8, gradient), 0});
    // The last byte of a GIF only marks its end. The picture is complete without it, so a cut that
    // loses just this byte may still decode.
    samples.push_back(
        {"gif", MakeGif(4, 4, 0, 0, 4, 4, std::vector<BYTE>(16, 1), {0, 0xFFFFFF}), 1});
    samples.push_back({"jpeg", ReadAll(jpg), 0});
    samples.push_back(
        {"tiff", MakeTiff(4, 4, std::vector<DWORD>(gradient.begin(), gradient.begin() + 16), false),
         0});
    samples.push_back({"ico",
                       MakeIco({MakeIconDib(2, 2, 4, {0, 1, 1, 2}, {0, 1, 1, 0},
                                            {0xFF0000, 0x00FF00, 0x0000FF})}),
                       0});
    return samples;
}

TEST(ImageCodecDamage, EveryTruncationIsRefusedWithAText)
{
    for (const Sample& s : Samples())
    {
        ImagePixels full;
        // The whole file must decode first; otherwise the refusals below would say nothing about
        // the cuts.
        ASSERT_TRUE(DecodeImage(s.bytes.data(), s.bytes.size(), full)) << s.name;
        // Starts at n = 0, the empty input. With an optional tail of 1 the longest cut lacks two
        // bytes, so the cut that may succeed is not tried.
        for (size_t n = 0; n + s.optionalTail < s.bytes.size(); ++n)
        {
            ImagePixels image;
            CString error;
            // A copy of exactly n bytes, so the sanitizer sees any read past it.
            const Bytes cut(s.bytes.begin(), s.bytes.begin() + static_cast<long>(n));
            EXPECT_FALSE(DecodeImage(cut.data(), cut.size(), image, &error))
                << s.name << " cut to " << n;
            EXPECT_FALSE(error.IsEmpty()) << s.name << " cut to " << n;
            EXPECT_TRUE(image.IsEmpty());
        }
    }
}

TEST(ImageCodecDamage, ChangedBytesNeverCrash)
{
    // A fixed seed makes a failure repeatable. One stream of numbers runs through all samples, so
    // adding or reordering samples changes the damage done to the later ones.
    std::mt19937 random(12345);
    for (const Sample& s : Samples())
    {
        for (int round = 0; round < 300; ++round)
        {
            Bytes b = s.bytes;
            // One to four changes. Two may hit the same byte, or write the value already there, so
            // a changed file may still be valid.
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
                b[random() % b.size()] = static_cast<BYTE>(random());
            ImagePixels image;
            CString error;
            // Either outcome is accepted, as damage may touch only colours. What counts is that
            // the result is consistent: a refusal with a text and no picture, or a buffer of
            // exactly the picture's size.
            if (!DecodeImage(b.data(), b.size(), image, &error))
            {
                EXPECT_FALSE(error.IsEmpty()) << s.name;
                EXPECT_TRUE(image.IsEmpty());
            }
            else
            {
                EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height);
            }
        }
    }
}

TEST(ImageCodecDamage, OversizedPicturesAreRefusedBeforeAllocating)
{
    Bytes bmp = MakeBmp(4, 2, 24, kColours);
    // Width and height 40000 x 40000: past the pixel limit.
    for (size_t at : {size_t(18), size_t(22)})
    {
        // Width is at offset 18 and height at 22, both little-endian: 0x40, 0x9C is 0x9C40 =
        // 40000. Their upper two bytes are already zero in a 4 x 2 picture.
        bmp[at] = 0x40;
        bmp[at + 1] = 0x9C;
    }
    // A GIF whose screen is 65535 x 65535.
    Bytes gif = MakeGif(1, 1, 0, 0, 1, 1, {0}, {0, 0xFFFFFF});
    // The screen width is at offset 6 and the height at 8, two bytes each.
    for (size_t at : {size_t(6), size_t(8)})
        gif[at] = gif[at + 1] = 0xFF;
    // A JPEG whose frame header says 65000 x 65000.
    Bytes jpeg = Samples()[4].bytes;
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    {
        // Looks for the frame header of a baseline (0xC0) or progressive (0xC2) JPEG. After the
        // marker, two length bytes and the precision come the height and then the width, high byte
        // first: 0xFD, 0xE8 is 65000. The loop bound keeps i + 8 inside the file.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2))
        {
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    }
    for (const Bytes* b : {&bmp, &gif, &jpeg})
    {
        ImagePixels image;
        CString error;
        EXPECT_FALSE(DecodeImage(b->data(), b->size(), image, &error));
        // The text matters here: these files are also far too short for the size they claim, and a
        // message about missing data would mean that the size check came too late.
        EXPECT_NE(error.Find("too large"), -1) << error.GetString();
    }
}

TEST(ImageCodecDamage, UnknownDataAndMissingFiles)
{
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    ImagePixels image;
    CString error;
    EXPECT_FALSE(DecodeImage(text.data(), text.size(), image, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(LoadImageFile("/nonexistent/picture.png", image, &error));
    // The path in the text tells the user which file failed.
    EXPECT_NE(error.Find("/nonexistent/picture.png"), -1);
}

// ---------------------------------------------------------------------------
// Writers

ImagePixels Gradient(int cx, int cy)
{
    // Opaque pixels with red growing to the right, green growing downwards and blue fixed: for a
    // width of 3, red is 0, 85, 170. A swap of channels, rows or columns therefore shows up.
    ImagePixels image;
    image.Allocate(cx, cy);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            image.At(x, y) = Rgb(((x * 255 / cx) << 16) | ((y * 255 / cy) << 8) | 0x40);
    return image;
}

TEST(ImageCodecWrite, BmpRoundTripAndLayout)
{
    TempFolder folder;
    const std::string path = folder.Path("out.bmp");
    ImagePixels image = Gradient(3, 2);
    image.At(2, 1) = 0; // transparent: written over white
    ASSERT_TRUE(WriteBmpFile(image, path.c_str()));
    const Bytes file = ReadAll(path);
    ASSERT_EQ(file.size(), 78u); // 14 + 40 + 2 rows of 12 bytes
    // Low bytes of the file size, of the offset of the pixels (14 + 40) and of the bits per pixel.
    // Each value is below 256, so one byte is enough to check it.
    EXPECT_EQ(file[2], 78);
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[28], 24);

    ImagePixels back;
    ASSERT_TRUE(LoadImageFile(path.c_str(), back));
    // The file has no alpha, so the transparent pixel comes back as opaque white; the other pixels
    // must return unchanged.
    image.At(2, 1) = Rgb(0xFFFFFF);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(ImageCodecWrite, JpegRoundTripWithinTolerance)
{
    TempFolder folder;
    const ImagePixels image = Gradient(32, 24);
    for (int quality : {100, 75})
    {
        // Both rounds write to the same path, so the second save also has to replace an existing
        // file.
        const std::string path = folder.Path("out.jpg");
        CString error;
        ASSERT_TRUE(WriteJpegFile(image, quality, path.c_str(), &error)) << error.GetString();
        ImagePixels back;
        ASSERT_TRUE(LoadImageFile(path.c_str(), back));
        ASSERT_EQ(back.width, 32);
        ASSERT_EQ(back.height, 24);
        int worst = 0;
        for (size_t i = 0; i < image.pixels.size(); ++i)
            for (int shift : {0, 8, 16})
                worst =
                    std::max(worst, std::abs(static_cast<int>((image.pixels[i] >> shift) & 0xFF) -
                                             static_cast<int>((back.pixels[i] >> shift) & 0xFF)));
        // JPEG is lossy, so the worst difference of a single colour channel is bounded, and more
        // is allowed at the lower quality. Alpha is left out of the loop above, as the format has
        // none.
        EXPECT_LE(worst, quality == 100 ? 8 : 16) << "quality " << quality;
    }
}

TEST(ImageCodecWrite, RefusedInputWritesNothing)
{
    TempFolder folder;
    const ImagePixels image = Gradient(4, 4);
    const std::string path = folder.Path("q.jpg");
    // The values just outside the range 0 to 100. The check must come before the file is opened,
    // or an empty file would be left at the path.
    for (int quality : {-1, 101})
    {
        CString error;
        EXPECT_FALSE(WriteJpegFile(image, quality, path.c_str(), &error));
        EXPECT_EQ(error, "Invalid input data");
        EXPECT_FALSE(FileExists(path));
    }
    const std::string missing = folder.Path("no/such/folder/x.jpg");
    CString error;
    EXPECT_FALSE(WriteJpegFile(image, 80, missing.c_str(), &error));
    EXPECT_EQ(error, CString("Cannot open ") + missing.c_str());
    EXPECT_FALSE(WriteBmpFile(image, missing.c_str(), &error));
    EXPECT_EQ(error, CString("Cannot open ") + missing.c_str());
    // An empty picture has nothing to write and is refused even though the path is usable.
    EXPECT_FALSE(WriteBmpFile(ImagePixels(), path.c_str(), &error));
}

// A write that fails half way (the file-size limit of the process is lower
// than the file) returns FALSE and leaves no partial file behind.
TEST(ImageCodecWrite, FailedWriteRemovesThePartialFile)
{
    TempFolder folder;
    // As a BMP this is 54 + 100 x 300 = 30054 bytes, far over the limit of 1000 set below.
    const ImagePixels image = Gradient(100, 100);
    rlimit previous = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which is the case to be tested.
    auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string bmp = folder.Path("big.bmp");
    const std::string jpg = folder.Path("big.jpg");
    CString bmpError, jpgError;
    // The results are kept and checked only after the limit is back, since it holds for the whole
    // process, including a log file the test output may go to.
    const BOOL bBmp = WriteBmpFile(image, bmp.c_str(), &bmpError);
    const BOOL bJpg = WriteJpegFile(image, 100, jpg.c_str(), &jpgError);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(bBmp);
    EXPECT_FALSE(bJpg);
    EXPECT_NE(bmpError.Find("Cannot write"), -1) << bmpError.GetString();
    EXPECT_NE(jpgError.Find("Cannot write"), -1) << jpgError.GetString();
    EXPECT_FALSE(FileExists(bmp));
    EXPECT_FALSE(FileExists(jpg));
}

// ---------------------------------------------------------------------------
// Helpers

TEST(ImageCodecHelpers, MagentaKeyBecomesTransparent)
{
    ImagePixels strip;
    strip.Allocate(4, 1);
    // The second pixel is one step of red away from the key: only an exact match may become
    // transparent.
    strip.pixels = {Rgb(0xFF00FF), Rgb(0xFE00FF), Rgb(0x000000), Rgb(0xFF00FF)};
    EXPECT_EQ(MakeColorTransparent(strip, 0xFF00FF), 2);
    EXPECT_EQ(strip.pixels, (Pixels{0, Rgb(0xFE00FF), Rgb(0x000000), 0}));
    // A COLORREF keeps red in its low byte: RGB(255, 0, 0) is 0x0000FF.
    EXPECT_EQ(MakeColorTransparent(strip, 0x0000FF), 0);
    // Magenta reads the same in either byte order, so the red key is what shows that the COLORREF
    // is converted before it is compared.
    strip.pixels[2] = Rgb(0xFF0000);
    EXPECT_EQ(MakeColorTransparent(strip, 0x0000FF), 1);
}

TEST(ImageCodecHelpers, FormatByExtension)
{
    // Upper and lower case are equal, and a dot in a folder name is no extension: "dir.png/file"
    // has none.
    const struct
    {
        const char* path;
        ImageFormat format;
    } cases[] = {{"a.bmp", ImageFormat::Bmp},     {"X.JPEG", ImageFormat::Jpeg},
                 {"b.jpg", ImageFormat::Jpeg},    {"c.Gif", ImageFormat::Gif},
                 {"d.png", ImageFormat::Png},     {"e.ico", ImageFormat::Ico},
                 {"f.tif", ImageFormat::Tiff},    {"g.TIFF", ImageFormat::Tiff},
                 {"x.pcx", ImageFormat::Unknown}, {"dir.png/file", ImageFormat::Unknown},
                 {"noext", ImageFormat::Unknown}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageFormatFromExtension(c.path), c.format) << c.path;
}

TEST(ImageCodecDamage, SavedFuzzInputsReplayWithoutFault)
{
    // The target aborts on a fault, which ends the whole test program. The count must be above
    // zero so that an empty or misplaced folder does not pass unnoticed.
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_IMAGE_CORPUS_DIR, FuzzImageDecode), 0u);
}

} // namespace

// A failed write removes what it left at the path only when that is a file
// or a link: a device or pipe it was pointed at stays.
TEST(ImageCodecWrite, PartialFileRemovalSparesDevicesAndPipes)
{
    TempFolder folder;
    const std::string file = folder.Path("part.jpg");
    const std::string pipe = folder.Path("pipe.jpg");
    const std::string link = folder.Path("link.jpg");
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fclose(f);
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    // The link points to the pipe, so the removal has to judge the link itself. Following it would
    // find a pipe and leave the link behind.
    ASSERT_EQ(0, symlink(pipe.c_str(), link.c_str()));
    RemovePartialImageFile(file.c_str());
    RemovePartialImageFile(link.c_str());
    RemovePartialImageFile(pipe.c_str());
    struct stat st = {};
    // lstat looks at the link and not at its target; stat would tell nothing about the link
    // itself. The last check shows that the pipe outlived both its own removal call and that of
    // the link.
    EXPECT_NE(0, lstat(file.c_str(), &st));
    EXPECT_NE(0, lstat(link.c_str(), &st));
    EXPECT_EQ(0, lstat(pipe.c_str(), &st));
}
