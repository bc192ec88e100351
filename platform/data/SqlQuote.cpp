#include "platform/data/SqlQuote.h"

#include <cstdio>
#include <cstring>

void SqlQuoteAppend(std::string& out, std::string_view text)
{
    out.push_back('\'');
    for (char c : text)
    {
        if (c == '\0') break;
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
}

CString SqlQuote(const char* pszText)
{
    std::string out;
    SqlQuoteAppend(out, pszText ? std::string_view(pszText) : std::string_view());
    return CString(std::move(out));
}

CString SqlNumber(double d)
{
    char buf[400]; // the widest double "%f" writes has 309 digits before the point
    std::snprintf(buf, sizeof(buf), "%f", d);
    if (buf[0] != '-') return CString(buf);
    return CString("(") + buf + ")";
}

bool SqlIsPlainName(const char* pszName)
{
    if (!pszName || !*pszName) return false;
    const size_t n = std::strlen(pszName);
    if (n > 128) return false;
    auto isAlpha = [](char c)
    { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isAlpha(pszName[0])) return false;
    for (size_t i = 1; i < n; ++i)
        if (!isAlpha(pszName[i]) && !(pszName[i] >= '0' && pszName[i] <= '9')) return false;
    return true;
}
