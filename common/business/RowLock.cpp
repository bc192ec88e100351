// Row locks and the helpers' transactions on the application's connection.
#include "common/business/RowLock.h"

#include "common/app/DBWinApp.h"
#include "common/business/MateFields.h"
#include "common/db/DatabaseError.h"
#include "common/db/SqlExec.h"
#include "platform/data/Recordset.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace
{
ConnectionPtr OpenAppConnection()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return nullptr;
    ConnectionPtr pConnection = pApp->GetConnection();
    return pConnection && pConnection->IsOpen() ? pConnection : nullptr;
}

thread_local CHeldRowLocks* t_pHeldRowLocks = nullptr;

// The name a held row is remembered by: codes equal without regard to case
// name the same row, as the account compares codes (ASCII letters).
std::string HeldRowName(LPCTSTR lpszTable, LPCTSTR lpszKeyField, const CString& strKey)
{
    std::string name;
    name.reserve(std::strlen(lpszTable) + std::strlen(lpszKeyField) + strKey.str().size() + 2);
    name.append(lpszTable).append(1, '\n').append(lpszKeyField).append(1, '\n').append(strKey.str());
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Reads the columns of the row whose key column holds the key for update
// and hands the row, when there is one, to onRow. On SQLite nothing is
// read; a row the current run holds already is not read again (onRow is
// not called). FALSE (shown) when the read failed or a name is not plain.
BOOL ReadRowForUpdate(LPCTSTR lpszTable, LPCTSTR lpszKeyField, const CString& strKey,
                      LPCTSTR lpszColumns, const std::function<void(Recordset&)>& onRow = {})
{
    if (!SqlIsPlainName(lpszTable) || !SqlIsPlainName(lpszKeyField)) return FALSE;
    ConnectionPtr pConnection = OpenAppConnection();
    if (!pConnection) return FALSE;
    try
    {
        if (pConnection->GetEngine() == SqlEngine::Sqlite) return TRUE;
        CHeldRowLocks* pHeld = CHeldRowLocks::Current();
        if (pHeld && pHeld->Holds(*pConnection, lpszTable, lpszKeyField, strKey)) return TRUE;
        CString strSql;
        strSql.Format("SELECT %s FROM %s WHERE %s=?", lpszColumns, lpszTable, lpszKeyField);
        Recordset rs;
        rs.Open(strSql, pConnection, {_variant_t(strKey)}, adOpenStatic, adLockPessimistic);
        if (rs.IsEOF()) return TRUE;
        if (pHeld) pHeld->Keep(*pConnection, lpszTable, lpszKeyField, strKey);
        if (onRow) onRow(rs);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "LockRowForUpdate", lpszTable);
        return FALSE;
    }
}

