// Simplified to Traditional Chinese, character by character.
//
// The report designer converts the names and captions of templates written
// in Simplified Chinese (GB2312) to Traditional Chinese (Big5) characters.
// Texts are UTF-8, so the conversion maps characters in Unicode through a
// table built from a published per-character mapping: one character in, one
// out, and every replacement has the byte length of the character it
// replaces, so the text keeps its length. Characters without a Traditional
// form, ASCII and malformed bytes stay as they are.
#pragma once

#include "platform/base/String.h"

#include <span>

// Converts the text in place; its length in bytes does not change.
void ConvertGBToBig5(CString& str);
void ConvertGBToBig5(char* psz);

// The Traditional form of one character, or the character itself.
char32_t GbToBig5Char(char32_t ch);

// One entry of the conversion table.
struct CGbToBig5Pair
{
    char32_t simplified;
    char32_t traditional;
};

// The whole table, sorted by the simplified character.
std::span<const CGbToBig5Pair> GetGbToBig5Pairs();
