// Named transaction locks, and the names a connection holds for its
// program (Connection::HoldName).
#include "platform/data/NamedLock.h"

#include <cinttypes>
#include <cstdint>

#include <unistd.h>

namespace
{
// A 64-bit key for the name, the same on every station and in every run:
// FNV-1a over the name's bytes with ASCII letters in lower case.
int64_t LockKey(const CString& strName)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char ch : strName.str())
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        hash ^= (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
        hash *= 1099511628211ull;
    }
    return static_cast<int64_t>(hash);
}
} // namespace

void LockNameForTransaction(Connection& connection, const CString& strName)
{
    if (connection.GetTransactionLevel() == 0)
        throw DataError(E_FAIL, DataErrorKind::Refused,
                        "A named lock needs an open transaction: " + strName);
    if (connection.GetEngine() != SqlEngine::Postgres) return;
    CString strSql;
    strSql.Format("SELECT pg_advisory_xact_lock(%" PRId64 ")", LockKey(strName));
    connection.Execute(strSql);
}

bool Connection::HoldName(const CString& strName)
{
    const int64_t key = LockKey(strName);
    if (m_heldNames.count(key)) return true;
    if (!Session().TryHoldKey(key)) return false;
    if (m_heldNames.empty())
    {
        m_strHeldFor = m_strConnection;
        m_nHeldBy = static_cast<long>(::getpid());
    }
    m_heldNames.insert(key);
    return true;
}

void Connection::ReleaseName(const CString& strName)
{
    const int64_t key = LockKey(strName);
    if (!m_heldNames.erase(key)) return;
    if (m_pSession) m_pSession->ReleaseKey(key);
}

bool Connection::HoldsName(const CString& strName) const
{
    return m_heldNames.count(LockKey(strName)) > 0;
}

void Connection::RetakeHeldNames(const CString& strConnection)
{
    // Another database, or a child process that inherited this object:
    // those holds are not this connection's to take.
    if (strConnection != m_strHeldFor || m_nHeldBy != static_cast<long>(::getpid()))
    {
        m_heldNames.clear();
        return;
    }
    // A name another session took meanwhile is no longer held; nor is any
    // once the holds cannot be used: the open goes on without them.
    try
    {
        for (auto it = m_heldNames.begin(); it != m_heldNames.end();)
            it = m_pSession->TryHoldKey(*it) ? std::next(it) : m_heldNames.erase(it);
    }
    catch (const DataError&)
    {
        m_heldNames.clear();
    }
}
