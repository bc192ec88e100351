#include "modules/sales/BusinessTreeLine.h"

#include "platform/base/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// The text padded with spaces to nWidth GBK bytes, never cut.
std::string Padded(const CString& str, int nWidth, bool bLeft)
{
    const int nFill = nWidth - GbkByteLength(str);
    const std::string fill(nFill > 0 ? static_cast<size_t>(nFill) : 0, ' ');
    return bLeft ? str.str() + fill : fill + str.str();
}

} // namespace

CString FormatTreeLine(const char* pszFormat, std::initializer_list<TreeLineField> fields)
{
    std::string out;
    auto next = fields.begin();
    for (const char* p = pszFormat; p && *p; ++p)
    {
        if (*p != '%')
        {
            out += *p;
            continue;
        }
        if (p[1] == '%')
        {
            out += '%';
            ++p;
            continue;
        }
        const char* q = p + 1;
        const bool bLeft = *q == '-';
        if (bLeft) ++q;
        char* pEnd = nullptr;
        const int nWidth = static_cast<int>(std::strtol(q, &pEnd, 10));
        q = pEnd;
        int nDecimals = 6;
        if (*q == '.')
        {
            nDecimals = static_cast<int>(std::strtol(q + 1, &pEnd, 10));
            q = pEnd;
        }
        const TreeLineField* pField = next != fields.end() ? &*next++ : nullptr;
        if (*q == 'f')
        {
            const double d = pField && pField->bNumber ? pField->dValue : 0;
            char sz[64];
            std::snprintf(sz, sizeof sz, bLeft ? "%-*.*f" : "%*.*f", nWidth, nDecimals, d);
            out += sz;
        }
        else if (*q == 's')
        {
            CString str;
            if (pField && pField->bNumber)
                str.Format("%.2f", pField->dValue);
            else if (pField)
                str = pField->strText;
            out += Padded(str, nWidth, bLeft);
        }
        else
        {
            // Not a field this formatter knows: copied as it stands.
            out.append(p, static_cast<size_t>(q - p) + (*q ? 1 : 0));
            if (!*q) break;
        }
        p = q;
    }
    return CString(out.c_str());
}
