// The exception classes the system's code catches. They are thrown by value
// and caught by reference (catch (const CException& e)); GetErrorMessage
// gives the text shown to the user.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <exception>

// Root of the family. Deriving from std::exception as well lets a general catch (const
// std::exception&) receive these errors and read the same text through what().
class CException : public CObject, public std::exception
{
    DECLARE_DYNAMIC(CException)
public:
    // Leaves the message empty, which makes the buffer form of GetErrorMessage return FALSE.
    CException() = default;
    explicit CException(const CString& strMessage) : m_strMessage(strMessage) {}

    // Copies the message (at most nMaxError-1 bytes, never splitting a
    // character) into lpszError; FALSE when there is no message.
    virtual BOOL GetErrorMessage(char* lpszError, UINT nMaxError,
                                 UINT* pnHelpContext = nullptr) const;
    // The buffer form obtains its text here, whereas what() reads m_strMessage directly and does
    // not follow an override.
    virtual CString GetErrorMessage() const { return m_strMessage; }
    // The pointer belongs to m_strMessage: it is valid only while the exception exists and the
    // message is unchanged.
    const char* what() const noexcept override { return m_strMessage.GetString(); }

protected:
    // Derived constructors set this, either through the base constructor or by composing it in
    // their own body.
    CString m_strMessage;
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() : CException("Out of memory.") {}
};

// Also what the array classes throw for a bad index or misuse, with the details in strWhat.
class CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() : CException("Operation not supported.") {}
    explicit CNotSupportedException(const CString& strWhat) : CException(strWhat) {}
};

class CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() : CException("A resource could not be found or loaded.") {}
    explicit CResourceException(const CString& strWhat) : CException(strWhat) {}
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    // Values are only meaningful together with their class: endOfFile is 14 here but 3 in
    // CArchiveException.
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    // An lOsError of zero or below means there is no system text to add.
    CFileException(int cause = none, LONG lOsError = -1, const CString& strFileName = CString());

    // Maps an errno value to a cause.
    static int OsErrorToException(LONG lOsError);

    // The message is composed once in the constructor, so changing these fields afterwards does
    // not alter it.
    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    // strDetail has no field of its own; it survives only inside the message.
    CArchiveException(int cause = none, const CString& strFileName = CString(),
                      const CString& strDetail = CString());

    int m_cause;
    CString m_strFileName;
};

// Being noreturn, these can end a non-void function without a return statement after the call.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1,
                                        const char* lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* lpszArchiveName = nullptr);
