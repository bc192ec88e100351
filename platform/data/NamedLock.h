// Keeping stations apart while one of them rebuilds a shared resource as a
// whole (a work table that is emptied and filled again), where locking rows
// cannot help because the rows are about to be replaced. The names a
// connection holds for its program beyond one transaction are
// Connection::HoldName's (this file's .cpp makes them).
#pragma once

#include "platform/data/Connection.h"

// Holds the named lock until the connection's current transaction ends
// (commit or rollback). Names compare without regard to case. On PostgreSQL
// it is a transaction-scoped advisory lock: a second station asking for the
// same name waits until the holder's transaction ends (or fails with the
// provider's lock timeout). On SQLite it runs nothing: the transaction's
// write lock already keeps every other writer out. Throws DataError
// (Refused) when no transaction is open, since the lock would end with the
// statement that took it.
void LockNameForTransaction(Connection& connection, const CString& strName);
