#include "modules/sales/BusinessTreeLine.h"

#include "common/NumberText.h"
#include "platform/base/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A run of the format's own characters, or a field with its text.
struct LinePiece
{
    std::string text;
    bool bField = false;
    bool bLeft = true; // a field's alignment
    int nWidth = 0;    // a field's width in GBK bytes
};

CString NumberText(double d, int nDecimals)
{
    CString str;
    str.Format("%.*f", nDecimals, d);
    FormatNumberText(str, nDecimals, TRUE);
    return str;
}

// The format split into its runs and fields, the fields' texts made.
std::vector<LinePiece> SplitLine(const char* pszFormat, std::initializer_list<TreeLineField> fields)
{
    std::vector<LinePiece> pieces;
    auto literal = [&pieces](const std::string& str)
    {
        if (pieces.empty() || pieces.back().bField) pieces.push_back(LinePiece{});
        pieces.back().text += str;
    };
    auto next = fields.begin();
    for (const char* p = pszFormat; p && *p; ++p)
    {
        if (*p != '%')
        {
            literal(std::string(1, *p));
            continue;
        }
        if (p[1] == '%')
        {
            literal("%");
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
        if (*q == 'f' || *q == 's')
        {
            CString str;
            if (*q == 'f')
                str = NumberText(pField && pField->bNumber ? pField->dValue : 0, nDecimals);
            else if (pField && pField->bNumber)
                str.Format("%.2f", pField->dValue);
            else if (pField)
                str = pField->strText;
            pieces.push_back(LinePiece{str.str(), true, bLeft, nWidth});
        }
        else
        {
            // Not a field this formatter knows: copied as it stands.
            literal(std::string(p, static_cast<size_t>(q - p) + (*q ? 1 : 0)));
            if (!*q) break;
        }
        p = q;
    }
    return pieces;
}

// The text padded with spaces to nWidth GBK bytes, never cut.
std::string Padded(const std::string& str, int nWidth, bool bLeft)
{
    const int nFill = nWidth - GbkByteLength(str.c_str());
    const std::string fill(nFill > 0 ? static_cast<size_t>(nFill) : 0, ' ');
    return bLeft ? str + fill : fill + str;
}

} // namespace

CString FormatTreeLine(const char* pszFormat, std::initializer_list<TreeLineField> fields)
{
    std::string out;
    for (const LinePiece& piece : SplitLine(pszFormat, fields))
        out += piece.bField ? Padded(piece.text, piece.nWidth, piece.bLeft) : piece.text;
    return CString(out.c_str());
}

CString FormatTreeLine(const char* pszFormat, std::initializer_list<TreeLineField> fields,
                       const TreeTextMeasure& measure)
{
    // Long runs measure the space and the digit to a fraction of a pixel.
    constexpr int kSample = 20;
    const double dSpace = measure(CString(std::string(kSample, ' ').c_str())) / double(kSample);
    const double dDigit = measure(CString(std::string(kSample, '0').c_str())) / double(kSample);
    const double dHalfHan = measure(CString("中中中中中中中中中中")) / 20.0;
    const double dByte = std::max(dDigit, dHalfHan);
    if (dSpace <= 0 || dByte <= 0) return FormatTreeLine(pszFormat, fields);

    std::string out;
    // Where the text so far ends: the pieces' widths and the spaces' added
    // up as they are written, so each piece is measured once, alone, rather
    // than the whole line again before every field.
    double dNow = 0;
    // Spaces that bring the end of the text so far (plus what follows) to x.
    auto padTo = [&](double x, double dAfter)
    {
        const long nSpaces = std::lround((x - dNow - dAfter) / dSpace);
        if (nSpaces <= 0) return;
        out.append(static_cast<size_t>(nSpaces), ' ');
        dNow += static_cast<double>(nSpaces) * dSpace;
    };
    auto width = [&measure](const std::string& str)
    { return str.empty() ? 0.0 : static_cast<double>(measure(CString(str.c_str()))); };
    int nBytes = 0; // where the piece starts when every field fits, GBK bytes
    for (const LinePiece& piece : SplitLine(pszFormat, fields))
    {
        const double dPiece = width(piece.text);
        if (piece.bField && !piece.bLeft)
            padTo((nBytes + piece.nWidth) * dByte, dPiece); // a right-aligned field ends there
        else
            padTo(nBytes * dByte, 0);
        out += piece.text;
        dNow += dPiece;
        nBytes += piece.bField ? piece.nWidth : GbkByteLength(piece.text.c_str());
    }
    // Empty fields at the end leave the spaces that led to them.
    out.erase(out.find_last_not_of(' ') + 1);
    return CString(out.c_str());
}
