// Files on disk and in memory, folder listings and path texts.
#include "platform/base/File.h"
#include "platform/base/FileFind.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Gives each test a fresh folder of its own under /tmp. The tests build their paths with PathOf,
// so removing that one folder in TearDown clears away whatever they made, subfolders included.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place with the name it picks, so this has to
        // be a writable array and not a pointer to a literal.
        char szDir[] = "/tmp/filetestXXXXXX";
        ASSERT_NE(::mkdtemp(szDir), nullptr);
        m_strDir = szDir;
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir.GetString()); }

    CString PathOf(const char* pszName) const { return m_strDir + "/" + pszName; }

    // The file is closed when the local object goes out of scope, so a test may open it by name
    // straight afterwards. modeCreate empties an existing file, so a second call replaces the
    // content.
    void WriteFile(const char* pszName, const std::string& text) const
    {
        CFile file(PathOf(pszName), CFile::modeCreate | CFile::modeWrite);
        file.Write(text.data(), static_cast<UINT>(text.size()));
    }

    // Sizes the string from GetLength and fills it with a single Read, which is expected to
    // deliver the full length. Zero bytes survive in a std::string, which the SetLength check
    // below depends on.
    std::string ReadFile(const char* pszName) const
    {
        CFile file(PathOf(pszName), CFile::modeRead);
        std::string text(static_cast<size_t>(file.GetLength()), '\0');
        EXPECT_EQ(file.Read(text.data(), static_cast<UINT>(text.size())), text.size());
        return text;
    }

    CString m_strDir;
};

// Uses the form of Open that reports through an exception object instead of throwing. Returns -1
// if the file opens after all, so an unwanted success shows up as a mismatch with the expected
// cause.
int OpenCause(const CString& strPath, UINT nFlags)
{
    CFile file;
    CFileException error;
    if (file.Open(strPath, nFlags, &error)) return -1;
    return error.m_cause;
}

