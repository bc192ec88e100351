// The number writer of statements and of the program's own number texts:
// a double as printf's "%f" writes it in the C locale, without printf (a
// posting routine writes thousands of numbers), and the value the written
// digits read back as.
#pragma once

#include <cstddef>
#include <string>

// Appends the number as printf's "%f" writes it in the C locale: six
// decimals, correctly rounded (exact halves to even), "-" before every
// negative value, also one that rounds to zero and -0.0; "inf", "-inf" and
// "nan" as printf writes them. Statements are written with many numbers,
// and this is the one way they take.
void AppendFixedSix(std::string& out, double d);
// The same written to out, for the numbers below 2^43 in size (all but
// the largest): returns the count of characters written (at most
// kFixedSixShort, no NUL), or 0, writing nothing, for a larger number or one
// that is not finite.
inline constexpr size_t kFixedSixShort = 24;
size_t WriteFixedSixShort(char* out, double d);
// The value strtod reads back from what AppendFixedSix writes for d.
double FixedSixValue(double d);
