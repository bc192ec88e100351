// Shared pieces of the picture decoders: error reporting, size checks and
// little-endian reads. Only the ImageCodec*.cpp files include this.
#pragma once

#include "platform/win/image/ImageCodec.h"

namespace imagecodec
{

// Sets *pError (when given) and returns FALSE, so a decoder can write
// `return Fail(pError, "...")`.
BOOL Fail(CString* pError, const char* pszText);

// Checks a picture size against the limits before anything is allocated
// for it; FALSE with a text when it is empty or too large.
BOOL CheckImageSize(long long cx, long long cy, CString* pError);

// Writes bytes to a new file (an existing one is replaced). On any failure
// the partial file is removed and FALSE returned with a text.
BOOL WriteWholeFile(const char* pszPath, const std::vector<BYTE>& bytes, CString* pError);

inline WORD ReadLE16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD ReadLE32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

BOOL DecodeBmp(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError);
// Decodes a device-independent bitmap (information header, colour table,
// pixels) as it sits in an icon file: the header's height counts the colour
// image and the 1-bit transparency mask below it.
BOOL DecodeIconDib(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError);
BOOL DecodeJpeg(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError);
BOOL DecodePng(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError);
BOOL DecodeGif(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError);
BOOL DecodeTiff(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError);

} // namespace imagecodec
