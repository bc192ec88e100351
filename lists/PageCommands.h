// The commands a record list runs over its selected pages: Check and
// Uncheck, Finish and Unfinish, and Transfer (making the follow-on pages).
// Each page is handled in its own transaction on the program's one
// connection: a page whose routine succeeds is committed and counted, a
// page whose routine fails is rolled back and the next one follows. A
// provider error of the transaction calls, or a routine that throws, rolls
// that page back, is shown, and ends the command: the next page would meet
// the same connection.
#pragma once

#include "platform/base/String.h"

#include <functional>

class CDLDBGrid;

// String-table entries of the page commands' messages.
constexpr UINT IDS_LIST_SELECT_A_ROW = 4010;
constexpr UINT IDS_LIST_CONFIRM_CHECK = 4012;
constexpr UINT IDS_LIST_CONFIRM_UNCHECK = 4013;

// The routine of one page: the grid's table, the page code and the flag
// (1 check or finish, -1 uncheck or unfinish); nonzero on success.
using PageRoutine = std::function<int(LPCTSTR lpszTable, const CString& strPageCode, int nFlag)>;

// A follow-on routine: the page code in, the made page's code out; nonzero
// when the pages were made.
using ListTransferRoutine = int (*)(const CString& strPageCode, CString& strNewCode);

enum class PageCommandKind
{
    Check,  // Check and Uncheck: the grid requeries after a success
    Finish, // Finish and Unfinish: only the rows that succeeded are reread
};

// How one page's routine ended in its transaction.
enum class PageOutcome
{
    Succeeded, // committed
    Failed,    // the routine said no; rolled back
    Stopped,   // a transaction call failed or the routine threw; rolled back
};

// Runs one page's routine inside a transaction of its own on the program's
// connection (nested in the caller's when there is one). A provider error
// of BeginTrans, CommitTrans or RollbackTrans is shown with that name, a
// provider error the routine throws with pszOperation, any other throw as
// an unknown error; each rolls back what the routine began.
class Connection;
PageOutcome RunInTransaction(Connection& connection, const char* pszOperation,
                             const std::function<int()>& routine);

// Asks, then runs the routine over the selected pages of the grid and
// rereads each page that succeeded. Nothing happens when the application is
// no CDBWinApp or has no connection.
void RunPageCommand(CDLDBGrid& grid, PageCommandKind kind, int nFlag, const PageRoutine& routine);

// Asks, then runs the follow-on routine over the selected pages; without a
// routine every page is rolled back and nothing is shown.
void RunTransferCommand(CDLDBGrid& grid, ListTransferRoutine pfnTransfer);
