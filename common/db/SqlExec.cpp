// Statements and transactions on the program's connection.
#include "common/db/SqlExec.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/DatabaseError.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> g_bFailNextDataCall{false};

// Runs a transaction call on the application's connection: 0 without a
// CDBWinApp, and 0 after reporting a provider error.
template <typename Call> auto OnAppConnection(const char* pszOperation, Call call)
{
    using Result = decltype(call(std::declval<Connection&>()));
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return Result(0);
    try
    {
        ConnectionPtr pConnection = pApp->GetConnection();
        if (!pConnection) _com_issue_error(E_POINTER);
        return call(*pConnection);
    }
    catch (const _com_error& e)
    {
        ReportComError(e, pszOperation, "");
        return Result(0);
    }
}
} // namespace

void FailNextDataCallUnexpectedly(BOOL bArm)
{
    g_bFailNextDataCall.store(bArm != FALSE);
}

void CheckUnexpectedDataFailure()
{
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
    return OnAppConnection("BeginTrans", [](Connection& c) { return long(c.BeginTrans()); });
}

HRESULT CommitTrans()
{
    return OnAppConnection("CommitTrans", [](Connection& c) { return (c.CommitTrans(), S_OK); });
}

HRESULT RollbackTrans()
{
    return OnAppConnection("RollbackTrans",
                           [](Connection& c) { return (c.RollbackTrans(), S_OK); });
}

BOOL IsTableExist(CADODatabase& db, LPCTSTR lpszTable)
{
    if (!SqlIsPlainName(lpszTable)) return FALSE;
    CString strSql;
    strSql.Format("SELECT * FROM %s WHERE 0=1", lpszTable);
    CADORecordset rs(db);
    const BOOL bOpen = rs.Open(db.GetConnection(), strSql, CADORecordset::openUnknown, FALSE);
    rs.Close();
    return bOpen;
}

double FloatAsWritten(double d)
{
    std::string text;
    AppendFixedSix(text, d);
    return std::strtod(text.c_str(), nullptr);
}
