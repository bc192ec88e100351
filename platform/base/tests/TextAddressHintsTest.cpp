#include "platform/base/TextAddressHints.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Texts side by side, as the literals of one routine lie.
struct Texts
{
    std::vector<char> bytes = std::vector<char>(4096, 'x');
    const char* At(size_t k) const { return bytes.data() + k; }
};

TEST(TextAddressHintsTest, AHintIsThePlaceOfThatAddressOrNone)
{
    Texts texts;
    TextAddressHints<size_t, 16> hints;
    for (size_t k = 0; k < 200; ++k)
    {
        hints.Remember(texts.At(k), k);
        // The text remembered last is always found.
        const size_t* pLast = hints.Find(texts.At(k));
        ASSERT_NE(pLast, nullptr);
        EXPECT_EQ(*pLast, k);
    }
    // More texts than slots: each is found at its own place or not at all.
    size_t nFound = 0;
    for (size_t k = 0; k < 200; ++k)
        if (const size_t* p = hints.Find(texts.At(k)))
        {
            EXPECT_EQ(*p, k);
            ++nFound;
        }
    EXPECT_GT(nFound, 0u);
    EXPECT_LE(nFound, 16u);
    EXPECT_EQ(hints.Find(texts.At(300)), nullptr);

    // Remembered again, a text's hint moves with it.
    hints.Remember(texts.At(199), 7);
    EXPECT_EQ(*hints.Find(texts.At(199)), 7u);
}

TEST(TextAddressHintsTest, TheTextsOfARoutineAreAllKeptAndForgottenTogether)
{
    // Forty texts a few bytes apart fit in the slots together.
    Texts texts;
    TextAddressHints<size_t> hints;
    for (size_t k = 0; k < 40; ++k)
        hints.Remember(texts.At(k * 24), k);
    for (size_t k = 0; k < 40; ++k)
    {
        const size_t* p = hints.Find(texts.At(k * 24));
        ASSERT_NE(p, nullptr) << k;
        EXPECT_EQ(*p, k);
    }
    hints.ForgetAll();
    for (size_t k = 0; k < 40; ++k)
        EXPECT_EQ(hints.Find(texts.At(k * 24)), nullptr) << k;
    hints.Remember(texts.At(0), 5);
    EXPECT_EQ(*hints.Find(texts.At(0)), 5u);
}

TEST(TextAddressHintsTest, AHintIsGivenOnlyWithTheNumberItWasMadeWith)
{
    // One address looked up in two tables (their serials 1 and 2) keeps a
    // place for each; a third number finds none, nor does the address alone.
    // Four slots, each looked at for every home: the places share them.
    Texts texts;
    TextAddressHints<size_t, 4, 4> hints;
    hints.Remember(texts.At(0), 10, 1);
    hints.Remember(texts.At(0), 20, 2);
    ASSERT_NE(hints.Find(texts.At(0), 1), nullptr);
    EXPECT_EQ(*hints.Find(texts.At(0), 1), 10u);
    ASSERT_NE(hints.Find(texts.At(0), 2), nullptr);
    EXPECT_EQ(*hints.Find(texts.At(0), 2), 20u);
    EXPECT_EQ(hints.Find(texts.At(0), 3), nullptr);
    EXPECT_EQ(hints.Find(texts.At(0)), nullptr);
    // Remembered again with its number, the place moves; the other stays.
    hints.Remember(texts.At(0), 11, 1);
    EXPECT_EQ(*hints.Find(texts.At(0), 1), 11u);
    EXPECT_EQ(*hints.Find(texts.At(0), 2), 20u);
    hints.ForgetAll();
    EXPECT_EQ(hints.Find(texts.At(0), 1), nullptr);
}
} // namespace
