// JPEG pictures through libjpeg: decoding from memory and encoding into
// memory, both with an error manager that returns to the caller instead of
// ending the program.
//
// libjpeg reports a fatal error by calling its error handler, which must not
// return; ours jumps back with longjmp. The function that calls setjmp keeps
// no C++ object of its own: everything that outlives a jump (pixels, rows,
// the error text) belongs to its caller and is reached through pointers.
#include "platform/win/image/ImageCodecInternal.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

using namespace imagecodec;

namespace
{

struct JpegErrorManager
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo)
{
    auto* pErr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, pErr->text);
    std::longjmp(pErr->jump, 1);
}

// Warnings that mean the image data is cut short or damaged end decoding
// like errors; libjpeg would otherwise fill the rest of the picture with
// grey and report success. Other warnings and trace messages are dropped.
void OnJpegMessage(j_common_ptr cinfo, int nLevel)
{
    if (nLevel >= 0) return;
    switch (cinfo->err->msg_code)
    {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        OnJpegError(cinfo);
        break;
    default:
        break;
    }
}

void InitErrorManager(JpegErrorManager& err)
{
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    err.text[0] = '\0';
}

// Converts one decoded row (gray, RGB or CMYK samples) into pixels.
void StoreRow(const j_decompress_ptr cinfo, const BYTE* pRow, std::uint32_t* pOut, bool bAdobe)
{
    const int n = static_cast<int>(cinfo->output_width);
    switch (cinfo->output_components)
    {
    case 1:
        for (int x = 0; x < n; ++x)
            pOut[x] = 0xFF000000u | (pRow[x] * 0x010101u);
        break;
    case 3:
        for (int x = 0; x < n; ++x)
            pOut[x] = 0xFF000000u | (static_cast<std::uint32_t>(pRow[3 * x]) << 16) |
                      (static_cast<std::uint32_t>(pRow[3 * x + 1]) << 8) | pRow[3 * x + 2];
        break;
    default:
        // Adobe writes CMYK inverted; others store plain ink amounts.
        for (int x = 0; x < n; ++x)
        {
            unsigned c = pRow[4 * x], m = pRow[4 * x + 1], y = pRow[4 * x + 2], k = pRow[4 * x + 3];
            if (!bAdobe)
            {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            pOut[x] = 0xFF000000u | (((c * k + 127) / 255) << 16) | (((m * k + 127) / 255) << 8) |
                      ((y * k + 127) / 255);
        }
        break;
    }
}

// The decoding steps between setjmp and the end; FALSE after a jump or when
// the picture is refused (pErr->text says why).
BOOL RunDecoder(jpeg_decompress_struct* cinfo, JpegErrorManager* pErr, const BYTE* pData,
                size_t nSize, ImagePixels* pOut, std::vector<BYTE>* pRow)
{
    if (setjmp(pErr->jump)) return FALSE;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, pData, static_cast<unsigned long>(nSize));
    jpeg_read_header(cinfo, TRUE);
    if (!CheckImageSize(cinfo->image_width, cinfo->image_height, nullptr))
    {
        snprintf(pErr->text, sizeof pErr->text, "The picture is too large (%u x %u pixels)",
                 static_cast<unsigned>(cinfo->image_width),
                 static_cast<unsigned>(cinfo->image_height));
        return FALSE;
    }
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK)
        cinfo->out_color_space = JCS_CMYK;
    else if (cinfo->jpeg_color_space == JCS_GRAYSCALE)
        cinfo->out_color_space = JCS_GRAYSCALE;
    else
        cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    if (!pOut->Allocate(static_cast<int>(cinfo->output_width),
                        static_cast<int>(cinfo->output_height)))
    {
        snprintf(pErr->text, sizeof pErr->text, "Not enough memory for the picture");
        return FALSE;
    }
    pRow->resize(static_cast<size_t>(cinfo->output_width) * cinfo->output_components);
    const bool bAdobe = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height)
    {
        const int y = static_cast<int>(cinfo->output_scanline);
        JSAMPROW row = pRow->data();
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
        {
            snprintf(pErr->text, sizeof pErr->text, "The JPEG data is truncated");
            return FALSE;
        }
        StoreRow(cinfo, pRow->data(), &pOut->At(0, y), bAdobe);
    }
    jpeg_finish_decompress(cinfo);
    return TRUE;
}

