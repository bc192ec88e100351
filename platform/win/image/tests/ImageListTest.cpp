// Pictures on device contexts: image lists drawn normal, transparent,
// blended and disabled; icons and picture resources; CPicture keeping the
// bytes it was loaded from; CImageFile by extension.
#include "ImageTestSupport.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageDraw.h"
#include "platform/win/image/ImageFile.h"
#include "platform/win/image/ImageList.h"
#include "platform/win/image/Picture.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/wm/Cursor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// A COLORREF keeps red in its low byte, while the Rgb helper takes 0xRRGGBB. These constants are
// for reading a context, Rgb is for filling pictures.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A memory context on a white colour bitmap.
class Canvas
{
public:
    // A bitmap created without data has undefined contents, so it is painted white before use. The
    // checks below read white as "nothing drawn here".
    Canvas(int cx, int cy)
    {
        hdc = CreateCompatibleDC(nullptr);
        hbm = CreateBitmap(cx, cy, 1, 32, nullptr);
        hOld = SelectObject(hdc, hbm);
        PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
    }
    ~Canvas()
    {
        // The bitmap must be out of the context before it is deleted, so the former one is
        // selected back first.
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
    // GetPixel takes logical coordinates, so x and y are pixels only while the context is in
    // MM_TEXT.
    COLORREF At(int x, int y) const { return GetPixel(hdc, x, y); }

    HDC hdc;
    HBITMAP hbm;
    // The bitmap the context had at first, kept for the destructor.
    HGDIOBJ hOld;
};

// Two 4 x 4 images side by side: red with a magenta corner, then blue.
ImagePixels Strip()
{
    ImagePixels strip;
    strip.Allocate(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            strip.At(x, y) = Rgb(x < 4 ? 0xFF0000 : 0x0000FF);
    // Image 0 alone gets the key colour, at its top left; image 1 has no transparent pixel.
    strip.At(0, 0) = Rgb(0xFF00FF);
    return strip;
}

class ImageListDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hbm = CreateBitmapFromPixels(Strip());
        ASSERT_NE(m_hbm, nullptr);
        // Room for one image and growth by one, so the strip of two makes the list grow. AddMasked
        // cuts the strip by the list's width, 8 / 4 = 2 images, and returns the index of the
        // first, 0.
        m_himl = ImageList_Create(4, 4, ILC_MASK | ILC_COLOR24, 1, 1);
        ASSERT_EQ(ImageList_AddMasked(m_himl, m_hbm, kMagenta), 0);
    }
    // Also runs when an ASSERT in SetUp fails, hence the null starting values of the members.
    void TearDown() override
    {
        ImageList_Destroy(m_himl);
        DeleteObject(m_hbm);
    }

    HBITMAP m_hbm = nullptr;
    HIMAGELIST m_himl = nullptr;
};

