/*
 * Checks how variants change type, how byte arrays and ISO date texts behave and what messages and
 * fields COM errors carry. One parameterized test runs a table of cases, each giving a source
 * value, a target type and either the expected value or the expected error code. Small builder
 * functions make the dates, texts, currencies and decimals, so a case fits in one row. Separate
 * tests cover what a row can't express, such as another process locale or a conversion from a
 * separate source.
 */
#include "platform/base/ComError.h"
#include "platform/base/Variant.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
// The whole part counts days from 1899-12-30 and the fraction is the time of day. Before that day
// the fraction still runs forward from midnight: -1.25 is one day back, then 06:00, so 1899-12-29
// 06:00:00.
_variant_t Date(double dt)
{
    return _variant_t::FromDate(dt);
}

_variant_t Text(const char* psz)
{
    return _variant_t(psz);
}

// The integer counts ten-thousandths: 12.34567 is 123456.7 of them, which rounds to Cy(123457),
// and Cy(-5) is -0.0005.
_variant_t Cy(LONGLONG n)
{
    return _variant_t(CY{n});
}

// The value is lo divided by ten to the power of scale, so Dec(1250, 2) is 12.50. As lo is
// unsigned, the sign travels in its own byte.
_variant_t Dec(ULONGLONG lo, BYTE scale, bool bNeg = false)
{
    return _variant_t(DECIMAL{scale, static_cast<BYTE>(bNeg ? DECIMAL_NEG : 0), lo});
}

struct ChangeCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    _variant_t from;
    VARTYPE to;
    _variant_t expected; // VT_EMPTY here with hr set means "throws"
    HRESULT hr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class VariantChangeType : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(VariantChangeType, GivesTheValueOrTheError)
{
    const ChangeCase& c = GetParam();
    // Works on a copy, because the parameter is const and its original value is compared again
    // after a failed change.
    _variant_t v = c.from;
    if (c.hr != S_OK)
    {
        try
        {
            v.ChangeType(c.to);
            // Reached only when ChangeType returned without throwing; FAIL leaves the test
            // function at once.
            FAIL() << "no error, got type " << v.vt;
        }
        catch (const _com_error& e)
        {
            EXPECT_EQ(e.Error(), c.hr);
        }
        EXPECT_EQ(v, c.from) << "a failed change must leave the value untouched";
        return;
    }
    v.ChangeType(c.to);
    // The type gets its own check, so a wrong one is reported by number beside the comparison of
    // the values.
    EXPECT_EQ(v.vt, c.expected.vt);
    EXPECT_EQ(v, c.expected) << (v.vt == VT_BSTR ? v.bstrVal.GetString() : "");
}

constexpr HRESULT kOk = S_OK;
constexpr HRESULT kMismatch = DISP_E_TYPEMISMATCH;
constexpr HRESULT kOverflow = DISP_E_OVERFLOW;

