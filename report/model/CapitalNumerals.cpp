/*
 * Turns money amounts and small integers into words for printing. Both amount converters first
 * pass their text through ParseAmount and print it with two decimals, so they agree on rounding,
 * then split that string at the point and walk its digits from the left. The capital form glues a
 * translated unit to each non-zero digit and merges runs of zeros by looking at the tail of the
 * text built so far. The English form names groups of three digits and appends the cents as
 * figures. No state is kept between calls.
 */
#include "report/model/CapitalNumerals.h"

#include "report/model/RptServices.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
const char* const kNumerals[10] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const char* const kDecimalUnits[4] = {"角", "分", "厘", "钱"};

// chDigit must be '0' to '9', because it indexes the table directly. The callers strip the minus
// sign or test the range first.
CString Numeral(char chDigit)
{
    return RptTranslateText(kNumerals[chDigit - '0']);
}

// The unit of an integer digit at power of ten nPower; bYuan gives the
// units digit its 元 (amounts only).
CString IntegerUnit(int nPower, bool bYuan)
{
    switch (nPower % 4)
    {
    case 1:
        return RptTranslateText("拾");
    case 2:
        return RptTranslateText("佰");
    case 3:
        return RptTranslateText("仟");
    default:
        // Powers 0, 4, 8 and so on carry a group unit instead of 拾, 佰 or 仟. Power 8 gives 亿 and
        // the other non-zero multiples of 4 give 万, so power 12 reads 万 again.
        if (nPower == 0) return bYuan ? RptTranslateText("元") : CString();
        return RptTranslateText(nPower == 8 ? "亿" : "万");
    }
}

bool EndsWith(const CString& strText, const CString& strTail)
{
    // An empty tail must not match: RemoveTrailing would then cut nothing and loop forever. A
    // translated numeral or unit can be longer than one character, hence the comparison by length.
    return !strTail.IsEmpty() && strText.GetLength() >= strTail.GetLength() &&
           strText.Right(strTail.GetLength()) == strTail;
}

void RemoveTrailing(CString& strText, const CString& strTail)
{
    while (EndsWith(strText, strTail))
        strText.Truncate(strText.GetLength() - strTail.GetLength());
}

// The amount as a number: a decimal number, optionally signed, after
// leading blanks; anything else (including "inf", "nan" and hexadecimal
// forms) is 0.
double ParseAmount(const CString& strAmount)
{
    std::string text = strAmount.str();
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    text.erase(0, i);
    // A new string rather than an insert in place: GCC 12 takes the insert
    // for an overlapping copy of an impossible size (bug 105329).
    if (text[0] == '.') text = "0" + text;
    bool bNegative = false;
    size_t nStart = 0;
    if (text[0] == '-' || text[0] == '+')
    {
        bNegative = text[0] == '-';
        nStart = 1;
    }
    // A digit or point must follow the sign, which keeps out "inf", "nan" and a second sign before
    // from_chars sees them.
    if (nStart >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[nStart])) || text[nStart] == '.'))
        return 0;
    double dValue = 0;
    // from_chars stops at the first character that does not fit, so "12.5abc" gives 12.5. A value
    // out of range, such as "1e999", sets ec and ends as 0.
    auto result = std::from_chars(text.data() + nStart, text.data() + text.size(), dValue,
                                  std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(dValue)) return 0;
    return bNegative ? -dValue : dValue;
}
} // namespace

