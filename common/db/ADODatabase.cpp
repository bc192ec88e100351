// The connection wrapper and its error report.
#include "common/db/ADODatabase.h"

#include "common/db/DatabaseError.h"

// Holds one shared connection object and turns the errors it raises into a BOOL result and a kept
// last error. Open stores the connection string that reports and later reopens use, and the other
// operations work on the same object. Each caught error passes through KeepComError first, and is
// then either shown to the user or only logged.
CADODatabase::CADODatabase() : m_pConnection(std::make_shared<Connection>()) {}

CADODatabase::~CADODatabase()
{
    Close();
}

BOOL CADODatabase::Open(LPCTSTR lpstrConnection, LPCTSTR lpstrUserID, LPCTSTR lpstrPassword,
                        BOOL bShowErrors)
{
    if (IsOpen()) Close();
    // Stored before the attempt, so the report of a failed open names the string that was tried,
    // and a later call with an empty string tries that one again.
    if (lpstrConnection && *lpstrConnection) m_strConnection = lpstrConnection;
    try
    {
        // Raised inside the try so that a missing connection object takes the same path as an
        // error of the provider.
        if (!m_pConnection) _com_issue_error(E_POINTER);
        m_pConnection->Open(m_strConnection, lpstrUserID, lpstrPassword);
        m_bOpened = TRUE;
        return TRUE;
    }
    catch (const _com_error& e)
    {
        if (bShowErrors)
            ReportComError(e, "CADODatabase::Open", "");
        else
            LogDatabaseError(e, "CADODatabase::Open", KeepComError(e, "CADODatabase::Open", ""));
        return FALSE;
    }
}

BOOL CADODatabase::IsOpen()
{
    // Close leaves m_bOpened set, so the flag alone does not prove an open connection; the state
    // of the object decides.
    if (!m_pConnection || !m_bOpened) return FALSE;
    return m_pConnection->GetState() != adStateClosed;
}

void CADODatabase::Close()
{
    // Makes a repeated close harmless, such as an explicit one followed by the destructor's.
    if (!IsOpen()) return;
    try
    {
        m_pConnection->Close();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CADODatabase::Close", "");
    }
}

BOOL CADODatabase::Execute(LPCTSTR lpstrExec, BOOL bShowErrors)
{
    return Execute(lpstrExec, {}, bShowErrors);
}

BOOL CADODatabase::Execute(LPCTSTR lpstrExec, const std::vector<_variant_t>& params,
                           BOOL bShowErrors)
{
    try
    {
        if (!m_pConnection) _com_issue_error(E_POINTER);
        m_pConnection->Execute(lpstrExec, params);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        CString strDetail;
        strDetail.Format("lpstrExec=%s", lpstrExec);
        if (bShowErrors)
            ReportComError(e, "CADODatabase::Execute", strDetail);
        else
        {
            // The caller reports the failure in its own words ("see the
            // log"); the statement's own error is what the log must hold.
            LogDatabaseError(e, "CADODatabase::Execute",
                             KeepComError(e, "CADODatabase::Execute", strDetail));
        }
        return FALSE;
    }
}

void CADODatabase::ReportComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail)
{
    // The user sees a short text; the connection and the statement go to
    // the log only.
    ShowDatabaseError(e, lpszOperation, KeepComError(e, lpszOperation, lpszDetail));
}

CString CADODatabase::KeepComError(const _com_error& e, LPCTSTR lpszOperation,
                                   LPCTSTR lpszDetail)
{
    m_strLastError.Format("Connection = %s\n%s\n%s\n%s", m_strConnection.GetString(),
                          e.Description().GetString(), lpszOperation, lpszDetail);
    m_hrLastError = e.Error();
    CString strDetail;
    strDetail.Format("connection: %s\n  %s", m_strConnection.GetString(), lpszDetail);
    return strDetail;
}
