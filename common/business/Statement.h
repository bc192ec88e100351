// The statement of one account in a running journal over a range of days:
// the balance before the range, the balance after it, and the sums of the
// in and out amounts of the range's rows. Partners (the receivable and
// payable journals) and the stock ledger share it; each names its journal,
// the journal's date column, the columns that pick its account and the
// work table the statement views read.
//
// The journal has the columns ID (the posting order), InportQty, OutportQty
// and Balance (the running balance after the row). Each row moves the
// balance by its Balance less the Balance of the row written before it;
// the statement adds the moves up by date, so a page dated back counts on
// its day, whenever it was posted. The work table has
// BeginDate, EndDate, BalBefore, BalAfter, InTotal and OutTotal besides the
// account's key columns.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

#include <span>

// One column that picks the account: its name in the journal, its name in
// the work table, and the account's value.
struct StatementKey
{
    const char* pszJournalColumn;
    const char* pszListColumn;
    CString strValue;
};

// What an account stood at before its first journal row: a partner's
// balance starts at nothing (every change has its row); an on-hand cell may
// hold what was there before its journal began, read from its first row.
enum class StatementStart
{
    Zero,
    FirstRow
};

// Where a kind of statement reads and writes (the program's own names).
struct StatementTables
{
    const char* pszJournal;
    const char* pszDateColumn;
    const char* pszWorkTable;
    StatementStart start = StatementStart::Zero;
};

// The four amounts of one statement.
struct StatementAmounts
{
    double dBalBefore = 0;
    double dBalAfter = 0;
    double dInTotal = 0;
    double dOutTotal = 0;
};

// The four amounts of the account's rows from the first day to the last
// day, both whole; a day that is not a valid date leaves that end open (no
// dates: every row of the account). Reads only; FALSE (shown) when the
// rows cannot be read, or (nothing shown) for a name that is not plain.
BOOL ComputeStatement(const StatementTables& tables, std::span<const StatementKey> keys,
                      const COleDateTime& firstDay, const COleDateTime& lastDay,
                      StatementAmounts& amounts);

// Empties the work table and, when keys are given, writes the one row of
// the statement of that account from the first day to the last day, both
// days whole (a row at any time of the last day belongs to the range; a
// day that is not valid leaves its end open and is written NULL). BalBefore
// is what the account's rows dated before the first day moved, BalAfter
// that plus what the range's rows moved, and InTotal and OutTotal the sums
// of the range's amounts. No keys empties the table only.
//
// All of it runs in one transaction that holds the work table's named
// lock: TRUE when it was committed; FALSE (shown) after any failure, and
// then the work table keeps what it had. Names that are not plain
// identifiers are refused before any statement runs (FALSE, nothing shown).
// pAmounts, when given, receives the amounts written.
BOOL BuildStatement(const StatementTables& tables, std::span<const StatementKey> keys,
                    const COleDateTime& firstDay, const COleDateTime& lastDay,
                    StatementAmounts* pAmounts = nullptr);

// The query the statement reads its amounts with: one row of BalBefore,
// Moved (what the range's rows moved), InTotal and OutTotal. Empty for a
// name that is not plain. The speed measurement compares the statement
// with it.
CString StatementRowsQuery(const StatementTables& tables, std::span<const StatementKey> keys,
                           const COleDateTime& firstDay, const COleDateTime& lastDay);