// The encoding steps; the encoded bytes land in *ppBuffer (malloc'd by
// libjpeg, freed by the caller even after a failure).
BOOL RunEncoder(jpeg_compress_struct* cinfo, JpegErrorManager* pErr, const BYTE* const* ppRows,
                int cx, int cy, int nQuality, unsigned char** ppBuffer, unsigned long* pnSize)
{
    if (setjmp(pErr->jump)) return FALSE;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, ppBuffer, pnSize);
    cinfo->image_width = static_cast<JDIMENSION>(cx);
    cinfo->image_height = static_cast<JDIMENSION>(cy);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, nQuality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(ppRows[cinfo->next_scanline]);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return TRUE;
}

} // namespace

namespace imagecodec
{

BOOL DecodeJpeg(const BYTE* pData, size_t nSize, ImagePixels& out, CString* pError)
{
    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager err;
    InitErrorManager(err);
    cinfo.err = &err.mgr;
    std::vector<BYTE> row;
    const BOOL bOk = RunDecoder(&cinfo, &err, pData, nSize, &out, &row);
    jpeg_destroy_decompress(&cinfo);
    if (!bOk)
    {
        out.Clear();
        CString strError;
        strError.Format("The JPEG picture cannot be read: %s", err.text);
        return Fail(pError, strError);
    }
    return TRUE;
}

} // namespace imagecodec

BOOL WriteJpegRgbRows(const BYTE* const* ppRows, int cx, int cy, int nQuality, const char* pszPath,
                      CString* pError)
{
    if (!ppRows || cx <= 0 || cy <= 0 || nQuality < 0 || nQuality > 100 || !pszPath || !*pszPath)
        return Fail(pError, "Invalid input data");
    if (cx > 65500 || cy > 65500) return Fail(pError, "The picture is too large for a JPEG file");
    jpeg_compress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager err;
    InitErrorManager(err);
    cinfo.err = &err.mgr;
    unsigned char* pBuffer = nullptr;
    unsigned long nBytes = 0;
    const BOOL bOk = RunEncoder(&cinfo, &err, ppRows, cx, cy, nQuality, &pBuffer, &nBytes);
    jpeg_destroy_compress(&cinfo);
    std::vector<BYTE> bytes;
    if (bOk && pBuffer) bytes.assign(pBuffer, pBuffer + nBytes);
    free(pBuffer);
    if (!bOk)
    {
        CString strError;
        strError.Format("The JPEG picture cannot be written: %s", err.text);
        return Fail(pError, strError);
    }
    return WriteWholeFile(pszPath, bytes, pError);
}

BOOL WriteJpegFile(const ImagePixels& image, int nQuality, const char* pszPath, CString* pError)
{
    if (image.IsEmpty() || nQuality < 0 || nQuality > 100)
        return Fail(pError, "Invalid input data");
    std::vector<BYTE> rgb(static_cast<size_t>(image.width) * image.height * 3);
    std::vector<const BYTE*> rows(image.height);
    for (int y = 0; y < image.height; ++y)
    {
        BYTE* pRow = rgb.data() + static_cast<size_t>(y) * image.width * 3;
        rows[y] = pRow;
        for (int x = 0; x < image.width; ++x)
        {
            // Premultiplied colour over white: c + (255 - alpha).
            const std::uint32_t px = image.At(x, y);
            const unsigned under = 255 - (px >> 24);
            pRow[3 * x] = static_cast<BYTE>(((px >> 16) & 0xFF) + under);
            pRow[3 * x + 1] = static_cast<BYTE>(((px >> 8) & 0xFF) + under);
            pRow[3 * x + 2] = static_cast<BYTE>((px & 0xFF) + under);
        }
    }
    return WriteJpegRgbRows(rows.data(), image.width, image.height, nQuality, pszPath, pError);
}
