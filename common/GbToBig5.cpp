// Simplified to Traditional Chinese conversion through the generated table.
#include "common/GbToBig5.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

using CharPair = CGbToBig5Pair;

// Sorted by the simplified character.
constexpr CharPair kTable[] = {
#include "GbToBig5Table.inc"
};

// Decodes the UTF-8 character at p (n bytes left); returns its length, or 0
// when the bytes there are not a well-formed character.
size_t DecodeUtf8(const unsigned char* p, size_t n, char32_t& cp)
{
    // At least one byte must be left; the loop in ConvertBytes ensures it.
    unsigned char c = p[0];
    // The high bits of the first byte give the length. A continuation byte in first place, or a
    // byte from 0xF8 up, gives 0.
    size_t len = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (len == 0 || len > n) return 0;
    // The length bits are masked off and each further byte adds six bits: E4 B8 AD goes from 0x4
    // through 0x138 to 0x4E2D.
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t i = 1; i < len; ++i)
    {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return len;
}

// Writes the character as exactly len UTF-8 bytes (the table keeps lengths).
void EncodeUtf8(char32_t cp, unsigned char* p, size_t len)
{
    // The caller must pass the length that Utf8Length gives for the character, otherwise bits are
    // lost.
    switch (len)
    {
    case 2:
        p[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        p[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        break;
    case 3:
        p[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        p[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        break;
    case 4:
        p[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
        p[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        p[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        break;
    default:
        p[0] = static_cast<unsigned char>(cp);
        break;
    }
}

size_t Utf8Length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void ConvertBytes(unsigned char* p, size_t n)
{
    size_t i = 0;
    while (i < n)
    {
        char32_t cp = 0;
        size_t len = DecodeUtf8(p + i, n - i, cp);
        if (len == 0)
        {
            // Moving on by one byte lets decoding pick up again at the next valid character.
            ++i; // a malformed byte stays
            continue;
        }
        if (len > 1)
        {
            char32_t t = GbToBig5Char(cp);
            // A replacement of the same length can overwrite the bytes in place without moving the
            // rest. One of a different length is not applied.
            if (t != cp && Utf8Length(t) == len) EncodeUtf8(t, p + i, len);
        }
        i += len;
    }
}

} // namespace

char32_t GbToBig5Char(char32_t ch)
{
    // The binary search depends on the table's order. It stops at the first entry not below ch,
    // which may be a larger character or the end, hence the equality test afterwards.
    auto it =
        std::lower_bound(std::begin(kTable), std::end(kTable), ch,
                         [](const CharPair& pair, char32_t c) { return pair.simplified < c; });
    return (it != std::end(kTable) && it->simplified == ch) ? it->traditional : ch;
}

std::span<const CGbToBig5Pair> GetGbToBig5Pairs()
{
    // The view refers to the constant table itself, so it stays valid while the program runs.
    return std::span<const CGbToBig5Pair>(kTable);
}

void ConvertGBToBig5(char* psz)
{
    // A null pointer is accepted and does nothing.
    if (psz) ConvertBytes(reinterpret_cast<unsigned char*>(psz), std::strlen(psz));
}

void ConvertGBToBig5(CString& str)
{
    std::string& s = str.str();
    // The stored size is used instead of a search for the terminator, so text behind an embedded
    // zero byte is converted too.
    ConvertBytes(reinterpret_cast<unsigned char*>(s.data()), s.size());
}