TEST_F(ImageListDraw, StripIsCutAndTheMaskColourIsTransparent)
{
    EXPECT_EQ(ImageList_GetImageCount(m_himl), 2);
    Canvas canvas(20, 10);
    // Image 0 covers x 2 to 5 and y 3 to 6, so (5, 6) is its last pixel and (6, 6) the first one
    // beside it.
    ASSERT_TRUE(ImageList_Draw(m_himl, 0, canvas.hdc, 2, 3, ILD_NORMAL));
    ASSERT_TRUE(ImageList_Draw(m_himl, 1, canvas.hdc, 10, 3, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(2, 3), kWhite); // the magenta corner
    EXPECT_EQ(canvas.At(3, 3), kRed);
    EXPECT_EQ(canvas.At(5, 6), kRed);
    EXPECT_EQ(canvas.At(6, 6), kWhite); // just outside the image
    EXPECT_EQ(canvas.At(10, 3), kBlue);
    // The list holds indexes 0 and 1; an index equal to the count is refused.
    EXPECT_FALSE(ImageList_Draw(m_himl, 2, canvas.hdc, 0, 0, ILD_NORMAL));
}

TEST_F(ImageListDraw, BackgroundColourFillsTransparentPartsUnlessTransparentIsAsked)
{
    // With a background colour set, ILD_NORMAL fills the transparent corner with it, while
    // ILD_TRANSPARENT ignores it and lets the white canvas show.
    ImageList_SetBkColor(m_himl, RGB(0, 255, 0));
    Canvas canvas(20, 10);
    ImageList_Draw(m_himl, 0, canvas.hdc, 0, 0, ILD_NORMAL);
    ImageList_Draw(m_himl, 0, canvas.hdc, 10, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(10, 0), kWhite);
}

TEST_F(ImageListDraw, DisabledLookIsGreyAndKeepsTransparency)
{
    Canvas canvas(10, 10);
    CImageList list;
    ASSERT_TRUE(list.Attach(m_himl));
    IMAGELISTDRAWPARAMS p = {};
    p.cbSize = sizeof p;
    p.himl = m_himl;
    p.i = 0;
    p.hdcDst = canvas.hdc;
    // CLR_NONE asks for no background fill, so the magenta corner must stay white in the disabled
    // look as well.
    p.rgbBk = CLR_NONE;
    p.rgbFg = CLR_NONE;
    p.fState = ILS_SATURATE;
    ASSERT_TRUE(list.DrawIndirect(&p));
    // Detach comes before the end of the scope, or both the CImageList and TearDown would destroy
    // the same list.
    list.Detach();
    // Pure red counts for 30 percent of the brightness: 255 * 30 / 100 = 76 in whole numbers, the
    // same for all three channels.
    const int grey = 255 * 30 / 100;
    EXPECT_EQ(canvas.At(1, 1), RGB(grey, grey, grey));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

TEST_F(ImageListDraw, SelectedBlendsTheHighlightColour)
{
    Canvas canvas(10, 10);
    ASSERT_TRUE(ImageList_Draw(m_himl, 0, canvas.hdc, 0, 0, ILD_BLEND25));
    ASSERT_TRUE(ImageList_Draw(m_himl, 0, canvas.hdc, 5, 0, ILD_BLEND50));
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    // The weight f is in 256ths: 64 is a quarter of the highlight colour and 128 a half. For v =
    // 255, fg = 0 and f = 64 this gives 255 * 192 >> 8 = 191. It rounds down, and the comparison
    // is exact.
    auto mix = [](int v, int fg, int f) { return (v * (256 - f) + fg * f) >> 8; };
    EXPECT_EQ(canvas.At(1, 1), RGB(mix(255, GetRValue(hi), 64), mix(0, GetGValue(hi), 64),
                                   mix(0, GetBValue(hi), 64)));
    // The second image starts at x 5, so (6, 1) is its pixel (1, 1).
    EXPECT_EQ(canvas.At(6, 1), RGB(mix(255, GetRValue(hi), 128), mix(0, GetGValue(hi), 128),
                                   mix(0, GetBValue(hi), 128)));
    EXPECT_EQ(canvas.At(0, 0), kWhite); // transparent parts stay untouched
}

TEST_F(ImageListDraw, MaskStyleDrawsTheSilhouette)
{
    Canvas canvas(10, 10);
    // Starts from black, so the white corner can only come from the drawing call.
    PatBlt(canvas.hdc, 0, 0, 10, 10, BLACKNESS);
    ImageList_Draw(m_himl, 0, canvas.hdc, 0, 0, ILD_MASK);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 0));
}

TEST(ImageList, UnmaskedListKeepsTheMaskColour)
{
    HBITMAP hbm = CreateBitmapFromPixels(Strip());
    // Without ILC_MASK the list has nowhere to keep transparency, so the key colour given to
    // AddMasked has no effect and magenta is drawn as a colour.
    HIMAGELIST himl = ImageList_Create(4, 4, ILC_COLORDDB, 0, 1);
    ASSERT_EQ(ImageList_AddMasked(himl, hbm, kMagenta), 0);
    Canvas canvas(4, 4);
    ImageList_Draw(himl, 0, canvas.hdc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.At(0, 0), kMagenta);
    ImageList_Destroy(himl);
    DeleteObject(hbm);
}

