// The designer launcher and the template round trip against a stand-in
// designer (a test program started as "tablovex" from the program folder),
// on a fresh account of each provider: what the designer is given, when the
// edited file goes back into the row and when the row keeps its bytes.
#include "common/Blob.h"
#include "testing/TestFolder.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Places.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Timer.h"
#include "report/model/Report.h"
#include "resources/framework/AfxRes.h"
#include "report/print/DesignerLauncher.h"
#include "report/print/TemplateRoundTrip.h"
#include "ui/frames/MultiViewFrame.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The bytes of an empty template on the given paper.
std::string TemplateBytes(short nPaperSize)
{
    // The fixture calls this with two paper sizes. The resulting byte strings have to differ,
    // because the tests tell an edited template from an untouched one by comparing them.
    CReport report;
    report.SetPaperSize(nPaperSize);
    CMemFile file;
    {
        // CArchive buffers what it writes, so it is closed, and its scope left, before the length
        // is taken. Otherwise the tail of the report could still be missing from the memory file.
        CArchive ar(&file, CArchive::store);
        report.Serialize(ar);
        ar.Close();
    }
    // The length is read first because Detach takes the buffer away from the file. From then on
    // the block belongs to this function, which copies it and releases it with free.
    const auto nLength = static_cast<size_t>(file.GetLength());
    BYTE* p = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(p), nLength);
    free(p);
    return bytes;
}

TEST(ReportFileName, RefusesNamesThatAreNoPlainFileName)
{
    // Only the exact names "." and ".." are refused for their dots, so "..x" passes. Spaces and
    // non-ASCII letters pass too, while either slash, a control character or an empty name fails.
    struct Case
    {
        const char* name;
        BOOL ok;
    } cases[] = {{"XSales", TRUE}, {"销售 List 2", TRUE}, {"..x", TRUE},   {"", FALSE},
                 {".", FALSE},     {"..", FALSE},         {"../x", FALSE}, {"a/b", FALSE},
                 {"a\\b", FALSE},  {"a\nb", FALSE},       {"a\tb", FALSE}, {"a\x7f", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsReportFileName(c.name), c.ok) << c.name;
}

class TemplateRoundTripTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before anything is built on it.
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_symlink(TestBuildPath(FAB_STUB_DESIGNER),
                                        m_program.Path("tablovex"));
        AfxSetProgramFolder(m_program.Path().c_str());
        // This only composes the path and does not create the folder. The trailing slash matters,
        // since file names are appended to it directly.
        m_folder = (m_work.Path() + "Report/").c_str();
        // The quote and the space in the password would expose any quoting or splitting on its way
        // to the designer, as the recorded PWD line must match it exactly.
        m_account = {"SQLSERVER", "db.example:5432", "fab", "s3cret' pw", "Sales"};
        ::setenv("FAB_STUB_RECORD", m_work.Path("record.txt").c_str(), 1);
        ::setenv("FAB_STUB_SEEN", m_work.Path("seen.rpt").c_str(), 1);
        ::setenv("FAB_STUB_SOURCE", m_work.Path("edited.rpt").c_str(), 1);
        m_work.Write("edited.rpt", m_edited);
        // The default is a designer that succeeds and leaves edited.rpt as its result. Tests that
        // need another outcome call Stub again before they launch.
        Stub("copy", 0);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so variables left behind would steer the
        // designer of the next test. Unsetting one that was never set does no harm, which matters
        // after an early return from SetUp.
        for (const char* psz : {"FAB_STUB_RECORD", "FAB_STUB_SEEN", "FAB_STUB_SOURCE",
                                "FAB_STUB_ACTION", "FAB_STUB_EXIT", "FAB_STUB_SLEEP_MS"})
            ::unsetenv(psz);
        BusinessTest::TearDown();
    }

    void Stub(const char* pszAction, int nExit)
    {
        ::setenv("FAB_STUB_ACTION", pszAction, 1);
        ::setenv("FAB_STUB_EXIT", std::to_string(nExit).c_str(), 1);
    }

    // A row titled strTitle in the table, with the bytes as its LayOut.
    void StoreTemplate(const char* pszTable, const CString& strTitle, const std::string& bytes)
    {
        // The row has to exist first, because the bytes are then saved through a SELECT that finds
        // it by title. The title is bound as a parameter here but needs SqlQuote there, where it
        // becomes part of the SQL text.
        Build().Row(CString("INSERT INTO ") + pszTable + "(Title) VALUES(?)",
                    {_variant_t(strTitle)});
        // With empty bytes the row stays without a LayOut, which is how a title without a template
        // is set up.
        if (bytes.empty()) return;
        m_work.Write("stored.rpt", bytes);
        ASSERT_TRUE(VQSaveBLOB2DB(App().GetDatabase(),
                                  CString("SELECT * FROM ") + pszTable +
                                      " WHERE Title=" + SqlQuote(strTitle),
                                  "LayOut", m_work.Path("stored.rpt").c_str()));
    }

    std::string Stored(const char* pszTable, const CString& strTitle)
    {
        long nBytes = 0;
        std::unique_ptr<BYTE[]> p;
        LoadBLOB2File(App().GetDatabase(),
                      CString("SELECT LayOut FROM ") + pszTable +
                          " WHERE Title=" + SqlQuote(strTitle),
                      "LayOut", nBytes, p);
        // The length is passed explicitly, so zero bytes inside a template survive. A length of
        // zero gives an empty string.
        return nBytes > 0 ? std::string(reinterpret_cast<const char*>(p.get()), nBytes) : "";
    }

    std::vector<std::string> Record() const
    {
        // Only lines ended by a newline count. "ARG a\nCWD b" gives just "ARG a", so a caller
        // polling while the designer still writes never sees half a line.
        std::vector<std::string> lines;
        std::string text = CTestFolder::Read(m_work.Path("record.txt"));
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    bool DesignerRan() const { return std::filesystem::exists(m_work.Path("record.txt")); }

    TemplateEditResult Edit(const CString& strTitle, BOOL bCustom = FALSE)
    {
        // Removing the old record ties DesignerRan and Record to this call alone. A record that
        // does not exist is no error for remove.
        std::filesystem::remove(m_work.Path("record.txt"));
        return EditStoredTemplate(strTitle, bCustom, m_folder, m_account);
    }

    CTestFolder m_program;
    CTestFolder m_work;
    CString m_folder;
    CDesignerAccount m_account;
    const std::string m_original = TemplateBytes(9);
    const std::string m_edited = TemplateBytes(11);
};

