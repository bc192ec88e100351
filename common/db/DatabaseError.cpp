// The short message of a database failure and its entry in the log.
#include "common/db/DatabaseError.h"

#include "common/LanguageTable.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/data/DataError.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace
{
// Set while a database message box is shown.
bool g_bShowing = false;
// The lead of the innermost CDatabaseErrorLead of this thread.
thread_local CString t_strLead;

// Whether the character can belong to a stored password hash
// ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>", base64 without padding).
bool IsHashChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || std::strchr("$=,+/.-_", ch) != nullptr;
}

// The text with every "Password=..." or "Pwd=..." value (up to the next ';'
// or line end) and every stored password hash ("$argon2...") replaced by
// "***".
CString WithoutSecrets(const CString& strText)
{
    std::string text = strText.str();
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* pszKey : {"password=", "pwd="})
    {
        size_t pos = 0;
        while ((pos = lower.find(pszKey, pos)) != std::string::npos)
        {
            const size_t start = pos + std::strlen(pszKey);
            size_t end = start;
            while (end < text.size() && text[end] != ';' && text[end] != '\n')
                ++end;
            text.replace(start, end - start, "***");
            lower.replace(start, end - start, "***");
            pos = start + 3;
        }
    }
    for (size_t pos = 0; (pos = text.find("$argon2", pos)) != std::string::npos; pos += 3)
    {
        size_t end = pos + 1;
        while (end < text.size() && IsHashChar(text[end]))
            ++end;
        text.replace(pos, end - pos, "***");
    }
    return CString(text.c_str());
}
// Appends the entry, cleaned of secrets, with the time to the log; a log
// that would grow past its limit becomes the earlier file first.
void AppendLogEntry(const CString& strText);
} // namespace

CString ShortDatabaseErrorText(const _com_error& e)
{
    const auto* pData = dynamic_cast<const DataError*>(&e);
    const DataErrorKind kind = pData ? pData->Kind() : DataErrorKind::General;
    switch (kind)
    {
    case DataErrorKind::DuplicateKey:
        return TranslateText("Duplicate Code, Please input code again.");
    case DataErrorKind::Busy:
    case DataErrorKind::Deadlock:
        return TranslateText("The database is busy. Please try again.");
    case DataErrorKind::Disconnected:
        return TranslateText("The connection to the database was lost. Please try again.");
    case DataErrorKind::CannotOpen:
        return TranslateText("The database can't be opened.");
    case DataErrorKind::Constraint:
        return TranslateText("The database refused a value: it is missing or too long.");
    case DataErrorKind::DiskFull:
        return TranslateText("There is no space left on the disk that holds the account.");
    case DataErrorKind::ReadOnly:
        return TranslateText(
            "This account is read-only: you can look at its data, but nothing can be saved in it.");
    default:
        break;
    }
    CString strText;
    if (kind == DataErrorKind::NoHolds)
    {
        strText.Format(TranslateText("No new page can be made now: the file that keeps two users "
                                     "from making the same page cannot be used. Nothing was "
                                     "written. The details are in %s."),
                       DatabaseLogPath().GetString());
        return strText;
    }
    strText.Format(TranslateText("The database reported an error. The details are in %s."),
                   DatabaseLogPath().GetString());
    return strText;
}

CString DatabaseLogPath()
{
    CString strTitle = GetExeTitle();
    if (strTitle.IsEmpty()) strTitle = "Fabrikon";
    return AfxGetStateFolder() + strTitle + ".log";
}

CString EarlierDatabaseLogPath()
{
    return DatabaseLogPath() + ".1";
}

void LogDatabaseError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail)
{
    CString strEntry = CString("database error in ") + (lpszOperation ? lpszOperation : "") +
                       ": " + e.Description();
    if (const auto* pData = dynamic_cast<const DataError*>(&e);
        pData && !pData->Statement().IsEmpty())
        strEntry += "\n  statement: " + pData->Statement();
    if (lpszDetail && *lpszDetail) strEntry += CString("\n  ") + lpszDetail;
    AppendLogEntry(strEntry);
}

void LogFailure(LPCTSTR lpszOperation, const CString& strText)
{
    AppendLogEntry(CString("failure in ") + (lpszOperation ? lpszOperation : "") + ": " + strText);
}

namespace
{
void AppendLogEntry(const CString& strText)
{
    const CString strEntry = WithoutSecrets(strText);

    char szTime[32] = {};
    const std::time_t now = std::time(nullptr);
    std::strftime(szTime, sizeof szTime, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    const std::string line = std::string(szTime) + " " + strEntry.str() + "\n";
    const std::string path = DatabaseLogPath().str();
    // A log that would grow past its limit becomes the earlier file (the
    // one before it goes) and a new one begins.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 &&
        st.st_size + static_cast<off_t>(line.size()) > kDatabaseLogLimitBytes)
        ::rename(path.c_str(), EarlierDatabaseLogPath().GetString());
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    // Statements name the account's data: the log is the user's alone, also
    // when an earlier version made it readable to others.
    ::fchmod(fd, 0600);
    const ssize_t nWritten = ::write(fd, line.data(), line.size());
    (void)nWritten; // a log that cannot be written is given up silently
    ::close(fd);
}
} // namespace

void ShowDatabaseError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail)
{
    LogDatabaseError(e, lpszOperation, lpszDetail);
    if (g_bShowing) return;
    struct Showing
    {
        Showing() { g_bShowing = true; }
        ~Showing() { g_bShowing = false; }
    } showing;
    const CString strText = ShortDatabaseErrorText(e);
    AfxMessageBox(t_strLead.IsEmpty() ? strText : t_strLead + "\n" + strText,
                  MB_OK | MB_ICONEXCLAMATION);
}

CDatabaseErrorLead::CDatabaseErrorLead(const CString& strLead) : m_strOuter(t_strLead)
{
    t_strLead = strLead;
}

CDatabaseErrorLead::~CDatabaseErrorLead()
{
    t_strLead = m_strOuter;
}
