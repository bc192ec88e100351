// Display forms of numbers.
#include "common/NumberText.h"

#include "common/NumberParse.h"

#include <charconv>

namespace
{

// Inserts ',' before every group of three digits left of the point (or of
// the end), never directly behind a leading '-'.
void GroupThousands(CString& str)
{
    int nStart = (!str.IsEmpty() && str[0] == '-') ? 1 : 0;
    int nEnd = str.Find('.');
    if (nEnd < 0) nEnd = str.GetLength();
    for (int nPos = nEnd - 3; nPos > nStart; nPos -= 3)
        str.Insert(nPos, ',');
}

// Cuts trailing '0' after the point, then a point with nothing behind it.
void CutTrailingZeros(CString& str)
{
    if (str.Find('.') < 0) return;
    str.TrimRight('0');
    if (!str.IsEmpty() && str[str.GetLength() - 1] == '.') str.Truncate(str.GetLength() - 1);
}

// The value with the decimals; a value that shows as zero shows without a
// sign (a negative zero, or -0.001 at two decimals, is "0.00").
CString FixedText(double dValue, int nDecimals)
{
    CString str;
    str.Format("%0.*f", nDecimals, dValue);
    if (!str.IsEmpty() && str[0] == '-' && str.SpanIncluding("-0.").GetLength() == str.GetLength())
        str.Delete(0);
    return str;
}

} // namespace

void FormatDecimalText(CString& str, int nDecimals, BOOL bKeepZeros)
{
    str = FixedText(ParseLeadingDouble(str), nDecimals < 0 ? 0 : nDecimals);
    if (!bKeepZeros) CutTrailingZeros(str);
    if (nDecimals < 2) str = FixedText(ParseLeadingDouble(str), 2);
    if (str.Find(',') < 0) GroupThousands(str);
}

void FormatMoneyText(CString& str)
{
    if (!str.IsEmpty() && str[0] == '.') str = "0" + str;
    str = FixedText(ParseLeadingDouble(str), 2);
    GroupThousands(str);
}

void FormatNumberText(CString& str, int nDecimals, BOOL bKeepZeros)
{
    RemoveCommas(str);
    str = FixedText(ParseLeadingDouble(str), nDecimals < 0 ? 6 : nDecimals);
    GroupThousands(str);
    // With nDecimals of 0 or more the text has exactly that many decimals,
    // so only the six of a negative count can carry zeros to cut.
    if (!bKeepZeros && nDecimals < 0) CutTrailingZeros(str);
}

void RemoveCommas(CString& str)
{
    str.Remove(',');
}

bool ReadNumberText(const CString& str, double& dValue)
{
    CString strText = str;
    strText.Trim();
    const char* p = strText.GetString();
    const char* pEnd = p + strText.GetLength();
    // One sign at most.
    bool bNegative = false;
    if (p < pEnd && (*p == '+' || *p == '-')) bNegative = *p++ == '-';
    // The whole part: plain digits, or one to three digits followed by
    // groups of ',' and three digits. A comma anywhere else is a slip ("1,5"
    // meant one and a half), never a separator to drop.
    CString strDigits = bNegative ? "-" : "";
    int nDigits = 0;
    int nGroup = 0;
    bool bGrouped = false;
    for (; p < pEnd && *p != '.'; ++p)
    {
        if (*p >= '0' && *p <= '9')
        {
            strDigits += *p;
            ++nDigits;
            ++nGroup;
        }
        else if (*p == ',')
        {
            if (nGroup == 0 || (bGrouped && nGroup != 3) || nGroup > 3) return false;
            bGrouped = true;
            nGroup = 0;
        }
        else
            return false;
    }
    if (bGrouped && nGroup != 3) return false;
    // The fraction: digits only.
    if (p < pEnd)
    {
        strDigits += *p++;
        for (; p < pEnd; ++p)
        {
            if (*p < '0' || *p > '9') return false;
            strDigits += *p;
            ++nDigits;
        }
    }
    if (nDigits == 0) return false;
    double d = 0;
    const char* pNumber = strDigits.GetString();
    const char* pNumberEnd = pNumber + strDigits.GetLength();
    const auto [ptr, ec] = std::from_chars(pNumber, pNumberEnd, d, std::chars_format::fixed);
    if (ec != std::errc() || ptr != pNumberEnd) return false;
    dValue = d;
    return true;
}

bool IsNumberTextChar(unsigned int ch)
{
    return (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '-' || ch == '+';
}

CString IntToString(int nValue)
{
    CString str;
    str.Format("%d", nValue);
    return str;
}

CString LongToString(long nValue)
{
    CString str;
    str.Format("%ld", nValue);
    return str;
}
