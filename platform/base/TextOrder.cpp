// Text order by GBK bytes, character by character.
#include "platform/base/TextOrder.h"

#include "platform/base/CodePage.h"

#include <string>
#include <vector>

namespace
{

// The text's characters as their GB18030 byte strings.
std::vector<std::string> Characters(const char* psz, bool bIgnoreCase)
{
    // Null is treated as empty text, giving no characters, and so the comparisons below accept
    // null.
    const std::string bytes = Utf8ToGb18030(CString(psz ? psz : ""));
    std::vector<std::string> chars;
    for (size_t i = 0; i < bytes.size();)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t n = 1;
        // A byte from 0x81 to 0xFE starts a longer character. A second byte from 0x30 to 0x39
        // marks a four-byte one, such as 81 30 81 30; otherwise it has two bytes. A lead byte at
        // the very end is taken alone, so the loop still advances.
        if (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size())
        {
            const unsigned char d = static_cast<unsigned char>(bytes[i + 1]);
            n = (d >= 0x30 && d <= 0x39 && i + 3 < bytes.size()) ? 4 : 2;
        }
        std::string ch = bytes.substr(i, n);
        // Only single-byte characters are folded. The second byte of a two-byte character can also
        // lie between 'A' and 'Z', and changing it would produce a different character.
        if (n == 1 && bIgnoreCase && c >= 'A' && c <= 'Z') ch[0] = static_cast<char>(c - 'A' + 'a');
        chars.push_back(std::move(ch));
        i += n;
    }
    return chars;
}

// Compares unsigned, so multi-byte characters sort after ASCII. If one is the beginning of the
// other, the shorter comes first.
int CompareChar(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

int AfxCompareText(const char* a, const char* b, bool bIgnoreCase)
{
    const std::vector<std::string> x = Characters(a, bIgnoreCase);
    const std::vector<std::string> y = Characters(b, bIgnoreCase);
    // The first differing character decides; if none differs, the text with fewer characters comes
    // first.
    for (size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (const int r = CompareChar(x[i], y[i])) return r;
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

// Matches whole characters, so a prefix cannot end inside a multi-byte one. An empty or null
// prefix matches every text.
bool AfxTextStartsWith(const char* text, const char* prefix, bool bIgnoreCase)
{
    const std::vector<std::string> x = Characters(text, bIgnoreCase);
    const std::vector<std::string> p = Characters(prefix, bIgnoreCase);
    if (p.size() > x.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (x[i] != p[i]) return false;
    return true;
}

int lstrcmp(LPCSTR lpString1, LPCSTR lpString2)
{
    return AfxCompareText(lpString1, lpString2, false);
}

int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2)
{
    return AfxCompareText(lpString1, lpString2, true);
}

// The first parameter is ignored, and NORM_IGNORECASE is the only flag examined. A negative count
// means the text is zero-terminated; otherwise exactly that many bytes are copied, and they must
// be readable. Null for either text returns 0 instead of one of the CSTR_ results.
int CompareString(DWORD, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1, LPCSTR lpString2,
                  int cchCount2)
{
    if (!lpString1 || !lpString2) return 0;
    const std::string a =
        cchCount1 < 0 ? std::string(lpString1) : std::string(lpString1, cchCount1);
    const std::string b =
        cchCount2 < 0 ? std::string(lpString2) : std::string(lpString2, cchCount2);
    // Passing c_str() means that a zero byte within a counted text ends the comparison there.
    const int r = AfxCompareText(a.c_str(), b.c_str(), (dwCmpFlags & NORM_IGNORECASE) != 0);
    return r < 0 ? CSTR_LESS_THAN : r == 0 ? CSTR_EQUAL : CSTR_GREATER_THAN;
}
