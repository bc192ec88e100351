// CImageFile.
#include "platform/win/image/ImageFile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/win/image/ImageDraw.h"

namespace
{

// Throws the generic archive exception naming the archive's file.
[[noreturn]] void ThrowArchive(CArchive& ar)
{
    // An archive may have no file; the exception then carries a null name.
    CFile* pFile = ar.GetFile();
    AfxThrowArchiveException(CArchiveException::genericException,
                             pFile ? pFile->GetFilePath().GetString() : nullptr);
}

} // namespace

IMPLEMENT_DYNAMIC(CImageFile, CObject)

int CImageFile::GetImageTypeFromExt(LPCTSTR pszExt)
{
    if (!pszExt || !*pszExt) return -1;
    // The extension is read as the tail of a file name.
    CString name("x");
    // ".png" becomes "x.png", which lets the file-name lookup serve for a bare extension too.
    name += pszExt;
    // The enumerator's own value is returned, so renumbering ImageFormat would change what callers
    // get.
    return static_cast<int>(ImageFormatFromExtension(name));
}

BOOL CImageFile::Load(LPCTSTR pszPath)
{
    // The extension merely admits the file. Decoding and the recorded format go by the bytes.
    if (ImageFormatFromExtension(pszPath) == ImageFormat::Unknown) return FALSE;
    std::vector<BYTE> bytes;
    ImagePixels image;
    if (!ReadImageFileBytes(pszPath, bytes) || !DecodeImage(bytes.data(), bytes.size(), image))
        return FALSE;
    // Members change from here on, after reading and decoding have both succeeded. The format must
    // be detected before the bytes are moved away.
    m_image = std::move(image);
    m_encodedFormat = DetectImageFormat(bytes.data(), bytes.size());
    m_encoded = std::move(bytes);
    m_strPath = pszPath;
    return TRUE;
}

// The transparent colour is kept and applies to the next picture as well.
void CImageFile::Destroy()
{
    m_image.Clear();
    m_encoded.clear();
    m_encodedFormat = ImageFormat::Unknown;
    m_strPath.Empty();
}

void CImageFile::Serialize(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    const ImageFormat type =
        pFile ? ImageFormatFromExtension(pFile->GetFilePath()) : ImageFormat::Unknown;
    if (ar.IsLoading())
    {
        std::vector<BYTE> bytes;
        BYTE chunk[16384];
        for (;;)
        {
            const UINT n = ar.Read(chunk, sizeof chunk);
            bytes.insert(bytes.end(), chunk, chunk + n);
            // A short read marks the end; data that fills the last chunk exactly ends with a read
            // of 0. The size limit is tested after each full chunk, so an overlong archive throws
            // instead of growing the buffer on and on.
            if (n < sizeof chunk) break;
            if (bytes.size() > static_cast<size_t>(kMaxImageFileBytes)) ThrowArchive(ar);
        }
        ImagePixels image;
        if (type == ImageFormat::Unknown || !DecodeImage(bytes.data(), bytes.size(), image))
            ThrowArchive(ar);
        m_image = std::move(image);
        m_encodedFormat = DetectImageFormat(bytes.data(), bytes.size());
        m_encoded = std::move(bytes);
        return;
    }

    std::vector<BYTE> out;
    // Writing the original bytes avoids a loss by encoding again. A loaded PNG stored to ".png" is
    // copied, to ".bmp" it is encoded anew, and to ".jpg" it throws.
    if (!m_encoded.empty() && m_encodedFormat == type)
        out = m_encoded;
    else if (type == ImageFormat::Bmp && IsValid())
        out = EncodeBmp(m_image);
    else
        ThrowArchive(ar); // no encoder for that type
    ar.Write(out.data(), static_cast<UINT>(out.size()));
}

BOOL CImageFile::Stretch(HDC hdc, int x, int y, int cx, int cy, DWORD) const
{
    if (!hdc || !IsValid()) return FALSE;
    if (m_crTransparent == 0xFFFFFFFF)
        return DrawImagePixels(hdc, RECT{x, y, x + cx, y + cy}, m_image);
    // The colour is keyed out of a copy, so m_image keeps its pixels and a later SetTransColor
    // starts from the full picture.
    ImagePixels keyed = m_image;
    MakeColorTransparent(keyed, m_crTransparent);
    return DrawImagePixels(hdc, RECT{x, y, x + cx, y + cy}, keyed);
}
