// Letting go of a secret held in a text: its bytes are overwritten first,
// so the password does not stay behind in freed memory.
#pragma once

#include "platform/base/String.h"

#include <algorithm>

// Fills the text's bytes with zeros, then empties it.
inline void WipeText(CString& str)
{
    if (str.IsEmpty()) return;
    char* p = str.GetBuffer(str.GetLength());
    std::fill(p, p + str.GetLength(), '\0');
    str.ReleaseBuffer(0);
    str.Empty();
}
