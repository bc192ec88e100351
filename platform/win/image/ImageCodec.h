// Picture files: decoding BMP, GIF, JPEG, PNG, ICO and TIFF from a file or
// from bytes in memory into one neutral pixel buffer, and writing BMP and
// JPEG files from it.
//
// The pixel buffer holds premultiplied ARGB in 32-bit words, one per pixel,
// top row first, rows of exactly width words: the layout of a Cairo ARGB32
// image surface, so the drawing layer can wrap the buffer without copying.
//
// Every decoder checks its input where it enters: a truncated or damaged
// file, an unknown format or a picture past the size limits below is
// refused with FALSE and an error text; nothing is allocated for a size
// before that size has been checked. The writers never end the program: a
// failed write returns FALSE and removes the partial file.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest width or height of a picture the decoders accept.
constexpr int kMaxImageSide = 32767;
// Largest number of pixels of a picture the decoders accept: 64 Mi pixels
// are 256 MB of pixel buffer, beyond any page background or report picture
// the programs show. Checked before the pixel buffer or a decoder's own
// buffers are allocated.
constexpr long long kMaxImagePixels = 64LL * 1024 * 1024;
// Largest picture file the loaders read into memory (512 MB).
constexpr long long kMaxImageFileBytes = 512LL * 1024 * 1024;

// Picture formats. The numbers are the picture types of the image-file
// classes, by file extension.
enum class ImageFormat : int
{
    Unknown = -1,
    Bmp = 0,
    Gif = 1,
    Jpeg = 2,
    Png = 3,
    Ico = 4,
    Tiff = 5
};

// A decoded picture. Pixels are 0xAARRGGBB words in native byte order with
// red, green and blue already multiplied by alpha (Cairo's ARGB32).
struct ImagePixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Bytes per row: exactly width words, as Cairo asks for ARGB32.
    int Stride() const { return width * 4; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    // Whether any pixel is not fully opaque.
    bool HasTransparency() const;
    // Sizes the buffer to width x height pixels of `fill`; FALSE (and an
    // empty buffer) when the size is past the limits.
    BOOL Allocate(int cx, int cy, std::uint32_t fill = 0);
    void Clear();
};

// Premultiplied pixel from straight colour and alpha.
std::uint32_t MakePremultipliedPixel(BYTE a, BYTE r, BYTE g, BYTE b);
// Straight (un-premultiplied) red, green and blue of a pixel; a fully
// transparent pixel gives black.
void SplitPixel(std::uint32_t px, BYTE& a, BYTE& r, BYTE& g, BYTE& b);

// The format of encoded bytes, from their signature (never from a name).
ImageFormat DetectImageFormat(const BYTE* pData, size_t nSize);
// The format a file name's extension stands for, compared without regard
// to case: ".bmp", ".gif", ".jpg"/".jpeg", ".png", ".ico", ".tif"/".tiff".
ImageFormat ImageFormatFromExtension(const char* pszPath);

// Decodes a picture held in memory, of the format its signature shows. An
// icon file gives the image that suits 32 x 32 best (as DecodeIcon). On
// failure returns FALSE, leaves `out` empty and, when pError is given, sets
// it to a text saying why.
BOOL DecodeImage(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError = nullptr);
// Decodes an icon file (or a cursor file) choosing the image that suits a
// cx x cy display best: that size exactly (the deepest colours first), else
// the smallest larger one, else the largest. cx or cy 0 means 32.
BOOL DecodeIcon(const BYTE* pData, size_t nSize, int cx, int cy, ImagePixels& out,
                CString* pError = nullptr);

// The hot spot of the image DecodeIcon chooses for cx x cy from a cursor
// file, in that image's pixels. FALSE (and 0, 0) for an icon file or data
// that is not a cursor file.
BOOL GetCursorFileHotSpot(const BYTE* pData, size_t nSize, int cx, int cy, int& x, int& y);

// An animated GIF picture, every frame composed on the logical screen as it
// is to be shown (earlier frames under it as their disposal leaves them).
struct GifFrame
{
    ImagePixels image;
    int nDelayMs = 0; // how long the frame stays
};
struct GifMovie
{
    int width = 0;
    int height = 0;
    int nLoopCount = 0; // plays after the first, from the file; 0 for ever
    std::vector<GifFrame> frames;
};
// Decodes every frame of a GIF picture held in memory. The screen and each
// frame are checked against the size limits, and all frames together may
// hold at most kMaxImagePixels pixels. FALSE (and no frames) when the bytes
// are not a GIF picture or are damaged.
BOOL DecodeGifFrames(const BYTE* pData, size_t nSize, GifMovie& out, CString* pError = nullptr);

// Reads a whole file into `bytes`. FALSE with a text when it cannot be
// opened or read, or is larger than kMaxImageFileBytes.
BOOL ReadImageFileBytes(const char* pszPath, std::vector<BYTE>& bytes, CString* pError = nullptr);
// Reads and decodes a picture file (the format from the file's signature).
BOOL LoadImageFile(const char* pszPath, ImagePixels& out, CString* pError = nullptr);

// Makes every opaque pixel of colour `crKey` (a COLORREF) fully
// transparent; returns how many pixels changed.
int MakeColorTransparent(ImagePixels& image, DWORD crKey);

// Removes what a failed write left at the path: a regular file or a link,
// never a device or anything else the path names (a program run with
// rights could otherwise delete a device node it was told to write to).
void RemovePartialImageFile(const char* pszPath);

// Writes a 24-bit bottom-up Windows bitmap file. Transparent parts are
// written over white. FALSE with a text on an empty picture or a failed
// write; a partly written file is removed.
BOOL WriteBmpFile(const ImagePixels& image, const char* pszPath, CString* pError = nullptr);
// Encodes a 24-bit Windows bitmap file into memory.
std::vector<BYTE> EncodeBmp(const ImagePixels& image);

// Writes a baseline JPEG file of the given quality (0 to 100). Transparent
// parts are written over white. FALSE with a text on an empty picture, a
// quality out of range, an encoder error or a failed write; a partly
// written file is removed.
BOOL WriteJpegFile(const ImagePixels& image, int nQuality, const char* pszPath,
                   CString* pError = nullptr);
// Writes a JPEG file from rows of red, green and blue bytes (3 x cx bytes
// a row, top row first), as above.
BOOL WriteJpegRgbRows(const BYTE* const* ppRows, int cx, int cy, int nQuality, const char* pszPath,
                      CString* pError = nullptr);
