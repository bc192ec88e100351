// Private files of the user: created 0600, copies renamed into place.
#include "platform/base/PrivateFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{

// Writes the whole buffer; false on a failed write.
bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0)
    {
        const ssize_t nWritten = ::write(fd, p, n);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return false;
        p += nWritten;
        n -= static_cast<size_t>(nWritten);
    }
    return true;
}

// The errno the next copy fails with (the test hook); 0 for none.
std::atomic<int> g_nFailNextCopy{0};

} // namespace

void AfxFailNextPrivateCopy(int nError)
{
    g_nFailNextCopy = nError;
}

int AfxCreatePrivateFile(const char* pszPath)
{
    return ::open(pszPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool AfxCopyToPrivateFile(const char* pszSource, const char* pszTarget)
{
    if (const int nError = g_nFailNextCopy.exchange(0))
    {
        errno = nError;
        return false;
    }
    const int in = ::open(pszSource, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    static std::atomic<unsigned> s_nCounter{0};
    std::string temp;
    int out = -1;
    for (int nTry = 0; nTry < 100 && out < 0; ++nTry)
    {
        temp = std::string(pszTarget) + ".part-" + std::to_string(::getpid()) + "-" +
               std::to_string(++s_nCounter);
        out = AfxCreatePrivateFile(temp.c_str());
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0)
    {
        const int nError = errno;
        ::close(in);
        errno = nError;
        return false;
    }
    bool bOk = true;
    char buf[65536];
    for (;;)
    {
        const ssize_t nRead = ::read(in, buf, sizeof buf);
        if (nRead < 0 && errno == EINTR) continue;
        if (nRead < 0) bOk = false;
        if (nRead <= 0 || !bOk) break;
        bOk = WriteAll(out, buf, static_cast<size_t>(nRead));
        if (!bOk) break;
    }
    // The copy reaches the disk before its name replaces the target's.
    bOk = bOk && ::fsync(out) == 0;
    bOk = ::close(out) == 0 && bOk;
    bOk = bOk && ::rename(temp.c_str(), pszTarget) == 0;
    const int nError = errno;
    ::close(in);
    if (!bOk)
    {
        ::unlink(temp.c_str());
        errno = nError;
    }
    return bOk;
}
