// Starting the report designer.
#include "report/print/DesignerLauncher.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinMessages.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{

// This program's environment without any password variable of its own, and
// the password when there is one.
std::vector<std::string> ChildEnvironment(const CString& strPwd)
{
    std::vector<std::string> env;
    const std::string prefix = std::string(kDesignerPwdEnvVar) + "=";
    for (char** p = environ; p && *p; ++p)
        if (std::strncmp(*p, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*p);
    if (!strPwd.IsEmpty()) env.push_back(prefix + strPwd.str());
    return env;
}

// Starts the designer; 0 when it could not be started.
pid_t SpawnDesigner(const CString& strTemplate, const CString& strFolder,
                    const CDesignerAccount& account)
{
    const std::vector<CString> args = CDesignerLauncher::BuildArguments(strTemplate, account);
    std::vector<std::string> argStore;
    for (const CString& a : args)
        argStore.push_back(a.str());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = ChildEnvironment(account.strServerPwd);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!strFolder.IsEmpty()) posix_spawn_file_actions_addchdir_np(&actions, strFolder);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The password's copy is wiped before the memory goes back.
    for (std::string& e : envStore)
        std::fill(e.begin(), e.end(), '\0');
    return rc == 0 ? pid : 0;
}

int WaitForChild(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

CDesignerAccount GetCurrentDesignerAccount()
{
    CDesignerAccount account;
    if (CDBWinApp* pApp = GetDBApp())
    {
        account.strDBType = pApp->GetDBType();
        account.strServerName = pApp->GetServerName();
        account.strServerAcc = pApp->GetServerAcc();
        account.strServerPwd = pApp->GetServerPass();
        account.strDBName = pApp->GetDBName();
    }
    return account;
}

BOOL IsReportFileName(const CString& strName)
{
    if (strName.IsEmpty() || strName == "." || strName == "..") return FALSE;
    for (const char* p = strName.GetString(); *p; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return FALSE;
    }
    return TRUE;
}

void RefuseReportFileName(const CString& strName)
{
    CString strText;
    strText.Format(TranslateText("The report name \"%s\" cannot name a template file.").GetString(),
                   strName.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

CString CDesignerLauncher::GetDesignerPath()
{
    return GetProgramFolder() + "tablovex";
}

std::vector<CString> CDesignerLauncher::BuildArguments(const CString& strTemplate,
                                                       const CDesignerAccount& account)
{
    return {GetDesignerPath(),
            strTemplate,
            FileExists(strTemplate) ? CString("-o") : CString("-n"),
            account.strDBType,
            account.strServerName,
            account.strServerAcc,
            CString(),
            account.strDBName};
}

BOOL CDesignerLauncher::Start(const CString& strTemplate, const CString& strFolder,
                              const CDesignerAccount& account)
{
    const pid_t pid = SpawnDesigner(strTemplate, strFolder, account);
    if (pid == 0) return FALSE;
    // Reaped when it ends, so it never stays behind as a zombie.
    std::thread([pid] { WaitForChild(pid); }).detach();
    return TRUE;
}

BOOL CDesignerLauncher::RunAndWait(const CString& strTemplate, const CString& strFolder,
                                   const CDesignerAccount& account, int& nExitCode)
{
    nExitCode = -1;
    const pid_t pid = SpawnDesigner(strTemplate, strFolder, account);
    if (pid == 0) return FALSE;

    // A waiter thread reaps the designer and wakes the loop below with a
    // message for the loop itself.
    std::atomic<bool> bEnded{false};
    std::atomic<int> nCode{-1};
    std::thread waiter(
        [&]
        {
            nCode = WaitForChild(pid);
            bEnded = true;
            ::PostMessage(nullptr, WM_NULL, 0, 0);
        });

    CWnd* pMain = AfxGetMainWnd();
    const BOOL bDisabled = pMain && pMain->m_hWnd && pMain->IsWindowEnabled();
    if (bDisabled) pMain->EnableWindow(FALSE);
    bool bQuit = false;
    int nQuitCode = 0;
    while (!bEnded)
    {
        MSG msg;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            bQuit = true;
            nQuitCode = static_cast<int>(msg.wParam);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    waiter.join();
    if (bDisabled && pMain->m_hWnd)
    {
        pMain->EnableWindow(TRUE);
        // The designer's window is gone: the main window is the user's
        // again, active and with the keyboard.
        if (::GetActiveWindow() != pMain->m_hWnd) pMain->SetForegroundWindow();
    }
    if (bQuit) ::PostQuitMessage(nQuitCode);
    nExitCode = nCode;
    return TRUE;
}
