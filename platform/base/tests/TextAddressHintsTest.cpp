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
} // namespace