TEST(ImageList, ReplaceIconKeepsTheCountAndScalesToTheListSize)
{
    ImagePixels pixels;
    pixels.Allocate(32, 32, Rgb(0x00FF00));
    HICON hIcon = CreateIconFromPixels(pixels);
    CImageList list;
    // The list is 16 x 16 and the icon 32 x 32, so adding it has to scale it down; the width read
    // back below shows this.
    ASSERT_TRUE(list.Create(16, 16, ILC_MASK, 1, 0));
    EXPECT_EQ(list.Add(hIcon), 0);
    EXPECT_EQ(list.Add(hIcon), 1);
    EXPECT_EQ(list.Replace(0, hIcon), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    ImagePixels image;
    ASSERT_TRUE(ImageList_GetImagePixels(list, 1, image));
    EXPECT_EQ(image.width, 16);
    // Index 5 is past the two images. Replace reports -1 and does not append.
    EXPECT_EQ(list.Replace(5, hIcon), -1);
    DestroyIcon(hIcon);
}

// ---------------------------------------------------------------------------
// Icons and resources

class PictureResources : public ::testing::Test
{
protected:
    // Registered pictures are shared by the whole process, so they are cleared after each test;
    // otherwise an id from one test would be found in the next.
    void TearDown() override { ClearImageResources(); }
};

TEST_F(PictureResources, IconDrawsWithItsMaskAndAlpha)
{
    // 16 x 16 with alpha: top-left transparent, top-right half-transparent
    // red, the rest red.
    std::vector<DWORD> rows(256, 0xFFFF0000);
    // The rows run from the top left: entry 0 is the first pixel and entry 15 the last of the top
    // row.
    rows[0] = 0;
    rows[15] = 0x80FF0000;
    std::vector<int> mask(256, 0);
    mask[0] = 1;
    const Bytes ico = MakeIco({MakeIconDib(16, 16, 32, rows, mask)});
    RegisterImageResource(IMAGE_ICON, MAKEINTRESOURCE(130), ico.data(), ico.size());

    HICON hIcon =
        static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(130), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(hIcon, nullptr);
    Canvas canvas(40, 20);
    ASSERT_TRUE(DrawIconEx(canvas.hdc, 0, 0, hIcon, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(1, 0), kRed);
    const COLORREF half = canvas.At(15, 0);
    // Half-transparent red over white: red stays 255, while green keeps about half of the white,
    // 255 * 127 / 255 = 127. One step is allowed for rounding.
    EXPECT_EQ(GetRValue(half), 255);
    EXPECT_NEAR(GetGValue(half), 127, 1);
    // Drawn twice the size: each pixel covers two.
    ASSERT_TRUE(DrawIconEx(canvas.hdc, 20, 0, hIcon, 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(21, 1), kWhite);
    EXPECT_EQ(canvas.At(22, 1), kRed);
    EXPECT_TRUE(DestroyIcon(hIcon));
    // The first call ended the handle, so a second destroy and a draw with it must both be
    // refused, not reach freed memory.
    EXPECT_FALSE(DestroyIcon(hIcon));
    EXPECT_FALSE(DrawIconEx(canvas.hdc, 0, 0, hIcon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(PictureResources, BitmapsByIdNameAndFile)
{
    const Bytes bmp = MakeBmp(2, 1, 24, {0xFF0000, 0x0000FF});
    RegisterImageResource(IMAGE_BITMAP, MAKEINTRESOURCE(105), bmp.data(), bmp.size());
    RegisterImageResource(IMAGE_BITMAP, "Toolbar24", bmp.data(), bmp.size());
    // An id may be given as a number or as the text "#105", and names match whatever their case.
    for (LPCSTR name :
         std::initializer_list<LPCSTR>{MAKEINTRESOURCE(105), "#105", "TOOLBAR24", "toolbar24"})
    {
        HBITMAP hbm = LoadBitmap(nullptr, name);
        ASSERT_NE(hbm, nullptr);
        ImagePixels pixels;
        ASSERT_TRUE(ReadBitmapPixels(hbm, pixels));
        EXPECT_EQ(pixels.pixels, (Pixels{Rgb(0xFF0000), Rgb(0x0000FF)}));
        DeleteObject(hbm);
    }
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(106)), nullptr);
    // An icon id is not a bitmap id.
    EXPECT_EQ(LoadImage(nullptr, MAKEINTRESOURCE(105), IMAGE_ICON, 0, 0, 0), nullptr);

    CBitmap bitmap;
    EXPECT_TRUE(bitmap.LoadBitmap(105));

    TempFolder folder;
    const std::string path = folder.Path("strip.bmp");
    ImagePixels pixels;
    ASSERT_TRUE(DecodeImage(bmp.data(), bmp.size(), pixels));
    ASSERT_TRUE(WriteBmpFile(pixels, path.c_str()));
    // With LR_LOADFROMFILE the name is taken as a path and not looked up among the registered
    // pictures.
    HBITMAP hbm =
        static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    EXPECT_NE(hbm, nullptr);
    DeleteObject(hbm);
}

// The window system's LoadCursor reaches the program's cursors through the
// loader the pictures install.
TEST_F(PictureResources, ProgramCursorsLoadThroughLoadCursor)
{
    const Bytes cur = MakeIco(
        {MakeIconDib(32, 32, 32, std::vector<DWORD>(1024, 0xFF000000), std::vector<int>(1024))});
    RegisterImageResource(IMAGE_CURSOR, MAKEINTRESOURCE(140), cur.data(), cur.size());

    const HCURSOR hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(140));
    ASSERT_NE(hCursor, nullptr);
    // The number and its "#" text must lead to one and the same handle. It is shared between
    // callers, so the test does not destroy it.
    EXPECT_EQ(LoadCursor(nullptr, "#140"), hCursor) << "shared";
    EXPECT_TRUE(IsIconHandle(reinterpret_cast<HICON>(hCursor)));
    // 0 means that the handle is not one of the system's own cursors.
    EXPECT_EQ(GetStandardCursorId(hCursor), 0u);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(141)), nullptr);
}

TEST_F(PictureResources, ImageListFromAMagentaKeyedStrip)
{
    // 24 x 24 tool-bar images: two, magenta around a black dot.
    ImagePixels strip;
    strip.Allocate(48, 24, Rgb(0xFF00FF));
    strip.At(12, 12) = Rgb(0x000000);
    const std::vector<BYTE> bytes = EncodeBmp(strip);
    RegisterImageResource(IMAGE_BITMAP, MAKEINTRESOURCE(200), bytes.data(), bytes.size());
    CImageList list;
    // Images are 24 wide, so the strip of 48 gives 48 / 24 = 2. The height comes from the bitmap,
    // as no argument states it.
    ASSERT_TRUE(list.Create(200, 24, 1, kMagenta));
    EXPECT_EQ(list.GetImageCount(), 2);
    Canvas canvas(24, 24);
    ImageList_Draw(list, 0, canvas.hdc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(12, 12), RGB(0, 0, 0));
}

// ---------------------------------------------------------------------------
// CPicture

Bytes JpegBytes(int cx, int cy)
{
    // One flat colour that is not white, so a drawn copy can be told from the canvas. The writer
    // needs a path, so the bytes take the way through a file.
    ImagePixels image;
    image.Allocate(cx, cy, Rgb(0x336699));
    TempFolder folder;
    const std::string path = folder.Path("p.jpg");
    WriteJpegFile(image, 90, path.c_str());
    return ReadAll(path);
}

TEST(Picture, SavesTheBytesItWasLoadedFrom)
{
    const Bytes jpeg = JpegBytes(100, 50);
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromBuffer(jpeg.data(), static_cast<int>(jpeg.size())));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.m_Width, 100);
    EXPECT_EQ(picture.m_Height, 50);
    // Himetric units are 2540 to the inch, and the picture counts as 96 dots to the inch: 100
    // pixels are 100 * 2540 / 96, rounded to 2646.
    EXPECT_EQ(picture.GetHimetricSize().cx, MulDiv(100, 2540, 96));

    TempFolder folder;
    // The name says BMP, but the saved file must be the original JPEG bytes, neither converted nor
    // compressed again. Loading the copy then has to go by the contents and not by the extension.
    const std::string path = folder.Path("q___q___.bmp");
    ASSERT_TRUE(picture.SaveToFile(path.c_str()));
    EXPECT_EQ(ReadAll(path), jpeg);

    CPicture copy;
    ASSERT_TRUE(copy.Load(path.c_str()));
    EXPECT_EQ(copy.m_Length, static_cast<LONG>(jpeg.size()));
    EXPECT_EQ(copy.GetEncodedBytes(), jpeg);
}

