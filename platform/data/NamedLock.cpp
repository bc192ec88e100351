// Named transaction locks.
#include "platform/data/NamedLock.h"

#include <cinttypes>
#include <cstdint>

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
