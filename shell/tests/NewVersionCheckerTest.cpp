// The version check: the comparison table and the prompt, the result texts,
// the running program's version, and downloads from a loopback HTTPS
// server with a certificate made for the test: status, headers and a
// chunked body, refused addresses, an untrusted certificate, a server that
// never answers, and whole checks answered Yes and No.
#include "common/LanguageTable.h"
#include "testing/TestFolder.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "platform/win/res/Resource.h"
#include "resources/shell/HelpWindowsResource.h"
#include "shell/FileVersion.h"
#include "shell/HttpClient.h"
#include "shell/NewVersionChecker.h"
#include "TlsTestServer.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

// Drives the update check end to end, from the pure comparison and text helpers through single
// downloads to whole checks, with a local TLS server in place of the real one. The fixture loads
// the language table and puts a script in place of the message boxes, so a test queues answers
// first and reads the recorded texts afterwards. A test that expects an answer starts a server,
// hands it the canned reply with Serve, gives the client or checker the server's certificate file,
// and only then downloads. CNewVersionChecker::Check returns a result code and asks at most the
// download question; the result text is shown separately by ShowCheckResult.
class NewVersionCheckerTest : public ::testing::Test
{
protected:
    // The program folder is set before the table is initialised with the relative folder Langs/.
    // The box texts expected below belong to the language chosen here, so another language would
    // break the comparisons. Clearing the boxes last lets each test start with an empty log.
    void SetUp() override
    {
        RegisterShellResources();
        AfxSetProgramFolder(TestLangResources());
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(437, FALSE);
        m_boxes.Clear();
    }
    // Takes back the folder set in SetUp, which would otherwise outlive the fixture.
    void TearDown() override { AfxSetProgramFolder(nullptr); }

    // Returns the texts in the order the boxes came up and empties the log, so a second call
    // without new boxes gives an empty list.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& r : m_boxes.GetLog())
            texts.push_back(r.strText.str());
        m_boxes.Clear();
        return texts;
    }

    // Builds the INI text a server answers with, with CR LF line ends. The section name is written
    // out here while the checkers look for GetUpdateSection(); the two must agree, or no version
    // is found and the cases that expect an offer fail.
    static std::string UpdateFile(const char* pszVersion, const char* pszBuild,
                                  const char* pszDownload)
    {
        return std::string("[MirolanPRO]\r\nVersion=") + pszVersion + "\r\ndownload=" +
               pszDownload + "\r\nBuild=" + pszBuild + "\r\n";
    }

    // Members are constructed in this order and destroyed in reverse, so the user folder is there
    // before the application object and outlives it.
    CTestUserFolder m_user;
    CWinApp m_app{"Fabrikon"};
    // Holds the test server's files and, in WholeChecks, the opener script and the note it writes.
    CTestFolder m_folder;
    // Records each box and answers it from the queue, so that no test waits for a user.
    CMessageBoxScript m_boxes;
};

TEST_F(NewVersionCheckerTest, VersionsCompareAsExactDecimals)
{
    struct Case
    {
        const char* pszNew;
        UINT nNewBuild;
        // The running version in tenths: 36 stands for 3.6.
        int nCurTenths;
        UINT nCurBuild;
        bool bNewer;
    };
    const Case cases[] = {
        {"3.7", 0, 36, 0, true},     // a higher version, whatever the build
        {"3.6", 5, 36, 4, true},     // same version, higher build
        {"3.6", 4, 36, 4, false},    // same version and build
        {"3.6", 9, 37, 0, false},    // a lower version, even with a higher build
        {"3.6005", 0, 36, 0, false}, // cut to 3.6
        {"3.6005", 1, 36, 0, true},
        {"3.61", 0, 36, 0, false},   // cut to 3.6
        {"3.5", 0, 0, 0, true},      // an unreadable running version counts as 0.0
        {"", 1, 36, 0, false},       // no version published: 0.0 is lower
        {"abc", 0, 36, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszNew) + " build " + std::to_string(c.nNewBuild));
        // The version decides first and the build only breaks a tie: "3.6005" becomes 36, equal to
        // the running 36, so build 1 against 0 is newer and 0 against 0 is not.
        EXPECT_EQ(IsNewerVersion(ParseVersionTenths(c.pszNew), c.nNewBuild, c.nCurTenths,
                                 c.nCurBuild),
                  c.bNewer ? TRUE : FALSE);
    }
    EXPECT_EQ(ParseVersionTenths("3.6"), 36);
    // A leading blank is skipped, and further decimals are cut, not rounded: 12.95 gives 129, not
    // 130. A number without a point still counts in tenths, so "4" gives 40.
    EXPECT_EQ(ParseVersionTenths(" 12.95"), 129);
    EXPECT_EQ(ParseVersionTenths("4"), 40);
}

