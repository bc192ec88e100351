// The order of texts in lists: sorted list and combo boxes, their finds,
// and the comparisons callers sort with. Texts compare character by
// character in their GBK bytes (GB18030 for characters GBK lacks), which
// puts the common Chinese characters in pinyin order; the ignoring forms
// fold ASCII letters only. A prefix matches only whole characters.
#pragma once

#include "platform/base/Types.h"

// <0, 0 or >0 as a sorts before, with or after b.
int AfxCompareText(const char* a, const char* b, bool bIgnoreCase);
// Whether text starts with the whole characters of prefix (an empty
// prefix matches every text).
bool AfxTextStartsWith(const char* text, const char* prefix, bool bIgnoreCase);

int lstrcmp(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);

#define NORM_IGNORECASE 0x00000001
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
// cchCount -1: the text ends with 0. Only NORM_IGNORECASE changes the
// order; 0 on a bad argument.
int CompareString(DWORD Locale, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1, LPCSTR lpString2,
                  int cchCount2);