TEST(Picture, MissingFileShowsTheErrorAndNonPictureFailsQuietly)
{
    // While it lives, the script takes the message boxes and records them, so the test can check
    // their texts without waiting for a user.
    CMessageBoxScript script;
    CPicture picture;
    EXPECT_FALSE(picture.Load("/nonexistent/picture.jpg"));
    ASSERT_EQ(script.GetCount(), 1);
    EXPECT_EQ(script.GetLast().strCaption, "CPicture Error");
    EXPECT_EQ(script.GetLast().strText, strerror(ENOENT));
    EXPECT_EQ(script.GetLast().GetIcon(), static_cast<UINT>(MB_ICONSTOP));
    EXPECT_FALSE(picture.IsLoaded());

    TempFolder folder;
    const std::string text = folder.Path("notes.txt");
    FILE* f = fopen(text.c_str(), "w");
    fputs("not a picture", f);
    fclose(f);
    EXPECT_FALSE(picture.Load(text.c_str()));
    // Still one box: a file that opens but holds no picture fails without a message. After that,
    // nothing is loaded and SaveToFile has nothing to write.
    EXPECT_EQ(script.GetCount(), 1);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_FALSE(picture.SaveToFile(folder.Path("x.bmp").c_str()));
}

TEST(Picture, DrawStretchesAndDrawTiledRunsOverTheArea)
{
    CPicture picture;
    const Bytes png = MakePng(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000});
    ASSERT_TRUE(picture.LoadFromBuffer(png.data(), static_cast<int>(png.size())));
    Canvas canvas(20, 20);
    // Stretched from 2 x 2 to 10 x 10, each source pixel covers 5 x 5. The points at 4 and 5 lie
    // on either side of the inner edges.
    ASSERT_TRUE(picture.Draw(canvas.hdc, RECT{0, 0, 10, 10}));
    EXPECT_EQ(canvas.At(4, 4), kRed);
    EXPECT_EQ(canvas.At(5, 4), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(4, 5), kBlue);
    EXPECT_EQ(canvas.At(5, 5), kWhite); // transparent quarter
    EXPECT_EQ(canvas.At(10, 10), kWhite);
    EXPECT_FALSE(picture.Draw(static_cast<HDC>(nullptr), RECT{0, 0, 1, 1}));

    // Reports draw in twips with y growing upward: the picture stays upright.
    Canvas report(20, 20);
    SetMapMode(report.hdc, MM_TWIPS);
    // A twip is 1/1440 inch, so at 96 dots to the inch 150 twips are 150 * 96 / 1440 = 10 pixels.
    // The bottom is negative because y grows upward in this mode.
    ASSERT_TRUE(picture.Draw(report.hdc, RECT{0, 0, 150, -150}));
    SetMapMode(report.hdc, MM_TEXT); // read back in pixels
    EXPECT_EQ(report.At(2, 2), kRed);
    EXPECT_EQ(report.At(2, 7), kBlue);
    EXPECT_EQ(report.At(12, 2), kWhite);

    // A 100 x 50 picture tiled over (0, 0, 250, 120): 3 x 3 copies.
    const Bytes jpeg = JpegBytes(100, 50);
    CPicture tile;
    ASSERT_TRUE(tile.LoadFromBuffer(jpeg.data(), static_cast<int>(jpeg.size())));
    Canvas page(320, 170);
    // Copies start at x 0, 100, 200 and y 0, 50, 100, and the last ones are drawn whole past the
    // area, to 300 and 150. Pixel (299, 149) is thus the last one covered.
    ASSERT_TRUE(tile.DrawTiled(page.hdc, 0, 0, 250, 120));
    EXPECT_NE(page.At(299, 149), kWhite);
    EXPECT_EQ(page.At(300, 149), kWhite);
    EXPECT_EQ(page.At(299, 150), kWhite);
}

