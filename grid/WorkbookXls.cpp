// The .xls reader over FreeXL. FreeXL reads past its buffers on some
// damaged files (found by fuzzing: a stack read overflow inside its string
// conversion while opening), so it runs in a child process of its own: the
// child opens the file and sends the cells through a pipe, and a child that
// crashes, hangs or sends something malformed makes the file unreadable
// instead of taking the program down.
#include "grid/WorkbookReader.h"

#include <freexl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace workbook
{
namespace
{

// Longer than any real sheet takes to read; a child still busy then is
// taken to be looping on a damaged file.
constexpr auto kChildTimeLimit = std::chrono::seconds(120);

// Closes the FreeXL handle on every way out (FreeXL asks for a close also
// after a failed open).
struct XlsHandle
{
    const void* p = nullptr;
    ~XlsHandle()
    {
        if (p) freexl_close(p);
    }
};

// Reads the sheet in this process. Only the child process calls it.
ReadResult ReadWithFreeXl(const std::string& path, const std::string& sheetName,
                          std::vector<Cell>& cells)
{
    cells.clear();
    XlsHandle xls;
    if (freexl_open(path.c_str(), &xls.p) != FREEXL_OK) return ReadResult::Unreadable;

    unsigned int nInfo = 0;
    if (freexl_get_info(xls.p, FREEXL_BIFF_PASSWORD, &nInfo) != FREEXL_OK ||
        nInfo != FREEXL_BIFF_PLAIN)
        return ReadResult::Unreadable;
    unsigned int nSheets = 0;
    if (freexl_get_info(xls.p, FREEXL_BIFF_SHEET_COUNT, &nSheets) != FREEXL_OK)
        return ReadResult::Unreadable;

    std::vector<std::string> names;
    for (unsigned int i = 0; i < nSheets && i <= 0xFFFF; ++i)
    {
        const char* pszName = nullptr;
        if (freexl_get_worksheet_name(xls.p, static_cast<unsigned short>(i), &pszName) != FREEXL_OK)
            return ReadResult::Unreadable;
        names.emplace_back(pszName ? pszName : "");
    }
    const int nSheet = FindSheet(names, sheetName);
    if (nSheet < 0) return ReadResult::NoSuchSheet;
    if (freexl_select_active_worksheet(xls.p, static_cast<unsigned short>(nSheet)) != FREEXL_OK)
        return ReadResult::Unreadable;

    unsigned int nRows = 0;
    unsigned short nColumns = 0;
    if (freexl_worksheet_dimensions(xls.p, &nRows, &nColumns) != FREEXL_OK)
        return ReadResult::Unreadable;
    nRows = std::min<unsigned int>(nRows, kMaxRows);
    const unsigned int nCols = std::min<unsigned int>(nColumns, kMaxColumns);

    size_t nBytes = 0;
    for (unsigned int r = 0; r < nRows; ++r)
    {
        for (unsigned int c = 0; c < nCols; ++c)
        {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.p, r, static_cast<unsigned short>(c), &value) !=
                FREEXL_OK)
                return ReadResult::Unreadable;
            std::string text;
            switch (value.type)
            {
            case FREEXL_CELL_INT:
                text = std::to_string(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (value.value.text_value) text = value.value.text_value;
                break;
            default:
                break;
            }
            if (text.empty()) continue;
            nBytes += text.size();
            if (nBytes > kMaxTextBytes) return ReadResult::TooLarge;
            cells.push_back({r, c, std::move(text)});
        }
    }
    return ReadResult::Ok;
}

bool WriteAll(int fd, const void* pData, size_t nSize)
{
    const char* p = static_cast<const char*>(pData);
    while (nSize > 0)
    {
        const ssize_t n = ::write(fd, p, nSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

// The child's message: the result as a 32-bit number, then per cell its
// row, column and text length (32-bit each) and the text's bytes.
void SendCells(int fd, ReadResult result, const std::vector<Cell>& cells)
{
    const uint32_t nResult = static_cast<uint32_t>(result);
    if (!WriteAll(fd, &nResult, sizeof nResult)) return;
    for (const Cell& cell : cells)
    {
        const uint32_t head[3] = {cell.nRow, cell.nColumn, static_cast<uint32_t>(cell.text.size())};
        if (!WriteAll(fd, head, sizeof head) || !WriteAll(fd, cell.text.data(), cell.text.size()))
            return;
    }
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

ReadResult ReadXlsSheet(const std::string& path, const std::string& sheetName,
                        std::vector<Cell>& cells)
{
    cells.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return ReadResult::Unreadable;
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return ReadResult::Unreadable;
    }
    if (pid == 0)
    {
        ::close(fds[0]);
        // FreeXL's own complaints about a damaged file are not the user's
        // concern: the file is reported unreadable.
        const int nNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nNull >= 0) ::dup2(nNull, STDERR_FILENO);
        std::vector<Cell> childCells;
        const ReadResult result = ReadWithFreeXl(path, sheetName, childCells);
        SendCells(fds[1], result, childCells);
        // No exit handlers of the parent's run in the child.
        ::_exit(0);
    }
    ::close(fds[1]);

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
