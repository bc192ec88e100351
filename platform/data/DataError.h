// DataError: the one error the data layer raises. It is a _com_error (so the
// wrappers that catch the provider's COM errors catch it), with the result
// code, the provider's description and the statement that failed, plus a
// kind that callers and tests can test without reading texts.
#pragma once

#include "platform/base/ComError.h"

// Result codes of data errors (the standard values of the OLE DB and ADO
// errors they stand for).
#define DB_E_ERRORSINCOMMAND ((HRESULT)0x80040E14L)
#define DB_E_NOTABLE ((HRESULT)0x80040E37L)
#define DB_E_INTEGRITYVIOLATION ((HRESULT)0x80040E2FL)
#define DB_E_CANTCONVERTVALUE ((HRESULT)0x80040E07L)
#define DB_E_DATAOVERFLOW ((HRESULT)0x80040E57L)
#define DB_E_NOTSUPPORTED ((HRESULT)0x80040E53L)
#define ADO_E_NOCURRENTRECORD ((HRESULT)0x800A0BCDL)
#define ADO_E_ITEMNOTFOUND ((HRESULT)0x800A0CC1L)
#define ADO_E_OBJECTCLOSED ((HRESULT)0x800A0E78L)
#define ADO_E_OBJECTOPEN ((HRESULT)0x800A0E79L)
#define ADO_E_ILLEGALOPERATION ((HRESULT)0x800A0C93L)
#define ADO_E_INVALIDARGUMENT ((HRESULT)0x800A0BB9L)

enum class DataErrorKind
{
    General,      // any other provider failure
    Syntax,       // the statement is malformed or names something unknown
    NoTable,      // the statement names a missing table
    DuplicateKey, // a primary key or unique key would hold a value twice
    Constraint,   // another constraint (NOT NULL, length, check) refused the row
    Busy,         // another writer holds the lock and the wait timed out; retrying may work
    Deadlock,     // two transactions waited for each other; this one was rolled back
                  // whole, and running it again may work
    Disconnected, // the server closed the connection; the next statement reconnects
    CannotOpen,   // the database is missing, unreadable or not a database
    Refused,      // the layer refused the request before reaching the provider
    RowChanged,   // a row to update or delete was not found as it was read: another
                  // writer changed or deleted it
    DiskFull,     // the disk that holds the database has no space left for the write
    ReadOnly,     // the database takes no writes: a file or folder the system will not let
                  // the program write, or a server that keeps the session read-only
    NoHolds,      // the names held for the program cannot be asked about (a file of holds
                  // that cannot be opened or locked): no hold is taken or granted
    Injected,     // the test failure hook
};

class DataError : public _com_error
{
public:
    DataError(HRESULT hr, DataErrorKind kind, const CString& strDescription,
              const CString& strStatement = CString());

    DataErrorKind Kind() const { return m_kind; }
    // The statement text as given to the layer (never bound values).
    const CString& Statement() const { return m_strStatement; }
    bool IsDuplicateKey() const { return m_kind == DataErrorKind::DuplicateKey; }
    // A lock time-out or a deadlock: the same work may succeed when run
    // again (after a deadlock, from the start of its transaction).
    bool IsRetryable() const
    {
        return m_kind == DataErrorKind::Busy || m_kind == DataErrorKind::Deadlock;
    }

private:
    DataErrorKind m_kind;
    CString m_strStatement;
};
