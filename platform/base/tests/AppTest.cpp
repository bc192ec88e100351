/*
 * Checks the application object and the wait cursor through their public functions. The tests
 * share process-wide state: the current application, the program title, the installed host and
 * hook, and the wait count. Each test therefore keeps its applications in scopes and puts back
 * what it installed, because a later test starts from no application and a count of zero.
 */
#include "platform/base/WaitCursor.h"
#include "platform/base/WinApp.h"

#include "TempUserFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

class CTestApp : public CWinApp
{
    DECLARE_DYNAMIC(CTestApp)
public:
    // The fixed exit code 7 differs from the base's 0, so a test can tell that the override was
    // reached.
    CTestApp() : CWinApp("Fabrikon") {}
    int ExitInstance() override { return 7; }
};

IMPLEMENT_DYNAMIC(CTestApp, CWinApp)

TEST(WinApp, IsTheCurrentApplicationWhileItLives)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CTestApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_TRUE(AfxGetApp()->IsKindOf(RUNTIME_CLASS(CWinApp)));
        EXPECT_EQ(DYNAMIC_DOWNCAST(CTestApp, AfxGetApp()), &app);
        EXPECT_STREQ(AfxGetApp()->GetRuntimeClass()->m_lpszClassName, "CTestApp");
        EXPECT_EQ(AfxGetAppName(), "Fabrikon");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);

    // A plain application is not of the derived class.
    CWinApp plain;
    // The cast checks the runtime class: a CWinApp that is not a CTestApp gives null instead of a
    // wrongly typed pointer.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestApp, AfxGetApp()), nullptr);
}

TEST(WinApp, NamesComeFromTheProgramTitle)
{
    AfxSetProgramTitle("Tablovex");
    {
        CWinApp app;
        EXPECT_STREQ(app.m_pszAppName, "Tablovex");
        EXPECT_STREQ(app.m_pszExeName, "Tablovex");
        EXPECT_STREQ(app.m_pszProfileName, "Tablovex");
        EXPECT_EQ(app.m_pszRegistryKey, nullptr);
        app.SetRegistryKey("Brimot");
        EXPECT_STREQ(app.m_pszRegistryKey, "Brimot");
    }
    // Null drops the title set above, so later tests do not see it.
    AfxSetProgramTitle(nullptr);
}

TEST(WinApp, ProfileLivesUnderTheRegistryKeyPerApplication)
{
    // Declared before the applications so that it outlives them and their profile writes land in
    // its folder.
    CTempUserFolder folder;
    {
        CWinApp app("Fabrikon");
        app.SetRegistryKey("Brimot");
        ASSERT_TRUE(app.WriteProfileInt("Langs", "CurLang", 936));
        ASSERT_TRUE(app.WriteProfileString("FirstPath", "FirstPath", "/opt/fabrikon/"));
        const BYTE placement[] = {0x2C, 0, 0, 0, 1};
        ASSERT_TRUE(app.WriteProfileBinary("Settings", "FrameWndPlacement", placement, 5));
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Root() + "/Brimot.profile"));
    {
        CWinApp designer("Tablovex");
        designer.SetRegistryKey("Brimot");
        // Both programs share Brimot.profile, yet the 936 written by Fabrikon is not visible under
        // Tablovex, so the default comes back. GetProfileInt returns an unsigned value, hence the
        // cast before comparing with -1.
        EXPECT_EQ(static_cast<int>(designer.GetProfileInt("Langs", "CurLang", -1)), -1);
        ASSERT_TRUE(designer.WriteProfileInt("Langs", "CurLang", 950));
    }
    CWinApp app("Fabrikon");
    app.SetRegistryKey("Brimot");
    // The 950 written by the other program must not have replaced this one's 936.
    EXPECT_EQ(app.GetProfileInt("Langs", "CurLang", -1), 936u);
    EXPECT_EQ(app.GetProfileString("FirstPath", "FirstPath"), "/opt/fabrikon/");
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(app.GetProfileBinary("Settings", "FrameWndPlacement", &pData, &nBytes));
    EXPECT_EQ(nBytes, 5u);
    EXPECT_EQ(pData[0], 0x2C);
    // GetProfileBinary allocates the bytes and the caller frees them with delete[].
    delete[] pData;
}

// The hook is a plain function pointer and cannot capture anything, so the counts are collected in
// a global.
std::vector<int> g_hookCounts;
void RecordCount(int nCount)
{
    g_hookCounts.push_back(nCount);
}

TEST(WaitCursor, NestsAndEndsAtZero)
{
    g_hookCounts.clear();
    AFX_WAITCURSORHOOK pOld = AfxSetWaitCursorHook(&RecordCount);
    {
        CWinApp app("Fabrikon");
        EXPECT_EQ(AfxGetWaitCursorCount(), 0);
        app.BeginWaitCursor();
        {
            CWaitCursor wait;
            EXPECT_EQ(AfxGetWaitCursorCount(), 2);
            wait.Restore();
            EXPECT_EQ(AfxGetWaitCursorCount(), 2);
        }
        EXPECT_EQ(AfxGetWaitCursorCount(), 1);
        app.EndWaitCursor();
        EXPECT_EQ(AfxGetWaitCursorCount(), 0);
        // An end without a begin must not leave a debt that hides the next wait.
        app.EndWaitCursor();
        EXPECT_EQ(AfxGetWaitCursorCount(), 0);
    }
    {
        // The application above is gone, so this wait goes straight to AfxDoWaitCursor.
        CWaitCursor withoutApplication;
        EXPECT_EQ(AfxGetWaitCursorCount(), 1);
    }
    AfxSetWaitCursorHook(pOld);
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);
    // In order: begin 1, nested begin 2, Restore 2, nested end 1, end 0, unmatched end 0, then 1
    // and 0 from the wait without an application. Restore and the unmatched end call the hook
    // although the count stays the same.
    EXPECT_EQ(g_hookCounts, (std::vector<int>{1, 2, 2, 1, 0, 0, 1, 0}));
}

TEST(WinApp, RunAndIdleGoToTheInstalledHost)
{
    CTestApp app;
    EXPECT_EQ(app.Run(), 7); // no host: straight to ExitInstance
    EXPECT_FALSE(app.OnIdle(0));

    struct FakeHost : CWinAppHost
    {
        int Run(CWinApp& a) override
        {
            ++nRuns;
            // Adding 1 turns the application's 7 into 8, which shows that the result passed
            // through the host.
            return a.ExitInstance() + 1;
        }
        BOOL OnIdle(CWinApp&, LONG lCount) override
        {
            lastIdle = lCount;
            return TRUE;
        }
        int nRuns = 0;
        LONG lastIdle = -1;
    } host;
    CWinAppHost* pOld = AfxSetWinAppHost(&host);
    EXPECT_EQ(app.Run(), 8);
    EXPECT_TRUE(app.OnIdle(3));
    // The host is a local object, so it must be taken out before the test returns.
    AfxSetWinAppHost(pOld);
    EXPECT_EQ(host.nRuns, 1);
    EXPECT_EQ(host.lastIdle, 3);
}

} // namespace
