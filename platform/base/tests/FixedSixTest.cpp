/*
 * Holds the six-decimal number writers and the matching value function to the results of the C
 * library. One list of doubles, hand-picked edge cases followed by generated ones, goes through a
 * single loop. For each value the "%f" text is made first; both writers are compared with it, and
 * FixedSixValue with the number strtod reads from it. The generator starts from a fixed seed, so a
 * failure can be repeated.
 */
#include "platform/base/FixedSix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The number writer of statements against printf's "%f", and the value
// read back from it against strtod of that text: edge values, then values
// of every magnitude, exact halves of a millionth among them.
TEST(AppendFixedSixTest, WritesWhatPrintfWritesAndReadsBackAsStrtod)
{
    // The values around 2^43 straddle the limit of the short form. 0.0078125 is 1/128, an exact
    // half of 7812.5 millionths, while 0.0000005 has no exact binary form and so lies slightly off
    // the half. Tiny negative values must keep their sign and give "-0.000000".
    std::vector<double> values = {0.0,
                                  -0.0,
                                  7.0,
                                  -42.0,
                                  1e12,
                                  0x1p43 - 1,
                                  -0x1p43 + 1,
                                  0.0000005,
                                  -0.0000005,
                                  0.0000015,
                                  0.00000049999999999,
                                  -1e-9,
                                  4.9e-324,
                                  -2.2250738585072014e-308,
                                  0.0078125,
                                  -0.0078125,
                                  0.5,
                                  1.0000005,
                                  -999999.9999995,
                                  123456.1234565,
                                  0.1,
                                  -1.5,
                                  0x1p43 - 0x1p-9,
                                  -0x1p43,
                                  0x1p43 + 1,
                                  9007199254740993.0,
                                  9007199254.740992,
                                  -9007199254.740993,
                                  9007199254.7409915,
                                  1e22,
                                  -1e308,
                                  HUGE_VAL,
                                  -HUGE_VAL};
    // Must not be zero: the shifts and exclusive-ors below would then yield zero for ever.
    uint64_t seed = 88172645463325252u;
    for (int n = 0; n < 20000; ++n)
    {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // The top 53 bits, as many as a double holds exactly, scaled into the range from 0 up to
        // but not including 1.
        const double unit = static_cast<double>(seed >> 11) * 0x1p-53;
        // Powers of two from 2^-50 to 2^49, so results fall on both sides of the short form's
        // limit.
        const double magnitude = std::ldexp(1.0, static_cast<int>(seed % 100) - 50);
        values.push_back((seed & 1 ? -1 : 1) * unit * magnitude);
        // A dyadic value with its seventh decimal a 5 and nothing after.
        values.push_back(static_cast<double>(seed % 100000000) / 128.0);
    }
    for (const double d : values)
    {
        // Room for the longest text: -1e308 takes a sign, 309 digits, the point and six decimals.
        char want[400];
        std::snprintf(want, sizeof(want), "%f", d);
        // Text already there shows that the function appends and does not overwrite.
        std::string got = "x";
        AppendFixedSix(got, d);
        ASSERT_EQ(got, std::string("x") + want) << std::hexfloat << d;
        const double read = std::strtod(want, nullptr);
        const double value = FixedSixValue(d);
        // Compares the bytes, because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::memcmp(&value, &read, sizeof(double)), 0)
            << std::hexfloat << d << " read back as " << value << ", strtod " << read;
        // The short form writes the same characters, or nothing from 2^43 on.
        char shortForm[kFixedSixShort];
        const size_t n = WriteFixedSixShort(shortForm, d);
        ASSERT_EQ(std::string(shortForm, n), std::fabs(d) < 0x1p43 ? want : "")
            << std::hexfloat << d;
    }
}
} // namespace
