#include "common/IniFile.h"
#include "testing/FuzzSupport.h"

#include "testing/TestFolder.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

// The settings-file fuzz target's body (fuzz/IniFileFuzz.cpp, built into
// these tests too).
void FuzzIniFile(const uint8_t* pData, size_t nSize);

namespace
{

const std::string kFixtures = TestSourcePath("common/tests/fixtures/ini/");

} // namespace

TEST(CIniFile, MissingFileGivesDefaultsAndFirstSetCreatesThreeLines)
{
    CTestFolder folder;
    std::string path = folder.Path("Fabrikon.ini");
    CIniFile ini;
    EXPECT_FALSE(ini.Open(path.c_str()));
    EXPECT_EQ(ini.GetError(), "Unable to open ini file.");
    EXPECT_EQ(ini.GetString("Login", "DBType", "dflt"), "dflt");

    EXPECT_TRUE(ini.SetString("Login", "DBType", "ACCESS"));
    EXPECT_EQ(CTestFolder::Read(path), "[Login]\r\nDBType=ACCESS\r\n\r\n");
}

TEST(CIniFile, ReadsHandEditedFileByTheLineRules)
{
    CTestFolder folder;
    std::string path = folder.Path("hand.ini");
    std::filesystem::copy_file(kFixtures + "hand_edited.ini", path);
    CIniFile ini(path.c_str());

    // Keys before the first header live in the section with the empty name.
    EXPECT_EQ(ini.GetString("", "Orphan", "-"), "before header");
    // The last of two equal keys wins.
    EXPECT_EQ(ini.GetString("Login", "DBType", "-"), "SQLSERVER");
    // Blanks around '=' belong to key and value; nothing is trimmed.
    EXPECT_EQ(ini.GetString("Login", "ServerName", "-"), "-");
    EXPECT_EQ(ini.GetString("Login", "ServerName ", "-"), " host1");
    // Leading tabs of a key are dropped, leading blanks are not.
    EXPECT_EQ(ini.GetString("Login", "Indented", "-"), "tab");
    EXPECT_EQ(ini.GetString("Login", "  Spaced", "-"), "blank");
    // A line without '=': empty key, the line less its first character.
    EXPECT_EQ(ini.GetString("Login", "", "-"), "comment line");
    EXPECT_EQ(ini.GetString("Login", "Expr", "-"), "a=b");
    // A header met twice merges; a header without keys leaves no section.
    EXPECT_EQ(ini.GetString("Login", "User", "-"), "admin");
    EXPECT_EQ(ini.GetValue("Empty", "x"), "");
    EXPECT_EQ(ini.GetError(), "Unable to locate specified key.");
    // Names inside brackets keep their blanks; a last line without LF is read.
    EXPECT_EQ(ini.GetString(" Blank ", "LastLine", "-"), "no line feed");
    // Names compare case-sensitively.
    EXPECT_EQ(ini.GetString("login", "DBType", "-"), "-");
    EXPECT_EQ(ini.GetValue("Login", "dbtype"), "");
    EXPECT_EQ(ini.GetError(), "Unable to locate specified value.");
}

TEST(CIniFile, RewriteMatchesGoldenFile)
{
    CTestFolder folder;
    std::string path = folder.Path("hand.ini");
    std::filesystem::copy_file(kFixtures + "hand_edited.ini", path);
    CIniFile ini(path.c_str());
    EXPECT_TRUE(ini.SetString("Options", "Skin", "4"));
    // Orphan keys and the key-less section are gone; merged sections are
    // written once at the place of the first header; every line ends in CR LF.
    EXPECT_EQ(CTestFolder::Read(path), CTestFolder::Read(kFixtures + "hand_edited_rewritten.ini"));

    // Reading the written file and writing it again changes nothing.
    CIniFile again(path.c_str());
    EXPECT_TRUE(again.WriteFile());
    EXPECT_EQ(CTestFolder::Read(path), CTestFolder::Read(kFixtures + "hand_edited_rewritten.ini"));
}

TEST(CIniFile, NewSectionsAndKeysGoToTheEnd)
{
    CTestFolder folder;
    std::string path = folder.Path("a.ini");
    folder.Write("a.ini", "[B]\r\nx=1\r\n\r\n[A]\r\ny=2\r\n\r\n");
    CIniFile ini(path.c_str());
    ini.SetString("A", "z", "3");
    ini.SetInt("C", "n", -12);
    ini.SetString("B", "x", "");
    EXPECT_EQ(CTestFolder::Read(path),
              "[B]\r\nx=\r\n\r\n[A]\r\ny=2\r\nz=3\r\n\r\n[C]\r\nn=-12\r\n\r\n");
    EXPECT_EQ(ini.GetString("B", "x", "dflt"), ""); // an empty value is a value
    EXPECT_EQ(ini.GetInt("B", "x", 7), 7);          // but not a number
}