TEST(Picture, UpdateSizeForDCUsesTheContextResolution)
{
    const Bytes jpeg = JpegBytes(100, 50);
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromBuffer(jpeg.data(), static_cast<int>(jpeg.size())));
    Canvas canvas(1, 1);
    ASSERT_TRUE(picture.UpdateSizeForDC(canvas.hdc, FALSE));
    // The width goes from pixels to himetric and from there to the dots of the context, rounding
    // twice. At 96 dots to the inch, 100 becomes 2646 and then 100 again.
    EXPECT_EQ(picture.m_Width,
              MulDiv(MulDiv(100, 2540, 96), GetDeviceCaps(canvas.hdc, LOGPIXELSX), 2540));
    // Without a picture there is no size to convert: the call fails and the width stays 0.
    picture.Free();
    EXPECT_FALSE(picture.UpdateSizeForDC(canvas.hdc, FALSE));
    EXPECT_EQ(picture.m_Width, 0);
}

// ---------------------------------------------------------------------------
// CImageFile

TEST(ImageFile, TypeByExtensionAndArchiveRoundTrip)
{
    EXPECT_EQ(CImageFile::GetImageTypeFromExt(".JPEG"), 2);
    EXPECT_EQ(CImageFile::GetImageTypeFromExt(".tif"), 5);
    EXPECT_EQ(CImageFile::GetImageTypeFromExt(".pcx"), -1);

    TempFolder folder;
    const Bytes jpeg = JpegBytes(8, 4);
    const std::string jpgPath = folder.Path("X.JPEG");
    {
        FILE* f = fopen(jpgPath.c_str(), "wb");
        fwrite(jpeg.data(), 1, jpeg.size(), f);
        fclose(f);
    }
    CImageFile image;
    ASSERT_TRUE(image.Load(jpgPath.c_str()));
    EXPECT_EQ(image.GetWidth(), 8);
    EXPECT_EQ(image.GetPath(), jpgPath.c_str());
    EXPECT_FALSE(image.Load(folder.Path("x.pcx").c_str()));
    EXPECT_EQ(image.GetPath(), jpgPath.c_str()); // unchanged by the failure

    // Stored into an archive whose file is a JPEG: the same bytes.
    const std::string stored = folder.Path("bg.jpg");
    {
        // The inner block ends the archive first and then the file, in reverse order of their
        // making. Only then is all data written out, so the comparison must come after it.
        CFile file(stored.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        image.Serialize(ar);
    }
    EXPECT_EQ(ReadAll(stored), jpeg);
    CImageFile back;
    {
        CFile file(stored.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.GetWidth(), 8);

    // A text file read as a picture throws the archive exception.
    const std::string text = folder.Path("t.bmp");
    {
        FILE* f = fopen(text.c_str(), "w");
        fputs("hello", f);
        fclose(f);
    }
    CFile file(text.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // An archive read has no result to return, so data that is no picture is reported by the
    // exception.
    EXPECT_THROW(back.Serialize(ar), CArchiveException);
}

} // namespace
