// Texts for interfaces that take 16-bit characters.
#include "common/WideText.h"

#include "platform/base/CodePage.h"

#include <cstring>

void MultiByteToWideBuf(const char* pszText, char16_t (&buffer)[kWideBufChars + 1])
{
    const std::u16string wide =
        pszText ? Utf8ToUtf16(pszText, std::strlen(pszText)) : std::u16string();
    size_t n = std::min<size_t>(wide.size(), kWideBufChars);
    // A high surrogate whose partner would be cut off goes too.
    if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
    std::memcpy(buffer, wide.data(), n * sizeof(char16_t));
    buffer[n] = 0;
}
