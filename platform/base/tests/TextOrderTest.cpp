// The order of list texts: ASCII case folded, Chinese by GBK bytes (pinyin
// order), prefixes of whole characters only.
#include "platform/base/TextOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(TextOrder, SortsAsciiFoldedThenChineseInPinyinOrder)
{
    std::vector<std::string> texts = {"天津", "apple", "北京",   "Banana",
                                      "上海", "重庆",  "APPLE2", "9"};
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b)
                     { return AfxCompareText(a.c_str(), b.c_str(), true) < 0; });
    // 重 sorts by its first reading, zhong.
    EXPECT_EQ(texts, (std::vector<std::string>{"9", "apple", "APPLE2", "Banana", "北京", "上海",
                                               "天津", "重庆"}));
    EXPECT_EQ(lstrcmpi("ABC", "abc"), 0);
    EXPECT_LT(lstrcmp("ABC", "abc"), 0);
    EXPECT_GT(lstrcmp("北", "B"), 0);
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "Xy", -1, "xY", -1), CSTR_EQUAL);
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "ab", 1, "ac", 1), CSTR_EQUAL);
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "北京", -1, "上海", -1), CSTR_LESS_THAN);
}

TEST(TextOrder, PrefixesAreWholeCharacters)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        bool match;
    };
    // 乀 is 0x81 0x40 in GBK: its second byte is '@'; 丂 is 0x81 0x41 ('A').
    const Case cases[] = {{"Apple", "ap", true},     {"Apple", "", true}, {"北京", "北", true},
                          {"北京", "北京市", false}, {"乀x", "@", false}, {"丂", "a", false},
                          {"丂", "A", false},        {"ab", "abc", false}};
    for (const Case& c : cases)
        EXPECT_EQ(AfxTextStartsWith(c.text, c.prefix, true), c.match)
            << c.text << " / " << c.prefix;
    // Folding never touches the second byte of a Chinese character.
    EXPECT_NE(AfxCompareText("丂", "丄", true), 0);
}