// 2007-04-16 is day 39188; 0.5 is noon.
const ChangeCase kCases[] = {
    // text to numbers, C locale, blanks around allowed
    {"TextToI4", Text("12"), VT_I4, _variant_t(12), kOk},
    {"TextWithBlanksToI4", Text(" -7 "), VT_I4, _variant_t(-7), kOk},
    {"TextFractionToI4RoundsHalfEven", Text("2.5"), VT_I4, _variant_t(2), kOk},
    {"TextFractionToI4RoundsUp", Text("3.5"), VT_I4, _variant_t(4), kOk},
    {"LettersToI4", Text("abc"), VT_I4, {}, kMismatch},
    {"EmptyTextToI4", Text(""), VT_I4, {}, kMismatch},
    {"DecimalCommaIsNotANumber", Text("2,5"), VT_R8, {}, kMismatch},
    {"TextToR8", Text("2.5"), VT_R8, _variant_t(2.5), kOk},
    {"TextExponentToR8", Text("1e3"), VT_R8, _variant_t(1000.0), kOk},
    {"TooBigTextToI4", Text("3000000000"), VT_I4, {}, kOverflow},
    {"TooBigTextToI2", Text("40000"), VT_I2, {}, kOverflow},
    {"NegativeTextToUI1", Text("-1"), VT_UI1, {}, kOverflow},
    {"TextToCy", Text("12.34567"), VT_CY, Cy(123457), kOk},
    {"TextToDecimal", Text("-12.50"), VT_DECIMAL, Dec(1250, 2, true), kOk},
    // numbers to text
    {"I4ToText", _variant_t(-42), VT_BSTR, Text("-42"), kOk},
    {"R8ToText", _variant_t(2.5), VT_BSTR, Text("2.5"), kOk},
    {"R8TenthToText", _variant_t(0.1), VT_BSTR, Text("0.1"), kOk},
    {"R8LargeToText", _variant_t(1e20), VT_BSTR, Text("1E+20"), kOk},
    {"CyToText", Cy(125000), VT_BSTR, Text("12.5"), kOk},
    {"NegativeCyToText", Cy(-5), VT_BSTR, Text("-0.0005"), kOk},
    {"DecimalToText", Dec(5, 3, true), VT_BSTR, Text("-0.005"), kOk},
    {"BoolTrueToText", _variant_t(true), VT_BSTR, Text("-1"), kOk},
    {"BoolFalseToText", _variant_t(false), VT_BSTR, Text("0"), kOk},
    // numbers among themselves
    {"R8ToI4RoundsHalfEven", _variant_t(-2.5), VT_I4, _variant_t(-2), kOk},
    {"R8ToI4Overflow", _variant_t(3e9), VT_I4, {}, kOverflow},
    {"I4ToI2Overflow", _variant_t(70000), VT_I2, {}, kOverflow},
    {"I4ToUI1", _variant_t(200), VT_UI1, _variant_t(static_cast<BYTE>(200)), kOk},
    {"CyToR8", Cy(12345), VT_R8, _variant_t(1.2345), kOk},
    {"CyToI4RoundsHalfEven", Cy(25000), VT_I4, _variant_t(2), kOk},
    {"DecimalToR8", Dec(1250, 2), VT_R8, _variant_t(12.5), kOk},
    {"R8ToDecimal", _variant_t(12.5), VT_DECIMAL, Dec(125, 1), kOk},
    {"I4ToCy", _variant_t(3), VT_CY, Cy(30000), kOk},
    // booleans: -1 and 0, any non-zero is true
    {"BoolTrueToI4", _variant_t(true), VT_I4, _variant_t(-1), kOk},
    {"I4TwoToBool", _variant_t(2), VT_BOOL, _variant_t(true), kOk},
    {"I4ZeroToBool", _variant_t(0), VT_BOOL, _variant_t(false), kOk},
    {"R8FractionToBool", _variant_t(0.25), VT_BOOL, _variant_t(true), kOk},
    {"TextOneToBool", Text("1"), VT_BOOL, _variant_t(true), kOk},
    {"TextTrueToBool", Text("True"), VT_BOOL, _variant_t(true), kOk},
    {"TextWordToBool", Text("yes"), VT_BOOL, {}, kMismatch},
    // dates: day numbers and ISO texts
    {"DateToTextDateOnly", Date(39188.0), VT_BSTR, Text("2007-04-16"), kOk},
    {"DateToTextWithTime", Date(39188.5), VT_BSTR, Text("2007-04-16 12:00:00"), kOk},
    {"DateBeforeEpochToText", Date(-1.25), VT_BSTR, Text("1899-12-29 06:00:00"), kOk},
    {"DateZeroToText", Date(0.0), VT_BSTR, Text("1899-12-30"), kOk},
    {"TextToDate", Text("2007-04-16"), VT_DATE, Date(39188.0), kOk},
    {"TextWithTimeToDate", Text("2007-04-16 12:00:00"), VT_DATE, Date(39188.5), kOk},
    {"TextWithoutSecondsToDate", Text("2007-04-16 06:00"), VT_DATE, Date(39188.25), kOk},
    {"ImpossibleDateText", Text("2007-02-30"), VT_DATE, {}, kMismatch},
    {"NotADateText", Text("16/04/2007"), VT_DATE, {}, kMismatch},
    {"DateToR8", Date(39188.5), VT_R8, _variant_t(39188.5), kOk},
    {"DateToI4Rounds", Date(39188.75), VT_I4, _variant_t(39189), kOk},
    {"R8ToDate", _variant_t(39188.0), VT_DATE, Date(39188.0), kOk},
    {"R8OutOfDateRange", _variant_t(3e6), VT_DATE, {}, kOverflow},
    // NULL and EMPTY
    {"NullToI4", _variant_t::Null(), VT_I4, {}, kMismatch},
    {"NullToText", _variant_t::Null(), VT_BSTR, {}, kMismatch},
    {"EmptyToI4", _variant_t(), VT_I4, _variant_t(0), kOk},
    {"EmptyToText", _variant_t(), VT_BSTR, Text(""), kOk},
    // byte arrays keep their type
    {"BytesToText", _variant_t::FromBytes("ab", 2), VT_BSTR, {}, kMismatch},
    {"TextToBytes", Text("ab"), VT_ARRAY | VT_UI1, {}, kMismatch},
};