CString AmountToCapital(const CString& strAmount)
{
    CString strText;
    // The rounding works on the binary value: "1.005" is stored slightly below its decimal form
    // and prints as 1.00.
    strText.Format("%.2f", ParseAmount(strAmount));
    bool bNegative = strText.GetLength() > 0 && strText[0] == '-';
    // The sign has to go before the digits are counted, since each digit's power comes from the
    // length of strX.
    if (bNegative) strText.Delete(0);
    int nPoint = strText.Find('.');
    CString strX = strText.Left(nPoint);
    CString strD = strText.Mid(nPoint + 1);

    const CString strZero = Numeral('0');
    const CString strYuan = RptTranslateText("元");
    const CString strWan = RptTranslateText("万");
    const CString strYi = RptTranslateText("亿");

    CString strI;
    int nDigits = strX.GetLength();
    for (int i = 0; i < nDigits; ++i)
    {
        char chDigit = strX[i];
        int nPower = nDigits - 1 - i;
        CString strUnit = IntegerUnit(nPower, true);
        bool bBigUnit = nPower % 4 == 0;
        // A zero drops 拾, 佰 or 仟 but keeps a group unit: 1005 gives 壹仟零伍元, while 10 still needs
        // its 元.
        if (chDigit == '0' && !bBigUnit) strUnit.Empty();
        // Text already ending in 零 means a run of zeros is open. A non-zero digit simply follows
        // it, and further zeros add nothing, so the run is written once.
        if (EndsWith(strI, strZero))
        {
            if (chDigit != '0')
                strI += Numeral(chDigit) + strUnit;
            else if (nPower == 4)
            {
                // A zero at the ten-thousands digit after non-zero digits of
                // the ten-thousands group still needs its 万.
                bool bGroupHasDigits = false;
                for (int p = 5; p <= 7 && p < nDigits; ++p)
                    bGroupHasDigits = bGroupHasDigits || strX[nDigits - 1 - p] != '0';
                // For 1000000 the text is 壹佰零 when the ten-thousands digit is reached. The 零 is
                // taken off and put back behind the unit, giving 壹佰万零. For 100000000 the group is
                // all zeros and no 万 is written.
                if (bGroupHasDigits)
                {
                    strI.Truncate(strI.GetLength() - strZero.GetLength());
                    strI += strWan + strZero;
                }
            }
        }
        else if (chDigit == '0' && bBigUnit)
            strI += strUnit + strZero;
        else
            strI += Numeral(chDigit) + strUnit;
    }
    RemoveTrailing(strI, strZero);

    if (!strI.IsEmpty() && !EndsWith(strI, strYuan))
    {
        // Trailing zeros can swallow a group unit together with 元. For 10000000000 the loop leaves
        // 壹佰, so 亿 is added here before 元, giving 壹佰亿元. The eight-zero test comes first because
        // such a number also ends in four zeros.
        if (strX.GetLength() >= 8 && strX.Right(8) == "00000000")
        {
            if (!EndsWith(strI, strYi)) strI += strYi;
        }
        else if (strX.GetLength() >= 4 && strX.Right(4) == "0000")
        {
            if (!EndsWith(strI, strWan)) strI += strWan;
        }
        strI += strYuan;
    }
    // An integer part of 0 leaves a bare 元, which is dropped, so 0.50 reads 伍角.
    CString strS = strI == strYuan ? CString() : strI;

    CString strR;
    for (int i = 0; i < strD.GetLength() && i < 4; ++i)
    {
        char chDigit = strD[i];
        if (chDigit == '0')
        {
            // A zero is written only after an integer part: 5.05 gives 伍元零伍分, but 0.05 gives 伍分.
            if (!strS.IsEmpty() && !EndsWith(strR, strZero)) strR += strZero;
        }
        else
            strR += Numeral(chDigit) + RptTranslateText(kDecimalUnits[i]);
    }
    RemoveTrailing(strR, strZero);

    // 整 closes an amount that has no cents; one ending in 角 or 分 goes without it.
    CString strSuffix = strR.IsEmpty() ? RptTranslateText("整") : CString();
    return (bNegative ? RptTranslateText("负") : CString()) + strS + strR + strSuffix;
}

