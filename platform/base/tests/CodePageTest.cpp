#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes)
    {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Mixed text as it appears in names and remarks: ASCII, GBK two-byte
// characters (ideographs, full-width punctuation and letters, Greek), and
// characters that GB18030 writes in four bytes (U+0080, an emoji, an
// ideograph of extension B).
const char* const kMixed = "A1物料（红）ａ×α\xC2\x80😀𠀀z";
} // namespace

TEST(CodePageTest, GbkByteLengthCountsLikeTheOriginalServer)
{
    struct Case
    {
        const char* text;
        int gbkBytes;
    } cases[] = {
        {"", 0},
        {"Code01", 6},
        {"中文", 4},
        {"钢材A-01", 8},
        {"（红）", 6},   // full-width parentheses are GBK
        {"ａ", 2},       // full-width letter
        {"€", 2},        // GB18030 gives the euro sign two bytes
        {"é", 2},        // pinyin letters are in GBK
        {"\xC2\x80", 4}, // outside GBK: four bytes
        {"😀", 4},        // outside the BMP
        {"𠀀", 4},       // CJK extension B
        {"\xFF"
         "a",
         2}, // a malformed byte counts as one
        {kMixed, 1 + 1 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 4 + 4 + 4 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkByteLength(c.text), c.gbkBytes) << c.text;
    // A 20-byte name column holds ten Chinese characters.
    EXPECT_EQ(GbkByteLength(CString("一二三四五六七八九十")), 20);
    EXPECT_EQ(GbkByteLength(static_cast<const char*>(nullptr)), 0);
    // The length agrees with what the converter writes.
    EXPECT_EQ(GbkByteLength(kMixed), static_cast<int>(Utf8ToGb18030(kMixed).size()));
}

TEST(CodePageTest, CharacterCountsAndLeftChars)
{
    EXPECT_EQ(Utf8CharCount(CString("ab中文😀")), 5);
    EXPECT_EQ(Utf8CharCount(CString("\xE4\xB8")), 2); // truncated: each byte alone
    EXPECT_EQ(Utf8LeftChars(CString("ab中文😀"), 3), "ab中");
    EXPECT_EQ(Utf8LeftChars(CString("ab中文😀"), 99), "ab中文😀");
    EXPECT_EQ(Utf8LeftChars(CString("ab"), -1), "");
}

TEST(CodePageTest, CutToGbkBytesNeverSplitsACharacter)
{
    struct Case
    {
        const char* text;
        int limit;
        const char* want;
    } cases[] = {
        {"ab中文", 3, "ab"},
        {"ab中文", 4, "ab中"},
        {"ab中文", 6, "ab中文"},
        {"ab中文", 99, "ab中文"},
        {"ab中文", 0, ""},
        {"ab中文", -1, ""},
        {"😀a", 3, ""},
        {"😀a", 4, "😀"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToGbkBytes(CString(c.text), c.limit), c.want) << c.text << " @" << c.limit;

    // Every limit over the mixed text: the result is a whole-character
    // prefix that fits, and the next character would not have fitted.
    const CString text(kMixed);
    const int total = GbkByteLength(text);
    for (int limit = 0; limit <= total + 1; ++limit)
    {
        CString cut = CutToGbkBytes(text, limit);
        SCOPED_TRACE(limit);
        EXPECT_TRUE(IsValidUtf8(cut.GetString(), cut.GetLength()));
        EXPECT_EQ(text.Left(cut.GetLength()), cut);
        EXPECT_LE(GbkByteLength(cut), limit);
        if (cut.GetLength() < text.GetLength())
        {
            CString longer = Utf8LeftChars(text, Utf8CharCount(cut) + 1);
            EXPECT_GT(GbkByteLength(longer), limit);
        }
    }
}

TEST(CodePageTest, PadToGbkBytesFillsExactly)
{
    EXPECT_EQ(PadToGbkBytes(CString("中文"), 6), "中文  ");
    EXPECT_EQ(PadToGbkBytes(CString("中文ab"), 3),
              "中 "); // cut before the second character, then padded
    EXPECT_EQ(PadToGbkBytes(CString("abc"), 2), "ab");
    EXPECT_EQ(PadToGbkBytes(CString(""), 0), "");
    const CString text(kMixed);
    for (int width = 0; width <= GbkByteLength(text) + 3; ++width)
    {
        CString padded = PadToGbkBytes(text, width);
        EXPECT_EQ(GbkByteLength(padded), width) << width;
        EXPECT_TRUE(IsValidUtf8(padded.GetString(), padded.GetLength())) << width;
    }
}

TEST(CodePageTest, Utf8CutBytesStopsAtCharacterStarts)
{
    const CString text(kMixed);
    for (int n = 0; n <= text.GetLength() + 1; ++n)
    {
        CString cut = Utf8CutBytes(text, n);
        EXPECT_LE(cut.GetLength(), n) << n;
        EXPECT_GE(cut.GetLength(), n - 3) << n; // loses at most the bytes of one character
        EXPECT_TRUE(IsValidUtf8(cut.GetString(), cut.GetLength())) << n;
        EXPECT_EQ(Utf8CharStart(text, cut.GetLength()), cut.GetLength());
    }
    EXPECT_EQ(Utf8CharStart(CString("a中"), 2), 1);
    EXPECT_EQ(Utf8CharStart(CString("a中"), 3), 1);
    EXPECT_EQ(Utf8CharStart(CString("a中"), 4), 4);
    EXPECT_EQ(Utf8CharStart(CString("a中"), -2), 0);
}

TEST(CodePageTest, IsValidUtf8RejectsMalformedText)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {kMixed, true},
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong, three bytes
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xE4\xB8", false},         // truncated
        {"a\x80", false},            // stray continuation byte
        {"\xD6\xD0", false},         // GBK bytes are not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes.data(), c.bytes.size()), c.valid) << Hex(c.bytes);
}

TEST(CodePageTest, Gb18030RoundTrip)
{
    EXPECT_EQ(Hex(Utf8ToGb18030("中A")), "D6 D0 41");
    EXPECT_EQ(Hex(Utf8ToGb18030("€")), "A2 E3");
    EXPECT_EQ(Hex(Utf8ToGb18030("\xC2\x80")), "81 30 81 30");
    // Older GBK files read unchanged.
    EXPECT_EQ(Gb18030ToUtf8("\xB8\xD6\xB2\xC4 A-01"), "钢材 A-01");

    const CString text(kMixed);
    std::string bytes = Utf8ToGb18030(text);
    EXPECT_EQ(Gb18030ToUtf8(bytes), text);
    EXPECT_EQ(Gb18030ToUtf8(""), "");
}

TEST(CodePageTest, Big5RoundTripAndUnconvertibleCharacters)
{
    const CString traditional("繁體中文 ABC 報表");
    std::string bytes = Utf8ToBig5(traditional);
    EXPECT_EQ(Hex(Utf8ToBig5("中")), "A4 A4");
    EXPECT_EQ(Big5ToUtf8(bytes), traditional);

    // A character BIG5 lacks becomes one '?', and the rest is kept.
    EXPECT_EQ(Big5ToUtf8(Utf8ToBig5("A😀中")), "A?中");
    // Bytes that are not BIG5 become '?' without losing what follows.
    EXPECT_EQ(Big5ToUtf8("\xA4\xA4\xFF"
                         "ok"),
              "中?ok");

    std::string out = "stale";
    EXPECT_FALSE(ConvertCodePageStrict("UTF-8", "BIG5", "A😀", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(ConvertCodePageStrict("UTF-8", "BIG5", "中", out));
    EXPECT_EQ(Hex(out), "A4 A4");
    EXPECT_FALSE(ConvertCodePageStrict("UTF-8", "NO-SUCH-CODE-PAGE", "a", out));
}

TEST(CodePageTest, Utf16RoundTripsAndReplacesWhatItCannotCarry)
{
    const std::string text = "Ab输入框😀";
    const std::u16string wide = Utf8ToUtf16(text.data(), text.size());
    EXPECT_EQ(wide, u"Ab输入框😀");
    EXPECT_EQ(wide.size(), 7u); // the emoji is a surrogate pair
    EXPECT_EQ(Utf16ToUtf8(wide.data(), wide.size()), text);
    // An unpaired surrogate and a malformed byte become U+FFFD.
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(Utf16ToUtf8(lone, 3), "a\xEF\xBF\xBD"
                                    "b");
    EXPECT_EQ(Utf8ToUtf16("a\xFF", 2), u"a\uFFFD");
}
