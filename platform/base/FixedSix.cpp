#include "platform/base/FixedSix.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// |d| in millionths, correctly rounded (exact halves to even), when |d| is
// below 2^43, where that fits in 63 bits: the digits come from the exact
// binary value, m * 2^e with e < 0, times 10^6, rounded once. False for
// larger values, inf and nan.
bool FixedSixMillionths(double d, uint64_t& millionths)
{
    const double a = std::fabs(d);
    if (!(a < 0x1p43)) return false;
    uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof(bits));
    const int nExponent = static_cast<int>(bits >> 52);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (nExponent != 0) mantissa |= uint64_t(1) << 52;
    // a = mantissa * 2^-nShift; a subnormal has the exponent of the least
    // normal value.
    const int nShift = 1075 - (nExponent != 0 ? nExponent : 1);
    millionths = 0;
    // The product is below 2^73, so from a shift of 75 on it is below half
    // a millionth: 0.
    if (nShift < 75)
    {
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * 1000000u;
        const unsigned __int128 quotient = product >> nShift;
        const unsigned __int128 rest = product - (quotient << nShift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (nShift - 1);
        millionths = static_cast<uint64_t>(quotient);
        if (rest > half || (rest == half && (millionths & 1) != 0)) ++millionths;
    }
    return true;
}
} // namespace

namespace
{
// "00" to "99": numbers are written two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
} // namespace

size_t WriteFixedSixShort(char* out, double d)
{
    uint64_t whole = 0;
    uint32_t fraction = 0;
    const double a = std::fabs(d);
    if (a < 0x1p43 && a == std::trunc(a))
        // A whole number (quantities mostly are) needs no rounding.
        whole = static_cast<uint64_t>(a);
    else
    {
        uint64_t millionths = 0;
        if (!FixedSixMillionths(d, millionths)) return 0;
        whole = millionths / 1000000;
        fraction = static_cast<uint32_t>(millionths - whole * 1000000);
    }
    char* p = out;
    if (std::signbit(d)) *p++ = '-';
    // Below 2^43 the whole part has at most 13 digits.
    char digits[16];
    char* q = digits + sizeof(digits);
    while (whole >= 100)
    {
        const size_t pair = static_cast<size_t>(whole % 100) * 2;
        whole /= 100;
        q -= 2;
        q[0] = kDigitPairs[pair];
        q[1] = kDigitPairs[pair + 1];
    }
    if (whole >= 10)
    {
        q -= 2;
        q[0] = kDigitPairs[whole * 2];
        q[1] = kDigitPairs[whole * 2 + 1];
    }
    else
        *--q = static_cast<char>('0' + whole);
    const size_t nWhole = static_cast<size_t>(digits + sizeof(digits) - q);
    std::memcpy(p, q, nWhole);
    p += nWhole;
    *p++ = '.';
    for (int k = 4; k >= 0; k -= 2)
    {
        const size_t pair = (fraction % 100) * 2;
        fraction /= 100;
        p[k] = kDigitPairs[pair];
        p[k + 1] = kDigitPairs[pair + 1];
    }
    return static_cast<size_t>(p + 6 - out);
}

void AppendFixedSix(std::string& out, double d)
{
    char text[kFixedSixShort];
    if (const size_t n = WriteFixedSixShort(text, d))
    {
        out.append(text, n);
        return;
    }
    char number[384];
    const std::to_chars_result written =
        std::isfinite(d)
            ? std::to_chars(number, number + sizeof(number), d, std::chars_format::fixed, 6)
            : std::to_chars(number, number + sizeof(number), d);
    out.append(number, written.ptr);
}

double FixedSixValue(double d)
{
    // Up to 2^53 millionths are exact doubles, and one division of exact
    // values is correctly rounded: the double nearest the decimal, which is
    // what strtod reads from the digits.
    uint64_t millionths = 0;
    if (FixedSixMillionths(d, millionths) && millionths < (uint64_t(1) << 53))
    {
        const double value = static_cast<double>(millionths) / 1e6;
        return std::signbit(d) ? -value : value;
    }
    std::string text;
    AppendFixedSix(text, d);
    return std::strtod(text.c_str(), nullptr);
}
