/*
 * Implements three kinds of file behind one set of virtual calls: one making system calls directly
 * on a descriptor, one buffering through a C stream laid over that descriptor, and one keeping its
 * bytes in a block of memory. The first two treat m_hFile equal to -1 as closed; the stream class
 * must keep it in step with m_pStream, because CheckOpen looks only at the descriptor while the
 * stream closes it. The memory class works from its block, size and position and needs no Open.
 * Failed system calls carry their errno into CFileException, whereas ReadWholeFile reports by
 * return value.
 */
#include "platform/base/File.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace
{
// The access modes are the numbers 0, 1 and 2 in the low two bits, so they are compared after
// masking and not tested as flags. The remaining value, 3, names no mode, and Open refuses it with
// EINVAL.
constexpr UINT kAccessMask = 0x0003;

void FillError(CFileException* pError, int nErr, const char* lpszFileName)
{
    if (pError)
        *pError = CFileException(CFileException::OsErrorToException(nErr), nErr, lpszFileName);
}

int SeekWhence(UINT nFrom)
{
    // Callers must test for -1, the mark of an unknown origin, before passing the result to lseek
    // or fseeko.
    switch (nFrom)
    {
    case CFile::begin:
        return SEEK_SET;
    case CFile::current:
        return SEEK_CUR;
    case CFile::end:
        return SEEK_END;
    default:
        return -1;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// CFile

CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    // Called from a constructor, Open runs this class's own version, even while a derived object
    // is being built; that is why CStdioFile has a constructor that opens for itself.
    if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CFile::~CFile()
{
    // The result of close is dropped because a destructor must not throw; a caller who needs to
    // know calls Close first.
    if (m_hFile != hFileNull) ::close(m_hFile);
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object can be opened again: the file it held is closed first, and stays closed even if
    // the new open fails.
    Abort();
    if (!lpszFileName || !*lpszFileName)
    {
        FillError(pError, ENOENT, lpszFileName ? lpszFileName : "");
        return FALSE;
    }

    int flags = O_CLOEXEC;
    switch (nOpenFlags & kAccessMask)
    {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        FillError(pError, EINVAL, lpszFileName);
        return FALSE;
    }
    if (nOpenFlags & modeCreate)
        flags |= (nOpenFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);

    int fd;
    do
        fd = ::open(lpszFileName, flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        FillError(pError, errno, lpszFileName);
        return FALSE;
    }
    // A folder opens for reading on this system; a file it is not.
    struct stat st;
    // Asking the open descriptor, not the path, describes the very file that was opened even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        ::close(fd);
        FillError(pError, EISDIR, lpszFileName);
        return FALSE;
    }
    // The members are set only after every check has passed, so a failed Open leaves the object
    // closed.
    m_hFile = fd;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::ThrowErrno(int nErr) const
{
    throw CFileException(CFileException::OsErrorToException(nErr), nErr, m_strFileName);
}

void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    auto* p = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    // One read may deliver fewer bytes than asked, as pipes do, so the loop goes on until the
    // count is met or read returns 0. A result below nCount therefore means the end was reached.
    while (nDone < nCount)
    {
        ssize_t n = ::read(m_hFile, p + nDone, nCount - nDone);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        nDone += static_cast<UINT>(n);
    }
    return nDone;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    const auto* p = static_cast<const char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount)
    {
        ssize_t n = ::write(m_hFile, p + nDone, nCount - nDone);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        // No progress is treated as a full device; without this the loop would repeat forever.
        if (n == 0) ThrowErrno(ENOSPC);
        nDone += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    int whence = SeekWhence(nFrom);
    if (whence < 0) ThrowErrno(EINVAL);
    off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (pos < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    // Moving by 0 from the current place changes nothing and returns the offset; on a pipe it
    // fails, so this throws.
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    struct stat st;
    if (::fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    // off_t is signed, so a larger value would turn negative in the cast below.
    if (dwNewLen > static_cast<ULONGLONG>(INT64_MAX)) ThrowErrno(EFBIG);
    int rc;
    do
        rc = ::ftruncate(m_hFile, static_cast<off_t>(dwNewLen));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) ThrowErrno(errno);
}

void CFile::Flush()
{
    CheckOpen();
    // Pipes and devices cannot be synchronised; that is no error.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull) return;
    int fd = m_hFile;
    // Cleared before closing, so that the object already counts as closed if ThrowErrno leaves
    // this function and the destructor does not close the same number again.
    m_hFile = hFileNull;
    // After EINTR the descriptor is gone on Linux; retrying could close
    // another thread's file.
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull) return;
    ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    // Asks the virtual GetFilePath, so a name given through SetFilePath shows here, although the
    // open descriptor is unaffected.
    return PathFileName(GetFilePath());
}

CString CFile::GetFileTitle() const
{
    return PathFileTitle(GetFilePath());
}

void CFile::Remove(const char* lpszFileName)
{
    if (!lpszFileName || ::unlink(lpszFileName) != 0)
    {
        // With a null name unlink never ran and errno would be a leftover, so ENOENT stands in.
        int nErr = lpszFileName ? errno : ENOENT;
        throw CFileException(CFileException::OsErrorToException(nErr), nErr, lpszFileName);
    }
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName)
{
    if (!lpszOldName || !lpszNewName || ::rename(lpszOldName, lpszNewName) != 0)
    {
        int nErr = (lpszOldName && lpszNewName) ? errno : ENOENT;
        throw CFileException(CFileException::OsErrorToException(nErr), nErr, lpszOldName);
    }
}

// ---------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CStdioFile::~CStdioFile()
{
    if (m_pStream)
    {
        std::fclose(m_pStream);
        m_pStream = nullptr;
        // fclose has closed the descriptor too. The base destructor runs next and would otherwise
        // close that number a second time, by then perhaps another file's.
        m_hFile = hFileNull;
    }
}

BOOL CStdioFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    // The base Open calls the virtual Abort again, which returns at once because m_pStream is
    // already null.
    if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
    const char* mode = "rb";
    if ((nOpenFlags & kAccessMask) == modeWrite)
        mode = "wb"; // fdopen neither creates nor truncates
    else if ((nOpenFlags & kAccessMask) == modeReadWrite)
        mode = "r+b";
    m_pStream = ::fdopen(m_hFile, mode);
    if (!m_pStream)
    {
        int nErr = errno;
        // The base version is named on purpose: with m_pStream null, this class's Abort would
        // return without closing the descriptor. The errno is saved first because close may change
        // it.
        CFile::Abort();
        FillError(pError, nErr, lpszFileName);
        return FALSE;
    }
    return TRUE;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    CheckOpen();
    rString.Empty();
    char* pLine = nullptr;
    size_t nCap = 0;
    // Cleared so that an old value is not reported as the cause; if the read fails without setting
    // it, EIO is used.
    errno = 0;
    ssize_t n = ::getline(&pLine, &nCap, m_pStream);
    if (n < 0)
    {
        int nErr = errno;
        bool bError = std::ferror(m_pStream) != 0;
        // getline may have allocated the buffer even when it fails, so it is freed on this path as
        // well.
        std::free(pLine);
        std::clearerr(m_pStream);
        if (bError) ThrowErrno(nErr ? nErr : EIO);
        return FALSE;
    }
    size_t len = static_cast<size_t>(n);
    // For "ab\r\n" n is 4: dropping the line feed leaves 3 and dropping the carriage return leaves
    // 2. A carriage return not followed by a line feed stays in the text.
    if (len > 0 && pLine[len - 1] == '\n')
    {
        --len;
        if (len > 0 && pLine[len - 1] == '\r') --len;
    }
    rString = CString(std::string(pLine, len));
    std::free(pLine);
    return TRUE;
}

void CStdioFile::WriteString(const char* lpsz)
{
    if (lpsz) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    // On a file opened for both reading and writing, the C library requires a Seek or Flush
    // between a write and a following read, and a Seek before writing after a read that did not
    // reach the end.
    CheckOpen();
    size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
    if (n < nCount && std::ferror(m_pStream))
    {
        int nErr = errno;
        std::clearerr(m_pStream);
        ThrowErrno(nErr ? nErr : EIO);
    }
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
    {
        int nErr = errno;
        std::clearerr(m_pStream);
        ThrowErrno(nErr ? nErr : EIO);
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    int whence = SeekWhence(nFrom);
    if (whence < 0 || ::fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
        ThrowErrno(whence < 0 ? EINVAL : errno);
    // fseeko returns only success or failure, so the new offset is asked for separately.
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    CheckOpen();
    off_t pos = ::ftello(m_pStream);
    if (pos < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::GetLength() const
{
    CheckOpen();
    // fstat sees only what has reached the system; bytes still in the stream's buffer would be
    // left out of the length.
    if (std::fflush(m_pStream) != 0) ThrowErrno(errno);
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    // Buffered bytes must go out before the cut, or a later flush would write them after it and
    // could lengthen the file again.
    if (std::fflush(m_pStream) != 0) ThrowErrno(errno);
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    CheckOpen();
    if (std::fflush(m_pStream) != 0) ThrowErrno(errno);
}

void CStdioFile::Close()
{
    if (!m_pStream) return;
    FILE* pStream = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    if (std::fclose(pStream) != 0) ThrowErrno(errno);
}

void CStdioFile::Abort()
{
    if (!m_pStream) return;
    std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
}

// ---------------------------------------------------------------------------
// CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes ? nGrowBytes : 1024) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    // Attach first releases the current block, which is harmless here because the member
    // initializers have already set it to null.
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    FreeBlock();
}

void CMemFile::FreeBlock()
{
    if (m_bOwnsBlock) std::free(m_lpBuffer);
    // The state left is an empty, owned, growable file: realloc accepts the null pointer, so a
    // later write simply allocates afresh.
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bOwnsBlock = true;
    m_bFixed = false;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    FreeBlock();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_bOwnsBlock = false;
    m_bFixed = nGrowBytes == 0;
    m_nGrowBytes = nGrowBytes ? nGrowBytes : 1024;
    m_nFileSize = m_bFixed ? m_nBufferSize : 0;
}

BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    // Hiding the pointer from FreeBlock keeps the block alive for the caller while the sizes,
    // position and ownership are reset.
    m_lpBuffer = nullptr;
    FreeBlock();
    return p;
}

void CMemFile::GrowFile(size_t nNewSize)
{
    if (nNewSize <= m_nBufferSize) return;
    if (m_bFixed) AfxThrowMemoryException();
    // Round up to the grow step, and grow by half at least so that many
    // small writes cost linear time.
    size_t nStep = m_nGrowBytes;
    // With a step of 1024 and a full block of 4096 bytes, a request for 4097 gives 5120 here, and
    // the growth by half below raises it to 6144.
    size_t nSize = (nNewSize / nStep + 1) * nStep;
    // A result below the request means the multiplication wrapped around.
    if (nSize < nNewSize) AfxThrowMemoryException();
    nSize = std::max(nSize, m_nBufferSize + m_nBufferSize / 2);
    BYTE* pNew;
    if (m_bOwnsBlock)
    {
        // If realloc fails the old block is still valid and m_lpBuffer still points to it, so the
        // content survives the exception.
        pNew = static_cast<BYTE*>(std::realloc(m_lpBuffer, nSize));
        if (!pNew) AfxThrowMemoryException();
    }
    else
    {
        pNew = static_cast<BYTE*>(std::malloc(nSize));
        if (!pNew) AfxThrowMemoryException();
        if (m_nFileSize) std::memcpy(pNew, m_lpBuffer, m_nFileSize);
        m_bOwnsBlock = true;
    }
    m_lpBuffer = pNew;
    m_nBufferSize = nSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position past the end is allowed and reads nothing; the test also keeps the unsigned
    // subtraction below from wrapping.
    if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
    size_t n = std::min<size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) return;
    size_t nEnd = m_nPosition + nCount;
    if (nEnd < m_nPosition) AfxThrowMemoryException();
    GrowFile(nEnd);
    // With 3 bytes in the file and the position at 5, writing 2 bytes zeroes bytes 3 and 4 and
    // makes the size 7. The gap could otherwise expose leftover bytes of the block.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    m_nFileSize = std::max(m_nFileSize, nEnd);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base;
    switch (nFrom)
    {
    case begin:
        base = 0;
        break;
    case current:
        base = static_cast<LONGLONG>(m_nPosition);
        break;
    case end:
        base = static_cast<LONGLONG>(m_nFileSize);
        break;
    default:
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    }
    LONGLONG pos;
    // The sum is checked for overflow before use, and a refused seek leaves the position as it
    // was.
    if (__builtin_add_overflow(base, lOff, &pos) || pos < 0)
        throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = static_cast<size_t>(pos);
    return static_cast<ULONGLONG>(pos);
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > SIZE_MAX) AfxThrowMemoryException();
    size_t nLen = static_cast<size_t>(dwNewLen);
    GrowFile(nLen);
    // Room beyond the file size may hold bytes from before an earlier cut. Cutting keeps both the
    // block and the position.
    if (nLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, nLen - m_nFileSize);
    m_nFileSize = nLen;
}

void CMemFile::Close()
{
    // Closing discards the content, so a caller who wants the block must call Detach first.
    FreeBlock();
}

void CMemFile::Abort()
{
    FreeBlock();
}

bool ReadWholeFile(const char* pszPath, std::string& data, int* pErrno)
{
    data.clear();
    // The error is passed by value, so closing the descriptor cannot overwrite it; data is emptied
    // so that no partial content is returned.
    auto fail = [&](int err, int fd)
    {
        if (fd >= 0) close(fd);
        if (pErrno) *pErrno = err;
        data.clear();
        return false;
    };
    if (!pszPath) return fail(EINVAL, -1);
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno, -1);
    struct stat st;
    if (fstat(fd, &st) != 0) return fail(errno, fd);
    // Anything that is not a regular file, a device as well as a folder, is reported as EISDIR.
    if (!S_ISREG(st.st_mode)) return fail(EISDIR, fd);
    char buf[65536];
    // Reads until read returns 0 and does not rely on st_size, so a file whose length changes
    // meanwhile is still read to its end.
    for (;;)
    {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno, fd);
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (pErrno) *pErrno = 0;
    return true;
}
