/*
 * Checks the conversion of Simplified to Traditional characters in UTF-8 text, which works in
 * place on a CString or a char buffer, and one character at a time. The last test ties the
 * single-character lookup to the table that the language table hands out.
 */
#include "common/GbToBig5.h"
#include "common/LanguageTable.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GbToBig5, ConvertsCharacterByCharacterKeepingTheLength)
{
    const char* cases[][2] = {
        {"。", "。"}, // the ideographic full stop is the same character in both sets
        {"ASCII text 123", "ASCII text 123"},
        {"简体中文", "簡體中文"},
        {"发展国家的门", "發展國家的門"},
        {"Abc国家。x", "Abc國家。x"},
        {"", ""},
        {"\xE5\x9B\xBD\xE5", "\xE5\x9C\x8B\xE5"}, // a cut character at the end stays
        {"\xFF\xFE国", "\xFF\xFE國"},             // bytes that are no character stay
    };
    for (const auto& c : cases)
    {
        CString s = c[0];
        ConvertGBToBig5(s);
        EXPECT_EQ(s, c[1]) << c[0];
        // Each replacement takes as many bytes as the original, as 国 (E5 9B BD) and 國 (E5 9C 8B)
        // do, so a plain buffer never has to grow.
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c[0])));
    }
}

TEST(GbToBig5, BufferFormAndSingleCharacters)
{
    char buf[] = "报表名称";
    ConvertGBToBig5(buf);
    EXPECT_STREQ(buf, "報表名稱");
    // The cast picks the buffer form, which must accept null.
    ConvertGBToBig5(static_cast<char*>(nullptr));

    EXPECT_EQ(GbToBig5Char(U'国'), U'國');
    EXPECT_EQ(GbToBig5Char(U'中'), U'中');
    EXPECT_EQ(GbToBig5Char(U'A'), U'A');
}

TEST(GbToBig5, TheLanguageTableHandsOutTheSortedTable)
{
    const auto table = GetLangTable().GetGBToBig5Table();
    ASSERT_GT(table.size(), 2000u);
    // Strictly rising order also rules out a Simplified character listed twice.
    for (size_t i = 1; i < table.size(); ++i)
        ASSERT_LT(table[i - 1].simplified, table[i].simplified);
    for (const CGbToBig5Pair& pair : table)
        ASSERT_EQ(GbToBig5Char(pair.simplified), pair.traditional);
}
