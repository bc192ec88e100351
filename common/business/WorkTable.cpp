// Work-table runs and the joined delete.
#include "common/business/WorkTable.h"

#include "common/app/DBWinApp.h"
#include "common/db/SqlExec.h"
#include "platform/data/NamedLock.h"

// Begins a transaction and takes a named lock inside it for one table's rebuild, and builds the
// delete that picks rows by ID through a join.
CWorkTableRun::CWorkTableRun(LPCTSTR lpszTable) : m_transaction(CWriteTransaction::Begin::Always)
{
    if (!m_transaction.IsOK()) return;
    try
    {
        LockNameForTransaction(*GetDBApp()->GetConnection(), lpszTable);
        m_bOK = TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "LockNameForTransaction", lpszTable);
    }
}

BOOL CWorkTableRun::End(BOOL bResult)
{
    // A run that did not get its lock is rolled back even when bResult is TRUE.
    return m_transaction.End(bResult && m_bOK);
}

BOOL DeleteJoinedRows(LPCTSTR lpszTable, const CString& strJoin, const CString& strCondition)
{
    if (strJoin.IsEmpty() || !SqlIsPlainName(lpszTable)) return FALSE;
    CString strSql;
    strSql.Format("DELETE FROM %s WHERE ID IN (SELECT %s.ID FROM %s", lpszTable, lpszTable,
                  strJoin);
    if (!strCondition.IsEmpty()) strSql += " WHERE " + strCondition;
    return ExecuteSQL(strSql + ")");
}
