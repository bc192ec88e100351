// Statements and transactions on the program's connection.
#include "common/db/SqlExec.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/DatabaseError.h"
#include "platform/base/FixedSix.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// One flag for the whole process, not one per thread: the first guarded call to look at it takes
// the failure, whichever thread makes it.
std::atomic<bool> g_bFailNextDataCall{false};

// The application's connection; null without a CDBWinApp.
ConnectionPtr AppConnection()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetConnection() : nullptr;
}
} // namespace

void FailNextDataCallUnexpectedly(BOOL bArm)
{
    g_bFailNextDataCall.store(bArm != FALSE);
}

void CheckUnexpectedDataFailure()
{
    // The exchange reads and clears the flag in one step, so an armed failure is thrown once even
    // when two threads get here together. std::bad_alloc is no _com_error, so it lands in the
    // callers' catch (...) branch.
    if (g_bFailNextDataCall.exchange(false)) throw std::bad_alloc();
}

void ReportComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail)
{
    ShowDatabaseError(e, lpszOperation, lpszDetail);
}

void ReportUnknownErrorContinue()
{
    AfxMessageBox(TranslateText("****Unknow Error****") + "\n" + TranslateText("Continue?"),
                  MB_YESNO);
}

BOOL ExecuteSQL(LPCTSTR lpszSQL, BOOL bShowErrors)
{
    return ExecuteSQL(lpszSQL, {}, bShowErrors);
}

BOOL ExecuteSQL(LPCTSTR lpszSQL, const std::vector<_variant_t>& params, BOOL bShowErrors)
{
    CWaitCursor wait;
    try
    {
        CheckUnexpectedDataFailure();
        CDBWinApp* pApp = GetDBApp();
        // A missing application becomes a _com_error, so it is shown by the first handler and not
        // by the "Continue?" box.
        if (!pApp) _com_issue_error(E_POINTER);
        return pApp->GetDatabase().Execute(lpszSQL, params, bShowErrors);
    }
    catch (const _com_error& e)
    {
        if (bShowErrors) ReportComError(e, "ExecuteSQL", "");
    }
    catch (...)
    {
        if (bShowErrors) ReportUnknownErrorContinue();
    }
    return FALSE;
}

BOOL RenameCodeColumn(const char* pszTable, const char* pszColumn, const CString& strOldCode,
                      const CString& strNewCode)
{
    CString strSql;
    // Only the codes are quoted; the table and column names go in as they stand. Renaming A1 to B2
    // changes each row whose column holds A1. The quoted temporaries live until Format returns, so
    // their GetString pointers stay valid.
    strSql.Format("Update %s Set %s=%s Where %s=%s ", pszTable, pszColumn,
                  SqlQuote(strNewCode).GetString(), pszColumn, SqlQuote(strOldCode).GetString());
    return ExecuteSQL(strSql);
}

BOOL ExecuteSQLOn(const ConnectionPtr& pConnection, LPCTSTR lpszSQL, BOOL bShowErrors)
{
    CWaitCursor wait;
    try
    {
        CheckUnexpectedDataFailure();
        if (!pConnection) _com_issue_error(E_POINTER);
        pConnection->Execute(lpszSQL);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        if (bShowErrors) ShowDatabaseError(e, "ExecuteSQLOn", lpszSQL);
    }
    catch (...)
    {
        if (bShowErrors) ReportUnknownErrorContinue();
    }
    return FALSE;
}

long BeginTrans()
{
    ConnectionPtr pConnection = AppConnection();
    // 0 is never an open level, and RollbackTransTo ignores it, so a caller may pass this result
    // on without testing it.
    if (!pConnection) return 0;
    try
    {
        return pConnection->BeginTrans();
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "BeginTrans", "");
        return 0;
    }
}

HRESULT CommitTrans()
{
    ConnectionPtr pConnection = AppConnection();
    if (!pConnection) return E_POINTER;
    // Read before the commit, while the level to give up is still known. If level 2 fails,
    // RollbackTransTo(2) undoes it and leaves level 1 open.
    const int nLevel = pConnection->GetTransactionLevel();
    try
    {
        pConnection->CommitTrans();
        return S_OK;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CommitTrans", "");
        // A level that could not be committed is given up, so its locks go
        // (SQLite keeps the write lock after a busy COMMIT) and later work
        // does not run inside a transaction that can never end.
        if (nLevel > 0) RollbackTransTo(nLevel);
        // An error object carrying a success code must not make the failed commit look like S_OK.
        return FAILED(e.Error()) ? e.Error() : E_FAIL;
    }
}

HRESULT RollbackTrans()
{
    ConnectionPtr pConnection = AppConnection();
    if (!pConnection) return E_POINTER;
    try
    {
        pConnection->RollbackTrans();
        return S_OK;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "RollbackTrans", "");
        return FAILED(e.Error()) ? e.Error() : E_FAIL;
    }
}

void RollbackTransTo(long nLevel)
{
    ConnectionPtr pConnection = AppConnection();
    // Without the test for 1, a 0 from a failed BeginTrans would roll back the outer levels too.
    if (!pConnection || nLevel < 1) return;
    // With level 3 open and nLevel 2, this undoes 3, then 2, and stops at 1. A rollback that
    // throws without bringing the level below nLevel ends the loop, so it cannot repeat forever.
    while (pConnection->GetTransactionLevel() >= nLevel)
    {
        try
        {
            pConnection->RollbackTrans();
        }
        catch (const _com_error&)
        {
            // The engine has ended the transaction itself (deadlock, lost
            // connection): nothing of it is left to undo.
            if (pConnection->GetTransactionLevel() >= nLevel) return;
        }
    }
}

BOOL IsTableExist(CADODatabase& db, LPCTSTR lpszTable)
{
    // The name is written into the statement unquoted, so it must be plain.
    if (!SqlIsPlainName(lpszTable)) return FALSE;
    CString strSql;
    // The condition matches no row, so an empty table counts as existing and a large one costs no
    // fetch.
    strSql.Format("SELECT * FROM %s WHERE 0=1", lpszTable);
    CADORecordset rs(db);
    const BOOL bOpen = rs.Open(db.GetConnection(), strSql, CADORecordset::openUnknown, FALSE);
    rs.Close();
    return bOpen;
}

double FloatAsWritten(double d)
{
    // For example, 0.1234567 is written as 0.123457, and that is the value returned.
    return FixedSixValue(d);
}
