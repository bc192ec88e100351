// Work tables rebuilt as a whole (product and material requests, the stock
// limit tables): the run that holds one while it is rebuilt, and the joined
// delete that removes rows chosen through a join.
#pragma once

#include "common/business/RowLock.h"

// One rebuild of a work table: a transaction of its own (nested in the
// caller's when there is one, so a failure undoes this rebuild alone)
// holding the table's named lock, so two stations' rebuilds never mix rows.
// The destructor rolls back a run that was not ended.
class CWorkTableRun
{
public:
    explicit CWorkTableRun(LPCTSTR lpszTable);
    CWorkTableRun(const CWorkTableRun&) = delete;
    CWorkTableRun& operator=(const CWorkTableRun&) = delete;

    // FALSE when the transaction could not begin or the lock could not be
    // had (shown).
    BOOL IsOK() const { return m_bOK; }
    // Commits when bResult is non-zero, else rolls back: the table keeps the
    // rows it had before the run. Returns bResult, or FALSE when the commit
    // failed (shown).
    BOOL End(BOOL bResult);

private:
    CWriteTransaction m_transaction;
    BOOL m_bOK = FALSE;
};

// Deletes, in one statement, the rows of the table that the selection over
// the join (a FROM text that names the table) with the condition (no
// leading "where"; empty: every row of the join) returns, matched by ID.
// FALSE for an empty join or a table name that is not a plain name, and
// after a failed statement (shown); TRUE otherwise. The condition is used
// as given: values in it keep their case.
BOOL DeleteJoinedRows(LPCTSTR lpszTable, const CString& strJoin, const CString& strCondition);
