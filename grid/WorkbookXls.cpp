// The .xls reader's side in the program: FreeXL reads past its buffers on
// some damaged files (found by fuzzing: a stack read overflow inside its
// string conversion while opening), so it runs in a program of its own
// (grid/xlsreader), started fresh for each file: it opens the file and
// sends the cells through a pipe, and a reader that crashes, hangs or
// sends something malformed makes the file unreadable instead of taking
// the program down.
#include "grid/WorkbookReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace workbook
{
namespace
{

// Longer than any real sheet takes to read; a reader still busy then is
// taken to be looping on a damaged file.
constexpr auto kChildTimeLimit = std::chrono::seconds(120);

// The reader program set by the tests; empty: the one beside this program.
std::string& ReaderProgramOverride()
{
    static std::string path;
    return path;
}

// The reader program: "fab-xls-reader" in this executable's folder, else
// the one the build made (a test program runs from a folder of its own).
std::string ReaderProgram()
{
    if (!ReaderProgramOverride().empty()) return ReaderProgramOverride();
    char szExe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", szExe, sizeof szExe - 1);
    if (n > 0)
    {
        std::string path(szExe, static_cast<size_t>(n));
        path = path.substr(0, path.rfind('/') + 1) + kXlsReaderProgramName;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
#ifdef FAB_XLS_READER_BUILD_PATH
    return FAB_XLS_READER_BUILD_PATH;
#else
    return std::string();
#endif
}

// Takes the cells out of the child's message; FALSE when it is malformed.
bool ParseMessage(const std::string& msg, ReadResult& result, std::vector<Cell>& cells)
{
    uint32_t nResult = 0;
    if (msg.size() < sizeof nResult) return false;
    std::memcpy(&nResult, msg.data(), sizeof nResult);
    if (nResult > static_cast<uint32_t>(ReadResult::TooLarge)) return false;
    result = static_cast<ReadResult>(nResult);
    size_t nAt = sizeof nResult;
    while (nAt < msg.size())
    {
        uint32_t head[3];
        if (msg.size() - nAt < sizeof head) return false;
        std::memcpy(head, msg.data() + nAt, sizeof head);
        nAt += sizeof head;
        if (head[0] >= kMaxRows || head[1] >= kMaxColumns || msg.size() - nAt < head[2])
            return false;
        cells.push_back({head[0], head[1], msg.substr(nAt, head[2])});
        nAt += head[2];
    }
    return true;
}

} // namespace

void SetXlsReaderProgram(const std::string& path)
{
    ReaderProgramOverride() = path;
}

ReadResult ReadXlsSheet(const std::string& path, const std::string& sheetName,
                        std::vector<Cell>& cells, XlsReaderOutcome* pOutcome)
{
    cells.clear();
    XlsReaderOutcome outcome;
    if (pOutcome) *pOutcome = outcome;
    const std::string program = ReaderProgram();
    if (program.empty()) return ReadResult::Unreadable;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return ReadResult::Unreadable;

    // A program of its own, started fresh: it holds none of this program's
    // memory (the server password, the employee's rights), no descriptor
    // but the three standard ones (no database connection, no account
    // file) and an empty environment. Its output is the message; FreeXL's
    // own complaints about a damaged file go nowhere, the file is reported
    // unreadable.
    std::string programArg = program, pathArg = path, sheetArg = sheetName;
    char* argv[] = {programArg.data(), pathArg.data(), sheetArg.data(), nullptr};
    char* envp[] = {nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0)
    {
        ::close(fds[0]);
        return ReadResult::Unreadable;
    }

    // The message is at most the sheet's text plus 12 bytes per cell.
    const size_t nMaxMessage = kMaxTextBytes + 12ull * kMaxRows * kMaxColumns + 4;
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
    std::string msg;
    bool bComplete = false, bTooLarge = false;
    char buf[65536];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fds[0], POLLIN, 0};
        const int nReady = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (nReady < 0 && errno == EINTR) continue;
        if (nReady <= 0) break;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (n == 0)
        {
            bComplete = true;
            break;
        }
        msg.append(buf, static_cast<size_t>(n));
        if (msg.size() > nMaxMessage)
        {
            bTooLarge = true;
            break;
        }
    }
    ::close(fds[0]);
    if (!bComplete) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    outcome.bStarted = true;
    outcome.bKilled = !bComplete;
    outcome.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.nSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (pOutcome) *pOutcome = outcome;
    if (bTooLarge) return ReadResult::TooLarge;
    ReadResult result = ReadResult::Unreadable;
    if (!bComplete || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !ParseMessage(msg, result, cells))
    {
        cells.clear();
        return ReadResult::Unreadable;
    }
    if (result != ReadResult::Ok) cells.clear();
    return result;
}

} // namespace workbook
