// Running SQL on the program's connection: statements (ExecuteSQL and, on a
// connection of the caller's, ExecuteSQLOn), the program's transactions, the
// table test and the short error box the helpers share.
//
// A failed statement stays failed: the result is FALSE whatever the user
// answers when asked whether to go on after an unexpected error, so a caller
// never commits work whose statement did not run.
//
// This is the entry of the statement path: code includes it first to run a
// statement (forms come from common/db/SqlForm.h, recordsets from
// common/db/OpenSet.h, both run what this runs). Below it a statement passes
// SqlForm, Connection (platform/data), the literal lifter (DialectLiterals)
// and the statement cache to the provider, and its rows come back in a
// RowStore read by name through ColumnNames.
//
// Which way values go into a statement, by layer:
// - platform/data takes '?' markers and bound values; any text it is given
//   has its literals lifted and bound there, so a caller never binds by hand
//   to be fast.
// - A statement a routine runs again and again with other values (per line,
//   per row, per cell: posting/, common/business, line loops elsewhere) is a
//   form: ExecuteForm, OpenForm or CFormRow, with FormWithName when a column
//   or table is the code's choice.
// - Passwords and other secrets, and the login, go only as bound '?' values
//   (ExecuteSQL or OpenSet with values); so may a statement that new window
//   code runs once with what the user typed.
// - Every other statement (once per page, command or window) is text: Format
//   with SqlQuote for a text, SqlNumber (or "%f" where no operator stands
//   before it) for a number, and a name checked with SqlIsPlainName first.
// A file may hold statements of each kind; each statement takes the way its
// use calls for.
//
// The caches and spare pools of the path. Each is a thread's own unless it
// says otherwise; none changes what a statement does, only how often work is
// done again. Which test pins each is named after "pinned by".
//
// Caches:
// 1. Form shapes (SqlForm.cpp, ThreadForms, at most kForms): keyed by the
//    form's text, found first by its address (TextAddressHints); holds per
//    engine what the form lifts to and a StatementTicket into the
//    connection's cache. Voided: emptied whole when full (its address hints
//    forgotten with it); a ticket is checked by the cache at every use.
//    Pinned by SqlFormTest.AFormBufferFilledWithAnotherFormRunsTheNewOne and
//    SqlFormTest.StoresAndReadsWhatTheWrittenTextDoes.
// 2. Forms with a name (SqlForm.cpp, FormWithName): keyed by the pattern's
//    address and the name's text, found first by both addresses
//    (TextAddressHints); a form is made only for a plain name, checked then.
//    Voided: never (the code names a few columns; the texts stay for the
//    thread). Pinned by FormWithNameTest.WritesTheNameOnceAndKeepsTheText
//    and SqlFormTest.AFormWithANameThatIsNotPlainIsRefusedAndRunsNothing.
// 3. Statements (platform/data/StatementCache, one per connection, at most
//    kStatementCacheSize): keyed by the shape (the text with its literals
//    lifted), found first by its address (TextAddressHints); holds the
//    engine's form, the prepared statement, whether the shape lifts to
//    itself or must run as written, and its result's columns and their
//    names, shared by its results while the columns stay the same. Voided:
//    the least recently used entry goes when full; the whole cache when the
//    connection closes or runs a statement that is not SELECT, INSERT,
//    UPDATE or DELETE (a table definition, a database command). Either
//    raises the cache's generation, which voids every ticket and address
//    hint; a cache's id (NextSerial) keeps another cache's ticket out.
//    Pinned by StatementCacheTest.*, ConnectionTest.DuplicateKeyTextsFollow-
//    TheSchema, ConnectionTest.KnownTextsRunAsTheTextWithVariantsRuns,
//    PostgresSession.PreparedStatementsAreSharedAndBounded and
//    PostgresSession.TheWrittenTextDecidesWhereItsBoundFormFails.
// 4. Lift plans (platform/data/DialectLiterals.cpp, ThreadLiftPlans, at most
//    kLiftPlans): keyed by the text with each literal as a mark (FormKey),
//    whatever the engine and values; holds where the statement ends and
//    which literals may be bound. Voided: emptied whole when full. Pinned by
//    DialectLift.BindsTheValuesWhoseFormDoesNotMatter and
//    DialectLift.ALiftedTextLiftsToItself.
// 5. Column names found (platform/data/Field.cpp, ThreadFoundNames, a
//    TextAddressHints of 512 places): keyed by the name's address and the
//    serial of the ColumnNames it was found in; the name is compared before
//    a hint is taken. Voided: never needed, as a serial is never given
//    twice (a copy of names takes a new one) and names do not change once
//    looked up. Pinned by RecordsetTest.FieldsAreFoundWithoutRegardToCase.
// Spare pools:
// 6. Bound values (SqlForm.cpp, CBoundValues::Spare): one vector, taken
//    whole by a binding (one that binds meanwhile finds it empty and makes
//    its own) and given back if it has more room. Run by every SqlFormTest
//    case; no test of its own.
// 7. Form rows (SqlForm.cpp, SpareRows): one RowSet, taken by the first
//    CFormRow made while it is free (others hold their own), emptied when
//    given back. Pinned by SqlFormTest.FormRowsOpenTogetherKeepTheirOwnRows.
// 8. Row blocks (platform/data/RowStore.cpp, ThreadPools): up to kPoolBlocks
//    first-size and full-size blocks each, given back by the thread that
//    finishes a store; none once the thread's pools went. Pinned by
//    RowStoreTest.ClearedStoresReadBackOnlyTheirNewRows and
//    RowStoreTest.ReplacedRowsReadBackAcrossThePlacesChunks.
// TextAddressHints (platform/base) is the one find-a-text-by-its-address
// table; a hint is never taken without comparing the text it stands for.
// Debug builds assert the generation, serial and spare-in-use rules above.
#pragma once

