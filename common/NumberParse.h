// Reading a number at the start of a text the way the C library's "%f"
// scan does, in the C locale whatever the user's locale says: leading white
// space, an optional sign, digits with an optional '.' and exponent (also
// "inf" and "nan"). The settings file and the number-text helpers use it.
#pragma once

// The number at the start of the text; 0 when the text does not start with
// one (*pbFound, when given, tells which). A null text reads as 0.
double ParseLeadingDouble(const char* psz, bool* pbFound = nullptr);