// The codes in lock order: sorted as the account compares codes (ASCII
// letters without regard to case), each once, the first given of codes that
// differ only in case. Each code is lowered once for the sort rather than
// in every comparison.
std::vector<CString> LockOrder(std::vector<CString> mateCodes)
{
    if (mateCodes.size() < 2) return mateCodes;
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(mateCodes.size());
    for (size_t i = 0; i < mateCodes.size(); ++i)
    {
        std::string key;
        for (const char* p = mateCodes[i].GetString(); *p; ++p)
            key.push_back(*p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p);
        keys.emplace_back(std::move(key), i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<CString> ordered;
    ordered.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
        if (k == 0 || keys[k].first != keys[k - 1].first)
            ordered.push_back(std::move(mateCodes[keys[k].second]));
    return ordered;
}
} // namespace

CHeldRowLocks::CHeldRowLocks() : m_pOuter(t_pHeldRowLocks)
{
    t_pHeldRowLocks = this;
    ConnectionPtr pConnection = OpenAppConnection();
    // Outside a transaction a lock ends with its statement: nothing is held.
    if (!pConnection || pConnection->GetTransactionLevel() == 0) return;
    m_pConnection = pConnection.get();
    m_nLevel = pConnection->GetTransactionLevel();
    m_nTransaction = pConnection->GetTransactionNumber();
}

CHeldRowLocks::~CHeldRowLocks()
{
    t_pHeldRowLocks = m_pOuter;
}

CHeldRowLocks* CHeldRowLocks::Current()
{
    return t_pHeldRowLocks;
}

bool CHeldRowLocks::SameTransaction(const Connection& connection) const
{
    return m_pConnection == &connection && connection.GetTransactionNumber() == m_nTransaction &&
           connection.GetTransactionLevel() >= m_nLevel;
}

bool CHeldRowLocks::Holds(const Connection& connection, LPCTSTR lpszTable, LPCTSTR lpszKeyField,
                          const CString& strKey) const
{
    return SameTransaction(connection) &&
           m_rows.count(HeldRowName(lpszTable, lpszKeyField, strKey)) != 0;
}

void CHeldRowLocks::Keep(const Connection& connection, LPCTSTR lpszTable, LPCTSTR lpszKeyField,
                         const CString& strKey)
{
    if (SameTransaction(connection) && connection.GetTransactionLevel() == m_nLevel)
        m_rows.insert(HeldRowName(lpszTable, lpszKeyField, strKey));
}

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
        m_nLevel = pConnection->BeginTrans();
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
        if (!bResult)
        {
            // The failure that ended the work was shown or logged where it
            // happened; an engine that ended the transaction itself (a full
            // disk) leaves nothing to roll back, which is no news for the
            // user.
            LogDatabaseError(e, "RollbackTrans", "");
            return FALSE;
        }
        ReportComError(e, "CommitTrans", "");
        // A level that could not be committed is rolled back: the
        // connection never stays inside it.
        RollbackTransTo(m_nLevel);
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

BOOL FindMateRow(const CString& strMateCode, BOOL& bFound)
{
    bFound = FALSE;
    ConnectionPtr pConnection = OpenAppConnection();
    if (!pConnection) return FALSE;
    const CHeldRowLocks* pHeld = CHeldRowLocks::Current();
    if (pHeld && pHeld->Holds(*pConnection, "Mate", "Code", strMateCode))
    {
        bFound = TRUE;
        return TRUE;
    }
    if (pConnection->GetEngine() != SqlEngine::Sqlite)
        return ReadRowForUpdate("Mate", "Code", strMateCode, "Code",
                                [&](Recordset&) { bFound = TRUE; });
    // SQLite: the transaction's write lock keeps the row; a plain read.
    try
    {
        Recordset rs;
        rs.Open("SELECT Code FROM Mate WHERE Code=?", pConnection, {_variant_t(strMateCode)},
                adOpenStatic, adLockReadOnly);
        bFound = !rs.IsEOF();
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "FindMateRow", "Mate");
        return FALSE;
    }
}

BOOL LockMateRows(std::vector<CString> mateCodes)
{
    for (const CString& strCode : LockOrder(std::move(mateCodes)))
        if (!LockMateRow(strCode)) return FALSE;
    return TRUE;
}

