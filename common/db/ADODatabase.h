// CADODatabase: the program's connection to an account database. The
// application object holds one; the account code opens and closes it, and
// the recordset wrapper and the SQL helpers share its connection.
//
// Every operation catches the data layer's errors itself: a failure shows
// the error report (when asked) and gives FALSE; nothing leaves the wrapper.
#pragma once

#include "platform/data/Connection.h"

class CADODatabase
{
public:
    // Creates the connection object; nothing is opened.
    CADODatabase();
    // Closes the connection.
    ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    // Opens the connection ("Provider=...;Data Source=...;"), closing an open
    // one first. An empty connection string reopens the stored one. The user
    // and password are handed to the provider and never kept here. On
    // failure shows the error report (when bShowErrors; otherwise the error
    // is kept as the last one and logged only) and returns FALSE.
    BOOL Open(LPCTSTR lpstrConnection = "", LPCTSTR lpstrUserID = "", LPCTSTR lpstrPassword = "",
              BOOL bShowErrors = TRUE);
    // TRUE when the connection was opened and is open now.
    BOOL IsOpen();
    // Closes an open connection (an open transaction is rolled back).
    void Close();
    // Runs one statement; rows it returns are dropped. On failure shows the
    // error report with the statement (when bShowErrors) and returns FALSE.
    BOOL Execute(LPCTSTR lpstrExec, BOOL bShowErrors = TRUE);
    // The same with bound values for the statement's '?' parameters; the
    // report shows the statement, never the values.
    BOOL Execute(LPCTSTR lpstrExec, const std::vector<_variant_t>& params, BOOL bShowErrors = TRUE);

    CString GetConnectionString() const { return m_strConnection; }
    // The connection, shared with the recordsets opened on it; empty when
    // the connection object could not be made.
    const ConnectionPtr& GetConnection() const { return m_pConnection; }
    // "Connection = <string>\n<message>" of the last report, and its code.
    const CString& GetLastErrorString() const { return m_strLastError; }
    HRESULT GetLastError() const { return m_hrLastError; }

    // Keeps the error as the last one and shows its short text; the
    // provider's description, the operation, the connection string and the
    // detail go to the log only (ShowDatabaseError).
    void ReportComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail);

private:
    // Keeps the error as the last one; returns the detail for the log
    // (the connection string, which the log cleans of secrets).
    CString KeepComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail);

    ConnectionPtr m_pConnection;
    CString m_strConnection;
    CString m_strLastError;
    HRESULT m_hrLastError = 0;
    // Set once the provider has accepted a connection; closing is seen
    // through the connection's own state.
    BOOL m_bOpened = FALSE;
};
