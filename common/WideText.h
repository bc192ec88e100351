// Texts for interfaces that take 16-bit characters.
#pragma once

#include "platform/base/String.h"

// Longest text MultiByteToWideBuf writes, in 16-bit units, without its
// terminating zero.
constexpr int kWideBufChars = 259;

// Converts the UTF-8 text to UTF-16 into the buffer (kWideBufChars + 1
// units), cut after kWideBufChars units but never inside a surrogate pair,
// and always terminated. Malformed bytes become U+FFFD.
void MultiByteToWideBuf(const char* pszText, char16_t (&buffer)[kWideBufChars + 1]);
