// Helpers of the report model tests: archives over memory and a builder for
// template bytes written by hand, so that layouts (including older schemas)
// are checked against the format rather than against our own writer.
#pragma once

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/win/image/ImageCodec.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

// What an archive holds after write() stores into it.
inline Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs read() on an archive loading the bytes; returns how many bytes were
// left unread (a record that reads exactly its own bytes leaves 0).
inline size_t LoadBytes(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Flush();
    return static_cast<size_t>(file.GetLength() - file.GetPosition());
}

// Template bytes built field by field.
class CByteBuilder
{
public:
    CByteBuilder& Int(int n) { return Put(&n, 4); }
    CByteBuilder& Word(WORD w) { return Put(&w, 2); }
    // A text of fewer than 255 bytes (ASCII in these tests).
    CByteBuilder& Text(const std::string& s)
    {
        BYTE n = static_cast<BYTE>(s.size());
        Put(&n, 1);
        return Put(s.data(), s.size());
    }
    // The tag of a class not yet seen in the archive.
    CByteBuilder& NewClass(const std::string& strName, WORD nSchema = 32)
    {
        Word(0xFFFF).Word(nSchema).Word(static_cast<WORD>(strName.size()));
        return Put(strName.data(), strName.size());
    }
    CByteBuilder& Raw(const Bytes& bytes) { return Put(bytes.data(), bytes.size()); }
    // A band record without objects.
    CByteBuilder& EmptyBand(const std::string& strName, int nHeight = 720)
    {
        return Text(strName).Int(1).Int(nHeight).Int(0).Int(0).Text("").Word(0);
    }
    // The shared record of every report object.
    CByteBuilder& ObjectBase(const std::string& strName, int nLeft, int nTop, int nWidth,
                             int nHeight)
    {
        return Text(strName)
            .Int(1)
            .Int(nLeft)
            .Int(nTop)
            .Int(nWidth)
            .Int(nHeight)
            .Int(0)
            .Int(0)
            .Int(0)
            .Int(1)
            .Text("");
    }

    const Bytes& Get() const { return m_bytes; }

private:
    CByteBuilder& Put(const void* p, size_t n)
    {
        const BYTE* pb = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), pb, pb + n);
        return *this;
    }

    Bytes m_bytes;
};

// A 2 x 2 picture, red above blue, as the bytes of a BMP file.
inline Bytes RedOverBlueBmp()
{
    ImagePixels image;
    image.width = 2;
    image.height = 2;
    const std::uint32_t red = MakePremultipliedPixel(255, 255, 0, 0);
    const std::uint32_t blue = MakePremultipliedPixel(255, 0, 0, 255);
    image.pixels = {red, red, blue, blue};
    return EncodeBmp(image);
}
