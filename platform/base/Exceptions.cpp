/*
 * Turns error causes into message texts and throws the exception classes. The file and archive
 * constructors compose their whole message up front from a cause text plus the optional name and
 * details, so reading it later needs no lookup. OsErrorToException is a separate step: a caller
 * with an errno value maps it to a cause first, then passes both on. The AfxThrow functions wrap
 * construction and throw in one call.
 */
#include "platform/base/Exceptions.h"

#include "platform/base/CodePage.h"

#include <cerrno>
#include <cstring>

// The second argument names the direct base and must agree with the class declaration, since
// run-time type checks follow this chain.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL CException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // Cleared before the buffer check, so the caller's variable is set even when the call returns
    // FALSE.
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    // Calls the virtual overload, so a derived class that overrides it also changes the buffer
    // form.
    CString strText = GetErrorMessage();
    // One byte is reserved for the terminator. With nMaxError 8 and three 3-byte characters, 7
    // bytes are available, the cut keeps 6, and the terminator lands at index 6.
    CString strCut = Utf8CutBytes(strText, static_cast<int>(nMaxError) - 1);
    std::memcpy(lpszError, strCut.GetString(), strCut.GetLength());
    lpszError[strCut.GetLength()] = '\0';
    // Judged on the full text, not the cut one: a one-byte buffer receives an empty string, yet
    // the result is TRUE if a message exists.
    return strText.IsEmpty() ? FALSE : TRUE;
}

namespace
{
// Returns string literals, so the pointer never expires. genericException has no case of its own
// and shares the default text with unknown values.
const char* FileCauseText(int cause)
{
    switch (cause)
    {
    case CFileException::none:
        return "No error occurred.";
    case CFileException::fileNotFound:
        return "The file could not be located.";
    case CFileException::badPath:
        return "All or part of the path is invalid.";
    case CFileException::tooManyOpenFiles:
        return "The permitted number of open files was exceeded.";
    case CFileException::accessDenied:
        return "The file could not be accessed.";
    case CFileException::invalidFile:
        return "There was an attempt to use an invalid file handle.";
    case CFileException::removeCurrentDir:
        return "The current working directory cannot be removed.";
    case CFileException::directoryFull:
        return "There are no more directory entries.";
    case CFileException::badSeek:
        return "There was an error trying to set the file pointer.";
    case CFileException::hardIO:
        return "There was a hardware error.";
    case CFileException::sharingViolation:
        return "Sharing violation.";
    case CFileException::lockViolation:
        return "There was an attempt to lock a region that was already locked.";
    case CFileException::diskFull:
        return "The disk is full.";
    case CFileException::endOfFile:
        return "The end of file was reached.";
    default:
        return "An unspecified error occurred.";
    }
}

// Takes CArchiveException values only; the same number means something else in CFileException.
const char* ArchiveCauseText(int cause)
{
    switch (cause)
    {
    case CArchiveException::none:
        return "No error occurred.";
    case CArchiveException::readOnly:
        return "Tried to write into an archive opened for loading.";
    case CArchiveException::endOfFile:
        return "Reached end of file while reading an object.";
    case CArchiveException::writeOnly:
        return "Tried to read from an archive opened for storing.";
    case CArchiveException::badIndex:
        return "Invalid file format.";
    case CArchiveException::badClass:
        return "Tried to read an object into an object of the wrong type.";
    case CArchiveException::badSchema:
        return "Tried to read an object with a different version of the class.";
    default:
        return "An unspecified error occurred.";
    }
}
} // namespace

CFileException::CFileException(int cause, LONG lOsError, const CString& strFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(strFileName)
{
    // With fileNotFound, ENOENT and "a.dat" the message reads "The file could not be located.
    // (a.dat): " followed by the system's text for ENOENT. The default error of -1, like 0, adds
    // no system text.
    m_strMessage = FileCauseText(cause);
    if (!strFileName.IsEmpty()) m_strMessage += CString(" (") + strFileName + ")";
    if (lOsError > 0) m_strMessage += CString(": ") + std::strerror(lOsError);
}

// Several errno values share a cause, so the mapping cannot be reversed; EEXIST and EISDIR both
// give accessDenied, for instance. Keep the original errno in m_lOsError when the difference
// matters. Unlisted values, -1 included, give genericException.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

CArchiveException::CArchiveException(int cause, const CString& strFileName,
                                     const CString& strDetail)
    : m_cause(cause), m_strFileName(strFileName)
{
    // Order is cause text, name in parentheses, then detail after a space; empty parts leave no
    // stray punctuation.
    m_strMessage = ArchiveCauseText(cause);
    if (!strFileName.IsEmpty()) m_strMessage += CString(" (") + strFileName + ")";
    if (!strDetail.IsEmpty()) m_strMessage += CString(" ") + strDetail;
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}
void AfxThrowNotSupportedException()
{
    throw CNotSupportedException();
}
void AfxThrowResourceException()
{
    throw CResourceException();
}
// A null name becomes an empty CString, so the message has no parentheses. The cause is used as
// given and is not derived from lOsError.
void AfxThrowFileException(int cause, LONG lOsError, const char* lpszFileName)
{
    throw CFileException(cause, lOsError, lpszFileName ? CString(lpszFileName) : CString());
}
// Passes no detail text; code that has one must construct CArchiveException directly.
void AfxThrowArchiveException(int cause, const char* lpszArchiveName)
{
    throw CArchiveException(cause, lpszArchiveName ? CString(lpszArchiveName) : CString());
}
