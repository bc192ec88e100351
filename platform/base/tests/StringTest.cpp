/*
 * Checks CString: printf-style formatting, byte-indexed extraction and search, editing, direct
 * buffer access, string table loading and comparison. The formatting tests compare its output with
 * fixed texts or with what snprintf makes of the same arguments. That reference holds only in the
 * C locale, so the one test that needs a decimal comma switches the locale through a scoped
 * helper, which sets the C locale again at the end. Chinese characters in the texts take three
 * bytes each, and the expected indexes and lengths count those bytes.
 */
#include "platform/base/CodePage.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{
// An unset or empty CI, "false" and "0" mean no; any other value means yes. Case matters, so
// "False" counts as yes.
bool RunningInCi()
{
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

// Puts a locale with a decimal comma into LC_NUMERIC the way a user's
// environment does (LC_NUMERIC set, then setlocale(LC_ALL, "")), and puts the
// C locale and the environment back afterwards.
class CommaLocaleFromEnvironment
{
public:
    CommaLocaleFromEnvironment()
    {
        // The values are copied because the environment is changed next. LC_ALL has to go, since
        // it would override LC_NUMERIC.
        if (const char* v = std::getenv("LC_ALL")) m_savedAll = v;
        if (const char* v = std::getenv("LC_NUMERIC")) m_savedNumeric = v;
        ::unsetenv("LC_ALL");
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"})
        {
            ::setenv("LC_NUMERIC", name, 1);
            // A name counts only if the locale loads and really writes a comma. The first that
            // does is kept; if none does, m_name stays empty.
            if (std::setlocale(LC_ALL, "") &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0)
            {
                m_name = name;
                break;
            }
        }
    }
    ~CommaLocaleFromEnvironment()
    {
        std::setlocale(LC_ALL, "C");
        Restore("LC_ALL", m_savedAll);
        Restore("LC_NUMERIC", m_savedNumeric);
    }
    // Empty when no suitable locale was found; the test must check this before it relies on the
    // comma.
    const std::string& Name() const { return m_name; }

private:
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    // No value means the variable was not set, so it is unset again rather than left as an empty
    // text.
    std::optional<std::string> m_savedAll;
    std::optional<std::string> m_savedNumeric;
    std::string m_name;
};

// Follows whatever locale is in effect, which makes it the probe for the comma before and after
// Format.
std::string PlainPrintf(double d)
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.1f", d);
    return buf;
}
} // namespace