TEST_P(TemplateRoundTripTest, StoresTheEditedFileAndHandsThePasswordOnlyThroughAPipe)
{
    // Both tables get the same title and bytes, so a store into the wrong one would show up below.
    StoreTemplate(kBuiltInTemplateTable, "XSales", m_original);
    StoreTemplate(kCustomTemplateTable, "XSales", m_original);
    ::setenv(kDesignerPwdEnvVar, "stale", 1);
    EXPECT_EQ(Edit("XSales"), TemplateEditResult::Stored);
    ::unsetenv(kDesignerPwdEnvVar);
    EXPECT_EQ(Stored(kBuiltInTemplateTable, "XSales"), m_edited);
    EXPECT_EQ(Stored(kCustomTemplateTable, "XSales"), m_original) << "only the table asked";
    EXPECT_EQ(CTestFolder::Read(m_work.Path("seen.rpt")), m_original) << "the row's bytes";
    // The working directory is reported without the trailing slash, so "/w/Report/" is expected as
    // "/w/Report". The account follows in member order, with an empty argument where the password
    // would be, which keeps the database name in its position.
    const std::string strFolder = m_folder.str();
    const std::vector<std::string> expected = {"ARG " + m_program.Path() + "tablovex",
                                               "ARG " + strFolder + "XSales.rpt",
                                               "ARG -o",
                                               "ARG SQLSERVER",
                                               "ARG db.example:5432",
                                               "ARG fab",
                                               "ARG ",
                                               "ARG Sales",
                                               "CWD " + strFolder.substr(0, strFolder.size() - 1),
                                               "PWD s3cret' pw",
                                               "LANG 437"};
    // Even a password variable of this program's own is not passed on.
    EXPECT_EQ(Record(), expected)
        << "no password argument or variable, no inherited descriptor but the pipe";
    EXPECT_TRUE(TakeBoxes().empty());

    // The user's own templates go the same way.
    EXPECT_EQ(Edit("XSales", TRUE), TemplateEditResult::Stored);
    // This table still held the original bytes after the first edit, so the edited ones can only
    // come from the second.
    EXPECT_EQ(Stored(kCustomTemplateTable, "XSales"), m_edited);
}