TEST_F(NewVersionCheckerTest, PromptAndResultTexts)
{
    // The tenths are printed with two decimals, 37 as V3.70. The builds, both 0 here, leave no
    // trace in the text.
    EXPECT_EQ(FormatNewVersionPrompt(37, 0, 36, 0).str(),
              "A newer version (V3.70) is available; you are using version V3.60.\n"
              "After the download, exit the program and run the downloaded file to install the "
              "new version.\n"
              "Download the new version now?");
    // The codes give the four texts below in this order. No reason is passed, so each text ends
    // after its sentence; a reason would follow on a line of its own.
    for (int n : {0, 1, 2, 4})
        ShowCheckResult(n);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "The Internet connection failed. Please check it.",
                           "No newer version is available: you are running the newest version.",
                           "A newer version is available but was not downloaded.",
                           "A new version is available and has been downloaded."}));
}

TEST_F(NewVersionCheckerTest, FileVersionsOfTheProgramAndOfTexts)
{
    struct Case
    {
        const char* pszText;
        BOOL bOk;
        int nMajor, nMinor, nBuild;
    };
    // Dots and commas both separate the numbers, and a fourth number is accepted but not handed
    // back. At least three are needed, so "1.2" fails.
    const Case cases[] = {{"1.2.3.4", TRUE, 1, 2, 3},
                          {"1, 2, 3, 4", TRUE, 1, 2, 3},
                          {"3.10.7", TRUE, 3, 10, 7},
                          {"1.2", FALSE, 0, 0, 0},
                          {"", FALSE, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        int a = 0, b = 0, d = 0;
        EXPECT_EQ(CFileVersion::ParseVersionText(c.pszText, a, b, d), c.bOk);
        // After a failure only the return value is checked; what the three outputs then hold is
        // left open.
        if (c.bOk)
        {
            EXPECT_EQ(a, c.nMajor);
            EXPECT_EQ(b, c.nMinor);
            EXPECT_EQ(d, c.nBuild);
        }
    }

    // The running program is 3.6 build 0; any other file has no version.
    int nTenths = -1;
    // Neither 99 here nor -1 above is an expected result, so the checks below also prove that both
    // outputs are written.
    UINT nBuild = 99;
    GetRunningVersion(nTenths, nBuild);
    EXPECT_EQ(nTenths, 36);
    EXPECT_EQ(nBuild, 0u);
    CFileVersion version;
    int a = 0, b = 0, d = 0;
    // The test creates no such file, so the lookup has to report failure.
    EXPECT_FALSE(version.GetFileVersion(m_folder.Path("other.exe").c_str(), 3, a, b, d));
}

TEST_F(NewVersionCheckerTest, DownloadGivesStatusHeadersAndAChunkedBody)
{
    TlsTestServer server(m_folder.Path());
    ASSERT_TRUE(server.IsReady());
    const std::string body(10000, 'x');
    // The body has 10003 bytes, not a multiple of 777: twelve full pieces make 9324 and 679 bytes
    // remain. The closing "end" shows that the short last piece is not lost.
    server.Serve(TlsTestServer::Chunked(200, body + "end", 777, "X-Check: yes\r\n"));

    CHttpClient client;
    client.SetCaFile(server.CertFile().c_str());
    client.SetReceiveTimeout(5000);
    CString strBody;
    ASSERT_TRUE(client.Download(server.Url().c_str(), strBody, "New Version Checker", nullptr))
        << client.GetLastError().str();
    EXPECT_EQ(strBody.str(), body + "end");
    EXPECT_EQ(client.GetStatusCode(), 200u);
    EXPECT_NE(client.GetRawHeaders().str().find("X-Check: yes\r\n"), std::string::npos);
    // The raw headers begin with the status line; rfind with position 0 tests only the start of
    // the text.
    EXPECT_EQ(client.GetRawHeaders().str().rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(client.GetSession()->GetStatusText().str(), "");
    // One download makes one request. This is an ASSERT because the next line reads the first
    // element.
    ASSERT_EQ(server.Requests().size(), 1u);
    // The third argument of Download goes out as the User-Agent header.
    EXPECT_NE(server.Requests()[0].find("User-Agent: New Version Checker"), std::string::npos);
}

TEST_F(NewVersionCheckerTest, ErrorPagesComeBackWithTheirStatus)
{
    TlsTestServer server(m_folder.Path());
    ASSERT_TRUE(server.IsReady());
    server.Serve(TlsTestServer::Chunked(404, "<html>gone</html>", 5));
    CHttpClient client;
    client.SetCaFile(server.CertFile().c_str());
    CString strBody;
    // Download succeeds here although the page is an error: TRUE means that an answer arrived, and
    // a caller who cares must look at GetStatusCode.
    ASSERT_TRUE(client.Download(server.Url().c_str(), strBody, "agent", nullptr));
    EXPECT_EQ(client.GetStatusCode(), 404u);
    EXPECT_EQ(strBody.str(), "<html>gone</html>");
}

TEST_F(NewVersionCheckerTest, AnswersPastTheCapAreReadNoFurtherAndMeanNoNewVersion)
{
    // 64 MiB, chunked (no size announced) and with its length announced.
    const std::string huge = UpdateFile("9.9", "0", "https://updates.example/x") +
                             std::string(64u << 20, 'x');
    // An announced length can be refused from the headers alone, while a chunked body has to be
    // counted as it arrives, so both forms are needed.
    for (const bool bChunked : {true, false})
    {
        SCOPED_TRACE(bChunked ? "chunked" : "Content-Length");
        TlsTestServer server(m_folder.Path());
        ASSERT_TRUE(server.IsReady());
        server.Serve(bChunked ? TlsTestServer::Chunked(200, huge, 1 << 20)
                              : TlsTestServer::Plain(huge));
        {
            // The inner block destroys the client before the server is stopped and its sent bytes
            // are counted.
            CHttpClient client;
            client.SetCaFile(server.CertFile().c_str());
            // Long enough that the size cap, not the time-out, should end the transfer.
            client.SetReceiveTimeout(20000);
            // The old content shows that a failed download empties the caller's string.
            CString strBody = "old";
            EXPECT_FALSE(client.Download(server.Url().c_str(), strBody, "agent", nullptr));
            EXPECT_TRUE(client.IsAnswerTooLarge());
            EXPECT_EQ(strBody.str(), "");
            EXPECT_EQ(client.GetLastError().str(), "The answer is larger than 64 KiB.");
        }
        // The socket buffers take a few megabytes at most; the rest is never
        // sent because the client stopped reading and hung up.
        server.Stop();
        // 16 MiB is a quarter of the body: well above what the buffers hold, yet far below a full
        // transfer.
        EXPECT_LT(server.Sent(), 16u << 20);

        // The first server has been stopped, so the whole check gets one of its own.
        TlsTestServer second(m_folder.Path());
        ASSERT_TRUE(second.IsReady());
        second.Serve(bChunked ? TlsTestServer::Chunked(200, huge, 1 << 20)
                              : TlsTestServer::Plain(huge));
        CNewVersionChecker checker(second.Url().c_str(), GetUpdateSection());
        checker.SetCaFile(second.CertFile().c_str());
        EXPECT_EQ(checker.Check(), NEW_VERSION_NONE);
        EXPECT_TRUE(Boxes().empty()) << "never offered";
        ShowCheckResult(NEW_VERSION_NONE, checker.GetReason());
        EXPECT_EQ(Boxes(), std::vector<std::string>{"No newer version is available: you are "
                                                    "running the newest version.\nThe answer is "
                                                    "larger than 64 KiB."});
    }

    // Exactly the cap is read whole.
    TlsTestServer server(m_folder.Path());
    ASSERT_TRUE(server.IsReady());
    // Sized from the constant, so it follows a changed cap; the expected messages above spell out
    // 64 KiB and would have to be edited by hand.
    const std::string full(CHttpClient::kMaxBodyBytes, 'y');
    server.Serve(TlsTestServer::Chunked(200, full, 4096));
    CHttpClient client;
    client.SetCaFile(server.CertFile().c_str());
    CString strBody;
    ASSERT_TRUE(client.Download(server.Url().c_str(), strBody, "agent", nullptr))
        << client.GetLastError().str();
    EXPECT_EQ(strBody.GetLength(), static_cast<int>(full.size()));

    // An answer without a version: no new version, and why.
    CNewVersionChecker checker(server.Url().c_str(), GetUpdateSection());
    checker.SetCaFile(server.CertFile().c_str());
    // The same server answers again with the same body of y's. A reply that arrives but holds no
    // version counts as nothing newer, not as a failed connection.
    EXPECT_EQ(checker.Check(), NEW_VERSION_NONE);
    EXPECT_EQ(checker.GetReason().str(), "The answer holds no version.");
}

TEST_F(NewVersionCheckerTest, RefusedAddressesAndUntrustedCertificates)
{
    TlsTestServer server(m_folder.Path());
    ASSERT_TRUE(server.IsReady());
    server.Serve(TlsTestServer::Chunked(200, "body", 4));
    CHttpClient client;
    client.SetCaFile(server.CertFile().c_str());
    CString strBody = "old";

    // Plain HTTP is never asked for.
    const std::string http = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    // The address names the running server's own port, so the empty request list below shows that
    // the scheme was refused before anything was asked.
    EXPECT_FALSE(client.Download(http.c_str(), strBody, "agent", nullptr));
    EXPECT_EQ(strBody.str(), "");
    EXPECT_EQ(client.GetLastError().str(), "Only https:// addresses are downloaded.");
    EXPECT_FALSE(client.Download("ftp://127.0.0.1/x", strBody, "agent", nullptr));
    EXPECT_TRUE(server.Requests().empty());

    // Without the test's certificate among the trusted ones the server is
    // refused.
    CHttpClient strict;
    EXPECT_FALSE(strict.Download(server.Url().c_str(), strBody, "agent", nullptr));
    EXPECT_NE(strict.GetLastError().str(), "");
    // The handshake fails before any HTTP is exchanged, so there is no status and the server has
    // seen no request.
    EXPECT_EQ(strict.GetStatusCode(), 0u);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(NewVersionCheckerTest, AServerThatNeverAnswersEndsAtTheTimeOut)
{
    // The port accepts connections (the kernel's backlog) and never speaks.
    TlsTestServer server(m_folder.Path());
    ASSERT_TRUE(server.IsReady());
    CNewVersionChecker checker(server.Url().c_str(), GetUpdateSection());
    checker.SetCaFile(server.CertFile().c_str());
    // The time-out is in milliseconds; a short one keeps the test quick.
    checker.SetTimeout(300);
    EXPECT_EQ(checker.Check(), NEW_VERSION_FAILED);
    // Check itself reports a failure only by its return value.
    EXPECT_TRUE(Boxes().empty());

    // No address at all fails the same way, without a download.
    EXPECT_EQ(CNewVersionChecker("", GetUpdateSection()).Check(), NEW_VERSION_FAILED);
}

TEST_F(NewVersionCheckerTest, WholeChecks)
{
    // The desktop's opener is a script of the test that notes its argument.
    const std::string bin = m_folder.Path("bin");
    std::filesystem::create_directories(bin);
    const std::string opened = m_folder.Path("opened.txt");
    {
        std::ofstream script(bin + "/xdg-open");
        // The note is written under a temporary name and then renamed, so the waiting loop below
        // can never read it half written. printf adds no line end, so the file holds exactly the
        // address.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << ".tmp' && mv '" << opened
               << ".tmp' '" << opened << "'\n";
    }
    // Without the execute permission the script could not be started through PATH.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The script's folder comes first so that it is found before an installed xdg-open; the old
    // folders stay because the script itself needs mv.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

    struct Case
    {
        std::string file;
        int nAnswer; // 0: no question expected
        int nResult;
        bool bOpened;
    };
    // Only handed to the opener and compared; the test never connects to it.
    const std::string url = "https://updates.example/fabrikon-3.7.tar.gz";
    const Case cases[] = {
        {UpdateFile("3.7", "0", url.c_str()), IDNO, NEW_VERSION_DECLINED, false},
        {UpdateFile("3.7", "0", url.c_str()), IDYES, NEW_VERSION_OPENED, true},
        {UpdateFile("3.6", "4", url.c_str()), IDYES, NEW_VERSION_OPENED, true},
        {UpdateFile("3.6", "0", url.c_str()), 0, NEW_VERSION_NONE, false},
        // An address that is not https:// is never opened.
        {UpdateFile("3.7", "0", "file:///bin/sh"), IDYES, NEW_VERSION_DECLINED, false},
        // An error page in place of the file: nothing newer.
        {"<html><body>Not here</body></html>", 0, NEW_VERSION_NONE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A note left by the case before would make a case that expects no opening fail.
        std::filesystem::remove(opened);
        TlsTestServer server(m_folder.Path());
        ASSERT_TRUE(server.IsReady());
        server.Serve(TlsTestServer::Chunked(200, c.file, 16));
        // Queued before Check because the question comes up inside that call.
        if (c.nAnswer) m_boxes.PushAnswer(c.nAnswer);
        CNewVersionChecker checker(server.Url().c_str(), GetUpdateSection());
        checker.SetCaFile(server.CertFile().c_str());
        EXPECT_EQ(checker.Check(), c.nResult);
        const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
        // Stops the test before log[0] is read from an empty log.
        ASSERT_EQ(log.size(), c.nAnswer ? 1u : 0u);
        if (c.nAnswer)
        {
            EXPECT_EQ(log[0].GetButtons(), static_cast<UINT>(MB_YESNO));
            // The prefix ends after "V3." because the cases offer both V3.70 and V3.60.
            EXPECT_EQ(log[0].strText.str().rfind("A newer version (V3.", 0), 0u);
        }
        m_boxes.Clear();
        if (c.bOpened)
        {
            // The opener runs as a process of its own, so its note may come after Check has
            // returned; the loop waits at most 200 times 10 ms, two seconds.
            for (int i = 0; i < 200 && !std::filesystem::exists(opened); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(opened);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), url);
        }
        else
            EXPECT_FALSE(std::filesystem::exists(opened));
    }
    // The environment belongs to the whole process, so later tests would otherwise find the
    // script's folder in PATH.
    setenv("PATH", oldPath.c_str(), 1);

    // Nothing of the download is left in the program folder.
    EXPECT_FALSE(std::filesystem::exists(std::string(TestLangResources()) + "MirolanUpdate.INI"));
}

} // namespace