#include "common/db/ADODatabase.h"
#include "platform/data/SqlQuote.h"

// String-table entries of the key-violation messages.
#define IDS_DUPLICATE_CODE 4005
#define IDS_CODE_MUST_BE_ONLY 4006

// Runs one statement on the application's connection under the wait cursor.
// A provider error is shown by the connection's error report when
// bShowErrors is set; any other failure asks "Continue?" when bShowErrors is
// set. Either way the result is FALSE.
BOOL ExecuteSQL(LPCTSTR lpszSQL, BOOL bShowErrors = TRUE);

// Changes the code strOldCode to strNewCode in one column of one table
// (both names the program's own): "Update <table> Set <column>=<new> Where
// <column>=<old>" through ExecuteSQL with its errors shown. FALSE when the
// statement failed.
BOOL RenameCodeColumn(const char* pszTable, const char* pszColumn, const CString& strOldCode,
                      const CString& strNewCode);

// The value a float column reads back after d was written into it as "%f"
// text: six decimals, converted as the engine converts the literal. A
// routine that keeps a value it has just written uses this instead of
// reading the row again.
double FloatAsWritten(double d);
// The same with bound values for the statement's '?' parameters.
BOOL ExecuteSQL(LPCTSTR lpszSQL, const std::vector<_variant_t>& params, BOOL bShowErrors = TRUE);

// Runs one statement on the given connection under the wait cursor. When
// bShowErrors is set, a failure shows its short text (for a duplicate key
// "Duplicate Code, Please input code again.") and logs the statement. The
// result is FALSE after any failure.
BOOL ExecuteSQLOn(const ConnectionPtr& pConnection, LPCTSTR lpszSQL, BOOL bShowErrors = TRUE);

// The program's transactions on the application's connection; they nest
// (savepoints inside the outermost). BeginTrans returns the new level (1 for
// the outermost), 0 on failure or without a CDBWinApp. CommitTrans and
// RollbackTrans act on the innermost level and return S_OK, or a failure
// code after a failure. A commit that fails rolls that level back, so the
// connection is never left inside a transaction it could not finish.
// Failures are shown with the provider's description.
long BeginTrans();
HRESULT CommitTrans();
HRESULT RollbackTrans();
// Rolls back every level from nLevel (as BeginTrans returned it) inwards;
// nothing when none of them is open any more (a failed commit has already
// rolled its level back). Shows nothing.
void RollbackTransTo(long nLevel);

// TRUE when the table can be read on the database's connection; FALSE for a
// missing table, a closed connection or a name that is not a plain table
// name. Shows nothing.
BOOL IsTableExist(CADODatabase& db, LPCTSTR lpszTable);

// Shows the error's short text (ShowDatabaseError); the operation, the
// description and the detail go to the log.
void ReportComError(const _com_error& e, LPCTSTR lpszOperation, LPCTSTR lpszDetail);

// Asks "****Unknow Error****" / "Continue?" (both translated) in a Yes/No
// box, for failures that are not provider errors. The answer lets the user
// see the failure; the statement stays failed whatever it is.
void ReportUnknownErrorContinue();

// Test hook: the next guarded data call (a statement of ExecuteSQL or
// ExecuteSQLOn, an open of OpenSetOn or OpenSetDynamic, CloseSet, a field
// reader) fails with an exception that is not a provider error, as running
// out of memory would. Fires once; FALSE switches it off.
void FailNextDataCallUnexpectedly(BOOL bArm = TRUE);
// Called inside those guarded calls: throws when the hook is armed.
void CheckUnexpectedDataFailure();