// Each case is listed under its own name instead of an index, for example
// Table/VariantChangeType.GivesTheValueOrTheError/TextToI4, which lets a filter pick a single row.
INSTANTIATE_TEST_SUITE_P(Table, VariantChangeType, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VariantChangeTypeLocale, IgnoresTheUserLocale)
{
    // These locales write a decimal comma. setlocale returns null for one that isn't installed and
    // leaves the locale unchanged, so the loop tries the next.
    const char* candidates[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"};
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) break;
    _variant_t v(2.5);
    v.ChangeType(VT_BSTR);
    EXPECT_EQ(v.bstrVal, "2.5");
    v.ChangeType(VT_R8);
    EXPECT_EQ(v.dblVal, 2.5);
    // The locale belongs to the whole process, so it is put back for the tests that follow; a
    // failed EXPECT above still gets here.
    std::setlocale(LC_ALL, "C");
}

TEST(VariantChangeTypeSource, ChangesACopyAndKeepsTheSource)
{
    const _variant_t src(Text("12"));
    _variant_t v;
    v.ChangeType(VT_I4, &src);
    EXPECT_EQ(v, _variant_t(12));
    EXPECT_EQ(src.vt, VT_BSTR);
    EXPECT_EQ(static_cast<long>(Text("7")), 7);
    EXPECT_EQ(static_cast<CString>(_variant_t(3)), "3");
}

TEST(VariantBytes, KeepZeroLengthApartFromNull)
{
    const BYTE data[] = {0, 1, 255};
    _variant_t v = _variant_t::FromBytes(data, 3);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(v.GetBytes(), (std::vector<BYTE>{0, 1, 255}));
    // A null pointer with length 0 still has to give an array type, not VT_NULL.
    _variant_t empty = _variant_t::FromBytes(nullptr, 0);
    EXPECT_EQ(empty.vt, VT_ARRAY | VT_UI1);
    EXPECT_TRUE(empty.GetBytes().empty());
    EXPECT_FALSE(empty.IsNull());
}

TEST(IsoDateText, RoundTripsAcrossTheRange)
{
    // Covers the day-zero date, a century year without a leap day, one with it, and 02:30 on a
    // night when Central European clocks skip that hour, which a detour through local time would
    // shift.
    const char* texts[] = {"0100-01-01", "1899-12-30",          "1900-02-28",
                           "2000-02-29", "2026-03-29 02:30:00", "9999-12-31 23:59:59"};
    for (const char* text : texts)
    {
        DATE dt = 0;
        // ASSERT ends the test here, since formatting a date that was never parsed would only add
        // a misleading second failure.
        ASSERT_TRUE(ParseIsoDateText(text, dt)) << text;
        EXPECT_EQ(FormatIsoDateText(dt), text);
    }
    DATE dt = 0;
    EXPECT_FALSE(ParseIsoDateText("1900-02-29", dt));
    EXPECT_FALSE(ParseIsoDateText("2007-04-16 24:00:00", dt));
    EXPECT_FALSE(ParseIsoDateText("2007-04-16x", dt));
}

struct MessageCase
{
    HRESULT hr;
    const char* text;
};

TEST(ComError, ErrorMessageFollowsTheStandardTexts)
{
    // An interface code's number is its low word less 0x200: 0x0E14 is 3604, and 3604 - 512 gives
    // 3092.
    const MessageCase cases[] = {
        {DISP_E_TYPEMISMATCH, "Type mismatch."},
        {E_FAIL, "Unspecified error"},
        // interface codes without a system text, above 0x200
        {static_cast<HRESULT>(0x80040E14), "IDispatch error #3092"},
        // interface code at 0x200 and other facilities: the whole code
        {static_cast<HRESULT>(0x80040200), "Unknown error 0x80040200"},
        {static_cast<HRESULT>(0x800A0BCD), "Unknown error 0x800A0BCD"},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(_com_error(c.hr).ErrorMessage(), c.text);
}

TEST(ComError, CarriesCodeDescriptionAndSource)
{
    try
    {
        throw _com_error(E_FAIL, "no such table: Mate", "Provider");
    }
    catch (const _com_error& e)
    {
        EXPECT_EQ(e.Error(), E_FAIL);
        EXPECT_EQ(e.Description(), "no such table: Mate");
        EXPECT_EQ(e.Source(), "Provider");
        // what() is compared as a C string, because EXPECT_EQ would compare the pointers.
        EXPECT_STREQ(e.what(), "no such table: Mate");
    }
}
} // namespace
