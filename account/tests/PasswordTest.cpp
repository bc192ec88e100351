// Stored passwords: salted slow hashes that verify the typed password
// without regard to the case of its letters.
#include "account/Password.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Hashing one password twice separates what the salt changes from what must stay fixed: the two
// texts differ, yet each verifies.
TEST(Password, EncodesAsASaltedArgon2idHash)
{
    const CString strFirst = EncodePassword("Secret-1");
    const CString strSecond = EncodePassword("Secret-1");
    // With start position 0, rfind can match only at the beginning, so 0 means the prefix is there
    // and npos that it is not.
    EXPECT_EQ(strFirst.str().rfind("$argon2id$", 0), 0u) << strFirst.str();
    EXPECT_NE(strFirst, strSecond) << "each hash has its own salt";
    // Both spellings are looked for because letter case is ignored, so a lowercased copy would
    // reveal the password as well.
    EXPECT_EQ(strFirst.str().find("Secret"), std::string::npos);
    EXPECT_EQ(strFirst.str().find("secret"), std::string::npos);
    // The account's password column holds 128 bytes.
    EXPECT_LE(strFirst.GetLength(), 128);
    EXPECT_TRUE(VerifyPassword(strFirst, "Secret-1"));
    EXPECT_TRUE(VerifyPassword(strSecond, "Secret-1"));
}

TEST(Password, NewHashesCarryTheirLimitsAndOlderLimitsStillVerify)
{
    // Two passes over 19 MiB with one lane.
    EXPECT_EQ(EncodePassword("x").str().rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u);
    // Hashes stored with the earlier limits (64 MiB): verifying takes the
    // limits from the stored text.
    const CString strOld = "$argon2id$v=19$m=65536,t=2,p=1$NwJiz2nUS0yxJNY0okLzuQ$"
                           "sPWM+FkZvS7y2u0BgQWqPq8cN1lVF9q9ARaYhSxV90o";
    EXPECT_TRUE(VerifyPassword(strOld, "Old Pass-3"));
    // Case is ignored, so only the last digit, 4 instead of 3, makes this one fail.
    EXPECT_FALSE(VerifyPassword(strOld, "old pass-4"));
    const CString strOldEmpty = "$argon2id$v=19$m=65536,t=2,p=1$XcrqEThV73RquBId+zZuAA$"
                                "ay98nQ2VAOLDdBQ+igHibX4xp3cJD6Tl0Oinouxp65A";
    // An empty password is a value like any other: its hash accepts "" and refuses "x".
    EXPECT_TRUE(VerifyPassword(strOldEmpty, ""));
    EXPECT_FALSE(VerifyPassword(strOldEmpty, "x"));
}

TEST(Password, VerifiesOnlyTheSamePasswordInAnyCaseOfItsLetters)
{
    const CString strStored = EncodePassword("Pass Wort-7");
    struct Case
    {
        const char* typed;
        bool matches;
    } cases[] = {
        {"Pass Wort-7", true},   {"pass wort-7", true},
        {"PASS WORT-7", true},   {"Pass Wort-7 ", false},
        {" Pass Wort-7", false}, {"Pass Wort-8", false},
        {"PassWort-7", false},   {"", false},
    };
    // EXPECT_EQ compares the BOOL itself, so a match must return exactly TRUE, not just some
    // nonzero value.
    for (const Case& c : cases)
        EXPECT_EQ(VerifyPassword(strStored, c.typed), c.matches ? TRUE : FALSE) << c.typed;
}

TEST(Password, TheEmptyPasswordAndOtherScriptsRoundTrip)
{
    EXPECT_TRUE(VerifyPassword(EncodePassword(""), ""));
    EXPECT_FALSE(VerifyPassword(EncodePassword(""), " "));
    const CString strStored = EncodePassword("密码Ab");
    EXPECT_TRUE(VerifyPassword(strStored, "密码aB"));
    // The Latin letters differ only in case, so the refusal rests on 碼 not being folded to 码.
    EXPECT_FALSE(VerifyPassword(strStored, "密碼ab"));
}

TEST(Password, AStoredTextThatIsNoHashMatchesNothing)
{
    // 10 + 200 = 210 characters, more than the password column holds.
    const std::string tooLong = "$argon2id$" + std::string(200, 'a');
    for (const char* stored :
         {"", "Secret-1", "12345-6789-0123-45", "$argon2id$v=19$m=65536", tooLong.c_str()})
    {
        // Typing the stored text itself would succeed if the two were ever compared as plain text.
        EXPECT_FALSE(VerifyPassword(stored, stored)) << stored;
        EXPECT_FALSE(VerifyPassword(stored, "")) << stored;
    }
}

} // namespace
