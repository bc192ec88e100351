// Row locks and the helpers' transactions on the application's connection.
#include "common/business/RowLock.h"

#include "common/app/DBWinApp.h"
#include "common/business/MateFields.h"
#include "common/db/SqlExec.h"
#include "platform/data/Recordset.h"

#include <algorithm>
#include <functional>

namespace
{
ConnectionPtr OpenAppConnection()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return nullptr;
    ConnectionPtr pConnection = pApp->GetConnection();
    return pConnection && pConnection->IsOpen() ? pConnection : nullptr;
}

// Reads the columns of the row whose key column holds the key for update
// and hands the row, when there is one, to onRow. On SQLite nothing is
// read. FALSE (shown) when the read failed or a name is not plain.
BOOL ReadRowForUpdate(LPCTSTR lpszTable, LPCTSTR lpszKeyField, const CString& strKey,
                      LPCTSTR lpszColumns, const std::function<void(Recordset&)>& onRow = {})
{
    if (!SqlIsPlainName(lpszTable) || !SqlIsPlainName(lpszKeyField)) return FALSE;
    ConnectionPtr pConnection = OpenAppConnection();
    if (!pConnection) return FALSE;
    try
    {
        if (pConnection->GetEngine() == SqlEngine::Sqlite) return TRUE;
        CString strSql;
        strSql.Format("SELECT %s FROM %s WHERE %s=?", lpszColumns, lpszTable, lpszKeyField);
        Recordset rs;
        rs.Open(strSql, pConnection, {_variant_t(strKey)}, adOpenStatic, adLockPessimistic);
        if (onRow && !rs.IsEOF()) onRow(rs);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "LockRowForUpdate", lpszTable);
        return FALSE;
    }
}

// The codes in lock order: sorted as the account compares codes, each once.
std::vector<CString> LockOrder(std::vector<CString> mateCodes)
{
    std::sort(mateCodes.begin(), mateCodes.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    mateCodes.erase(std::unique(mateCodes.begin(), mateCodes.end(),
                                [](const CString& a, const CString& b)
                                { return a.CompareNoCase(b) == 0; }),
                    mateCodes.end());
    return mateCodes;
}
} // namespace

CWriteTransaction::CWriteTransaction(Begin begin)
{
    ConnectionPtr pConnection = OpenAppConnection();
    if (!pConnection)
    {
        m_bOK = FALSE;
        return;
    }
    if (begin == Begin::WhenNoneOpen && pConnection->GetTransactionLevel() > 0) return;
    try
    {
        pConnection->BeginTrans();
        m_pConnection = std::move(pConnection);
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "BeginTrans", "");
        m_bOK = FALSE;
    }
}

CWriteTransaction::~CWriteTransaction()
{
    if (!m_pConnection) return;
    try
    {
        m_pConnection->RollbackTrans();
    }
    catch (const _com_error&)
    {
        // The engine has ended the transaction itself (deadlock, lost
        // connection): nothing of it is left to undo.
    }
}

BOOL CWriteTransaction::End(BOOL bResult)
{
    if (!m_pConnection) return bResult;
    ConnectionPtr pConnection = std::move(m_pConnection);
    try
    {
        if (bResult)
            pConnection->CommitTrans();
        else
            pConnection->RollbackTrans();
        return bResult;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, bResult ? "CommitTrans" : "RollbackTrans", "");
        return FALSE;
    }
}

BOOL LockRowForUpdate(LPCTSTR lpszTable, LPCTSTR lpszKeyField, const CString& strKey)
{
    return ReadRowForUpdate(lpszTable, lpszKeyField, strKey, lpszKeyField);
}

BOOL LockMateRow(const CString& strMateCode)
{
    return LockRowForUpdate("Mate", "Code", strMateCode);
}

BOOL LockMateRows(std::vector<CString> mateCodes)
{
    for (const CString& strCode : LockOrder(std::move(mateCodes)))
        if (!LockMateRow(strCode)) return FALSE;
    return TRUE;
}

BOOL LockMateRows(std::vector<CString> mateCodes, CMateDecimals& decimals)
{
    for (const CString& strCode : LockOrder(std::move(mateCodes)))
        if (!ReadRowForUpdate("Mate", "Code", strCode, "Code,QtyDot,PriceDot",
                              [&](Recordset& rs)
                              {
                                  decimals.Keep(strCode, DecimalsValue(rs.GetCollect("QtyDot")),
                                                DecimalsValue(rs.GetCollect("PriceDot")));
                              }))
            return FALSE;
    return TRUE;
}

BOOL LockPartnerRow(LPCTSTR lpszTable, const CString& strCode)
{
    return LockRowForUpdate(lpszTable, "Code", strCode);
}
