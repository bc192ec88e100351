/*
 * Exercises CProfile against a real file on disk. The fixture gives each test its own temporary
 * user folder, and the tests write values and read them back, often through a second object, so
 * the file is what links them. Some tests also write or search the raw text, to check what a
 * rewrite keeps or removes. The concurrency test adds two child processes that write the same file
 * while the parent reads it, and the last test replays saved fuzz inputs.
 */
#include "platform/base/Profile.h"
#include "testing/FuzzSupport.h"

#include "TempUserFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The profile fuzz target's body (fuzz/ProfileFuzz.cpp, built into these
// tests too).
void FuzzProfile(const uint8_t* pData, size_t nSize);

namespace
{

class ProfileTest : public ::testing::Test
{
protected:
    std::string FilePath() const { return m_folder.Root() + "/Brimot.profile"; }
    // Each call builds a new object on the same path, so two results share nothing but the file.
    // The root keeps the entries of two applications apart inside it.
    CProfile Open(const char* pszRoot = "Fabrikon") const
    {
        return CProfile(CString(FilePath()), CString(pszRoot));
    }
    // Reads the raw bytes without going through CProfile. A file that does not exist yet gives an
    // empty text, which the concurrent reader relies on in its first rounds.
    std::string FileText() const
    {
        std::ifstream in(FilePath());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Lives as long as the fixture, so the folder is removed only after the test body and its
    // profiles are done.
    CTempUserFolder m_folder;
};

TEST_F(ProfileTest, ValuesSurviveReopening)
{
    // Holds each byte value once, from 255 down to 0, so zero bytes and bytes above 127 must
    // survive too.
    std::vector<BYTE> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<BYTE>(255 - i);
    {
        // This object is gone before the next one opens, so the values below can only come from
        // the file.
        CProfile p = Open();
        ASSERT_TRUE(p.WriteProfileInt("Langs", "CurLang", 936));
        ASSERT_TRUE(p.WriteProfileInt("Numbers", "Negative", -1));
        ASSERT_TRUE(p.WriteProfileString("FirstPath", "FirstPath", "/opt/Fabrikon/"));
        ASSERT_TRUE(p.WriteProfileBinary("Settings", "FrameWndPlacement", bytes.data(),
                                         static_cast<UINT>(bytes.size())));
    }
    CProfile p = Open();
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", -1), 936u);
    // The getter returns an unsigned number, and the cast turns it back into -1. The default of 5
    // makes a lost entry show.
    EXPECT_EQ(static_cast<int>(p.GetProfileInt("Numbers", "Negative", 5)), -1);
    EXPECT_EQ(p.GetProfileString("FirstPath", "FirstPath"), "/opt/Fabrikon/");
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(p.GetProfileBinary("Settings", "FrameWndPlacement", &pData, &nBytes));
    // The caller owns the returned array. It is taken over before the next ASSERT, which would
    // leave the test early and leak it.
    std::unique_ptr<BYTE[]> owner(pData);
    ASSERT_EQ(nBytes, 256u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), pData));

    // Rewriting a value replaces it rather than adding a second one.
    ASSERT_TRUE(p.WriteProfileInt("Langs", "CurLang", 437));
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", -1), 437u);
    std::string text = FileText();
    // The first and last match coincide only if the name occurs once; the read above has shown
    // that it is there.
    EXPECT_EQ(text.find("CurLang"), text.rfind("CurLang"));
}

TEST_F(ProfileTest, TextsAndNamesWithSpecialCharactersRoundTrip)
{
    struct Case
    {
        const char* section;
        const char* entry;
        const char* value;
    };
    // Each row holds something that could be mistaken for file syntax: '=' in a name, brackets, a
    // leading ';', outer blanks, line breaks, backslashes. "end\\n" ends in a backslash and an
    // 'n', which must not come back as a line break.
    const Case cases[] = {
        {"Recent File List", "File1", "/home/u/报表/月报.rpt"},
        {"Odd", "a=b", "x=y"},
        {"[Bracketed]", "; not a comment", "[not a header]"},
        {"Odd", " padded ", "  leading and trailing  "},
        {"Odd", "multi", "line one\nline two\r\nend\\n"},
        {"Odd", "tab\there", "back\\slash\\"},
        {"Odd", "empty", ""},
    };
    CProfile p = Open();
    for (const Case& c : cases)
        ASSERT_TRUE(p.WriteProfileString(c.section, c.entry, c.value)) << c.entry;
    CProfile reopened = Open();
    // The "<missing>" default tells an entry stored as an empty text from one that is absent.
    for (const Case& c : cases)
        EXPECT_EQ(reopened.GetProfileString(c.section, c.entry, "<missing>"), c.value) << c.entry;
}

