// CPicture.
#include "platform/win/image/Picture.h"

#include "platform/base/MessageBox.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/image/ImageDraw.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

// What stands for the picture object: the decoded pixels, the size in
// HIMETRIC units and the encoded bytes it came from.
struct CPicture::PictureObject
{
    // What Render draws, at the picture's own size; stretching happens at draw time.
    ImagePixels pixels;
    // Fixed once at load. Pixel sizes are worked out from it afresh for each resolution, so
    // rounding does not build up.
    SIZE himetric{0, 0};
    // Kept beside the pixels so that SaveToFile can write the same bytes without encoding again.
    std::vector<BYTE> encoded;
};

namespace
{

constexpr const char* kCaption = "CPicture Error";
constexpr const char* kNoMemory = "Can not allocate enough memory\t";

void ShowPictureError(const CString& strText)
{
    CMessageBoxRequest request;
    request.strText = strText;
    request.strCaption = kCaption;
    request.nType = MB_OK | MB_ICONSTOP;
    AfxShowMessageBox(request);
}

// The system's text for a file error, at most 255 characters.
CString FileErrorText(int nErr)
{
    return CString(strerror(nErr)).Left(255);
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the full
// PictureObject type, which the header only declares.
CPicture::CPicture() = default;

CPicture::~CPicture()
{
    if (m_pPicture) Free();
}

void CPicture::Free()
{
    m_pPicture.reset();
    m_Height = 0;
    m_Length = 0;
    m_Width = 0;
}

BOOL CPicture::Load(LPCTSTR pszPath)
{
    // The old picture goes first, so a failed load leaves the object empty rather than showing the
    // previous picture.
    Free();
    FILE* pFile = pszPath ? fopen(pszPath, "rb") : nullptr;
    if (!pFile)
    {
        ShowPictureError(FileErrorText(pszPath ? errno : ENOENT));
        return FALSE;
    }
    std::vector<BYTE> bytes;
    BOOL bLoaded = FALSE;
    long nLength = 0;
    try
    {
        // The file must be seekable, not empty and at most kMaxImageFileBytes long; otherwise the
        // load gives FALSE with no message. nLength is set inside the condition and used again
        // below.
        if (fseek(pFile, 0, SEEK_END) == 0 && (nLength = ftell(pFile)) > 0 &&
            nLength <= kMaxImageFileBytes && fseek(pFile, 0, SEEK_SET) == 0)
        {
            bytes.resize(static_cast<size_t>(nLength));
            const size_t nRead = fread(bytes.data(), 1, bytes.size(), pFile);
            // Only the bytes really read are passed on, should the read come up short.
            if (nRead > 0) bLoaded = LoadFromBuffer(bytes.data(), static_cast<int>(nRead));
        }
    }
    catch (const std::bad_alloc&)
    {
        ShowPictureError(kNoMemory);
    }
    // Reached after the catch as well, so the file is closed when memory runs out.
    fclose(pFile);
    // Set even when decoding failed: the length tells the size of the file, not whether there is a
    // picture.
    m_Length = nLength > 0 ? static_cast<LONG>(nLength) : 0;
    if (!bLoaded || !m_pPicture)
    {
        m_Height = m_Width = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CPicture::LoadFromBuffer(const BYTE* pBuff, int nSize)
{
    const LONG nLength = m_Length;
    // The held picture is released before pBuff is read, so pBuff must not point into this
    // object's own GetEncodedBytes.
    m_pPicture.reset();
    m_Height = m_Width = 0;
    if (!pBuff || nSize <= 0) return FALSE;
    try
    {
        // Built on the side and moved into the member only when complete; a decoding or memory
        // failure leaves no half-made picture.
        auto picture = std::make_unique<PictureObject>();
        if (!DecodeImage(pBuff, static_cast<size_t>(nSize), picture->pixels)) return FALSE;
        picture->encoded.assign(pBuff, pBuff + nSize);
        // One inch is 2540 units. 100 pixels become 2646 units, which SizeFromHimetric turns back
        // into 100 pixels at 96 per inch, or 125 at 120 per inch.
        picture->himetric = {MulDiv(picture->pixels.width, 2540, 96),
                             MulDiv(picture->pixels.height, 2540, 96)};
        m_pPicture = std::move(picture);
    }
    catch (const std::bad_alloc&)
    {
        ShowPictureError(kNoMemory);
        return FALSE;
    }
    m_Length = nLength;
    SizeFromHimetric(96, 96);
    return TRUE;
}

void CPicture::SizeFromHimetric(int nDpiX, int nDpiY)
{
    if (!m_pPicture)
    {
        m_Height = m_Width = 0;
        return;
    }
    m_Width = MulDiv(m_pPicture->himetric.cx, nDpiX, 2540);
    m_Height = MulDiv(m_pPicture->himetric.cy, nDpiY, 2540);
}

BOOL CPicture::Render(HDC hdc, const RECT& rc)
{
    // Callers must have checked that a picture is held.
    return DrawImagePixels(hdc, rc, m_pPicture->pixels);
}

BOOL CPicture::Draw(HDC hdc, const RECT& rc)
{
    if (!hdc || !m_pPicture) return FALSE;
    if (!Render(hdc, rc))
    {
        ShowPictureError(kNoMemory);
        return FALSE;
    }
    return TRUE;
}

BOOL CPicture::Draw(CDC* pDC, const RECT& rc)
{
    return Draw(pDC ? pDC->GetSafeHdc() : nullptr, rc);
}

BOOL CPicture::DrawTiled(CDC* pDC, int left, int top, int right, int bottom)
{
    return DrawTiled(pDC ? pDC->GetSafeHdc() : nullptr, left, top, right, bottom);
}

BOOL CPicture::DrawTiled(HDC hdc, int left, int top, int right, int bottom)
{
    if (!hdc || !m_pPicture) return FALSE;
    // A zero step would keep the loops below from ever ending.
    if (m_Width <= 0 || m_Height <= 0) return FALSE;
    for (int y = top; y < bottom; y += m_Height)
    {
        for (int x = left; x < right; x += m_Width)
        {
            // Tiles are not cut to the area: 100-pixel tiles from 0 to 250 start at 0, 100 and
            // 200, and the last one ends at 300. A failure stops the tiling, shows no message and
            // leaves the tiles already drawn.
            if (!Render(hdc, RECT{x, y, x + m_Width, y + m_Height})) return FALSE;
        }
    }
    return TRUE;
}

BOOL CPicture::UpdateSizeForDC(CDC* pDC)
{
    return UpdateSizeForDC(pDC ? pDC->GetSafeHdc() : nullptr, pDC ? pDC->IsPrinting() : FALSE);
}

BOOL CPicture::UpdateSizeForDC(HDC hdc, BOOL bPrinting)
{
    if (!hdc || !m_pPicture)
    {
        // IsLoaded now says FALSE although a picture may still be held; a later call with a good
        // context brings the sizes back.
        m_Height = m_Width = 0;
        return FALSE;
    }
    if (bPrinting)
        SizeFromHimetric(96, 96);
    else
        SizeFromHimetric(GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY));
    return TRUE;
}

BOOL CPicture::SaveToFile(LPCTSTR pszPath)
{
    if (!m_pPicture) return FALSE;
    FILE* pFile = pszPath ? fopen(pszPath, "wb") : nullptr;
    if (!pFile)
    {
        ShowPictureError(FileErrorText(pszPath ? errno : ENOENT));
        return FALSE;
    }
    const std::vector<BYTE>& bytes = m_pPicture->encoded;
    bool bOk = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // Read before fclose, which may change errno.
    const int nErr = errno;
    // Buffered data can fail to reach the disk only at closing, so the result of fclose counts
    // too. The file is closed whatever fwrite gave.
    bOk = (fclose(pFile) == 0) && bOk;
    if (!bOk)
    {
        // A partly written copy would pass for the picture: remove it.
        RemovePartialImageFile(pszPath);
        ShowPictureError(FileErrorText(nErr ? nErr : EIO));
        return FALSE;
    }
    return TRUE;
}

SIZE CPicture::GetHimetricSize() const
{
    return m_pPicture ? m_pPicture->himetric : SIZE{0, 0};
}

const std::vector<BYTE>& CPicture::GetEncodedBytes() const
{
    // Lets the function return a reference without a picture. A reference to real bytes lasts only
    // until the picture is freed or replaced.
    static const std::vector<BYTE> empty;
    return m_pPicture ? m_pPicture->encoded : empty;
}

const ImagePixels* CPicture::GetPixels() const
{
    return m_pPicture ? &m_pPicture->pixels : nullptr;
}