TEST(CIniFile, OverlongLinesAreCutAtTheLimitWithoutSplittingACharacter)
{
    CTestFolder folder;
    std::string path = folder.Path("long.ini");
    // 2,047 bytes make the first line; the rest is read as a line of its own.
    std::string plain = "[S]\nK=" + std::string(CIniFile::kMaxLineBytes - 2, 'x') + "rest=tail\n";
    // A cut that would fall inside a character moves back to its start.
    std::string wide = "[T]\nK=" + std::string(CIniFile::kMaxLineBytes - 3, 'a') + "中文=v\n";
    folder.Write("long.ini", plain + wide);
    CIniFile ini(path.c_str());
    EXPECT_EQ(ini.GetString("S", "K", "-"), std::string(CIniFile::kMaxLineBytes - 2, 'x'));
    EXPECT_EQ(ini.GetString("S", "rest", "-"), "tail");
    EXPECT_EQ(ini.GetString("T", "K", "-"), std::string(CIniFile::kMaxLineBytes - 3, 'a'));
    EXPECT_EQ(ini.GetString("T", "中文", "-"), "v");
}

TEST(CIniFile, FailedWriteReturnsFalseAndKeepsMemory)
{
    CTestFolder folder;
    std::string path = folder.Path("missing/folder/x.ini");
    CIniFile ini(path.c_str());
    EXPECT_FALSE(ini.SetString("Login", "DBType", "ACCESS"));
    EXPECT_EQ(ini.GetString("Login", "DBType", "-"), "ACCESS");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CIniFile, RewriteReplacesTheFileInPlaceKeepingItsMode)
{
    CTestFolder folder;
    folder.Write("x.ini", "[A]\r\nk=old\r\n\r\n");
    std::filesystem::permissions(folder.Path("x.ini"), std::filesystem::perms(0640));
    CIniFile ini(folder.Path("x.ini").c_str());
    EXPECT_TRUE(ini.SetString("A", "k", "new"));
    EXPECT_EQ(CTestFolder::Read(folder.Path("x.ini")), "[A]\r\nk=new\r\n\r\n");
    EXPECT_EQ(std::filesystem::status(folder.Path("x.ini")).permissions(),
              std::filesystem::perms(0640));
    // The temporary file it was written to is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(CIniFile, NumbersFromValues)
{
    CTestFolder folder;
    folder.Write("n.ini", "[N]\nplain=42\nlead= \t-7x\nplus=+5\nword=abc\nhuge=99999999999\n"
                          "neg=-99999999999\nempty=\nf=1.5\nfx=x1\nmoney=123456789.12\n");
    CIniFile ini(folder.Path("n.ini").c_str());
    struct
    {
        const char* key;
        int expected;
    } ints[] = {{"plain", 42},     {"lead", -7},     {"plus", 5},   {"word", 0},
                {"huge", INT_MAX}, {"neg", INT_MIN}, {"empty", 99}, {"missing", 99}};
    for (const auto& c : ints)
        EXPECT_EQ(ini.GetInt("N", c.key, 99), c.expected) << c.key;

    EXPECT_FLOAT_EQ(ini.GetFloat("N", "f"), 1.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("N", "fx"), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("N", "missing"), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("Nope", "f"), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("N", "money"), 123456789.12f);
}

TEST(CIniFile, OpenMergesIntoWhatMemoryHolds)
{
    CTestFolder folder;
    folder.Write("a.ini", "[String]\nOne=1a\nTwo=2a\n");
    folder.Write("b.ini", "[String]\nTwo=2b\nThree=3b\n");
    CIniFile ini;
    EXPECT_TRUE(ini.Open(folder.Path("a.ini").c_str()));
    EXPECT_TRUE(ini.Open(folder.Path("b.ini").c_str()));
    EXPECT_EQ(ini.GetString("String", "One", "-"), "1a");
    EXPECT_EQ(ini.GetString("String", "Two", "-"), "2b");
    EXPECT_EQ(ini.GetString("String", "Three", "-"), "3b");
}

TEST(CIniFile, SixteenBitFilesRoundTrip)
{
    CTestFolder folder;
    std::string path = folder.Path("w.ini");
    CIniFile ini;
    ini.Open(path.c_str(), TRUE);
    ini.SetString("S", "K", "中");
    const std::string expected("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x2D\x4E\r\0\n\0\r\0\n\0", 26);
    EXPECT_EQ(CTestFolder::Read(path), expected);

    // Reading skips the mark, drops CR before LF and reads a last line
    // without LF; a character beyond the basic plane survives.
    std::string more = expected + std::string("T\0=\0\x3D\xD8\x00\xDE", 8);
    folder.Write("w.ini", more);
    CIniFile back;
    EXPECT_TRUE(back.Open(path.c_str(), TRUE));
    EXPECT_EQ(back.GetString("S", "K", "-"), "中");
    EXPECT_EQ(back.GetString("S", "T", "-"), "\xF0\x9F\x98\x80");
}

TEST(CIniFile, SavedFuzzInputsReplayWithoutFault)
{
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_INI_CORPUS_DIR, FuzzIniFile), 0u);
}