TEST(CStringFormat, UsesCLocaleWhateverLcNumericSays)
{
    // SQL texts and files must read "12.5" even when the user's locale writes
    // "12,5".
    CommaLocaleFromEnvironment locale;
    // A developer's machine may lack the locale and skips the test; in CI that is a failure, so
    // the check cannot vanish unnoticed.
    if (locale.Name().empty())
    {
        if (RunningInCi())
            FAIL() << "no locale with a decimal comma is installed (Debian package locales-all)";
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    ASSERT_EQ(PlainPrintf(1.5), "1,5") << "the locale " << locale.Name() << " is not in effect";

    CString s;
    s.Format("%f|%.2f|%g|%e|%8.3f|%d|%s", 12.5, 3.14159, 0.25, 1500.0, -2.5, -42, "x");
    // "%8.3f" turns -2.5 into "-2.500", six characters, and pads it with two blanks to eight.
    EXPECT_EQ(s, "12.500000|3.14|0.25|1.500000e+03|  -2.500|-42|x");
    s.AppendFormat(";%0.4f", 7.0);
    EXPECT_EQ(s, "12.500000|3.14|0.25|1.500000e+03|  -2.500|-42|x;7.0000");

    // Formatting must not leave the thread in the C locale.
    EXPECT_EQ(PlainPrintf(1.5), "1,5");
}

TEST(CStringFormat, PassesCStringArgumentsAsText)
{
    CString name("Mate");
    CString s;
    s.Format("SELECT * FROM %s WHERE Code='%s'", name, CString("A01"));
    EXPECT_EQ(s, "SELECT * FROM Mate WHERE Code='A01'");
    s.AppendFormat(" AND Qty>%d", 3);
    EXPECT_EQ(s, "SELECT * FROM Mate WHERE Code='A01' AND Qty>3");

    // The text may be an argument of its own Format.
    s = "ab";
    // The target is also read twice as an argument, so its old text must stay intact until the
    // result is complete.
    s.Format("%s-%s", s, s);
    EXPECT_EQ(s, "ab-ab");
    std::string text(600, 'x');
    s.Format("[%s]", text);
    EXPECT_EQ(s.GetLength(), 602);
}

// Format writes the common conversions itself: each must match printf in
// the C locale, rounding ties of %f to even as printf does.
TEST(CStringFormat, CommonConversionsMatchPrintf)
{
    // 0.0078125 is an exact tie at six decimals and goes to the even 0.007812. Negative zero must
    // keep its sign.
    const double values[] = {
        0.0,       -0.0,           0.0078125, -0.0078125,      2.5e-7, 0.0000005,
        1.0000005, 999999.0,       -1.0,      1e308,           -1e308, 4.9e-324,
        2.5,       123456.1234565, 1e22,      -999999.9999995, 0.1,    1e-7};
    for (const double d : values)
    {
        // The longest text, for -1e308, has 4 characters of prefix, a sign, 309 digits, a point
        // and 6 decimals: 321 plus the terminator.
        char want[400];
        std::snprintf(want, sizeof(want), "Qty=%f", d);
        CString got;
        got.Format("Qty=%f", d);
        EXPECT_EQ(got, want) << d;
    }
    char want[200];
    std::snprintf(want, sizeof(want), "%d %i %u %ld %lu %lld %llu %c %s 100%% %f", -7, 2147483647,
                  4294967295u, -9000000000L, 18446744073709551615UL, -1LL, 0ULL, 'z', "txt", 0.5);
    CString got;
    got.Format("%d %i %u %ld %lu %lld %llu %c %s 100%% %f", -7, 2147483647, 4294967295u,
               -9000000000L, 18446744073709551615UL, -1LL, 0ULL, 'z', "txt", 0.5);
    EXPECT_EQ(got, want);
    // Forms it leaves to printf.
    got.Format("%5.1f|%x|%f|%f|%-3d|", 2.25, 255, HUGE_VAL, -HUGE_VAL, 4);
    // 2.25 is an exact tie at one decimal and goes to the even 2.2.
    EXPECT_EQ(got, "  2.2|ff|inf|-inf|4  |");
}

// %f with a precision (the money and quantity forms) against printf: ties
// in binary and in decimal, tiny and huge values, a precision past what the
// buffer holds, a negative one from the arguments, and a non-finite value.
TEST(CStringFormat, PrecisionOfFixedMatchesPrintf)
{
    // 0.125 is an exact tie and gives 0.12 at two decimals, while 2.675 is stored slightly below
    // its decimal form and gives 2.67.
    const double values[] = {0.0,      -0.0,      0.125,  0.375,    2.5,   -2.5,   1.005,
                             2.675,    9.995,     99.995, -0.001,   0.045, 1e-320, 4.9e-324,
                             123456.5, 1e22,      -1e300, 0.0049999999999999,   1e308};
    char want[2000];
    CString got;
    for (const double d : values)
        for (int nPrecision : {0, 1, 2, 3, 6, 10, 17, 40, 99})
        {
            std::snprintf(want, sizeof(want), "%.*f|%0.*f", nPrecision, d, nPrecision, d);
            got.Format("%.*f|%0.*f", nPrecision, d, nPrecision, d);
            EXPECT_EQ(got, want) << d << " " << nPrecision;
        }
    // "%.f" means precision 0, so 1.5 gives 2. A negative precision passed for '*' counts as none
    // given, so 2.25 gets the usual six decimals.
    std::snprintf(want, sizeof(want), "%.2f %.0f %.f %.12f %.*f %.2f", 1.005, 0.5, 1.5,
                  0.1, -3, 2.25, 12345678.125);
    got.Format("%.2f %.0f %.f %.12f %.*f %.2f", 1.005, 0.5, 1.5, 0.1, -3, 2.25, 12345678.125);
    EXPECT_EQ(got, want);
    got.Format("%.2f|%.3f", HUGE_VAL, std::nan(""));
    EXPECT_EQ(got, "inf|nan");
    got.Format("%.101f", 1.0);
    // One digit, the point and 101 decimals make 103.
    EXPECT_EQ(got.GetLength(), 103);
}

TEST(CStringTest, ExtractionClampsOutOfRangeArguments)
{
    // 'a' is byte 0, 'b' 1, the Chinese character 2 to 4 and 'c' 5. Mid(-5, 3) starts at 0 with
    // its count unchanged, so it ends after that character's first byte.
    const CString s("ab中c"); // 中 is three bytes: indexes are bytes
    struct Case
    {
        CString got;
        const char* want;
    } cases[] = {
        {s.Left(2), "ab"},        {s.Left(-1), ""}, {s.Left(99), "ab中c"},  {s.Mid(2, 3), "中"},
        {s.Mid(-5, 3), "ab\xE4"}, {s.Mid(5), "c"},  {s.Mid(6), ""},         {s.Mid(99, 2), ""},
        {s.Right(1), "c"},        {s.Right(0), ""}, {s.Right(99), "ab中c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(s.GetLength(), 6);
    // Reading just past the end, or before the start, gives a zero byte.
    EXPECT_EQ(s.GetAt(6), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
}

TEST(CStringTest, SearchingFindsBytesAndSubstrings)
{
    const CString s("a,b,,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    // 6 is the length of the text, so nothing is left to search.
    EXPECT_EQ(s.Find(',', 6), -1);
    EXPECT_EQ(s.Find(",,"), 3);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind(','), 4);
    // The earliest position in the text wins, not the order of the set: 'b' at 2 comes before 'c'
    // at 5.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    // A Chinese text never matches an ASCII byte inside a character.
    EXPECT_EQ(CString("数据\\表").Find('\\'), 6);

    int start = 0;
    std::string tokens;
    // Tokenize moves start forward and sets it to -1 only when no token is left, so the last token
    // "c" still enters the loop. The doubled comma gives no empty token.
    for (CString tok = s.Tokenize(",", start); start != -1; tok = s.Tokenize(",", start))
        tokens += tok.str() + "|";
    EXPECT_EQ(tokens, "a|b|c|");
}

TEST(CStringTest, EditingReturnsWhatCallersExpect)
{
    CString s("a-b-c");
    // Returns the number of replacements. Inserted text is not searched again, or "--" would grow
    // without end.
    EXPECT_EQ(s.Replace("-", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove('-'), 4);
    EXPECT_EQ(s, "abc");
    // Insert and Delete return the new length in bytes: 3 plus 3 is 6. Positions and counts past
    // the end are clamped, as the 99 and the 10 below show.
    EXPECT_EQ(s.Insert(1, "中"), 6);
    EXPECT_EQ(s.Insert(99, '!'), 7);
    EXPECT_EQ(s, "a中bc!");
    EXPECT_EQ(s.Delete(1, 3), 4);
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.Replace('b', 'B'), 1);
    EXPECT_EQ(s, "aBc");

    CString t("  \t 名称 x\r\n");
    t.Trim();
    EXPECT_EQ(t, "名称 x");
    CString u("00120");
    u.TrimLeft('0');
    EXPECT_EQ(u, "120");
    // The argument is a set of characters, not a suffix: '0' goes first, then '2'.
    u.TrimRight("02");
    EXPECT_EQ(u, "1");

    CString mixed("Abc物料Xyz");
    mixed.MakeUpper();
    EXPECT_EQ(mixed, "ABC物料XYZ");
    mixed.MakeLower();
    EXPECT_EQ(mixed, "abc物料xyz");
    EXPECT_EQ(CString("ABC物料").CompareNoCase("abc物料"), 0);
    // Case is folded first, so 'c' against 'd' decides; by plain bytes 'a' would sort after 'A'.
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("b").Compare("a"), 0);
    EXPECT_LT(CString("a").Compare("中"), 0); // bytes compare unsigned
}

TEST(CStringTest, BufferAccessForDirectWrites)
{
    CString s("old text");
    char* p = s.GetBuffer(32);
    std::strcpy(p, "new");
    // Without an argument the length is taken from the terminator that strcpy wrote.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "new");
    EXPECT_EQ(s.GetLength(), 3);

    p = s.GetBufferSetLength(5);
    std::memcpy(p, "12345", 5);
    // memcpy wrote no terminator, so the length is passed: two of the five bytes are kept.
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "12");
}

TEST(CStringTest, LoadStringReadsTheStringTable)
{
    // The table is shared by the whole process, so it is emptied before and after to keep tests
    // independent.
    AfxClearStringResources();
    AfxSetStringResource(4005, "Duplicate Code, Please input code again.");
    CString s("stale");
    EXPECT_TRUE(s.LoadString(4005));
    EXPECT_EQ(s, "Duplicate Code, Please input code again.");
    EXPECT_FALSE(s.LoadString(4999));
    // A failed load clears the old text instead of leaving the previous message in place.
    EXPECT_TRUE(s.IsEmpty());
    AfxClearStringResources();
}

TEST(CStringTest, OperatorsDoNotCaptureOtherTextTypes)
{
    // Comparisons of other text types stay unambiguous in code that sees
    // CString.
    std::string_view view("*.*");
    EXPECT_TRUE(view == "*.*");
    EXPECT_TRUE(std::string("a") == "a");

    CString s("a");
    EXPECT_TRUE(s == "a");
    EXPECT_TRUE("a" == s);
    EXPECT_TRUE(s != CString("b"));
    EXPECT_EQ("x" + s + 'y' + CString("z"), "xayz");
    EXPECT_TRUE(s < "b");
}

TEST(CStringTest, TuplesAndPairsCompareByTextNotByAddress)
{
    // Two texts whose buffers may lie in either order in memory.
    const CString b("b");
    const CString a("a");
    // The texts must decide first; were they taken as equal, 1 against 0 would turn the result
    // round.
    EXPECT_LT(std::make_tuple(a, 1), std::make_tuple(b, 0));
    EXPECT_GT(std::make_pair(b, 0), std::make_pair(a, 1));
    // tie holds references to a and b, while the other side holds separate objects, so only equal
    // texts can make them match.
    EXPECT_EQ(std::tie(a, b), std::make_tuple(CString("a"), CString("b")));
    EXPECT_TRUE((CString("x") <=> CString("x")) == 0);
}
