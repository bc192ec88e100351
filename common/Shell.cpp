// Starting documents and programs.
#include "common/Shell.h"

#include "platform/base/MessageBox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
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
    // The thread outlives this call, so it holds its own copy of pid. A wait broken off by a
    // signal (EINTR) is taken up again.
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
    // 0 can stand for failure because a started child's pid is above 0.
    if (args.empty() || args[0].empty()) return 0;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child, in the order added. The folder change therefore leaves this
    // program's own working folder alone, and a folder that cannot be entered makes the whole
    // start fail.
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
    // Only the start of xdg-open is reported; its exit status is dropped by the reaping thread, so
    // a target it cannot open still gives TRUE.
    pid_t pid = Spawn({"xdg-open", strTarget.str()}, CString());
    if (pid == 0) return FALSE;
    ReapLater(pid);
    return TRUE;
}

BOOL HasDesktopApplication(const CString& strMimeType)
{
    // "xdg-mime query default <type>" prints the application's .desktop
    // file, or nothing when none is set for the type.
    int fds[2];
    // O_CLOEXEC keeps both ends out of programs that other threads start meanwhile; the copy made
    // by dup2 does not carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) return FALSE;
    const std::string type = strMimeType.str();
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"),
                    const_cast<char*>("default"), const_cast<char*>(type.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Must come after the dup2 action, or the pipe's write end would be closed before it becomes
    // the child's standard output.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0)
    {
        char buf[256];
        ssize_t n;
        // Reads to the end before waiting, as a child blocked on a full pipe would never exit. The
        // end is seen only because this program's own write end is closed above.
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) out.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (rc == 0)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    // A child ended by a signal or with a non-zero status counts as no application, whatever it
    // printed.
    return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           out.find(".desktop") != std::string::npos;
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
    // An empty args array or an empty first entry comes back as 0 and so gives FALSE.
    pid_t pid = Spawn(argv, strWorkingFolder);
    if (pid == 0) return FALSE;
    if (!bWait)
    {
        // A started child has to be waited for once: by the thread here, or by the loop below when
        // bWait is set.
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
    // Saved before anything else, since later calls may change errno.
    int nError = errno;
    char buf[256];
    // This form of strerror_r returns the text's address, which need not be buf, so only the
    // returned pointer is used.
    const char* pszText = strerror_r(nError, buf, sizeof buf);
    CMessageBoxRequest request;
    request.strText = (pszText && *pszText) ? CString(pszText) : strCaption;
    request.strCaption = strCaption;
    request.nType = MB_OK | MB_ICONINFORMATION;
    AfxShowMessageBox(request);
}
