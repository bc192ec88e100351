// Text measured the way the system measured it, and conversions between
// UTF-8 (what CString holds) and the 8-bit code pages of stored formats.
//
// The system counted text in bytes of the GBK code page: a name column of 20
// bytes holds 10 Chinese characters. GbkByteLength counts a UTF-8 text that
// way: 1 for ASCII, 2 for a character GBK has, 4 for the rest (GB18030's
// four-byte forms).
#pragma once

#include "platform/base/String.h"

#include <string>

// Number of bytes the text takes in GB18030 (GBK for every character GBK has).
int GbkByteLength(const char* pszUtf8);
int GbkByteLength(const CString& str);

// Number of characters (code points) in a UTF-8 text. Malformed bytes count
// as one character each.
int Utf8CharCount(const CString& str);

// The longest leading part of the text that fits in nBytes UTF-8 bytes
// without splitting a character.
CString Utf8CutBytes(const CString& str, int nBytes);

// The longest leading part whose GBK byte count is at most nGbkBytes, never
// splitting a character.
CString CutToGbkBytes(const CString& str, int nGbkBytes);

// Pads with spaces on the right until the GBK byte count reaches nGbkBytes;
// a longer text is cut first (never splitting a character).
CString PadToGbkBytes(const CString& str, int nGbkBytes);

// The first nChars characters (code points) of the text.
CString Utf8LeftChars(const CString& str, int nChars);

// Byte index of the start of the character that holds byte nIndex (moves
// back over continuation bytes); clamps to [0, length].
int Utf8CharStart(const CString& str, int nIndex);

// True when the text is well-formed UTF-8.
bool IsValidUtf8(const char* psz, size_t nLength);

// Appends the UTF-8 form of one code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16, as the binary resource layouts (menus, dialog templates, version
// blocks) hold their texts, from UTF-8 and back. A malformed UTF-8 byte or
// an unpaired surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(const char* psz, size_t nLength);
std::string Utf16ToUtf8(const char16_t* p, size_t nUnits);

// Conversions through iconv. Unconvertible characters raise no error: they
// become '?' so that stored data is never lost for a single bad character.
// The *Strict forms return false instead.
std::string Utf8ToGb18030(const CString& str);
CString Gb18030ToUtf8(const std::string& bytes);
std::string Utf8ToBig5(const CString& str);
CString Big5ToUtf8(const std::string& bytes);
bool ConvertCodePageStrict(const char* pszFrom, const char* pszTo, const std::string& in,
                           std::string& out);
