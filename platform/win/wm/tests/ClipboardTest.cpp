// The clipboard: opening rules, text and registered formats, the desktop's
// text through the host, and formats shared with another process.
#include "WinTestSupport.h"

#include "platform/base/GlobalMemory.h"
#include "platform/base/Places.h"
#include "testing/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

// The clipboard-file fuzz target's body (fuzz/ClipboardFileFuzz.cpp, built
// into these tests too).
void FuzzClipboardFile(const uint8_t* pData, size_t nSize);

namespace
{

// A headless host with a desktop clipboard that a test can change, as
// another program would.
class ClipboardHost : public HeadlessHost
{
public:
    // The text lives in a public member, so a test can read what reached the desktop and also
    // overwrite it without going through the clipboard calls.
    BOOL SetClipboardText(const CString& text) override
    {
        m_text = text;
        return TRUE;
    }
    BOOL GetClipboardText(CString& text) override
    {
        // An empty text is still reported as success, which lets a test tell an emptied desktop
        // clipboard from a failing host.
        text = m_text;
        return TRUE;
    }
    CString m_text;
};

// Copies n bytes into a new global block, so the source may be a local array. A block accepted by
// SetClipboardData belongs to the clipboard and is not freed by the tests.
HGLOBAL Block(const void* p, size_t n)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), p, n);
    GlobalUnlock(h);
    return h;
}

HGLOBAL TextBlock(const char* psz)
{
    // The terminating zero is part of the block: "Menge 5" takes 8 bytes.
    return Block(psz, std::strlen(psz) + 1);
}

// Needs the clipboard to be open already; Get wraps it for the other case. The handle stays the
// clipboard's, so it is unlocked but not freed.
std::string Read(UINT format)
{
    HGLOBAL h = GetClipboardData(format);
    if (!h) return "<none>";
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s(p, GlobalSize(h));
    GlobalUnlock(h);
    // Drops only one zero at the end, the terminator added by TextBlock; zeros inside the data
    // stay visible to the comparison.
    if (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

// Empties the clipboard and puts each (format, text) on it.
void Put(std::initializer_list<std::pair<UINT, const char*>> items)
{
    // An ASSERT in a helper leaves only the helper, so a test goes on after a failed Put, with the
    // failure recorded.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    for (const auto& [format, text] : items)
        ASSERT_NE(SetClipboardData(format, TextBlock(text)), nullptr);
    ASSERT_TRUE(CloseClipboard());
}

std::string Get(UINT format)
{
    if (!OpenClipboard(nullptr)) return "<not open>";
    std::string s = Read(format);
    CloseClipboard();
    return s;
}

// Gives each test its own per-user folder, so the shared clipboard file of the real user or of an
// earlier test plays no part. Each test creates the host it needs itself.
class ClipboardTest : public ::testing::Test
{
protected:
    ClipboardTest()
    {
        // The process id keeps test programs running side by side apart. A forked child inherits
        // the variable set here, so it uses the same folder although its own id differs.
        m_folder = ::testing::TempDir() + "clipboard-" + std::to_string(getpid()) + "/";
        std::filesystem::remove_all(m_folder);
        setenv(kUserFolderEnvVar, m_folder.c_str(), 1);
    }
    ~ClipboardTest() override
    {
        std::filesystem::remove_all(m_folder);
        unsetenv(kUserFolderEnvVar);
    }

    std::string m_folder;
};

TEST_F(ClipboardTest, OpeningRules)
{
    ClipboardHost host;
    // Made-up handles; the test only needs two that differ from each other and from null.
    HWND a = reinterpret_cast<HWND>(1), b = reinterpret_cast<HWND>(2);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b)) << "held by another window";
    // The holder may open again, and this does not nest: the single close below is enough for b to
    // get in.
    EXPECT_TRUE(OpenClipboard(a));
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr) << "no rendering on request";
    EXPECT_EQ(SetClipboardData(0, TextBlock("x")), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, RegisteredFormatsAreNumberedByName)
{
    const UINT label = RegisterClipboardFormat("CRptLabel");
    EXPECT_GE(label, 0xC000u);
    // Names are matched without regard to case, so both spellings share one number.
    EXPECT_EQ(RegisterClipboardFormat("crptlabel"), label);
    EXPECT_NE(RegisterClipboardFormat("CRptLine"), label);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
}

