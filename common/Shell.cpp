// Starting documents and programs.
#include "common/Shell.h"

#include "platform/base/MessageBox.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

// Waits for a child on a thread of its own, so a program left running is
// reaped when it ends and never stays behind as a zombie.
void ReapLater(pid_t pid)
{
    std::thread(
        [pid]
        {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
}

// Starts the program; 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const CString& strFolder)
{
    if (args.empty() || args[0].empty()) return 0;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!strFolder.IsEmpty()) posix_spawn_file_actions_addchdir_np(&actions, strFolder);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

} // namespace

BOOL ShellOpen(const CString& strTarget)
{
    pid_t pid = Spawn({"xdg-open", strTarget.str()}, CString());
    if (pid == 0) return FALSE;
    ReapLater(pid);
    return TRUE;
}

BOOL SendMailTo(const CString& strAddress)
{
    return ShellOpen("mailto:" + strAddress);
}

BOOL RunProgram(const CStringArray& args, const CString& strWorkingFolder, BOOL bWait)
{
    std::vector<std::string> argv;
    for (INT_PTR i = 0; i < args.GetSize(); ++i)
        argv.push_back(args[i].str());
    pid_t pid = Spawn(argv, strWorkingFolder);
    if (pid == 0) return FALSE;
    if (!bWait)
    {
        ReapLater(pid);
        return TRUE;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    return TRUE;
}

void ShowLastError(const CString& strCaption)
{
    int nError = errno;
    char buf[256];
    const char* pszText = strerror_r(nError, buf, sizeof buf);
    CMessageBoxRequest request;
    request.strText = (pszText && *pszText) ? CString(pszText) : strCaption;
    request.strCaption = strCaption;
    request.nType = MB_OK | MB_ICONINFORMATION;
    AfxShowMessageBox(request);
}