TEST_P(TemplateRoundTripTest, KeepsTheRowWhenTheDesignerFailsOrLeavesNoTemplate)
{
    StoreTemplate(kBuiltInTemplateTable, "XSales", m_original);
    // The first case does leave a changed file, yet the exit code 1 outweighs it and nothing is
    // stored. The other two exit with 0 and are decided by the file itself.
    struct Case
    {
        const char* action;
        int exit;
        TemplateEditResult result;
        const char* message;
    } cases[] = {
        {"copy", 1, TemplateEditResult::DesignerFailed,
         "The designer ended with code 1; the template was not stored."},
        {"damage", 0, TemplateEditResult::Damaged,
         "The edited template cannot be read; it was not stored."},
        {"none", 0, TemplateEditResult::Unchanged,
         "The template was not changed; nothing was stored."},
    };
    for (const Case& c : cases)
    {
        Stub(c.action, c.exit);
        EXPECT_EQ(Edit("XSales"), c.result) << c.action;
        // This shows that the row was kept because of what the designer left, not because it never
        // started.
        EXPECT_TRUE(DesignerRan());
        EXPECT_EQ(Stored(kBuiltInTemplateTable, "XSales"), m_original) << c.action;
        // Each case expects exactly its own message, so the boxes have to be taken in every round.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.message}) << c.action;
    }
}

TEST_P(TemplateRoundTripTest, StartsNothingWithoutTemplateOrWithABadNameOrFolder)
{
    // No row, and a row with an empty LayOut: silence.
    StoreTemplate(kBuiltInTemplateTable, "Empty", "");
    EXPECT_EQ(Edit("Missing"), TemplateEditResult::NoTemplate);
    EXPECT_EQ(Edit("Empty"), TemplateEditResult::NoTemplate);
    EXPECT_FALSE(DesignerRan());
    EXPECT_TRUE(TakeBoxes().empty());

    // A name that leaves the folder touches no file.
    StoreTemplate(kBuiltInTemplateTable, "../x", m_original);
    // The row exists, so the refusal comes from the name and not from a missing template.
    EXPECT_EQ(Edit("../x"), TemplateEditResult::BadName);
    // From the folder "Report/" the name "../x" would lead to x.rpt directly in the work folder,
    // so that is the place to look.
    EXPECT_FALSE(std::filesystem::exists(m_work.Path("x.rpt")));
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"The report name \"../x\" cannot name a template file."});

    // A folder that cannot hold the file: the system's reason.
    StoreTemplate(kBuiltInTemplateTable, "XSales", m_original);
    // A regular file stands where a parent directory is needed, so the path below it cannot be
    // created.
    m_work.Write("plainfile", "x");
    m_folder = (m_work.Path("plainfile") + "/Report/").c_str();
    EXPECT_EQ(Edit("XSales"), TemplateEditResult::FileError);
    EXPECT_FALSE(DesignerRan());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "The data file Error because of this error: Not a directory"});

    // No designer in the program folder: nothing stored, nothing said.
    m_folder = (m_work.Path() + "Report/").c_str();
    std::filesystem::remove(m_program.Path("tablovex"));
    EXPECT_EQ(Edit("XSales"), TemplateEditResult::NotStarted);
    EXPECT_EQ(Stored(kBuiltInTemplateTable, "XSales"), m_original);
    EXPECT_TRUE(TakeBoxes().empty());
}

