/*
 * Converts text between UTF-8, UTF-16, GB18030 and Big5, and counts or cuts UTF-8 text by
 * characters or by the bytes it would take in GB18030. The functions that walk UTF-8 share Decode,
 * which consumes at least one byte even on malformed input, so their loops end. Widths come from
 * GbkWidth, which answers common ranges itself and otherwise runs a strict conversion and keeps
 * the answer in a table shared by all callers. Conversion exists in two forms: Convert replaces
 * what it cannot convert and goes on, ConvertCodePageStrict fails as a whole.
 */
#include "platform/base/CodePage.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace
{
// Length of the UTF-8 sequence starting with lead byte c, or 0 if c cannot
// start one.
int SequenceLength(unsigned char c)
{
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII, so Decode
    // needs no overlong check for two-byte sequences.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes one code point at p (with n bytes left); returns its byte length
// (1 for a malformed byte, which yields U+FFFD).
int Decode(const unsigned char* p, size_t n, char32_t& cp)
{
    int len = SequenceLength(p[0]);
    // A sequence cut off by the end of the text is malformed too; testing this first keeps the
    // loop below from reading past n.
    if (len == 0 || static_cast<size_t>(len) > n)
    {
        cp = 0xFFFD;
        return 1;
    }
    if (len == 1)
    {
        cp = p[0];
        return 1;
    }
    // The mask keeps the lead byte's payload: for length 3 it is 0x0F. E4 B8 AD gives 4, then
    // 0x138, then 0x4E2D.
    char32_t v = p[0] & (0xFF >> (len + 1));
    for (int i = 1; i < len; ++i)
    {
        if (!IsContinuation(p[i]))
        {
            // One byte is consumed, not those examined so far, so a valid character right after a
            // broken lead byte is still decoded.
            cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Reject overlong forms and surrogates.
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
        (v >= 0xD800 && v <= 0xDFFF))
    {
        // A genuine U+FFFD in the text has length 3, so callers recognise a malformed byte by
        // U+FFFD together with length 1.
        cp = 0xFFFD;
        return 1;
    }
    cp = v;
    return len;
}

// GB18030 byte width of one code point: 1 ASCII, 2 for the GBK repertoire
// (the two-byte area: CJK unified ideographs of the BMP before the
// extensions, symbols, full-width forms, ...), 4 otherwise. Widths of the
// Basic Multilingual Plane are asked of iconv once per code point and kept,
// since byte limits are checked on every stored text.
int GbkWidth(const unsigned char* p, int len, char32_t cp)
{
    if (cp < 0x80) return 1;
    if (cp >= 0x4E00 && cp <= 0x9FA5) return 2;
    // This test also keeps cp within the table below.
    if (cp > 0xFFFF) return 4;
    static std::atomic<unsigned char> known[0x10000]; // 0: not asked yet
    // Relaxed order is enough: threads that find 0 at the same time work out the same width, and
    // no other data depends on the entry.
    unsigned char w = known[cp].load(std::memory_order_relaxed);
    if (w == 0)
    {
        std::string out;
        bool ok = ConvertCodePageStrict("UTF-8", "GB18030",
                                        std::string(reinterpret_cast<const char*>(p), len), out);
        // A character the converter cannot write counts as the widest form.
        w = (ok && !out.empty()) ? static_cast<unsigned char>(out.size()) : 4;
        known[cp].store(w, std::memory_order_relaxed);
    }
    return w;
}

// If the converter cannot be opened, the input comes back unchanged, so the result may still be in
// the source encoding.
std::string Convert(const char* from, const char* to, const std::string& in)
{
    std::string out;
    std::string target = std::string(to) + "//TRANSLIT";
    iconv_t cd = iconv_open(target.c_str(), from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    out.reserve(in.size() * 2 + 4);
    char* inbuf = const_cast<char*>(in.data());
    size_t inleft = in.size();
    char buffer[4096];
    while (inleft > 0)
    {
        char* outbuf = buffer;
        size_t outleft = sizeof(buffer);
        size_t rc = iconv(cd, &inbuf, &inleft, &outbuf, &outleft);
        // Append before looking at the error: iconv may have converted part of the input before it
        // stopped.
        out.append(buffer, outbuf - buffer);
        if (rc == static_cast<size_t>(-1))
        {
            // The buffer was merely full; its bytes are saved and inbuf has advanced, so the next
            // round continues from there.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace the offending byte and go on.
            out.push_back('?');
            ++inbuf;
            --inleft;
        }
    }
    char* outbuf = buffer;
    size_t outleft = sizeof(buffer);
    // A call without input writes whatever the target encoding needs to return to its initial
    // state.
    iconv(cd, nullptr, nullptr, &outbuf, &outleft);
    out.append(buffer, outbuf - buffer);
    iconv_close(cd);
    return out;
}
} // namespace

// All or nothing: on failure out is empty, also when the input ends inside a character. in and out
// must be different strings, because out is cleared before in is read.
bool ConvertCodePageStrict(const char* pszFrom, const char* pszTo, const std::string& in,
                           std::string& out)
{
    out.clear();
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* inbuf = const_cast<char*>(in.data());
    size_t inleft = in.size();
    char buffer[4096];
    bool ok = true;
    while (inleft > 0)
    {
        char* outbuf = buffer;
        size_t outleft = sizeof(buffer);
        size_t rc = iconv(cd, &inbuf, &inleft, &outbuf, &outleft);
        out.append(buffer, outbuf - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
        {
            ok = false;
            break;
        }
    }
    if (ok)
    {
        char* outbuf = buffer;
        size_t outleft = sizeof(buffer);
        if (iconv(cd, nullptr, nullptr, &outbuf, &outleft) == static_cast<size_t>(-1)) ok = false;
        out.append(buffer, outbuf - buffer);
    }
    iconv_close(cd);
    if (!ok) out.clear();
    return ok;
}

// Null counts as 0 and the text is measured up to its first NUL. "A" followed by U+4E2D gives 1 +
// 2 = 3.
int GbkByteLength(const char* pszUtf8)
{
    if (!pszUtf8) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
    size_t n = std::char_traits<char>::length(pszUtf8);
    int total = 0;
    size_t i = 0;
    while (i < n)
    {
        char32_t cp;
        int len = Decode(p + i, n - i, cp);
        // A malformed byte counts 1, the size of the '?' that Convert writes for a byte it skips.
        total += (cp == 0xFFFD && len == 1 && p[i] >= 0x80) ? 1 : GbkWidth(p + i, len, cp);
        i += len;
    }
    return total;
}

int GbkByteLength(const CString& str)
{
    return GbkByteLength(str.GetString());
}

// Counts code points, so a combining mark counts separately, as does each malformed byte.
int Utf8CharCount(const CString& str)
{
    const auto* p = reinterpret_cast<const unsigned char*>(str.GetString());
    size_t n = static_cast<size_t>(str.GetLength());
    int count = 0;
    for (size_t i = 0; i < n; ++count)
    {
        char32_t cp;
        i += Decode(p + i, n - i, cp);
    }
    return count;
}

// Returns the start of the character that covers byte nIndex. In 61 E4 B8 AD 62, index 3 steps
// back to 1, whose three bytes reach past 3, so the result is 1; index 4 is already a start.
int Utf8CharStart(const CString& str, int nIndex)
{
    if (nIndex <= 0) return 0;
    if (nIndex >= str.GetLength()) return str.GetLength();
    const auto* p = reinterpret_cast<const unsigned char*>(str.GetString());
    int i = nIndex;
    // A character is at most four bytes; step back over continuation bytes.
    while (i > 0 && nIndex - i < 3 && IsContinuation(p[i]))
        --i;
    if (IsContinuation(p[i]))
        return nIndex; // malformed: no lead byte close enough, treat as its own char
    // Make sure the lead byte's sequence really covers nIndex.
    char32_t cp;
    // In C3 A9 A9, index 2 steps back to 0, but that character ends before byte 2, so the stray
    // byte stands for itself.
    int len = Decode(p + i, str.GetLength() - i, cp);
    return (i + len > nIndex) ? i : nIndex;
}

// Rounds down to a character boundary: 61 E4 B8 AD cut to 3 bytes leaves just 61.
CString Utf8CutBytes(const CString& str, int nBytes)
{
    if (nBytes <= 0) return CString();
    if (nBytes >= str.GetLength()) return str;
    return str.Left(Utf8CharStart(str, nBytes));
}

// The limit counts GB18030 bytes, while i counts the UTF-8 bytes that Left needs. A limit of zero
// or less gives an empty text.
CString CutToGbkBytes(const CString& str, int nGbkBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(str.GetString());
    size_t n = static_cast<size_t>(str.GetLength());
    int total = 0;
    size_t i = 0;
    while (i < n)
    {
        char32_t cp;
        int len = Decode(p + i, n - i, cp);
        int w = (cp == 0xFFFD && len == 1 && p[i] >= 0x80) ? 1 : GbkWidth(p + i, len, cp);
        // Stopping at the first character that does not fit keeps the result a prefix, even if a
        // narrower one follows.
        if (total + w > nGbkBytes) break;
        total += w;
        i += len;
    }
    return str.Left(static_cast<int>(i));
}

CString PadToGbkBytes(const CString& str, int nGbkBytes)
{
    CString result = CutToGbkBytes(str, nGbkBytes);
    // Measured again because a cut can leave a gap: "A" and U+4E2D cut to 2 bytes leaves "A", and
    // one space fills the second byte.
    int have = GbkByteLength(result);
    if (have < nGbkBytes) result += CString(' ', nGbkBytes - have);
    return result;
}

// Counts characters as Utf8CharCount does; a count of zero or less gives an empty text.
CString Utf8LeftChars(const CString& str, int nChars)
{
    const auto* p = reinterpret_cast<const unsigned char*>(str.GetString());
    size_t n = static_cast<size_t>(str.GetLength());
    size_t i = 0;
    for (int c = 0; c < nChars && i < n; ++c)
    {
        char32_t cp;
        i += Decode(p + i, n - i, cp);
    }
    return str.Left(static_cast<int>(i));
}

bool IsValidUtf8(const char* psz, size_t nLength)
{
    const auto* p = reinterpret_cast<const unsigned char*>(psz);
    size_t i = 0;
    while (i < nLength)
    {
        char32_t cp;
        int len = Decode(p + i, nLength - i, cp);
        // The length test lets a properly encoded U+FFFD pass as valid.
        if (cp == 0xFFFD && len == 1 && p[i] >= 0x80) return false;
        i += len;
    }
    return true;
}

// cp must not exceed 0x10FFFF, and surrogates are not filtered here; Utf16ToUtf8 replaces them
// beforehand. U+4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string Utf8ToUtf16(const char* psz, size_t nLength)
{
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(nLength);
    const auto* p = reinterpret_cast<const unsigned char*>(psz);
    for (size_t i = 0; i < nLength;)
    {
        char32_t cp;
        i += Decode(p + i, nLength - i, cp);
        if (cp < 0x10000)
        {
            out.push_back(static_cast<char16_t>(cp));
            continue;
        }
        // U+1F600 leaves 0xF600: the upper ten bits 0x3D give 0xD83D, the lower ten 0x200 give
        // 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* p, size_t nUnits)
{
    std::string out;
    out.reserve(nUnits);
    for (size_t i = 0; i < nUnits; ++i)
    {
        char32_t cp = p[i];
        // A high surrogate counts only with a low one right after it, which ++i then consumes; a
        // lone surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < nUnits && p[i + 1] >= 0xDC00 &&
            p[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

// These four wrappers use the lenient Convert, so replaced characters are not reported;
// ConvertCodePageStrict tells whether a text converts.
std::string Utf8ToGb18030(const CString& str)
{
    return Convert("UTF-8", "GB18030", str.str());
}
CString Gb18030ToUtf8(const std::string& bytes)
{
    return CString(Convert("GB18030", "UTF-8", bytes));
}
std::string Utf8ToBig5(const CString& str)
{
    return Convert("UTF-8", "BIG5", str.str());
}
CString Big5ToUtf8(const std::string& bytes)
{
    return CString(Convert("BIG5", "UTF-8", bytes));
}
