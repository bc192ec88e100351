#include "platform/base/CodePage.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CStringFormat, UsesCLocaleWhateverLcNumericSays)
{
    // A locale with a decimal comma must not change SQL or file texts.
    const char* candidates[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"};
    for (const char* name : candidates)
        if (std::setlocale(LC_NUMERIC, name))
            break;
    CString s;
    s.Format("%f|%.2f|%d|%s", 12.5, 3.14159, 42, CString("x").GetString());
    EXPECT_EQ(s, "12.500000|3.14|42|x");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CStringFormat, PassesCStringArgumentsAsText)
{
    CString name("Mate");
    CString s;
    s.Format("SELECT * FROM %s WHERE Code='%s'", name, CString("A01"));
    EXPECT_EQ(s, "SELECT * FROM Mate WHERE Code='A01'");
    s.AppendFormat(" AND Qty>%d", 3);
    EXPECT_EQ(s, "SELECT * FROM Mate WHERE Code='A01' AND Qty>3");
}
