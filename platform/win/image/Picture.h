// CPicture: one picture loaded from a file or from bytes (a BLOB field),
// drawn stretched into a rectangle or tiled over an area, and written back
// to a file exactly as it was loaded (a JPEG stays the same JPEG whatever
// the new file's name says).
//
// The picture keeps its size in HIMETRIC units (hundredths of a
// millimetre, at 96 pixels per inch); the pixel sizes come from it.
// Failures that the user must see (a file that cannot be opened or
// created, no memory) are shown in message boxes captioned
// "CPicture Error"; data that is not a picture just gives FALSE.
#pragma once

#include "platform/win/image/ImageCodec.h"
#include "platform/win/wm/WinTypes.h"

#include <memory>
#include <vector>

class CDC;

class CPicture
{
public:
    CPicture();
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Releases the picture; all sizes become 0.
    void Free();
    // Reads and decodes a whole file. A file that cannot be opened shows its
    // error; an empty file or one that is not a picture gives FALSE.
    BOOL Load(LPCTSTR pszPath);
    // Decodes a picture from bytes (replacing any picture held). The length
    // stays as it was.
    BOOL LoadFromBuffer(const BYTE* pBuff, int nSize);

    // Draws the whole picture stretched into the rectangle. FALSE without a
    // context or a picture.
    BOOL Draw(CDC* pDC, const RECT& rc);
    BOOL Draw(HDC hdc, const RECT& rc);
    // Fills the area with copies at the picture's pixel size from (left,
    // top); copies at the right and bottom edges run over.
    BOOL DrawTiled(CDC* pDC, int left, int top, int right, int bottom);
    BOOL DrawTiled(HDC hdc, int left, int top, int right, int bottom);

    BOOL IsLoaded() const { return m_Height != 0 && m_Width != 0; }
    // Pixel sizes for this context: its logical resolution, or 96 per inch
    // when it prints.
    BOOL UpdateSizeForDC(CDC* pDC);
    BOOL UpdateSizeForDC(HDC hdc, BOOL bPrinting);
    // Writes the bytes the picture was loaded from. A file that cannot be
    // created shows its error and gives FALSE; the picture stays.
    BOOL SaveToFile(LPCTSTR pszPath);

    // The picture's size in HIMETRIC units; (0, 0) without a picture.
    SIZE GetHimetricSize() const;
    // The encoded bytes the picture came from; empty without a picture.
    const std::vector<BYTE>& GetEncodedBytes() const;
    // The decoded pixels; null without a picture.
    const ImagePixels* GetPixels() const;

    LONG m_Height = 0; // pixels
    LONG m_Length = 0; // bytes of the file last read by Load (0 after a failed open)
    LONG m_Width = 0;  // pixels

private:
    struct PictureObject;
    BOOL Render(HDC hdc, const RECT& rc);
    void SizeFromHimetric(int nDpiX, int nDpiY);

    std::unique_ptr<PictureObject> m_pPicture;
};
