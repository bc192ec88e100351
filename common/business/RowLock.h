// Keeping stations apart while they change shared stock and balances.
//
// The helpers that read a value, change it and write it back (on-hand
// cells, lot and material costs, material counters, partner balances) first
// read the owning row for update: the material's Mate row, or the partner's
// Cust or Supp row. Until the transaction ends no other station can change
// that material's cells, lots and totals, not even cells that do not exist
// yet. On SQLite the transaction's write lock (BEGIN IMMEDIATE) already
// keeps every other writer out, so no row is read there.
//
// A lock that cannot be had in time, or a deadlock, is shown with the
// provider's description and makes the routine fail; the caller rolls its
// transaction back.
#pragma once

#include "platform/data/Connection.h"

#include <unordered_set>
#include <string>
#include <vector>

class CMateDecimals;

// A transaction on the application's connection around one helper's work.
// With WhenNoneOpen it begins only when the caller has no transaction open
// (the caller's transaction then holds the locks); with Always it begins a
// nested one when there is a caller's transaction, so a failure undoes this
// work alone. The destructor rolls back what was begun and not ended.
class CWriteTransaction
{
public:
    enum class Begin
    {
        WhenNoneOpen,
        Always,
    };

    explicit CWriteTransaction(Begin begin = Begin::WhenNoneOpen);
    ~CWriteTransaction();
    CWriteTransaction(const CWriteTransaction&) = delete;
    CWriteTransaction& operator=(const CWriteTransaction&) = delete;

    // FALSE when the application has no open connection or the transaction
    // could not begin (shown).
    BOOL IsOK() const { return m_bOK; }
    // Whether this object began a transaction that is still open (FALSE
    // when it works in the caller's).
    BOOL IsOwn() const { return m_pConnection != nullptr; }
    // Ends the transaction: commits when bResult is non-zero, else rolls
    // back. Returns bResult, or FALSE when the commit failed (shown).
    BOOL End(BOOL bResult);

private:
    ConnectionPtr m_pConnection; // set while a transaction begun here is open
    int m_nLevel = 0;            // the level begun here
    BOOL m_bOK = TRUE;
};

// The rows one run of a routine holds for update. While one lives, every
// row the lock helpers below find and lock in the transaction that was open
// when it was made (not in one nested inside) is remembered, and a helper
// asked for such a row again while that transaction is still open reads
// nothing: the lock is held until the transaction ends. A lock taken in a
// nested transaction is not remembered, since rolling that one back would
// release it. Runs may nest; the innermost is the one asked.
class CHeldRowLocks
{
public:
    CHeldRowLocks();
    ~CHeldRowLocks();
    CHeldRowLocks(const CHeldRowLocks&) = delete;
    CHeldRowLocks& operator=(const CHeldRowLocks&) = delete;

    // The innermost living run's rows; nullptr when none lives.
    static CHeldRowLocks* Current();
    // Whether the row is known to be held on the connection.
    bool Holds(const Connection& connection, LPCTSTR lpszTable, LPCTSTR lpszKeyField,
               const CString& strKey) const;
    // Remembers a row just locked on the connection (when that is the
    // transaction the run began in).
    void Keep(const Connection& connection, LPCTSTR lpszTable, LPCTSTR lpszKeyField,
              const CString& strKey);

private:
    bool SameTransaction(const Connection& connection) const;

    CHeldRowLocks* m_pOuter;
    const Connection* m_pConnection = nullptr;
    int m_nLevel = 0;
    long long m_nTransaction = 0;
    std::unordered_set<std::string> m_rows;
};

// Reads the row of the table whose key column holds the key for update,
// inside the caller's transaction. A missing row locks nothing and is no
// error. A row the current run already holds (CHeldRowLocks) is not read
// again. Returns FALSE (shown) when the lock cannot be had or the names are
// not plain names.
BOOL LockRowForUpdate(LPCTSTR lpszTable, LPCTSTR lpszKeyField, const CString& strKey);

// The material's Mate row.
BOOL LockMateRow(const CString& strMateCode);
// Whether a material of that code exists, its row read as LockMateRow reads
// it (for update on a server), so inside the caller's transaction it cannot
// be deleted before the transaction ends. A row the current run holds
// (CHeldRowLocks) is found without a read. FALSE (shown) when the read
// failed; bFound is then FALSE.
BOOL FindMateRow(const CString& strMateCode, BOOL& bFound);
// Several materials, in code order (compared as the account compares codes,
// without regard to case), each once, so two stations locking overlapping
// sets never wait for each other in a circle. Stops at the first failure.
BOOL LockMateRows(std::vector<CString> mateCodes);
// The same, keeping the QtyDot and PriceDot of every row the locks read in
// decimals: the lock's read fetches them with the row, so rounding by them
// afterwards costs no further read. On SQLite, where locking reads nothing,
// the rows are read in batches inside the caller's transaction (outside one
// nothing is kept), and each found is held as HoldMateRows holds it, so a
// FindMateRow of the run finds it without a read.
BOOL LockMateRows(std::vector<CString> mateCodes, CMateDecimals& decimals);
// Finds which of the materials exist before their lines are checked one by
// one: each found is held by the current run (CHeldRowLocks), so the lines'
// FindMateRow find it without a read. On SQLite the transaction's write lock
// keeps the rows, so they are read in batches of one statement each; on a
// server each is locked as LockMateRows locks it. Outside a run or a
// transaction nothing is held. A material not found is no error (its
// line's check finds it missing). FALSE (shown) when a read failed.
BOOL HoldMateRows(std::vector<CString> mateCodes);
// A partner's row: lpszTable is "Cust" or "Supp", keyed by Code.
BOOL LockPartnerRow(LPCTSTR lpszTable, const CString& strCode);
// The account's settings row (UserInfo), which holds the period's state:
// the period commands take it before they read the period.
BOOL LockSettingsRow();
// The settings row held shared (on a server: read FOR SHARE) until the
// transaction ends: every check and uncheck takes it before it tests the
// period, so the period commands, which take it for update, wait for the
// running checks, and a check waits for a running period command and then
// tests the period that command left. Shared holders do not wait for each
// other. On SQLite the transaction's write lock already orders them.
BOOL ShareSettingsRow();