TEST_F(ProfileTest, MissingOrMalformedValuesGiveTheDefault)
{
    CProfile p = Open();
    EXPECT_EQ(static_cast<int>(p.GetProfileInt("Langs", "CurLang", -1)), -1); // no file yet
    EXPECT_EQ(p.GetProfileString("Langs", "CurLang", "dflt"), "dflt");
    EXPECT_EQ(p.GetProfileString("Langs", "CurLang"), "");

    ASSERT_TRUE(p.WriteProfileString("Langs", "CurLang", "chs"));
    // These are all hex digits, but three of them do not make whole bytes.
    ASSERT_TRUE(p.WriteProfileString("Settings", "Odd", "ABC"));
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 7), 7u);

    // Both start with values no failure should leave behind, so the checks below prove that the
    // call resets them. The pointer is never followed.
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    UINT nBytes = 99;
    EXPECT_FALSE(p.GetProfileBinary("Settings", "Odd", &pData, &nBytes)); // odd length
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(nBytes, 0u);
    EXPECT_FALSE(p.GetProfileBinary("Langs", "CurLang", &pData, &nBytes)); // not hex
    EXPECT_FALSE(p.GetProfileBinary("Settings", "Missing", &pData, &nBytes));
}

TEST_F(ProfileTest, NamesIgnoreCaseAndApplicationsStayApart)
{
    CProfile fabrikon = Open("Fabrikon");
    CProfile tablovex = Open("Tablovex");
    ASSERT_TRUE(fabrikon.WriteProfileInt("Langs", "CurLang", 936));
    ASSERT_TRUE(tablovex.WriteProfileInt("Langs", "CurLang", 950));

    // Both objects use one file and the same section and entry names, so only the root separates
    // 936 from 950.
    EXPECT_EQ(fabrikon.GetProfileInt("LANGS", "curlang", 0), 936u);
    EXPECT_EQ(tablovex.GetProfileInt("langs", "CURLANG", 0), 950u);

    // A write under another spelling updates the same entry.
    ASSERT_TRUE(fabrikon.WriteProfileInt("langs", "CURLANG", 437));
    EXPECT_EQ(fabrikon.GetProfileInt("Langs", "CurLang", 0), 437u);
    EXPECT_EQ(tablovex.GetProfileInt("Langs", "CurLang", 0), 950u);
}

TEST_F(ProfileTest, NullValueDeletesEntryAndNullEntryDeletesSection)
{
    CProfile p = Open();
    ASSERT_TRUE(p.WriteProfileString("Recent File List", "File1", "a.rpt"));
    ASSERT_TRUE(p.WriteProfileString("Recent File List", "File2", "b.rpt"));
    ASSERT_TRUE(p.WriteProfileInt("Langs", "CurLang", 936));

    // A null value removes the entry, unlike "", which is stored as an empty text.
    ASSERT_TRUE(p.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(p.GetProfileString("Recent File List", "File1", "gone"), "gone");
    EXPECT_EQ(p.GetProfileString("Recent File List", "File2"), "b.rpt");

    ASSERT_TRUE(p.WriteProfileString("Recent File List", nullptr, nullptr));
    EXPECT_EQ(p.GetProfileString("Recent File List", "File2", "gone"), "gone");
    // Reads cannot tell an empty section from a missing one, so the raw text is searched to see
    // that the header went too.
    EXPECT_EQ(FileText().find("Recent File List"), std::string::npos);
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 0), 936u);

    // Deleting what is not there is no failure and leaves the rest alone.
    EXPECT_TRUE(p.WriteProfileString("Nowhere", "Nothing", nullptr));
    EXPECT_TRUE(p.WriteProfileString("Nowhere", nullptr, nullptr));
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 0), 936u);
}