namespace
{
const char* const kOnes[20] = {"",        "one",     "two",       "three",    "four",
                               "five",    "six",     "seven",     "eight",    "nine",
                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTens[10] = {"",      "",      "twenty",  "thirty", "forty",
                               "fifty", "sixty", "seventy", "eighty", "ninety"};
// The names of the groups of three digits, from the thousands up.
const char* const kGroups[] = {"thousand",    "million",     "billion",    "trillion",
                               "quadrillion", "quintillion", "sextillion", "septillion",
                               "octillion",   "nonillion",   "decillion"};

// Below a thousand: "two hundred thirty-four"; empty for 0.
std::string HundredsInWords(int n)
{
    std::string words;
    if (n >= 100)
    {
        words = std::string(kOnes[n / 100]) + " hundred";
        n %= 100;
        if (n > 0) words += " ";
    }
    if (n >= 20)
    {
        words += kTens[n / 10];
        if (n % 10 > 0) words += std::string("-") + kOnes[n % 10];
    }
    else
        words += kOnes[n];
    return words;
}
} // namespace

CString AmountToEnglishWords(const CString& strAmount)
{
    CString strText;
    strText.Format("%.2f", ParseAmount(strAmount));
    const bool bNegative = strText.GetLength() > 0 && strText[0] == '-';
    if (bNegative) strText.Delete(0);
    const int nPoint = strText.Find('.');
    const std::string digits = strText.Left(nPoint).str();
    const std::string cents = strText.Mid(nPoint + 1).str();

    std::string words;
    // The table names the groups above the lowest one, so its 11 names plus the unnamed group
    // cover 36 digits. A longer number would index past the table.
    if (digits.size() > 3 * (std::size(kGroups) + 1))
        words = digits;
    else
    {
        // Groups of three digits from the left, each named after its place.
        const size_t nGroups = (digits.size() + 2) / 3;
        size_t nPos = 0;
        // The test runs before the decrement, so g goes from nGroups - 1 down to 0 without the
        // unsigned index wrapping.
        for (size_t g = nGroups; g-- > 0;)
        {
            // Only the first group can be short. For "1234", g = 1 takes 4 - 0 - 3 = 1 digit and g
            // = 0 takes the remaining 3.
            const size_t nLength = digits.size() - nPos - 3 * g;
            const int n = std::stoi(digits.substr(nPos, nLength));
            nPos += nLength;
            // A zero group is skipped with its name, so 1000000 is "one million" with no thousand.
            // If all groups are zero, "zero" is filled in below.
            if (n == 0) continue;
            if (!words.empty()) words += " ";
            words += HundredsInWords(n);
            if (g > 0) words += std::string(" ") + kGroups[g - 1];
        }
        if (words.empty()) words = "zero";
    }
    words = (bNegative ? "minus " : "") + words + " and " + cents + "/100";
    words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return CString(words.c_str());
}

CString AmountInWords(const CString& strAmount)
{
    return RptSpeaksEnglish() ? AmountToEnglishWords(strAmount) : AmountToCapital(strAmount);
}

CString DigitsToCapital(int n)
{
    CString strDigits;
    strDigits.Format("%d", n);
    CString strResult;
    for (int i = 0; i < strDigits.GetLength(); ++i)
    {
        char c = strDigits[i];
        // The minus sign of a negative number is not a numeral and is copied as it stands.
        strResult += c >= '0' && c <= '9' ? Numeral(c) : CString(c);
    }
    return strResult;
}

CString NumberToCapital(int n)
{
    CString strDigits;
    strDigits.Format("%d", n);
    const CString strZero = Numeral('0');
    CString strResult;
    int nDigits = strDigits.GetLength();
    for (int i = 0; i < nDigits; ++i)
    {
        char c = strDigits[i];
        if (c < '0' || c > '9') continue;
        strResult += Numeral(c) + IntegerUnit(nDigits - 1 - i, false);
    }
    // 10 is built as 壹拾零, gets 零 in front and loses the one at the end, leaving 零壹拾. For 0 the
    // same steps give 零零 and then 零.
    if (n < 10 || n % 10 == 0) strResult = strZero + strResult;
    if (strResult.GetLength() > strZero.GetLength() && EndsWith(strResult, strZero))
        strResult.Truncate(strResult.GetLength() - strZero.GetLength());
    return strResult;
}
