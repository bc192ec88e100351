// Picture files for the picture field's tests: a picture whose left half is
// red and right half blue, as PNG, BMP or JPEG bytes, files written and
// read back, and the answer of a file dialog that picks a file by its path.
//
// Self-contained on purpose: the database tests link the account fixtures,
// whose temporary folder must not meet the picture tests' own.
#pragma once

#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/image/ImageCodec.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using PictureBytes = std::vector<BYTE>;

// 40 x 20 pixels, eight-bit RGB: the left 20 columns red, the rest blue.
inline const PictureBytes kSplitPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x14, 0x08, 0x02, 0x00, 0x00, 0x00, 0x70, 0x24, 0xE8,
    0xEC, 0x00, 0x00, 0x00, 0x27, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0x40,
    0x36, 0xA2, 0x40, 0xEB, 0x7F, 0x86, 0x51, 0x8B, 0x47, 0x2D, 0x1E, 0xB5, 0x78, 0xD4, 0xE2, 0x51,
    0x8B, 0x47, 0x2D, 0x1E, 0xB5, 0x78, 0xD4, 0xE2, 0x91, 0x63, 0x31, 0x00, 0x60, 0xED, 0x1D, 0x0E,
    0xD5, 0xD6, 0x4E, 0xD7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

inline ImagePixels SplitPicturePixels(int cx, int cy)
{
    ImagePixels image;
    image.width = cx;
    image.height = cy;
    image.pixels.resize(static_cast<size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            image.At(x, y) = x < cx / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    return image;
}

inline PictureBytes SplitPictureBmp(int cx, int cy)
{
    return EncodeBmp(SplitPicturePixels(cx, cy));
}

inline bool WriteBytes(const std::string& path, const PictureBytes& bytes)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) return false;
    const bool bOk =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && bOk;
}

inline PictureBytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return PictureBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the picture as a JPEG file at path and gives its bytes.
inline PictureBytes SplitPictureJpeg(int cx, int cy, const std::string& path)
{
    if (!WriteJpegFile(SplitPicturePixels(cx, cy), 90, path.c_str())) return {};
    return ReadBytes(path);
}

// The next file dialog picks the file at path (typed, then Enter).
inline void ChooseFile(CDialogScript& dialogs, const std::string& path)
{
    dialogs.Push(
        [path](CDialog*)
        {
            TypeText(path.c_str());
            PressKey(VK_RETURN);
        });
}
