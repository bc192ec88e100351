/*
 * Converts tagged values between numbers, currency, decimals, dates, texts and byte arrays.
 * ChangeType is the centre: it picks a helper by target type, and the helper reads the source by
 * its own tag, going through 64-bit integers where the source is whole and through double
 * otherwise. Failures leave as _com_error, with a mismatch for a source that has no such value and
 * an overflow for one out of range. The cast operators run ChangeType on a scratch variant, so the
 * source stays as it was. The ISO date functions serve both ChangeType and outside callers, and
 * leave the calendar rules to COleDateTime.
 */
#include "platform/base/Variant.h"

#include "platform/base/OleDateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double kMinDate = -657434.0;        // 0100-01-01
constexpr double kMaxDate = 2958465.99999999; // 9999-12-31 23:59:59
// Currency is stored as a whole count of 1/10,000 units, so 1.5 is held as 15000.
constexpr LONGLONG kCyScale = 10000;

[[noreturn]] void ThrowMismatch()
{
    throw _com_error(DISP_E_TYPEMISMATCH);
}

[[noreturn]] void ThrowOverflow()
{
    throw _com_error(DISP_E_OVERFLOW);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimNumberText(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads exactly nDigits digits at pos.
bool ReadDigits(std::string_view s, size_t& pos, size_t nDigits, int& value)
{
    // On failure pos stays where it was, which lets a caller try for an optional digit. value may
    // already be overwritten by then.
    if (pos + nDigits > s.size()) return false;
    value = 0;
    for (size_t i = 0; i < nDigits; ++i)
    {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += nDigits;
    return true;
}

// A number text in the C locale; false when the whole text is not a number.
bool ParseDouble(std::string_view s, double& out)
{
    s = TrimNumberText(s);
    // from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "12abc" fails. from_chars also reads "inf" and "nan",
    // which isfinite turns away.
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInteger(std::string_view s, LONGLONG& out)
{
    s = TrimNumberText(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // A number beyond 64 bits fails here too, and TextNumber then tries it as a double.
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Decimal text: optional sign, digits with an optional point, no exponent.
bool ParseDecimalText(std::string_view s, DECIMAL& out)
{
    s = TrimNumberText(s);
    out = DECIMAL{0, 0, 0};
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
    {
        out.sign = s.front() == '-' ? DECIMAL_NEG : 0;
        s.remove_prefix(1);
    }
    bool bDigits = false;
    bool bPoint = false;
    for (char c : s)
    {
        if (c == '.' && !bPoint)
        {
            bPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        bDigits = true;
        // Checked before the multiplication, so that Lo64 * 10 + 9 can never wrap around.
        if (out.Lo64 > (std::numeric_limits<ULONGLONG>::max() - 9) / 10) ThrowOverflow();
        out.Lo64 = out.Lo64 * 10 + static_cast<ULONGLONG>(c - '0');
        if (bPoint)
        {
            if (out.scale == 28) ThrowOverflow();
            ++out.scale;
        }
    }
    // Zero carries no sign, so "-0" and "0" give the same decimal.
    if (out.Lo64 == 0) out.sign = 0;
    // Without this flag a lone sign or point would pass as zero.
    return bDigits;
}

double DecimalToDouble(const DECIMAL& dec)
{
    const double v = static_cast<double>(dec.Lo64) / std::pow(10.0, dec.scale);
    return dec.sign & DECIMAL_NEG ? -v : v;
}

CString DecimalToText(const DECIMAL& dec)
{
    std::string digits = std::to_string(dec.Lo64);
    if (dec.scale > 0)
    {
        // Pads with zeros until one digit stands before the point: 5 with scale 2 becomes "005",
        // then "0.05".
        if (digits.size() <= dec.scale) digits.insert(0, dec.scale - digits.size() + 1, '0');
        digits.insert(digits.size() - dec.scale, 1, '.');
        // The point inserted above stops this loop, so zeros of the whole part survive: "100.00"
        // shrinks to "100." and the next line drops the point.
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    if ((dec.sign & DECIMAL_NEG) && dec.Lo64 != 0) digits.insert(0, 1, '-');
    return CString(digits);
}

CString DoubleToText(double v, int nDigits)
{
    char buf[64];
    // nDigits counts significant digits, not decimals. With 15 of them, 0.1 + 0.2 gives "0.3".
    const auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, nDigits);
    std::string s(buf, res.ptr);
    // The exponent form of the original: "1E+20", "1E-05".
    const size_t e = s.find('e');
    if (e != std::string::npos) s[e] = 'E';
    return CString(s);
}

CString CurrencyToText(const CY& cy)
{
    DECIMAL dec{4, 0, 0};
    if (cy.int64 < 0)
    {
        dec.sign = DECIMAL_NEG;
        // Negating the smallest 64-bit value would overflow, so the value is moved one towards
        // zero, negated, and the one is added back unsigned: -12345 goes to 12344, then 12345, and
        // prints as "-1.2345".
        dec.Lo64 = static_cast<ULONGLONG>(-(cy.int64 + 1)) + 1;
    }
    else
        dec.Lo64 = static_cast<ULONGLONG>(cy.int64);
    return DecimalToText(dec);
}

// Rounds half to even, as the type change of the original does.
double RoundHalfEven(double v)
{
    // nearbyint follows the current floating-point rounding mode, and half to even is the default:
    // 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// The numeric value of a source that has one; NULL, texts and bytes throw.
double NumericValue(const _variant_t& v)
{
    switch (v.vt)
    {
    case VT_EMPTY:
        return 0.0;
    case VT_I2:
        return v.iVal;
    case VT_I4:
        return v.lVal;
    case VT_UI1:
        return v.bVal;
    case VT_I8:
        return static_cast<double>(v.llVal);
    case VT_R4:
        return v.fltVal;
    case VT_R8:
        return v.dblVal;
    case VT_DATE:
        return v.date;
    case VT_BOOL:
        // True is -1, as in IntegerValue, so both paths give the same number.
        return v.boolVal ? -1.0 : 0.0;
    case VT_CY:
        return static_cast<double>(v.cyVal.int64) / kCyScale;
    case VT_DECIMAL:
        return DecimalToDouble(v.decVal);
    default:
        ThrowMismatch();
    }
}

// Types whose value IntegerValue can give exactly. VT_EMPTY belongs here and counts as 0.
bool IsIntegerType(VARTYPE vt)
{
    return vt == VT_I2 || vt == VT_I4 || vt == VT_UI1 || vt == VT_I8 || vt == VT_BOOL ||
           vt == VT_EMPTY;
}

LONGLONG IntegerValue(const _variant_t& v)
{
    switch (v.vt)
    {
    case VT_I2:
        return v.iVal;
    case VT_I4:
        return v.lVal;
    case VT_UI1:
        return v.bVal;
    case VT_I8:
        return v.llVal;
    case VT_BOOL:
        return v.boolVal ? -1 : 0;
    // Stands for VT_EMPTY. Other types would silently give 0 as well, so check IsIntegerType
    // before calling.
    default:
        return 0;
    }
}

// The value of a text as the number it holds: an integer when it is one
// (so large integers stay exact), else a double.
bool TextNumber(const CString& str, bool& bInteger, LONGLONG& ll, double& d)
{
    // The integer reading goes first because a double has only 53 bits of precision:
    // "9007199254740993" would come back as 9007199254740992.
    if (ParseInteger(str.str(), ll))
    {
        bInteger = true;
        d = static_cast<double>(ll);
        return true;
    }
    bInteger = false;
    return ParseDouble(str.str(), d);
}

// Gives src as a whole number within nMin to nMax, both included. Fractions round half to even,
// and the range is tested after rounding, so 255.4 still fits a byte while 255.6 overflows.
LONGLONG ToInteger(const _variant_t& src, LONGLONG nMin, LONGLONG nMax)
{
    LONGLONG ll = 0;
    if (IsIntegerType(src.vt))
        ll = IntegerValue(src);
    else if (src.vt == VT_CY)
    {
        // Whole units, rounded half to even on the 1/10,000 count.
        const LONGLONG q = src.cyVal.int64 / kCyScale;
        // The remainder takes the sign of the amount, hence the two mirrored tests below. 25000
        // gives q 2 and r 5000 and stays 2, as q is even; 35000 gives q 3 and becomes 4; -35000
        // becomes -4.
        const LONGLONG r = src.cyVal.int64 % kCyScale;
        ll = q;
        if (r > kCyScale / 2 || (r == kCyScale / 2 && (q & 1)))
            ++ll;
        else if (r < -kCyScale / 2 || (r == -kCyScale / 2 && (q & 1)))
            --ll;
    }
    else
    {
        double d = 0.0;
        bool bInteger = false;
        if (src.vt == VT_BSTR)
        {
            if (!TextNumber(src.bstrVal, bInteger, ll, d)) ThrowMismatch();
        }
        else
            d = NumericValue(src);
        if (!bInteger)
        {
            // Rounding comes before the range test because the cast below is undefined for a
            // double outside the 64-bit range. The test is written negated so that NaN, which
            // fails both comparisons, throws too.
            d = RoundHalfEven(d);
            // 2^63 bounds what a 64-bit integer can take at all.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) ThrowOverflow();
            ll = static_cast<LONGLONG>(d);
        }
    }
    if (ll < nMin || ll > nMax) ThrowOverflow();
    return ll;
}

double ToDouble(const _variant_t& src)
{
    if (src.vt == VT_BSTR)
    {
        double d = 0.0;
        if (!ParseDouble(src.bstrVal.str(), d)) ThrowMismatch();
        return d;
    }
    return NumericValue(src);
}

// Numbers are written without regard to the user's locale. Booleans come out as "-1" and "0", not
// as words, and VT_EMPTY as the empty text; NULL and byte arrays throw.
CString ToText(const _variant_t& src)
{
    CString str;
    switch (src.vt)
    {
    case VT_EMPTY:
        return CString();
    case VT_BSTR:
        return src.bstrVal;
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_I8:
    case VT_BOOL:
        return CString(std::to_string(IntegerValue(src)));
    case VT_R4:
        // Seven digits are what a float reliably carries: 0.1f widened to double would otherwise
        // show as 0.100000001490116.
        return DoubleToText(src.fltVal, 7);
    case VT_R8:
        return DoubleToText(src.dblVal, 15);
    case VT_CY:
        return CurrencyToText(src.cyVal);
    case VT_DECIMAL:
        return DecimalToText(src.decVal);
    case VT_DATE:
        str = FormatIsoDateText(src.date);
        // FormatIsoDateText returns the empty text for a date it cannot split into parts.
        if (str.IsEmpty()) ThrowOverflow();
        return str;
    default:
        ThrowMismatch();
    }
}

DECIMAL ToDecimal(const _variant_t& src)
{
    DECIMAL dec{0, 0, 0};
    if (src.vt == VT_DECIMAL) return src.decVal;
    if (src.vt == VT_BSTR)
    {
        // Plain decimal text is taken digit by digit, without a detour through double. Only a text
        // that fails this, such as "1e3", is read as a double and written out again:
        // "1000.000000", stored as 1000000000 with scale 6.
        if (!ParseDecimalText(src.bstrVal.str(), dec))
        {
            double d = 0.0;
            if (!ParseDouble(src.bstrVal.str(), d)) ThrowMismatch();
            if (!ParseDecimalText(std::to_string(d), dec)) ThrowOverflow();
        }
        return dec;
    }
    if (IsIntegerType(src.vt))
    {
        const LONGLONG ll = IntegerValue(src);
        dec.sign = ll < 0 ? DECIMAL_NEG : 0;
        // Takes the magnitude without negating the smallest 64-bit value, as in CurrencyToText.
        dec.Lo64 = ll < 0 ? static_cast<ULONGLONG>(-(ll + 1)) + 1 : static_cast<ULONGLONG>(ll);
        return dec;
    }
    if (src.vt == VT_CY)
    {
        // Scale 4 matches the 1/10,000 count, so the currency value is copied over unrounded.
        dec = DECIMAL{4, 0, 0};
        const LONGLONG ll = src.cyVal.int64;
        dec.sign = ll < 0 ? DECIMAL_NEG : 0;
        dec.Lo64 = ll < 0 ? static_cast<ULONGLONG>(-(ll + 1)) + 1 : static_cast<ULONGLONG>(ll);
        return dec;
    }
    const double d = NumericValue(src);
    // Zero has to leave here, since log10 below would give minus infinity.
    if (d == 0.0) return dec;
    // The limit lies just under 2^64, about 1.84e19, which is what Lo64 can hold. NaN fails the
    // comparison and throws as well.
    if (!(std::fabs(d) < 1.8e19)) ThrowOverflow();
    // Fifteen significant digits, the precision of a double.
    const int nExp = static_cast<int>(std::floor(std::log10(std::fabs(d))));
    // For 123.456 nExp is 2, so 12 decimals are written: "123.456000000000". The loop below then
    // reduces this to 123456 with scale 3. The clamp keeps the count within the 28 decimals
    // ParseDecimalText accepts.
    const int nPrecision = std::clamp(14 - nExp, 0, 28);
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof(buf), d, std::chars_format::fixed, nPrecision);
    if (res.ec != std::errc() || !ParseDecimalText(std::string_view(buf, res.ptr - buf), dec))
        ThrowOverflow();
    // Drop trailing zeros of the fraction.
    while (dec.scale > 0 && dec.Lo64 % 10 == 0)
    {
        dec.Lo64 /= 10;
        --dec.scale;
    }
    return dec;
}
} // namespace

// COleDateTime decides which parts make a valid date; dtOut is written only when it accepts them.
bool DateFromParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                   DATE& dtOut)
{
    const COleDateTime dt(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    if (dt.GetStatus() != COleDateTime::valid) return false;
    dtOut = dt.m_dt;
    return true;
}

bool DateToParts(DATE dt, int& nYear, int& nMonth, int& nDay, int& nHour, int& nMinute,
                 int& nSecond)
{
    const COleDateTime date(dt);
    // Tested before the first assignment, so the output parts stay unchanged on failure.
    if (date.GetStatus() != COleDateTime::valid || date.GetYear() < 0) return false;
    nYear = date.GetYear();
    nMonth = date.GetMonth();
    nDay = date.GetDay();
    nHour = date.GetHour();
    nMinute = date.GetMinute();
    nSecond = date.GetSecond();
    return true;
}

// Accepts "2024-3-5", "2024/03/05 7:08" and "2024-03-05T07:08:09.25", with blanks around them.
// Minutes and seconds need two digits each, and anything left over after the time fails the whole
// text. dtOut changes only on success.
bool ParseIsoDateText(const char* pszText, DATE& dtOut)
{
    if (!pszText) return false;
    const std::string_view s = TrimNumberText(pszText);
    size_t pos = 0;
    int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!ReadDigits(s, pos, 4, y) || pos >= s.size() || (s[pos] != '-' && s[pos] != '/'))
        return false;
    const char sep = s[pos++];
    // Month and day take one or two digits.
    auto readPart = [&](int& value)
    {
        int v = 0;
        if (!ReadDigits(s, pos, 1, v)) return false;
        int v2 = 0;
        // A failed second read leaves pos alone, so in "3-5" the month ends at the separator.
        if (ReadDigits(s, pos, 1, v2)) v = v * 10 + v2;
        value = v;
        return true;
    };
    // The second separator must repeat the first: "2024-03/05" is refused.
    if (!readPart(m) || pos >= s.size() || s[pos++] != sep || !readPart(d)) return false;
    if (pos < s.size())
    {
        if (s[pos] != ' ' && s[pos] != 'T') return false;
        ++pos;
        if (!readPart(h) || pos >= s.size() || s[pos++] != ':' || !ReadDigits(s, pos, 2, mi))
            return false;
        if (pos < s.size())
        {
            if (s[pos++] != ':' || !ReadDigits(s, pos, 2, sec)) return false;
            if (pos < s.size() && s[pos] == '.')
            {
                // The fraction needs at least one digit and is then dropped, not rounded: 09.99
                // gives second 9.
                ++pos;
                int frac = 0;
                if (!ReadDigits(s, pos, 1, frac)) return false;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
                    ++pos;
            }
        }
        if (pos != s.size()) return false;
    }
    return DateFromParts(y, m, d, h, mi, sec, dtOut);
}

CString FormatIsoDateText(DATE dt)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!DateToParts(dt, y, m, d, h, mi, s)) return CString();
    CString str;
    // Midnight is written as a date alone. ParseIsoDateText reads that back as the same moment,
    // since its time parts start at 0.
    if (h == 0 && mi == 0 && s == 0)
        str.Format("%04d-%02d-%02d", y, m, d);
    else
        str.Format("%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    return str;
}

_variant_t::_variant_t(short sSrc, VARTYPE vtSrc) : llVal(0)
{
    if (vtSrc == VT_BOOL)
    {
        vt = VT_BOOL;
        // Any nonzero input is stored as VARIANT_TRUE. A vtSrc other than VT_BOOL gives VT_I2.
        boolVal = sSrc ? VARIANT_TRUE : VARIANT_FALSE;
    }
    else
    {
        vt = VT_I2;
        iVal = sSrc;
    }
}

_variant_t::_variant_t(long lSrc) : llVal(0)
{
    // The type depends on the value: 5 gives VT_I4, and 3,000,000,000, where long has 64 bits,
    // gives VT_I8. Code that switches on vt must expect both.
    if (lSrc >= std::numeric_limits<LONG>::min() && lSrc <= std::numeric_limits<LONG>::max())
    {
        vt = VT_I4;
        lVal = static_cast<LONG>(lSrc);
    }
    else
    {
        vt = VT_I8;
        llVal = lSrc;
    }
}

_variant_t::_variant_t(double dblSrc, VARTYPE vtSrc) : llVal(0)
{
    vt = vtSrc == VT_DATE ? VT_DATE : VT_R8;
    // Filled for VT_DATE too: date is read back from the same storage.
    dblVal = dblSrc;
}

_variant_t _variant_t::Null()
{
    _variant_t v;
    v.vt = VT_NULL;
    return v;
}

// Keeps VT_I8 even for small values, which the constructor from long would store as VT_I4.
_variant_t _variant_t::FromI8(LONGLONG ll)
{
    _variant_t v;
    v.vt = VT_I8;
    v.llVal = ll;
    return v;
}

_variant_t _variant_t::FromBytes(const void* pData, size_t nBytes)
{
    _variant_t v;
    v.vt = VT_ARRAY | VT_UI1;
    const BYTE* p = static_cast<const BYTE*>(pData);
    // Copies the bytes, so the caller may release pData afterwards. A null pData gives an empty
    // array whatever nBytes says, and the type is still that of an array.
    v.m_pBytes = std::make_shared<const std::vector<BYTE>>(p, p + (p ? nBytes : 0));
    return v;
}

void _variant_t::Clear()
{
    vt = VT_EMPTY;
    llVal = 0;
    bstrVal.Empty();
    m_pBytes.reset();
}

const std::vector<BYTE>& _variant_t::GetBytes() const
{
    // The shared empty vector gives the returned reference something to refer to when there are no
    // bytes.
    static const std::vector<BYTE> empty;
    return vt == (VT_ARRAY | VT_UI1) && m_pBytes ? *m_pBytes : empty;
}

// Converts *pSrc, or this value itself when pSrc is null, and stores the result here. The result
// is built in out and moved in at the very end, so a conversion that throws leaves this value
// unchanged, and src may be this same object.
void _variant_t::ChangeType(VARTYPE vtNew, const _variant_t* pSrc)
{
    const _variant_t& src = pSrc ? *pSrc : *this;
    if (src.vt == vtNew)
    {
        if (pSrc) *this = src;
        return;
    }
    _variant_t out;
    if (vtNew == VT_EMPTY)
    {
        *this = out;
        return;
    }
    // NULL and arrays convert to nothing but VT_EMPTY and their own type, both handled above. NULL
    // as a target can be reached from VT_EMPTY alone.
    if (src.vt == VT_NULL || (src.vt & VT_ARRAY) || (vtNew & VT_ARRAY) ||
        (vtNew == VT_NULL && src.vt != VT_EMPTY))
        ThrowMismatch();
    switch (vtNew)
    {
    case VT_NULL:
        out = Null();
        break;
    case VT_I2:
        out = _variant_t(static_cast<short>(ToInteger(src, -32768, 32767)));
        break;
    case VT_I4:
        out = _variant_t(static_cast<int>(
            ToInteger(src, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max())));
        break;
    case VT_UI1:
        out = _variant_t(static_cast<BYTE>(ToInteger(src, 0, 255)));
        break;
    case VT_I8:
        out = FromI8(ToInteger(src, std::numeric_limits<LONGLONG>::min(),
                               std::numeric_limits<LONGLONG>::max()));
        break;
    case VT_R4:
    {
        const double d = ToDouble(src);
        // Tested before the cast, because narrowing a double beyond the float range is undefined.
        if (std::fabs(d) > std::numeric_limits<float>::max()) ThrowOverflow();
        out = _variant_t(static_cast<float>(d));
        break;
    }
    case VT_R8:
        out = _variant_t(ToDouble(src));
        break;
    case VT_BOOL:
    {
        // Texts may be "true" or "false" in any letter case, or a number, where nonzero is true:
        // "0.0" is false and "yes" is a mismatch. Currency and decimals are tested on their stored
        // counts, with no need to scale them.
        bool b = false;
        if (src.vt == VT_BSTR)
        {
            double d = 0.0;
            if (src.bstrVal.CompareNoCase("true") == 0)
                b = true;
            else if (src.bstrVal.CompareNoCase("false") == 0)
                b = false;
            else if (ParseDouble(src.bstrVal.str(), d))
                b = d != 0.0;
            else
                ThrowMismatch();
        }
        else if (src.vt == VT_CY)
            b = src.cyVal.int64 != 0;
        else if (src.vt == VT_DECIMAL)
            b = src.decVal.Lo64 != 0;
        else if (IsIntegerType(src.vt))
            b = IntegerValue(src) != 0;
        else
            b = NumericValue(src) != 0.0;
        out = _variant_t(b);
        break;
    }
    case VT_CY:
    {
        CY cy{0};
        if (IsIntegerType(src.vt))
        {
            const LONGLONG ll = IntegerValue(src);
            // Divides the limits instead of multiplying ll, which could itself overflow. The
            // largest whole amount is 922,337,203,685,477.
            if (ll > std::numeric_limits<LONGLONG>::max() / kCyScale ||
                ll < std::numeric_limits<LONGLONG>::min() / kCyScale)
                ThrowOverflow();
            cy.int64 = ll * kCyScale;
        }
        else
        {
            const double d = RoundHalfEven(ToDouble(src) * kCyScale);
            // 9.2e18 lies just below 2^63, so the cast that follows stays in range; NaN throws
            // too.
            if (!(std::fabs(d) < 9.2e18)) ThrowOverflow();
            cy.int64 = static_cast<LONGLONG>(d);
        }
        out = _variant_t(cy);
        break;
    }
    case VT_DECIMAL:
        out = _variant_t(ToDecimal(src));
        break;
    case VT_DATE:
    {
        DATE dt = 0.0;
        if (src.vt == VT_BSTR)
        {
            // A text must be a date in the ISO form; a day count written as text, such as "45000",
            // is a mismatch.
            if (!ParseIsoDateText(src.bstrVal, dt)) ThrowMismatch();
        }
        else
        {
            dt = NumericValue(src);
            // A number is taken as a day count and must lie within the years 100 to 9999.
            if (!(dt >= kMinDate && dt <= kMaxDate)) ThrowOverflow();
        }
        out = FromDate(dt);
        break;
    }
    case VT_BSTR:
        out = _variant_t(ToText(src));
        break;
    default:
        // Reached for a target type not listed above, once the source has passed the NULL and
        // array checks.
        throw _com_error(DISP_E_BADVARTYPE);
    }
    *this = std::move(out);
}

// Compares without converting, so a VT_I2 of 5 and a VT_I4 of 5 are not equal. Two NULLs are
// equal, unlike in SQL.
bool _variant_t::operator==(const _variant_t& other) const
{
    if (vt != other.vt) return false;
    switch (vt)
    {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I2:
        return iVal == other.iVal;
    case VT_I4:
        return lVal == other.lVal;
    case VT_UI1:
        return bVal == other.bVal;
    case VT_I8:
        return llVal == other.llVal;
    case VT_R4:
        return fltVal == other.fltVal;
    case VT_R8:
        return dblVal == other.dblVal;
    case VT_DATE:
        return date == other.date;
    case VT_BOOL:
        return (boolVal != 0) == (other.boolVal != 0);
    case VT_CY:
        return cyVal.int64 == other.cyVal.int64;
    case VT_DECIMAL:
        // Scales may differ for the same number: 15 with scale 1 and 150 with scale 2 both give
        // 1.5.
        return DecimalToDouble(decVal) == DecimalToDouble(other.decVal);
    case VT_BSTR:
        return bstrVal == other.bstrVal;
    case VT_ARRAY | VT_UI1:
        return GetBytes() == other.GetBytes();
    default:
        return false;
    }
}

_variant_t::operator long() const
{
    _variant_t v;
    v.ChangeType(VT_I4, this);
    return v.lVal;
}

_variant_t::operator double() const
{
    _variant_t v;
    v.ChangeType(VT_R8, this);
    return v.dblVal;
}

_variant_t::operator bool() const
{
    _variant_t v;
    v.ChangeType(VT_BOOL, this);
    return v.boolVal != 0;
}

// VT_EMPTY gives the empty text but NULL throws, so callers that may hold NULL must test vt first.
_variant_t::operator CString() const
{
    _variant_t v;
    v.ChangeType(VT_BSTR, this);
    return v.bstrVal;
}