TEST_F(FileTest, ReadWriteSeekAndLength)
{
    CFile file;
    ASSERT_TRUE(file.Open(PathOf("a.bin"), CFile::modeCreate | CFile::modeReadWrite));
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    // Seek returns the new position from the start: 11 - 5 = 6, the "w" of "world".
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    char sz[16] = {};
    // Asking for 16 bytes with 5 left is no error; the count tells how many arrived. The zeroed
    // buffer supplies the terminator that the string comparison needs.
    EXPECT_EQ(file.Read(sz, sizeof sz), 5u);
    EXPECT_STREQ(sz, "world");
    // At the end of the file Read returns 0 and does not throw.
    EXPECT_EQ(file.Read(sz, sizeof sz), 0u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    EXPECT_EQ(file.Seek(1, CFile::current), 3u);
    EXPECT_EQ(file.GetPosition(), 3u);
    EXPECT_EQ(file.SeekToEnd(), 11u);
    // Cutting to 4 leaves "hell"; growing to 6 then pads with zero bytes, and the characters cut
    // off do not come back.
    file.SetLength(4);
    file.SetLength(6);
    file.Close();
    // The length 6 is passed because a std::string built from the bare literal would stop at the
    // first zero byte.
    EXPECT_EQ(ReadFile("a.bin"), std::string("hell\0\0", 6));

    // modeNoTruncate keeps the content; modeCreate alone empties the file.
    CFile keep(PathOf("a.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(keep.GetLength(), 6u);
    // Closed first, so that this object no longer holds the file when it is opened with
    // shareExclusive next.
    keep.Close();
    CFile empty(PathOf("a.bin"), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    EXPECT_EQ(empty.GetLength(), 0u);
}

TEST_F(FileTest, FailuresCarryTheirCause)
{
    EXPECT_EQ(OpenCause(PathOf("missing.rpt"), CFile::modeRead), CFileException::fileNotFound);
    // modeCreate makes the file but not the folders above it, and a missing folder gives the same
    // cause as a missing file.
    EXPECT_EQ(OpenCause(PathOf("no/such/folder.rpt"), CFile::modeCreate | CFile::modeWrite),
              CFileException::fileNotFound);
    // On Linux a plain read-only open of a folder succeeds, so CFile is expected to turn it down
    // itself.
    EXPECT_EQ(OpenCause(m_strDir, CFile::modeRead), CFileException::accessDenied);
    WriteFile("plain", "x");
    // Here a regular file stands where the path needs a folder, which is told apart from a folder
    // that does not exist.
    EXPECT_EQ(OpenCause(PathOf("plain/below"), CFile::modeRead), CFileException::badPath);

    try
    {
        // The constructor has no error argument, so it throws. The exception also carries the full
        // path that was asked for.
        CFile file(PathOf("missing.rpt"), CFile::modeRead);
        FAIL() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, PathOf("missing.rpt"));
    }

    CFile file(PathOf("plain"), CFile::modeRead);
    try
    {
        // A target before the start of the file throws, and the file can still be closed normally
        // afterwards.
        file.Seek(-1, CFile::begin);
        FAIL() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
    file.Close();
    char ch;
    try
    {
        // Reading a closed file throws, unlike reading at the end of an open one, which returns 0.
        file.Read(&ch, 1);
        FAIL() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    }
    try
    {
        CFile::Remove(PathOf("missing.rpt"));
        FAIL() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST_F(FileTest, RenameReplacesTheTargetAndRemoveDeletes)
{
    WriteFile("new.tmp", "new");
    WriteFile("old.ini", "old");
    // An existing target is no obstacle: its content "old" gives way to "new", and the source name
    // is gone afterwards.
    CFile::Rename(PathOf("new.tmp"), PathOf("old.ini"));
    EXPECT_EQ(ReadFile("old.ini"), "new");
    EXPECT_EQ(OpenCause(PathOf("new.tmp"), CFile::modeRead), CFileException::fileNotFound);
    CFile::Remove(PathOf("old.ini"));
    EXPECT_EQ(OpenCause(PathOf("old.ini"), CFile::modeRead), CFileException::fileNotFound);
}

TEST_F(FileTest, NamesOfAnOpenFile)
{
    // The title loses only the last extension, so ".tar" stays. The multi-byte characters must
    // come back unchanged in all three names.
    WriteFile("报表.tar.rpt", "");
    CFile file(PathOf("报表.tar.rpt"), CFile::modeRead);
    EXPECT_EQ(file.GetFilePath(), PathOf("报表.tar.rpt"));
    EXPECT_EQ(file.GetFileName(), "报表.tar.rpt");
    EXPECT_EQ(file.GetFileTitle(), "报表.tar");
}

TEST_F(FileTest, StdioFileReadsLinesWithoutTheirEnds)
{
    {
        // The inner block destroys the writer, so its text is in the file before the reader opens
        // it.
        CStdioFile file(PathOf("lines.txt"),
                        CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // Both kinds of line end are mixed here. The doubled "\n" has to give an empty line, and
        // "last" counts as a line although nothing ends it.
        file.WriteString("one\r\ntwo\n\n中文=值\r\nlast");
    }
    CStdioFile file(PathOf("lines.txt"), CFile::modeRead | CFile::typeText);
    std::vector<CString> lines;
    CString line;
    // An empty line still returns true, so loops must test the return value and not whether the
    // text is empty.
    while (file.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<CString>{"one", "two", "", "中文=值", "last"}));
    // Another call at the end fails again and clears the string, so "last" does not linger in it.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    // A final line end gives no extra empty line.
    WriteFile("end.txt", "a\n");
    CStdioFile end(PathOf("end.txt"), CFile::modeRead);
    ASSERT_TRUE(end.ReadString(line));
    EXPECT_EQ(line, "a");
    EXPECT_FALSE(end.ReadString(line));
}

TEST_F(FileTest, StdioFileSeeksAndReadsBytes)
{
    CStdioFile file(PathOf("s.txt"), CFile::modeCreate | CFile::modeReadWrite);
    file.WriteString("abc\ndef\n");
    EXPECT_EQ(file.GetLength(), 8u);
    // The write left the position at 8, the end, so without this rewind ReadString would find
    // nothing.
    file.SeekToBegin();
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // The position counts the characters handed out, "abc" and its line end, so Read carries on
    // exactly at "def".
    EXPECT_EQ(file.GetPosition(), 4u);
    char sz[4] = {};
    EXPECT_EQ(file.Read(sz, 3), 3u);
    EXPECT_STREQ(sz, "def");
}

TEST(MemFile, GrowsAndReadsBack)
{
    // The argument is the growth step. Six bytes are more than one step of 4, so the first write
    // already has to enlarge the block.
    CMemFile file(4);
    file.Write("abcdef", 6);
    // Seeking past the end is allowed. The write at 10 fills the gap from 6 to 9 with zeros, which
    // makes the length 11.
    file.Seek(10, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 11u);
    file.SeekToBegin();
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 11u);
    EXPECT_EQ(std::string(buf, 11), std::string("abcdef\0\0\0\0z", 11));
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
    // 11 - 12 = -1 lies before the start.
    EXPECT_THROW(file.Seek(-12, CFile::end), CFileException);

    // Taken before Detach, which leaves the file empty with a length of 0.
    ULONGLONG n = file.GetLength();
    // The block now belongs to the caller, who releases it with free.
    BYTE* p = file.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), static_cast<size_t>(n)),
              std::string("abcdef\0\0\0\0z", 11));
    std::free(p);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, AttachedFixedBlockIsTheContentAndCannotGrow)
{
    BYTE block[4] = {'w', 'x', 'y', 'z'};
    // Without a growth step the block counts as existing content, so the length is 4 at once and
    // writes go straight into the caller's array.
    CMemFile file(block, sizeof block);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(1, CFile::begin);
    file.Write("XY", 2);
    EXPECT_EQ(std::memcmp(block, "wXYz", 4), 0);
    // The position is 3 after the last write; two more bytes would need 5, and the block has 4.
    EXPECT_THROW(file.Write("!!", 2), CMemoryException);
    EXPECT_EQ(file.Detach(), block);
}

TEST(MemFile, AttachedGrowableBlockMovesOutWhenFull)
{
    BYTE block[4] = {};
    CMemFile file;
    // With a growth step the block is only spare room, so the length starts at 0 and not at 4.
    file.Attach(block, sizeof block, 16);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("abc", 3);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    // 3 + 5 = 8 bytes do not fit in 4, so the content moves to a new block and the array on the
    // stack is left behind.
    file.Write("defgh", 5);
    EXPECT_EQ(file.GetLength(), 8u);
    BYTE* p = file.Detach();
    // Must stop the test on failure, because the free below would otherwise be given the stack
    // array.
    ASSERT_NE(p, block);
    EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
    std::free(p);
}

TEST_F(FileTest, FindFileListsMatchesSortedByName)
{
    // Each file holds five bytes, the length that the second loop below expects.
    for (const char* name : {"a.rpt", "B.RPT", "c.txt", "noext", "报表.rpt"})
        WriteFile(name, "12345");
    ASSERT_TRUE(CreateDirectoryPath(PathOf("sub")));

    // FindFile only tells whether there is a match. FindNextFile steps onto an entry and returns
    // whether another follows, so the name is read after the call and the last entry is collected
    // in the pass where bMore turns false.
    auto list = [&](const char* pszPattern)
    {
        std::vector<CString> names;
        CFileFind finder;
        BOOL bMore = finder.FindFile(PathOf(pszPattern));
        while (bMore)
        {
            bMore = finder.FindNextFile();
            names.push_back(finder.GetFileName());
        }
        return names;
    };
    using Names = std::vector<CString>;
    // Matching ignores case but sorting goes by byte value: "B" before "a", and the UTF-8 name
    // last.
    EXPECT_EQ(list("*.rpt"), (Names{"B.RPT", "a.rpt", "报表.rpt"}));
    // "*.*" takes names without a dot as well, such as "noext" and "sub".
    EXPECT_EQ(list("*.*"),
              (Names{".", "..", "B.RPT", "a.rpt", "c.txt", "noext", "sub", "报表.rpt"}));
    EXPECT_EQ(list("?.TXT"), (Names{"c.txt"}));
    // Each "?" stands for one character, not one byte; these two characters take six bytes in
    // UTF-8.
    EXPECT_EQ(list("??.rpt"), (Names{"报表.rpt"}));
    EXPECT_EQ(list("zz*"), Names{});
    EXPECT_EQ(list("missing/*.*"), Names{});

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(PathOf("*")));
    int nDots = 0;
    BOOL bMore = TRUE;
    while (bMore)
    {
        bMore = finder.FindNextFile();
        if (finder.IsDots())
        {
            ++nDots;
            continue;
        }
        EXPECT_EQ(finder.GetFilePath(), PathOf(finder.GetFileName()));
        if (finder.GetFileName() == "sub")
        {
            EXPECT_TRUE(finder.IsDirectory());
            // Skips the length check below, which holds only for the files written above.
            continue;
        }
        EXPECT_FALSE(finder.IsDirectory());
        EXPECT_EQ(finder.GetLength(), 5u);
        if (finder.GetFileName() == "a.rpt")
        {
            EXPECT_EQ(finder.GetFileTitle(), "a");
        }
    }
    EXPECT_EQ(nDots, 2);
    // Stepping on after the last entry keeps failing and leaves no current name behind.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
}

TEST(FileFindPattern, WildcardsMatchCharactersWithoutRegardToCase)
{
    struct Case
    {
        const char* pszName;
        const char* pszPattern;
        bool bMatch;
    };
    // The pattern has to cover the whole name, and brackets are ordinary characters. For "abcbc"
    // with "a*bc" the star cannot settle for the first "bc", since that leaves "bc" over; it has
    // to stretch to cover "bc" itself.
    const Case cases[] = {
        {"Skin.ESF", "*.esf", true},    {"skin.esf.bak", "*.esf", false}, {"noext", "*.*", true},
        {"a[1].txt", "a[1].txt", true}, {"a1.txt", "a[1].txt", false},    {"abcbc", "a*bc", true},
        {"ab", "a?c", false},           {"中.txt", "?.txt", true},        {"", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileFind::MatchesPattern(c.pszName, c.pszPattern), c.bMatch)
            << c.pszName << " ~ " << c.pszPattern;
}

TEST(PathText, SplitsAtTheLastSlashAndDot)
{
    struct Case
    {
        const char* pszPath;
        const char* pszDir;
        const char* pszName;
        const char* pszTitle;
        const char* pszExt;
    };
    // Only a dot after the last slash starts an extension, so "dir.d/file" has none. The root
    // keeps its slash as the folder, a trailing slash gives an empty name, and ".ini" is all
    // extension with no title.
    const Case cases[] = {
        {"/usr/share/fab/Report/销售单.rpt", "/usr/share/fab/Report", "销售单.rpt", "销售单",
         ".rpt"},
        {"a/b.tar.gz", "a", "b.tar.gz", "b.tar", ".gz"},
        {"name", "", "name", "name", ""},
        {"/top", "/", "top", "top", ""},
        {"dir.d/file", "dir.d", "file", "file", ""},
        {"dir/", "dir", "", "", ""},
        {"dir/.ini", "dir", ".ini", "", ".ini"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(PathDirectory(c.pszPath), c.pszDir);
        EXPECT_EQ(PathFileName(c.pszPath), c.pszName);
        EXPECT_EQ(PathFileTitle(c.pszPath), c.pszTitle);
        EXPECT_EQ(PathExtension(c.pszPath), c.pszExt);
    }
    EXPECT_EQ(PathJoin("a", "b"), "a/b");
    // Exactly one slash ends up at the joint, and an empty side adds none.
    EXPECT_EQ(PathJoin("a/", "/b"), "a/b");
    EXPECT_EQ(PathJoin("", "b"), "b");
    EXPECT_EQ(PathJoin("a", ""), "a");
}

TEST_F(FileTest, CreateDirectoryPathMakesEveryMissingFolder)
{
    // The doubled slash must not count as a folder with an empty name.
    CString strDeep = PathOf("one/two//three");
    EXPECT_TRUE(CreateDirectoryPath(strDeep));
    EXPECT_TRUE(PathIsDirectory(strDeep));
    EXPECT_TRUE(CreateDirectoryPath(strDeep)); // already there
    WriteFile("file", "");
    // A regular file of that name is a failure, so TRUE means that a folder is really there.
    EXPECT_FALSE(CreateDirectoryPath(PathOf("file")));
    EXPECT_FALSE(CreateDirectoryPath(PathOf("file/below")));
    EXPECT_FALSE(CreateDirectoryPath(""));
}
} // namespace
