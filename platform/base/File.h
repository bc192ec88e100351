// Files as the system's code uses them: CFile (an unbuffered file on a POSIX
// descriptor), CStdioFile (a buffered text file read and written line by
// line) and CMemFile (a file in a growable block of memory, for BLOBs and
// archives held in memory).
//
// Errors throw CFileException with a cause mapped from errno, except Open,
// which reports through its optional CFileException and returns FALSE.
// Share modes are accepted and ignored: POSIX has no mandatory sharing, and
// the two programs never hold the same file open at once. Text and binary
// modes are the same on this system: bytes are read and written unchanged.
#pragma once

#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <cstdio>
#include <string>

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };

    enum SeekPosition : UINT
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file; throws CFileException when it cannot.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    // Closes the file if it is still open, ignoring errors.
    ~CFile() override;

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens (and with modeCreate creates, truncating unless modeNoTruncate)
    // the file. On failure returns FALSE and, when pError is given, fills it
    // with the cause, errno and file name. A folder is refused (accessDenied).
    // Descriptors are never inherited by child processes.
    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // Reads up to nCount bytes; returns how many were read (0 at the end).
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws (diskFull when the device is full).
    virtual void Write(const void* lpBuf, UINT nCount);
    // Moves the file position; returns the new one. A position before the
    // start throws badSeek; one past the end is allowed.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    // Cuts or extends (with zero bytes) the file to dwNewLen bytes.
    virtual void SetLength(ULONGLONG dwNewLen);
    // Writes the file's data through to the device.
    virtual void Flush();
    // Closes the file; throws when the system reports an error on close.
    virtual void Close();
    // Closes the file without reporting errors; harmless when not open.
    virtual void Abort();

    // The path as given to Open, its last component, and that component
    // without its extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(const char* lpszNewName) { m_strFileName = lpszNewName; }

    // Deletes a file; throws CFileException when it cannot.
    static void Remove(const char* lpszFileName);
    // Renames a file, replacing an existing file of the new name in one step
    // (so a file written beside its target and renamed over it is never seen
    // half written); throws CFileException when it cannot.
    static void Rename(const char* lpszOldName, const char* lpszNewName);

    int m_hFile = hFileNull;

protected:
    // Throws CFileException for errno value nErr on this file.
    [[noreturn]] void ThrowErrno(int nErr) const;
    // Throws CFileException(invalidFile) unless the file is open.
    void CheckOpen() const;

    CString m_strFileName;
};

// A buffered file read and written as lines of text.
class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Opens the file; throws CFileException when it cannot.
    CStdioFile(const char* lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Reads the next line into rString without its line end ("\n" or
    // "\r\n"). Returns FALSE at the end of the file when nothing was read; a
    // last line without a line end is returned as a line.
    virtual BOOL ReadString(CString& rString);
    // Writes the text unchanged (the caller supplies its line ends).
    virtual void WriteString(const char* lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream = nullptr;
};

// A file held in memory. The block grows as bytes are written past its end,
// unless it is a caller's block attached with nGrowBytes 0, which is fixed:
// writing past its end throws CMemoryException.
class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty, growable memory file; nGrowBytes is the smallest step by
    // which the block grows.
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A memory file over the caller's block; see Attach.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Frees the block when the file owns it.
    ~CMemFile() override;

    // Uses the caller's block, which the file never frees. With nGrowBytes 0
    // the block is the file's content (length nBufferSize) and the file
    // cannot grow; otherwise the file starts empty, uses the block as room
    // and, when it must grow past it, moves its bytes to a block of its own.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Ends the file and hands its block to the caller: a block the file
    // allocated is released with free(); an attached block is returned as
    // it was given. GetLength, asked before, tells how many bytes hold data.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;

private:
    // Makes the block at least nNewSize bytes long, or throws.
    void GrowFile(size_t nNewSize);
    void FreeBlock();

    BYTE* m_lpBuffer = nullptr;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes = 1024;
    bool m_bOwnsBlock = true; // false for a caller's attached block
    bool m_bFixed = false;    // a caller's block attached with nGrowBytes 0
};

// Reads a whole regular file into data. False when it cannot be opened, is
// not a regular file or a read fails; *pErrno (when given) then holds the
// reason (ENOENT for a missing file).
bool ReadWholeFile(const char* pszPath, std::string& data, int* pErrno = nullptr);
