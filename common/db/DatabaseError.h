// How a database failure reaches the user: one short message box in the
// user's language that says what failed, never the statement, the
// connection string or a secret. The full details (operation, provider
// description, statement, connection with any password removed) are
// appended to the program's log file in the per-user state folder.
#pragma once

#include "platform/base/ComError.h"
#include "platform/base/String.h"

// The short, translated text for a failure of this kind: a duplicate key,
// a busy or deadlocked database, a lost connection, a database that cannot
// be opened, a full disk, or any other refusal.
CString ShortDatabaseErrorText(const _com_error& e);

// Appends one entry to the log: the time, the operation, the provider's
// description and the detail (a statement or a condition). Connection
// strings, "Password=" values and stored password hashes ("$argon2...") in
// the texts are cut out first.
void LogDatabaseError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail);

// Appends one entry to the same log for a failure outside the database (a
// file that could not be written): the time, the operation and the text,
// cleaned of secrets as above.
void LogFailure(LPCTSTR lpszOperation, const CString& strText);

// Logs the failure and shows its short text once. While such a box is up, a
// second failure is only logged, so two boxes never stand over each other.
void ShowDatabaseError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail);

// While one lives, the short text of a database failure shown on this
// thread (ShowDatabaseError) is led by the given text on a line of its own,
// so a failure inside a larger piece of work (making an account) says which
// work failed. Leads nest: the innermost is shown.
class CDatabaseErrorLead
{
public:
    explicit CDatabaseErrorLead(const CString& strLead);
    ~CDatabaseErrorLead();
    CDatabaseErrorLead(const CDatabaseErrorLead&) = delete;
    CDatabaseErrorLead& operator=(const CDatabaseErrorLead&) = delete;

private:
    CString m_strOuter;
};

// The log file: <state folder>/<program title>.log, readable by this user
// only. When an entry would take it past kDatabaseLogLimitBytes it is
// renamed to the earlier file (EarlierDatabaseLogPath, replacing the one
// there) and a new log begins, so at most twice the limit is kept.
inline constexpr long kDatabaseLogLimitBytes = 2 * 1024 * 1024;
CString DatabaseLogPath();
CString EarlierDatabaseLogPath();
