// Starting the report designer.
#include "report/print/DesignerLauncher.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/win/docview/FrameWnd.h"
#include "ui/frames/MultiViewFrame.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinMessages.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{

// The descriptor the designer reads the server password from.
constexpr int kPwdFd = 3;
// The longest password handed over; the pipe holds it whole.
constexpr size_t kMaxPwdBytes = 4096;

// This program's environment without the designer's variables (a password
// variable of an earlier hand-over among them), the descriptor's number
// when a password goes through it, and the language the user works in, so
// that the designer speaks it too.
std::vector<std::string> ChildEnvironment(bool bPwdPipe)
{
    std::vector<std::string> env;
    const std::string pwd = std::string(kDesignerPwdEnvVar) + "=";
    const std::string fd = std::string(kDesignerPwdFdEnvVar) + "=";
    const std::string lang = std::string(kLanguageEnvVar) + "=";
    for (char** p = environ; p && *p; ++p)
        if (std::strncmp(*p, pwd.c_str(), pwd.size()) != 0 &&
            std::strncmp(*p, fd.c_str(), fd.size()) != 0 &&
            std::strncmp(*p, lang.c_str(), lang.size()) != 0)
            env.emplace_back(*p);
    if (bPwdPipe) env.push_back(fd + std::to_string(kPwdFd));
    env.push_back(lang + std::to_string(GetLangTable().GetCurCodePage()));
    return env;
}

// A pipe already holding the whole password, its writing end closed; the
// reading end (close-on-exec, never descriptor kPwdFd itself, so the
// child's copy is a fresh one) or -1.
int PasswordPipe(const CString& strPwd)
{
    if (strPwd.IsEmpty() || static_cast<size_t>(strPwd.GetLength()) > kMaxPwdBytes) return -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    if (fds[0] == kPwdFd)
    {
        const int nMoved = ::fcntl(fds[0], F_DUPFD_CLOEXEC, kPwdFd + 1);
        ::close(fds[0]);
        fds[0] = nMoved;
    }
    // Written before the designer starts: the pipe's buffer takes it, and
    // no reader can have gone away meanwhile.
    const std::string& pwd = strPwd.str();
    size_t nDone = 0;
    while (fds[0] >= 0 && nDone < pwd.size())
    {
        const ssize_t n = ::write(fds[1], pwd.data() + nDone, pwd.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nDone += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    if (nDone == pwd.size()) return fds[0];
    if (fds[0] >= 0) ::close(fds[0]);
    return -1;
}

// Starts the designer; 0 when it could not be started. The server password
// reaches it through a pipe on descriptor kPwdFd, read once at its start:
// an environment stays readable in the process's /proc entry for its whole
// life, a command line for every user.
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
    const int nPwdRead = PasswordPipe(account.strServerPwd);
    std::vector<std::string> envStore = ChildEnvironment(nPwdRead >= 0);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (nPwdRead >= 0) posix_spawn_file_actions_adddup2(&actions, nPwdRead, kPwdFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, nPwdRead >= 0 ? kPwdFd + 1 : kPwdFd);
    if (!strFolder.IsEmpty()) posix_spawn_file_actions_addchdir_np(&actions, strFolder);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (nPwdRead >= 0) ::close(nPwdRead);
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
    // A main window that takes no input would look hung: its status line
    // says what it waits for.
    // The main program's frame shows it in its wide status pane, which an
    // active list fills otherwise.
    auto* pFrame = dynamic_cast<CFrameWnd*>(pMain);
    const CString strWaiting = TranslateText(kDesignerOpenText);
    if (pFrame && pFrame->m_hWnd)
    {
        pFrame->SetMessageText(strWaiting);
        pFrame->SendMessage(WM_SET_TIMING_TEXT, reinterpret_cast<WPARAM>(strWaiting.GetString()));
    }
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
    if (pFrame && pFrame->m_hWnd)
    {
        pFrame->SendMessage(WM_SET_TIMING_TEXT, reinterpret_cast<WPARAM>(""));
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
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