namespace
{
// How many materials one batched read of Mate asks for. A shorter last
// batch repeats its last code, so every batch has the one statement form.
constexpr size_t kMateBatch = 128;

// On SQLite, where locking reads nothing, reads the Mate rows of the codes
// in batches inside the caller's transaction (whose write lock keeps them)
// and hands each row found to onRow, its column AskedCode holding the code
// as asked and lpszColumns (each beginning with a comma) after it. Throws
// what the read throws.
void ReadMateBatches(const ConnectionPtr& pConnection, const std::vector<CString>& codes,
                     LPCTSTR lpszColumns, const std::function<void(Recordset&)>& onRow)
{
    // The asked code comes back beside the row, so the material matches it
    // as the table's key compares codes.
    CString strSql = "SELECT v.column1 AS AskedCode" + CString(lpszColumns) +
                     " FROM (VALUES (?)";
    for (size_t n = 1; n < kMateBatch; ++n)
        strSql += ",(?)";
    strSql += ") AS v JOIN Mate ON Mate.Code=v.column1";
    std::vector<_variant_t> values;
    values.reserve(kMateBatch);
    for (size_t first = 0; first < codes.size(); first += kMateBatch)
    {
        values.clear();
        for (size_t n = 0; n < kMateBatch; ++n)
            values.emplace_back(codes[std::min(first + n, codes.size() - 1)]);
        Recordset rs;
        rs.Open(strSql, pConnection, values, adOpenStatic, adLockReadOnly);
        for (; !rs.IsEOF(); rs.MoveNext())
            onRow(rs);
    }
}

// The decimals of the materials read in batches and kept under the codes as
// asked; each material found is held by the current run (CHeldRowLocks) as
// HoldMateRows holds it. Outside a transaction nothing is kept. FALSE
// (shown) when a read failed.
BOOL KeepDecimals(const ConnectionPtr& pConnection, const std::vector<CString>& codes,
                  CMateDecimals& decimals)
{
    if (pConnection->GetTransactionLevel() == 0 || codes.empty()) return TRUE;
    CHeldRowLocks* pHeld = CHeldRowLocks::Current();
    try
    {
        ReadMateBatches(pConnection, codes, ",Mate.QtyDot,Mate.PriceDot",
                        [&](Recordset& rs)
                        {
                            const CString strCode(rs.GetCollect("AskedCode"));
                            decimals.Keep(strCode, DecimalsValue(rs.GetCollect("QtyDot")),
                                          DecimalsValue(rs.GetCollect("PriceDot")));
                            if (pHeld) pHeld->Keep(*pConnection, "Mate", "Code", strCode);
                        });
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "LockRowForUpdate", "Mate");
        return FALSE;
    }
}
} // namespace

BOOL HoldMateRows(std::vector<CString> mateCodes)
{
    ConnectionPtr pConnection = OpenAppConnection();
    if (!pConnection) return FALSE;
    if (pConnection->GetEngine() != SqlEngine::Sqlite) return LockMateRows(std::move(mateCodes));
    CHeldRowLocks* pHeld = CHeldRowLocks::Current();
    // Outside a run, or outside a transaction, nothing would stay held: each
    // check reads for itself.
    if (!pHeld || pConnection->GetTransactionLevel() == 0 || mateCodes.empty()) return TRUE;
    try
    {
        // No lock is taken, so the codes need no order; a code asked twice
        // is kept once.
        ReadMateBatches(pConnection, mateCodes, "",
                        [&](Recordset& rs)
                        { pHeld->Keep(*pConnection, "Mate", "Code", CString(rs.GetFields()[0L].GetValue())); });
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "FindMateRow", "Mate");
        return FALSE;
    }
}

BOOL LockMateRows(std::vector<CString> mateCodes, CMateDecimals& decimals)
{
    ConnectionPtr pConnection = OpenAppConnection();
    if (pConnection && pConnection->GetEngine() == SqlEngine::Sqlite)
        return KeepDecimals(pConnection, LockOrder(std::move(mateCodes)), decimals);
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

namespace
{
// Reads the settings row on a server, for update or shared (FOR SHARE); on
// SQLite the transaction's write lock orders the writers and nothing is
// read.
BOOL ReadSettingsRow(bool bShared)
{
    ConnectionPtr pConnection = OpenAppConnection();
    if (!pConnection) return FALSE;
    try
    {
        if (pConnection->GetEngine() == SqlEngine::Sqlite) return TRUE;
        // The table holds the one row; it is read whatever its code.
        Recordset rs;
        if (bShared)
            rs.Open("SELECT CurAccState FROM UserInfo FOR SHARE", pConnection, {}, adOpenStatic,
                    adLockReadOnly);
        else
            rs.Open("SELECT CurAccState FROM UserInfo", pConnection, {}, adOpenStatic,
                    adLockPessimistic);
        return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, bShared ? "ShareSettingsRow" : "LockRowForUpdate", "UserInfo");
        return FALSE;
    }
}
} // namespace

BOOL LockSettingsRow()
{
    return ReadSettingsRow(false);
}

BOOL ShareSettingsRow()
{
    return ReadSettingsRow(true);
}
