// Test support for the check routines: the caller that wraps a routine in a
// transaction as the page editors and lists do, snapshots of every table of
// the account and their comparison, and the two properties every routine
// must have:
//   - round trip: checking and then unchecking a page restores every
//     stored value, except the columns and rows the routine is known to
//     keep or rewrite (its exemptions);
//   - rollback: a statement failure at any point of the routine makes it
//     return 0, and the caller's rollback leaves every table as it was.
// The rollback property also takes any run of code that reports success or
// failure, such as a routine that begins and ends its own transaction.
#pragma once

#include "platform/base/Variant.h"
#include "posting/CheckFrame.h"
#include "testing/fixtures/BusinessFixture.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The date a fixture page gets by default (CPageSpec::date), as a bound value
// for the page rows a test inserts itself.
_variant_t FixturePageDate();

// Begins a transaction on the application connection, runs the routine and
// commits on 1, rolls back on 0 (also when the routine throws, which then
// goes on to the test).
int RunInTransaction(CheckRoutine pfnRoutine, LPCTSTR lpszTable, const CString& strPageCode,
                     int nDirection);

// One row as (column, value text) pairs; numbers with six decimals, so a
// value written back through "%f" compares equal.
using CSnapshotRow = std::vector<std::pair<std::string, std::string>>;
using CTableSnapshot = std::map<std::string, std::vector<CSnapshotRow>>;

// What a round trip may change: columns compared in no row, and tables
// whose rows may grow (journals and histories: nothing may vanish or
// change, new rows are allowed).
struct CRoundTripExemptions
{
    std::map<std::string, std::set<std::string>> columns;
    std::set<std::string> appendOnlyTables;
};

// Every table of the account.
CTableSnapshot SnapshotTables(const ConnectionPtr& pConnection);
// The named tables only.
CTableSnapshot SnapshotTables(const ConnectionPtr& pConnection, const std::vector<CString>& tables);

// A readable list of differences; empty when the snapshots agree. The
// identity column ID is never compared.
std::string DiffSnapshots(const CTableSnapshot& before, const CTableSnapshot& after,
                          const CRoundTripExemptions& exemptions = {});

class PostingTest : public BusinessTest
{
protected:
    // Checks then unchecks the page (each committed) and compares the
    // tables before and after.
    void ExpectRoundTrip(CheckRoutine pfnRoutine, LPCTSTR lpszTable, const CString& strPageCode,
                         const CRoundTripExemptions& exemptions);
    // Goods moved into or out of a cell meanwhile, as a page of another
    // kind would move them: the cell's Qty becomes dNewQty (the cell is
    // created when missing) and a journal row records the move, so the
    // account's books still agree.
    void SetStockMeanwhile(const CString& strStock, const CString& strMateCode,
                           const CString& strLot, double dNewQty, const CString& strWP = "AllWP");
    // Sets the cells' Qty as opening stock afresh: the statement changes the
    // cells, and the stock journal is emptied, so that what the cells now
    // hold is where the books begin.
    void ResetOpeningStock(const CString& strOnHandUpdate);
    // Runs the routine directly inside a transaction of the test's own and
    // returns what it changed (as DiffSnapshots shows it) while that is
    // still visible, then rolls the transaction back; expects 0 from the
    // routine. A refusal that leaves the account untouched gives "". (A
    // refusal run through RunInTransaction is compared only after its
    // caller has already rolled back, which no routine can fail.)
    std::string ChangesOfRefusal(CheckRoutine pfnRoutine, LPCTSTR lpszTable,
                                 const CString& strPageCode, int nDirection);
    // Fails the 1st, 2nd, ... statement of the routine in turn until it runs
    // through; each failed run must return 0 and leave every table as it
    // was (or, where the routine absorbs the failure and returns 1, exactly
    // as an undisturbed run leaves them). Every run is rolled back again:
    // the tables end as they were. Returns the number of statements the
    // routine runs. absorbed names the values a known absorbed read
    // failure may leave different from an undisturbed run.
    int ExpectRollbackAtEveryStatement(CheckRoutine pfnRoutine, LPCTSTR lpszTable,
                                       const CString& strPageCode, int nDirection,
                                       const CRoundTripExemptions& absorbed = {});
    // The same property for any run: non-zero is success. The run ends its
    // own transactions (a check routine's caller, or a routine that begins
    // and commits its own); the property nests it in one of its own.
    int ExpectRollbackAtEveryStatement(const std::function<int()>& run,
                                       const CRoundTripExemptions& absorbed = {});
    // Runs the run inside a transaction of the test's own that is rolled
    // back again, and gives the place among its statements (as
    // Connection::FailStatementAfter counts them, 1 for the first) of the
    // nth whose text starts with pszStart (any case); 0 when it runs no
    // such statement. The boxes it showed are dropped. So a test fails that
    // statement of the next run: FailStatementAfter(place, kind).
    int PlaceOfStatement(const std::function<int()>& run, const char* pszStart, int nth = 1);
};