TEST_F(ClipboardTest, TextGoesToTheDesktopAndEmptyingClearsIt)
{
    ClipboardHost host;
    const UINT label = RegisterClipboardFormat("CRptLabel");
    Put({{CF_TEXT, "Menge 5"}, {label, "label record"}});
    EXPECT_EQ(host.m_text, "Menge 5");
    EXPECT_EQ(Get(CF_TEXT), "Menge 5");
    EXPECT_EQ(Get(label), "label record");

    Put({{label, "another record"}});
    EXPECT_EQ(host.m_text, "") << "the desktop's text went with EmptyClipboard";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(label));
}

TEST_F(ClipboardTest, AnotherProgramsTextReplacesOurFormats)
{
    ClipboardHost host;
    const UINT label = RegisterClipboardFormat("CRptLabel");
    Put({{CF_TEXT, "ours"}, {label, "label record"}});

    // Changes the desktop's text behind the clipboard's back. Text that is no longer ours makes
    // the whole set stale, so the label goes too and not just CF_TEXT.
    host.m_text = "copied elsewhere";
    EXPECT_FALSE(IsClipboardFormatAvailable(label));
    EXPECT_EQ(Get(CF_TEXT), "copied elsewhere");

    // An empty desktop clipboard (the owner of the text ended) keeps ours.
    Put({{CF_TEXT, "ours again"}, {label, "label record"}});
    host.m_text = "";
    EXPECT_EQ(Get(label), "label record");
}

TEST_F(ClipboardTest, AnotherProcessOfOursSeesTheFormats)
{
    HeadlessHost host;
    const UINT label = RegisterClipboardFormat("CRptLabel");
    Put({{CF_TEXT, "before"}});

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Registers in another order, so the numbers differ from the parent's.
        RegisterClipboardFormat("Other");
        const UINT childLabel = RegisterClipboardFormat("CRptLabel");
        // Four bytes with no terminator, so the size check in the parent shows that the length is
        // carried along and not derived from a zero.
        const char record[] = {'r', 0, 'e', 'c'}; // binary, with a zero inside
        bool ok = OpenClipboard(nullptr) && EmptyClipboard() &&
                  SetClipboardData(childLabel, Block(record, sizeof(record))) && CloseClipboard();
        // _exit skips destructors and the test framework's shutdown. A normal exit path through
        // the fixture would remove the folder that the parent is about to read.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure that the child has finished with the clipboard before the parent
    // opens it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL h = GetClipboardData(label);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GlobalSize(h), 4u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "r\0ec", 4), 0);
    GlobalUnlock(h);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "the other process emptied the clipboard";
    CloseClipboard();
}

TEST_F(ClipboardTest, ABrokenSharedFileIsIgnored)
{
    HeadlessHost host;
    const UINT label = RegisterClipboardFormat("CRptLabel");
    Put({{label, "kept"}});
    // A file cut short claims more bytes than it holds.
    const std::string path = AfxGetUserFolder().GetString() + std::string("Clipboard.dat");
    // Cuts the last three bytes off. The full text is still expected, so the shortened file must
    // not replace what this process holds.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    EXPECT_EQ(Get(label), "kept");
}

TEST_F(ClipboardTest, SavedFuzzInputsReplayWithoutFault)
{
    // Requiring more than zero replayed inputs keeps an empty corpus folder from passing as a
    // success.
    EXPECT_GT(fuzzsupport::ReplayCorpus(FAB_CLIPBOARD_CORPUS_DIR, FuzzClipboardFile), 0u);
}

} // namespace