TEST_F(ProfileTest, KeepsLinesItDoesNotUnderstand)
{
    {
        // The inner scope closes the stream, so the text is on disk before the profile reads it.
        // CRLF line ends and blanks around '=' must still give 936.
        std::ofstream out(FilePath());
        out << "; kept comment\r\n[Fabrikon\\Langs]\r\nCurLang = 936\r\njunk line\r\n";
    }
    CProfile p = Open();
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 0), 936u);
    // Adding an entry makes the profile write the file again, which is when foreign lines could be
    // lost.
    ASSERT_TRUE(p.WriteProfileInt("Langs", "Other", 1));
    std::string text = FileText();
    EXPECT_NE(text.find("; kept comment"), std::string::npos);
    EXPECT_NE(text.find("junk line"), std::string::npos);
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 0), 936u);
    EXPECT_EQ(p.GetProfileInt("Langs", "Other", 0), 1u);
}

TEST_F(ProfileTest, KeptLinesKeepEveryByteSoTheyMeanTheSameAfterARewrite)
{
    // With two CRs the line is no header; losing one on a rewrite would
    // make it one and move the entries after it into another section.
    {
        std::ofstream out(FilePath(), std::ios::binary);
        out << "[Fabrikon\\Langs]\n[Other]\r\r\nCurLang=936\n";
    }
    CProfile p = Open();
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 0), 936u);
    ASSERT_TRUE(p.WriteProfileString("Langs", "Folder", "/tmp"));
    // The second write works on the output of the first, so a CR dropped in either one would show.
    ASSERT_TRUE(p.WriteProfileInt("Langs", "Other", 1));
    EXPECT_NE(FileText().find("[Other]\r\r\n"), std::string::npos);
    // Had "[Other]" become a header, CurLang would belong to that section and this would give 0.
    EXPECT_EQ(p.GetProfileInt("Langs", "CurLang", 0), 936u);
    EXPECT_EQ(p.GetProfileString("Langs", "Folder"), "/tmp");
}

TEST_F(ProfileTest, WriteFailsWhenTheFolderIsMissing)
{
    CProfile p(CString(m_folder.Root() + "/no/such/folder/Brimot.profile"), CString("Fabrikon"));
    EXPECT_FALSE(p.WriteProfileInt("Langs", "CurLang", 936));
    // The value of the failed write must not linger in the object either.
    EXPECT_EQ(static_cast<int>(p.GetProfileInt("Langs", "CurLang", -1)), -1);
}

// Two processes (the two programs) write many distinct entries into the one
// file at once while a reader watches the file: no entry may be lost, and
// the reader must never see a file with fewer entries than it saw before.
TEST_F(ProfileTest, TwoWritingProcessesLoseNothing)
{
    constexpr int kKeys = 60;
    const char* roots[] = {"Fabrikon", "Tablovex"};
    std::vector<pid_t> children;
    for (const char* root : roots)
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            CProfile p = Open(root);
            bool ok = true;
            // The write stands before "&& ok", so the remaining keys are still written after one
            // fails.
            for (int i = 0; i < kKeys; ++i)
                ok = p.WriteProfileInt("Keys", ("Key" + std::to_string(i)).c_str(), i) && ok;
            // _exit skips destructors and exit handlers. A normal return would run the fixture's
            // cleanup in the child and delete the folder the other processes are using.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }

    size_t nLastSeen = 0;
    bool bShrank = false;
    // Stops once all 120 entries are seen, or after 2000 reads, so a stuck writer cannot hold the
    // loop. Reaching 120 here is not required.
    for (int round = 0; round < 2000 && nLastSeen < 2 * kKeys; ++round)
    {
        std::string text = FileText();
        size_t nEntries = 0;
        // Only lines that start with "Key" count. A section header starts with '[', so its "Keys"
        // is not taken for an entry.
        for (size_t pos = text.find("\nKey"); pos != std::string::npos;
             pos = text.find("\nKey", pos + 1))
            ++nEntries;
        if (nEntries < nLastSeen) bShrank = true;
        nLastSeen = std::max(nLastSeen, nEntries);
    }

    // Both writers must have ended before the final check, or entries still on their way would
    // look lost.
    for (pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(bShrank);
    for (const char* root : roots)
    {
        CProfile p = Open(root);
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(
                static_cast<int>(p.GetProfileInt("Keys", ("Key" + std::to_string(i)).c_str(), -1)),
                i)
                << root << " Key" << i;
    }
}

TEST_F(ProfileTest, SavedFuzzInputsReplayWithoutFault)
{
    // The result must be above zero, so a replay that comes back with 0 does not pass.
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_PROFILE_CORPUS_DIR, FuzzProfile), 0u);
}

} // namespace