// A window whose timer counts while the designer runs, noting whether the
// main window was disabled meanwhile.
class CTickWnd : public CWnd
{
public:
    int m_nTicks = 0;
    int m_nTicksWhileDisabled = 0;
    CWnd* m_pMain = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
        {
            ++m_nTicks;
            // Ticks count here only if the main window is disabled at the moment they arrive, so
            // those before or after the wait cannot help the test pass. They arrive at all only if
            // the wait keeps dispatching messages.
            if (m_pMain && !m_pMain->IsWindowEnabled()) ++m_nTicksWhileDisabled;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_P(TemplateRoundTripTest, TheWaitKeepsOtherWindowsRunningWithTheMainWindowDisabled)
{
    if (IsPostgres()) GTEST_SKIP() << "no data involved";
    // Declared before the windows, the host outlives them, as locals are destroyed in reverse
    // order.
    HeadlessHost host{SIZE{640, 480}};
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              0, 0, 300, 200, nullptr, nullptr));
    // RunAndWait gets no window as an argument; the application's main window is the one expected
    // to be disabled. This points to a local, so it is cleared again before the window goes.
    App().m_pMainWnd = &main;
    CTickWnd tick;
    tick.m_pMain = &main;
    ASSERT_TRUE(tick.CreateEx(0, AfxRegisterWndClass(0), "tick", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                              50, nullptr, nullptr));
    ::SetTimer(tick.m_hWnd, 1, 20, nullptr);
    ::setenv("FAB_STUB_SLEEP_MS", "400", 1);
    // The exit code 7 differs from the initial 0 of nExit, so the check below proves that the real
    // code came back.
    Stub("none", 7);
    int nExit = 0;
    ASSERT_TRUE(CDesignerLauncher::RunAndWait(m_work.Path("t.rpt").c_str(), m_work.Path().c_str(),
                                              m_account, nExit));
    EXPECT_EQ(nExit, 7);
    // A designer sleeping 400 ms leaves room for about 20 ticks of 20 ms. Asking for more than 3
    // allows for a slow machine.
    EXPECT_GT(tick.m_nTicksWhileDisabled, 3);
    EXPECT_TRUE(main.IsWindowEnabled());
    // Entries 0 and 1 are the program and the template path. As t.rpt was never written, the
    // option differs from the "-o" given for an existing file.
    EXPECT_EQ(Record()[2], "ARG -n") << "no file there";

    // Start does not wait.
    ::setenv("FAB_STUB_SLEEP_MS", "0", 1);
    // Without this the loop below would end at once on the lines of the first run.
    std::filesystem::remove(m_work.Path("record.txt"));
    ASSERT_TRUE(
        CDesignerLauncher::Start(m_work.Path("t.rpt").c_str(), m_work.Path().c_str(), m_account));
    // Nine lines are the eight arguments and the working directory. The loop gives up after 500
    // rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && Record().size() < 9; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(Record().size(), 9u);
    ::KillTimer(tick.m_hWnd, 1);
    tick.DestroyWindow();
    App().m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// A main frame that records what its status line is told.
class CStatusRecordingFrame : public CFrameWnd
{
public:
    std::vector<std::string> m_texts;
    std::vector<std::string> m_panes; // the main window's wide status pane

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message carries either a text in lParam or, when that is null, a string id in
        // wParam. Both are noted as text, the second as "id " and the number, and then passed on
        // so the frame behaves as usual.
        if (message == WM_SETMESSAGESTRING)
            m_texts.push_back(lParam ? std::string(reinterpret_cast<LPCTSTR>(lParam))
                                     : "id " + std::to_string(wParam));
        if (message == WM_SET_TIMING_TEXT)
            m_panes.push_back(reinterpret_cast<LPCTSTR>(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// While the main window waits for the designer, its status line says why
// it takes no input; afterwards it shows the idle text again.
TEST_P(TemplateRoundTripTest, TheMainWindowSaysWhileTheDesignerIsOpen)
{
    if (IsPostgres()) GTEST_SKIP() << "no data involved";
    HeadlessHost host{SIZE{640, 480}};
    // A CFrameWnd deletes itself when its window is destroyed, so it lives on the heap and
    // DestroyWindow at the end is its only release.
    auto* pMain = new CStatusRecordingFrame;
    ASSERT_TRUE(pMain->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    App().m_pMainWnd = pMain;
    Stub("none", 0);
    int nExit = -1;
    ASSERT_TRUE(CDesignerLauncher::RunAndWait(m_work.Path("t.rpt").c_str(), m_work.Path().c_str(),
                                              m_account, nExit));
    // This has to be fatal, since front and back on an empty vector are undefined.
    ASSERT_GE(pMain->m_texts.size(), 2u);
    EXPECT_EQ(pMain->m_texts.front(), "Tablovex is open on this template; close it to come back.");
    EXPECT_EQ(pMain->m_texts.back(), "id " + std::to_string(AFX_IDS_IDLEMESSAGE));
    // The pane must get exactly two texts, the notice and then an empty one that clears it. For
    // the status line only the first and last entries are fixed.
    EXPECT_EQ(pMain->m_panes, (std::vector<std::string>{
                                  "Tablovex is open on this template; close it to come back.", ""}));
    App().m_pMainWnd = nullptr;
    pMain->DestroyWindow();
}

// The TEST_P bodies run only through an instantiation of their suite, which supplies the provider
// as the parameter.
FAB_BUSINESS_PROVIDERS(TemplateRoundTripTest);

} // namespace
