// Running SQL on the program's connection: statements (ExecuteSQL and, on a
// connection of the caller's, ExecuteSQLOn), the program's transactions, the
// table test and the short error box the helpers share.
//
// Values go into SQL text only through SqlQuote (texts) or as bound '?'
// parameters; table names are checked before they are put into a statement.
//
// A failed statement stays failed: the result is FALSE whatever the user
// answers when asked whether to go on after an unexpected error, so a caller
// never commits work whose statement did not run.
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
