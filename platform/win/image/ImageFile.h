// CImageFile: a picture loaded from a file by its extension, kept with the
// path it came from, readable from and writable to an archive, drawn
// stretched into a rectangle of a context with one colour optionally
// transparent. The data-entry views keep their page backgrounds in it.
#pragma once

#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/win/image/ImageCodec.h"
#include "platform/win/wm/WinTypes.h"

#include <vector>

class CImageFile : public CObject
{
    DECLARE_DYNAMIC(CImageFile)
public:
    CImageFile() = default;

    // The picture type of an extension (with its dot), without regard to
    // case: 0 ".bmp", 1 ".gif", 2 ".jpg"/".jpeg", 3 ".png", 4 ".ico",
    // 5 ".tif"/".tiff", -1 anything else.
    static int GetImageTypeFromExt(LPCTSTR pszExt);

    // Loads the file when its extension names a picture type and its bytes
    // decode; on success keeps the path. A failure leaves the object as it
    // was.
    BOOL Load(LPCTSTR pszPath);
    // Frees the picture and empties the path.
    void Destroy();
    // Loading: decodes the rest of the archive's file as a picture of the
    // type of the file's extension. Storing: writes the picture in that
    // type: the bytes it was loaded from when they are of that type, else a
    // new BMP for ".bmp". Throws CArchiveException (generic) on failure,
    // also for a type no encoder writes.
    void Serialize(CArchive& ar) override;

    BOOL IsValid() const { return !m_image.IsEmpty(); }
    int GetWidth() const { return m_image.width; }
    int GetHeight() const { return m_image.height; }
    const CString& GetPath() const { return m_strPath; }
    const ImagePixels& GetPixels() const { return m_image; }

    // Pixels of this colour are left out when drawing; CLR_NONE (the start
    // value) draws every pixel.
    void SetTransColor(COLORREF crTransparent) { m_crTransparent = crTransparent; }
    // Draws the picture stretched into (x, y, x + cx, y + cy). Only
    // SRCCOPY-like copying is done; other raster operations are drawn as a
    // copy. FALSE without a context or a picture.
    BOOL Stretch(HDC hdc, int x, int y, int cx, int cy,
                 DWORD dwRop = 0x00CC0020 /* SRCCOPY */) const;

private:
    ImagePixels m_image;
    std::vector<BYTE> m_encoded; // the bytes the picture came from
    ImageFormat m_encodedFormat = ImageFormat::Unknown;
    CString m_strPath;
    COLORREF m_crTransparent = 0xFFFFFFFF; // CLR_NONE
};
